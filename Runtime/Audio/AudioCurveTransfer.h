// The stored form of an animation curve shared by the audio components: the keys, then the wrap modes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AnimationCurve.h"

namespace audio_detail
{
// The stored form of an animation curve (type-tree version 2): the keys, then the wrap modes.
struct StoredKeyframe
{
    // TransferCurve fills this struct by position with a braced list, so these four members must
    // stay in this order or slopes and values would swap without a compile error.
    float time = 0, value = 0, inSlope = 0, outSlope = 0;
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};
struct StoredCurve
{
    std::vector<StoredKeyframe> m_Curve;
    int32_t m_PreInfinity = 2, m_PostInfinity = 2;
    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", 1);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
    }
};

// Serves loading and saving with one path: the curve is copied into a StoredCurve, the transfer
// runs over that copy, and the curve is rebuilt from whatever the copy then holds. A transfer that
// only writes leaves the copy as it was, so the curve gets its own keys and wrap modes back.
template <class TransferFunction>
void TransferCurve(TransferFunction& transfer, AnimationCurve& curve, const char* name)
{
    StoredCurve stored;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        const Keyframe& key = curve.GetKey(i);
        stored.m_Curve.push_back({key.time, key.value, key.inSlope, key.outSlope});
    }
    stored.m_PreInfinity = curve.GetPreInfinity();
    stored.m_PostInfinity = curve.GetPostInfinity();
    transfer.Transfer(stored, name);
    AnimationCurve read;
    // Built in a fresh curve, so keys held before a load do not mix with the loaded ones. An empty
    // key list gives a curve without keys.
    for (const StoredKeyframe& key : stored.m_Curve)
    {
        Keyframe k(key.time, key.value);
        k.inSlope = key.inSlope;
        k.outSlope = key.outSlope;
        read.AddKey(k);
    }
    read.SetPreInfinity(stored.m_PreInfinity);
    read.SetPostInfinity(stored.m_PostInfinity);
    curve = read;
}
} // namespace audio_detail
