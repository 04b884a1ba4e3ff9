#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "radar/RadarVelocityBlock.h"
#include "radar/motion/TrackCenter.h"

namespace ambient {

// Emits a burst into its own particle system for every fast-moving patch the radar sees, sized by
// the patch's speed and turned toward it from the tracked viewer, every `emitInterval` seconds.
class EmitByVelocityMap : public Component {
public:
    AMBIENT_REFLECT(EmitByVelocityMap);

    float emitInterval = 0.1f;
    Handle<ParticleSystem> ps;
    Handle<TrackCenter> trackCenter;

    void Start() override;
    void Update() override;
    void Emit();

    // The first emission comes this long after the first frame.
    static constexpr double FIRST_EMIT_DELAY = 0.4;

private:
    double _nextEmit = 0;
    std::vector<RadarVelocityBlock> _blocks;
};

}  // namespace ambient
