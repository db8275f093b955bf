// The runtime started once per process on the bridge's fixture program, with its two script assemblies.
// Another program's tests define VORNA_SCRIPT_FIXTURE_ASSEMBLY (and VORNA_MONO_FIXTURE_DATA_DIR) to start
// the runtime on theirs.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "tests/support/TestFolders.h"

#ifndef VORNA_SCRIPT_FIXTURE_ASSEMBLY
#define VORNA_SCRIPT_FIXTURE_ASSEMBLY "ScriptFixtures.dll"
#endif

// The runtime's start, once per process, and the loading of the test's assemblies: what a fixture holding its
// own set-up calls (ScriptComponentTest), and what StartedScriptingRuntime does.
struct ScriptingRuntimeOnce
{
    static void Start()
    {
        static bool started = false;
        if (started)
            return;
        static const char* const argv[] = {""};
        ASSERT_TRUE(StartScriptingRuntime(VORNA_MONO_FIXTURE_DATA_DIR, VORNA_MONO_FIXTURE_DATA_DIR, 1, argv));
        started = true;
    }
    static void LoadAssemblies() { ScriptingLoadAssemblies({"VornaEngine.dll", VORNA_SCRIPT_FIXTURE_ASSEMBLY}); }
};

class StartedScriptingRuntime : public testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    void SetUp() override { ScriptingRuntimeOnce::LoadAssemblies(); }
};
