// Event: the handle's constructors and finalizer, the current event, the vectors by reference, the
// modifier flags and type tests, key-down events from short texts, equality, hashing and the texts.
#include <cstring>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Reflection.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"
#include "scripts/engine/ValueTypes/ValueSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Event = VornaEngine::Event;
using Vector2 = VornaEngine::Vector2;

namespace
{
// Gives script code its view of a GUI input event: the managed object holds a handle, m_Ptr, and
// the bodies here read and write the event through its accessors. The event type decides which
// other fields count: hashing, equality and the text form each use the key code for key types and
// the mouse position for mouse types. The modifier properties share one bit mask, so they go
// through the same two helpers. Key events can also be built from a short text, by peeling off
// modifier prefixes and then looking up what is left. The statics s_Current and s_MasterEvent are
// shared state, and the two methods that change s_Current also pass the same event's handle to the
// native side.
constexpr int32_t kShift = 1, kControl = 2, kAlt = 4, kCommand = 8, kCapsLock = 16, kNumeric = 32, kFunctionKey = 64;

// Character, key code and what the name does to the function-key bit: 0 leaves it, 1 sets it, -1 clears it.
struct KeyEntry
{
    // Must be written in lower case: the typed text is lower-cased before the comparison and this
    // name is not, so a capital here would keep the entry from matching.
    const char* name;
    // 0 where the key gives no character, which includes tab and escape.
    char16_t character;
    // Bracketed names have codes of their own: "[1]" gives 257 with the character '1', while a
    // plain "1" misses the table and gets 49, its character value.
    int32_t keyCode;
    int32_t functionKey;
};
// The names of the keys a short text may name, in their table order.
constexpr KeyEntry kKeyNames[] = {
    {"[0]", u'0', 256, 0},    {"[1]", u'1', 257, 0},  {"[2]", u'2', 258, 0}, {"[3]", u'3', 259, 0},
    {"[4]", u'4', 260, 0},    {"[5]", u'5', 261, 0},  {"[6]", u'6', 262, 0}, {"[7]", u'7', 263, 0},
    {"[8]", u'8', 264, 0},    {"[9]", u'9', 265, 0},  {"[.]", u'.', 266, 0}, {"[/]", u'/', 267, 0},
    {"[-]", u'-', 269, 0},    {"[+]", u'+', 270, 0},  {"[=]", u'=', 272, 0}, {"equals", u'=', 272, 0},
    {"enter", u'\n', 271, 0}, {"up", 0, 273, 1},      {"down", 0, 274, 1},   {"left", 0, 276, 1},
    {"right", 0, 275, 1},     {"insert", 0, 277, 1},  {"home", 0, 278, 1},   {"end", 0, 279, 1},
    {"pgdown", 0, 281, 1},    {"page up", 0, 280, 1}, {"pgup", 0, 280, 1},   {"page down", 0, 281, 1},
    {"backspace", 0, 8, 1},   {"delete", 0, 127, 1},  {"tab", 0, 9, 0},      {"f1", 0, 282, 1},
    {"f2", 0, 283, 1},        {"f3", 0, 284, 1},      {"f4", 0, 285, 1},     {"f5", 0, 286, 1},
    {"f6", 0, 287, 1},        {"f7", 0, 288, 1},      {"f8", 0, 289, 1},     {"f9", 0, 290, 1},
    {"f10", 0, 291, 1},       {"f11", 0, 292, 1},     {"f12", 0, 293, 1},    {"f13", 0, 294, 1},
    {"f14", 0, 295, 1},       {"f15", 0, 296, 1},     {"escape", 0, 27, 0},  {"return", u'\n', 13, -1},
    {"space", u' ', 32, -1},
};
// Adding or removing a row breaks the build until this count is changed with it.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 49, "49 key names");

int32_t Modifiers(Event* self) { return self->modifiers(); }
bool HasModifier(Event* self, int32_t bit) { return (Modifiers(self) & bit) != 0; }
// Reads the whole mask, changes one bit and writes the mask back, so the other flags survive. With
// modifiers 5 (shift and alt), clearing kShift gives 5 & ~1 = 4.
void SetModifier(Event* self, int32_t bit, bool on)
{
    const int32_t modifiers = Modifiers(self);
    self->set_modifiers(on ? (modifiers | bit) : (modifiers & ~bit));
}
// The number groups below choose which fields the hash, equality and text use; KeyboardEvent
// builds its events with type 4, so they count as key events.
int32_t Type(Event* self) { return self->type(); }
bool IsKeyType(int32_t type) { return type == 4 || type == 5; }
bool IsMouseType(int32_t type) { return type >= 0 && type <= 3; }

// The invariant lower case of ASCII letters; other units as they are.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// The names of the key codes the input system knows, for a name the table lacks ("KeyCode" members).
int32_t ParseKeyCodeName(ManagedString* name)
{
    // Enum.Parse wants the managed type object, so the generated type index is turned into a
    // class, then its type, then the reflection object.
    auto* type = reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_KeyCode))));
    // The last argument makes the parse ignore case, which is why the caller can pass the text as
    // it was typed. A name that is no member raises an ArgumentException, which KeyboardEvent
    // handles.
    ManagedObject* boxed = Call_System_Enum_Parse_System_Type_String_Boolean(type, name, true);
    // The box holds the enum's underlying integer, so it is read directly as int32_t.
    return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed));
}

// The values fill {0}, {1} and so on by position, so their order must follow the format text.
ManagedString* Text(const char* format, std::initializer_list<ManagedObject*> values)
{
    return engine::FormatBoxed(format, values);
}
ManagedObject* BoxInt(int32_t value) { return engine::Box(zentu::gen::kType_System_Int32, value); }
// Boxed as the enum and not as Int32, so that the text shows a member name instead of a number;
// the modifier and key helpers do the same.
ManagedObject* TypeName(int32_t type) { return engine::Box(zentu::gen::kType_VornaEngine_EventType, type); }
ManagedObject* ModifierName(int32_t modifiers)
{
    return engine::Box(zentu::gen::kType_VornaEngine_EventModifiers, modifiers);
}
ManagedObject* KeyName(int32_t keyCode) { return engine::Box(zentu::gen::kType_VornaEngine_KeyCode, keyCode); }
} // namespace

void VornaEngine_Event_ctor(Event* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Init();
}
void VornaEngine_Event_ctor_VornaEngine_Event(Event* self, Event* other_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Tested before InitCopy, so a missing source ends in an argument exception and the native
    // copy is not reached with null.
    if (other_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Event to copy from is null."));
    self->InitCopy(other_);
}
void VornaEngine_Event_ctor_IntPtr(Event* self, intptr_t ptr_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->InitPtr(ptr_);
}
void VornaEngine_Event_Finalize(Event* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](Event* event) { event->Cleanup(); });
}

// The vector comes back through a pointer to a local, which is then returned by value; the setters
// likewise pass the address of their own by-value parameter, valid just for the call.
Vector2 VornaEngine_Event_get_mousePosition(Event* self, const ZentuMethod*)
{
    Vector2 value{};
    self->Internal_GetMousePosition(&value);
    return value;
}
void VornaEngine_Event_set_mousePosition_VornaEngine_Vector2(Event* self, Vector2 value_, const ZentuMethod*)
{
    VornaEngine::Event::INTERNAL_CALL_Internal_SetMousePosition(self, &value_);
}
Vector2 VornaEngine_Event_get_delta(Event* self, const ZentuMethod*)
{
    Vector2 value{};
    self->Internal_GetMouseDelta(&value);
    return value;
}
void VornaEngine_Event_set_delta_VornaEngine_Vector2(Event* self, Vector2 value_, const ZentuMethod*)
{
    VornaEngine::Event::INTERNAL_CALL_Internal_SetMouseDelta(self, &value_);
}

Event* VornaEngine_Event_get_current(const ZentuMethod*) { return Statics_VornaEngine_Event()->s_Current; }
void VornaEngine_Event_set_current_VornaEngine_Event(Event* value_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Event();
    // Null does not clear the current event; it selects the master event, created on first need
    // and then reused.
    if (value_ == nullptr)
    {
        if (statics->s_MasterEvent == nullptr)
            statics->s_MasterEvent = New_VornaEngine_Event();
        value_ = statics->s_MasterEvent;
    }
    statics->s_Current = value_;
    // The managed static and the native side must name the same event, so both are set together,
    // and value_ is non-null by now.
    VornaEngine::Event::Internal_SetNativeEvent(value_->m_Ptr);
}
// Does what setting the current event to null does, without looking at which event is current.
void VornaEngine_Event_Internal_MakeMasterEventCurrent(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Event();
    if (statics->s_MasterEvent == nullptr)
        statics->s_MasterEvent = New_VornaEngine_Event();
    statics->s_Current = statics->s_MasterEvent;
    VornaEngine::Event::Internal_SetNativeEvent(statics->s_MasterEvent->m_Ptr);
}

bool VornaEngine_Event_get_shift(Event* self, const ZentuMethod*) { return HasModifier(self, kShift); }
void VornaEngine_Event_set_shift_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kShift, value_);
}
bool VornaEngine_Event_get_control(Event* self, const ZentuMethod*) { return HasModifier(self, kControl); }
void VornaEngine_Event_set_control_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kControl, value_);
}
bool VornaEngine_Event_get_alt(Event* self, const ZentuMethod*) { return HasModifier(self, kAlt); }
void VornaEngine_Event_set_alt_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kAlt, value_);
}
bool VornaEngine_Event_get_command(Event* self, const ZentuMethod*) { return HasModifier(self, kCommand); }
void VornaEngine_Event_set_command_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kCommand, value_);
}
bool VornaEngine_Event_get_capsLock(Event* self, const ZentuMethod*) { return HasModifier(self, kCapsLock); }
void VornaEngine_Event_set_capsLock_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kCapsLock, value_);
}
bool VornaEngine_Event_get_numeric(Event* self, const ZentuMethod*) { return HasModifier(self, kNumeric); }
void VornaEngine_Event_set_numeric_Boolean(Event* self, bool value_, const ZentuMethod*)
{
    SetModifier(self, kNumeric, value_);
}
// Has no setter beside it: the bit is written through SetModifier when KeyboardEvent finds a table
// name that sets or clears it.
bool VornaEngine_Event_get_functionKey(Event* self, const ZentuMethod*) { return HasModifier(self, kFunctionKey); }
bool VornaEngine_Event_get_isKey(Event* self, const ZentuMethod*) { return IsKeyType(Type(self)); }
bool VornaEngine_Event_get_isMouse(Event* self, const ZentuMethod*) { return IsMouseType(Type(self)); }
// The event is not consulted: origin and direction are both (0, 1, 0) for every event.
VornaEngine::Ray VornaEngine_Event_get_mouseRay(Event*, const ZentuMethod*)
{
    VornaEngine::Ray ray{};
    ray.m_Origin = engine::V3(0.0f, 1.0f, 0.0f);
    ray.m_Direction = engine::V3(0.0f, 1.0f, 0.0f);
    return ray;
}
// The ray is fixed (above): setting it changes nothing.
void VornaEngine_Event_set_mouseRay_VornaEngine_Ray(Event*, VornaEngine::Ray, const ZentuMethod*) {}

// Builds a key event from modifier prefixes followed by a key name. "&f1" gives modifier 4, then
// finds "f1" in the table: key code 282 and the function-key bit, so modifiers end as 4 | 64 = 68.
// "^A" gives modifier 2, key code 97 and character 0.
Event* VornaEngine_Event_KeyboardEvent_String(ManagedString* key_, const ZentuMethod*)
{
    Event* event = New_VornaEngine_Event();
    event->set_type(4);
    // A null or empty text yields an event with just its type set.
    if (key_ == nullptr || key_->length == 0)
        return event;
    int32_t position = 0;
    int32_t modifiers = 0;
    for (; position < key_->length; ++position)
    {
        const char16_t c = key_->chars[position];
        const int32_t bit = c == u'&' ? kAlt : c == u'^' ? kControl : c == u'%' ? kCommand : c == u'#' ? kShift : 0;
        // The first unit that is no prefix ends the scan, so these signs count as modifiers at the
        // front of the text alone. Their order is free and a repeated sign adds nothing.
        if (bit == 0)
            break;
        modifiers |= bit;
    }
    // Written before the table lookup, because SetModifier reads the mask back from the event and
    // must find the prefix bits there.
    event->set_modifiers(modifiers);
    const int32_t length = key_->length - position;
    // The rest, lower-cased; names of the table are ASCII, so the comparison runs unit by unit.
    char16_t lowered[64];
    const KeyEntry* known = nullptr;
    // Keeps the copy within lowered; a longer rest cannot equal any table name and goes on to the
    // enum parse.
    if (length < 64)
    {
        for (int32_t i = 0; i < length; ++i)
            lowered[i] = Lower(key_->chars[position + i]);
        for (const KeyEntry& entry : kKeyNames)
        {
            const int32_t nameLength = static_cast<int32_t>(std::strlen(entry.name));
            // Lengths are compared first, so "f1" does not match "f10" and the unit loop stays
            // inside both texts.
            bool same = nameLength == length;
            for (int32_t i = 0; same && i < length; ++i)
                same = lowered[i] == static_cast<char16_t>(entry.name[i]);
            if (same)
            {
                known = &entry;
                break;
            }
        }
    }
    if (known != nullptr)
    {
        event->set_character(known->character);
        event->set_keyCode(known->keyCode);
        if (known->functionKey != 0)
            SetModifier(event, kFunctionKey, known->functionKey > 0);
        return event;
    }
    auto* rest = reinterpret_cast<ManagedString*>(reinterpret_cast<System::String*>(key_)->Substring(position, length));
    if (length == 1)
    {
        const char16_t c = Lower(rest->chars[0]);
        event->set_character(c);
        event->set_keyCode(c);
        // With a modifier held the key types no character, so "a" keeps the character 'a' while
        // "#a" has 0; the key code is 97 in both.
        if (modifiers != 0)
            event->set_character(0);
        return event;
    }
    try
    {
        // Sets the key code alone; unlike a table entry, a parsed name brings no character and no
        // function-key bit.
        event->set_keyCode(ParseKeyCodeName(rest));
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        // An unknown name is logged and the event is still returned with its type and modifiers.
        // Exceptions of other kinds are passed on.
        if (zentu::vm::ZentuObjectIsInstanceOf(wrapper.ex,
                                               engine::ClassOf(zentu::gen::kType_System_ArgumentException)) == nullptr)
            throw;
        Call_VornaEngine_Debug_LogError_Object(reinterpret_cast<ManagedObject*>(
            Text("Unable to find key name that matches '{0}'", {reinterpret_cast<ManagedObject*>(rest)})));
    }
    return event;
}

// Key types hash their key code and mouse types their position; other types start from 1. The type
// itself is not mixed in, so types 4 and 5 with the same key and modifiers hash alike. Key code 97
// with modifier 2 gives 97 * 37 = 3589, and 3589 | 2 = 3591.
int32_t VornaEngine_Event_GetHashCode(Event* self, const ZentuMethod*)
{
    int32_t hash = 1;
    const int32_t type = Type(self);
    if (IsKeyType(type))
        hash = static_cast<uint16_t>(self->keyCode());
    if (IsMouseType(type))
    {
        const Vector2 position = VornaEngine_Event_get_mousePosition(self, nullptr);
        // Shifting y's hash makes the order of the coordinates matter, so swapped x and y do not
        // cancel into the same value.
        hash = engine::FloatHash(position.x) ^ engine::Shl(engine::FloatHash(position.y), 2);
    }
    // Multiplied as unsigned so that overflow wraps instead of being undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 37u) | Modifiers(self);
}

bool VornaEngine_Event_Equals_Object(Event* self, ManagedObject* obj_, const ZentuMethod*)
{
    if (obj_ == nullptr)
        return false;
    if (obj_ == reinterpret_cast<ManagedObject*>(self))
        return true;
    // The classes must be identical, which also makes the cast below valid; an object of a derived
    // class is not equal.
    if (zentu::vm::ZentuObjectGetClass(obj_) != zentu::vm::ZentuObjectGetClass(self))
        return false;
    auto* other = reinterpret_cast<Event*>(obj_);
    const int32_t type = Type(self);
    if (type != Type(other) || Modifiers(self) != Modifiers(other))
        return false;
    if (IsKeyType(type))
        return self->keyCode() == other->keyCode();
    if (IsMouseType(type))
    {
        const Vector2 a = VornaEngine_Event_get_mousePosition(self, nullptr);
        const Vector2 b = VornaEngine_Event_get_mousePosition(other, nullptr);
        const float dx = a.x - b.x, dy = a.y - b.y;
        // The squared distance is compared, which saves a square root, so the threshold is in
        // squared units too.
        return dx * dx + dy * dy < engine::kVectorEqualityThreshold;
    }
    // Two distinct events that are neither key nor mouse events are unequal even when their type
    // and modifiers agree; such an event equals just itself, through the reference test above.
    return false;
}

ManagedString* VornaEngine_Event_ToString(Event* self, const ZentuMethod*)
{
    const int32_t type = Type(self);
    ManagedObject* typeName = TypeName(type);
    ManagedObject* modifiers = ModifierName(Modifiers(self));
    if (IsKeyType(type))
    {
        ManagedObject* keyCode = KeyName(self->keyCode());
        const char16_t character = self->character();
        // A zero character is written as the two signs \0, since there is nothing to print for it.
        if (character == 0)
            return Text("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", {typeName, modifiers, keyCode});
        // The character is boxed as an integer, so 'a' shows as 97.
        return Text("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}",
                    {typeName, BoxInt(character), modifiers, keyCode});
    }
    if (IsMouseType(type))
    {
        const Vector2 position = VornaEngine_Event_get_mousePosition(self, nullptr);
        ManagedObject* boxed = engine::Box(zentu::gen::kType_VornaEngine_Vector2, position);
        return Text("Event: {0}   Position: {1} Modifiers: {2}", {typeName, boxed, modifiers});
    }
    // For these two types the text shows the command name and leaves the modifiers out.
    if (type == 13 || type == 14)
    {
        ManagedString* name = self->commandName();
        return Text("Event: {0}  \"{1}\"", {typeName, reinterpret_cast<ManagedObject*>(name)});
    }
    return reinterpret_cast<ManagedString*>(reinterpret_cast<System::Object*>(typeName)->ToString());
}
