/*
 * Calls TypeOf once for each of the pond's types listed here and drops the results, so a single
 * call to RegisterKoiTypes goes through them all. The scene headers above match the calls one for
 * one, because a type has to be declared before it can be a template argument.
 */
#include "scenes/koi/KoiTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/koi/BackgroundController.h"
#include "scenes/koi/DragonflyAnimator.h"
#include "scenes/koi/DragonflyController.h"
#include "scenes/koi/DragonflyErraticMovement.h"
#include "scenes/koi/DragonflyMovement.h"
#include "scenes/koi/FadeIn.h"
#include "scenes/koi/FishAnimator.h"
#include "scenes/koi/FishBoidController.h"
#include "scenes/koi/FishMovement.h"
#include "scenes/koi/FishMovementAttractor.h"
#include "scenes/koi/FishMovementSettings.h"
#include "scenes/koi/FishSceneDirector.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/GodRaysController.h"
#include "scenes/koi/GodRaysTimeOfDay.h"
#include "scenes/koi/KoiArt.h"
#include "scenes/koi/KoiBodySkin.h"
#include "scenes/koi/PositionPerlinNoise.h"
#include "scenes/koi/RadarFieldAccumulator.h"
#include "scenes/koi/RipplePostProcessEffect.h"
#include "scenes/koi/Rotate.h"
#include "scenes/koi/SpaceToDive.h"
#include "scenes/koi/TaggedMaterialAssigner.h"
#include "scenes/koi/ThemeConfiguration.h"
#include "scenes/koi/WhiskerAnimator.h"

namespace ambient {

// Takes nothing, returns nothing and uses no call's result in a later one. LinearProcess has no
// line here: it is a plain class without AMBIENT_REFLECT.
void RegisterKoiTypes() {
    TypeOf<FishMovementSettings>();
    TypeOf<ThemeConfiguration>();
    // Field names are not listed here: this type, for one, binds its own through
    // AMBIENT_REGISTER_COMPONENT in its source file.
    TypeOf<RadarFieldAccumulator>();
    TypeOf<FishMovement>();
    TypeOf<FishBoidController>();
    TypeOf<FishMovementAttractor>();
    TypeOf<FishAnimator>();
    TypeOf<WhiskerAnimator>();
    TypeOf<TaggedMaterialAssigner>();
    TypeOf<FishSpawner>();
    TypeOf<FishSceneDirector>();
    TypeOf<DragonflyController>();
    TypeOf<DragonflyMovement>();
    TypeOf<DragonflyErraticMovement>();
    TypeOf<DragonflyAnimator>();
    TypeOf<RipplePostProcessEffect>();
    TypeOf<GodRaysController>();
    TypeOf<GodRaysTimeOfDay>();
    TypeOf<BackgroundController>();
    TypeOf<PositionPerlinNoise>();
    TypeOf<Rotate>();
    TypeOf<FadeIn>();
    TypeOf<KoiArt>();
    TypeOf<KoiBodySkin>();
    TypeOf<SpaceToDive>();
}

}  // namespace ambient
