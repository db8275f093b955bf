// Threaded display lists: the recorded bytes and what a call leaves behind in the client.
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/ShaderPropertyServices.h"

namespace
{
// Bytes of a fresh texture binding a patch carries: the texture, its name, the bias and the bit word.
constexpr size_t kTexturePatchBytes = 24;
constexpr size_t kTextureBindingBitsOffset = 16;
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
        // Only textures of the global sheet or the built-in values follow later changes.
        if (patch.source != kPropertySourceGlobal && patch.source != kPropertySourceBuiltin)
            continue;
        if (patch.bufferOffset < 0 || uint64_t(patch.bufferOffset) + sizeof(TextureBinding) > size)
            continue;
        m_TexturePatches.push_back(TexturePatch{uint32_t(patch.bufferOffset), patch.nameId, patch.dimension});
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

size_t ThreadedDisplayList::PatchValuesSize() const
{
    size_t size = 0;
    for (const ValuePatch& patch : m_ValuePatches)
        size += size_t(patch.floatCount) * 4;
    return size + m_TexturePatches.size() * kTexturePatchBytes;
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
        int source = kPropertySourceNowhere;
        const TexEnv* env = FindPropertyTexEnv(nullptr, patch.nameId, patch.dimension, &source);
        TextureBinding binding;
        PrepareTexEnvBinding(env, patch.nameId, -1, nullptr, &binding);
        std::memcpy(at, &binding, kTexturePatchBytes);
        at += kTexturePatchBytes;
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
        std::memcpy(binding, values, kTextureBindingBitsOffset);
        // The identity-matrix bit stays as recorded: the recorded matrix is not replaced.
        uint16_t recorded = 0, fresh = 0;
        std::memcpy(&recorded, binding + kTextureBindingBitsOffset, 2);
        std::memcpy(&fresh, values + kTextureBindingBitsOffset, 2);
        const uint16_t bits = uint16_t((fresh & ~kTexBindingIdentityMatrix) | (recorded & kTexBindingIdentityMatrix));
        std::memcpy(binding + kTextureBindingBitsOffset, &bits, 2);
        values += kTexturePatchBytes;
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
    // Floats first (4-aligned), then the texture parts (8-aligned), as the client wrote them.
    const size_t floatBytes = size - m_TexturePatches.size() * kTexturePatchBytes;
    std::vector<uint8_t> values(size);
    if (floatBytes > 0)
    {
        const void* source = stream.GetReadDataPointer(int32_t(floatBytes), 4);
        if (source == nullptr)
            return false;
        std::memcpy(values.data(), source, floatBytes);
    }
    if (!m_TexturePatches.empty())
    {
        const void* source = stream.GetReadDataPointer(int32_t(size - floatBytes), 8);
        if (source == nullptr)
            return false;
        std::memcpy(values.data() + floatBytes, source, size - floatBytes);
    }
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
            const size_t textureBytes = m_TexturePatches.size() * kTexturePatchBytes;
            const size_t floatBytes = values.size() - textureBytes;
            StreamQueue& stream = client.GetCurrentStream();
            if (floatBytes > 0)
                if (void* target = stream.GetWriteDataPointer(int32_t(floatBytes), 4))
                    std::memcpy(target, values.data(), floatBytes);
            if (textureBytes > 0)
                if (void* target = stream.GetWriteDataPointer(int32_t(textureBytes), 8))
                    std::memcpy(target, values.data() + floatBytes, textureBytes);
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
