#pragma once
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

class ParticleSystemForceField;

// Sets the particle force field on its object from the map under it: full `gravityDefault` where
// the map is at its maximum, none where nobody is. The object's place on the map is taken once.
class UpdateFieldFromMapData : public Component {
public:
    AMBIENT_REFLECT(UpdateFieldFromMapData);

    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> positionMapper;
    float gravityDefault = -0.8f;
    bool locationSet = false;
    Vector2 mapLocation;

    void Start() override;
    void Update() override;

private:
    Handle<ParticleSystemForceField> _field;
};

}  // namespace ambient
