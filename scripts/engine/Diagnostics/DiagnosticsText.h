// What the logging and stack-trace bodies share: the managed text helpers over the class library's
// strings and string builder, and the texts more than one of them uses.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

namespace engine::diagnostics
{

using Builder = System::Text::StringBuilder;
using zentu::vm::ManagedString;

// Ends every frame line and every post-processed line; joins a message to its trace.
constexpr const char* kLineEnd = "\n";
// Two characters, between an exception's type name and its message.
constexpr const char* kTypeMessageSeparator = ": ";

inline ManagedString* Text(const char* utf8) { return zentu::vm::ZentuStringNewFromCString(utf8); }
inline System::String* Str(ManagedString* text) { return reinterpret_cast<System::String*>(zentu::gen::NotNull(text)); }
inline int32_t Length(ManagedString* text) { return Str(text)->Length(); }

inline void Append(Builder* builder, ManagedString* text)
{
    Call_System_Text_StringBuilder_Append_String(builder, text);
}
inline void Append(Builder* builder, const char* text) { Append(builder, Text(text)); }

// Null parts add nothing, as in the class library's concatenation.
inline ManagedString* Concat(std::initializer_list<ManagedString*> parts)
{
    ManagedString* text = Text("");
    for (ManagedString* part : parts)
        text = System::String::Concat(text, part);
    return text;
}

// Ordinal equality with an ASCII text; null equals nothing.
inline bool Equals(ManagedString* text, const char* ascii)
{
    if (text == nullptr)
        return false;
    int32_t i = 0;
    for (; ascii[i] != '\0'; ++i)
        if (i >= text->length || text->chars[i] != static_cast<char16_t>(ascii[i]))
            return false;
    return i == text->length;
}

inline bool MatchesAt(ManagedString* text, const char* ascii, int32_t at)
{
    for (int32_t k = 0; ascii[k] != '\0'; ++k)
        if (at + k >= text->length || text->chars[at + k] != static_cast<char16_t>(ascii[k]))
            return false;
    return true;
}
// The first occurrence at or after `from`, or -1 (ordinal, as the class library's string search).
inline int32_t IndexOf(ManagedString* text, const char* ascii, int32_t from)
{
    for (int32_t at = from; at < text->length; ++at)
        if (MatchesAt(text, ascii, at))
            return at;
    return -1;
}
inline int32_t LastIndexOf(ManagedString* text, const char* ascii)
{
    for (int32_t at = text->length; at-- > 0;)
        if (MatchesAt(text, ascii, at))
            return at;
    return -1;
}

template <typename T>
T* ElementsOf(zentu::vm::ManagedArray* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
}

// A one-character array, for the class library's split.
inline zentu::vm::ManagedArray* Chars(char16_t c)
{
    zentu::vm::ManagedArray* array =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), 1);
    ElementsOf<char16_t>(array)[0] = c;
    return array;
}

// The simple name of the object's run-time type.
inline ManagedString* TypeName(void* object)
{
    System::Type* type = Call_System_Object_GetType(static_cast<System::Object*>(object));
    return type->Name();
}

[[noreturn]] inline void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

} // namespace engine::diagnostics
