// The scripting side of the immediate-mode GUI: installs the table the GUI calls back (the master event,
// window functions, the handles windows keep, the native style of a managed style).
#pragma once

void InstallGUIScriptingHooks();
