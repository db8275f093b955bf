// Conversion of float colours to bytes.
#include "Runtime/Math/Color.h"

namespace
{
uint8_t UnitFloatToByte(float f)
{
    // NaN fails both comparisons and is taken as 0, so the conversion below is always in range.
    if (!(f > 0.0f))
        return 0;
    if (f > 1.0f)
        f = 1.0f;
    return uint8_t(int(f * 255.0f + 0.5f));
}
} // namespace

ColorRGBA32 ColorRGBA32::FromColorRGBAf(const ColorRGBAf& c)
{
    return ColorRGBA32(UnitFloatToByte(c.r), UnitFloatToByte(c.g), UnitFloatToByte(c.b), UnitFloatToByte(c.a));
}
