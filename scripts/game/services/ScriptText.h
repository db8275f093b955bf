// Managed-text helpers the game's bodies share: texts from C strings, concatenation, ordinal comparison
// with an ASCII text, typed access to array elements, type objects and children found by path. The helpers
// over engine objects are in GameScript.h, which includes this one.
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
        text = System::String::Concat(text, part);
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

// A new managed array of the element type.
inline zentu::vm::ManagedArray* NewArray(int32_t elementType, int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(elementType),
                                                    static_cast<uint32_t>(length));
}
// An element checked against the array's bounds (NullReferenceException, IndexOutOfRangeException).
template <typename T>
inline T& At(zentu::vm::ManagedArray* array, int32_t index)
{
    if (array == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (index < 0 || static_cast<uint32_t>(index) >= zentu::vm::ZentuArrayGetLength(array))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return ElementsOf<T>(array)[index];
}
inline zentu::vm::ManagedArray* NewStringArray(uint32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String),
                                                    length);
}

// The System.Type object of a class of the program, by its type index (typeof).
inline System::Type* TypeObjectOf(int32_t typeIndex)
{
    return zentu::gen::CastTo<System::Type>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType),
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type));
}

// The child at a relative path under the object (inactive children too); a null object or a missing child
// raises NullReferenceException.
inline VornaEngine::GameObject* ChildAt(VornaEngine::GameObject* parent, const char* path)
{
    VornaEngine::Transform* found = parent->transform()->Find(Text(path));
    return found->gameObject();
}

// Boxed numbers and flags, the decimal text of a number, a wait of a coroutine.
inline zentu::vm::ManagedObject* BoxInt(int32_t value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
}
inline zentu::vm::ManagedObject* BoxBool(bool value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Boolean), &value);
}
inline zentu::vm::ManagedObject* BoxFloat(float value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &value);
}
inline ManagedString* Decimal(int64_t value) { return Text(std::to_string(value)); }
inline zentu::vm::ManagedObject* Wait(float seconds)
{
    return zentu::gen::Upcast<zentu::vm::ManagedObject>(New_VornaEngine_WaitForSeconds_Single(seconds));
}
inline zentu::vm::ManagedObject* AsObject(void* managed) { return static_cast<zentu::vm::ManagedObject*>(managed); }

// A text written to the engine's log.
inline void Log(ManagedString* text) { VornaEngine::Debug::Log(zentu::gen::Upcast<zentu::vm::ManagedObject>(text)); }
// A warning written to the engine's log.
inline void LogWarning(ManagedString* text)
{
    Call_VornaEngine_Debug_LogWarning_Object(zentu::gen::Upcast<zentu::vm::ManagedObject>(text));
}

// A value clamped to [0, 1].
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// An object shown or hidden; a null object raises NullReferenceException.
inline void SetShown(VornaEngine::GameObject* object, bool shown) { object->SetActive(shown); }

// Game data: the button-click sound.
inline constexpr const char* kClickSound = "button_click";

// The game's localized text of a key.
inline ManagedString* Localized(const char* key) { return Game::LocalizationManager::Instance()->GetText(Text(key)); }

// The culture the game writes the numbers it shows in and reads its service's replies in: the invariant one
// ("47.7%", "90.5"), in every language of its texts, as its native parts, its tables and its service write them,
// never the user's locale, which may be of another language than the texts ("0,0%" stood beside English words
// under a French locale, and beside the results' "30.0%" under a German one; a reply's "90.5" seconds read as
// 905 under a German one).
inline zentu::vm::ManagedObject* GameNumberCulture()
{
    return zentu::gen::Upcast<zentu::vm::ManagedObject>(System::Globalization::CultureInfo::InvariantCulture());
}

} // namespace game
