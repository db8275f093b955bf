// A managed string argument of an internal call: the reference (null allowed), asked whether it is null and
// what it says in UTF-8.
#pragma once

#include <string>

#include "Runtime/Mono/ScriptingRuntime.h"

struct ManagedStringArg
{
    // Owns nothing: the managed string lives on the managed heap.
    zentu::vm::ManagedObject* str = nullptr;

    bool IsNull() const { return str == nullptr; }
    // "" for null and for a string that does not convert.
    std::string ToUTF8() const { return ScriptingStringToUTF8(str); }
    std::string ToUTF8Copy2() const { return ToUTF8(); }
};
