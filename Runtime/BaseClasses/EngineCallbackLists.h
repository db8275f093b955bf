// Eight fixed lists of up to six plain functions, each called at one engine event, and the list of
// optional engine modules' registration functions. Filled during single-threaded start-up.
#pragma once

using EngineCallback = void (*)();

struct CallbackSlots
{
    static constexpr int kSlotCount = 6;
    EngineCallback slots[kSlotCount];

    // The first free slot; with all six taken the function is not stored.
    void Add(EngineCallback callback);
    // Clears every slot that holds the function.
    void Remove(EngineCallback callback);
    void CallAll() const;
};

enum EngineCallbackList
{
    kCallbacksLevelLoaded = 0,   // after a level has been loaded and its objects awakened
    kCallbacksAnimation = 1,     // never called by the engine core
    kCallbacksSceneUnloaded = 2, // after the objects of an unloaded scene are destroyed
    kCallbacksGraphicsStarted = 5,
    kEngineCallbackListCount = 8,
};

struct EngineCallbackLists
{
    CallbackSlots lists[kEngineCallbackListCount];
};

EngineCallbackLists& GetEngineCallbackLists();

// Optional modules, in the order RegisterOptionalModules registers them.
enum OptionalModule
{
    kModuleNavigation,
    kModuleAnimation,
    kModulePhysics,
    kModuleTerrain,
    kModulePhysics2D,
    kModuleAudio,
    kModuleUICanvas,
    kOptionalModuleCount,
};

// Each optional module names its pair here when it is linked; absent modules leave theirs empty.
void SetOptionalModuleFunctions(OptionalModule module, EngineCallback classRegistration,
                                EngineCallback bindingRegistration);
void RegisterModuleCallbacks(EngineCallback classRegistration, EngineCallback bindingRegistration);
void RegisterOptionalModules();
void CallModuleClassRegistrations();
void CallModuleBindingRegistrations();
int GetRegisteredModuleCount();
void ClearRegisteredModules();
