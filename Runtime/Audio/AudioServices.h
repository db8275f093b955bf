// What the engine asks of the audio module, through its slot (Runtime/Interfaces/IAudio.h): the module
// registers itself as an AudioModule when it starts; while the slot is empty there is no audio module
// and each call does nothing. Main thread only.
#pragma once

#include "Runtime/Interfaces/IAudio.h"

namespace FMOD
{
class DSP;
}
class AudioClip;
class AudioCustomFilter;
class AudioScriptFilterClient;
class WWW;

// The operations the engine calls on the module in the audio slot.
class AudioModule : public IAudio
{
public:
    virtual void PauseAll(bool paused) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    // At a level load.
    virtual void SuspendVideoTextures() = 0;
    // A new clip bound to a download (type 0: from the URL), or null (the clip is destroyed again).
    virtual AudioClip* CreateAudioClipFromWWW(WWW& download, bool is3D, bool stream, bool compressed, int type)
    {
        return nullptr;
    }
    // A new clip holding a copy of the download's bytes as compressed Ogg Vorbis, named after the URL's
    // last component, or null.
    virtual AudioClip* CreateAudioClipFromWWWData(WWW& download) { return nullptr; }
    // True for a file extension (no dot, any case) of a known audio type other than Ogg Vorbis.
    virtual bool IsFormatSupported(const char* extension) { return false; }
    // The audio manager's load completion again, with the awake mode.
    virtual void ReloadAudioSettings(int awakeMode) {}
    // A script filter unit's bypass; the kit's result.
    virtual int SetCustomFilterBypass(FMOD::DSP* dsp, bool bypass) { return 0; }
    // A new script filter over the client, its unit made in bypass (the caller deletes it), or null.
    virtual AudioCustomFilter* CreateCustomFilter(AudioScriptFilterClient& client) { return nullptr; }
    // The filter's unit, made when missing; or only when it exists.
    virtual FMOD::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) { return nullptr; }
    virtual FMOD::DSP* GetCustomFilterDSP(AudioCustomFilter* filter) { return nullptr; }
};

// The module in the audio slot, or null without one.
inline AudioModule* GetAudioModule() { return static_cast<AudioModule*>(GetIAudio()); }

inline void AudioPauseAll(bool paused)
{
    if (AudioModule* audio = GetAudioModule())
        audio->PauseAll(paused);
}
inline void AudioFixedUpdate()
{
    if (AudioModule* audio = GetAudioModule())
        audio->FixedUpdate();
}
inline void AudioUpdate()
{
    if (AudioModule* audio = GetAudioModule())
        audio->Update();
}
inline void AudioStopVideoTextures()
{
    if (AudioModule* audio = GetAudioModule())
        audio->StopVideoTextures();
}
inline void AudioUpdateVideoTextures()
{
    if (AudioModule* audio = GetAudioModule())
        audio->UpdateVideoTextures();
}
inline void AudioSuspendVideoTextures()
{
    if (AudioModule* audio = GetAudioModule())
        audio->SuspendVideoTextures();
}
