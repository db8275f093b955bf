// Base of the vertex buffers: the device-list link and the defaults every back end inherits.
#include "Runtime/GfxDevice/VBO.h"

#include <cstddef>

void VBOListLink::Unlink()
{
    if (!next)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

void VBOListLink::InsertAfter(VBOListLink& head)
{
    Unlink();
    next = head.next;
    prev = &head;
    head.next->prev = this;
    head.next = this;
}

VBO::VBO() { m_ListLink.owner = this; }

VBO::~VBO() { m_ListLink.Unlink(); }

bool HasStreamWithMode(const VBO& vbo, uint8_t mode)
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (vbo.m_Streams[s].channelMask != 0 && vbo.m_StreamModes[s] == mode)
            return true;
    return false;
}
