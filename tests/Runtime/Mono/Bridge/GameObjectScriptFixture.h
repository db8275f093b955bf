// The fixture of the game object and component tests: the script component fixture with module component
// classes in the shape of the physics ones, the default tags and layers, the requirement table, and
// helpers to call the managed API (types, strings, generic instances, what a call raised).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "ScriptFixtures.gen.h"
#include "VornaEngine.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

class GameObjectScriptTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // The script world the tests make scripts, game objects and frames in.
    VORNA_SCRIPT_WORLD_HELPERS

    using IDs = std::vector<int>;
    using GameObjectRef = VornaEngine_GameObject_t*;
    using ComponentRef = VornaEngine_Component_t*;
    using TypeRef = System_Type_t*;

    // Records of the family's engine classes, and a test's own after them (its override calls this one).
    virtual void RegisterExtraClasses()
    {
        ::RegisterClass(54, Component::kClassID, "Rigidbody", sizeof(FakeClass<54, Component>),
                        ProduceObject<FakeClass<54, Component>>, false);
        ::RegisterClass(50, Component::kClassID, "Rigidbody2D", sizeof(FakeClass<50, Component>),
                        ProduceObject<FakeClass<50, Component>>, false);
        ::RegisterClass(56, Component::kClassID, "Collider", 64, nullptr, true);
        ::RegisterClass(65, 56, "BoxCollider", sizeof(FakeClass<65, Component>),
                        ProduceObject<FakeClass<65, Component>>, false);
    }
    void SetUp() override
    {
        m_ScriptWorld.Start([this] { RegisterExtraClasses(); });
        RegisterDefaultTagsAndLayers();
        CleanupComponentRequirements();
        InitializeComponentRequirements();
    }
    void TearDown() override
    {
        CleanupComponentRequirements();
        m_ScriptWorld.Stop();
    }

    // The script asset of a fixture class, named after it as its file is.
    MonoScript* NamedScript(const char* className)
    {
        MonoScript* script = Script(className);
        script->SetName(className);
        return script;
    }
    static zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
    }
    static TypeRef TypeOf(int32_t typeIndex)
    {
        return reinterpret_cast<TypeRef>(zentu::vm::ZentuReflectionGetTypeObject(
            zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(typeIndex))));
    }
    static zentu::vm::ManagedArray* Types(std::initializer_list<TypeRef> types)
    {
        zentu::vm::ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type), static_cast<int32_t>(types.size()));
        int32_t i = 0;
        for (TypeRef type : types)
            *static_cast<TypeRef*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i++)) = type;
        return array;
    }
    // The elements of an array of engine objects, as their instance ids (0 for null).
    static IDs InstanceIDs(zentu::vm::ManagedArray* array)
    {
        IDs ids;
        for (uint32_t i = 0; i < zentu::vm::ZentuApiArrayLength(array); ++i)
        {
            auto* element = *static_cast<VornaEngine_Object_t**>(
                zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), static_cast<int32_t>(i)));
            ids.push_back(element ? element->instanceId : 0);
        }
        return ids;
    }
    // Whether the array's class is the one-dimensional array of the type.
    static bool IsArrayOf(zentu::vm::ManagedArray* array, int32_t typeIndex)
    {
        return array != nullptr &&
               zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(array)) ==
                   zentu::vm::ZentuApiArrayClassGet(zentu::vm::ZentuTypeFromIndex(typeIndex), 1);
    }
    // A generic method instance of the fixture program, by its token.
    template <typename R, typename... A>
    static R Generic(uint32_t token, void* self, A... arguments)
    {
        return zentu::gen::CallMethod<R, A...>(zentu::vm::ZentuMethodFromToken(token), self, arguments...);
    }
    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }
    template <typename T>
    static T* NativeOf(void* wrapper)
    {
        return static_cast<T*>(ScriptingObjectToNative(reinterpret_cast<ScriptingObjectPtr>(wrapper), T::kClassID));
    }
    static int32_t ID(void* wrapper) { return wrapper ? static_cast<VornaEngine_Object_t*>(wrapper)->instanceId : 0; }
    // A game object the managed API made, destroyed with the fixture's.
    GameObject& Track(GameObjectRef wrapper)
    {
        GameObject* gameObject = NativeOf<GameObject>(wrapper);
        EXPECT_NE(gameObject, nullptr);
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }
    static IDs ComponentClassIDs(GameObject& gameObject)
    {
        IDs ids;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            ids.push_back(gameObject.GetComponentClassIDAtIndex(i));
        return ids;
    }
    GameObject& Named(const char* name, bool active = true)
    {
        GameObject& gameObject = NewGameObject(active);
        gameObject.SetName(name);
        return gameObject;
    }
    static void Parent(GameObject& child, GameObject& parent)
    {
        child.GetTransform().SetParent(&parent.GetTransform());
    }
    // "<class>: <message>" of what the call raised; empty when it returned.
    template <typename F>
    static std::string Raised(F f)
    {
        try
        {
            f();
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            auto* exception = reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex);
            return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex)) + ": " + Text(exception->message);
        }
        return std::string();
    }
};
