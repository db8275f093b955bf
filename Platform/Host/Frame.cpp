// Frame store and PNG writer of the host back ends.
//
// Rules kept: one reused frame buffer, sized without clearing (`HostFrameForPresent`, `HostCommitPresentedFrame`); a
// back end that takes no pixels presents without a read-back (`HostPresentFrameWithoutPixels`).
#include "Platform/Host/Frame.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>

#include "Platform/Host/Backend.h"

namespace
{
HostFrame gLastFrame;
long gFrameCount = 0;
// The deferred present whose pixels are still to be read (HostDeferPresentedFrame).
bool (*gPendingFinish)(void* owner, const HostFrameTarget& into) = nullptr;
void* gPendingOwner = nullptr;

// Counts a present; the first one is announced on stderr under VORNA_HEADLESS_REPORT, so that a timing run
// reading the output sees the moment the first frame was shown.
void CountPresent()
{
    if (++gFrameCount == 1 && getenv("VORNA_HEADLESS_REPORT") != nullptr)
    {
        fputs("host: first frame presented\n", stderr);
        fflush(stderr);
    }
}

struct PngWriteState
{
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriteState()
    {
        if (png != nullptr)
            png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (file != nullptr)
            fclose(file);
    }
};

// Only plain values live across the setjmp, so a longjmp out of libpng skips no destructor.
bool WritePngRows(png_structp png, png_infop info, FILE* file, int width, int height, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows go out unfiltered: a frame is written once, read back by the checkers a byte range at a time, and
    // the adaptive filters' search costs more of the write than their smaller file saves.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}
}

void HostPresentFrame(HostFrame frame)
{
    HostFinishPresentedFrame();
    gLastFrame = std::move(frame);
    HostCommitPresentedFrame();
}

const HostFrame& HostLastPresentedFrame()
{
    HostFinishPresentedFrame();
    return gLastFrame;
}
long HostPresentedFrameCount() { return gFrameCount; }

void HostResetPresentedFrames()
{
    gPendingFinish = nullptr;
    gPendingOwner = nullptr;
    gLastFrame = HostFrame();
    gFrameCount = 0;
}

bool HostFramePixelsWanted()
{
    const HostBackend* backend = HostCurrentBackend();
    return backend == nullptr || backend->WantsFramePixels();
}

bool HostFrameDrawWanted()
{
    HostBackend* backend = HostCurrentBackend();
    return backend == nullptr || backend->WantsFrameDrawn();
}

HostFrame& HostFrameForPresent(int width, int height)
{
    HostFinishPresentedFrame();
    gLastFrame.width = width;
    gLastFrame.height = height;
    gLastFrame.pixels.resize((size_t)width * (size_t)height * 4);
    return gLastFrame;
}

void HostCommitPresentedFrame()
{
    CountPresent();
    if (HostBackend* backend = HostCurrentBackend())
        backend->PresentFrame(gLastFrame);
}

namespace
{
// Asks the back end for its image without finishing a waiting present first.
bool BackendTarget(int width, int height, HostFrameTarget& target)
{
    HostBackend* backend = HostCurrentBackend();
    target = HostFrameTarget();
    if (backend == nullptr || width <= 0 || height <= 0 || !backend->FrameTarget(width, height, target))
        return false;
    // A back end offers an image of the frame's own size, or none.
    if (target.pixels == nullptr || target.width != width || target.height != height)
    {
        target = HostFrameTarget();
        return false;
    }
    return true;
}
}

bool HostFrameTargetFor(int width, int height, HostFrameTarget& target)
{
    HostFinishPresentedFrame();
    if (!BackendTarget(width, height, target))
        return false;
    gLastFrame.width = width;
    gLastFrame.height = height;
    gLastFrame.pixels.clear();
    return true;
}

void HostCommitFrameTarget()
{
    CountPresent();
    if (HostBackend* backend = HostCurrentBackend())
        backend->PresentFrameTarget();
}

void HostPresentFrameWithoutPixels(int width, int height)
{
    HostFinishPresentedFrame();
    CountPresent();
    gLastFrame.width = width;
    gLastFrame.height = height;
    // Dropped, not kept stale: a frame without pixels must not look like one that has them.
    gLastFrame.pixels.clear();
}

void HostDeferPresentedFrame(int width, int height, bool (*finish)(void* owner, const HostFrameTarget& into),
                             void* owner)
{
    HostFinishPresentedFrame();
    CountPresent();
    gLastFrame.width = width;
    gLastFrame.height = height;
    gPendingFinish = finish;
    gPendingOwner = owner;
}

void HostFinishPresentedFrame()
{
    if (gPendingFinish == nullptr)
        return;
    auto* finish = gPendingFinish;
    void* owner = gPendingOwner;
    gPendingFinish = nullptr;
    gPendingOwner = nullptr;
    HostFrameTarget into;
    if (BackendTarget(gLastFrame.width, gLastFrame.height, into))
    {
        gLastFrame.pixels.clear();
        if (finish(owner, into))
            HostCurrentBackend()->PresentFrameTarget();
        return;
    }
    gLastFrame.pixels.resize((size_t)gLastFrame.width * (size_t)gLastFrame.height * 4);
    into.pixels = gLastFrame.pixels.data();
    into.width = gLastFrame.width;
    into.height = gLastFrame.height;
    if (!finish(owner, into))
    {
        // The buffer holds no frame now; it must not pass for one.
        gLastFrame.pixels.clear();
        return;
    }
    if (HostBackend* backend = HostCurrentBackend())
        backend->PresentFrame(gLastFrame);
}

void HostDropPresentedFrame(void* owner)
{
    if (gPendingFinish == nullptr || gPendingOwner != owner)
        return;
    gPendingFinish = nullptr;
    gPendingOwner = nullptr;
    gLastFrame.pixels.clear();
}

bool HostWriteFramePNG(const HostFrame& frame, const std::string& path, std::string* error)
{
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() != (size_t)frame.width * (size_t)frame.height * 4)
        return Fail(error, "no frame to write");
    PngWriteState state;
    state.file = fopen(path.c_str(), "wb");
    if (state.file == nullptr)
        return Fail(error, "cannot open " + path);
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (state.png == nullptr)
        return Fail(error, "libpng unavailable");
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
        return Fail(error, "libpng unavailable");
    // The file holds what the screen shows: a display takes no alpha from the frame, and the alpha the drawing
    // left (below one where blended layers wrote it) would wash the picture out in a viewer.
    std::vector<uint8_t> opaque(frame.pixels.begin(), frame.pixels.end());
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    std::vector<png_bytep> rows((size_t)frame.height);
    for (int y = 0; y < frame.height; ++y)
        rows[(size_t)y] = opaque.data() + (size_t)y * (size_t)frame.width * 4;
    if (!WritePngRows(state.png, state.info, state.file, frame.width, frame.height, rows.data()))
        return Fail(error, "cannot write " + path);
    return true;
}
