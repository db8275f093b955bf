// The table of manager slots: 0-16 global managers, 17-21 level managers. Every engine module reaches a
// manager through its slot. Main thread only.
#pragma once

#include <cstdint>

class Object;

enum ManagerSlot
{
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kMonoManager = 5,
    kGraphicsSettings = 6,
    kTimeManager = 7,
    kDelayedCallManager = 8,
    kPhysicsManager = 9,
    kBuildSettings = 10,
    kQualitySettings = 11,
    kResourceManager = 12,
    kNetworkManager = 13,
    kMasterServerInterface = 14,
    kNavMeshLayers = 15,
    kPhysics2DSettings = 16,
    kGlobalManagerCount = 17,
    kSceneSettings = 17,
    kRenderSettings = 18,
    kHaloManager = 19,
    kLightmapSettings = 20,
    kNavMeshSettings = 21,
    kManagerCount = 22,
};

struct GlobalManagerTable
{
    Object* managers[kManagerCount]; // null when empty; zeroed by static initialisation
    int32_t classIDs[kManagerCount]; // -1 when the slot's class is not registered

    // Fills the ClassIDs by class name, after the classes are registered.
    void InitClassIDs();
};

// The class name owned by a slot.
const char* GetManagerClassName(int slot);

GlobalManagerTable& GetGlobalManagerTable();
Object* GetManagerFromTable(int slot);
Object* GetManagerPtrFromContext(int slot);
Object& GetManagerFromContext(int slot);
bool IsManagerLoaded(int slot);
void SetManagerInTable(int slot, Object* manager);
// The manager in the slot when it is of the class (or derives from it), else null.
Object* GetManagerOfClassFromTable(int slot, int classID);

// A manager's slot getters, at namespace scope in its .cpp:
// VORNA_MANAGER_CHECKED_GETTER(Class, slot) writes `Class* GetClass()`, null when the slot is empty or holds
// another class; VORNA_MANAGER_CONTEXT_GETTERS(Class, slot) writes `Class& GetClass()` (the slot must be
// filled) and `Class* GetClassPtr()`.
#define VORNA_MANAGER_CHECKED_GETTER(Class, Slot)                                                                      \
    Class* Get##Class() { return static_cast<Class*>(GetManagerOfClassFromTable(Slot, Class::kClassID)); }
#define VORNA_MANAGER_CONTEXT_GETTERS(Class, Slot)                                                                     \
    Class& Get##Class() { return static_cast<Class&>(GetManagerFromContext(Slot)); }                                   \
    Class* Get##Class##Ptr() { return static_cast<Class*>(GetManagerPtrFromContext(Slot)); }
