// Script audio filters: the scripting bridge's side of the audio module's script filters (the look-up of a
// script component's filter, and the script's sample callback over each mixed block).
#pragma once

// Installs the look-up in the audio module (once, at start-up; the audio bindings do it).
void InstallScriptAudioFilters();
