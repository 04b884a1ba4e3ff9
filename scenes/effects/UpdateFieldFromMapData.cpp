/*
 * Scales the gravity of this object's particle force field by the map's value at the object's
 * spot. Start looks up the field; Update does nothing until the map and mapper are ready, then
 * fixes the map position once and writes the gravity on each later frame.
 */
#include "scenes/effects/UpdateFieldFromMapData.h"

#include <algorithm>

#include "engine/render/ParticleSystemForceField.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(UpdateFieldFromMapData, [](auto& t) {
    t.Field("map", &UpdateFieldFromMapData::map)
        .Field("positionMapper", &UpdateFieldFromMapData::positionMapper)
        .Field("gravityDefault", &UpdateFieldFromMapData::gravityDefault)
        .Field("locationSet", &UpdateFieldFromMapData::locationSet)
        .Field("mapLocation", &UpdateFieldFromMapData::mapLocation);
});

void UpdateFieldFromMapData::Start() {
    _field = GetSceneObject().GetComponent<ParticleSystemForceField>();
}

void UpdateFieldFromMapData::Update() {
    MapSource* m = map.Get();
    RadarDataPositionMapper* mapper = positionMapper.Get();
    ParticleSystemForceField* field = _field.Get();
    if (!m || !mapper || !field || !mapper->IsReady() || !m->IsReady()) return;
    // The flag keeps the first ready frame's position, so moving the object later does not move
    // the sample point.
    if (!locationSet) {
        mapLocation = m->WorldToRadar(GetTransform().Position());
        locationSet = true;
    }
    const float maximum = m->GetMaxValue();
    // A map without a positive maximum shows nobody: no pull (rather than 0/0).
    const float share =
        maximum > 0.0f ? std::clamp(m->ReadValueClamped(mapLocation) / maximum, 0.0f, 1.0f) : 0.0f;
    // With the default of -0.8, a map value at half the maximum gives -0.4.
    field->SetGravity(gravityDefault * share);
}

}  // namespace ambient
