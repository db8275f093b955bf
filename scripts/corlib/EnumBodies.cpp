// System.Enum: names and values from the enum's literal fields (sorted by unsigned magnitude, as .NET
// returns them), parsing of names, numbers and comma-separated flags, ToString with [Flags], HasFlag,
// comparison, equality and hashing over the enum natives.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "mscorlib.Types.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/Array.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"
#include "scripts/corlib/ValueKind.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace icall = zentu::icalls::mscorlib::System;

using corlib::Raise;

namespace
{

[[noreturn]] void RaiseArgument(const char* name, const std::string& message)
{
    Raise(zentu::vm::ZentuExceptionNewArgument(name, message.c_str()));
}

ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// Reads the ZentuType pointer that lies directly after the object header of a Type object; this
// holds only while that is the Type's first field.
ManagedClass* ClassOf(System_Type_t* type)
{
    const zentu::vm::ZentuType* record =
        *reinterpret_cast<const zentu::vm::ZentuType**>(reinterpret_cast<uint8_t*>(type) + sizeof(ManagedObject));
    return zentu::vm::ZentuClassFromType(record);
}

std::string Utf8(ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); }
ManagedString* NewString(const std::string& text)
{
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

// The enum class of a type argument: ArgumentNullException for null, ArgumentException for a type that
// is not an enum.
ManagedClass* EnumClass(System_Type_t* enumType)
{
    if (!enumType)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("enumType"));
    ManagedClass* klass = ClassOf(enumType);
    if (!klass || !zentu::vm::ZentuClassIsEnum(klass))
        RaiseArgument("enumType", "Type provided must be an Enum.");
    zentu::vm::ZentuClassInit(klass);
    return klass;
}

bool IsSigned(corlib::ValueKind kind)
{
    using enum corlib::ValueKind;
    return kind == I1 || kind == I2 || kind == I4 || kind == I8;
}

// The value at the address as 64 bits: sign-extended for signed underlying types, else zero-extended.
uint64_t ReadBits(const void* address, corlib::ValueKind kind)
{
    using enum corlib::ValueKind;
    // An sbyte -1 becomes 0xFFFFFFFFFFFFFFFF while a byte 255 becomes 0xFF. Within one enum all
    // values are widened in the same way, so the 64-bit forms can be compared directly.
    switch (kind)
    {
    case I1:
        return static_cast<uint64_t>(static_cast<int64_t>(corlib::LoadValue<int8_t>(address)));
    case U1:
    case Boolean:
        return corlib::LoadValue<uint8_t>(address);
    case I2:
        return static_cast<uint64_t>(static_cast<int64_t>(corlib::LoadValue<int16_t>(address)));
    case U2:
    case Char:
        return corlib::LoadValue<uint16_t>(address);
    case I4:
        return static_cast<uint64_t>(static_cast<int64_t>(corlib::LoadValue<int32_t>(address)));
    case U4:
        return corlib::LoadValue<uint32_t>(address);
    case I8:
    case U8:
        return corlib::LoadValue<uint64_t>(address);
    default:
        return 0;
    }
}

// The byte mask of the underlying type, for the unsigned magnitude of a sign-extended value.
uint64_t Mask(ManagedClass* klass)
{
    // For an enum class elementClass is the underlying type, and its instanceSize counts the
    // object header, which is taken off. One byte gives 0xFF, two give 0xFFFF; eight need their
    // own case, since a shift by 64 is undefined.
    const uint32_t size = klass->elementClass->instanceSize - sizeof(ManagedObject);
    return size >= 8 ? ~uint64_t{0} : (uint64_t{1} << (size * 8)) - 1;
}

std::string Decimal(uint64_t bits, corlib::ValueKind kind)
{
    return IsSigned(kind) ? std::to_string(static_cast<int64_t>(bits)) : std::to_string(bits);
}

// The members of an enum: names and values in declaration order, and the order by unsigned magnitude.
struct Members
{
    ManagedClass* klass;
    corlib::ValueKind kind;
    icall::MonoEnumInfoFields info;
    // `bits` and the names are indexed by declaration order; `sorted` holds such indexes, so the
    // i-th smallest member is reached through sorted[i], not by passing i to Name directly.
    std::vector<uint64_t> bits;
    std::vector<size_t> sorted;

    explicit Members(ManagedClass* enumClass) : klass(enumClass), kind(corlib::ValueKindOf(enumClass)), info{}
    {
        icall::MonoEnumInfo::Fill(zentu::vm::ZentuReflectionGetTypeObject(klass->byvalType), &info);
        const uint32_t slot = info.values->object.klass->elementSize;
        for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(info.values); ++i)
            bits.push_back(
                ReadBits(zentu::vm::ZentuArrayGetElementAddress(info.values, slot, static_cast<int32_t>(i)), kind));
        sorted.resize(bits.size());
        std::iota(sorted.begin(), sorted.end(), size_t{0});
        // Masking removes the sign extension for the comparison only: an sbyte enum with -1, 0 and
        // 1 is ordered 0, 1, -1, as -1 counts as 255. The stable sort keeps members of equal value
        // in declaration order, so NameOf finds the one declared first.
        const uint64_t mask = Mask(klass);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](size_t a, size_t b) { return (bits[a] & mask) < (bits[b] & mask); });
    }
    size_t Count() const { return bits.size(); }
    ManagedString* Name(size_t i) const
    {
        return static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(info.names, sizeof(void*), 0))[i];
    }
    // The first member (in magnitude order) with the value.
    ManagedString* NameOf(uint64_t value) const
    {
        // The comparison is on the full widened value, so the caller must pass bits widened by the
        // same kind, as ReadBits and BitsOf give them. Null means that no member has exactly this
        // value.
        for (size_t i : sorted)
            if (bits[i] == value)
                return Name(i);
        return nullptr;
    }
};

bool IsFlags(ManagedClass* klass)
{
    static ManagedClass* const flags = zentu::vm::ZentuClassFromName(nullptr, "System", "FlagsAttribute");
    return flags && zentu::vm::ZentuClassHasAttribute(klass, flags);
}

// A boxed enum or integral value as the enum's 64 bits; ArgumentException for anything else.
uint64_t BitsOf(ManagedClass* enumClass, ManagedObject* value)
{
    if (!value)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("value"));
    // For a boxed enum the kind is that of its underlying type, so the class test below is needed
    // to refuse a different enum. Char counts as integral here; Boolean, the floating-point kinds
    // and objects of kind None do not.
    const corlib::ValueKind kind = corlib::ValueKindOf(value->klass);
    const bool integral = kind != corlib::ValueKind::None && kind != corlib::ValueKind::R4 &&
                          kind != corlib::ValueKind::R8 && kind != corlib::ValueKind::Boolean;
    if (!integral || (zentu::vm::ZentuClassIsEnum(value->klass) && value->klass != enumClass))
        RaiseArgument(nullptr, std::string("Enum underlying type and the object must be same type or object must be a "
                                           "String. Type passed in was '") +
                                   value->klass->name + "'; the enum underlying type was '" +
                                   enumClass->elementClass->name + "'.");
    // The conversion first brings a value of another width to the enum's own type, so the result
    // is widened by the enum's kind and can be compared with Members::bits. A boxed Int64 3 for a
    // byte enum reads back as 3.
    ManagedObject* converted =
        icall::Enum::FromValue(zentu::vm::ZentuReflectionGetTypeObject(enumClass->byvalType), value);
    return ReadBits(zentu::vm::ZentuUnbox(converted), corlib::ValueKindOf(enumClass));
}

// The reverse of BitsOf: the 64 bits travel in a boxed Int64 and FromValue makes the enum object
// from it. The cast keeps the bit pattern, so an unsigned value of 2^63 or more passes as a
// negative Int64.
ManagedObject* FromBits(ManagedClass* enumClass, uint64_t bits)
{
    int64_t value = static_cast<int64_t>(bits);
    ManagedObject* boxed = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &value);
    return icall::Enum::FromValue(zentu::vm::ZentuReflectionGetTypeObject(enumClass->byvalType), boxed);
}

bool Same(const std::string& a, const std::string& b, bool ignoreCase)
{
    if (!ignoreCase)
        return a == b;
    // The size test comes first because std::equal is given no end for b. The casts are needed
    // since tolower is undefined for negative values other than EOF, which UTF-8 bytes above 0x7F
    // can be as plain char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// A decimal number, signed or not, with an optional sign; false when the text is not one or overflows.
bool ParseNumber(const std::string& text, uint64_t* bits)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    uint64_t value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Tests for overflow before it happens. With value 1844674407370955161 a digit 5 is
        // accepted and gives the largest 64-bit number, while a digit 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (value > (~uint64_t{0} - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    // A negative number may reach 2^63 in magnitude, the lowest Int64. It is stored in two's
    // complement, so "-1" gives all 64 bits set. The output is written only on success.
    if (negative && value > uint64_t{1} << 63)
        return false;
    *bits = negative ? ~value + 1 : value;
    return true;
}

// The text of a value: a member's name; for [Flags] the names of the members that make it up (taken
// largest first, written smallest first, comma-separated); else its number.
std::string ValueText(const Members& members, uint64_t value)
{
    // An exact match comes first, so a member that names a combination wins over its parts, and 0
    // shows its member's name if there is one.
    if (ManagedString* name = members.NameOf(value))
        return Utf8(name);
    if (IsFlags(members.klass) && value != 0)
    {
        // With A = 1, B = 2 and C = 4, the value 6 takes C, leaving 2, then B, leaving 0, and the
        // reversed list reads "B, C". The value 9 takes A but leaves 8, so the text is the number
        // 9.
        uint64_t left = value & Mask(members.klass);
        std::vector<size_t> parts;
        for (auto it = members.sorted.rbegin(); it != members.sorted.rend() && left; ++it)
        {
            // Both sides are masked so that sign-extended high bits do not decide the test. A
            // member of value 0 is skipped, as it would fit into every value.
            const uint64_t bits = members.bits[*it] & Mask(members.klass);
            if (bits != 0 && (left & bits) == bits)
            {
                parts.push_back(*it);
                left &= ~bits;
            }
        }
        if (left == 0)
        {
            std::string text;
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                text += (text.empty() ? "" : ", ") + Utf8(members.Name(*it));
            return text;
        }
    }
    return Decimal(value, members.kind);
}

// Accepts either one number or a comma-separated list of names, and returns the boxed enum. The
// names are joined by OR whether or not the enum has [Flags].
ManagedObject* ParseValue(System_Type_t* enumType, ManagedString* value, bool ignoreCase)
{
    ManagedClass* klass = EnumClass(enumType);
    if (!value)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("value"));
    const std::string text = Trimmed(Utf8(value));
    if (text.empty())
        RaiseArgument("value", "Must specify valid information for parsing in the string.");
    const Members members(klass);
    uint64_t bits = 0;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+')
    {
        const uint64_t mask = Mask(klass);
        const bool parsed = ParseNumber(text, &bits);
        // A failed parse leaves bits at 0. "-0" counts as non-negative, so an unsigned enum
        // accepts it.
        const bool negative = text[0] == '-' && bits != 0;
        // mask >> 1 is the largest signed value, 0x7F for an sbyte. A negative number fits when
        // all bits above those seven are set: -128 passes, while -129 has bit 7 clear and fails.
        // For a byte, 255 passes and 256 has a bit outside the mask.
        const bool fits = IsSigned(members.kind)
                              ? (negative ? (bits | (mask >> 1)) == ~uint64_t{0} : bits <= (mask >> 1))
                              : !negative && (bits & ~mask) == 0;
        if (!parsed || !fits)
            Raise(zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for the enum's "
                                                       "underlying type."));
        return FromBits(klass, bits);
    }
    size_t start = 0;
    // The bound includes text.size() so that the part after a trailing comma is looked at too:
    // "A," ends with an empty part, which matches no member and raises. After the last part start
    // is size + 1 and the loop ends.
    while (start <= text.size())
    {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = Trimmed(text.substr(start, comma - start));
        bool found = false;
        for (size_t i = 0; i < members.Count() && !found; ++i)
            if (Same(Utf8(members.Name(i)), part, ignoreCase))
            {
                bits |= members.bits[i];
                found = true;
            }
        if (!found)
            RaiseArgument(nullptr, "Requested value '" + part + "' was not found.");
        start = comma + 1;
    }
    return FromBits(klass, bits);
}

} // namespace

ManagedString* System_Enum_ToString(System_Enum_t* self, const ZentuMethod*)
{
    ManagedObject* value = AsObject(zentu::gen::NotNull(self));
    const Members members(value->klass);
    return NewString(ValueText(members, ReadBits(zentu::vm::ZentuUnbox(value), members.kind)));
}

bool System_Enum_Equals_Object(System_Enum_t* self, ManagedObject* obj_, const ZentuMethod*)
{
    ManagedObject* value = AsObject(zentu::gen::NotNull(self));
    // Only the same enum class can be equal; a boxed underlying number or another enum with the
    // same value is not.
    return obj_ && obj_->klass == value->klass && icall::Enum::CompareValues(value, obj_) == 0;
}

int32_t System_Enum_GetHashCode(System_Enum_t* self, const ZentuMethod*)
{
    return icall::Enum::HashValue(AsObject(zentu::gen::NotNull(self)));
}

int32_t System_Enum_CompareTo_Object(System_Enum_t* self, ManagedObject* target_, const ZentuMethod*)
{
    ManagedObject* value = AsObject(zentu::gen::NotNull(self));
    if (!target_)
        return 1;
    if (target_->klass != value->klass)
        RaiseArgument(nullptr, std::string("Object must be the same type as the enum. The type passed in was '") +
                                   target_->klass->name + "'; the enum type was '" + value->klass->name + "'.");
    return icall::Enum::CompareValues(value, target_);
}

bool System_Enum_HasFlag_System_Enum(System_Enum_t* self, System_Enum_t* flag_, const ZentuMethod*)
{
    ManagedObject* value = AsObject(zentu::gen::NotNull(self));
    if (!flag_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("flag"));
    ManagedObject* flag = AsObject(flag_);
    if (flag->klass != value->klass)
        RaiseArgument(nullptr, std::string("The argument type, '") + flag->klass->name +
                                   "', is not the same as the enum type '" + value->klass->name + "'.");
    const corlib::ValueKind kind = corlib::ValueKindOf(value->klass);
    const uint64_t bits = ReadBits(zentu::vm::ZentuUnbox(flag), kind);
    // Every bit of the flag must be present: 6 has 2, but not 3, of which it holds only bit 1. A
    // flag of 0 is contained in every value.
    return (ReadBits(zentu::vm::ZentuUnbox(value), kind) & bits) == bits;
}

System_Array_t* System_Enum_GetValues_System_Type(System_Type_t* enumType_, const ZentuMethod*)
{
    ManagedClass* klass = EnumClass(enumType_);
    const Members members(klass);
    ManagedArray* result = zentu::vm::ZentuArrayNewFromElementClass(klass, static_cast<int32_t>(members.Count()));
    // One slot size serves both arrays, since the result's elements are the enum itself and the
    // source holds values of the same width. Copying the raw slots avoids boxing each value.
    const uint32_t slot = result->object.klass->elementSize;
    for (size_t i = 0; i < members.Count(); ++i)
        std::memcpy(
            zentu::vm::ZentuArrayGetElementAddress(result, slot, static_cast<int32_t>(i)),
            zentu::vm::ZentuArrayGetElementAddress(members.info.values, slot, static_cast<int32_t>(members.sorted[i])),
            slot);
    return reinterpret_cast<System_Array_t*>(result);
}

ManagedArray* System_Enum_GetNames_System_Type(System_Type_t* enumType_, const ZentuMethod*)
{
    const Members members(EnumClass(enumType_));
    ManagedArray* result = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), static_cast<int32_t>(members.Count()));
    // The same order as GetValues, so equal positions in the two results belong to the same
    // member.
    for (size_t i = 0; i < members.Count(); ++i)
        static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(result, sizeof(void*), 0))[i] =
            members.Name(members.sorted[i]);
    return result;
}

ManagedString* System_Enum_GetName_System_Type_Object(System_Type_t* enumType_, ManagedObject* value_,
                                                      const ZentuMethod*)
{
    ManagedClass* klass = EnumClass(enumType_);
    const uint64_t bits = BitsOf(klass, value_);
    // Null when no member has exactly this value, as for a combination of flags without a name of
    // its own.
    return Members(klass).NameOf(bits);
}

bool System_Enum_IsDefined_System_Type_Object(System_Type_t* enumType_, ManagedObject* value_, const ZentuMethod*)
{
    ManagedClass* klass = EnumClass(enumType_);
    // A string is looked up as one exact name, with no trimming, case folding or splitting at
    // commas. A null value does not enter this branch and raises in BitsOf.
    if (value_ && value_->klass == zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String))
    {
        const Members members(klass);
        const std::string name = Utf8(reinterpret_cast<ManagedString*>(value_));
        for (size_t i = 0; i < members.Count(); ++i)
            if (Utf8(members.Name(i)) == name)
                return true;
        return false;
    }
    const uint64_t bits = BitsOf(klass, value_);
    return Members(klass).NameOf(bits) != nullptr;
}

System_Type_t* System_Enum_GetUnderlyingType_System_Type(System_Type_t* enumType_, const ZentuMethod*)
{
    // Called for its checks alone; the class it returns is not needed.
    EnumClass(enumType_);
    return reinterpret_cast<System_Type_t*>(icall::Enum::UnderlyingType(AsObject(enumType_)));
}

ManagedObject* System_Enum_ToObject_System_Type_Object(System_Type_t* enumType_, ManagedObject* value_,
                                                       const ZentuMethod*)
{
    ManagedClass* klass = EnumClass(enumType_);
    // The value need not belong to a member: an integral number that BitsOf accepts becomes an
    // enum object without a look at the names.
    return FromBits(klass, BitsOf(klass, value_));
}

ManagedObject* System_Enum_Parse_System_Type_String(System_Type_t* enumType_, ManagedString* value_, const ZentuMethod*)
{
    return ParseValue(enumType_, value_, false);
}

ManagedObject* System_Enum_Parse_System_Type_String_Boolean(System_Type_t* enumType_, ManagedString* value_,
                                                            bool ignoreCase_, const ZentuMethod*)
{
    return ParseValue(enumType_, value_, ignoreCase_);
}
