// Stand-in for the audio module: nothing plays; the clean-up's stop of video textures is noted in the
// call trace.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/AudioServices/AudioServicesStandInControl.h"

namespace AudioServicesStandIn
{
namespace
{

void AudioPauseAll(bool paused) {}

void AudioFixedUpdate() {}

void AudioUpdate() {}

void AudioStopVideoTextures() {}

void AudioUpdateVideoTextures() {}

void AudioSuspendVideoTextures() {}

void StopAllVideoTextures() { NoteStandInCall("StopAllVideoTextures"); }

AudioServices MakeTable()
{
    AudioServices table{};
    table.AudioPauseAll = AudioPauseAll;
    table.AudioFixedUpdate = AudioFixedUpdate;
    table.AudioUpdate = AudioUpdate;
    table.AudioStopVideoTextures = AudioStopVideoTextures;
    table.AudioUpdateVideoTextures = AudioUpdateVideoTextures;
    table.AudioSuspendVideoTextures = AudioSuspendVideoTextures;
    table.StopAllVideoTextures = StopAllVideoTextures;
    return table;
}
} // namespace
} // namespace AudioServicesStandIn

void InstallAudioServicesStandIn()
{
    static const AudioServices table = AudioServicesStandIn::MakeTable();
    InstallAudioServices(&table);
}
