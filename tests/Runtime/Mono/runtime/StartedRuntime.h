// The runtime started once per process on the bridge's fixture program, with its two script assemblies.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingRuntime.h"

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
    void SetUp() override { ScriptingLoadAssemblies({"VornaEngine.dll", "ScriptFixtures.dll"}); }
};
