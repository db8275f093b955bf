// Rendering contexts over EGL: OpenGL ES 2 or 3 contexts, current per thread, with drawables whose
// renderbuffer storage comes from a view and whose presented frames go to the host back end.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platform/Host/Frame.h"

// A surface a renderbuffer can take its storage from: the pixel size of a view's layer.
// Main thread only. The context that gave it storage keeps a pointer; the drawable must outlive that use.
struct GlesDrawable
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Colour storage: 16-bit RGB 565 instead of RGBA8.
    bool rgb565 = false;
    // Frames presented from it; the last one (with its pixels when they were read) is the host's
    // (HostLastPresentedFrame), kept in one place so a present copies nothing twice.
    long presentedFrames = 0;
};

class GlesContext
{
public:
    // API 2 or 3. `shareWith` shares its objects (textures, buffers, renderbuffers) with the new context.
    // Null when EGL or the API is not available; the reason is in `error` when given.
    static std::unique_ptr<GlesContext> Create(int api, GlesContext* shareWith = nullptr, std::string* error = nullptr);
    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    int Api() const { return m_Api; }

    // Makes the context current on the calling thread (null: none). Answers false when EGL refuses.
    static bool SetCurrent(GlesContext* context);
    static GlesContext* Current();

    // Gives the renderbuffer bound to `target` (GL_RENDERBUFFER) RGBA8 (or RGB565) storage at the
    // drawable's pixel size and remembers it as the drawable's colour buffer. A null drawable detaches the
    // bound renderbuffer from its drawable (its storage stays until it is deleted). The context must be current.
    bool RenderbufferStorageFromDrawable(unsigned target, GlesDrawable* drawable);
    // Presents the renderbuffer bound to `target`: counts the frame on its drawable and the host. When
    // something takes the pixels (HostFramePixelsWanted) it reads them back once, straight into the back
    // end's own image where it offers one (HostFrameTargetFor: a window's pixels, in their byte order) or
    // else into the host's reused frame buffer, and hands the frame to the back end; otherwise it only flushes. False when the
    // bound renderbuffer has no drawable storage or the read-back fails.
    // With deferred read-backs on (SetDeferredReadBack), a present that must read the pixels back hands the
    // frame to the rasteriser (a flush) and leaves the read for HostFinishPresentedFrame, which the player
    // calls before its next frame draws: the next frame's update then runs while this one is drawn.
    bool PresentRenderbuffer(unsigned target);
    // Off by default (each present reads its pixels at once); the player turns it on. Main thread only.
    static void SetDeferredReadBack(bool on);

    // Reads the colour renderbuffer `renderbuffer` back as a top-row-first RGBA frame, reusing the frame's
    // pixel storage when it already has the size.
    bool ReadRenderbuffer(unsigned renderbuffer, int width, int height, HostFrame& frame);

private:
    GlesContext(void* context, int api) : m_Context(context), m_Api(api) {}
    // Reads width x height RGBA8 (or, `bgra`, BGRA) into `pixels`, top row first.
    bool ReadRenderbufferPixels(unsigned renderbuffer, int width, int height, uint8_t* pixels, bool bgra);
    void* m_Context;
    int m_Api;
    // Made on the first read-back and kept: the framebuffer the renderbuffer is attached to for reading.
    unsigned m_ReadFramebuffer = 0;
    // GL_ANGLE_pack_reverse_row_order: read-back writes the top row first itself; or GL_MESA_framebuffer_flip_y
    // on the read framebuffer, whose rows then run top-down: the read copies each row once, to its place.
    // Checked on the first read.
    int m_ReverseRowOrder = -1;
    // GL_EXT_read_format_bgra: a window's BGRA image is read in its own order (else red and blue are swapped
    // after the read). Checked on the first read.
    bool m_ReadsBgra = false;
    static constexpr int kReverseRowsOnPack = 1, kReverseRowsByFramebuffer = 2;
    // The renderbuffer of a deferred present whose pixels are still to be read (0: none).
    unsigned m_PendingRenderbuffer = 0;
    static bool FinishDeferredPresent(void* owner, const HostFrameTarget& into);
    // Renderbuffer name -> drawable that gave it storage.
    std::map<unsigned, GlesDrawable*> m_Drawables;
};

// Looks a GL or EGL entry point up by name (eglGetProcAddress); null when the driver has none. The
// driver may answer a dispatch stub for a name it does not implement: callers test the extension too.
void* GlesGetProcAddress(const char* name);

// "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error; answers the error (0 for none).
unsigned GlesCheckError(const char* file, int line);
#define GLES_CHK(expression)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        expression;                                                                                                    \
        GlesCheckError(__FILE__, __LINE__);                                                                            \
    } while (0)
