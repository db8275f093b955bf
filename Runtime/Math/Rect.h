// Float rectangle (x, y, width, height) with the origin at the bottom left.
#pragma once

// Stores a corner and a size and derives the far edges by addition. Contains takes in the low
// edges and leaves out the high ones, so a zero or negative size contains nothing.
struct Rectf
{
    float x, y, width, height;

    Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    Rectf(float inX, float inY, float w, float h) : x(inX), y(inY), width(w), height(h) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    bool operator==(const Rectf& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rectf& o) const { return !(*this == o); }
};
static_assert(sizeof(Rectf) == 16, "Rectf is four floats");
