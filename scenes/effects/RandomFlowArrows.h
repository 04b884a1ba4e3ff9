#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/CentroidGradient.h"
#include "radar/RadarDataPositionMapper.h"
#include "scenes/effects/DebugArrows.h"

namespace ambient {

// Every 3 s, ten red arrows of the gradient's direction field from random cells.
class RandomFlowArrows : public Component {
public:
    AMBIENT_REFLECT(RandomFlowArrows);

    static constexpr float PERIOD = 3.0f;
    static constexpr int ARROWS = 10;

    Handle<RadarDataPositionMapper> positionMapper;
    Handle<CentroidGradient> fieldGradient;
    Handle<DebugArrows> arrowDrawer;

    void Update() override;
    void Refresh();

private:
    float _untilNext = 0;
};

}  // namespace ambient
