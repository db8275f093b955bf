// The stored form of a float AnimationCurve: type "AnimationCurve", its keys as the vector "m_Curve" of
// "Keyframe" (time, value, inSlope, outSlope), then "m_PreInfinity" and "m_PostInfinity". Works with every
// transfer function; reading replaces the keys and resets the evaluation caches.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AnimationCurve.h"

struct StoredKeyframe
{
    Keyframe key;

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(key.time, "time");
        transfer.Transfer(key.value, "value");
        transfer.Transfer(key.inSlope, "inSlope");
        transfer.Transfer(key.outSlope, "outSlope");
    }
};

// Wraps a curve for one transfer: transfer.Transfer(proxy, "name"). The audio components' curves mark
// their three fields with meta flag 1; the others with none.
struct AnimationCurveTransferProxy
{
    AnimationCurve& curve;
    int fieldFlags = 0;

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        std::vector<StoredKeyframe> keys;
        if (!transfer.IsReading())
        {
            keys.resize(static_cast<size_t>(curve.GetKeyCount()));
            for (int i = 0; i < curve.GetKeyCount(); ++i)
                keys[static_cast<size_t>(i)].key = curve.GetKey(i);
        }
        int32_t pre = curve.GetPreInfinity();
        int32_t post = curve.GetPostInfinity();
        transfer.Transfer(keys, "m_Curve", fieldFlags);
        transfer.Transfer(pre, "m_PreInfinity", fieldFlags);
        transfer.Transfer(post, "m_PostInfinity", fieldFlags);
        if (transfer.IsReading())
        {
            std::vector<Keyframe> plain(keys.size());
            for (size_t i = 0; i < keys.size(); ++i)
                plain[i] = keys[i].key;
            curve.GetKeys().Assign(plain.data(), plain.data() + plain.size());
            curve.SetPreInfinity(pre);
            curve.SetPostInfinity(post);
        }
    }
};

template <class TransferFunction>
void TransferAnimationCurve(TransferFunction& transfer, AnimationCurve& curve, const char* name, int fieldFlags = 0)
{
    AnimationCurveTransferProxy proxy{curve, fieldFlags};
    transfer.Transfer(proxy, name);
}
