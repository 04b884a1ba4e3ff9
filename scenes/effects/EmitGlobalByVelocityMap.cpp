/*
 * Emits bursts at the velocity blocks' world positions, then re-aims the live particles. Start
 * sizes the particle buffer and sets the first emission time, and Update runs Emit through
 * EmitSchedule. Emit reads the shared RadarData, moves this object to each block in turn, then
 * copies the particles out, sets their rotation and writes them back.
 */
#include "scenes/effects/EmitGlobalByVelocityMap.h"

#include <cmath>
#include <span>

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "host/facade/AmbientDebug.h"
#include "radar/RadarData.h"
#include "radar/motion/TrackCenter.h"
#include "scenes/effects/EmitSchedule.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(EmitGlobalByVelocityMap, [](auto& t) {
    t.Field("emitInterval", &EmitGlobalByVelocityMap::emitInterval)
        .Field("positionMapper", &EmitGlobalByVelocityMap::positionMapper)
        .Field("ps", &EmitGlobalByVelocityMap::ps);
});

void EmitGlobalByVelocityMap::Start() {
    if (!ps) ps = GetSceneObject().GetComponent<ParticleSystem>();
    if (ps) particles.resize(static_cast<size_t>(ps->MaxParticles()));
    _nextEmit = EmitSchedule::First(FIRST_EMIT_DELAY);
}

void EmitGlobalByVelocityMap::Update() {
    EmitSchedule::Run(_nextEmit, emitInterval, [this] { Emit(); });
}

void EmitGlobalByVelocityMap::Emit() {
    const RadarData* radar = RadarData::radarData.Get();
    // Without radar data the turning pass is skipped as well; with data but no blocks it still
    // runs.
    if (!radar || !ps) return;
    for (const RadarVelocityBlock& b : radar->velocityBlocks) {
        // Moved before the emission so that the burst belongs to this block's place; afterwards
        // the object stays at the last block.
        GetTransform().SetPosition(TrackCenter::ToWorld(positionMapper.Get(), b.binFieldVector));
        ParticleEmitParams params;
        params.applyStartSize = true;
        params.startSize = std::fabs(b.maxVelocity) * 0.25f;
        ps->Emit(params, static_cast<int>(std::ceil(b.blockSize)));
        AmbientDebug::VerboseLog("EmitGlobalByVelocityMap", "Emit", "Emit Global Particle");
    }
    // The buffer follows a maximum raised since Start (a resize only when it grew).
    if (particles.size() < static_cast<size_t>(ps->MaxParticles()))
        particles.resize(static_cast<size_t>(ps->MaxParticles()));
    // Only the first n entries were filled by this call, so the loop and the write back both stop
    // at n.
    const int n = ps->GetParticles(particles);
    for (int i = 0; i < n; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        // In degrees, the heading less half a turn: flight along +x gives -180, along +y gives
        // -90.
        p.rotation3D.x = std::atan2(p.velocity.y, p.velocity.x) * (180.0f / 3.14159265358979f) - 180.0f;
    }
    ps->SetParticles(std::span<const Particle>(particles.data(), static_cast<size_t>(n)));
}

}  // namespace ambient
