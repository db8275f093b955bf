// The fixture of the platform-service script tests: the script-component fixture with an input manager,
// a host application (URLs, system sounds, the idle timer and remote registrations are recorded there),
// the shell's table of script services with its keyboard delegate (and the test's device entries), and the player's table over a screen
// manager; helpers for texts, raised exceptions and arrays.
#pragma once

#include <string>

#include "Classes/Notifications/NotificationLists.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Host/Application.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ManagedExceptions.h"

// What the shell's device entries answer in these tests: the language and reachability the test sets,
// and displays of the given size for any handle but 0.
struct TestDevice
{
    static int& Language()
    {
        static int language = 40;
        return language;
    }
    static int& Reachability()
    {
        static int reachability = 0;
        return reachability;
    }
    static void Extents(void* display, int32_t* width, int32_t* height)
    {
        *width = display != nullptr ? 800 : 0;
        *height = display != nullptr ? 480 : 0;
    }
    // Two distinct surfaces of each display but the placeholder.
    static void Buffers(void* display, void** color, void** depth)
    {
        *color = display != nullptr ? static_cast<char*>(display) + 0x10 : nullptr;
        *depth = display != nullptr ? static_cast<char*>(display) + 0x20 : nullptr;
    }
    static void Ignore(void*) {}
    static void IgnoreSize(void*, int32_t, int32_t) {}
    static const ShellDeviceCalls& Calls()
    {
        static const ShellDeviceCalls calls = {[] { return Language(); }, [] { return Reachability(); }, &Extents,
                                               &Extents, &Buffers, &Ignore, &IgnoreSize};
        return calls;
    }
};

class PlatformScriptTest : public ScriptComponentTest
{
protected:
    void RegisterExtraClasses() override { RegisterClass_InputManager(); }
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
        InstallShellScriptServices(TestDevice::Calls());
        InstallPlayerScriptServices();
        CreateScreenManagerIPhone();
        KeyboardDelegate::Initialize();
        ResetNotificationListsForTesting();
    }
    void TearDown() override
    {
        ResetNotificationListsForTesting();
        KeyboardDelegate::SetInputHidden(false);
        KeyboardDelegate::Destroy();
        ReleaseScreenManager();
        InstallPlayerScriptServicesTable(nullptr);
        InstallShellScriptServicesTable(nullptr);
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
        ScriptComponentTest::TearDown();
    }

    static zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static std::string Text(zentu::vm::ManagedString* text)
    {
        return text != nullptr ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : "<null>";
    }
    // "Class: message" of what the call raised, or "" when it returned.
    template <class Call>
    static std::string Raised(Call call)
    {
        return test_support::RaisedBy(call);
    }
    static int Length(zentu::vm::ManagedArray* array)
    {
        return array != nullptr ? static_cast<int>(zentu::vm::ZentuArrayGetLength(array)) : -1;
    }
    template <class T>
    static T* At(zentu::vm::ManagedArray* array, int i)
    {
        return *static_cast<T**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T*), i));
    }
    // The pointer button (key code 323) pressed or released in a new input frame.
    void MouseFrame(bool held)
    {
        m_Input->EndFrame();
        m_Input->BeginFrame();
        m_Input->SetKeyPressed(kMouseButtonKeyBase, held);
    }

    HostApplicationDelegate m_AppDelegate;
    HostApplication m_App{&m_AppDelegate};
    InputManager* m_Input = nullptr;
};
