// The shared transfer of an array of strings: a "vector" of "string" elements, the stream aligned to 4
// after each string.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

template <class TransferFunction>
void TransferStringArray(TransferFunction& transfer, std::vector<std::string>& strings, const char* name, int metaFlags)
{
    if constexpr (requires { transfer.BeginArrayNode(name, std::string(), nullptr, 0); })
    {
        transfer.BeginNode(name, "vector", &strings, metaFlags);
        transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        std::string element;
        transfer.Transfer(element, "data");
        transfer.Align();
        transfer.EndArrayNode();
        transfer.EndNode();
    }
    else if constexpr (requires { transfer.GetCursor().GetRemaining(); })
    {
        if (transfer.IsReading())
        {
            int32_t count = 0;
            transfer.Transfer(count, "size");
            // Each string takes at least its 4-byte length: a larger count is a damaged stream.
            if (count < 0 || uint64_t(count) * 4 > transfer.GetCursor().GetRemaining())
            {
                transfer.GetCursor().CheckRange(transfer.GetCursor().GetPosition(), UINT64_MAX);
                count = 0;
            }
            strings.resize(static_cast<size_t>(count));
        }
        else
        {
            int32_t count = static_cast<int32_t>(strings.size());
            transfer.Transfer(count, "size");
        }
        for (std::string& text : strings)
        {
            transfer.Transfer(text, "data");
            transfer.Align();
        }
    }
    else if (!transfer.IsRemapping())
    {
        // Recording transfers of tests: the same stream shape through their own cursors.
        int32_t count = static_cast<int32_t>(strings.size());
        transfer.Transfer(count, "size");
        if (transfer.IsReading())
            strings.resize(count < 0 ? 0 : static_cast<size_t>(count));
        for (std::string& text : strings)
        {
            transfer.Transfer(text, "data");
            transfer.Align();
        }
    }
}
