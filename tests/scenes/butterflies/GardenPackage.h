#pragma once
#include <string>

#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "radar/RadarTypes.h"
#include "scenes/butterflies/ButterfliesTypes.h"
#include "signal/SignalTypes.h"

namespace ambient::butterflytest {

// The garden package the build packs from content/butterflies.
inline std::string GardenPackagePath() {
    return std::string(AMBIENT_BINARY_DIR "/packages/butterflies.ambpkg");
}

// Every type the garden's scene names.
inline void RegisterGardenTypes() {
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterButterfliesTypes();
}

}  // namespace ambient::butterflytest
