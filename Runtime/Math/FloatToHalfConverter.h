// Float to half-float conversion through lazily built tables indexed by the float's exponent.
// The tables are built on first use without a lock; two threads building at once write the same values.
#pragma once

#include <cstdint>
#include <cstring>

class FloatToHalfConverter
{
public:
    FloatToHalfConverter() {}

    void InitTables();

    // Truncates the dropped mantissa bits.
    uint16_t Convert(float f)
    {
        if (!m_Built)
            InitTables();
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        const uint32_t exponent = (bits >> 23) & 0xFF;
        return uint16_t(m_Base[exponent] | ((bits >> 16) & 0x8000) | ((bits & 0x7FFFFF) >> m_Shift[exponent]));
    }

    bool IsBuilt() const { return m_Built != 0; }

private:
    uint16_t m_Base[256] = {};
    uint8_t m_Shift[256] = {};
    uint8_t m_Built = 0;
};
