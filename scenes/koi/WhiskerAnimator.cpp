/*
 * Simulates a whisker as a chain of points pinned to the object's position. Reset sizes the chain
 * and derives the segment length and each joint's bend limit; Update then walks from root to tip,
 * pulling each point into the allowed distance from the one before and turning it back inside its
 * limit, and hands the points to the line renderer. Points keep their places between frames, which
 * makes the whisker trail. Lengths and limits are computed only in Reset, so a new scale or curve
 * has no effect until it runs again.
 */
#include "scenes/koi/WhiskerAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldLimits.h"
#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(WhiskerAnimator, [](auto& t) {
    using W = WhiskerAnimator;
    t.Field("_whiskerRenderer", &W::_whiskerRenderer)
        .Field("_segments", &W::_segments)
        .Field("_whiskerLength", &W::_whiskerLength)
        .Field("_whiskerTensionCurve", &W::_whiskerTensionCurve)
        .Field("_lengthTolerance", &W::_lengthTolerance)
        .Field("_surfaceColor", &W::_surfaceColor)
        .Field("_deepColor", &W::_deepColor)
        .Field("_maxTilt", &W::_maxTilt);
});

namespace {
// Turns v about the view axis (z) by the angle of cosine c and sine s, anticlockwise as seen on screen.
Vector3 Turn(Vector3 v, float c, float s) {
    return Vector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}
float SignedAngleAboutView(Vector3 from, Vector3 to) {
    const float cross = from.x * to.y - from.y * to.x, dot = from.x * to.x + from.y * to.y;
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    return std::atan2(cross, dot) * Mathf::Rad2Deg;
}
}  // namespace

// Returns 0 within the limit, 1 when the segment has swung anticlockwise past it and -1 when
// clockwise. Only x and y count.
int WhiskerAnimator::BeyondLimit(const Bend& bend, Vector3 from, Vector3 to) {
    // Most segments bend well within or well beyond their limit: cosine tests tell which without
    // the angle, and beyond it the cross product's sign is the angle's.
    const float cross = from.x * to.y - from.y * to.x, dot = from.x * to.x + from.y * to.y;
    const float lengths = (from.x * from.x + from.y * from.y) * (to.x * to.x + to.y * to.y);
    // Comparing squares avoids a square root but loses the sign, hence the separate test of dot.
    // For a limit of 45 degrees insideCos is about 0.708, so a segment at 30 degrees (0.866)
    // passes.
    if (bend.insideCos > 0.0f && dot > 0.0f && dot * dot > bend.insideCos * bend.insideCos * lengths)
        return 0;
    // A segment pointing exactly backwards has a zero cross product; its sign bit then picks the
    // side, just as atan2 gives 180 degrees for +0 and -180 for -0.
    if (bend.outsideCos > 0.0f && lengths > 0.0f &&
        (dot < 0.0f || dot * dot < bend.outsideCos * bend.outsideCos * lengths))
        return cross > 0.0f || (cross == 0.0f && !std::signbit(cross) && dot < 0.0f) ? 1 : -1;
    const float angle = SignedAngleAboutView(from, to);
    if (std::fabs(angle) <= bend.maxAngle) return 0;
    return angle > 0 ? 1 : -1;
}

void WhiskerAnimator::Reset() {
    const int segments = LimitCount("WhiskerAnimator", "_segments", _segments, 1, MAX_SEGMENTS);
    const Vector3 origin = GetTransform().Position();
    _whiskerPositions.assign(static_cast<size_t>(segments) + 1, origin);
    if (LineRenderer* line = _whiskerRenderer.Get()) {
        line->SetPositionCount(segments + 1);
        line->SetPositions(_whiskerPositions);
    }
    // How far each segment may bend from the one before, from the tension along the whisker.
    _bends.resize(static_cast<size_t>(segments));
    for (size_t i = 0; i < _bends.size(); ++i) {
        // Runs from 0 at the root to 1 at the last segment; a lone segment takes 0, which avoids
        // dividing by zero.
        const float u = segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
        Bend& b = _bends[i];
        // Tension 1 allows no bend at all, 0.5 allows 45 degrees and 0 allows 90.
        b.maxAngle = (1.0f - _whiskerTensionCurve.Evaluate(u)) * 90.0f;
        const float r = b.maxAngle * Mathf::Deg2Rad;
        b.cosLeft = std::cos(r);
        b.sinLeft = std::sin(r);
        b.cosRight = std::cos(-r);
        b.sinRight = std::sin(-r);
        // Margins far above the rounding of the cosine tests and of atan2, so a segment they pass is
        // well inside or well beyond the limit; near straight or square they give no sure answer.
        const double inside = static_cast<double>(r) - 1e-3, outside = static_cast<double>(r) + 1e-3;
        b.insideCos = inside > 0.01 && inside < 1.5 ? static_cast<float>(std::cos(inside)) : 0.0f;
        b.outsideCos = outside > 0.01 && outside < 1.5 ? static_cast<float>(std::cos(outside)) : 0.0f;
    }
    const Vector3 scale = GetTransform().LossyScale();
    // With the default length and count at scale 1, each segment is 2.2 / 6, about 0.367, and may
    // be about 0.037 longer or shorter.
    _scaledSegmentLength = _whiskerLength / static_cast<float>(segments) * std::min(scale.x, scale.y);
    _scaledLengthTolerance = _scaledSegmentLength * _lengthTolerance;
}

void WhiskerAnimator::Start() {
    Reset();
}

void WhiskerAnimator::OnValidate() {
    if (HasStarted()) Reset();
}

void WhiskerAnimator::Update() {
    if (_whiskerPositions.size() < 2) return;
    const Transform& t = GetTransform();
    _whiskerPositions[0] = t.Position();
    Vector3 direction = t.Up();
    const float lo = _scaledSegmentLength - _scaledLengthTolerance,
                hi = _scaledSegmentLength + _scaledLengthTolerance;
    const size_t segments = _whiskerPositions.size() - 1;
    for (size_t i = 1; i <= segments; ++i) {
        const Vector3& prev = _whiskerPositions[i - 1];
        Vector3& point = _whiskerPositions[i];
        // The limits work in x and y only, so every point is kept at the root's z.
        point.z = _whiskerPositions[0].z;
        Vector3 d = point - prev;
        float dist = d.Magnitude();
        if (dist > hi || dist < lo) {
            // A point almost on top of the one before has no usable direction, so it takes that of
            // the previous segment, or the object's up at the root.
            const Vector3 along = dist > 1e-5f ? d / dist : direction;
            dist = Mathf::Clamp(dist, lo, hi);
            point = prev + along * dist;
            d = point - prev;
        }
        const Bend& bend = _bends[i - 1];
        // +1 or -1: beyond the limit, turn back to it anticlockwise or clockwise; 0: inside.
        const int turn = BeyondLimit(bend, direction, d);
        // The turned direction is scaled by the clamped distance, so correcting the bend keeps the
        // length in range.
        if (turn != 0)
            point = prev + (turn > 0 ? Turn(direction, bend.cosLeft, bend.sinLeft)
                                     : Turn(direction, bend.cosRight, bend.sinRight)) *
                               dist;
        // Taken from the corrected point, so the next segment is measured against where this one
        // ended up.
        direction = (point - prev).Normalized();
    }
    if (LineRenderer* line = _whiskerRenderer.Get()) line->SetPositions(_whiskerPositions);
}

void WhiskerAnimator::SetDepthAndTilt(float depth, float tilt) {
    const float ratio =
        _maxTilt > 0.0f ? std::min(std::fabs(tilt) / _maxTilt, 1.0f) : (tilt != 0.0f ? 1.0f : 0.0f);
    const float s = Mathf::Sign(tilt) * ratio * 0.5f;
    LineRenderer* line = _whiskerRenderer.Get();
    if (!line) return;
    line->SetStartColor(Color::Lerp(_surfaceColor, _deepColor, Mathf::Clamp01(depth - s)));
    line->SetEndColor(Color::Lerp(_surfaceColor, _deepColor, Mathf::Clamp01(depth + s)));
}

// Changes alpha only. SetDepthAndTilt writes whole colours, alpha included, so a fade has to be
// applied after it to last.
void WhiskerAnimator::SetFade(float fade) {
    LineRenderer* line = _whiskerRenderer.Get();
    if (!line) return;
    Color start = line->StartColor(), end = line->EndColor();
    start.a = fade;
    end.a = fade;
    line->SetStartColor(start);
    line->SetEndColor(end);
}

}  // namespace ambient
