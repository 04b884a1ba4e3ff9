/*
 * Finds the context a static slot lives in: the current runtime's, null without one, or a given
 * component's.
 */
#include "engine/scene/StaticSlot.h"

#include "engine/scene/Runtime.h"

namespace ambient::detail {

RuntimeContext* CurrentRuntimeContext() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->Context() : nullptr;
}

RuntimeContext& RuntimeContextOf(const Component& component) {
    return component.GetRuntime().Context();
}

}  // namespace ambient::detail
