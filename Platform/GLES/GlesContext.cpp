// EGL contexts on Mesa's surfaceless platform: no display or window is needed; frames are read back.
#include "Platform/GLES/GlesContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <utility>
#include <vector>

namespace
{
std::mutex gDisplayMutex;
EGLDisplay gDisplay = EGL_NO_DISPLAY;
bool gDisplayTried = false;
std::string gDisplayError;
thread_local GlesContext* tCurrent = nullptr;
bool gDeferredReadBack = false;

// The software rasteriser takes megabytes of working memory for each frame (vertices shaded, the frame's
// bins) and frees them when the frame is drawn. With the C library's default the free top of the heap goes
// back to the system at once and the next frame takes it again, a page fault per page: about a quarter of
// the calling thread's time in a frame of many small draws. The heap keeps up to 64 MB free instead.
void KeepFrameMemoryInTheHeap()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

EGLDisplay SharedDisplay(std::string* error)
{
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    if (!gDisplayTried)
    {
        gDisplayTried = true;
        KeepFrameMemoryInTheHeap();
        auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
        EGLDisplay display = EGL_NO_DISPLAY;
        if (getPlatformDisplay != nullptr)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY)
            gDisplayError = "the surfaceless EGL platform is not available";
        else if (!eglInitialize(display, nullptr, nullptr))
            gDisplayError = "eglInitialize failed";
        else
            gDisplay = display;
    }
    if (gDisplay == EGL_NO_DISPLAY && error != nullptr)
        *error = gDisplayError;
    return gDisplay;
}
}

void* GlesGetProcAddress(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

unsigned GlesCheckError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        printf("OpenGLES error 0x%04X in %s:%i\n", (unsigned)error, file, line);
    return error;
}

std::unique_ptr<GlesContext> GlesContext::Create(int api, GlesContext* shareWith, std::string* error)
{
    if (api != 2 && api != 3)
    {
        if (error != nullptr)
            *error = "unsupported OpenGL ES API " + std::to_string(api);
        return nullptr;
    }
    EGLDisplay display = SharedDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        if (error != nullptr)
            *error = "OpenGL ES is not available through EGL";
        return nullptr;
    }
    // Contexts render into framebuffer objects only, so any surface type will do (the default asks for windows).
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
    {
        if (error != nullptr)
            *error = "no EGL configuration for OpenGL ES " + std::to_string(api);
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE};
    EGLContext context = eglCreateContext(
        display, config, shareWith != nullptr ? (EGLContext)shareWith->m_Context : EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        if (error != nullptr)
        {
            char text[96];
            snprintf(text, sizeof(text), "eglCreateContext failed (0x%04X)", (unsigned)eglGetError());
            *error = text;
        }
        return nullptr;
    }
    return std::unique_ptr<GlesContext>(new GlesContext(context, api));
}

GlesContext::~GlesContext()
{
    HostDropPresentedFrame(this);
    // Another current context would take the delete: the framebuffer then goes with its own context.
    if (tCurrent == this && m_ReadFramebuffer != 0)
        glDeleteFramebuffers(1, &m_ReadFramebuffer);
    if (tCurrent == this)
        SetCurrent(nullptr);
    eglDestroyContext(gDisplay, (EGLContext)m_Context);
}

bool GlesContext::SetCurrent(GlesContext* context)
{
    if (context == tCurrent)
        return true;
    EGLDisplay display = gDisplay;
    if (display == EGL_NO_DISPLAY)
        return context == nullptr;
    const bool ok = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                   context != nullptr ? (EGLContext)context->m_Context : EGL_NO_CONTEXT) == EGL_TRUE;
    if (ok)
        tCurrent = context;
    return ok;
}

GlesContext* GlesContext::Current() { return tCurrent; }

bool GlesContext::RenderbufferStorageFromDrawable(unsigned target, GlesDrawable* drawable)
{
    if (tCurrent != this || target != GL_RENDERBUFFER)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if (bound == 0)
        return false;
    // New storage (or none) ends the pixels of a deferred present: read them first.
    if (m_PendingRenderbuffer == (unsigned)bound)
        HostFinishPresentedFrame();
    if (drawable == nullptr)
        return m_Drawables.erase((unsigned)bound) != 0;
    if (drawable->pixelWidth <= 0 || drawable->pixelHeight <= 0)
        return false;
    glRenderbufferStorage(GL_RENDERBUFFER, drawable->rgb565 ? GL_RGB565 : GL_RGBA8_OES, drawable->pixelWidth,
                          drawable->pixelHeight);
    if (GlesCheckError(__FILE__, __LINE__) != GL_NO_ERROR)
        return false;
    m_Drawables[(unsigned)bound] = drawable;
    return true;
}

bool GlesContext::ReadRenderbufferPixels(unsigned renderbuffer, int width, int height, uint8_t* pixels, bool bgra)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (m_ReadFramebuffer == 0)
        glGenFramebuffers(1, &m_ReadFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ReadFramebuffer);
    if (m_ReverseRowOrder < 0)
    {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        auto has = [extensions](const char* name) { return extensions != nullptr && strstr(extensions, name) != nullptr; };
        m_ReverseRowOrder = has("GL_ANGLE_pack_reverse_row_order") ? kReverseRowsOnPack : 0;
        m_ReadsBgra = has("GL_EXT_read_format_bgra");
        const bool mesa = has("GL_MESA_framebuffer_flip_y");
        auto setFlip = reinterpret_cast<void (*)(GLenum, GLenum, GLint)>(
            mesa ? GlesGetProcAddress("glFramebufferParameteriMESA") : nullptr);
        auto getFlip = reinterpret_cast<void (*)(GLenum, GLenum, GLint*)>(
            mesa ? GlesGetProcAddress("glGetFramebufferParameterivMESA") : nullptr);
        if (m_ReverseRowOrder == 0 && setFlip != nullptr && getFlip != nullptr)
        {
            // The read framebuffer is this context's own and only ever read: its rows run top-down for good
            // (taken only once the framebuffer says so).
            setFlip(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
            GLint flipped = 0;
            getFlip(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, &flipped);
            if (flipped == GL_TRUE)
                m_ReverseRowOrder = kReverseRowsByFramebuffer;
        }
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok)
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (m_ReverseRowOrder == kReverseRowsOnPack)
            glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_TRUE);
        glReadPixels(0, 0, width, height, bgra && m_ReadsBgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        if (m_ReverseRowOrder == kReverseRowsOnPack)
            glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_FALSE);
        ok = GlesCheckError(__FILE__, __LINE__) == GL_NO_ERROR;
    }
    // Detached, so the read framebuffer never keeps a deleted renderbuffer alive.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    if (ok && bgra && !m_ReadsBgra)
    {
        // Without the driver's BGRA read, red and blue change places here.
        const size_t bytes = (size_t)width * (size_t)height * 4;
        for (size_t i = 0; i < bytes; i += 4)
            std::swap(pixels[i], pixels[i + 2]);
    }
    if (!ok || m_ReverseRowOrder != 0)
        return ok;
    // GL rows run bottom-up; frames are top row first. Swapped in place through one row.
    const size_t stride = (size_t)width * 4;
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* a = pixels + (size_t)top * stride;
        uint8_t* b = pixels + (size_t)bottom * stride;
        memcpy(row.data(), a, stride);
        memcpy(a, b, stride);
        memcpy(b, row.data(), stride);
    }
    return true;
}

bool GlesContext::ReadRenderbuffer(unsigned renderbuffer, int width, int height, HostFrame& frame)
{
    if (width <= 0 || height <= 0)
        return false;
    frame.pixels.resize((size_t)width * (size_t)height * 4);
    if (!ReadRenderbufferPixels(renderbuffer, width, height, frame.pixels.data(), false))
        return false;
    frame.width = width;
    frame.height = height;
    return true;
}

bool GlesContext::PresentRenderbuffer(unsigned target)
{
    if (tCurrent != this || target != GL_RENDERBUFFER)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    auto found = m_Drawables.find((unsigned)bound);
    if (bound == 0 || found == m_Drawables.end())
        return false;
    GlesDrawable* drawable = found->second;
    const int width = drawable->pixelWidth;
    const int height = drawable->pixelHeight;
    if (width <= 0 || height <= 0)
        return false;
    if (!HostFramePixelsWanted())
    {
        // Nothing shows or keeps the frame, so it is not even flushed: a flush would only hand the frame to
        // the software rasteriser's threads and wait for them (most of an empty frame's time). The driver
        // submits on its own when its command buffer fills, and a later read-back flushes first.
        ++drawable->presentedFrames;
        HostPresentFrameWithoutPixels(width, height);
        return true;
    }
    if (gDeferredReadBack)
    {
        // A present still pending here was not finished before this frame was drawn over it (presents outside
        // the player's frames): it is given this frame's pixels, which are shown next anyway.
        HostFinishPresentedFrame();
        glFlush();
        ++drawable->presentedFrames;
        HostDeferPresentedFrame(width, height, &GlesContext::FinishDeferredPresent, this);
        m_PendingRenderbuffer = (unsigned)bound;
        return true;
    }
    // A window that offers its own image gets the frame read straight into it, in the image's byte order.
    if (HostFrameTarget into; HostFrameTargetFor(width, height, into))
    {
        if (!ReadRenderbufferPixels((unsigned)bound, width, height, into.pixels, into.bgra))
            return false;
        ++drawable->presentedFrames;
        HostCommitFrameTarget();
        return true;
    }
    HostFrame& frame = HostFrameForPresent(width, height);
    if (!ReadRenderbufferPixels((unsigned)bound, width, height, frame.pixels.data(), false))
    {
        // The buffer holds no frame now; it must not pass for one.
        frame.pixels.clear();
        return false;
    }
    ++drawable->presentedFrames;
    HostCommitPresentedFrame();
    return true;
}

void GlesContext::SetDeferredReadBack(bool on)
{
    if (!on)
        HostFinishPresentedFrame();
    gDeferredReadBack = on;
}

bool GlesContext::FinishDeferredPresent(void* owner, const HostFrameTarget& into)
{
    auto* context = static_cast<GlesContext*>(owner);
    const unsigned renderbuffer = context->m_PendingRenderbuffer;
    context->m_PendingRenderbuffer = 0;
    if (renderbuffer == 0 || into.pixels == nullptr || into.width <= 0 || into.height <= 0)
        return false;
    GlesContext* previous = tCurrent;
    if (previous != context && !SetCurrent(context))
        return false;
    const bool ok = context->ReadRenderbufferPixels(renderbuffer, into.width, into.height, into.pixels, into.bgra);
    if (previous != context)
        SetCurrent(previous);
    return ok;
}
