// Slot interface of the network state of legacy animation (AnimationStateNetworkProvider); the module registers its implementation when it starts.
#pragma once

#include <cstdint>

class Animation;

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
    // The number of states, after they are built.
    virtual int CountStates(Animation& animation) = 0;
    // One 12-byte record per state i < count: byte 0 enabled, bytes 4..7 the weight, bytes 8..11 the time.
    virtual void WriteStates(Animation& animation, uint8_t* buffer, int count) = 0;
    virtual void ReadStates(Animation& animation, const uint8_t* buffer, int count) = 0;
};

// The registered implementation, or null when the module is absent.
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
// Stores the implementation; null unregisters.
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation);
