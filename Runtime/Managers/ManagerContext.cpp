// The manager table and its ClassIDs.
#include "Runtime/Managers/ManagerContext.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"

namespace
{
// The ClassIDs are 0 until InitClassIDs runs, not the -1 that marks an unregistered class, so it
// must run before the loading code reads them.
GlobalManagerTable gManagerTable = {};

// Indexed by ManagerSlot, so the order must match that enum: entry 7, "TimeManager", belongs to
// kTimeManager. A name out of place would give its slot another class's ClassID.
const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",      "TagManager",      "AudioManager",       "ScriptMapper",
    "MonoManager",      "GraphicsSettings",  "TimeManager",     "DelayedCallManager", "PhysicsManager",
    "BuildSettings",    "QualitySettings",   "ResourceManager", "NetworkManager",     "MasterServerInterface",
    "NavMeshLayers",    "Physics2DSettings", "SceneSettings",   "RenderSettings",     "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};
}

void GlobalManagerTable::InitClassIDs()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        classIDs[slot] = GetClassIDFromName(kManagerClassNames[slot]);
}

const char* GetManagerClassName(int slot) { return slot >= 0 && slot < kManagerCount ? kManagerClassNames[slot] : ""; }

GlobalManagerTable& GetGlobalManagerTable() { return gManagerTable; }

Object* GetManagerFromTable(int slot)
{
    return slot >= 0 && slot < kManagerCount ? gManagerTable.managers[slot] : nullptr;
}
Object* GetManagerPtrFromContext(int slot) { return GetManagerFromTable(slot); }
// Dereferences without a test: the slot must be in range and filled. Use the pointer form where it
// may be empty.
Object& GetManagerFromContext(int slot) { return *GetManagerFromTable(slot); }
Object* GetManagerOfClassFromTable(int slot, int classID)
{
    Object* manager = GetManagerFromTable(slot);
    // This class test is what makes the static_cast in VORNA_MANAGER_CHECKED_GETTER valid.
    return manager != nullptr && manager->IsDerivedFrom(classID) ? manager : nullptr;
}
bool IsManagerLoaded(int slot) { return GetManagerFromTable(slot) != nullptr; }

void SetManagerInTable(int slot, Object* manager)
{
    // An index out of range is ignored. Only the pointer is replaced; the previous manager is not
    // destroyed.
    if (slot >= 0 && slot < kManagerCount)
        gManagerTable.managers[slot] = manager;
}
