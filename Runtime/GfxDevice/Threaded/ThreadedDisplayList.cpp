// Threaded display lists: the recorded bytes and what a call leaves behind in the client.
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const uint8_t* bytes, uint32_t size,
                                         const ClientStream& source)
    : m_Client(client), m_Bytes(bytes, bytes + size)
{
    m_HasShaderFlags = source.shadersSet;
    std::copy(source.shaderStageFlags, source.shaderStageFlags + 6, m_ShaderStageFlags);
    const int32_t fog = source.fogCommandPosition;
    if (fog >= 0 && uint64_t(fog) + sizeof(GfxFogParams) <= size)
    {
        std::memcpy(&m_Fog, bytes + fog, sizeof(GfxFogParams));
        m_FogState = 0;
    }
    else
        m_FogState = fog >= 0 ? -1 : fog;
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
    }
    else if (GfxDeviceWorker* worker = client.GetWorker())
        worker->CallDisplayListImmediate(this);
    if (m_FogState == -2)
        client.MirrorDisableFog();
    else if (m_FogState == 0)
        client.MirrorFogParams(m_Fog);
    if (m_HasShaderFlags)
        client.MirrorShaderFlags(m_ShaderStageFlags);
}
