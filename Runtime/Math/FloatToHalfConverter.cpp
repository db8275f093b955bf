// Builds the half-float base and shift tables, one entry per float exponent field.
#include "Runtime/Math/FloatToHalfConverter.h"

// Fills a base and a mantissa shift for each float exponent, so that Convert needs only lookups, a
// shift and ORs.
void FloatToHalfConverter::InitTables()
{
    for (int E = 0; E < 256; ++E)
    {
        const int e = E - 127;
        if (e < -24)
        {
            m_Base[E] = 0;
            m_Shift[E] = 24;
        }
        else if (e < -14)
        {
            // Subnormal halves carry the implicit leading one in the base: e = -15 gives base
            // 0x0200 and shift 14.
            m_Base[E] = uint16_t(0x0400 >> (-e - 14));
            m_Shift[E] = uint8_t(-e - 1);
        }
        else if (e <= 15)
        {
            m_Base[E] = uint16_t((e + 15) << 10);
            m_Shift[E] = 13;
        }
        else if (e <= 127)
        {
            m_Base[E] = 0x7C00;
            m_Shift[E] = 24;
        }
        else
        {
            m_Base[E] = 0x7C00;
            m_Shift[E] = 13;
        }
    }
    m_Built = 1;
}
