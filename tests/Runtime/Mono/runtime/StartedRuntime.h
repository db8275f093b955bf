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

class StartedScriptingRuntime : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static bool started = false;
        if (started)
            return;
        static const char* const argv[] = {""};
        ASSERT_TRUE(StartScriptingRuntime(VORNA_MONO_FIXTURE_DATA_DIR, VORNA_MONO_FIXTURE_DATA_DIR, 1, argv));
        started = true;
    }
    void SetUp() override { ScriptingLoadAssemblies({"VornaEngine.dll", VORNA_SCRIPT_FIXTURE_ASSEMBLY}); }
};
