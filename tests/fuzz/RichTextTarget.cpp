// Rich-text markup as a label's layout reads it: the bytes are UTF-16 units (little-endian pairs; an odd last
// byte is dropped), their tags parsed into records and applied to a formatting stack in text order. Every
// record must start inside the text and follow the one before, and its length (the layout skips a tag's
// characters by it) reach no further than one past the text's end, where a text ending inside a tag puts it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Text/RichText.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzRichText(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> text(size / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const int32_t count = static_cast<int32_t>(text.size());
    // The units in a block of exactly their length: a read past the end shows under the address sanitizer.
    const std::vector<RichTextChange> changes = ParseRichTextChanges(text.empty() ? nullptr : text.data(), count);
    if (!changes.empty() && !ValidateRichTextChanges(changes))
        abort();
    // Each record by where it lies and what it sets.
    static const char* const kKinds[] = {"b", "i", "color", "size", "material", "quad"};
    std::vector<RichTextFormat> stack(1);
    std::string readBack = std::to_string(changes.size()) + " tags";
    int32_t previous = 0;
    for (size_t n = 0; n < changes.size(); ++n)
    {
        const RichTextChange& change = changes[n];
        // A tag's length reaches its '>', one past the text when the text ends inside the tag.
        if (change.start < previous || change.start >= count || change.length < 0 ||
            change.length > count + 1 - change.start)
            abort();
        previous = change.start;
        ApplyRichTextChange(stack, change);
        if (stack.empty())
            abort();
        const bool closing = (change.flags & kRichTextClosing) != 0;
        // A quad's record also carries the size, colour and material bits of its attributes.
        int kind = (change.flags & kRichTextQuad) != 0 ? 5 : 0;
        while (kind < 6 && (change.flags & (1 << kind)) == 0)
            ++kind;
        if (kind == 6)
            abort();
        readBack += std::string(n == 0 ? ": " : ", ") + std::to_string(change.start) + "+" +
                    std::to_string(change.length) + " " + (closing ? "/" : "") + kKinds[kind];
        if (closing)
            continue;
        char color[16];
        std::snprintf(color, sizeof(color), " %02x%02x%02x%02x", change.value.color.r, change.value.color.g,
                      change.value.color.b, change.value.color.a);
        if (kind == 2)
            readBack += color;
        else if (kind == 3)
            readBack += " " + std::to_string(change.value.size);
        else if (kind == 4)
            readBack += " " + std::to_string(change.value.material);
        else if (kind == 5)
            readBack += " size " + std::to_string(change.value.size) + " material " + std::to_string(change.value.material);
    }
    if (stack.size() != 1)
        abort();
    return FuzzAccepted(readBack);
}

namespace
{
std::vector<uint8_t> Units(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (char c : text)
    {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}
}

std::vector<FuzzInput> FuzzRichTextSeeds()
{
    return {
        {"bold", Units("<b>bold</b>"), "accepted: 2 tags: 0+3 b, 7+4 /b"},
        {"colour-by-digits", Units("<color=#ff000080>red</color>"), "accepted: 2 tags: 0+17 color ff000080, 20+8 /color"},
        {"named-colour-and-size-past-int32", Units("<color=lime><size=2147483648>x</size></color>"),
         "accepted: 4 tags: 0+12 color 00ff00ff, 12+17 size 2147483647, 30+7 /size, 37+8 /color"},
        {"quad", Units("<quad material=1 size=20 x=0.1 y=0.2 width=0.5 height=0.5>"),
         "accepted: 2 tags: 0+58 quad size 20 material 1, 0+0 /quad"},
        {"crafted-quad-the-text-ends-inside", Units("<quad size=7"), "accepted: 2 tags: 0+13 quad size 7 material 0, 0+0 /quad"},
        {"crafted-tags-crossing", Units("<b><i>x</b></i>"), "accepted: 0 tags"},
        {"crafted-closing-only", Units("</b>"), "accepted: 0 tags"},
        {"crafted-size-left-open", Units("<size=20>big"), "accepted: 0 tags"},
        {"crafted-colour-value-ends-the-text", Units("<color=#12"), "accepted: 0 tags"},
    };
}
