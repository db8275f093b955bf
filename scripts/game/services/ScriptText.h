// Managed-text helpers the game's bodies share: texts from C strings, concatenation, ordinal comparison
// with an ASCII text, typed access to array elements, type objects and children found by path.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Game.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

namespace game
{

using zentu::vm::ManagedString;

inline ManagedString* Text(const char* utf8) { return zentu::vm::ZentuStringNewFromCString(utf8); }
inline ManagedString* Text(const std::string& utf8) { return Text(utf8.c_str()); }
inline std::string Utf8(ManagedString* text)
{
    return text == nullptr ? std::string() : zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length);
}
inline bool IsNullOrEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }

// Null parts add nothing, as in the class library's concatenation.
inline ManagedString* Concat(std::initializer_list<ManagedString*> parts)
{
    ManagedString* text = Text("");
    for (ManagedString* part : parts)
        text = Call_System_String_Concat_String_String(text, part);
    return text;
}

// Ordinal equality of two texts; null equals only null.
inline bool SameText(ManagedString* a, ManagedString* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->length != b->length)
        return false;
    for (int32_t i = 0; i < a->length; ++i)
        if (a->chars[i] != b->chars[i])
            return false;
    return true;
}

template <typename T>
T* ElementsOf(zentu::vm::ManagedArray* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
}

inline zentu::vm::ManagedArray* NewStringArray(uint32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String),
                                                    length);
}

// The System.Type object of a class of the program, by its type index (typeof).
inline System_Type_t* TypeObjectOf(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}

// The child at a relative path under the object (inactive children too); a null object or a missing child
// raises NullReferenceException.
inline VornaEngine_GameObject_t* ChildAt(VornaEngine_GameObject_t* parent, const char* path)
{
    VornaEngine_Transform_t* found =
        Call_VornaEngine_Transform_Find_String(Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(parent)), Text(path));
    return Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(found));
}

// The game's localized text of a key.
inline ManagedString* Localized(const char* key)
{
    return Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), Text(key));
}

} // namespace game
