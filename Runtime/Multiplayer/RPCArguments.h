// The parameters of a remote procedure call as they travel: each parameter's kind (and whether it is a
// one-dimensional array of it) decides how many bits it takes. DecodeRPCArguments reads them from a call's
// bits into plain values, in their memory form, without the scripting runtime; the scripting side maps a
// script method's declared parameters to shapes and the values to its arguments. Everything read comes
// from the wire: array counts are bounded by the bits left, string arrays and kinds outside the table do not
// match, a call cut short decodes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// The longest string a call carries, in UTF-8 bytes.
inline constexpr int32_t kMaxRPCStringBytes = 4096;

enum class RPCValueKind : uint8_t
{
    kNone,
    kBool,
    kByte, // only as an array element
    kInt,
    kFloat,
    kString,
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kMessageInfo, // built by the receiver, takes no bits
};

struct RPCParameterShape
{
    RPCValueKind kind = RPCValueKind::kNone;
    bool array = false;
};

// One decoded parameter: a value's or an array's elements' memory form in `bytes` (a bool one byte; ints,
// floats and players 4; view IDs and vectors 12; quaternions 16), an array's element count in `length`; a
// string's UTF-8 bytes in `text` (`textRead` false when it could not be read: passed as null).
struct RPCArgument
{
    RPCParameterShape shape;
    std::vector<uint8_t> bytes;
    int32_t length = 0;
    std::string text;
    bool textRead = false;
};

// Bytes of one array element in memory; 0 for kinds arrays cannot hold (strings, message info, none).
int RPCElementSize(RPCValueKind kind);
// Reads the parameters in order from the stream's read position; false (`arguments` incomplete) when a shape
// does not match or the bits run out.
bool DecodeRPCArguments(BitStream& stream, const std::vector<RPCParameterShape>& shapes,
                        std::vector<RPCArgument>& arguments);
// A string's form in a call: the peer kit's packed text (StringCompressor, language 0) of at most
// kMaxRPCStringBytes UTF-8 bytes. A text that cannot be read leaves the stream after it when its length was
// readable, so the parameters after it still read. Writing stops at a zero byte and at the limit.
bool ReadRPCString(BitStream& stream, std::string& text);
bool WriteRPCString(BitStream& stream, const std::string& text);
