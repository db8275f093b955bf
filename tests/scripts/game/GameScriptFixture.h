// The fixture of the game's script tests: the runtime started once on the player's program, the engine's
// game objects, behaviours and managers on a virtual clock, and script components of the game's classes
// (namespace Game in "Game.dll"), stepped frame by frame in the player loop's order.
#pragma once

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

class GameScriptTest : public ScriptComponentTest
{
};

// The game's typed script surface and the shell's user-defaults store behind the engine's preferences.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/UserDefaultsPreferenceStore.h"
#include "Game.gen.h"
#include "Platform/Host/UserDefaults.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"

namespace game_test
{

inline zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuApiStringNew(text); }
inline std::string Utf8(zentu::vm::ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}

// The class name of what the call raised; empty when it returned.
template <typename F>
std::string RaisedClass(F f)
{
    try
    {
        f();
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        return zentu::vm::ZentuExceptionGetClassName(wrapper.ex);
    }
    return "";
}

// Destroys the scene object of that name that scripts made (find-or-create singletons), if any.
inline void DestroyNamedObject(const char* name)
{
    while (VornaEngine_GameObject_t* found = Call_VornaEngine_GameObject_Find_String(S(name)))
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(found);
}

} // namespace game_test

// Game scripts over an empty save: the engine's preferences are the shell's user-defaults store in a
// home folder of this process, emptied before each test.
class GameSaveTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        if (getenv("VORNA_HOME") == nullptr)
        {
            const std::filesystem::path home =
                std::filesystem::temp_directory_path() / ("vorna-game-save-" + std::to_string(getpid()));
            setenv("VORNA_HOME", home.c_str(), 1);
            HostUserDefaults::ResetStandard();
        }
        HostUserDefaults::Standard().RemoveAll();
        InstallUserDefaultsPreferenceStore();
        GameScriptTest::SetUp();
    }
    // Names of the objects scripts made during the test, destroyed before the fixture's own.
    virtual std::vector<const char*> ScriptMadeObjects() const { return {}; }
    void TearDown() override
    {
        for (const char* name : ScriptMadeObjects())
            game_test::DestroyNamedObject(name);
        GameScriptTest::TearDown();
    }
};
