// The UTF-8 and UTF-16 conversions in both modes, with the agreements between them checked: what the
// strict UTF-16 conversion writes reads back strictly to the same units, and what the lenient one
// writes is never refused by the lenient UTF-8 conversion.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/UTF8.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzUtf(const uint8_t* data, size_t size)
{
    // The verdict: the strict conversions' results of the bytes as UTF-8 and as UTF-16 (accepted only
    // when both convert), with the lenient UTF-8 conversion's result.
    const auto name = [](UTFConversionResult result)
    {
        switch (result)
        {
        case kUTFConversionOK:
            return "ok";
        case kUTFConversionSourceExhausted:
            return "cut";
        case kUTFConversionTargetExhausted:
            return "full";
        default:
            return "illegal";
        }
    };
    std::string fromUtf8;
    // UTF-8 to UTF-16, both modes, into a target of one unit per byte.
    for (bool lenient : {false, true})
    {
        std::vector<uint16_t> units(size + 1);
        const uint8_t* source = data;
        uint16_t* target = units.data();
        const UTFConversionResult result =
            ConvertUTF8ToUTF16(&source, data + size, &target, units.data() + units.size(), lenient);
        fromUtf8 += std::string(lenient ? " lenient " : "utf8 ") + name(result);
    }

    // The same bytes as UTF-16 units.
    std::vector<uint16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * 2);
    std::vector<uint8_t> utf8(4 * units.size() + 1);
    const uint16_t* source = units.data();
    uint8_t* target = utf8.data();
    const UTFConversionResult fromUtf16 =
        ConvertUTF16ToUTF8(&source, units.data() + units.size(), &target, utf8.data() + utf8.size(), false);
    if (fromUtf16 == kUTFConversionOK)
    {
        std::vector<uint16_t> back(static_cast<size_t>(target - utf8.data()) + 1);
        const uint8_t* from = utf8.data();
        uint16_t* to = back.data();
        if (ConvertUTF8ToUTF16(&from, target, &to, back.data() + back.size(), false) != kUTFConversionOK)
            abort();
        back.resize(static_cast<size_t>(to - back.data()));
        if (back != units)
            abort();
    }

    std::vector<char> lenient(4 * units.size() + 1);
    size_t length = 0;
    if (!UTF16ToUTF8(units.data(), units.size(), lenient.data(), &length))
        abort();
    std::vector<uint16_t> back(length + 1);
    size_t count = 0;
    if (!UTF8ToUTF16(lenient.data(), length, back.data(), &count))
        abort();
    const std::string readBack = fromUtf8 + ", utf16 " + name(fromUtf16);
    return fromUtf8.starts_with("utf8 ok") && fromUtf16 == kUTFConversionOK ? FuzzAccepted(readBack)
                                                                            : kFuzzRefused + ": " + readBack;
}
