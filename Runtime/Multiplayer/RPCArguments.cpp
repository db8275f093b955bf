// The remote procedure call's parameter decoding, over the state packer's reading forms.
#include "Runtime/Multiplayer/RPCArguments.h"

#include <cstring>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Multiplayer/NetworkViewID.h"
#include "Runtime/Multiplayer/StatePacker.h"

// Turns the bits of a remote call into a list of arguments, one for each parameter shape and in
// the same order. Strings are read straight from the stream and the other kinds through a state
// packer on that same stream, so the shapes must follow the order in which the values were
// written. Fixed-size values end up as raw bytes, strings as text. The size table serves arrays,
// where 0 marks a kind that cannot be an element.
int RPCElementSize(RPCValueKind kind)
{
    switch (kind)
    {
    case RPCValueKind::kBool:
    case RPCValueKind::kByte:
        return 1;
    case RPCValueKind::kInt:
    case RPCValueKind::kFloat:
    case RPCValueKind::kPlayer:
        return 4;
    case RPCValueKind::kViewID:
    case RPCValueKind::kVector3:
        return 12;
    case RPCValueKind::kQuaternion:
        return 16;
    default:
        return 0;
    }
}

bool ReadRPCString(BitStream& stream, std::string& text)
{
    return StringCompressor::DecodeString(text, kMaxRPCStringBytes, stream, 0);
}

// Passes the same byte limit and last argument as ReadRPCString; change them together so that
// written text can still be read back.
bool WriteRPCString(BitStream& stream, const std::string& text)
{
    return StringCompressor::EncodeString(text, kMaxRPCStringBytes, stream, 0);
}

namespace
{
// Copies the value's memory as it stands, so T must be trivially copyable; a view ID, for
// instance, keeps its three 32-bit fields as 12 bytes.
template <class T>
void Keep(RPCArgument& argument, const T& value)
{
    argument.bytes.resize(sizeof value);
    std::memcpy(argument.bytes.data(), &value, sizeof value);
}
} // namespace

// On false, the list still holds the arguments decoded before the failing one, so use it only
// after true.
bool DecodeRPCArguments(BitStream& stream, const std::vector<RPCParameterShape>& shapes,
                        std::vector<RPCArgument>& arguments)
{
    arguments.clear();
    StatePacker packer(stream, true);
    for (const RPCParameterShape& shape : shapes)
    {
        RPCArgument argument;
        argument.shape = shape;
        if (shape.array)
        {
            const int size = RPCElementSize(shape.kind);
            if (size == 0) // string arrays and anything outside the table
                return false;
            // With 12-byte elements, a length of 3 needs 3 * 12 * 8 = 288 unread bits. Testing
            // this before the resize keeps a bad count from causing a huge allocation.
            int32_t length = 0;
            packer.PackInt(length);
            // The count is bounded by the bits the message still holds.
            if (!packer.IsOk() || length < 0 ||
                static_cast<uint64_t>(length) * static_cast<uint64_t>(size) * 8 > stream.GetNumberOfUnreadBits())
                return false;
            argument.length = length;
            // A length of 0 is valid: the buffer stays empty and nothing more is read.
            argument.bytes.resize(static_cast<size_t>(length) * static_cast<size_t>(size));
            if (length > 0)
                packer.PackBytes(argument.bytes.data(), length * size);
        }
        else
            switch (shape.kind)
            {
            case RPCValueKind::kBool:
            {
                bool value = false;
                packer.PackBool(value);
                // Stored as exactly one byte, 0 or 1, whatever the size of bool.
                argument.bytes.assign(1, value ? 1 : 0);
                break;
            }
            case RPCValueKind::kInt:
            case RPCValueKind::kPlayer:
            {
                int32_t value = 0;
                packer.PackInt(value);
                Keep(argument, value);
                break;
            }
            case RPCValueKind::kFloat:
            {
                float value = 0.0f;
                packer.PackFloat(value, 0.0f);
                Keep(argument, value);
                break;
            }
            case RPCValueKind::kString:
                // A string that cannot be read is passed as null; the call goes on.
                argument.textRead = ReadRPCString(stream, argument.text);
                break;
            case RPCValueKind::kViewID:
            {
                NetworkViewID value;
                packer.PackViewID(value);
                Keep(argument, value);
                break;
            }
            case RPCValueKind::kVector3:
            {
                Vector3f value(0.0f, 0.0f, 0.0f);
                packer.PackVector3(value, 0.0f);
                Keep(argument, value);
                break;
            }
            case RPCValueKind::kQuaternion:
            {
                Quaternionf value;
                packer.PackQuaternion(value, 0.0f);
                Keep(argument, value);
                break;
            }
            // Takes nothing from the stream, but an entry without bytes is still added so that
            // arguments and shapes keep matching indexes.
            case RPCValueKind::kMessageInfo:
                break;
            default: // a single byte, or a kind outside the table
                return false;
            }
        if (!packer.IsOk())
            return false;
        arguments.push_back(std::move(argument));
    }
    // With no shapes the loop never runs, and this is the only check.
    return packer.IsOk();
}
