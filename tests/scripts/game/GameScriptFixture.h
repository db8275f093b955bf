// The fixture of the game's script tests: the runtime started once on the player's program, the engine's
// game objects, behaviours and managers on a virtual clock, and script components of the game's classes
// (namespace Game in "Game.dll"), stepped frame by frame in the player loop's order.
#pragma once

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

class GameScriptTest : public ScriptComponentTest
{
};

#include "Game.gen.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"

// Helpers of the game's script tests: managed texts, the managed wrapper of an engine object, script
// assets named after their class, and what a managed call raised.
class GameScriptHelpers : public GameScriptTest
{
protected:
    static zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
    static std::string Text(zentu::vm::ManagedString* s)
    {
        return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
    }
    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }
    // The script asset of a game class, named after it as its file is, so that it can be added by type.
    MonoScript* NamedScript(const char* className)
    {
        MonoScript* script = Script(className);
        script->SetName(className);
        return script;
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
            return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex)) + ": " +
                   Text(reinterpret_cast<zentu::vm::ZentuException*>(wrapper.ex)->message);
        }
        return "";
    }
};
