// The script sides of engine modules that call up into scripts: a font's rebuilt texture tells its
// managed handlers, and the collision messages carry a script Collision or Collision2D made from the
// native record. Each installs itself into its module's table when called. What carries the engine
// assembly (the player's start-up; a test program, for the tests that need them) calls
// RegisterModuleScriptCalls once, before scripts run; an executable without the engine assembly never
// calls it, and so never links the font and physics modules in through the bridge. Main thread.
#pragma once

void RegisterFontScriptCalls();
void RegisterPhysicsScriptCalls();
void RegisterPhysics2DScriptCalls();

// All of the above; calling it again installs the same calls.
void RegisterModuleScriptCalls();
