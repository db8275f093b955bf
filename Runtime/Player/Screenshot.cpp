// The screenshot request, its capture on the main thread and the store thread.
#include "Runtime/Player/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/Threads/PosixThread.h"

namespace
{
// Turns a pending request into a PNG file in two stages. The main thread reads the window back,
// once or as n × n shifted passes woven into a larger image, and moves the pixels into a job. The
// store thread owns that job, drops the alpha, encodes and writes. Request, hooks and thread
// handle are globals without a lock, so everything except the thread body must stay on the main
// thread.
struct ScreenshotRequest
{
    std::unique_ptr<std::string> fileName;
    int superSize = 0;
};

// Pixels bottom row first, as the device reads them back.
struct ScreenshotImage
{
    int width = 0;
    int height = 0;
    TextureFormat format = kTexFormatRGBA32;
    std::vector<uint8_t> pixels;
};

struct ScreenshotStoreJob
{
    std::string fileName;
    ScreenshotImage image;
};

ScreenshotRequest gRequest;
ScreenshotPassRenderer gPassRenderer = nullptr;
ScreenshotPassesFinished gPassesFinished = nullptr;
PosixThread gStoreThread;
// True while a thread still has to be joined, not while it is writing: it stays set after the file
// is done.
bool gStoreRunning = false;

void* StoreScreenshotThreadMain(void* argument)
{
    std::unique_ptr<ScreenshotStoreJob> job(static_cast<ScreenshotStoreJob*>(argument));
    ScreenshotImage& image = job->image;
    // RGBA to RGB in place, at the same size.
    const size_t count = (size_t)image.width * (size_t)image.height;
    // Ascending order makes the in-place copy work: the write position 3p + c never passes the
    // read position 4p + c. Pixel 1 moves from bytes 4-6 to 3-5 before pixel 2 is read from 8-10.
    for (size_t p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c)
            image.pixels[p * 3 + c] = image.pixels[p * 4 + c];
    image.pixels.resize(count * 3);
    image.format = kTexFormatRGB24;
    std::vector<uint8_t> png;
    bool stored = ConvertImageToPNGFile(
        ImageView(image.width, image.height, image.width * 3, kTexFormatRGB24, image.pixels.data()), png);
    std::string reason = "the PNG could not be encoded";
    if (stored)
    {
        // Cleared so a leftover code from an earlier call is not reported; a short write that sets
        // none gives the fixed text.
        errno = 0;
        FILE* file = fopen(job->fileName.c_str(), "wb");
        stored = file != nullptr && fwrite(png.data(), 1, png.size(), file) == png.size();
        // Buffered bytes may reach the file only at the close, so a failing close counts as a
        // failed store.
        if (file != nullptr && fclose(file) != 0)
            stored = false;
        reason = errno != 0 ? strerror(errno) : "the write was cut short";
    }
    if (!stored)
    {
        // The log entry is the engine's fixed text; the file and the reason go beside it for whoever asked.
        fprintf(stderr, "Screenshot: '%s' could not be written: %s\n", job->fileName.c_str(), reason.c_str());
        ErrorString("Failed to store screen shot");
    }
    return nullptr;
}

bool ReadWindow(const Rectf& window, ScreenshotImage& image)
{
    image.width = (int)window.width;
    image.height = (int)window.height;
    if (image.width <= 0 || image.height <= 0 || !IsGfxDevice())
        return false;
    image.pixels.assign((size_t)image.width * (size_t)image.height * 4, 0);
    return GetGfxDevice().CaptureScreenshot((int)window.x, (int)window.y, image.width, image.height,
                                            image.pixels.data());
}
}

void RequestScreenshot(const std::string& fileName, int superSize)
{
    gRequest.fileName = std::make_unique<std::string>(fileName);
    gRequest.superSize = superSize;
}

bool IsScreenshotRequested() { return gRequest.fileName != nullptr; }

void SetScreenshotPassRenderer(ScreenshotPassRenderer renderer, ScreenshotPassesFinished finished)
{
    gPassRenderer = renderer;
    gPassesFinished = finished;
}

void WaitForScreenshotStore()
{
    if (gStoreRunning)
        gStoreThread.Join();
    gStoreRunning = false;
}

void CaptureScreenshot()
{
    if (gRequest.fileName == nullptr)
        return;
    const int n = gRequest.superSize;
    const Rectf& window = GetRenderManager().GetWindowRect();
    auto job = std::make_unique<ScreenshotStoreJob>();
    bool captured = false;
    if (n < 2)
        captured = ReadWindow(window, job->image);
    else
    {
        ScreenshotImage tile;
        ScreenshotImage& result = job->image;
        result.width = n * (int)window.width;
        result.height = n * (int)window.height;
        // Checked before allocating: at most 2^28 pixels, 1 GiB at four bytes each. A 1920 × 1080
        // window with n = 4 gives 7680 × 4320, about 33 million, and passes.
        captured = result.width > 0 && result.height > 0 && (size_t)result.width * (size_t)result.height <= (1u << 28);
        if (captured)
            result.pixels.assign((size_t)result.width * (size_t)result.height * 4, 0);
        for (int j = 0; captured && j < n; ++j)
            for (int i = 0; captured && i < n; ++i)
            {
                if (gPassRenderer != nullptr)
                    gPassRenderer(i, j, n);
                captured = ReadWindow(window, tile);
                for (int y = 0; captured && y < tile.height; ++y)
                    for (int x = 0; x < tile.width; ++x)
                    {
                        const uint8_t* from = &tile.pixels[((size_t)y * tile.width + x) * 4];
                        // Pass (i, j) fills every n-th column from i and every n-th row from j, so
                        // passes interleave without overlap. With n = 2, tile pixel (3, 1) of pass
                        // (1, 0) lands at (7, 2).
                        uint8_t* to = &result.pixels[((size_t)(y * n + j) * result.width + (x * n + i)) * 4];
                        for (int c = 0; c < 4; ++c)
                            to[c] = from[c];
                    }
            }
        if (gPassRenderer != nullptr && gPassesFinished != nullptr)
            gPassesFinished();
    }
    if (captured)
    {
        job->fileName = *gRequest.fileName;
        // One thread object serves all jobs, so the earlier one is joined before Create reuses it;
        // a slow write blocks the main thread here.
        WaitForScreenshotStore();
        ScreenshotStoreJob* owned = job.release();
        gStoreThread.Create(&StoreScreenshotThreadMain, owned, 0, -1, 2);
        gStoreRunning = gStoreThread.HasHandle();
        if (!gStoreRunning)
        {
            delete owned;
            ErrorString("Failed to store screen shot");
        }
    }
    else
        ErrorString("Failed to capture screen shot");
    // Cleared after a failure too, so a failed capture is not tried again at the next present.
    gRequest.fileName.reset();
    gRequest.superSize = 0;
}
