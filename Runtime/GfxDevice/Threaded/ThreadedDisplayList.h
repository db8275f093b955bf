// Display lists recorded by the threaded client: the bytes of a recorded run of commands, replayed on
// the render thread (or at once on the calling thread when the client does not serialise). Property
// values are recorded as they were; the patches that would refresh values from global properties are
// not kept (see README.md).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"

struct ClientStream;
class GfxDeviceClient;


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
    // -1 no fog state recorded, -2 fog disabled, 0 the fog parameters below.
    int32_t GetFogState() const { return m_FogState; }

private:
    GfxDeviceClient& m_Client; // the client that recorded the list; outlives it
    std::vector<uint8_t> m_Bytes;
    GfxFogParams m_Fog;
    int32_t m_FogState = -1;
    bool m_HasShaderFlags = false;
    bool m_ShaderStageFlags[6] = {false, false, false, false, false, false};
};
