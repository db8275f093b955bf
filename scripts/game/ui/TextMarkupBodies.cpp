// Game.MivuText, markup: the tag reader the printer, the measurer and the wrapper share (colour codes,
// the colour pop, style, script and link tags), the colour-code conversions and tag stripping; and the
// tool box's older forwarders to them.
#include <cstring>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace text_markup
{
// The tag tables, one per tag length; a tag's code is its place in its table. Built in, so looking a tag
// up never allocates.
const char* const kTags3[] = {"[b]", "[i]", "[u]", "[s]"};     // bold, italic, underline, strike on
// The order matches kTags3, so one code names the same style in both tables and StyleOf serves the
// opening and the closing tag alike.
const char* const kTags4[] = {"[/b]", "[/i]", "[/u]", "[/s]"}; // the same, off
const char* const kTags5[] = {"[sub]", "[sup]"};               // subscript, superscript on
// Codes 0 and 1 both end a script and code 2 ends a link; the reader tells them apart with `code <
// 2`, so a new entry has to respect that split.
const char* const kTags6[] = {"[/sub]", "[/sup]", "[/url]"};   // script off (twice), a link's end

// The code of the tag of `length` characters at text[i] in `table`, or -1.
template <size_t N>
int32_t TextMarkupLookup(const char* const (&table)[N], ManagedString* text, int32_t i, int32_t length)
{
    // The comparison has no bounds check of its own, so the caller must already know that `length`
    // characters exist from i on. Case counts here: "[B]" does not match "[b]".
    for (size_t k = 0; k < N; ++k)
    {
        const char* tag = table[k];
        int32_t j = 0;
        while (j < length && text->chars[i + j] == char16_t(tag[j]))
            ++j;
        if (j == length)
            return int32_t(k);
    }
    return -1;
}

// Only a to z change, which is enough for lower-case hex digits to match upper-case ones in the
// colour check.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The code is a place in kTags3 or kTags4: 0 gives bold, 1 italic, 2 underline, and 3 falls to the
// default, strike.
bool* StyleOf(int32_t code, bool* bold, bool* italic, bool* underline, bool* strike)
{
    switch (code)
    {
    case 0:
        return bold;
    case 1:
        return italic;
    case 2:
        return underline;
    default:
        return strike;
    }
}
} // namespace text_markup

// Tries the tag at *index, the shortest forms first. On true, *index stands just past the tag; on
// false, neither the index nor an output has changed, so the caller can treat the bracket as plain
// text. `colors` may be null, but the script and style pointers are written without a check.
bool Game_MivuText_ReadMarkupTag_String_Int32Ref_Game_ItemListColor_Boolean_Int32Ref_BooleanRef_BooleanRef_BooleanRef_BooleanRef(
    ManagedString* text, int32_t* index, Game::ItemListColor* colors, bool premultiply, int32_t* script, bool* bold,
    bool* italic, bool* underline, bool* strike, const ZentuMethod*)
{
    using namespace text_markup;
    if (text == nullptr)
        return false;
    const int32_t length = text->length, i = *index;
    const char16_t* c = text->chars;
    // Three characters make the shortest tag, so this check covers the reads of c[i + 1] and c[i +
    // 2]; the longer forms are each preceded by a length check of their own.
    if (i < 0 || length < i + 3 || c[i] != u'[')
        return false;
    if (c[i + 2] == u']')
    {
        if (c[i + 1] == u'-')
        {
            // The bottom colour stays on the stack: a surplus "[-]" is still consumed as a tag but
            // cannot empty the list.
            if (colors != nullptr && colors->size > 1)
                --colors->size;
            *index = i + 3;
            return true;
        }
        const int32_t code = TextMarkupLookup(kTags3, text, i, 3);
        if (code >= 0)
        {
            *StyleOf(code, bold, italic, underline, strike) = true;
            *index = i + 3;
            return true;
        }
    }
    if (length < i + 4)
        return false;
    if (c[i + 3] == u']')
    {
        const int32_t code = TextMarkupLookup(kTags4, text, i, 4);
        if (code >= 0)
        {
            *StyleOf(code, bold, italic, underline, strike) = false;
            *index = i + 4;
            return true;
        }
    }
    if (length < i + 5)
        return false;
    if (c[i + 4] == u']')
    {
        const int32_t code = TextMarkupLookup(kTags5, text, i, 5);
        if (code >= 0)
        {
            *script = code == 0 ? 1 : 2;
            *index = i + 5;
            return true;
        }
    }
    if (length < i + 6)
        return false;
    if (c[i + 5] == u']')
    {
        const int32_t code = TextMarkupLookup(kTags6, text, i, 6);
        if (code >= 0)
        {
            // "[/url]" has code 2, so it is skipped without ending a subscript or superscript that
            // is still open.
            if (code < 2)
                *script = 0;
            *index = i + 6;
            return true;
        }
    }
    // A link's opening tag runs to the first ']' and its address is not kept. In "[url=a]x" read
    // from 0 the bracket is at 6, so the index becomes 7. With no ']' in the rest of the text,
    // control falls through to the colour test.
    if (c[i + 1] == u'u' && c[i + 2] == u'r' && c[i + 3] == u'l' && c[i + 4] == u'=')
    {
        for (int32_t j = i; j < length; ++j)
            if (c[j] == u']')
            {
                *index = j + 1;
                return true;
            }
    }
    if (length < i + 8 || c[i + 7] != u']')
        return false;
    // Six characters count as a colour only if they survive a round trip. ParseColor reads a
    // character that is no hex digit as 15, so "12345G" comes back as "12345F"; the last character
    // differs and the tag is refused.
    Colour colour = Game::MivuText::ParseColor(text, i + 1);
    ManagedString* encoded = Game::MivuText::EncodeColor(colour);
    for (int32_t k = 0; k < 6; ++k)
        if (encoded->chars[k] != Upper(c[i + 1 + k]))
            return false;
    if (colors != nullptr)
    {
        // The code carries no alpha, so the new colour takes that of the colour on top of the
        // stack, or 1 when the stack is empty.
        const float a = colors->size > 0 ? At<Colour>(colors->buffer, colors->size - 1).a : 1.0f;
        colour.a = a;
        if (a != 1.0f && premultiply)
            colour = Colour{colour.r * a, colour.g * a, colour.b * a, a * a};
        colors->Add(colour);
    }
    *index = i + 8;
    return true;
}

bool Game_MivuText_ReadMarkupTag_String_Int32Ref(ManagedString* text, int32_t* index, const ZentuMethod*)
{
    // The full reader writes through these pointers unchecked, so it gets throwaway targets; the
    // null colour list turns off pushing and popping.
    int32_t script = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    return Call_Game_MivuText_ReadMarkupTag_String_Int32Ref_Game_ItemListColor_Boolean_Int32Ref_BooleanRef_BooleanRef_BooleanRef_BooleanRef(
        text, index, nullptr, false, &script, &bold, &italic, &underline, &strike);
}

Colour Game_MivuText_ParseColor_String_Int32(ManagedString* text, int32_t offset, const ZentuMethod*)
{
    // Out-of-range digits read as 15, like any other character that is not a hex digit.
    auto digit = [&](int32_t k) -> int32_t
    {
        const int32_t at = offset + k;
        if (text == nullptr || at < 0 || at >= text->length)
            return 15;
        return Game::LayoutMath::HexDigitValue(text->chars[at]);
    };
    // This is 1/255, which maps a byte to the range 0 to 1: "FF8000" gives about 1, 0.502 and 0.
    const float k = 0.003921569f;
    return Colour{float(16 * digit(0) + digit(1)) * k, float(16 * digit(2) + digit(3)) * k,
                  float(16 * digit(4) + digit(5)) * k, 1.0f};
}

ManagedString* Game_MivuText_EncodeColor_VornaEngine_Color(Colour c, const ZentuMethod*)
{
    // The unsigned type makes the shift below fill with zeros; a signed value with its top bit set
    // would carry ones down into the result. The shift drops the lowest byte and leaves 24 bits
    // for the six digits.
    const uint32_t packed = uint32_t(Game::LayoutMath::PackColor(c));
    return Game::LayoutMath::HexRgb(int32_t(packed >> 8));
}

ManagedString* Game_MivuText_StripSymbols_String(ManagedString* text, const ZentuMethod*)
{
    if (text == nullptr)
        return nullptr;
    for (int32_t i = 0; i < text->length;)
    {
        if (text->chars[i] == u'[')
        {
            // The reader gets a copy of i, because both the start and the end of the tag are
            // needed to cut it out.
            int32_t end = i;
            if (Call_Game_MivuText_ReadMarkupTag_String_Int32Ref(text, &end))
            {
                ManagedString* shorter = zentu::vm::ZentuStringNewSize(text->length - (end - i));
                std::memcpy(shorter->chars, text->chars, size_t(i) * sizeof(char16_t));
                std::memcpy(shorter->chars + i, text->chars + end, size_t(text->length - end) * sizeof(char16_t));
                text = shorter;
                // i stays where it is, since the text after the tag has moved down to it. That way
                // "[b][i]x" loses both tags and ends as "x". The passed string is not written to;
                // each cut makes a new one.
                continue;
            }
        }
        ++i;
    }
    return text;
}

ManagedString* Game_MivuTools_EncodeColor_VornaEngine_Color(Colour c, const ZentuMethod*)
{
    return Game::MivuText::EncodeColor(c);
}
Colour Game_MivuTools_ParseColor_String_Int32(ManagedString* text, int32_t offset, const ZentuMethod*)
{
    return Game::MivuText::ParseColor(text, offset);
}
ManagedString* Game_MivuTools_StripSymbols_String(ManagedString* text, const ZentuMethod*)
{
    return Game::MivuText::StripSymbols(text);
}
