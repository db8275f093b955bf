// The platform code that VornaEngine.Application.platform answers: the player's own (8) unless a test
// has put another in its place, to drive the code paths of other platforms.
#pragma once

#include <cstdint>

int32_t GetScriptPlatformCode();
// A negative code restores the player's own.
void SetScriptPlatformCodeForTests(int32_t code);
