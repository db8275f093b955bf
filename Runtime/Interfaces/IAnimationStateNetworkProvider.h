// Slot interface of the network state of legacy animation (AnimationStateNetworkProvider); the module registers its implementation when it starts.
#pragma once

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() {}
};

// The registered implementation, or null when the module is absent.
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
// Stores the implementation; null unregisters.
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation);
