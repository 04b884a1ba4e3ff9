/*
 * Drives a particle effect and a trail material from radar data once a frame. Update refreshes the
 * map texture, passes the smoothing factor to the radar, then asks getScaledTracking for the
 * viewer's world position, which also sets the effect's colours. From that position come the
 * coordinate and the pull toward the reference point, and the average depth sets the trail length.
 * The steps run in order and a missing object ends the frame there, so what was set before it
 * still takes effect.
 */
#include "scenes/effects/VfxController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Vector4.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "host/facade/AmbientDebug.h"
#include "radar/RadarData.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "VfxController";
// The largest depth bin: the trail runs from 0.8 (empty room) to 0.98 (the room full at the back).
constexpr float MAX_DEPTH = 19.0f;
Vector4 ToVector(const Color& c) {
    return Vector4(c.r, c.g, c.b, c.a);
}
}  // namespace

AMBIENT_REGISTER_COMPONENT(VfxController, [](auto& t) {
    t.Field("vfx", &VfxController::vfx)
        .Field("trailShader", &VfxController::trailShader)
        .Field("referencePoint", &VfxController::referencePoint)
        .Field("continuousTrackingSmoothingAlpha", &VfxController::continuousTrackingSmoothingAlpha)
        .Field("useSmoothed", &VfxController::useSmoothed)
        .Field("useTemporalSmoothing", &VfxController::useTemporalSmoothing)
        .Field("EdgeColor1", &VfxController::EdgeColor1)
        .Field("MidColor1", &VfxController::MidColor1)
        .Field("CoreColor1", &VfxController::CoreColor1)
        .Field("EdgeColor2", &VfxController::EdgeColor2)
        .Field("MidColor2", &VfxController::MidColor2)
        .Field("CoreColor2", &VfxController::CoreColor2)
        .Field("EdgeColor3", &VfxController::EdgeColor3)
        .Field("MidColor3", &VfxController::MidColor3)
        .Field("CoreColor3", &VfxController::CoreColor3)
        .Field("EdgeColor4", &VfxController::EdgeColor4)
        .Field("MidColor4", &VfxController::MidColor4)
        .Field("CoreColor4", &VfxController::CoreColor4)
        .Field("map", &VfxController::map)
        .Field("positionMapper", &VfxController::positionMapper)
        .Field("GravityStrength", &VfxController::GravityStrength);
});

VfxController::VfxController() {
    mapToTex.colorMin = Color32(0, 0, 0, 255);
    mapToTex.colorMax = Color32(255, 255, 255, 255);
}

// Returns true when something is absent, so callers can write "if (Missing(...)) return;". Each
// caller passes its own power of two as `which` (1, 2, 4, 8), which lets one int remember
// separately which errors were logged. A bit is not cleared again, so an object that comes back
// and vanishes a second time is not reported twice.
bool VfxController::Missing(bool present, int which, const char* what) {
    if (present) return false;
    // A scene error: said once, not every frame, and the frame's update stops here.
    if (!(_reported & which))
        Log::Error(fmt::format("VfxController on '{}': {}", GetSceneObject().Name(), what));
    _reported |= which;
    return true;
}

float VfxController::Mean(std::span<const float> values, size_t count) {
    // The caller's cell count may exceed the data, so it is cut to the span's size; this also
    // keeps an empty span from dividing by zero.
    count = std::min(count, values.size());
    if (count == 0) return 0.0f;
    float sum = 0;
    for (size_t i = 0; i < count; ++i) sum += values[i];
    return sum / static_cast<float>(count);
}

void VfxController::Start() {
    if (!referencePoint) referencePoint = GetRuntime().Find("ReferencePoint");
    mapToTex.map = map;
    mapToTex.Update();
    // The texture may not exist yet at this point; _textureSet then stays false and Update tries
    // again each frame.
    if (mapToTex.getTexture() && vfx) {
        tex = mapToTex.getTexture();
        vfx->SetTexture("RadarDataMapTexture", tex);
        _textureSet = true;
    }
}

// Picks the tracking point by the two smoothing flags and, as a side effect, sends the matching
// colour set to the effect. Without a radar it returns (0, 0) and leaves the colours as they were.
// Without a mapper the radar coordinates are used as world coordinates.
Vector2 VfxController::getScaledTracking() {
    RadarData* r = RadarData::radarData.Get();
    if (!r) return Vector2(0, 0);
    Vector2 point;
    const Color *edge, *mid, *core;
    if (useSmoothed && useTemporalSmoothing) {
        point = r->temporalSpacialSmoothTracking, edge = &EdgeColor1, mid = &MidColor1, core = &CoreColor1;
        AmbientDebug::VerboseLog(TYPE, __func__, "Using temporal and spacial smoothing.");
    } else if (useSmoothed) {
        point = r->spacialSmoothTracking, edge = &EdgeColor2, mid = &MidColor2, core = &CoreColor2;
        AmbientDebug::VerboseLog(TYPE, __func__, "Using spacial smoothing.");
    } else if (useTemporalSmoothing) {
        point = r->temporalSmoothTracking, edge = &EdgeColor3, mid = &MidColor3, core = &CoreColor3;
        AmbientDebug::VerboseLog(TYPE, __func__, "Using temporal smoothing.");
    } else {
        point = r->tracking, edge = &EdgeColor4, mid = &MidColor4, core = &CoreColor4;
    }
    if (VisualEffect* effect = vfx.Get()) {
        effect->SetVector4("EdgeColor", ToVector(*edge));
        effect->SetVector4("MidColor", ToVector(*mid));
        effect->SetVector4("CoreColor", ToVector(*core));
    }
    RadarDataPositionMapper* mapper = positionMapper.Get();
    const Vector3 world =
        mapper ? mapper->TranslateRadarToWorldPosition(point) : Vector3(point.x, point.y, 0);
    AmbientDebug::VerboseLog(TYPE, __func__, "Scaled location is [ {}, {} ]", world.x, world.y);
    return Vector2(world.x, world.y);
}

void VfxController::Update() {
    // Copied every frame so that a map assigned after Start reaches the texture.
    mapToTex.map = map;
    mapToTex.Update();
    VisualEffect* effect = vfx.Get();
    if (Missing(effect != nullptr, 1, "no visual effect")) return;
    if (!_textureSet) {
        if (mapToTex.getTexture()) {
            tex = mapToTex.getTexture();
            effect->SetTexture("RadarDataMapTexture", tex);
            _textureSet = true;
        } else {
            AmbientDebug::VerboseLog(TYPE, __func__, "null texture.");
        }
    }
    RadarData* radar = RadarData::radarData.Get();
    if (radar) radar->continuousTrackingSmoothingAlpha = continuousTrackingSmoothingAlpha;

    const Vector2 p = getScaledTracking();
    AmbientDebug::VerboseLog(TYPE, __func__, "Setting location to [ {}, {}]", p.x, p.y);
    effect->SetVector2("Coordinate", p);

    SceneObject* ref = referencePoint.Get();
    if (Missing(ref != nullptr, 2, "no reference point (nothing named \"ReferencePoint\")")) return;
    const Vector3 r = ref->GetTransform().Position();
    // The pull is the offset from viewer to reference point, so it grows with distance: viewer at
    // (1, 1), reference at (3, 1) and strength 1 give (2, 0).
    effect->SetVector2("Mavity", Vector2((r.x - p.x) * GravityStrength, (r.y - p.y) * GravityStrength));

    if (Missing(radar != nullptr, 4, "no radar owner")) return;
    const RadarProcessed& processed = radar->radarProcessed;
    // A negative count must become 0 before the cast, since as a size_t it would turn into a huge
    // number.
    const size_t cells = static_cast<size_t>(std::max(processed.CellCount(), 0));
    const float avg = Mean(processed.depth, cells);
    // The smoothed average goes to the log only; the trail uses the plain one.
    const float avgS = processed.depthSpatialSmoothed ? Mean(*processed.depthSpatialSmoothed, cells) : 0.0f;
    AmbientDebug::VerboseLog(TYPE, __func__, "Average Depth: {}", avg);
    AmbientDebug::VerboseLog(TYPE, __func__, "Average Smoothed Depth: {}", avgS);

    Renderer* trail = trailShader.Get();
    if (Missing(trail != nullptr, 8, "no trail renderer")) return;
    // Depth beyond the largest bin would make a trail that never fades.
    const float share = std::clamp(avg / MAX_DEPTH, 0.0f, 1.0f);
    // An average depth of 9.5 is a share of 0.5 and gives 0.8 + 0.09 = 0.89.
    if (Material* m = trail->GetMaterial()) m->SetFloat("TrailLength", 0.8f + share * 0.18f);
}

}  // namespace ambient
