#pragma once
#include "engine/core/Vector2.h"

namespace ambient {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // x and y are the minimum edges whatever the sign of the size, so with a negative width the
    // maximum lies below the minimum, and ranges drawn between them run from x towards x + width.
    constexpr float XMin() const { return x; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMin() const { return y; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open over the area covered: the lower edges are inside, the upper edges are not; a negative
    // size is measured backwards.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= Lower(x, width) && p.x < Upper(x, width) && p.y >= Lower(y, height) &&
               p.y < Upper(y, height);
    }
    constexpr bool Overlaps(const Rect& o) const {
        return Upper(o.x, o.width) > Lower(x, width) && Lower(o.x, o.width) < Upper(x, width) &&
               Upper(o.y, o.height) > Lower(y, height) && Lower(o.y, o.height) < Upper(y, height);
    }
    // Normalised coordinates (0..1 across the rectangle) of a point, and back.
    static Vector2 PointToNormalized(const Rect& r, Vector2 p);
    static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
        return {r.x + r.width * n.x, r.y + r.height * n.y};
    }

    static constexpr float Lower(float start, float size) { return size < 0 ? start + size : start; }
    static constexpr float Upper(float start, float size) { return size < 0 ? start : start + size; }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace ambient
