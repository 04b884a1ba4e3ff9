/*
 * Redraws a set of debug arrows on a timer, each running from a random grid cell to the neighbour
 * that the gradient field points to. The timer starts at zero, so the first Update already tries
 * to draw. Update only keeps time; Refresh does the drawing and can be called by itself.
 */
#include "scenes/effects/RandomFlowArrows.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RandomFlowArrows, [](auto& t) {
    t.Field("positionMapper", &RandomFlowArrows::positionMapper)
        .Field("fieldGradient", &RandomFlowArrows::fieldGradient)
        .Field("arrowDrawer", &RandomFlowArrows::arrowDrawer);
});

void RandomFlowArrows::Update() {
    _untilNext -= Time::DeltaTime();
    if (_untilNext > 0) return;
    _untilNext += PERIOD;
    // A small overshoot is carried over, so -0.1 becomes 2.9. After a stall longer than a period
    // the sum is still not positive, and a full period starts instead of a burst of refreshes.
    if (_untilNext <= 0) _untilNext = PERIOD;
    Refresh();
}

void RandomFlowArrows::Refresh() {
    CentroidGradient* g = fieldGradient.Get();
    DebugArrows* arrows = arrowDrawer.Get();
    RadarDataPositionMapper* mapper = positionMapper.Get();
    // Checked before clearing, so the old arrows stay visible while the field is not ready.
    if (!g || !g->IsReady() || !arrows || !mapper) return;
    arrows->Clear();
    g->clear();
    for (int i = 0; i < ARROWS; ++i) {
        const Vector2Int cell(Random::Range(0, 11), Random::Range(0, 11));
        const Vector2Int d = g->getDirectionMax(cell);
        auto world = [&](Vector2Int c) {
            return mapper->TranslateRadarToWorldPosition(
                Vector2(static_cast<float>(c.x) / 11.0f, static_cast<float>(c.y) / 11.0f));
        };
        arrows->Add(world(cell), world(Vector2Int(cell.x + d.x, cell.y + d.y)), Color(1, 0, 0, 1));
    }
}

}  // namespace ambient
