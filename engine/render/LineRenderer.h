#pragma once
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"

namespace ambient {

// A strip through a list of points, facing the camera. Width and colour run from the start values
// at the first point to the end values at the last, by distance along the line.
//
// With a pixel padding the strip reaches that many pixels of the camera drawing it past the width
// on either side, and the texture coordinate across it still runs from 0 to 1 over the width
// (beyond it outside): a shader that covers pixels by the line's share of them sees every pixel
// the line touches however thin it is, at any resolution.
class LineRenderer : public Renderer {
public:
    AMBIENT_REFLECT(LineRenderer);

    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = delete;  // copied field by field by the type registry

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // New points are placed at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return _positions; }

    float StartWidth() const { return _startWidth; }
    void SetStartWidth(float w) { _startWidth = w; }
    float EndWidth() const { return _endWidth; }
    void SetEndWidth(float w) { _endWidth = w; }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float m) { _widthMultiplier = m; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& c) { _startColor = c; }
    const Color& EndColor() const { return _endColor; }
    void SetEndColor(const Color& c) { _endColor = c; }
    float PixelPadding() const { return _pixelPadding; }
    void SetPixelPadding(float pixels) { _pixelPadding = pixels; }
    // Points are world positions (the default) or local to the object.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    void Collect(DrawList& list, const Camera& camera) override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    std::vector<Vector3> _positions;
    std::vector<Vector3> _world;   // scratch, reused every frame
    std::vector<float> _distance;  // scratch
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    float _widthMultiplier = 1.0f;
    Color _startColor{1, 1, 1, 1};
    Color _endColor{1, 1, 1, 1};
    bool _useWorldSpace = true;
    float _pixelPadding = 0.0f;
};

}  // namespace ambient
