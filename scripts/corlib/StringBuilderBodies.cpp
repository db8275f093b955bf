// System.Text.StringBuilder: `_str` is a buffer string whose first `_length` units are the text; it grows
// by doubling and ToString copies the used part out.
#include <cstring>

#include "mscorlib.System.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Builder = System_Text_StringBuilder_t;

namespace
{

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", message));
}

int32_t Capacity(Builder* b) { return b->_str ? b->_str->length : 0; }

// Makes room for `needed` units in all, keeping the text.
void Reserve(Builder* b, int64_t needed)
{
    if (needed > b->_maxCapacity)
        RaiseOutOfRange("The length cannot be greater than the capacity.");
    if (needed <= Capacity(b))
        return;
    int64_t capacity = Capacity(b) < 16 ? 16 : Capacity(b);
    while (capacity < needed)
        capacity *= 2;
    if (capacity > b->_maxCapacity)
        capacity = b->_maxCapacity;
    ManagedString* grown = zentu::vm::ZentuStringNewSize(static_cast<int32_t>(capacity));
    if (b->_length > 0)
        std::memcpy(grown->chars, b->_str->chars, static_cast<size_t>(b->_length) * sizeof(char16_t));
    b->_str = grown;
}

// Replaces `count` units at `index` with `length` units from `units`.
void Splice(Builder* b, int32_t index, int32_t count, const char16_t* units, int32_t length)
{
    const int64_t newLength = static_cast<int64_t>(b->_length) - count + length;
    Reserve(b, newLength);
    if (b->_str == nullptr) // an empty builder that stays empty has no buffer yet
        return;
    char16_t* chars = b->_str->chars;
    std::memmove(chars + index + length, chars + index + count,
                 static_cast<size_t>(b->_length - index - count) * sizeof(char16_t));
    if (length > 0)
        std::memmove(chars + index, units, static_cast<size_t>(length) * sizeof(char16_t));
    b->_length = static_cast<int32_t>(newLength);
    b->_cached_str = nullptr;
}

void AppendUnits(Builder* b, const char16_t* units, int32_t length) { Splice(b, b->_length, 0, units, length); }

} // namespace

void System_Text_StringBuilder_ctor(Builder* self, const ZentuMethod*)
{
    self->_length = 0;
    self->_str = nullptr;
    self->_cached_str = nullptr;
    self->_maxCapacity = 0x7fffffff;
}

void System_Text_StringBuilder_ctor_String(Builder* self, ManagedString* value_, const ZentuMethod*)
{
    Call_System_Text_StringBuilder_ctor(self);
    if (value_)
        AppendUnits(self, value_->chars, value_->length);
}

int32_t System_Text_StringBuilder_get_Length(Builder* self, const ZentuMethod*) { return self->_length; }

// Shortens the text, or pads it with U+0000.
void System_Text_StringBuilder_set_Length_Int32(Builder* self, int32_t value_, const ZentuMethod*)
{
    if (value_ < 0)
        RaiseOutOfRange("Length cannot be less than zero.");
    Reserve(self, value_);
    if (value_ > self->_length)
        std::memset(self->_str->chars + self->_length, 0,
                    static_cast<size_t>(value_ - self->_length) * sizeof(char16_t));
    self->_length = value_;
    self->_cached_str = nullptr;
}

Builder* System_Text_StringBuilder_Append_String(Builder* self, ManagedString* value_, const ZentuMethod*)
{
    if (value_)
        AppendUnits(self, value_->chars, value_->length);
    return self;
}

Builder* System_Text_StringBuilder_Append_Char(Builder* self, char16_t value_, const ZentuMethod*)
{
    AppendUnits(self, &value_, 1);
    return self;
}

Builder* System_Text_StringBuilder_Append_Int32(Builder* self, int32_t value_, const ZentuMethod*)
{
    System_Int32_t boxed{value_};
    return Call_System_Text_StringBuilder_Append_String(self, Call_System_Int32_ToString(&boxed));
}

Builder* System_Text_StringBuilder_AppendFormat_String_Object(Builder* self, ManagedString* format_,
                                                              ManagedObject* arg0_, const ZentuMethod*)
{
    return Call_System_Text_StringBuilder_Append_String(self, Call_System_String_Format_String_Object(format_, arg0_));
}

Builder* System_Text_StringBuilder_AppendFormat_String_ObjectArray(Builder* self, ManagedString* format_,
                                                                   ManagedArray* args_, const ZentuMethod*)
{
    return Call_System_Text_StringBuilder_Append_String(self,
                                                        Call_System_String_Format_String_ObjectArray(format_, args_));
}

Builder* System_Text_StringBuilder_Insert_Int32_String(Builder* self, int32_t index_, ManagedString* value_,
                                                       const ZentuMethod*)
{
    if (index_ < 0 || index_ > self->_length)
        RaiseOutOfRange(
            "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    if (value_)
        Splice(self, index_, 0, value_->chars, value_->length);
    return self;
}

Builder* System_Text_StringBuilder_Remove_Int32_Int32(Builder* self, int32_t startIndex_, int32_t length_,
                                                      const ZentuMethod*)
{
    if (startIndex_ < 0)
        RaiseOutOfRange("StartIndex cannot be less than zero.");
    if (length_ < 0)
        RaiseOutOfRange("Length cannot be less than zero.");
    if (length_ > self->_length - startIndex_)
        RaiseOutOfRange("Index and length must refer to a location within the string.");
    Splice(self, startIndex_, length_, nullptr, 0);
    return self;
}

// Ordinal, left to right, without rescanning replaced text; a null newValue removes.
Builder* System_Text_StringBuilder_Replace_String_String(Builder* self, ManagedString* oldValue_,
                                                         ManagedString* newValue_, const ZentuMethod*)
{
    if (!oldValue_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("oldValue"));
    if (oldValue_->length == 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("oldValue", "The old value cannot be zero length."));
    const int32_t n = oldValue_->length;
    const int32_t m = newValue_ ? newValue_->length : 0;
    for (int32_t i = 0; i + n <= self->_length;)
    {
        if (std::memcmp(self->_str->chars + i, oldValue_->chars, static_cast<size_t>(n) * sizeof(char16_t)) == 0)
        {
            Splice(self, i, n, newValue_ ? newValue_->chars : nullptr, m);
            i += m;
        }
        else
        {
            ++i;
        }
    }
    return self;
}

Builder* System_Text_StringBuilder_Clear(Builder* self, const ZentuMethod*)
{
    self->_length = 0;
    self->_cached_str = nullptr;
    return self;
}

ManagedString* System_Text_StringBuilder_ToString(Builder* self, const ZentuMethod*)
{
    if (!self->_cached_str)
        self->_cached_str = self->_length == 0 ? zentu::vm::ZentuStringNewSize(0)
                                               : zentu::vm::ZentuStringNewUtf16(self->_str->chars, self->_length);
    return self->_cached_str;
}
