/*
 * Expands the stored arrows into plain line segments on demand, leaving the list itself unchanged.
 */
#include "scenes/effects/DebugArrows.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DebugArrows, [](auto& t) {
    t.Field("arrowHeadLength", &DebugArrows::arrowHeadLength)
        .Field("arrowHeadAngle", &DebugArrows::arrowHeadAngle);
});

std::vector<DebugArrows::Line> DebugArrows::Segments() const {
    std::vector<Line> out;
    out.reserve(lines.size() * 3);
    for (const Line& l : lines) {
        out.push_back(l);
        const Vector3 d = l.end - l.start;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A shaft without x-y length has no direction for a head, so it is output alone.
        if (length <= 0.0f) continue;
        // The heading from the tip back to the start, with a head stroke to either side. With the
        // default head, an arrow from (0, 0) to (1, 0) gets strokes ending near (0.77, 0.09) and
        // (0.77, -0.09).
        const float back = std::atan2(-d.y, -d.x);
        for (float side : {-1.0f, 1.0f}) {
            const float a = back + side * arrowHeadAngle * Mathf::Deg2Rad;
            out.push_back({l.end, l.end + Vector3(std::cos(a), std::sin(a), 0) * arrowHeadLength, l.color});
        }
    }
    return out;
}

}  // namespace ambient
