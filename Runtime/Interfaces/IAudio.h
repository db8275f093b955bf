// Slot interface of the audio module (AudioModule); the module registers its implementation when it starts.
#pragma once

class IAudio
{
public:
    virtual ~IAudio() {}
};

// The registered implementation, or null when the module is absent.
IAudio* GetIAudio();
// Stores the implementation; null unregisters.
void SetIAudio(IAudio* implementation);
