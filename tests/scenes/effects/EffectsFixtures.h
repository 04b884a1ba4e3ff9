#pragma once
#include <memory>
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/sim/RadarSimulator.h"
#include "tests/support/LogCapture.h"

namespace ambient::effectstest {

constexpr float DT = 1.0f / 50.0f;  // one fixed step a frame

// A runtime with physics and a radar owner whose field spans x, y in [-5, 5] (normalised (0, 0) at
// (-5, -5)), fed frames of a simulated room on request.
class EffectsRig {
public:
    EffectsRig() {
        RegisterPhysicsTypes();
        rt.GetClock().SetFixedDeltaTime(DT);
        SceneObject* o = rt.CreateObject("RadarData");
        o->GetTransform().SetPosition(Vector3(-5, -5, 0));
        radar = o->AddComponent<RadarData>();
        mapper = o->AddComponent<RadarDataPositionMapper>();
        mapper->scalePoint = Vector2(10, 10);
    }

    // One radar frame of a person standing (or walking) at `x` metres across, then `frames` frames.
    void Person(float x, int frames = 1, float velocityX = 0) {
        SimRoom room;
        room.count = 1;
        room.people[0].x = x;
        room.people[0].velocityX = velocityX;
        sim.Render(room, frame);
        radar->UpdateRadarData(frame);
        Frames(frames);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }

    Runtime rt;
    LogCapture log;
    RadarData* radar = nullptr;
    RadarDataPositionMapper* mapper = nullptr;
    RadarSimulator sim;
    RadarSource frame;
};

}  // namespace ambient::effectstest
