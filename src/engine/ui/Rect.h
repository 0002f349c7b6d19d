#pragma once
// An axis-aligned rectangle: the corner with the smallest coordinates and a size. In screen
// space that corner is the bottom-left one (y up).

#include "engine/core/Math.h"

namespace th {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included, so neighbouring widgets share their border pixels.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect MinMax(Vector2 a, Vector2 b) {
        float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
        float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace th
