// The script audio filter: a kit DSP unit whose processing hands each block to a script component's sample
// callback. The scripting side (the client) lives with the scripting bridge, which installs the look-up of
// a script component's filter; the audio source and listener put the units of the script filters on their
// game object into their signal paths beside the built-in filters, and a source without a clip plays the
// unit of its game object's script filter as its main channel (a generator). Main thread, except the
// unit's processing, which runs on the kit's mixer thread.
#pragma once

namespace FMOD
{
class DSP;
}
class AudioSource;
class Component;

// What a script filter runs, implemented by the scripting bridge for one script component.
class AudioScriptFilterClient
{
public:
    // Main thread. Whether the script component is enabled on an active game object: a unit made for it
    // is heard then, and in bypass otherwise (the bridge switches the bypass as the component comes and
    // goes).
    virtual bool IsHeard() const = 0;
    // Mixer thread. Hands `count` interleaved samples of `channels` channels to the script and writes its
    // result to `out`; false, with `out` untouched, when the script raised or could not run.
    virtual bool ProcessSamples(const float* in, float* out, int count, int channels) = 0;

protected:
    ~AudioScriptFilterClient() = default;
};

class AudioCustomFilter
{
public:
    // Makes the unit over the client (which outlives the filter), in bypass unless the client is heard.
    explicit AudioCustomFilter(AudioScriptFilterClient& client);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // The unit, created when missing (null without an audio system).
    FMOD::DSP* GetDSP();
    FMOD::DSP* GetDSPIfCreated() const { return m_DSP; }
    // Releases the unit: a source playing it as its main channel is stopped first (with its one-shots),
    // so no block reaches the released unit; the next GetDSP makes a new one.
    void ReleaseDSP();
    AudioScriptFilterClient& GetClient() const { return m_Client; }

    // The source that plays the unit as its main channel, or null (set and cleared by that source).
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }

    // Audio shutdown: every script filter's unit is released before the kit closes.
    static void ReleaseAllDSPs();

private:
    void CreateDSP();

    AudioScriptFilterClient& m_Client;
    FMOD::DSP* m_DSP = nullptr;
    AudioSource* m_PlayingSource = nullptr;
};

// The scripting bridge's look-up of a script component's filter (null when the component's script has no
// sample callback; `create` false never makes one). Installed once at start-up.
using ScriptFilterLookup = AudioCustomFilter* (*)(Component& scriptComponent, bool create);
void SetScriptFilterLookup(ScriptFilterLookup lookup);
// The filter of a component when it is a script component with one (class 114), or null.
AudioCustomFilter* GetScriptFilter(Component& component, bool create);
