// Display lists recorded by the threaded client: the bytes of a recorded run of commands, replayed on
// the render thread (or at once on the calling thread when the client does not serialise). Shader
// parameter values that came from global or built-in properties are refreshed at each call: the client
// appends their current values after the call command and the render thread writes them into the bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"

struct ClientStream;
class GfxDeviceClient;
class CommandRingBuffer;

class GfxDisplayList : public ThreadSharedObject
{
public:
    virtual void Call() = 0;
};

class ThreadedDisplayList : public GfxDisplayList
{
public:
    // Copies the recorded bytes, the shader flags and the last fog command's parameters of the record.
    ThreadedDisplayList(GfxDeviceClient& client, const uint8_t* bytes, uint32_t size, const ClientStream& source);
    void Call() override;

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    // Render thread: reads the patch values that follow a call command into the bytes; false when the
    // stream ends first (nothing is written then).
    bool ReadPatches(CommandRingBuffer& stream);
    // -1 no fog state recorded, -2 fog disabled, 0 the fog parameters below.
    int32_t GetFogState() const { return m_FogState; }

private:
    // A value to refresh: floatCount floats at offset (an array's values follow its count word there).
    struct ValuePatch
    {
        uint32_t offset;
        int32_t nameId;
        int32_t floatCount;
        bool array;
    };
    // Bit 0: the texture follows the global sheet or the built-in values (the binding's first part is
    // refreshed); bit 1: so does its matrix property (or it was found nowhere: the matrix is refreshed).
    enum : uint8_t
    {
        kPatchTexture = 1,
        kPatchMatrix = 2,
    };
    struct TexturePatch
    {
        uint32_t offset;
        int32_t nameId;
        int32_t dimension;
        int32_t matrixNameId;
        uint8_t flags;
    };
    // The current values, in patch order: floats, then per texture the first part of a fresh binding
    // (bit 0) and the current matrix (bit 1).
    void GatherPatchValues(std::vector<uint8_t>& out) const;
    void ApplyPatchValues(const uint8_t* values);
    // The fog copy takes the fresh values of the patches that lie in the recorded fog block.
    void RefreshFogCopy(const uint8_t* values);
    size_t FloatValuesSize() const;
    size_t PatchValuesSize() const;
    // Calls transfer(item, bytes, alignment) for each item of the patch values in stream order; stops at
    // the first false.
    template <class Transfer>
    bool ForEachPatchItem(uint8_t* values, Transfer&& transfer) const;

    GfxDeviceClient& m_Client; // the client that recorded the list; outlives it
    std::vector<uint8_t> m_Bytes;
    std::vector<ValuePatch> m_ValuePatches;
    std::vector<TexturePatch> m_TexturePatches;
    GfxFogParams m_Fog;
    int32_t m_FogState = -1;
    uint32_t m_FogOffset = 0;
    bool m_HasShaderFlags = false;
    bool m_ShaderStageFlags[6] = {false, false, false, false, false, false};
};
