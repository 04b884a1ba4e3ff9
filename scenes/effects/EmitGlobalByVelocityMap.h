#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

// Emits particles where the radar sees fast-moving patches, at their places in the world, and
// turns every live particle to point back along its flight.
class EmitGlobalByVelocityMap : public Component {
public:
    AMBIENT_REFLECT(EmitGlobalByVelocityMap);

    float emitInterval = 0.1f;
    Handle<RadarDataPositionMapper> positionMapper;
    Handle<ParticleSystem> ps;

    void Start() override;
    void Update() override;
    void Emit();

    static constexpr double FIRST_EMIT_DELAY = 0.4;

private:
    std::vector<Particle> particles;
    double _nextEmit = 0;
};

}  // namespace ambient
