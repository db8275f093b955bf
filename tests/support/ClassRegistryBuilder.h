// The class registry of a test environment, built the way the engine builds it: object registries, the
// engine classes' registration thunks, the test's own classes, InitializeClasses, then the class init and
// post-init callbacks; Teardown undoes it. Header only: the tests link the modules whose classes they use.
//
//   ClassRegistryBuilder()
//       .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform})
//       .Add<RecorderComponent, Component>("TestRecorder", RegisterRecorderHandlers)
//       .Build();
#pragma once

#include <initializer_list>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"

// A fake engine class for tests: ClassID `ID` under `Base`, constructed like every engine object.
template <int ID, class Base>
class FakeClass : public Base
{
public:
    static constexpr int kClassID = ID;
    FakeClass(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    int VirtualGetClassID() const override { return ID; }
};

namespace class_registry_builder_detail
{
// The registration thunk of a test class: its base record first when missing (engine bases; a test base
// is registered by its own thunk, in ClassID order), then its own.
template <class T, class Base, bool Abstract>
struct Thunk
{
    static inline const char* name = nullptr;
    static void Register()
    {
        if constexpr (requires { Base::RegisterClass(); })
            if (GetClassRecord(Base::kClassID) == nullptr)
                Base::RegisterClass();
        if constexpr (Abstract)
            ::RegisterClass(T::kClassID, Base::kClassID, name, sizeof(T), nullptr, true);
        else
            ::RegisterClass(T::kClassID, Base::kClassID, name, sizeof(T), &ProduceObject<T>, false);
    }
};
} // namespace class_registry_builder_detail

class ClassRegistryBuilder
{
public:
    using Thunk = void (*)();

    enum Bases
    {
        kObjectBases,    // Object and EditorExtension are registered first
        kFromEngineList, // the engine's list (RegisterAllClasses, given to Engine) registers them
    };

    // Creates the object registries.
    explicit ClassRegistryBuilder(Bases bases = kObjectBases)
    {
        InitializeObjectRegistries();
        if (bases == kObjectBases)
        {
            RegisterClass_Object();
            RegisterClass_EditorExtension();
        }
    }

    // Engine classes by their registration thunks (RegisterClass_<Class>, or RegisterAllClasses).
    ClassRegistryBuilder& Engine(std::initializer_list<Thunk> thunks)
    {
        for (Thunk thunk : thunks)
            thunk();
        return *this;
    }

    // A test class T under Base (an engine class or another test class) with the registered name;
    // `init` runs with the class init callbacks (message handlers are registered there).
    template <class T, class Base>
    ClassRegistryBuilder& Add(const char* name, ClassCallback init = nullptr)
    {
        return AddOfKind<T, Base, false>(name, init);
    }
    // The same for a class that is never created by ClassID.
    template <class T, class Base>
    ClassRegistryBuilder& AddAbstract(const char* name, ClassCallback init = nullptr)
    {
        return AddOfKind<T, Base, true>(name, init);
    }

    // A registration function of the test's own (it calls ::RegisterClass for records without a C++
    // class), run in ClassID order under the given ClassID.
    ClassRegistryBuilder& Records(int classID, ClassCallback registerRecords)
    {
        RegisterClassCallbacks(classID, registerRecords, nullptr, nullptr, nullptr);
        return *this;
    }

    // InitializeClasses only: for environments that add records afterwards or create the message
    // table before the class callbacks (see FinishWithMessageTables in GameObjectTestSupport.h).
    void InitializeClassesOnly() { InitializeClasses(); }
    // InitializeClasses, then the class init and post-init callbacks.
    void Build()
    {
        InitializeClasses();
        RunClassCallbacks();
    }
    static void RunClassCallbacks()
    {
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
    }

    // Every class's clean-up, then the registries.
    static void Teardown()
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }

    // Add without a builder: for registration functions of optional modules the engine calls itself.
    template <class T, class Base>
    static void AddTo(const char* name, ClassCallback init = nullptr)
    {
        using Registration = class_registry_builder_detail::Thunk<T, Base, false>;
        Registration::name = name;
        RegisterClassCallbacks(T::kClassID, &Registration::Register, init, nullptr, nullptr);
    }

private:
    template <class T, class Base, bool Abstract>
    ClassRegistryBuilder& AddOfKind(const char* name, ClassCallback init)
    {
        using Registration = class_registry_builder_detail::Thunk<T, Base, Abstract>;
        Registration::name = name;
        RegisterClassCallbacks(T::kClassID, &Registration::Register, init, nullptr, nullptr);
        return *this;
    }
};
