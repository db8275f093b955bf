// Remote procedure call arguments: the first byte's low three bits give the parameter count, then one byte a
// parameter (its low four bits the kind, taken modulo the table's 11 kinds, bit 4 an array of it), then the
// call's bits, decoded as an arriving call's parameters are, without the scripting runtime.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Runtime/Multiplayer/RPCArguments.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
const char* const kKindNames[] = {"none",   "bool",   "byte",    "int",        "float",       "string",
                                  "player", "viewID", "vector3", "quaternion", "messageInfo"};
constexpr size_t kKindCount = sizeof kKindNames / sizeof kKindNames[0];

std::string Describe(const RPCArgument& argument)
{
    const std::string name = kKindNames[static_cast<size_t>(argument.shape.kind)];
    if (argument.shape.array)
        return name + "[" + std::to_string(argument.length) + "]";
    switch (argument.shape.kind)
    {
    case RPCValueKind::kBool:
        return argument.bytes[0] != 0 ? "true" : "false";
    case RPCValueKind::kInt:
    case RPCValueKind::kPlayer:
    {
        int32_t value = 0;
        std::memcpy(&value, argument.bytes.data(), sizeof value);
        return name + " " + std::to_string(value);
    }
    case RPCValueKind::kString:
        return argument.textRead ? "'" + argument.text + "'" : std::string("null string");
    default:
        return name;
    }
}
} // namespace

std::string FuzzRpcArguments(const uint8_t* data, size_t size)
{
    if (size == 0)
        return kFuzzRefused;
    const size_t count = data[0] & 7u;
    if (size < 1 + count)
        return kFuzzRefused;
    std::vector<RPCParameterShape> shapes;
    for (size_t i = 0; i < count; ++i)
        shapes.push_back({static_cast<RPCValueKind>((data[1 + i] & 15u) % kKindCount), (data[1 + i] & 16u) != 0});
    BitStream bits(data + 1 + count, size - 1 - count);
    std::vector<RPCArgument> arguments;
    if (!DecodeRPCArguments(bits, shapes, arguments))
        return kFuzzRefused;
    std::string summary;
    for (const RPCArgument& argument : arguments)
    {
        // Whatever was decoded fits in the bytes given.
        if (argument.bytes.size() > size || argument.text.size() > size)
            return "decoded more than the input held";
        summary += (summary.empty() ? "" : ", ") + Describe(argument);
    }
    return FuzzAccepted(std::to_string(arguments.size()) + " arguments" + (summary.empty() ? "" : ": " + summary));
}

std::vector<FuzzInput> FuzzRpcArgumentsSeeds()
{
    // Kind bytes: 3 int, 5 string, 1 bool, 8 vector3, 10 message info; 16 + kind an array.
    // A string is a packed text: "cube" is c 10010, u 10111, b 110001, e 0011 (20 bits) behind the count
    // 0 00010100; with the bool's 1 after it: 0000 1010 | 0100 1010 | 1111 1000 | 1001 11(00).
    // 4,097 spaces (3 bits each) are one byte past the limit: the count 1 then 12,291 in 24 bits, the body,
    // then a 1 bit for a bool that still reads after the refused text.
    BitStream longText;
    longText.WriteBit(true);
    for (int i = 23; i >= 0; --i)
        longText.WriteBit(((12291 >> i) & 1) != 0);
    for (int i = 0; i < 4097 * 3; ++i)
        longText.WriteBit(false);
    longText.WriteBit(true);
    std::vector<uint8_t> tooLong = {2, 5, 1};
    tooLong.insert(tooLong.end(), longText.GetData(), longText.GetData() + longText.GetNumberOfBytesUsed());
    return {
        {"int-string-bool", {3, 3, 5, 1, 0, 0, 0, 42, 0x0A, 0x4A, 0xF8, 0x9C},
         "accepted: 3 arguments: int 42, 'cube', true"},
        {"int-array-and-info", {2, 16 + 3, 10, 0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 0, 0},
         "accepted: 2 arguments: int[2], messageInfo"},
        {"vector3", {1, 8, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0}, "accepted: 1 arguments: vector3"},
        {"string-too-long-is-null", tooLong, "accepted: 2 arguments: null string, true"},
        {"crafted-string-cut-short-is-null", {1, 5, 0x06, 0x41}, "accepted: 1 arguments: null string"},
        {"crafted-array-count-past-the-bits", {1, 16 + 3, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, "refused"},
        {"crafted-negative-array-count", {1, 16 + 3, 0xFF, 0xFF, 0xFF, 0xFF}, "refused"},
        {"crafted-string-array", {1, 16 + 5, 0, 0, 0, 1, 0, 0, 0, 1, 'x'}, "refused"},
        {"crafted-single-byte", {1, 2, 7}, "refused"},
        {"crafted-int-cut-short", {1, 3, 0, 0}, "refused"},
    };
}
