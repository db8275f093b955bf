// A particle colour: one colour, a gradient over the normalised age, a random blend of two colours, or a
// random blend of two gradients. Colours blend with integer arithmetic on bytes.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// Each channel a + ((b - a) k >> 8) with arithmetic shifts; k = 0 gives a, k = 255 nearly b.
ColorRGBA32 BlendColorRGBA32(const ColorRGBA32& a, const ColorRGBA32& b, int k);

class MinMaxGradient
{
public:
    enum Mode : int16_t
    {
        kColor = 0,
        kGradient = 1,
        kRandomBetweenColors = 2,
        kRandomBetweenGradients = 3,
    };

    MinMaxGradient() : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255) {}

    // The colour at normalised time t with the random byte k (0..255).
    ColorRGBA32 Evaluate(float t, int k) const;

    // The evaluation table of maxGradient, and in mode 3 also of minGradient after it (tables[1]).
    void BuildGradientTables(OptimizedGradient tables[2]) const;
    // Mode 3 from the two tables (tables[1] the min gradient's) at a 16-bit time: each table's colour by
    // the two-lane blend, then min + (max - min) x k / 256 per lane.
    static uint32_t EvaluateTwoTables(const OptimizedGradient tables[2], int k, uint32_t time16);

    // Stored as "maxGradient", "minGradient", "minColor", "maxColor", "minMaxState", then aligned.
    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (transfer.IsRemapping())
            return;
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }

    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState = kColor;
};
