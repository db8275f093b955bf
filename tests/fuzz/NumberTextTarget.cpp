// Number texts as the scripts' Int32.Parse, UInt64.Parse and Double.Parse read them, with the invariant
// culture's symbols (replies of the game's service carry numbers as text): the first two bytes are the
// NumberStyles bits (little-endian), kept to what the callers let through (no bits past the hexadecimal one, and
// with it only the white-space ones), the rest the text as UTF-16 units
// (little-endian; an odd last byte is dropped). The verdict: the parse's status, then each conversion's
// status and value.
#include <cstdio>
#include <string>
#include <vector>

#include "scripts/corlib/NumberFormatting.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
const char* StatusName(corlib::ParseStatus status)
{
    switch (status)
    {
    case corlib::ParseStatus::Ok:
        return "ok";
    case corlib::ParseStatus::Format:
        return "format";
    default:
        return "overflow";
    }
}
}

std::string FuzzNumberText(const uint8_t* data, size_t size)
{
    if (size < 2)
        return kFuzzRefused;
    int32_t styles = (data[0] | (data[1] << 8)) & 0x3FF;
    if ((styles & corlib::kAllowHexSpecifier) != 0)
        styles &= corlib::kAllowHexSpecifier | corlib::kAllowLeadingWhite | corlib::kAllowTrailingWhite;
    std::vector<char16_t> text((size - 2) / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    const corlib::NumberSymbols symbols;
    corlib::ParsedNumber parsed;
    const corlib::ParseStatus status = corlib::ParseNumberText(text.empty() ? u"" : text.data(),
                                                                static_cast<int32_t>(text.size()), styles, symbols,
                                                                parsed);
    std::string readBack = StatusName(status);
    if (status != corlib::ParseStatus::Ok)
        return FuzzAccepted(readBack);
    int64_t value = 0;
    corlib::ParseStatus converted = corlib::ParsedToInteger(parsed, true, 32, value);
    readBack += std::string(", int32 ") + StatusName(converted);
    if (converted == corlib::ParseStatus::Ok)
        readBack += " " + std::to_string(value);
    converted = corlib::ParsedToInteger(parsed, false, 64, value);
    readBack += std::string(", uint64 ") + StatusName(converted);
    if (converted == corlib::ParseStatus::Ok)
        readBack += " " + std::to_string(static_cast<uint64_t>(value));
    double number = 0.0;
    converted = corlib::ParsedToDouble(parsed, number);
    readBack += std::string(", double ") + StatusName(converted);
    if (converted == corlib::ParseStatus::Ok)
    {
        char digits[40];
        std::snprintf(digits, sizeof(digits), " %.17g", number);
        readBack += digits;
    }
    return FuzzAccepted(readBack);
}

namespace
{
std::vector<uint8_t> Number(int32_t styles, const std::string& text)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>(styles), static_cast<uint8_t>(styles >> 8)};
    for (char c : text)
    {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}
}

std::vector<FuzzInput> FuzzNumberTextSeeds()
{
    using namespace corlib;
    return {
        {"integer", Number(kStyleInteger, " -42 "), "accepted: ok, int32 ok -42, uint64 overflow, double ok -42"},
        {"int32-smallest", Number(kStyleInteger, "-2147483648"),
         "accepted: ok, int32 ok -2147483648, uint64 overflow, double ok -2147483648"},
        {"crafted-int32-one-past", Number(kStyleInteger, "2147483648"),
         "accepted: ok, int32 overflow, uint64 ok 2147483648, double ok 2147483648"},
        {"uint64-largest", Number(kStyleInteger, "18446744073709551615"),
         "accepted: ok, int32 overflow, uint64 ok 18446744073709551615, double ok 1.8446744073709552e+19"},
        {"crafted-uint64-one-past", Number(kStyleInteger, "18446744073709551616"),
         "accepted: ok, int32 overflow, uint64 overflow, double ok 1.8446744073709552e+19"},
        {"grouped-with-a-fraction", Number(kStyleNumber, "1,234.5"),
         "accepted: ok, int32 overflow, uint64 overflow, double ok 1234.5"},
        {"parentheses", Number(kStyleNumber | kAllowParentheses, "(5)"),
         "accepted: ok, int32 ok -5, uint64 overflow, double ok -5"},
        {"crafted-parentheses-not-allowed", Number(kStyleNumber, "(5)"), "accepted: format"},
        {"hex", Number(kAllowHexSpecifier, "ffffffff"), "accepted: ok, int32 ok -1, uint64 ok 4294967295, double format"},
        {"crafted-exponent-past-double", Number(kStyleFloat, "1e400"),
         "accepted: ok, int32 overflow, uint64 overflow, double overflow"},
        {"crafted-sign-alone", Number(kStyleInteger, "-"), "accepted: format"},
        {"crafted-hex-with-a-sign", Number(kAllowHexSpecifier | kAllowLeadingSign, "-1"), "accepted: format"},
    };
}
