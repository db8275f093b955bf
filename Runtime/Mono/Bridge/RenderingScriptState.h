// Process-wide state of the rendering natives: whether scripts may read the screen into a texture
// (Texture2D.ReadPixels). It starts allowed; a texture downloaded without a valid cross-domain policy
// clears it for the rest of the process. Main thread.
#pragma once

void SetScriptScreenReadsAllowed(bool allowed);
bool ScriptScreenReadsAllowed();
