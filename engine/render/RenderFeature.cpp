/*
 * Adds a feature to the list found for that object when enabled, removes it when disabled, and
 * returns the current list on request.
 */
#include "engine/render/RenderFeature.h"

#include "engine/render/EnabledList.h"

namespace ambient {

namespace {
using Registry = EnabledList<RenderFeature>;
}  // namespace

void RenderFeature::OnEnable() {
    Registry::Of(*this).Add(this);
}
void RenderFeature::OnDisable() {
    Registry::Of(*this).Remove(this);
}

const std::vector<RenderFeature*>& RenderFeature::EnabledFeatures() {
    return Registry::Current().Items();
}

}  // namespace ambient
