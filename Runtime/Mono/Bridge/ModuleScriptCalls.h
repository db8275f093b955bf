// The script sides of engine modules that call up into scripts: a font's rebuilt texture tells its
// managed handlers, and the collision messages carry a script Collision or Collision2D made from the
// native record. Each installs itself into its module's table when called. The generated start-up callback
// of every program that carries the engine assembly calls RegisterModuleScriptCalls, before scripts run
// (the engine assembly's STARTUP_CALLS); tests that cleared a module's call install them again. An
// executable without the engine assembly never calls it, and so never links the font and physics modules
// in through the bridge. Main thread.
#pragma once

void RegisterFontScriptCalls();
void RegisterPhysicsScriptCalls();
void RegisterPhysics2DScriptCalls();
void RegisterCanvasScriptCalls();
// The networking invoker and RPC-name registration (NetworkScriptCalls.h).

// All of the above; calling it again installs the same calls.
void RegisterModuleScriptCalls();
