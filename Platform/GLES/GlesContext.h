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
    // Frames presented from it, and the last one read back.
    long presentedFrames = 0;
    HostFrame lastFrame;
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

    // Gives the renderbuffer bound to `target` (GL_RENDERBUFFER) RGBA8 storage at the drawable's pixel
    // size and remembers it as the drawable's colour buffer. The context must be current.
    bool RenderbufferStorageFromDrawable(unsigned target, GlesDrawable* drawable);
    // Presents the renderbuffer bound to `target`: reads it back into its drawable and hands the frame to
    // the back end (HostPresentFrame). False when the bound renderbuffer has no drawable storage.
    bool PresentRenderbuffer(unsigned target);

    // Reads the colour renderbuffer `renderbuffer` back as a top-row-first RGBA frame.
    bool ReadRenderbuffer(unsigned renderbuffer, int width, int height, HostFrame& frame);

private:
    GlesContext(void* context, int api) : m_Context(context), m_Api(api) {}
    void* m_Context;
    int m_Api;
    // Renderbuffer name -> drawable that gave it storage.
    std::map<unsigned, GlesDrawable*> m_Drawables;
};

// "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error; answers the error (0 for none).
unsigned GlesCheckError(const char* file, int line);
#define GLES_CHK(expression)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        expression;                                                                                                    \
        GlesCheckError(__FILE__, __LINE__);                                                                            \
    } while (0)
