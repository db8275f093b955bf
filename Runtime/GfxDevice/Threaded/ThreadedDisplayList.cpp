// Threaded display lists: the recorded bytes and what a call leaves behind in the client.
//
// Rules kept: a list called inside another takes no reference when recorded; the worker takes one each time the
// outer list plays it. Patches are appended after the call command (floats 4-aligned, then 24 bytes a texture,
// 8-aligned) and written into the list's bytes before it plays (`ReadPatches`); a patched texture keeps its recorded
// identity-matrix bit; texture-matrix patches carry the property's matrix as it is.
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Bytes of a fresh texture binding a patch carries: the texture, its name, the bias and the bit word.
constexpr size_t kTexturePatchBytes = 24;
constexpr size_t kTextureBindingBitsOffset = 16;
constexpr size_t kTextureBindingMatrixOffset = 20;
constexpr size_t kTextureMatrixBytes = 64;
} // namespace

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const uint8_t* bytes, uint32_t size,
                                         const ClientStream& source)
    : m_Client(client), m_Bytes(bytes, bytes + size)
{
    // Patches lying outside the bytes are dropped; an array keeps the float count it was recorded with, so
    // that a refresh never changes the layout of the bytes.
    for (const ParameterPatches::ValuePatch& patch : source.patches.values)
    {
        if (patch.bufferOffset < 0)
            continue;
        const uint32_t offset = uint32_t(patch.bufferOffset);
        const bool array = patch.floatCount != 1 && patch.floatCount != 4;
        int32_t count = patch.floatCount;
        uint32_t valueOffset = offset;
        if (array)
        {
            if (uint64_t(offset) + 4 > size)
                continue;
            std::memcpy(&count, bytes + offset, 4);
            valueOffset = offset + 4;
        }
        if (count < 0 || uint64_t(valueOffset) + uint64_t(count) * 4 > size)
            continue;
        m_ValuePatches.push_back(ValuePatch{valueOffset, patch.nameId, count, array});
    }
    for (const ParameterPatches::TexturePatch& patch : source.patches.textures)
    {
        // Only textures (and matrix properties) of the global sheet or the built-in values follow later
        // changes; a matrix property found nowhere is looked up again at each call too.
        uint8_t flags = 0;
        if (patch.source == kPropertySourceGlobal || patch.source == kPropertySourceBuiltin)
            flags |= kPatchTexture;
        if (patch.matrixNameId != -1 &&
            (patch.matrixSource == kPropertySourceGlobal || patch.matrixSource == kPropertySourceBuiltin ||
             patch.matrixSource == kPropertySourceNowhere))
            flags |= kPatchMatrix;
        if (flags == 0 || patch.bufferOffset < 0 || uint64_t(patch.bufferOffset) + sizeof(TextureBinding) > size)
            continue;
        m_TexturePatches.push_back(
            TexturePatch{uint32_t(patch.bufferOffset), patch.nameId, patch.dimension, patch.matrixNameId, flags});
    }
    m_HasShaderFlags = source.shadersSet;
    std::copy(source.shaderStageFlags, source.shaderStageFlags + 6, m_ShaderStageFlags);
    const int32_t fog = source.fogCommandPosition;
    if (fog >= 0 && uint64_t(fog) + sizeof(GfxFogParams) <= size)
    {
        std::memcpy(&m_Fog, bytes + fog, sizeof(GfxFogParams));
        m_FogState = 0;
        m_FogOffset = uint32_t(fog);
    }
    else
        m_FogState = fog >= 0 ? -1 : fog;
}

size_t ThreadedDisplayList::FloatValuesSize() const
{
    size_t size = 0;
    for (const ValuePatch& patch : m_ValuePatches)
        size += size_t(patch.floatCount) * 4;
    return size;
}

size_t ThreadedDisplayList::PatchValuesSize() const
{
    size_t size = FloatValuesSize();
    for (const TexturePatch& patch : m_TexturePatches)
        size += ((patch.flags & kPatchTexture) ? kTexturePatchBytes : 0) +
                ((patch.flags & kPatchMatrix) ? kTextureMatrixBytes : 0);
    return size;
}

template <class Transfer>
bool ThreadedDisplayList::ForEachPatchItem(uint8_t* values, Transfer&& transfer) const
{
    // Floats in one 4-aligned run; then per texture its binding part (8-aligned) and its matrix (4-aligned).
    const size_t floatBytes = FloatValuesSize();
    if (floatBytes > 0 && !transfer(values, floatBytes, 4))
        return false;
    values += floatBytes;
    for (const TexturePatch& patch : m_TexturePatches)
    {
        if (patch.flags & kPatchTexture)
        {
            if (!transfer(values, kTexturePatchBytes, 8))
                return false;
            values += kTexturePatchBytes;
        }
        if (patch.flags & kPatchMatrix)
        {
            if (!transfer(values, kTextureMatrixBytes, 4))
                return false;
            values += kTextureMatrixBytes;
        }
    }
    return true;
}

void ThreadedDisplayList::GatherPatchValues(std::vector<uint8_t>& out) const
{
    out.assign(PatchValuesSize(), 0);
    uint8_t* at = out.data();
    for (const ValuePatch& patch : m_ValuePatches)
    {
        int source = kPropertySourceNowhere;
        const float* value = nullptr;
        int32_t available = patch.floatCount;
        if (patch.array)
            value = FindPropertyMatrix(nullptr, patch.nameId, patch.floatCount, &available, &source);
        else if (patch.floatCount == 1)
            value = FindPropertyFloat(nullptr, patch.nameId, &source);
        else
            value = FindPropertyVector(nullptr, patch.nameId, &source);
        // A value shorter than the recorded one leaves zeros after it.
        available = std::clamp(available, 0, patch.floatCount);
        if (value != nullptr)
            std::memcpy(at, value, size_t(available) * 4);
        at += size_t(patch.floatCount) * 4;
    }
    for (const TexturePatch& patch : m_TexturePatches)
    {
        if (patch.flags & kPatchTexture)
        {
            int source = kPropertySourceNowhere;
            const TexEnv* env = FindPropertyTexEnv(nullptr, patch.nameId, patch.dimension, &source);
            TextureBinding binding;
            PrepareTexEnvBinding(env, patch.nameId, -1, nullptr, &binding);
            std::memcpy(at, &binding, kTexturePatchBytes);
            at += kTexturePatchBytes;
        }
        if (patch.flags & kPatchMatrix)
        {
            // Zeros past what the global sheet holds, as for any array value.
            int source = kPropertySourceNowhere, count = 0;
            const float* matrix = FindPropertyMatrix(nullptr, patch.matrixNameId, 16, &count, &source);
            count = std::clamp(count, 0, 16);
            if (matrix != nullptr)
                std::memcpy(at, matrix, size_t(count) * 4);
            at += kTextureMatrixBytes;
        }
    }
}

void ThreadedDisplayList::ApplyPatchValues(const uint8_t* values)
{
    for (const ValuePatch& patch : m_ValuePatches)
    {
        std::memcpy(m_Bytes.data() + patch.offset, values, size_t(patch.floatCount) * 4);
        values += size_t(patch.floatCount) * 4;
    }
    for (const TexturePatch& patch : m_TexturePatches)
    {
        uint8_t* binding = m_Bytes.data() + patch.offset;
        if (patch.flags & kPatchTexture)
        {
            std::memcpy(binding, values, kTextureBindingBitsOffset);
            // The identity-matrix bit stays as recorded, whatever the fresh binding says.
            uint16_t recorded = 0, fresh = 0;
            std::memcpy(&recorded, binding + kTextureBindingBitsOffset, 2);
            std::memcpy(&fresh, values + kTextureBindingBitsOffset, 2);
            const uint16_t bits =
                uint16_t((fresh & ~kTexBindingIdentityMatrix) | (recorded & kTexBindingIdentityMatrix));
            std::memcpy(binding + kTextureBindingBitsOffset, &bits, 2);
            values += kTexturePatchBytes;
        }
        if (patch.flags & kPatchMatrix)
        {
            std::memcpy(binding + kTextureBindingMatrixOffset, values, kTextureMatrixBytes);
            values += kTextureMatrixBytes;
        }
    }
}

void ThreadedDisplayList::RefreshFogCopy(const uint8_t* values)
{
    if (m_FogState != 0)
        return;
    for (const ValuePatch& patch : m_ValuePatches)
    {
        const size_t bytes = size_t(patch.floatCount) * 4;
        if (patch.offset >= m_FogOffset && patch.offset + bytes <= m_FogOffset + sizeof(GfxFogParams))
            std::memcpy(reinterpret_cast<uint8_t*>(&m_Fog) + (patch.offset - m_FogOffset), values, bytes);
        values += bytes;
    }
}

bool ThreadedDisplayList::ReadPatches(CommandRingBuffer& stream)
{
    const size_t size = PatchValuesSize();
    if (size == 0)
        return true;
    // The items as the client wrote them (ForEachPatchItem); nothing is applied unless all are there.
    std::vector<uint8_t> values(size);
    const bool whole = ForEachPatchItem(values.data(),
                                        [&](uint8_t* item, size_t bytes, int32_t alignment)
                                        {
                                            const void* source = stream.GetReadDataPointer(int32_t(bytes), alignment);
                                            if (source != nullptr)
                                                std::memcpy(item, source, bytes);
                                            return source != nullptr;
                                        });
    if (!whole)
        return false;
    ApplyPatchValues(values.data());
    return true;
}

void ThreadedDisplayList::Call()
{
    GfxDeviceClient& client = m_Client;
    if (client.IsSerializing())
    {
        // The render thread drops this reference at the list's end command. A call recorded into another
        // list takes none here: the worker takes one each time that list plays it, since it is played
        // as often as the outer list is.
        if (!client.IsRecording())
            AddRef();
        client.WriteCommand(kGfxCmd_DisplayList_Call);
        client.WriteValue(this);
        if (!m_ValuePatches.empty() || !m_TexturePatches.empty())
        {
            std::vector<uint8_t> values;
            GatherPatchValues(values);
            RefreshFogCopy(values.data());
            StreamQueue& stream = client.GetCurrentStream();
            ForEachPatchItem(values.data(),
                             [&](uint8_t* item, size_t bytes, int32_t alignment)
                             {
                                 if (void* target = stream.GetWriteDataPointer(int32_t(bytes), alignment))
                                     std::memcpy(target, item, bytes);
                                 return true;
                             });
        }
    }
    else if (GfxDeviceWorker* worker = client.GetWorker())
    {
        if (!m_ValuePatches.empty() || !m_TexturePatches.empty())
        {
            std::vector<uint8_t> values;
            GatherPatchValues(values);
            RefreshFogCopy(values.data());
            ApplyPatchValues(values.data());
        }
        worker->CallDisplayListImmediate(this);
    }
    if (m_FogState == -2)
        client.MirrorDisableFog();
    else if (m_FogState == 0)
        client.MirrorFogParams(m_Fog);
    if (m_HasShaderFlags)
        client.MirrorShaderFlags(m_ShaderStageFlags);
}
