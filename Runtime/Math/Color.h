// Colours shared with scripts: four floats (ColorRGBAf) and four bytes r, g, b, a (ColorRGBA32).
#pragma once

#include <cstdint>

struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    bool operator==(const ColorRGBAf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ColorRGBAf& o) const { return !(*this == o); }
};
static_assert(sizeof(ColorRGBAf) == 16, "ColorRGBAf is four floats");

// Bytes r, g, b, a in memory order: one little-endian word with r in the low byte.
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    uint32_t AsUInt32() const { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24); }
    static ColorRGBA32 FromUInt32(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
    // Each channel clamped to 0..1, times 255, plus 0.5, truncated; NaN becomes 0.
    static ColorRGBA32 FromColorRGBAf(const ColorRGBAf& c);

    // Serialized as type "ColorRGBA": one field "rgba" of type "unsigned int".
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint32_t rgba = AsUInt32();
        transfer.Transfer(rgba, "rgba");
        if (transfer.IsReading())
            *this = FromUInt32(rgba);
    }

    bool operator==(const ColorRGBA32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ColorRGBA32& o) const { return !(*this == o); }
};
static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is four bytes");
