// An object's binary form through its own transfer routine: written to bytes, and read back from bytes.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"

inline std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCursor().Init(&writer);
    object.VirtualRedirectTransfer(transfer);
    EXPECT_TRUE(transfer.GetCursor().CompleteWriting());
    return bytes;
}

inline void ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    object.VirtualRedirectTransfer(transfer);
    transfer.GetCursor().End();
}
