// The compressed form of a rotation curve: key times in hundredths of a second, delta-coded; rotations in
// 32 bits each; slopes quantised to 6 bits over one shared range.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mesh/PackedBitVector.h"

struct QuaternionCurve;

struct CompressedAnimationCurve
{
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 2;
    int32_t m_PostInfinity = 2;
    std::string m_Path;

    static void CompressQuaternionCurve(CompressedAnimationCurve& out, const QuaternionCurve& curve);
    // Keys before time 0 come back shifted so that the earliest lands at 0. Decodes only the keys that
    // times, values and slopes all hold.
    static void DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& out);

    // Null when the three vectors agree with each other and with their data sizes, else the reason.
    const char* Check() const;
};
