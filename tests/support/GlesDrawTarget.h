// An off-screen RGBA8 colour and 16-bit depth target (or 24-bit depth with 8-bit stencil, for the tests of
// stencil masks) on the current OpenGL ES context, with the ES 2.0 or the
// ES 3.0 device drawing into it, for the tests that draw through the device and read the pixels back.
#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"

// A shell's two renderbuffers, as a display surface gives them: `names[0]` colour storage, `names[1]` depth (or
// depth and stencil) storage, both of `size` pixels a side; the caller deletes them.
inline void MakeShellRenderbuffers(GLuint (&names)[2], GLenum colorFormat, GLenum depthFormat, int size)
{
    glGenRenderbuffers(2, names);
    glBindRenderbuffer(GL_RENDERBUFFER, names[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, names[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size, size);
}

class GlesDrawTarget
{
public:
    // Makes the target and binds it; false when the framebuffer is incomplete. With `stencil` the depth buffer
    // is a packed 24-bit depth and 8-bit stencil one (GL_DEPTH24_STENCIL8, the OES_packed_depth_stencil value
    // on ES 2.0), bound as both attachments.
    bool CreateTarget(int size, bool stencil = false) { return CreateTargetOfSize(size, size, stencil); }
    bool CreateTargetOfSize(int width, int height, bool stencil = false)
    {
        constexpr GLenum kDepth24Stencil8 = 0x88F0;
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(2, m_Renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, 0x8058 /* GL_RGBA8 */, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, stencil ? kDepth24Stencil8 : GL_DEPTH_COMPONENT16, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
        if (stencil)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Makes the device of the version (2: the ES 2.0 device, 3: the ES 3.0 device, which derives from it) the
    // current and the real device, over the whole target with identity matrices, its frame begun; null when
    // the device cannot be made (the 3.0 device needs a 3.0 context).
    GfxDeviceGLES20* StartDevice(int size, int deviceVersion = 2) { return StartDevice(size, size, deviceVersion); }
    GfxDeviceGLES20* StartDevice(int width, int height, int deviceVersion)
    {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_Device = static_cast<GfxDeviceGLES20*>(deviceVersion >= 3 ? CreateGLES30Device() : CreateGLES20Device());
        if (m_Device == nullptr)
            return nullptr;
        SetGfxDevice(m_Device);
        SetRealGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, width, height);
        m_Device->SetViewMatrix(kIdentity);
        m_Device->SetProjectionMatrix(kIdentity);
        m_Device->SetWorldMatrix(kIdentity);
        m_Device->BeginFrame();
        return m_Device;
    }

    // Deletes the device (after the objects that use it are gone), its buffers and the target.
    void Destroy()
    {
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            DeleteGLESObject(static_cast<GfxDevice*>(m_Device));
        m_Device = nullptr;
        GetBufferManagerGLES30().ReleaseAllDataBuffers();
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers);
        m_Framebuffer = 0;
        m_Renderbuffers[0] = m_Renderbuffers[1] = 0;
    }

private:
    GfxDeviceGLES20* m_Device = nullptr;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffers[2] = {0, 0};
};
