// Parsing, validation and application of rich-text tags.
//
// Rules kept: a tag ending on its name (`<color>`, `<size>`) has an empty value; value reading never starts past the
// '>'; sizes and materials from markup are clamped to Int32; a negative material slot is refused like one of 8 or
// more (warning, slot 0).
#include "Runtime/Text/RichText.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// The index in this table is the tag number used everywhere below: the switch cases, the flag bit
// `1 << tag` and the comparisons with kQuadTag. Reordering or inserting a name means changing all
// of them. Entries 0 to 5 can stand as tags; 6 to 9 have meaning only as attributes inside a quad
// tag.
const char* const kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
constexpr int kTagCount = 10;
constexpr int kQuadTag = 5;

struct NamedColor
{
    const char* name;
    uint32_t rgba; // 0xRRGGBBAA
};
// Letters must be lower case here, since MatchesLetter folds only the text's side. Some names
// share a value, such as cyan and aqua.
const NamedColor kColorNames[] = {
    {"red", 0xff0000ff},     {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},      {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},   {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},  {"aqua", 0x00ffffff},      {"silver", 0xc0c0c0ff},
    {"grey", 0x808080ff},    {"black", 0x000000ff},  {"orange", 0xffa500ff},    {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},  {"green", 0x008000ff},  {"olive", 0x808000ff},     {"navy", 0x000080ff},
    {"teal", 0x008080ff},    {"magenta", 0xff00ffff},
};

// The ASCII letter `letter` (lower case) in either case; nothing outside ASCII matches.
bool MatchesLetter(uint16_t c, char letter)
{
    // Must come before the narrowing cast: 0x0162 would otherwise lose its high byte and match 'b'
    // (0x62).
    if (c >= 0x80)
        return false;
    char ch = static_cast<char>(c);
    if (ch >= 'A' && ch <= 'Z')
        ch = static_cast<char>(ch - 'A' + 'a');
    return ch == letter;
}

// Whether the name's letters stand at `at`, all inside the text.
bool MatchesName(const uint16_t* characters, int32_t count, int32_t at, const char* name)
{
    const int32_t length = static_cast<int32_t>(std::strlen(name));
    // Written as a subtraction so that `at + length` cannot overflow. A name longer than the text
    // makes the right side negative, which also fails.
    if (at < 0 || at > count - length)
        return false;
    for (int32_t k = 0; k < length; ++k)
        if (!MatchesLetter(characters[at + k], name[k]))
            return false;
    return true;
}

// The value as ASCII; other characters become '?', which no number or colour name holds.
std::string ValueToAscii(const std::vector<uint16_t>& value)
{
    std::string text;
    text.reserve(value.size());
    for (uint16_t c : value)
        text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

// Leading spaces, an optional sign, digits; 0 when there are none. Clamped to Int32, never wraps.
int32_t ParseDecimalInteger(const std::vector<uint16_t>& value)
{
    size_t k = 0;
    while (k < value.size() && value[k] == ' ')
        ++k;
    bool negative = false;
    if (k < value.size() && (value[k] == '-' || value[k] == '+'))
        negative = value[k++] == '-';
    int64_t result = 0;
    for (; k < value.size() && value[k] >= '0' && value[k] <= '9'; ++k)
    {
        result = result * 10 + (value[k] - '0');
        // Capping after each digit keeps the 64-bit product from overflowing however many digits
        // follow. The cap is one above the Int32 maximum so that -2147483648 still comes out
        // exactly; a positive 3000000000 is held at 2147483648 here and lowered to 2147483647
        // below.
        if (result > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            result = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    }
    result = negative ? -result : result;
    if (result > std::numeric_limits<int32_t>::max())
        result = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(result);
}

// A decimal floating-point number read without the process locale; 0 when there is none.
float ParseDecimalFloat(const std::vector<uint16_t>& value)
{
    std::string text = ValueToAscii(value);
    size_t k = text.find_first_not_of(' ');
    if (k == std::string::npos)
        return 0.0f;
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stepped over
    // first.
    if (text[k] == '+')
        ++k;
    float result = 0.0f;
    const auto parsed = std::from_chars(text.data() + k, text.data() + text.size(), result);
    // Text after the number is ignored, so "0.5em" gives 0.5. A number out of float range reports
    // an error and gives 0.
    return parsed.ec == std::errc() ? result : 0.0f;
}

int HexDigit(uint16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // not a digit: reads as 0
}
} // namespace

// Returns the tag number, or -1 with `position` unchanged. On success `position` moves to the
// character right after the name, not past the tag: for "<color=red>" at 0 it becomes 6, the '=',
// where GetRichTextValue expects to start.
int GetRichTextTag(const uint16_t* characters, int32_t count, int32_t& position, bool& closing)
{
    const int32_t p = position;
    if (p < 0 || p >= count || characters[p] != '<' || p + 1 >= count)
        return -1;
    closing = characters[p + 1] == '/';
    const int32_t nameStart = closing ? p + 2 : p + 1;
    for (int tag = 0; tag < kTagCount; ++tag)
    {
        if (!MatchesName(characters, count, nameStart, kTagNames[tag]))
            continue;
        const int32_t after = nameStart + static_cast<int32_t>(std::strlen(kTagNames[tag]));
        if (after >= count)
            continue;
        const uint16_t c = characters[after];
        // This check rejects a name that is only a prefix: "<black>" matches "b" first, but 'l'
        // follows, so the search goes on and finds nothing. A closing tag takes no value, and only
        // quad may be followed by a space, because its attributes come next.
        if ((c == '=' && !closing) || (c == ' ' && tag == kQuadTag) || c == '>')
        {
            position = after;
            return tag;
        }
    }
    return -1;
}

// Looks for an attribute name directly followed by '=' and leaves `position` on that '='. When
// none matches it returns -1 and leaves `position` alone, so the caller has to advance by itself.
int GetRichTextAttribute(const uint16_t* characters, int32_t count, int32_t& position)
{
    for (int tag = 0; tag < kTagCount; ++tag)
    {
        if (!MatchesName(characters, count, position, kTagNames[tag]))
            continue;
        const int32_t after = position + static_cast<int32_t>(std::strlen(kTagNames[tag]));
        if (after < count && characters[after] == '=')
        {
            position = after;
            return tag;
        }
    }
    return -1;
}

// Leaves `position` on the character that ended the value, or at `count` when the text runs out.
// Quotes do not protect what they enclose: a '>' ends the value even between them, and so does a
// space when `stopAtSpace` is set.
std::vector<uint16_t> GetRichTextValue(const uint16_t* characters, int32_t count, int32_t& position,
                                       bool stopAtSpace)
{
    std::vector<uint16_t> value;
    // Only an '=' is skipped: a tag that ends on its name ('>') has an empty value, and reading must not
    // start past its end.
    if (position < count && characters[position] == '=')
        ++position;
    while (position < count && characters[position] != '>' && !(stopAtSpace && characters[position] == ' '))
        value.push_back(characters[position++]);
    // One matching pair of quotes is removed, so "'red'" becomes "red". Two quotes with nothing
    // between them stay as they are.
    if (value.size() > 2 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = std::vector<uint16_t>(value.begin() + 1, value.end() - 1);
    return value;
}

// Accepts a colour name in either case, or '#' with 3, 4, 6 or 8 hex digits. An empty value, an
// unknown name or another digit count gives opaque white.
ColorRGBA32 ParseRichTextColor(const std::vector<uint16_t>& value)
{
    ColorRGBA32 color(255, 255, 255, 255);
    if (value.empty())
        return color;
    if (value[0] != '#')
    {
        for (const NamedColor& named : kColorNames)
        {
            // MatchesName alone accepts a prefix, so the lengths are compared too; otherwise
            // "redder" would count as "red".
            if (std::strlen(named.name) != value.size() ||
                !MatchesName(value.data(), static_cast<int32_t>(value.size()), 0, named.name))
                continue;
            return ColorRGBA32(uint8_t(named.rgba >> 24), uint8_t(named.rgba >> 16), uint8_t(named.rgba >> 8),
                               uint8_t(named.rgba));
        }
        return color;
    }
    std::vector<uint16_t> digits(value.begin() + 1, value.end());
    if (digits.size() == 3 || digits.size() == 4)
    {
        std::vector<uint16_t> wide;
        // Each short digit is doubled: "#f80" becomes "ff8800", which is (255, 136, 0).
        for (uint16_t d : digits)
            wide.insert(wide.end(), 2, d);
        digits = std::move(wide);
    }
    if (digits.size() != 6 && digits.size() != 8)
        return color;
    auto byteAt = [&](size_t k) { return static_cast<uint8_t>(HexDigit(digits[2 * k]) * 16 + HexDigit(digits[2 * k + 1])); };
    color.r = byteAt(0);
    color.g = byteAt(1);
    color.b = byteAt(2);
    if (digits.size() == 8)
        color.a = byteAt(3);
    return color;
}

// Starts right after the quad's name and stops on the '>' or at the end of the text. Each
// attribute found adds to `change`, and characters that start none are skipped one at a time.
// Every turn of the loop moves `position` forward, which is what ends it.
void ParseQuadAttributes(const uint16_t* characters, int32_t count, int32_t& position, RichTextChange& change)
{
    while (position < count && characters[position] != '>')
    {
        const int attribute = GetRichTextAttribute(characters, count, position);
        if (attribute < 0)
        {
            ++position;
            continue;
        }
        const std::vector<uint16_t> value = GetRichTextValue(characters, count, position, true);
        switch (attribute)
        {
        case 2:
            change.flags |= kRichTextColor;
            change.value.color = ParseRichTextColor(value);
            break;
        case 3:
            change.flags |= kRichTextSize;
            change.value.size = ParseDecimalInteger(value);
            break;
        case 4:
            change.flags |= kRichTextMaterial;
            change.value.material = ParseDecimalInteger(value);
            break;
        case 6:
            change.value.quadRect.x = ParseDecimalFloat(value);
            break;
        case 7:
            change.value.quadRect.y = ParseDecimalFloat(value);
            break;
        case 8:
            change.value.quadRect.width = ParseDecimalFloat(value);
            break;
        case 9:
            change.value.quadRect.height = ParseDecimalFloat(value);
            break;
        // The remaining names (b, i, quad) have no meaning here; their value has already been read
        // past and is dropped.
        default:
            break;
        }
    }
}

// Checks that tags nest strictly, using a stack of the open flags. "<b><i></i></b>" passes;
// "<b><i></b></i>" fails at "</b>", because italic is on top. An empty list is valid.
bool ValidateRichTextChanges(const std::vector<RichTextChange>& changes)
{
    std::vector<int32_t> open;
    for (const RichTextChange& change : changes)
    {
        if (!(change.flags & kRichTextClosing))
        {
            open.push_back(change.flags);
            continue;
        }
        // The whole flag set is compared, so a closer must carry exactly the bits of its opener,
        // including those a quad's attributes added.
        if (open.empty() || open.back() != (change.flags & ~kRichTextClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}

// Scans once from left to right, recording an opener or closer for each tag with its start and
// length in the text. Markup is all or nothing: one unbalanced tag empties the result.
std::vector<RichTextChange> ParseRichTextChanges(const uint16_t* characters, int32_t count)
{
    std::vector<RichTextChange> changes;
    int32_t p = 0;
    while (p < count)
    {
        const int32_t start = p;
        bool closing = false;
        const int tag = GetRichTextTag(characters, count, p, closing);
        if (tag < 0)
        {
            ++p;
            continue;
        }
        RichTextChange change;
        change.start = start;
        // This value stays only for x, y, width and height used as tags. With no kind bit it
        // matches no opener, so ValidateRichTextChanges rejects the whole list.
        change.flags = kRichTextClosing;
        if (tag <= kQuadTag)
        {
            // The bit is derived from the table index, so the flag constants tested in
            // ApplyRichTextChange have to follow the order of kTagNames.
            const int32_t kind = 1 << tag;
            if (closing)
                change.flags = kind | kRichTextClosing;
            else
            {
                change.flags = kind;
                switch (tag)
                {
                case 2:
                    change.value.color = ParseRichTextColor(GetRichTextValue(characters, count, p, false));
                    break;
                case 3:
                    change.value.size = ParseDecimalInteger(GetRichTextValue(characters, count, p, false));
                    break;
                case 4:
                    change.value.material = ParseDecimalInteger(GetRichTextValue(characters, count, p, false));
                    break;
                case kQuadTag:
                    ParseQuadAttributes(characters, count, p, change);
                    break;
                default:
                    break;
                }
            }
        }
        // `p` stands on the '>' here, and the extra 1 counts it: "<b>" at 0 has p = 2 and length
        // 3.
        change.length = p - start + 1;
        changes.push_back(change);
        if (tag == kQuadTag && !closing)
        {
            // A quad closes itself: the copy keeps its flags, so the pair validates, and its zero
            // length covers no text. A written "</quad>" therefore finds no open quad and fails
            // validation.
            RichTextChange closer = change;
            closer.flags |= kRichTextClosing;
            closer.length = 0;
            changes.push_back(closer);
        }
        p += 1;
    }
    if (!ValidateRichTextChanges(changes))
        changes.clear();
    return changes;
}

// Keeps one format per open tag, with the current one on top. An opener pushes and a closer pops,
// so a validated list leaves the stack as deep as it was, once it holds a base entry.
void ApplyRichTextChange(std::vector<RichTextFormat>& stack, const RichTextChange& change)
{
    if (stack.empty())
        stack.push_back(RichTextFormat());
    if (change.flags & kRichTextClosing)
    {
        // The bottom entry is the base format and is never popped, so back() stays valid after any
        // number of closers.
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    // Starting from a copy of the top lets nested tags add up: bold and then italic gives style 3,
    // and closing the italic uncovers style 1 again. Colour, size and material replace the outer
    // value instead.
    RichTextFormat format = stack.back();
    if (change.flags & kRichTextBold)
        format.style |= 1;
    if (change.flags & kRichTextItalic)
        format.style |= 2;
    if (change.flags & kRichTextColor)
        format.color = change.value.color;
    if (change.flags & kRichTextSize)
        format.size = change.value.size;
    if (change.flags & kRichTextMaterial)
        format.material = change.value.material;
    stack.push_back(format);
}
