// The fixture of the asset-loading scripts' tests: the script component fixture with the resource manager,
// asset bundles and text assets registered, a resource manager in its slot, and helpers that make managed
// strings and types and report what a call raised.
#pragma once

#include <string>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Resources/ResourceManager.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ManagedExceptions.h"
#include "tests/support/LiveObjects.h"

// Adds a resource manager and a list of owned assets to the script component fixture, and gives
// tests short ways to cross between native objects and managed ones. SetUp brings the base up
// first and then fills the manager slot; TearDown undoes this in reverse, so objects are deleted
// before the base shuts down. Assets put in m_Assets are deleted at the end unless the test has
// already done so.
class AssetScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override
    {
        // SetUp and NewTextAsset create objects by these class ids, so a derived fixture that
        // overrides this method has to call it too.
        RegisterClass_ResourceManager();
        RegisterClass_AssetBundle();
        RegisterClass_TextAsset();
    }
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectOfClass(ResourceManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kResourceManager, m_Resources);
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is deleted, so a lookup in between cannot find a
        // dead one.
        SetManagerInTable(kResourceManager, nullptr);
        DeleteObject(m_Resources);
        for (Object* asset : m_Assets)
            if (IsLiveObject(asset))
                DeleteObject(asset);
        ScriptComponentTest::TearDown();
    }

    static zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        // A null string reads as "(none)", which keeps it apart from an empty one.
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("(none)");
    }
    static System_Type_t* EngineType(const char* name)
    {
        // Finds engine classes only, by their plain name in the VornaEngine namespace; ScriptType
        // serves the test scripts' classes.
        return reinterpret_cast<System_Type_t*>(
            ScriptingSystemTypeOf(ScriptingFindClass("VornaEngine.dll", "VornaEngine", name)));
    }
    static System_Type_t* ScriptType(const char* name) { return reinterpret_cast<System_Type_t*>(TypeOf(Class(name))); }
    static VornaEngine_Object_t* Wrap(Object* object)
    {
        return reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(object));
    }
    static int32_t IDOf(void* managed)
    {
        // The cast is unchecked, so pass only wrappers of engine objects. Null gives 0, which lets
        // a test compare ids without a null check first.
        return managed ? reinterpret_cast<VornaEngine_Object_t*>(managed)->instanceId : 0;
    }
    static std::string ClassOf(void* managed)
    {
        return managed ? zentu::vm::ZentuApiClassGetName(
                             zentu::vm::ZentuApiObjectGetClass(static_cast<zentu::vm::ManagedObject*>(managed)))
                       : "(null)";
    }
    // "Class: message" of what the call raised, or "" when it returned.
    template <class Call>
    static std::string Raised(Call call)
    {
        return test_support::RaisedBy(call);
    }
    // Element i of an object array.
    static VornaEngine_Object_t* At(zentu::vm::ManagedArray* array, int i)
    {
        // The array holds references, so the element size is that of a pointer.
        return *static_cast<VornaEngine_Object_t**>(
            zentu::vm::ZentuArrayGetElementAddress(array, sizeof(VornaEngine_Object_t*), i));
    }
    static int Length(zentu::vm::ManagedArray* array)
    {
        // -1 marks a null array, since 0 is the length of an empty one.
        return array ? static_cast<int>(zentu::vm::ZentuArrayGetLength(array)) : -1;
    }

    // A named text asset the test owns.
    TextAsset& NewTextAsset(const char* name)
    {
        auto* asset = static_cast<TextAsset*>(
            CreateObjectOfClass(TextAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        asset->Reset();
        asset->SetName(name);
        asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Hands the asset to TearDown, so the caller must not delete it without expecting the live
        // check there to skip it.
        m_Assets.push_back(asset);
        return *asset;
    }
    GameObject& NamedGameObject(const char* name, bool active = true)
    {
        // Unlike NewTextAsset, this does not enter the object in m_Assets.
        GameObject& gameObject = NewGameObject(active);
        gameObject.SetName(name);
        return gameObject;
    }
    void AddResource(const std::string& key, Object& object)
    {
        // The key is stored exactly as given, with no change of case.
        m_Resources->m_Container.emplace(key, PPtr<Object>(&object));
    }

    ResourceManager* m_Resources = nullptr;
    std::vector<Object*> m_Assets;
};
