// System.String's members and System.Object's equality, on the runtime's string layout (UTF-16 units).
#include <cstring>

#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

ManagedString* AsString(System_String_t* s) { return reinterpret_cast<ManagedString*>(s); }

bool SameText(ManagedString* a, ManagedString* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->length != b->length)
        return false;
    return std::memcmp(a->chars, b->chars, static_cast<size_t>(a->length) * sizeof(char16_t)) == 0;
}

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", message));
}

} // namespace

bool System_Object_Equals_Object(System_Object_t* self, ManagedObject* obj_, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(self) == obj_;
}

int32_t System_Object_GetHashCode(System_Object_t* self, const ZentuMethod*)
{
    return static_cast<int32_t>(zentu::vm::ZentuObjectGetHash(reinterpret_cast<ManagedObject*>(self)));
}

bool System_String_Equals_Object(System_String_t* self, ManagedObject* obj_, const ZentuMethod*)
{
    if (!obj_ || obj_->klass != reinterpret_cast<ManagedObject*>(self)->klass)
        return false;
    return SameText(AsString(self), reinterpret_cast<ManagedString*>(obj_));
}

int32_t System_String_GetHashCode(System_String_t* self, const ZentuMethod*)
{
    return static_cast<int32_t>(zentu::vm::ZentuStringHash(AsString(self)));
}

ManagedString* System_String_ToString(System_String_t* self, const ZentuMethod*) { return AsString(self); }

bool System_String_op_Equality_String_String(ManagedString* a_, ManagedString* b_, const ZentuMethod*)
{
    return SameText(a_, b_);
}

bool System_String_IsNullOrEmpty_String(ManagedString* value_, const ZentuMethod*)
{
    return !value_ || value_->length == 0;
}

// Unit by unit; null sorts before every string, a prefix before the longer string.
int32_t System_String_CompareOrdinal_String_String(ManagedString* strA_, ManagedString* strB_, const ZentuMethod*)
{
    if (strA_ == strB_)
        return 0;
    if (!strA_)
        return -1;
    if (!strB_)
        return 1;
    const int32_t n = strA_->length < strB_->length ? strA_->length : strB_->length;
    for (int32_t i = 0; i < n; ++i)
        if (strA_->chars[i] != strB_->chars[i])
            return static_cast<int32_t>(strA_->chars[i]) - static_cast<int32_t>(strB_->chars[i]);
    return strA_->length - strB_->length;
}

// A null operand counts as empty.
ManagedString* System_String_Concat_String_String(ManagedString* str0_, ManagedString* str1_, const ZentuMethod*)
{
    const int32_t a = str0_ ? str0_->length : 0;
    const int32_t b = str1_ ? str1_->length : 0;
    if (b == 0)
        return str0_ ? str0_ : zentu::vm::ZentuStringNewSize(0);
    if (a == 0)
        return str1_;
    ManagedString* result = zentu::vm::ZentuStringNewSize(a + b);
    std::memcpy(result->chars, str0_->chars, static_cast<size_t>(a) * sizeof(char16_t));
    std::memcpy(result->chars + a, str1_->chars, static_cast<size_t>(b) * sizeof(char16_t));
    return result;
}

ManagedString* System_String_Substring_Int32_Int32(System_String_t* self, int32_t startIndex_, int32_t length_,
                                                   const ZentuMethod*)
{
    ManagedString* s = AsString(self);
    if (startIndex_ < 0)
        RaiseOutOfRange("StartIndex cannot be less than zero.");
    if (startIndex_ > s->length)
        RaiseOutOfRange("startIndex cannot be larger than length of string.");
    if (length_ < 0)
        RaiseOutOfRange("Length cannot be less than zero.");
    if (length_ > s->length - startIndex_)
        RaiseOutOfRange("Index and length must refer to a location within the string.");
    if (startIndex_ == 0 && length_ == s->length)
        return s;
    return zentu::vm::ZentuStringNewUtf16(s->chars + startIndex_, length_);
}

int32_t System_String_IndexOf_Char(System_String_t* self, char16_t value_, const ZentuMethod*)
{
    ManagedString* s = AsString(self);
    for (int32_t i = 0; i < s->length; ++i)
        if (s->chars[i] == value_)
            return i;
    return -1;
}

// Ordinal comparison; the culture-sensitive rules come with the globalization tables.
bool System_String_StartsWith_String(System_String_t* self, ManagedString* value_, const ZentuMethod*)
{
    if (!value_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("value"));
    ManagedString* s = AsString(self);
    return value_->length <= s->length &&
           std::memcmp(s->chars, value_->chars, static_cast<size_t>(value_->length) * sizeof(char16_t)) == 0;
}

int32_t System_String_get_Length(System_String_t* self, const ZentuMethod*) { return AsString(self)->length; }
