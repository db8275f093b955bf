// String allocation and splitting at separator characters.
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"

namespace zentu::icalls::mscorlib::System
{

using vm::ManagedArray;
using vm::ManagedString;

namespace
{

// Borrows the characters of the managed array without copying them, so that array must stay alive
// during the split. A null array gives a count of 0 and then no character is a separator.
class Separators
{
public:
    explicit Separators(ManagedArray* array)
        : m_Chars(array ? static_cast<const char16_t*>(vm::ZentuArrayGetElementAddress(array, 2, 0)) : nullptr),
          m_Count(array ? vm::ZentuArrayGetLength(array) : 0)
    {
    }
    bool operator()(char16_t c) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            if (m_Chars[i] == c)
                return true;
        return false;
    }

private:
    const char16_t* m_Chars;
    uint32_t m_Count;
};

ManagedArray* NewStrings(int32_t count)
{
    static vm::ManagedClass* const klass = vm::ZentuClassFromName(nullptr, "System", "String");
    return vm::ZentuArrayNewFromElementClass(klass, count);
}

void Put(ManagedArray* array, int32_t index, ManagedString* text)
{
    static_cast<ManagedString**>(vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0))[index] = text;
}

// The string goes in as it is, without a copy, so an unsplit text comes back as the same object.
ManagedArray* Single(ManagedString* text)
{
    ManagedArray* result = NewStrings(1);
    Put(result, 0, text);
    return result;
}

// The units [from, to) of the string as a new string. The source is read again after the allocation:
// a collection may run in it, and the string stays reachable through the caller.
ManagedString* Piece(ManagedString* text, int32_t from, int32_t to)
{
    return vm::ZentuStringNewUtf16(text->chars + from, to - from);
}

// Splits into at most limit parts, the last of which takes the rest unsplit: "a,b,c" with limit 2
// gives "a" and "b,c". Neighbouring separators give an empty part.
ManagedArray* SplitKeepingEmpty(ManagedString* text, const Separators& isSeparator, int32_t limit)
{
    const int32_t length = text->length;
    if (length == 0 || limit < 2)
        return Single(text);
    // n separators make n + 1 parts, hence the start at 1. Stopping at the limit gives the exact
    // array size before anything is stored.
    int32_t count = 1;
    for (int32_t i = 0; i < length && count < limit; ++i)
        if (isSeparator(text->chars[i]))
            ++count;
    if (count == 1)
        return Single(text);
    ManagedArray* result = NewStrings(count);
    int32_t next = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        if (!isSeparator(text->chars[i]))
            continue;
        Put(result, next++, Piece(text, start, i));
        start = i + 1;
        // Only the last slot is left, so it takes everything after this separator, further
        // separators included.
        if (next == count - 1)
        {
            Put(result, next, Piece(text, start, length));
            break;
        }
    }
    return result;
}

ManagedArray* SplitDroppingEmpty(ManagedString* text, const Separators& isSeparator, int32_t limit)
{
    const int32_t length = text->length;
    // A limit of 1 returns the whole text untrimmed, separators at its ends included; anything
    // lower gives an empty array.
    if (limit < 2)
        return limit == 1 ? Single(text) : NewStrings(0);
    if (length == 0)
        return NewStrings(0);
    int32_t count = 0;
    bool inRun = false;
    bool cutOff = false;
    for (int32_t i = 0; i < length; ++i)
    {
        const bool separator = isSeparator(text->chars[i]);
        // Counts the starts of runs of non-separators, so ",a,,b" counts 2. Reaching the limit
        // stops the count and marks the last part as one that runs to the end of the text.
        if (!separator && !inRun)
        {
            ++count;
            if (count == limit)
            {
                cutOff = true;
                break;
            }
        }
        inRun = !separator;
    }
    if (count == 0)
        return NewStrings(0);
    int32_t first = 0;
    // Neither this loop nor the one below needs a bounds check: count is at least 1 here, so both
    // meet a non-separator.
    while (isSeparator(text->chars[first]))
        ++first;
    int32_t end = length;
    while (isSeparator(text->chars[end - 1]))
        --end;
    if (count == 1)
        return Single(Piece(text, first, end));
    ManagedArray* result = NewStrings(count);
    int32_t next = 0;
    // -1 means that no part is open; otherwise this is the index where the current one began.
    int32_t partStart = -1;
    for (int32_t i = 0; i < length; ++i)
    {
        if (!isSeparator(text->chars[i]))
        {
            if (partStart < 0)
                partStart = i;
            continue;
        }
        if (partStart < 0)
            continue;
        Put(result, next++, Piece(text, partStart, i));
        partStart = -1;
        if (next == count - 1)
        {
            // Skips the separators before the last part. For ",a,,b,c," a limit of 2 gives "a" and
            // "b,c,", while a limit of 9 gives "a", "b" and "c" with the trailing comma cut off by
            // end.
            int32_t rest = i;
            while (rest < length && isSeparator(text->chars[rest]))
                ++rest;
            Put(result, next, Piece(text, rest, cutOff ? length : end));
            break;
        }
    }
    return result;
}

} // namespace

ManagedString* String::AllocateLength(int32_t length)
{
    ManagedString* text = vm::ZentuStringNewSize(length);
    // Clears each unit, so the result does not depend on what the allocation left there.
    for (int32_t i = 0; i < length; ++i)
        text->chars[i] = 0;
    return text;
}

ManagedArray* String::Split(ManagedString* text, ManagedArray* separators, int32_t limit, int32_t options)
{
    const Separators isSeparator(separators);
    // Only the lowest bit of options is looked at; it selects dropping the empty parts.
    return (options & 1) ? SplitDroppingEmpty(text, isSeparator, limit) : SplitKeepingEmpty(text, isSeparator, limit);
}

// Nothing is returned after the raise, so that call must not come back.
ManagedString* String::RedirectToCreateString()
{
    vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System/String", 24, "String",
                                          "RedirectToCreateString",
                                          "All String constructors should be redirected to String.CreateString.");
}

} // namespace zentu::icalls::mscorlib::System
