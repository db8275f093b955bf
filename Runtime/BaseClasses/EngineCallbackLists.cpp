// The engine callback lists and the optional-module list.
#include "Runtime/BaseClasses/EngineCallbackLists.h"

namespace
{
// Holds plain function pointers in fixed arrays, so registering a callback allocates nothing.
// Optional modules first park their function pairs in gOptionalModules; RegisterOptionalModules
// copies the non-empty ones into gModules, which the two CallModule functions run through. That
// copy happens on demand, when either of them finds gModules empty.
constinit EngineCallbackLists gEngineCallbackLists{};

struct ModuleCallbacks
{
    EngineCallback classRegistration;
    EngineCallback bindingRegistration;
};
// The system registers seven modules; room for a few more.
constexpr int kMaxModules = 16;
constinit ModuleCallbacks gModules[kMaxModules]{};
int gModuleCount = 0;
constinit ModuleCallbacks gOptionalModules[kOptionalModuleCount]{};
}

void CallbackSlots::Add(EngineCallback callback)
{
    // A function added twice takes two slots and is called twice. Calls follow slot order, so one
    // added after a removal fills the gap and may run before older ones.
    for (EngineCallback& slot : slots)
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
}

void CallbackSlots::Remove(EngineCallback callback)
{
    for (EngineCallback& slot : slots)
        if (slot == callback)
            slot = nullptr;
}

void CallbackSlots::CallAll() const
{
    for (EngineCallback slot : slots)
        if (slot != nullptr)
            slot();
}

EngineCallbackLists& GetEngineCallbackLists() { return gEngineCallbackLists; }

void SetOptionalModuleFunctions(OptionalModule module, EngineCallback classRegistration,
                                EngineCallback bindingRegistration)
{
    if (module >= 0 && module < kOptionalModuleCount)
        gOptionalModules[module] = ModuleCallbacks{classRegistration, bindingRegistration};
}

void RegisterModuleCallbacks(EngineCallback classRegistration, EngineCallback bindingRegistration)
{
    // Once 16 pairs are held, further ones are dropped without a message.
    if (gModuleCount < kMaxModules)
        gModules[gModuleCount++] = ModuleCallbacks{classRegistration, bindingRegistration};
}

void RegisterOptionalModules()
{
    for (const ModuleCallbacks& module : gOptionalModules)
        if (module.classRegistration != nullptr || module.bindingRegistration != nullptr)
            RegisterModuleCallbacks(module.classRegistration, module.bindingRegistration);
}

void CallModuleClassRegistrations()
{
    // Only an empty list is filled, so whichever of the two CallModule functions runs second does
    // not add the modules twice. If a pair was registered directly beforehand, the optional
    // modules are not added here.
    if (gModuleCount == 0)
        RegisterOptionalModules();
    for (int i = 0; i < gModuleCount; ++i)
        if (gModules[i].classRegistration)
            gModules[i].classRegistration();
}

void CallModuleBindingRegistrations()
{
    if (gModuleCount == 0)
        RegisterOptionalModules();
    for (int i = 0; i < gModuleCount; ++i)
        if (gModules[i].bindingRegistration)
            gModules[i].bindingRegistration();
}

int GetRegisteredModuleCount() { return gModuleCount; }

// The optional pairs stay in place, so the next CallModule function fills the list again.
void ClearRegisteredModules() { gModuleCount = 0; }
