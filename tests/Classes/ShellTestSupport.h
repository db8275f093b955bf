// Fixture of the shell's tests: fresh shell state, a temporary home folder, a small headless screen,
// and helpers over the engine stand-ins' trace.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/EngineInterfaces.h"
#include "RecordingEngine.h"
#include "Classes/ShellState.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/Frame.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/UserDefaults.h"
#include "Platform/Host/View.h"
#include "Platform/Host/DisplayLink.h"
#include "Runtime/Log/Log.h"
#include "tests/support/TestTempFolder.h"

// Resets the process-wide state of host and shell before and after each test, so that tests can
// share one process in any order. A test that needs a running shell calls StartApplication first
// and then feeds events through Run, which uses the application and back end made there; the
// effects are read from the recording engine's trace. A derived fixture with its own SetUp has to
// call this one before anything else.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this style a death test runs in a newly executed process instead of continuing in a
        // forked copy, which matters once other threads exist.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_Home = MakeTestTempFolder("vorna-shell-test");
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty home path.
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        HostSetMainBundlePath(m_Home + "/bundle");
        HostUserDefaults::ResetStandard();
        HostNotificationCenter::Default().RemoveAllObservers();
        // 32 x 16 points at scale 2 make 64 x 32 pixels. The shared object is overwritten whole,
        // which drops whatever an earlier test changed in it.
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, 32, 16), 2.0f};
        ShellResetStateForTesting();
        ShellSetOSVersionFlags("9.0");
        HostResetPresentedFrames();
    }
    void TearDown() override
    {
        // The application holds a plain pointer to the controller, so it has to go first.
        m_App.reset();
        m_Controller.reset();
        ShellResetStateForTesting();
        HostNotificationCenter::Default().RemoveAllObservers();
        HostUserDefaults::ResetStandard();
        HostSetHomeFolder("");
        HostSetMainBundlePath("");
        RemoveTestTempFolder(m_Home, "vorna-shell-test");
    }

    // A controller inside an application driven by a headless back end with a virtual clock.
    void StartApplication()
    {
        m_Controller = std::make_unique<VornaAppController>();
        m_App = std::make_unique<HostApplication>(m_Controller.get());
        // The event list is empty because the tests dispatch their own events through Run.
        m_Backend = std::make_unique<HostHeadlessBackend>(std::vector<HostScriptEvent>{}, true);
    }
    void Run(const std::string& script)
    {
        std::vector<HostScriptEvent> events;
        std::string error;
        // The script is parsed whole before the first dispatch, so a malformed one sends no
        // events. The failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(HostParseScript(script, events, &error)) << error;
        for (const HostScriptEvent& event : events)
            m_Backend->Dispatch(*m_App, event);
    }

    static std::vector<std::string>& Trace() { return EngineStandInTrace(); }
    static int Count(const std::string& call) { return (int)std::count(Trace().begin(), Trace().end(), call); }
    // Position of the first exact match, arguments included, or -1. When two positions are
    // compared for order, -1 counts as earliest, so a missing call has to be ruled out separately.
    static int IndexOf(const std::string& call)
    {
        auto found = std::find(Trace().begin(), Trace().end(), call);
        return found == Trace().end() ? -1 : (int)(found - Trace().begin());
    }
    // The trace without the per-frame input sampling entries.
    static std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : Trace())
            if (call != "SetMotion" && call != "PublishTouches")
                calls.push_back(call);
        return calls;
    }

    std::string m_Home;
    // Declared before m_App so that implicit destruction, which runs in reverse order, also ends
    // the application before its controller.
    std::unique_ptr<VornaAppController> m_Controller;
    std::unique_ptr<HostApplication> m_App;
    std::unique_ptr<HostHeadlessBackend> m_Backend;
};
