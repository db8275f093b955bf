// The reverb preset table shared by the reverb filter and the reverb zone: row n is the kit's property
// record of environment n - 1 (row 0 is "off", row 1 Generic). Rows other than off and Generic are the
// project's own room values in the kit's units (millibels, seconds, percent, Hz).
#pragma once

struct FMOD_REVERB_PROPERTIES;

constexpr int kReverbPresetCount = 27;
// True for 0 to 26; any other value means the user's own settings.
inline bool IsReverbPreset(int preset) { return preset >= 0 && preset < kReverbPresetCount; }
// The row of a preset (0 to 26).
const FMOD_REVERB_PROPERTIES& GetReverbPreset(int preset);
