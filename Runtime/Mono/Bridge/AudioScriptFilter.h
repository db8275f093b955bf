// Script audio filters: the scripting bridge's side of the audio module's script filters (the look-up of a
// script component's filter, and the script's sample callback over each mixed block).
#pragma once

class MonoBehaviour;

// Installs the look-up in the audio module (once, at start-up; the audio bindings do it).
void InstallScriptAudioFilters();
// The script component's filter unit, when it has one, bypassed (the component left its managers) or
// heard again (it joined them). Main thread.
void SetScriptAudioFilterBypass(const MonoBehaviour& behaviour, bool bypass);
