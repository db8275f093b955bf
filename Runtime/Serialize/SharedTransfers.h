// Transfer shapes several managers share: an array under a node type of the caller's choice ("vector",
// "map"), and a persistent reference whose type name is given as text (for classes that are not part of
// every build).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

// An Int32 count and the elements. A count that cannot fit in the bytes left is a damaged stream: it is
// reported through the range check and read as no elements.
template <class TransferFunction, class Element>
void TransferArrayAs(TransferFunction& transfer, std::vector<Element>& data, const char* name, const char* typeName,
                     int metaFlags, uint64_t minimumElementBytes)
{
    if constexpr (requires { transfer.BeginArrayNode(name, std::string(), nullptr, 0); })
    {
        transfer.BeginNode(name, typeName, &data, metaFlags);
        transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        Element element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayNode();
        transfer.EndNode();
    }
    else
    {
        if (transfer.IsWriting())
        {
            int32_t count = static_cast<int32_t>(data.size());
            transfer.Transfer(count, "size");
        }
        else if (transfer.IsReading())
        {
            int32_t count = 0;
            transfer.Transfer(count, "size");
            if constexpr (requires { transfer.GetCursor().GetRemaining(); })
            {
                if (count < 0 || uint64_t(count) * minimumElementBytes > transfer.GetCursor().GetRemaining())
                {
                    transfer.GetCursor().CheckRange(transfer.GetCursor().GetPosition(), UINT64_MAX);
                    count = 0;
                }
            }
            data.assign(static_cast<size_t>(count < 0 ? 0 : count), Element{});
        }
        for (Element& element : data)
            transfer.Transfer(element, "data");
    }
    if (metaFlags & kAlignBytesFlag)
        transfer.Align();
}

// A reference field (m_FileID, m_PathID) holding an instance id, named by its type text.
template <const char* TypeName>
struct NamedReference
{
    int32_t instanceID = 0;
    static std::string GetTypeString() { return TypeName; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

inline constexpr char kPPtrObjectType[] = "PPtr<Object>";
inline constexpr char kPPtrShaderType[] = "PPtr<Shader>";
inline constexpr char kPPtrTexture2DType[] = "PPtr<Texture2D>";
