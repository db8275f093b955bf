// What the tween engine's bodies share: the key and type texts, boxing and exact-kind reads of argument
// tables, the transform's poses, vector arithmetic in single precision and the registry walk.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Game.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/game/services/GameScript.h"

namespace tween
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using namespace game::objects;
using V2 = VornaEngine::Vector2;
using V3 = VornaEngine::Vector3;
using Colour = VornaEngine::Color;
using RectValue = VornaEngine::Rect;
using Table = System::Collections::Hashtable;
using List = System::Collections::ArrayList;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using Driver = Game::TweenDriver;

// A text of the game's scripts by its literal's name (TweenKey_Time, TweenType_Move, ...).
#define TWEEN_TEXT(name) ::zentu::vm::ZentuStringLiteralFromIndex(::zentu::gen::kLiteral_Game_##name)

// Gives the tween code typed access to loosely typed managed data. Table reads go from a key text
// to an object and then through an exact unboxing, so a wrong kind raises instead of being
// converted. The pose helpers take a flag for local or world space, letting callers write one path
// for both. The registry helpers read the driver's static list anew at each call and hold no copy.
inline ManagedObject* Obj(const void* reference) { return static_cast<ManagedObject*>(const_cast<void*>(reference)); }
inline ManagedClass* ClassOf(int32_t typeIndex) { return zentu::vm::ZentuTypeFromIndex(typeIndex); }
// Compares classes directly, so a subclass does not match; null is answered with false rather than
// an error.
inline bool IsExactly(ManagedObject* value, int32_t typeIndex)
{
    return value != nullptr && value->klass == ClassOf(typeIndex);
}
inline System::Type* TypeObject(int32_t typeIndex)
{
    return game::Cast<System::Type>(zentu::vm::ZentuReflectionGetTypeObject(ClassOf(typeIndex)->byvalType));
}

// The value must not be null, because its class is read for the message.
[[noreturn]] inline void RaiseInvalidCast(ManagedObject* value, int32_t typeIndex)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast(
        zentu::vm::ZentuExceptionFormatInvalidCastMessage(value->klass, ClassOf(typeIndex)).c_str()));
}
[[noreturn]] inline void RaiseIndexOutOfRange()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
}

// Boxing and exact unboxing: a null value raises NullReferenceException, another kind InvalidCastException.
template <typename T>
inline ManagedObject* Box(int32_t typeIndex, T value)
{
    // Nothing ties T to the type index at compile time, so the caller must pair them correctly,
    // such as int32_t for the enum EaseKind.
    return zentu::vm::ZentuBox(ClassOf(typeIndex), &value);
}
using game::BoxBool;
using game::BoxFloat;
using game::Clamp01;
inline ManagedObject* BoxV3(V3 value) { return Box(zentu::gen::kType_VornaEngine_Vector3, value); }
// T must have the size and layout of the boxed kind, since sizeof(T) bytes are copied out. There
// is no numeric conversion: a boxed integer 5 read as float raises.
template <typename T>
inline T Unbox(ManagedObject* value, int32_t typeIndex)
{
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    if (value->klass != ClassOf(typeIndex))
        RaiseInvalidCast(value, typeIndex);
    T result;
    std::memcpy(&result, zentu::vm::ZentuUnbox(value), sizeof result);
    return result;
}
// Looser than Unbox: null passes through and a derived class is accepted.
template <typename T>
inline T* CastRef(ManagedObject* value, int32_t typeIndex)
{
    if (value != nullptr && !zentu::gen::IsInstance<T>(value, ClassOf(typeIndex)))
        RaiseInvalidCast(value, typeIndex);
    return reinterpret_cast<T*>(value); // T may be the runtime's string or array struct
}

// The table by key text.
inline ManagedObject* Get(Table* args, ManagedString* key) { return args->get_Item(Obj(key)); }
// Tests the key, not the value: a key stored with null counts as present.
inline bool Has(Table* args, ManagedString* key) { return args->Contains(Obj(key)); }
// Adds the key or replaces its value.
inline void Put(Table* args, ManagedString* key, ManagedObject* value) { args->set_Item(Obj(key), value); }
inline float GetFloat(Table* args, ManagedString* key)
{
    // A missing key reads as null and therefore raises in Unbox; callers that allow a missing key
    // ask Has first or use FloatOr.
    return Unbox<float>(Get(args, key), zentu::gen::kType_System_Single);
}
inline bool GetBool(Table* args, ManagedString* key)
{
    return Unbox<bool>(Get(args, key), zentu::gen::kType_System_Boolean);
}
inline V3 GetV3(Table* args, ManagedString* key)
{
    return Unbox<V3>(Get(args, key), zentu::gen::kType_VornaEngine_Vector3);
}
// The fallback covers only a missing key. A stored null or another kind still raises, so a
// mistyped argument is not silently ignored.
inline float FloatOr(Table* args, ManagedString* key, float fallback)
{
    return Has(args, key) ? GetFloat(args, key) : fallback;
}
inline bool BoolOr(Table* args, ManagedString* key, bool fallback)
{
    return Has(args, key) ? GetBool(args, key) : fallback;
}
inline ManagedString* GetText(Table* args, ManagedString* key)
{
    return CastRef<ManagedString>(Get(args, key), zentu::gen::kType_System_String);
}

// Texts.
using game::SameText;
inline ManagedString* Join(ManagedString* a, ManagedString* b) { return System::String::Concat(a, b); }
// The invariant form keeps the result independent of the device's language, where a cultural one
// could change letters such as I.
inline ManagedString* Lower(ManagedString* text) { return reinterpret_cast<System::String*>(text)->ToLowerInvariant(); }
// Substring raises when the text is shorter than length, so the caller has to check first.
inline ManagedString* Prefix(ManagedString* text, int32_t length)
{
    return reinterpret_cast<System::String*>(text)->Substring(0, length);
}
inline ManagedString* TextOf(ManagedObject* value)
{
    return zentu::gen::Upcast<System::Object>(zentu::gen::NotNull(value))->ToString();
}
// The value's own equality test.
inline bool ValueEquals(ManagedObject* value, ManagedObject* other)
{
    // A virtual call, so boxed numbers compare by content and not by reference. The value must not
    // be null; the other may be.
    return CallVirtual_System_Object_Equals_Object(zentu::gen::Upcast<System::Object>(zentu::gen::NotNull(value)),
                                                   other);
}
inline ManagedString* NewText(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
// ASCII comparison without regard to case, for member names.
inline bool SameTextIgnoringCase(ManagedString* text, const char* name)
{
    const size_t length = std::strlen(name);
    // Equal lengths are required first, which keeps both index reads in the loop within bounds.
    if (text == nullptr || static_cast<size_t>(text->length) != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char16_t a = text->chars[i];
        // Going through unsigned char stops a byte above 127 from being sign-extended where char
        // is signed.
        char16_t b = static_cast<unsigned char>(name[i]);
        // Both sides are folded to lower case, so P (80) becomes p (112); characters outside A to
        // Z must match exactly.
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b - u'A' + u'a');
        if (a != b)
            return false;
    }
    return true;
}

// Vector arithmetic, component by component in single precision.
inline V3 Vec(float x, float y, float z) { return V3{x, y, z}; }
inline V3 Add(V3 a, V3 b) { return Vec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline V3 Sub(V3 a, V3 b) { return Vec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline V3 Mul(V3 a, float k) { return Vec(a.x * k, a.y * k, a.z * k); }
// Saves the square root where only a comparison is needed: (1, 2, 3) and (1, 5, 7) give 0 + 9 + 16
// = 25, for a distance of 5.
inline float SquaredDistance(V3 a, V3 b)
{
    const V3 d = Sub(a, b);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
inline float Distance(V3 a, V3 b) { return VornaEngine::Vector3::Distance(a, b); }
// The engine's vector equality: a squared distance below 9.9999994e-11.
inline bool SamePoint(V3 a, V3 b) { return SquaredDistance(a, b) < 9.9999994e-11f; }

// Arrays of values.
template <typename T>
inline T* Elements(ManagedArray* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
}
using game::At;
// A null array raises here, which many callers rely on as their only null check.
inline int32_t Length(ManagedArray* array)
{
    return static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(array)));
}
using game::NewArray;

// A path of transforms as the world positions of its elements; a null element raises NullReferenceException.
inline ManagedArray* TransformPositions(ManagedArray* transforms)
{
    // The result is a new array, a snapshot that does not follow later movement.
    const int32_t n = Length(transforms);
    ManagedArray* points = NewArray(zentu::gen::kType_VornaEngine_Vector3, n);
    for (int32_t i = 0; i < n; ++i)
        At<V3>(points, i) = At<Transform*>(transforms, i)->position();
    return points;
}

// Poses of an object.
inline V3 Position(Transform* t, bool local) { return local ? LocalPosition(t) : WorldPosition(t); }
inline void SetPosition(Transform* t, bool local, V3 p) { local ? SetLocalPosition(t, p) : SetWorldPosition(t, p); }
inline V3 WorldEuler(Transform* t) { return t->eulerAngles(); }
inline void SetWorldEuler(Transform* t, V3 e) { t->set_eulerAngles(e); }
inline V3 Euler(Transform* t, bool local) { return local ? t->localEulerAngles() : WorldEuler(t); }
inline void SetEuler(Transform* t, bool local, V3 e)
{
    if (local)
        t->set_localEulerAngles(e);
    else
        SetWorldEuler(t, e);
}
// Scale is handled in local space only, so these two take no flag.
inline V3 LocalScale(Transform* t) { return t->localScale(); }
inline void SetLocalScale(Transform* t, V3 s) { t->set_localScale(s); }

inline List* Registry() { return Statics_Game_TweenDriver()->registry; }
inline int32_t RegistryCount() { return Registry()->Count(); }
// The index counts into the live list, so it holds only until an entry is added or removed.
inline Table* RegistryEntry(int32_t index) { return Cast<Table>(Registry()->get_Item(index)); }

// The TweenDriver components of an object, in component order, as an array of references.
inline ManagedArray* DriversOf(GameObject* target)
{
    // GetComponents takes a managed Type object, hence the step through TypeObject.
    return target->GetComponents(TypeObject(zentu::gen::kType_Game_TweenDriver));
}
inline Driver* DriverAt(ManagedArray* drivers, int32_t index) { return At<Driver*>(drivers, index); }

// Logs and returns, so a caller that must stop has to return by itself.
inline void LogError(ManagedString* message) { Call_VornaEngine_Debug_LogError_Object(Obj(message)); }
inline void LogWarning(ManagedString* message) { Call_VornaEngine_Debug_LogWarning_Object(Obj(message)); }

} // namespace tween
