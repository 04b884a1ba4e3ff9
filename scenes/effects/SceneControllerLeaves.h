#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/motion/TrackCenter.h"
#include "scenes/effects/LeafParticles.h"
#include "scenes/effects/WindManager.h"

namespace ambient {

// The leaf scene whose wind is where the viewer stands: left of the field blows left, right blows
// right, the far leaves with the near ones.
class SceneControllerLeaves : public Component {
public:
    AMBIENT_REFLECT(SceneControllerLeaves);

    Handle<WindManager> LeafWindManager;
    Handle<LeafParticles> BackgroundLeaves;
    Handle<TrackCenter> trackCenter;

    void Update() override;
};

}  // namespace ambient
