// Test controls of the recording engine that the shell's tests link in place of the player's engine.
#pragma once

#include <string>
#include <vector>

// What the recording engine saw, in order (engine calls as "Name(args)"); tests read and clear it.
std::vector<std::string>& EngineStandInTrace();
// Makes the named start-up step fail ("ScriptingRuntimeInit", "PlayerInitEngineNoGraphics",
// "CreateGfxDevice", "PlayerInitEngineGraphics"); empty clears.
void EngineStandInFailStep(const std::string& step);
void EngineStandInRequestQuit(bool quit);
void EngineStandInReset();
// Called after each common script method the recording engine answers ("Class.Method").
void EngineStandInOnScriptCall(void (*hook)(const char* call));
