// What the start-up, clean-up and level steps call of subsystems that are not part of this build yet
// (scene object cache, text rendering, shaders, scripting heap,
// particles, the player's screenshot thread and keyboard). Served by
// EngineServicesStandIn.cpp until those subsystems exist.
#pragma once

#include <string>
#include <vector>

void CreateSceneObjectCache();
void DeleteSceneObjectCache();
bool HasSceneObjectCache();
void ClearSceneObjectCache();
void EvictSceneObjectCache(int age);
void ForgetCachedSceneObjectCacheEntry();

void CreateTextRenderingSystem();
void DeleteTextRenderingSystem();
void FlushTextMeshCache();

void InitializeShaderGlobals();
void CleanupShaderGlobals();
// Looks up the built-in error shader and keeps it as the default shader.
void LoadDefaultShader();
void InitializeAllClassesGraphics();

void ScriptingCollectGarbage();
// One update of all particle systems and emitters, then the renderers' pending scene updates.
void UpdateParticlesAfterLevelLoad();

void JoinScreenshotThread();
void HideOnScreenKeyboard();
void StopAllVideoTextures();
void FreeCursorRecord();
void FreeLogObservers();

// The stand-in's trace of calls, in order, for tests.
std::vector<std::string>& GetEngineServicesTrace();
