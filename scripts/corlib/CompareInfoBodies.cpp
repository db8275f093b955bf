// System.Globalization CompareInfo and SortKey over the runtime's string compare, index-of and sort-key
// calls; CultureInfo.CompareInfo.
#include <cstring>
#include <string>

#include "mscorlib.Globalization.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Compare = System_Globalization_CompareInfo_t;
using Key = System_Globalization_SortKey_t;

namespace
{

// The mask is 0x2000001F. The values must equal those of the managed CompareOptions enum, because
// options arrive as its raw integer. The two ordinal flags lie outside the mask, which is what
// keeps them from combining with other bits.
constexpr int32_t kCultureOptions = 0x1F | 0x20000000; // the Ignore… bits and StringSort
constexpr int32_t kOrdinalIgnoreCase = 0x10000000;
constexpr int32_t kOrdinal = 0x40000000;

// Ordinal and OrdinalIgnoreCase stand alone; other bits combine; anything else is refused.
void CheckOptions(int32_t options)
{
    // The ordinal modes are compared as whole values, not tested as bits. 0 and 0x3 pass through
    // the mask; 0x40000001 equals neither ordinal mode and leaves 0x40000000 outside the mask, so
    // it is refused, as is an undefined bit such as 0x20.
    if (options == kOrdinal || options == kOrdinalIgnoreCase || (options & ~kCultureOptions) == 0)
        return;
    corlib::RaiseArgument("options", "Value of flags is invalid.");
}

// Shared by both Compare overloads; the one without options passes 0.
int32_t CompareTexts(ManagedString* a, ManagedString* b, int32_t options)
{
    // Checked before the nulls, so invalid options raise even when both strings are null.
    CheckOptions(options);
    // At least one side is null here, so the pointers are equal only when both are. An empty
    // string is not null: comparing "" with null gives 1.
    if (!a || !b)
        return a == b ? 0 : a ? 1 : -1; // null sorts first
    return zentu::icalls::ZentuCompareStrings(a->chars, a->length, b->chars, b->length, options);
}

// Serves IndexOf (forward) and LastIndexOf (backward), always over the whole source. Source is
// checked before value, so when both are null the exception names source.
int32_t Find(ManagedString* source, ManagedString* value, bool forward)
{
    if (!source)
        corlib::RaiseArgumentNull("source");
    if (!value)
        corlib::RaiseArgumentNull("value");
    // An empty value is answered without a search: 0 going forward, the last index going backward.
    // For "abc" that is 0 and 2; for an empty source both are 0, as the inner test keeps the
    // result from becoming -1.
    if (value->length == 0)
        return forward ? 0 : (source->length > 0 ? source->length - 1 : 0);
    // A backward search starts at the last character and its count covers everything to the left.
    // For "hello" the start is 4 and the count 5, against start 0 and count 5 going forward.
    return zentu::icalls::ZentuIndexOfString(source->chars, source->length, forward ? 0 : source->length - 1,
                                             source->length, value->chars, value->length, forward);
}

} // namespace

void System_Globalization_CompareInfo_ctor_Int32(Compare* self, int32_t culture_, const ZentuMethod*)
{
    // Stored as given; GetCompareInfo does the check on an identifier that comes from a caller. It
    // is read back by LCID and copied into sort keys.
    self->culture = culture_;
}
Compare* System_Globalization_CompareInfo_GetCompareInfo_Int32(int32_t culture_, const ZentuMethod*)
{
    // The culture must be one the tables hold; CultureInfo raises the documented exception otherwise.
    New_System_Globalization_CultureInfo_Int32(culture_);
    // Each call makes a new instance, so two calls for one culture return different objects.
    return New_System_Globalization_CompareInfo_Int32(culture_);
}
int32_t System_Globalization_CompareInfo_get_LCID(Compare* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->culture;
}
int32_t System_Globalization_CompareInfo_Compare_String_String(Compare*, ManagedString* string1_,
                                                               ManagedString* string2_, const ZentuMethod*)
{
    return CompareTexts(string1_, string2_, 0);
}
int32_t System_Globalization_CompareInfo_Compare_String_String_System_Globalization_CompareOptions(
    Compare*, ManagedString* string1_, ManagedString* string2_, int32_t options_, const ZentuMethod*)
{
    return CompareTexts(string1_, string2_, options_);
}
int32_t System_Globalization_CompareInfo_IndexOf_String_String(Compare*, ManagedString* source_, ManagedString* value_,
                                                               const ZentuMethod*)
{
    return Find(source_, value_, true);
}
int32_t System_Globalization_CompareInfo_LastIndexOf_String_String(Compare*, ManagedString* source_,
                                                                   ManagedString* value_, const ZentuMethod*)
{
    return Find(source_, value_, false);
}
bool System_Globalization_CompareInfo_IsPrefix_String_String(Compare*, ManagedString* source_, ManagedString* prefix_,
                                                             const ZentuMethod*)
{
    if (!source_)
        corlib::RaiseArgumentNull("source");
    if (!prefix_)
        corlib::RaiseArgumentNull("prefix");
    // The length test must come first: the compare reads prefix_->length characters of the source,
    // which a shorter source does not have. For "foobar" and "foo" it compares the first three
    // characters only.
    return prefix_->length <= source_->length &&
           zentu::icalls::ZentuCompareStrings(source_->chars, prefix_->length, prefix_->chars, prefix_->length, 0) == 0;
}
bool System_Globalization_CompareInfo_IsSuffix_String_String(Compare*, ManagedString* source_, ManagedString* suffix_,
                                                             const ZentuMethod*)
{
    if (!source_)
        corlib::RaiseArgumentNull("source");
    if (!suffix_)
        corlib::RaiseArgumentNull("suffix");
    // The length test also keeps the offset from going negative. For "foobar" and "bar" the
    // compare starts at 6 - 3 = 3 and covers three characters.
    return suffix_->length <= source_->length &&
           zentu::icalls::ZentuCompareStrings(source_->chars + (source_->length - suffix_->length), suffix_->length,
                                              suffix_->chars, suffix_->length, 0) == 0;
}
Key* System_Globalization_CompareInfo_GetSortKey_String_System_Globalization_CompareOptions(Compare* self,
                                                                                            ManagedString* source_,
                                                                                            int32_t options_,
                                                                                            const ZentuMethod*)
{
    if (!source_)
        corlib::RaiseArgumentNull("source");
    CheckOptions(options_);
    const std::string bytes = zentu::icalls::ZentuSortKeyBytes(source_->chars, source_->length, options_);
    // No SortKey constructor is called, so the three fields are filled by hand below; a field
    // added to SortKey needs its assignment here too.
    auto* key = reinterpret_cast<Key*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Globalization_SortKey)));
    key->source = source_;
    key->lcid = zentu::gen::NotNull(self)->culture;
    // An array is assigned even when there are no bytes, so KeyData of a key made here is an empty
    // array and not null.
    key->key = zentu::corlib::NewByteArray(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(zentu::corlib::Bytes(key->key), bytes.data(), bytes.size());
    return key;
}
Key* System_Globalization_CompareInfo_GetSortKey_String(Compare* self, ManagedString* source_, const ZentuMethod*)
{
    // Goes through the virtual call so that a derived class overriding the overload with options
    // changes this one as well. The null check on source is left to that overload.
    return CallVirtual_System_Globalization_CompareInfo_GetSortKey_String_System_Globalization_CompareOptions(
        self, source_, 0);
}

ManagedArray* System_Globalization_SortKey_get_KeyData(Key* self, const ZentuMethod*)
{
    // Returns the key's own array, not a copy, so writing to it changes how this key compares
    // afterwards.
    return zentu::gen::NotNull(self)->key;
}
ManagedString* System_Globalization_SortKey_get_OriginalString(Key* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->source;
}
// Byte by byte; a key that is a prefix of the other sorts first.
int32_t System_Globalization_SortKey_Compare_System_Globalization_SortKey_System_Globalization_SortKey(
    Key* sortkey1_, Key* sortkey2_, const ZentuMethod*)
{
    if (!sortkey1_)
        corlib::RaiseArgumentNull("sortkey1");
    if (!sortkey2_)
        corlib::RaiseArgumentNull("sortkey2");
    // A key without an array counts as one of length 0.
    const uint32_t a = sortkey1_->key ? sortkey1_->key->length : 0;
    const uint32_t b = sortkey2_->key ? sortkey2_->key->length : 0;
    const uint32_t n = a < b ? a : b;
    // With n at 0 either array may be null, so neither is touched. memcmp compares bytes as
    // unsigned, which puts 0x80 after 0x7F.
    const int c = n ? std::memcmp(zentu::corlib::Bytes(sortkey1_->key), zentu::corlib::Bytes(sortkey2_->key), n) : 0;
    // Only the sign of memcmp's result is defined, so it is reduced to -1 or 1.
    if (c != 0)
        return c < 0 ? -1 : 1;
    // The common bytes are equal, so length decides: {1, 2} against {1, 2, 3} gives -1.
    return a < b ? -1 : a > b ? 1 : 0;
}

System_Globalization_CompareInfo_t*
System_Globalization_CultureInfo_get_CompareInfo(System_Globalization_CultureInfo_t* self, const ZentuMethod*)
{
    // Built directly, without GetCompareInfo's check, since the identifier comes from an existing
    // CultureInfo. Each read of the property makes a new object.
    return New_System_Globalization_CompareInfo_Int32(zentu::gen::NotNull(self)->cultureID);
}
