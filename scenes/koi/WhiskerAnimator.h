#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class LineRenderer;

// A whisker as a short rope of segments that trails the head, coloured by the fish's depth.
class WhiskerAnimator : public Component {
public:
    WhiskerAnimator() = default;
    void SetDepthAndTilt(float depth, float tilt);
    void SetFade(float fade);

    const std::vector<Vector3>& Points() const { return _whiskerPositions; }
    // A line of a billion points (a typing error) would hang every frame; it is cut to this.
    static constexpr int MAX_SEGMENTS = 1024;

    void Start() override;
    void Update() override;
    void OnValidate() override;

    AMBIENT_REFLECT(WhiskerAnimator);

private:
    void Reset();

    Handle<LineRenderer> _whiskerRenderer;
    int _segments = 6;
    float _whiskerLength = 2.2f;
    Curve _whiskerTensionCurve;
    float _lengthTolerance = 0.1f;
    Color _surfaceColor{1, 1, 1, 1};
    Color _deepColor{1, 1, 1, 1};
    float _maxTilt = 1.0f;
    std::vector<Vector3> _whiskerPositions;
    // How far a segment may bend from the one before, and the turns that hold it there.
    struct Bend {
        float maxAngle;  // degrees
        float cosLeft, sinLeft, cosRight, sinRight;
        // A segment whose cosine to the one before is above insideCos is inside the limit, below
        // outsideCos beyond it; 0: no such test.
        float insideCos, outsideCos;
    };
    static int BeyondLimit(const Bend& bend, Vector3 from, Vector3 to);
    std::vector<Bend> _bends;
    float _scaledSegmentLength = 0.0f;
    float _scaledLengthTolerance = 0.0f;
};

}  // namespace ambient
