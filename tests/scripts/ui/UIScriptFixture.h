// The fixture of the UI library's tests: the runtime started once on the player's program, game objects
// and script components of the library's classes on a virtual clock, and helpers for managed values.
#pragma once

#include <string>

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "VornaEngine.UI.gen.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_test
{
inline zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
inline std::string Utf8(zentu::vm::ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}
template <typename T = VornaEngine_Object_t>
T* Wrap(Object* object)
{
    return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
}
// The class name of what the call raised; empty when it returned.
template <typename F>
std::string RaisedClass(F f)
{
    return test_support::RaisedClassBy(f);
}
} // namespace ui_test

class UIScriptTest : public ScriptComponentTest
{
};
