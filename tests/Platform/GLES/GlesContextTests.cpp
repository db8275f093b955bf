// Headless rendering contexts: creation, current per thread, drawable storage, present and read-back.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <thread>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/Frame.h"

namespace
{
struct RenderTarget
{
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};

RenderTarget MakeTarget(GlesContext& context, GlesDrawable& drawable)
{
    RenderTarget target;
    glGenFramebuffers(1, &target.framebuffer);
    glGenRenderbuffers(1, &target.renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    EXPECT_TRUE(context.RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable));
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.renderbuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    return target;
}

const uint8_t* PixelAt(const HostFrame& frame, int x, int y)
{
    return frame.pixels.data() + ((size_t)y * (size_t)frame.width + (size_t)x) * 4;
}
}

class GlesContextTest : public ::testing::TestWithParam<int>
{
};

TEST_P(GlesContextTest, ClearedRenderbufferIsPresentedAndReadBack)
{
    std::string error;
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam(), nullptr, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_EQ(context->Api(), GetParam());
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    EXPECT_EQ(GlesContext::Current(), context.get());

    GlesDrawable drawable;
    drawable.pixelWidth = 8;
    drawable.pixelHeight = 4;
    RenderTarget target = MakeTarget(*context, drawable);
    GLint width = 0, height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);

    // Red everywhere, then green on the top row (GL row 3) only: read-back must put it first.
    glViewport(0, 0, 8, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 3, 8, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    HostResetPresentedFrames();
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(drawable.presentedFrames, 1);
    EXPECT_EQ(HostPresentedFrameCount(), 1);
    const HostFrame& frame = HostLastPresentedFrame();
    ASSERT_EQ(frame.width, 8);
    ASSERT_EQ(frame.height, 4);
    const uint8_t* top = PixelAt(frame, 5, 0);
    const uint8_t* bottom = PixelAt(frame, 5, 3);
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::vector<int>{255, 0, 0, 255}));
    // The framebuffer binding the caller had is restored after the read-back.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ((GLuint)bound, target.framebuffer);

    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    EXPECT_TRUE(GlesContext::SetCurrent(nullptr));
}

// A back end that shows frames (as a window does) or neither shows nor keeps them.
class FrameTakingBackend : public HostBackend
{
public:
    explicit FrameTakingBackend(bool wantsPixels) : m_WantsPixels(wantsPixels) {}
    const char* Name() const override { return "test"; }
    int Run(HostApplication&) override { return 0; }
    void PresentFrame(const HostFrame& frame) override { shown.push_back(frame.pixels.data()); }
    bool WantsFramePixels() const override { return m_WantsPixels; }
    std::vector<const uint8_t*> shown;

private:
    bool m_WantsPixels;
};

TEST_P(GlesContextTest, PresentReadsBackOnlyForABackEndThatTakesThePixelsIntoOneBuffer)
{
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GlesDrawable drawable;
    drawable.pixelWidth = 6;
    drawable.pixelHeight = 3;
    RenderTarget target = MakeTarget(*context, drawable);
    glViewport(0, 0, 6, 3);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    HostResetPresentedFrames();

    FrameTakingBackend headless(false);
    HostSetCurrentBackend(&headless);
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(drawable.presentedFrames, 1);
    EXPECT_EQ(HostPresentedFrameCount(), 1);
    EXPECT_EQ(HostLastPresentedFrame().width, 6);
    EXPECT_EQ(HostLastPresentedFrame().height, 3);
    EXPECT_TRUE(HostLastPresentedFrame().pixels.empty()) << "no read-back when nothing takes the frame";
    EXPECT_TRUE(headless.shown.empty());

    FrameTakingBackend window(true);
    HostSetCurrentBackend(&window);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    HostSetCurrentBackend(nullptr);
    EXPECT_EQ(HostPresentedFrameCount(), 3);
    ASSERT_EQ(window.shown.size(), 2u);
    EXPECT_EQ(window.shown[0], window.shown[1]) << "both frames went through the one reused buffer";
    EXPECT_EQ(window.shown[1], HostLastPresentedFrame().pixels.data());
    const HostFrame& frame = HostLastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 6u * 3u * 4u);
    const uint8_t* corner = PixelAt(frame, 5, 2);
    EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}), (std::vector<int>{255, 255, 0, 255}))
        << "the second frame's own pixels";

    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    EXPECT_TRUE(GlesContext::SetCurrent(nullptr));
}

// Frames that nothing takes are not flushed: their rendering still lands, in order, before the first frame
// whose pixels are read back.
TEST_P(GlesContextTest, FramesPresentedWithoutPixelsStillRenderBeforeALaterReadBack)
{
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GlesDrawable drawable;
    drawable.pixelWidth = 4;
    drawable.pixelHeight = 4;
    RenderTarget target = MakeTarget(*context, drawable);
    glViewport(0, 0, 4, 4);
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    FrameTakingBackend headless(false);
    HostSetCurrentBackend(&headless);
    const float kColours[][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    for (const auto& colour : kColours)
    {
        glClearColor(colour[0], colour[1], colour[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    }
    // The next frame draws one white pixel over the green of the last one, and is taken.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 1, 1);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    FrameTakingBackend window(true);
    HostSetCurrentBackend(&window);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    HostSetCurrentBackend(nullptr);
    EXPECT_EQ(drawable.presentedFrames, 4);
    const HostFrame& frame = HostLastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 4u * 4u * 4u);
    // Frames are top row first: GL row 2 of 4 is frame row 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = PixelAt(frame, x, y);
            const bool white = x == 1 && y == 1;
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                      (white ? std::vector<int>{255, 255, 255, 255} : std::vector<int>{0, 255, 0, 255}))
                << x << "," << y;
        }
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    EXPECT_TRUE(GlesContext::SetCurrent(nullptr));
}

// With deferred read-backs a present only hands the frame on: the back end gets it, with the presented
// frame's own pixels, when the next frame is about to draw (HostFinishPresentedFrame), or when the last frame
// is asked for; a frame drawn after that finish does not change what was presented.
TEST_P(GlesContextTest, DeferredPresentsAreReadBackBeforeTheNextFrameDraws)
{
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GlesDrawable drawable;
    drawable.pixelWidth = 4;
    drawable.pixelHeight = 2;
    RenderTarget target = MakeTarget(*context, drawable);
    glViewport(0, 0, 4, 2);
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    HostResetPresentedFrames();
    FrameTakingBackend window(true);
    HostSetCurrentBackend(&window);
    GlesContext::SetDeferredReadBack(true);

    auto firstPixel = [](const HostFrame& frame)
    {
        return frame.pixels.size() < 4
                   ? std::vector<int>{}
                   : std::vector<int>{frame.pixels[0], frame.pixels[1], frame.pixels[2], frame.pixels[3]};
    };
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(drawable.presentedFrames, 1);
    EXPECT_EQ(HostPresentedFrameCount(), 1) << "counted at the present";
    EXPECT_TRUE(window.shown.empty()) << "not read back yet";
    HostFinishPresentedFrame();
    ASSERT_EQ(window.shown.size(), 1u);
    // The next frame draws blue; the presented frame stays red.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(firstPixel(HostLastPresentedFrame()), (std::vector<int>{255, 0, 0, 255}));
    HostFinishPresentedFrame();
    EXPECT_EQ(window.shown.size(), 1u) << "a finished frame is not handed on twice";

    // The blue frame, asked for before anything finished it, is read when asked.
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(HostPresentedFrameCount(), 2);
    EXPECT_EQ(firstPixel(HostLastPresentedFrame()), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(window.shown.size(), 2u);

    // Two presents with nothing finishing the first between them: the first is handed on (with the pixels
    // the buffer has by then), the second is still read back as its own.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_EQ(HostPresentedFrameCount(), 4);
    EXPECT_EQ(window.shown.size(), 3u);
    EXPECT_EQ(firstPixel(HostLastPresentedFrame()), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(window.shown.size(), 4u);

    // A context going away with a present pending leaves a frame without pixels, not stale ones.
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    GlesContext::SetDeferredReadBack(false);
    EXPECT_EQ(window.shown.size(), 5u) << "turning deferral off finishes the pending present";
    GlesContext::SetDeferredReadBack(true);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    context.reset();
    EXPECT_TRUE(HostLastPresentedFrame().pixels.empty());
    EXPECT_EQ(HostLastPresentedFrame().width, 4);
    EXPECT_EQ(window.shown.size(), 5u);
    GlesContext::SetDeferredReadBack(false);
    HostSetCurrentBackend(nullptr);
    HostResetPresentedFrames();
    GlesContext::SetCurrent(nullptr);
}

// A back end that keeps a copy of every frame it is shown.
class FrameCopyingBackend : public HostBackend
{
public:
    const char* Name() const override { return "copies"; }
    int Run(HostApplication&) override { return 0; }
    void PresentFrame(const HostFrame& frame) override { frames.push_back(frame); }
    std::vector<HostFrame> frames;
};

// Deferred presents, each finished as the next frame begins and then drawn over (as the player draws): the
// back end is shown every frame once, in order, each with its own pixels the right way up (its top row is
// the GL framebuffer's last), and the last one when it is asked for.
TEST_P(GlesContextTest, DeferredPresentsDrawnOverKeepTheirOwnPixelsInOrder)
{
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GlesDrawable drawable;
    drawable.pixelWidth = 6;
    drawable.pixelHeight = 4;
    RenderTarget target = MakeTarget(*context, drawable);
    glViewport(0, 0, 6, 4);
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    HostResetPresentedFrames();
    FrameCopyingBackend window;
    HostSetCurrentBackend(&window);
    GlesContext::SetDeferredReadBack(true);

    // Frame k: all of it (20k, 255 - 40k, 100) but for its top row (GL row 3), (7k, 30, 250 - 9k).
    const int frames = 5;
    auto below = [](int k) { return std::vector<int>{20 * k, 255 - 40 * k, 100, 255}; };
    auto top = [](int k) { return std::vector<int>{7 * k, 30, 250 - 9 * k, 255}; };
    auto pixel = [](const HostFrame& frame, int x, int y)
    {
        const uint8_t* p = PixelAt(frame, x, y);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    for (int k = 0; k < frames; ++k)
    {
        HostFinishPresentedFrame();
        EXPECT_EQ(window.frames.size(), (size_t)k);
        const std::vector<int> b = below(k), t = top(k);
        glClearColor(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 3, 6, 1);
        glClearColor(t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
        EXPECT_EQ(HostPresentedFrameCount(), k + 1);
        EXPECT_EQ(window.frames.size(), (size_t)k) << "no frame is read at its own present";
    }
    const HostFrame& last = HostLastPresentedFrame();
    ASSERT_EQ(window.frames.size(), (size_t)frames);
    EXPECT_EQ(last.pixels, window.frames.back().pixels);
    for (int k = 0; k < frames; ++k)
    {
        SCOPED_TRACE("frame " + std::to_string(k));
        const HostFrame& frame = window.frames[(size_t)k];
        ASSERT_EQ(frame.width, 6);
        ASSERT_EQ(frame.height, 4);
        ASSERT_EQ(frame.pixels.size(), 6u * 4u * 4u);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(pixel(frame, x, y), y == 0 ? top(k) : below(k)) << x << "," << y;
    }
    GlesContext::SetDeferredReadBack(false);
    HostSetCurrentBackend(nullptr);
    HostResetPresentedFrames();
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    EXPECT_TRUE(GlesContext::SetCurrent(nullptr));
}

// A back end with an image of its own (a window's pixels) at one size, in R G B A or B G R x byte order.
class ImageBackend : public HostBackend
{
public:
    ImageBackend(int width, int height, bool bgra)
        : image((size_t)width * (size_t)height * 4, 0x11), m_Width(width), m_Height(height), m_Bgra(bgra)
    {
    }
    const char* Name() const override { return "image"; }
    int Run(HostApplication&) override { return 0; }
    bool FrameTarget(int width, int height, HostFrameTarget& target) override
    {
        if (width != m_Width || height != m_Height)
            return false;
        target.pixels = image.data();
        target.width = width;
        target.height = height;
        target.bgra = m_Bgra;
        return true;
    }
    void PresentFrameTarget() override { ++imagesShown; }
    void PresentFrame(const HostFrame& frame) override { framesShown.push_back(frame); }
    std::vector<uint8_t> image;
    int imagesShown = 0;
    std::vector<HostFrame> framesShown;

private:
    int m_Width, m_Height;
    bool m_Bgra;
};

// Pixel x, y (top row first) of a width-wide image of four bytes a pixel.
std::vector<int> ImagePixel(const std::vector<uint8_t>& image, int width, int x, int y)
{
    const uint8_t* p = image.data() + ((size_t)y * (size_t)width + (size_t)x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A back end that offers its own image of the frame's size gets the frame read straight into it, in the
// image's byte order and top row first, at once or when a deferred present is finished; the host keeps the
// frame's size and no pixels of its own. A frame of another size goes the usual way, as an RGBA frame.
TEST_P(GlesContextTest, PresentReadsIntoTheBackEndsOwnImageInItsByteOrder)
{
    std::unique_ptr<GlesContext> context = GlesContext::Create(GetParam());
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GlesDrawable drawable;
    drawable.pixelWidth = 5;
    drawable.pixelHeight = 3;
    RenderTarget target = MakeTarget(*context, drawable);
    glViewport(0, 0, 5, 3);
    // Orange (255, 128, 0) below, with the GL row 2 (the frame's top row) a blue-green (0, 64, 255).
    auto draw = []
    {
        glClearColor(1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 2, 5, 1);
        glClearColor(0.0f, 64.0f / 255.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    draw();
    glBindRenderbuffer(GL_RENDERBUFFER, target.renderbuffer);
    for (const bool deferred : {false, true})
        for (const bool bgra : {true, false})
        {
            SCOPED_TRACE(std::string(deferred ? "deferred, " : "at once, ") + (bgra ? "BGRA" : "RGBA"));
            HostResetPresentedFrames();
            ImageBackend window(5, 3, bgra);
            HostSetCurrentBackend(&window);
            GlesContext::SetDeferredReadBack(deferred);
            ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
            HostFinishPresentedFrame();
            EXPECT_EQ(window.imagesShown, 1);
            EXPECT_TRUE(window.framesShown.empty());
            EXPECT_EQ(HostPresentedFrameCount(), 1);
            EXPECT_EQ(HostLastPresentedFrame().width, 5);
            EXPECT_EQ(HostLastPresentedFrame().height, 3);
            EXPECT_TRUE(HostLastPresentedFrame().pixels.empty()) << "the back end holds the pixels";
            const std::vector<int> top = bgra ? std::vector<int>{255, 64, 0} : std::vector<int>{0, 64, 255};
            const std::vector<int> below = bgra ? std::vector<int>{0, 128, 255} : std::vector<int>{255, 128, 0};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                {
                    std::vector<int> pixel = ImagePixel(window.image, 5, x, y);
                    pixel.resize(3);
                    EXPECT_EQ(pixel, y == 0 ? top : below) << x << "," << y;
                }
            GlesContext::SetDeferredReadBack(false);
            HostSetCurrentBackend(nullptr);
        }

    // An image of another size is not written: the frame goes out as RGBA pixels of its own.
    HostResetPresentedFrames();
    ImageBackend other(4, 3, true);
    HostSetCurrentBackend(&other);
    ASSERT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    HostSetCurrentBackend(nullptr);
    EXPECT_EQ(other.imagesShown, 0);
    EXPECT_EQ(other.image, std::vector<uint8_t>(4 * 3 * 4, 0x11));
    ASSERT_EQ(other.framesShown.size(), 1u);
    ASSERT_EQ(other.framesShown[0].pixels.size(), 5u * 3u * 4u);
    EXPECT_EQ((std::vector<int>{other.framesShown[0].pixels[0], other.framesShown[0].pixels[1],
                                other.framesShown[0].pixels[2]}),
              (std::vector<int>{0, 64, 255}));
    HostResetPresentedFrames();
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.renderbuffer);
    EXPECT_TRUE(GlesContext::SetCurrent(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Apis, GlesContextTest, ::testing::Values(2, 3));

TEST(GlesContext, UnsupportedApiIsRefusedWithAReason)
{
    std::string error;
    EXPECT_EQ(GlesContext::Create(1, nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(GlesContext::Create(4, nullptr, &error), nullptr);
}

TEST(GlesContext, PresentWithoutDrawableStorageFails)
{
    auto context = GlesContext::Create(2);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 4, 4);
    EXPECT_FALSE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    GlesDrawable empty;
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &empty));
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GlesDrawable drawable;
    drawable.pixelWidth = drawable.pixelHeight = 4;
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable)) << "nothing bound";
    glDeleteRenderbuffers(1, &renderbuffer);
    GlesContext::SetCurrent(nullptr);
}

TEST(GlesContext, CurrentIsPerThreadAndShareGroupsShareObjects)
{
    auto first = GlesContext::Create(2);
    ASSERT_NE(first, nullptr);
    auto shared = GlesContext::Create(2, first.get());
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(GlesContext::SetCurrent(first.get()));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glFinish();

    GlesContext* seenOnOtherThread = first.get();
    bool sharedSeesTexture = false;
    std::thread worker(
        [&]
        {
            seenOnOtherThread = GlesContext::Current();
            if (GlesContext::SetCurrent(shared.get()))
            {
                sharedSeesTexture = glIsTexture(texture) == GL_TRUE;
                GlesContext::SetCurrent(nullptr);
            }
        });
    worker.join();
    EXPECT_EQ(seenOnOtherThread, nullptr);
    EXPECT_TRUE(sharedSeesTexture);
    EXPECT_EQ(GlesContext::Current(), first.get());
    glDeleteTextures(1, &texture);
    GlesContext::SetCurrent(nullptr);
}
