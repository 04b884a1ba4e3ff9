#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "scenes/effects/RadarMapToTexture.h"

namespace ambient {

// Feeds a particle effect from the radar: a texture of a presence map, the viewer's position, a
// pull toward a reference point, a colour set naming the tracking point in use, and a trail that
// lengthens with the room's average depth.
class VfxController : public Component {
public:
    AMBIENT_REFLECT(VfxController);

    Handle<VisualEffect> vfx;
    Handle<Renderer> trailShader;
    Handle<SceneObject> referencePoint;
    float continuousTrackingSmoothingAlpha = 0.05f;
    bool useSmoothed = false;
    bool useTemporalSmoothing = false;
    Color EdgeColor1, MidColor1, CoreColor1;
    Color EdgeColor2, MidColor2, CoreColor2;
    Color EdgeColor3, MidColor3, CoreColor3;
    Color EdgeColor4, MidColor4, CoreColor4;
    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> positionMapper;
    float GravityStrength = 1.0f;

    RadarMapToTexture mapToTex;
    std::shared_ptr<Texture> tex;

    VfxController();

    void Start() override;
    void Update() override;
    Vector2 getScaledTracking();

    // Mean of the first `count` values; 0 for none.
    static float Mean(std::span<const float> values, size_t count);

private:
    bool Missing(bool present, int which, const char* what);
    int _reported = 0;  // scene errors already logged, one bit each
    bool _textureSet = false;
};

}  // namespace ambient
