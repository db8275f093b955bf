// System.String's searching, splitting, trimming, casing, padding and joining members. Comparisons are
// ordinal; casing is the simple case mapping of the character tables.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "mscorlib.System.gen.h"
#include "CharTableLookup.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

ManagedString* AsString(System_String_t* s) { return reinterpret_cast<ManagedString*>(s); }

ManagedString* NewString(const char16_t* units, size_t length)
{
    return length == 0 ? zentu::vm::ZentuStringNewSize(0)
                       : zentu::vm::ZentuStringNewUtf16(units, static_cast<int32_t>(length));
}

void CheckNull(const void* value, const char* parameter)
{
    if (!value)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
}

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException", message));
}

bool IsWhiteSpace(char16_t c) { return corlib::chars::IsWhiteSpace(c); }

int32_t Find(ManagedString* s, ManagedString* value, int32_t from)
{
    if (value->length == 0)
        return from;
    for (int32_t i = from; i + value->length <= s->length; ++i)
        if (std::memcmp(s->chars + i, value->chars, static_cast<size_t>(value->length) * sizeof(char16_t)) == 0)
            return i;
    return -1;
}

// A null or empty set of characters means white space.
bool InSet(char16_t c, ManagedArray* set)
{
    if (!set || set->length == 0)
        return IsWhiteSpace(c);
    const auto* chars = static_cast<const char16_t*>(zentu::vm::ZentuArrayGetElementAddress(set, sizeof(char16_t), 0));
    for (int32_t i = 0; i < static_cast<int32_t>(set->length); ++i)
        if (chars[i] == c)
            return true;
    return false;
}

ManagedString* TrimSides(ManagedString* s, ManagedArray* set, bool start, bool end)
{
    int32_t first = 0;
    int32_t last = s->length;
    while (start && first < last && InSet(s->chars[first], set))
        ++first;
    while (end && last > first && InSet(s->chars[last - 1], set))
        --last;
    if (first == 0 && last == s->length)
        return s;
    return NewString(s->chars + first, static_cast<size_t>(last - first));
}

char16_t Upper(char16_t c) { return corlib::chars::ToUpper(c); }
char16_t Lower(char16_t c) { return corlib::chars::ToLower(c); }

ManagedString* Pad(ManagedString* s, int32_t totalWidth, bool left)
{
    if (totalWidth < 0)
        RaiseOutOfRange("Non-negative number required.");
    if (totalWidth <= s->length)
        return s;
    std::u16string out(static_cast<size_t>(totalWidth - s->length), u' ');
    if (left)
        out.append(s->chars, static_cast<size_t>(s->length));
    else
        out.insert(0, s->chars, static_cast<size_t>(s->length));
    return NewString(out.data(), out.size());
}

// A new string of each unit mapped.
template <typename Map>
ManagedString* MapUnits(ManagedString* s, Map map)
{
    std::u16string out(s->chars, static_cast<size_t>(s->length));
    for (char16_t& c : out)
        c = map(c);
    return NewString(out.data(), out.size());
}

} // namespace

int32_t System_String_IndexOf_String(System_String_t* self, ManagedString* value_, const ZentuMethod*)
{
    CheckNull(value_, "value");
    return Find(AsString(self), value_, 0);
}

int32_t System_String_LastIndexOf_Char(System_String_t* self, char16_t value_, const ZentuMethod*)
{
    ManagedString* s = AsString(self);
    for (int32_t i = s->length - 1; i >= 0; --i)
        if (s->chars[i] == value_)
            return i;
    return -1;
}

bool System_String_Contains_String(System_String_t* self, ManagedString* value_, const ZentuMethod*)
{
    CheckNull(value_, "value");
    return Find(AsString(self), value_, 0) >= 0;
}

bool System_String_EndsWith_String(System_String_t* self, ManagedString* value_, const ZentuMethod*)
{
    CheckNull(value_, "value");
    ManagedString* s = AsString(self);
    return value_->length <= s->length && std::memcmp(s->chars + s->length - value_->length, value_->chars,
                                                      static_cast<size_t>(value_->length) * sizeof(char16_t)) == 0;
}

// Every occurrence, left to right without overlap; a null newValue removes them.
ManagedString* System_String_Replace_String_String(System_String_t* self, ManagedString* oldValue_,
                                                   ManagedString* newValue_, const ZentuMethod*)
{
    CheckNull(oldValue_, "oldValue");
    if (oldValue_->length == 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("oldValue", "String cannot be of zero length."));
    ManagedString* s = AsString(self);
    int32_t at = Find(s, oldValue_, 0);
    if (at < 0)
        return s;
    std::u16string out;
    int32_t from = 0;
    for (; at >= 0; at = Find(s, oldValue_, from))
    {
        out.append(s->chars + from, static_cast<size_t>(at - from));
        if (newValue_)
            out.append(newValue_->chars, static_cast<size_t>(newValue_->length));
        from = at + oldValue_->length;
    }
    out.append(s->chars + from, static_cast<size_t>(s->length - from));
    return NewString(out.data(), out.size());
}

// The white-space characters IsWhiteSpace accepts, as the separator set of a null or empty one.
static ManagedArray* WhiteSpaceSeparators(ManagedArray* separators)
{
    if (separators && separators->length != 0)
        return separators;
    static constexpr char16_t kWhite[] = {0x09,   0x0a,   0x0b,   0x0c,   0x0d,   0x20,   0x85,   0xa0,   0x1680,
                                          0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                          0x2009, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
    ManagedArray* white = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), static_cast<int32_t>(std::size(kWhite)));
    std::memcpy(zentu::vm::ZentuArrayGetElementAddress(white, sizeof(char16_t), 0), kWhite, sizeof kWhite);
    return white;
}

// Empty pieces are kept: n separators give n + 1 strings.
ManagedArray* System_String_Split_CharArray(System_String_t* self, ManagedArray* separator_, const ZentuMethod*)
{
    return Call_System_String_Split_CharArray_Int32_System_StringSplitOptions(self, separator_, INT32_MAX, 0);
}

ManagedArray* System_String_Split_CharArray_Int32(System_String_t* self, ManagedArray* separator_, int32_t count_,
                                                  const ZentuMethod*)
{
    return Call_System_String_Split_CharArray_Int32_System_StringSplitOptions(self, separator_, count_, 0);
}

ManagedArray* System_String_Split_CharArray_System_StringSplitOptions(System_String_t* self, ManagedArray* separator_,
                                                                      int32_t options_, const ZentuMethod*)
{
    return Call_System_String_Split_CharArray_Int32_System_StringSplitOptions(self, separator_, INT32_MAX, options_);
}

// At most count pieces, the last holding the rest; RemoveEmptyEntries drops the empty ones.
ManagedArray* System_String_Split_CharArray_Int32_System_StringSplitOptions(System_String_t* self,
                                                                            ManagedArray* separator_, int32_t count_,
                                                                            int32_t options_, const ZentuMethod*)
{
    ManagedString* s = AsString(zentu::gen::NotNull(self));
    if (count_ < 0)
        RaiseOutOfRange("Count cannot be less than zero.");
    if (options_ != 0 && options_ != 1)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(
            nullptr, ("Illegal enum value: " + std::to_string(options_) + ".").c_str()));
    if (count_ == 0)
        return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String),
                                                        0);
    return zentu::icalls::mscorlib::System::String::Split(s, WhiteSpaceSeparators(separator_), count_, options_);
}

ManagedString* System_String_Trim(System_String_t* self, const ZentuMethod*)
{
    return TrimSides(AsString(self), nullptr, true, true);
}

ManagedString* System_String_TrimStart_CharArray(System_String_t* self, ManagedArray* trimChars_, const ZentuMethod*)
{
    return TrimSides(AsString(self), trimChars_, true, false);
}

ManagedString* System_String_TrimEnd_CharArray(System_String_t* self, ManagedArray* trimChars_, const ZentuMethod*)
{
    return TrimSides(AsString(self), trimChars_, false, true);
}

ManagedString* System_String_ToUpperInvariant(System_String_t* self, const ZentuMethod*)
{
    return MapUnits(AsString(self), Upper);
}
ManagedString* System_String_ToLowerInvariant(System_String_t* self, const ZentuMethod*)
{
    return MapUnits(AsString(self), Lower);
}

// A null separator or element counts as empty.
ManagedString* System_String_Join_String_StringArray(ManagedString* separator_, ManagedArray* value_,
                                                     const ZentuMethod*)
{
    CheckNull(value_, "value");
    std::u16string out;
    for (int32_t i = 0; i < static_cast<int32_t>(value_->length); ++i)
    {
        if (i > 0 && separator_)
            out.append(separator_->chars, static_cast<size_t>(separator_->length));
        ManagedString* item =
            *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(value_, sizeof(ManagedString*), i));
        if (item)
            out.append(item->chars, static_cast<size_t>(item->length));
    }
    return NewString(out.data(), out.size());
}

ManagedString* System_String_PadLeft_Int32(System_String_t* self, int32_t totalWidth_, const ZentuMethod*)
{
    return Pad(AsString(self), totalWidth_, true);
}

ManagedString* System_String_PadRight_Int32(System_String_t* self, int32_t totalWidth_, const ZentuMethod*)
{
    return Pad(AsString(self), totalWidth_, false);
}

// Ordinal; every string sorts after null.
int32_t System_String_CompareTo_String(System_String_t* self, ManagedString* strB_, const ZentuMethod*)
{
    const int32_t order = Call_System_String_CompareOrdinal_String_String(AsString(self), strB_);
    return (order > 0) - (order < 0);
}

// IComparable: null sorts first; anything but a string cannot be compared.
int32_t System_String_System_IComparable_CompareTo_Object(System_String_t* self, zentu::vm::ManagedObject* value_,
                                                          const ZentuMethod*)
{
    if (!value_)
        return 1;
    if (value_->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "Object must be of type String."));
    return Call_System_String_CompareTo_String(self, reinterpret_cast<ManagedString*>(value_));
}
