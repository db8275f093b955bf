// The script audio filter's unit: created through the audio manager's kit system with this filter as its
// user data, in bypass while the script component is not heard (the kit skips a bypassed unit, so a
// disabled script is never called); each block the kit mixes through it goes to the client, and a block
// the script could not process passes through unchanged.
//
// Rules kept: the unit's bypass follows the script component (switched by the bridge when it joins or leaves its
// managers), so the kit never calls a disabled script and nothing reads the enabled switch on the mixer thread; a
// unit made again after a release starts heard when its script is; releasing a unit first stops a source playing it
// as its main channel, so no block reaches a released unit; a block the script could not process passes through.
#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Log/Log.h"

namespace
{
constexpr int kMonoBehaviourClassID = 114;

// Every live filter, for the release at audio shutdown (main thread).
std::vector<AudioCustomFilter*>& LiveFilters()
{
    static std::vector<AudioCustomFilter*> filters;
    return filters;
}
ScriptFilterLookup& Lookup()
{
    static ScriptFilterLookup lookup = nullptr;
    return lookup;
}
void LogKitFailure(FMOD_RESULT result)
{
    if (result != FMOD_OK)
        LogMessage(FMOD_ErrorString(result), 0, "", 0, LogModeError);
}

// The kit's read callback (mixer thread): the script's processing of one block. A script that raised
// leaves the block as it came in (the kit fills the output with the input first). The kit calls no
// bypassed unit, which is how a disabled script is skipped.
FMOD_RESULT ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned frames, int inChannels, int)
{
    void* user = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&user) != FMOD_OK ||
        user == nullptr)
        return FMOD_OK;
    auto* filter = static_cast<AudioCustomFilter*>(user);
    const int count = int(frames) * inChannels;
    if (count > 0)
        filter->GetClient().ProcessSamples(in, out, count, inChannels);
    return FMOD_OK;
}
} // namespace

AudioCustomFilter::AudioCustomFilter(AudioScriptFilterClient& client) : m_Client(client)
{
    LiveFilters().push_back(this);
    CreateDSP();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseDSP();
    std::vector<AudioCustomFilter*>& filters = LiveFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), this), filters.end());
}

void AudioCustomFilter::CreateDSP()
{
    AudioManager* manager = GetAudioManager();
    if (m_DSP != nullptr || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    FMOD_DSP_DESCRIPTION description;
    std::memset(&description, 0, sizeof(description));
    description.read = &ReadCallback;
    description.userdata = this;
    FMOD::DSP* unit = nullptr;
    const FMOD_RESULT result = manager->GetFMODSystem()->createDSP(&description, &unit);
    if (result != FMOD_OK)
    {
        LogKitFailure(result);
        return;
    }
    m_DSP = unit;
    // A unit made again after a release (an audio reload) is heard at once when its script is.
    m_DSP->setBypass(!m_Client.IsHeard());
}

FMOD::DSP* AudioCustomFilter::GetDSP()
{
    CreateDSP();
    return m_DSP;
}

void AudioCustomFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    // The source's channel goes first: it must not mix a block through the unit after its release.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    LogKitFailure(m_DSP->release());
    m_DSP = nullptr;
}

void AudioCustomFilter::ReleaseAllDSPs()
{
    for (AudioCustomFilter* filter : LiveFilters())
        filter->ReleaseDSP();
}

void SetScriptFilterLookup(ScriptFilterLookup lookup) { Lookup() = lookup; }

AudioCustomFilter* GetScriptFilter(Component& component, bool create)
{
    if (Lookup() == nullptr || component.GetClassID() != kMonoBehaviourClassID)
        return nullptr;
    return Lookup()(component, create);
}
