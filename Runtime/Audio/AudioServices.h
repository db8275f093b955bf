// What the engine asks of the audio module: pausing, its updates and the video textures it plays. The
// audio module installs the table; until it exists, executables link VornaAudioServicesStandIn. Main
// thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct AudioServices
{
    static constexpr const char* kServiceName = "audio services";

    void (*AudioPauseAll)(bool paused);
    void (*AudioFixedUpdate)();
    void (*AudioUpdate)();
    void (*AudioStopVideoTextures)();
    void (*AudioUpdateVideoTextures)();
    void (*AudioSuspendVideoTextures)();
    void (*StopAllVideoTextures)();
};

inline void InstallAudioServices(const AudioServices* table) { ServiceTable<AudioServices>::Install(table); }
inline const AudioServices& GetAudioServices() { return ServiceTable<AudioServices>::Get(); }

inline void AudioPauseAll(bool paused) { GetAudioServices().AudioPauseAll(paused); }
inline void AudioFixedUpdate() { GetAudioServices().AudioFixedUpdate(); }
inline void AudioUpdate() { GetAudioServices().AudioUpdate(); }
inline void AudioStopVideoTextures() { GetAudioServices().AudioStopVideoTextures(); }
inline void AudioUpdateVideoTextures() { GetAudioServices().AudioUpdateVideoTextures(); }
inline void AudioSuspendVideoTextures() { GetAudioServices().AudioSuspendVideoTextures(); }
// Stops every video texture (engine clean-up).
inline void StopAllVideoTextures() { GetAudioServices().StopAllVideoTextures(); }
