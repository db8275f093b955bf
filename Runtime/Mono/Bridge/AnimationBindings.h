// The legacy animation module's calls into the scripting bridge: the release of a destroyed state's managed
// wrapper, and the script components' script and managed instance that curves on script fields bind to.
#pragma once

// Installs both; done with the scripting bridge.
void InstallAnimationScriptBindings();
