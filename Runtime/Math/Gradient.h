// Serialized colour gradient (up to eight colour and eight alpha keys over times 0..65535) and the packed
// table the particle code evaluates with integer arithmetic.
#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"

class GradientNEW
{
public:
    static constexpr int kMaxKeys = 8;

    GradientNEW() { Init(); }
    ~GradientNEW() {}

    // Opaque white from time 0 to 1: two colour and two alpha keys.
    void Init();

    // Serialized as key0..key7 ("ColorRGBA"), ctime0..ctime7 and atime0..atime7 ("UInt16"),
    // m_NumColorKeys and m_NumAlphaKeys ("UInt8"), then aligned to 4. After a read the key counts are
    // brought into 2..8.
    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Raises counts below 2 to a two-key span from time 0 to 1 (the second key copying the first) and
    // lowers counts above 8 to 8.
    void RepairKeyCounts();

    // The colour at x (clamped to 0..1, as a 16-bit time) by integer blending of the keys around it: each
    // channel k0 + ((k1 - k0) f >> 8) with a weight f of 0..256 and arithmetic shifts; then the alpha keys'
    // a0 - ((f (a0 - a1) + 255) >> 8), which equals a0 + ((f (a1 - a0)) >> 8), the form the random blend of
    // two gradients is written in. Fewer than two colour keys give opaque white, fewer than two alpha keys
    // keep the colour's alpha.
    ColorRGBA32 Evaluate16(float x) const;

    // Colour key i is the R, G, B of slot i; alpha key i is the A of slot i.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys]; // 0 = time 0, 65535 = time 1
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};
static_assert(sizeof(GradientNEW) == 66, "a gradient is 66 bytes of data");

struct OptimizedGradient
{
    static constexpr int kMaxEntries = 16;

    uint32_t colors[kMaxEntries]; // R bits 0-7, G 8-15, B 16-23, A 24-31
    uint32_t times[kMaxEntries];  // 0..65535, ascending
    uint32_t rcp[kMaxEntries];    // rcp[i] = 0x1000000 / (times[i] - times[i - 1]) + 1; rcp[0] unused
    uint32_t count;

    static void FromGradient(const GradientNEW& gradient, OptimizedGradient& out);
};

template <class TransferFunction>
void GradientNEW::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i]);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i]);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys");
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
    transfer.Align();
    if (transfer.IsReading())
        RepairKeyCounts();
}
