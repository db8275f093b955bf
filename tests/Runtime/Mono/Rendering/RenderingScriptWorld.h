// What the rendering script tests share: the runtime started once on the bridge's fixture program, every
// engine class registered, a mono manager over the fixture's assemblies (so engine objects get wrappers
// of their script classes), the shaders read from the project's content, and helpers for managed arrays,
// wrappers and texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Threads/Thread.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagedExceptions.h"
#include "tests/support/TestFolders.h"

class RenderingScriptWorld
{
public:
    void SetUp()
    {
        static bool started = false;
        if (!started)
        {
            static const char* const argv[] = {""};
            ASSERT_TRUE(StartScriptingRuntime(VORNA_MONO_FIXTURE_DATA_DIR, VORNA_MONO_FIXTURE_DATA_DIR, 1, argv));
            started = true;
        }
        ScriptingLoadAssemblies({"VornaEngine.dll", "ScriptFixtures.dll"});
        Thread::InitMainThreadID();
        InstallMonoScriptingBridge();
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        CreateMessageHandler();
        BuildMessageTables();
        m_Manager = static_cast<MonoManager*>(
            CreateObjectOfClass(MonoManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "ScriptFixtures.dll"};
        LogCapture quiet; // the common classes the engine assembly does not have yet
        m_Manager->AwakeAfterLoad(0);
    }
    void TearDown()
    {
        Shader::ResetProcessState();
        DestroyAllObjects();
        m_Manager = nullptr;
        ClassRegistryBuilder::Teardown();
    }

    // A shader read from the project's content folder; without a device to run it on it is unsupported
    // (`supported` false), which only drawing tests care about.
    static Shader* LoadShader(const char* file, bool* supported = nullptr)
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
        auto* shader = static_cast<Shader*>(
            CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        shader->Reset();
        LogCapture quiet;
        const bool parsed = shader->SetScript(text);
        if (supported != nullptr)
            *supported = parsed;
        return shader;
    }

    template <class W>
    static W* Wrap(Object* object)
    {
        return reinterpret_cast<W*>(GetOrCreateManagedWrapper(object));
    }
    template <class T, class W>
    static T* NativeOf(W* wrapper)
    {
        return ScriptingObjectToNative<T>(reinterpret_cast<ScriptingObjectPtr>(wrapper));
    }
    // A new managed array of the script API's type, filled from the elements.
    template <class T>
    static zentu::vm::ManagedArray* Array(int32_t typeIndex, std::initializer_list<T> elements)
    {
        return Array<T>(typeIndex, elements.begin(), uint32_t(elements.size()));
    }
    template <class T>
    static zentu::vm::ManagedArray* Array(int32_t typeIndex, const T* elements, uint32_t count)
    {
        zentu::vm::ManagedArray* array =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), int32_t(count));
        for (uint32_t i = 0; i < count; ++i)
            *static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), int32_t(i))) = elements[i];
        return array;
    }
    template <class T>
    static T Element(zentu::vm::ManagedArray* array, uint32_t i)
    {
        return *static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), int32_t(i)));
    }
    static zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuApiStringNew(text); }

private:
    MonoManager* m_Manager = nullptr;
};
