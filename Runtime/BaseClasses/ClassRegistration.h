// One way to register an engine class: VORNA_REGISTER_CLASS writes the class's RegisterClass (its base
// record first, then its own) and its registration thunk RegisterClass_<Class>, which the engine's
// class-registration list (or a test's ClassRegistryBuilder) calls.
#pragma once

#include <type_traits>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"

enum class ClassKind
{
    kConcrete, // created by ClassID through ProduceObject<Class>
    kAbstract, // never created by ClassID: no factory
};

// What a class registers beside its record. onRegister runs when the record is made (installs the
// class's own services); init, postInit and cleanup are the class's start-up and shut-down callbacks.
struct ClassHooks
{
    ClassCallback onRegister = nullptr;
    ClassCallback init = nullptr;
    ClassCallback postInit = nullptr;
    ClassCallback cleanup = nullptr;
};

// The record of Class under Base (void for the root). Registration runs in ClassID order, so a base
// that has no record yet is registered first. A class registered already (as some derived class's base)
// is left as it is, so onRegister runs once.
template <class Class, class Base, ClassKind Kind>
void RegisterClassWithBase(const char* name, const ClassHooks& hooks)
{
    if (GetClassRecord(Class::kClassID) != nullptr)
        return;
    int baseClassID = -1;
    if constexpr (!std::is_void_v<Base>)
    {
        if (GetClassRecord(Base::kClassID) == nullptr)
            Base::RegisterClass();
        baseClassID = Base::kClassID;
    }
    if constexpr (Kind == ClassKind::kConcrete)
        ::RegisterClass(Class::kClassID, baseClassID, name, sizeof(Class), &ProduceObject<Class>, false);
    else
        ::RegisterClass(Class::kClassID, baseClassID, name, sizeof(Class), nullptr, true);
    if (hooks.onRegister != nullptr)
        hooks.onRegister();
}

template <class Class>
void RegisterClassThunk(const ClassHooks& hooks)
{
    RegisterClassCallbacks(Class::kClassID, &Class::RegisterClass, hooks.init, hooks.postInit, hooks.cleanup);
}

// VORNA_REGISTER_CLASS(Class, Base, kConcrete|kAbstract[, .init = ..., .cleanup = ...]) at namespace scope
// in the class's .cpp. The class declares `static void RegisterClass();` and its header declares
// `void RegisterClass_<Class>();`. The registered name is the class's identifier.
#define VORNA_REGISTER_CLASS(Class, Base, Kind, ...)                                                                   \
    void Class::RegisterClass()                                                                                        \
    {                                                                                                                  \
        RegisterClassWithBase<Class, Base, ClassKind::Kind>(#Class, ClassHooks{__VA_ARGS__});                          \
    }                                                                                                                  \
    void RegisterClass_##Class() { RegisterClassThunk<Class>(ClassHooks{__VA_ARGS__}); }
