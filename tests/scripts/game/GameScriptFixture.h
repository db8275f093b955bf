// The fixture of the game's script tests: the runtime started once on the player's program, the engine's
// game objects, behaviours and managers on a virtual clock, and script components of the game's classes
// (namespace Game in "Game.dll"), stepped frame by frame in the player loop's order.
#pragma once

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

class GameScriptTest : public ScriptComponentTest
{
};
