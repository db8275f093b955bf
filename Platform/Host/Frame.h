// Presented frames: the back end keeps the last one, counts them and can write it as PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Leaves new elements default-initialised (for bytes: not written), so sizing a frame buffer costs no pass
// over it; read-back overwrites every byte anyway.
template <class T>
struct HostUninitializedAllocator : std::allocator<T>
{
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind
    {
        using other = HostUninitializedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using HostFramePixels = std::vector<uint8_t, HostUninitializedAllocator<uint8_t>>;

struct HostFrame
{
    int width = 0;
    int height = 0;
    // RGBA8, top row first; empty for a frame presented without its pixels.
    HostFramePixels pixels;
};

// Hands a frame to the running back end and keeps it as the last frame. Main thread only.
void HostPresentFrame(HostFrame frame);
const HostFrame& HostLastPresentedFrame();
long HostPresentedFrameCount();
void HostResetPresentedFrames();

// Whether presented frames must carry their pixels: while no back end runs (frames presented directly, as in
// tests), or when the running back end takes them (a window; a headless run that writes VORNA_HEADLESS_PNG).
// A presenter that is told no skips the read-back and calls HostPresentFrameWithoutPixels.
bool HostFramePixelsWanted();
// Asked once per frame by the player: whether this frame is drawn and presented (true while no back end
// runs, and for every frame of a back end that shows them all) or only updated.
bool HostFrameDrawWanted();
// The last frame's own storage, sized for the next present: width x height RGBA8, reused while the size
// stays, its bytes unspecified until the caller fills them. Follow with HostCommitPresentedFrame.
HostFrame& HostFrameForPresent(int width, int height);
// Counts the frame filled through HostFrameForPresent and hands it to the back end.
void HostCommitPresentedFrame();
// Counts a frame of that size whose pixels nobody takes; the last frame keeps the size and no pixels.
void HostPresentFrameWithoutPixels(int width, int height);
// A back end's own image that a present may read a frame straight into: the window's pixels, shown as they
// lie, so the frame is neither copied nor converted again. Width x height, rows of width * 4 bytes, top row
// first, each pixel R, G, B, A (or, `bgra`, B, G, R and a byte the window ignores).
struct HostFrameTarget
{
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool bgra = false;
};
// Whether the running back end offers its own image for a frame of width x height. When it does, the last
// frame keeps the size and no pixels (the back end holds them), and the caller fills `target` and follows
// with HostCommitFrameTarget; when not, it presents through HostFrameForPresent as before.
bool HostFrameTargetFor(int width, int height, HostFrameTarget& target);
// Counts the frame read into the back end's image and has the back end show it.
void HostCommitFrameTarget();
// A present whose pixels the rasteriser is still drawing: the frame is counted now and its pixels are read
// (by `finish`, into the last frame's storage, sized width x height) only when first needed, so the next
// frame's update runs while the rasteriser draws this one. HostFinishPresentedFrame does it: the player calls
// it before the next frame draws; HostLastPresentedFrame and the next present call it first. `finish` writes
// the pixels into `into`: the back end's own image where it offers one (HostFrameTargetFor), else the last
// frame's storage. The back end gets the frame then. `finish` answering false leaves the frame without pixels.
void HostDeferPresentedFrame(int width, int height, bool (*finish)(void* owner, const HostFrameTarget& into),
                             void* owner);
void HostFinishPresentedFrame();
// Forgets a deferred present of `owner` (its pixels are gone): the last frame keeps its size and no pixels.
void HostDropPresentedFrame(void* owner);

// Writes the frame as an 8-bit RGBA PNG, opaque as a display shows it. Answers false (with a reason in `error`) on failure.
bool HostWriteFramePNG(const HostFrame& frame, const std::string& path, std::string* error = nullptr);
