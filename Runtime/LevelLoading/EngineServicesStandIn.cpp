// Stand-in for the neighbouring subsystems of the start-up and level steps: each call is noted in a
// trace and does nothing else; there is a scene object cache once created.
#include "Runtime/LevelLoading/EngineServices.h"

namespace
{
// Stands in for the neighbouring subsystems by recording calls in one shared trace, so the order
// of start-up, level and clean-up steps can be read back as a list of names. The only other state
// is this flag: creating the cache sets it, deleting clears it, and CleanupAllObjects asks for it
// before issuing its clear call.
bool gSceneObjectCache = false;

void Note(const char* name) { GetEngineServicesTrace().push_back(name); }
}

std::vector<std::string>& GetEngineServicesTrace()
{
    // Built on first use, so a call noted during another file's static initialisation still finds
    // a constructed vector. Nothing here empties it; a caller does so through the returned
    // reference.
    static std::vector<std::string> trace;
    return trace;
}

void CreateSceneObjectCache()
{
    gSceneObjectCache = true;
    Note("CreateSceneObjectCache");
}
void DeleteSceneObjectCache()
{
    gSceneObjectCache = false;
    Note("DeleteSceneObjectCache");
}
// The query leaves no entry in the trace.
bool HasSceneObjectCache() { return gSceneObjectCache; }
void ClearSceneObjectCache() { Note("ClearSceneObjectCache"); }
void EvictSceneObjectCache(int) { Note("EvictSceneObjectCache"); }
void ForgetCachedSceneObjectCacheEntry() { Note("ForgetCachedSceneObjectCacheEntry"); }
void CreateTextRenderingSystem() { Note("CreateTextRenderingSystem"); }
void DeleteTextRenderingSystem() { Note("DeleteTextRenderingSystem"); }
void FlushTextMeshCache() { Note("FlushTextMeshCache"); }
void InitializeShaderGlobals() { Note("InitializeShaderGlobals"); }
void CleanupShaderGlobals() { Note("CleanupShaderGlobals"); }
void LoadDefaultShader() { Note("LoadDefaultShader"); }
void InitializeAllClassesGraphics() { Note("InitializeAllClassesGraphics"); }
void ScriptingCollectGarbage() { Note("ScriptingCollectGarbage"); }
void UpdateParticlesAfterLevelLoad() { Note("UpdateParticlesAfterLevelLoad"); }
void JoinScreenshotThread() { Note("JoinScreenshotThread"); }
void HideOnScreenKeyboard() { Note("HideOnScreenKeyboard"); }
void StopAllVideoTextures() { Note("StopAllVideoTextures"); }
void FreeCursorRecord() { Note("FreeCursorRecord"); }
void FreeLogObservers() { Note("FreeLogObservers"); }
