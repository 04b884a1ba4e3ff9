/*
 * Emits one burst per velocity block on a schedule. Start fills in missing handles and sets the
 * first emission time; Update lets EmitSchedule decide when Emit is due, possibly several times in
 * a long frame; Emit refreshes the blocks from the track center and turns each into particle
 * parameters.
 */
#include "scenes/effects/EmitByVelocityMap.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "host/facade/AmbientDebug.h"
#include "scenes/effects/EmitSchedule.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(EmitByVelocityMap, [](auto& t) {
    t.Field("emitInterval", &EmitByVelocityMap::emitInterval)
        .Field("ps", &EmitByVelocityMap::ps)
        .Field("trackCenter", &EmitByVelocityMap::trackCenter);
});

void EmitByVelocityMap::Start() {
    // A configured handle is kept. If the parent has none to offer either, Emit returns without
    // emitting.
    if (!trackCenter) {
        if (Transform* parent = GetTransform().Parent())
            trackCenter = parent->GetSceneObject().GetComponent<TrackCenter>();
    }
    if (!ps) ps = GetSceneObject().GetComponent<ParticleSystem>();
    _nextEmit = EmitSchedule::First(FIRST_EMIT_DELAY);
    _blocks.reserve(64);
}

void EmitByVelocityMap::Update() {
    EmitSchedule::Run(_nextEmit, emitInterval, [this] { Emit(); });
}

void EmitByVelocityMap::Emit() {
    if (!trackCenter || !ps) return;
    trackCenter->GetVelocities(_blocks);
    for (const RadarVelocityBlock& b : _blocks) {
        const float angle = std::atan2(b.binFieldVector.y, b.binFieldVector.x) * (180.0f / 3.14159265358979f);
        ParticleEmitParams params;
        params.applyStartSize = true;
        // The sign of the velocity does not affect size: -2 and 2 both give 0.25.
        params.startSize = std::fabs(b.maxVelocity) * 0.125f;
        params.applyRotation = true;
        // A negative velocity flips the heading: a block along (1, 1) gives 45 degrees, or 225
        // when maxVelocity is below zero.
        params.rotation = b.maxVelocity < 0 ? angle + 180.0f : angle;
        // Rounded up, so a size of 5 gives 3 particles and a size of 1 still gives one.
        ps->Emit(params, static_cast<int>(std::ceil(b.blockSize * 0.5f)));
        GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, -angle));
        AmbientDebug::VerboseLog("EmitByVelocityMap", "Emit", "Emit Particle");
    }
}

}  // namespace ambient
