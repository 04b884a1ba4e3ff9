#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Arrows for whoever develops a direction field. They are drawn only in an editor view, which the
// player and the TV do not have, so here they are a list that tools and tests read.
class DebugArrows : public Component {
public:
    AMBIENT_REFLECT(DebugArrows);

    struct Line {
        Vector3 start;
        Vector3 end;
        Color color;
    };

    float arrowHeadLength = 0.25f;
    float arrowHeadAngle = 20.0f;
    std::vector<Line> lines;

    void Add(const Vector3& start, const Vector3& end, const Color& color) {
        lines.push_back({start, end, color});
    }
    void Clear() { lines.clear(); }
    // The shaft and the two head strokes of every arrow, in the x-y plane.
    std::vector<Line> Segments() const;
};

}  // namespace ambient
