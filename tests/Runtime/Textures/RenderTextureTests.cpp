// RenderTexture on a recording device: the checks of Create in their order, size halving, the depth buffer a
// depth render texture gets, memory accounting, the frozen description, the active target bookkeeping and
// release, the global texture property, and the stored form.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Interfaces/PlayerSettingsColorSpace.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// Drives render textures through a whole life (description, creation, activation, release,
// storing) against a device that records calls, and judges them by return values, captured log
// text and recorded calls. The fixture installs its device globally, widens the global
// capabilities and owns each texture that Make hands out; a test then switches single capabilities
// off to reach one refusal at a time. Because a created texture refuses changes to its
// description, the tests set sizes, formats and sampling before Create. Capabilities and device
// pointers are put back by TearDown, while the colour space service and the never-flipped flag are
// global too and are reset by the tests that set them.
struct TestRenderTexture : RenderTexture
{
    TestRenderTexture() : RenderTexture(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
};

class RenderTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy is taken before the first change, since TearDown writes the whole structure
        // back and later tests would otherwise inherit these values.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.hasRenderToTexture = true;
        // A limit this small lets the tests go past it with modest sizes such as 300 and 512.
        gGraphicsCaps.maxRenderTextureSize = 256;
        gGraphicsCaps.npotRT = 2;
        gGraphicsCaps.supportsRenderTextureFormat[0] = true;
        gGraphicsCaps.supportsRenderTextureFormat[1] = true;
        gGraphicsCaps.hasRenderTextureMips = true;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The textures are destroyed while the device is still installed; once the pointers are
        // null there is no device left to release their surfaces on.
        m_Textures.clear();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }
    // Only describes a texture: nothing is made on the device until Create or SetActive. The
    // returned reference stays valid across later calls, because the vector holds pointers and its
    // growth moves those, not the textures.
    TestRenderTexture& Make(int width, int height)
    {
        m_Textures.push_back(std::make_unique<TestRenderTexture>());
        TestRenderTexture& rt = *m_Textures.back();
        rt.SetWidth(width);
        rt.SetHeight(height);
        return rt;
    }
    GraphicsCaps m_SavedCaps;
    RecordingGfxDevice m_Device;
    std::vector<std::unique_ptr<TestRenderTexture>> m_Textures;
};
} // namespace

TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMakeAndHalvesPowerOfTwoSizes)
{
    // One capture spans the whole test, so each count of 1 also shows that no later step logs the
    // same message again.
    LogCapture log;
    // 300 is over the limit of 256 and is not a power of two, so it is refused instead of halved.
    TestRenderTexture& tooLarge = Make(300, 200);
    EXPECT_FALSE(tooLarge.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: requested size is too large."), 1);
    EXPECT_FALSE(tooLarge.IsCreated());
    // Both sides are powers of two, so one halving brings 512 to 256, which is exactly the limit
    // and is accepted. The new size is written back into the description.
    TestRenderTexture& halved = Make(512, 512);
    EXPECT_TRUE(halved.Create());
    EXPECT_EQ(halved.GetWidth(), 256);
    EXPECT_EQ(halved.GetHeight(), 256);
    EXPECT_TRUE(halved.IsCreated());

    TestRenderTexture& empty = Make(0, 16);
    gGraphicsCaps.supportsRenderTextureFormat[0] = false; // the size check comes first
    EXPECT_FALSE(empty.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: width & height must be larger than 0"), 1);
    EXPECT_EQ(log.Count("format unsupported"), 0);
    // With a valid size, the format that is still switched off is now what stops Create.
    EXPECT_FALSE(Make(16, 16).Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: format unsupported."), 1);
    gGraphicsCaps.supportsRenderTextureFormat[0] = true;

    // Each side is a power of two but they differ, which a cube map (dimension 4) may not have.
    // AwakeAfterLoad then raises the height from 128 to the width of 256, so the next Create
    // passes the shape check and stops at the missing cube map support.
    TestRenderTexture& cube = Make(256, 128);
    cube.SetDimension(4);
    EXPECT_FALSE(cube.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: cube maps must be power of two and width must match height"), 1);
    cube.AwakeAfterLoad(0);
    EXPECT_EQ(cube.GetHeight(), 256);
    EXPECT_FALSE(cube.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: cubemap not supported."), 1);

    // 100 is not a power of two while 64 is; one such side is enough for a refusal. The volume
    // texture below is 16 x 16 so that it gets past this check and reaches its own.
    gGraphicsCaps.npotRT = 0;
    EXPECT_FALSE(Make(100, 64).Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: non-power-of-two sizes not supported."), 1);
    TestRenderTexture& volume = Make(16, 16);
    volume.SetDimension(3);
    EXPECT_FALSE(volume.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create failed: volume texture not supported."), 1);

    gGraphicsCaps.hasRenderToTexture = false;
    EXPECT_FALSE(Make(16, 16).Create());
    // The halved texture was created above and never released, yet EnsureCreated still returns
    // null, because the device capability alone decides here.
    EXPECT_EQ(RenderTexture::EnsureCreated(&halved), nullptr);
}

TEST_F(RenderTextureTest, MemoryIsChargedWhileCreatedAndDepthTexturesGetADepthBuffer)
{
    // 256 x 256 RGBA8 with a chain and 24-bit depth: 262144 + 262144 / 3 colour bytes, 262144 depth bytes.
    EXPECT_EQ(GetRenderTextureMemorySize(256, 256, 1, 0, 2, 2, true), 262144 + 87381 + 262144);
    // A cube map counts six faces: 16 * 16 * 4 * 6 = 6144 bytes, with no depth.
    EXPECT_EQ(GetRenderTextureMemorySize(16, 16, 1, 0, 0, 4, false), 16 * 16 * 4 * 6);
    // The three slices multiply only the colour part: 16 * 16 * 8 * 3 = 6144, plus a single 16-bit
    // depth layer of 512, gives 6656.
    EXPECT_EQ(GetRenderTextureMemorySize(16, 16, 3, 2, 1, 3, false), 16 * 16 * 8 * 3 + 16 * 16 * 2);
    TestRenderTexture& rt = Make(64, 64);
    rt.SetAntiAliasing(2);
    // The counter is global, so the test compares differences and does not expect it to start at
    // zero.
    const int64_t before = GetRenderTextureBytes();
    ASSERT_TRUE(rt.Create());
    // Two samples double colour and depth alike: 2 * (16384 + 16384) = 65536 bytes. The depth
    // share comes from the default depth format, as the test sets none.
    EXPECT_EQ(GetRenderTextureBytes() - before, 2 * (64 * 64 * 4 + 64 * 64 * 4));
    EXPECT_EQ(rt.GetChargedMemorySize(), 2 * (64 * 64 * 4 + 64 * 64 * 4));
    rt.Release();
    EXPECT_EQ(GetRenderTextureBytes(), before);

    gGraphicsCaps.hasNativeDepthTexture = true;
    TestRenderTexture& depth = Make(32, 32);
    depth.SetColorFormat(kRTFormatDepth);
    // Asking for no depth buffer contradicts the depth colour format. Create does not fail on
    // this: it logs the change and rewrites the description to depth format 1, which the getter
    // then reports.
    depth.SetDepthFormat(0);
    LogCapture log;
    ASSERT_TRUE(depth.Create());
    EXPECT_EQ(log.Count("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                        "Changing to a 16 bit depth buffer."),
              1);
    EXPECT_EQ(depth.GetDepthFormat(), 1);
    EXPECT_EQ(depth.GetSettings().m_Aniso, 0);
    // No colour bytes for a native depth texture: only the 16-bit depth.
    EXPECT_EQ(depth.GetChargedMemorySize(), 32 * 32 * 2);
}

TEST_F(RenderTextureTest, TheDescriptionIsFrozenWhileCreated)
{
    TestRenderTexture& rt = Make(64, 64);
    LogCapture log;
    // 3 is not one of the accepted sample counts, so the old value of 1 stays. This happens before
    // creation and is a different refusal from the frozen one below.
    rt.SetAntiAliasing(3);
    EXPECT_EQ(log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
    EXPECT_EQ(rt.GetAntiAliasing(), 1);
    rt.SetMipMap(true);
    EXPECT_TRUE(rt.HasMipMap());
    ASSERT_TRUE(rt.Create());
    // The setters fall into two groups. Width, colour format, depth format and sRGB mode log
    // whenever the texture is created; anti-aliasing and mipmap mode compare first and stay silent
    // on an equal value. So the single anti-aliasing message comes from the later change to 4.
    rt.SetWidth(64); // refused even when unchanged
    rt.SetColorFormat(0);
    rt.SetDepthFormat(2);
    rt.SetSRGBReadWrite(false);
    rt.SetAntiAliasing(1); // equal: nothing
    rt.SetMipMap(true);    // equal: nothing
    rt.SetAntiAliasing(4);
    EXPECT_EQ(log.Count("Resizing of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(log.Count("Changing format of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(log.Count("Setting depth of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(log.Count("Changing srgb mode of render texture that is loaded not supported!"), 1);
    EXPECT_EQ(log.Count("Setting anti-aliasing of already created render texture is not supported!"), 1);
    EXPECT_EQ(log.Count("mipmap mode"), 0);
    EXPECT_EQ(rt.GetAntiAliasing(), 1);

    // A loaded render texture is brought into range.
    TestRenderTexture& loaded = Make(100, 0);
    // Awakening lifts the zero height to 1 and sets the wrap mode to clamp; the width of 100 is
    // already in range.
    loaded.AwakeAfterLoad(0);
    EXPECT_EQ(loaded.GetHeight(), 1);
    EXPECT_EQ(loaded.GetSettings().m_WrapMode, kTexWrapClamp);
}

TEST_F(RenderTextureTest, SetActiveTracksTheTargetAndReleasingTheActiveOneClearsIt)
{
    TestRenderTexture& rt = Make(32, 16);
    rt.AwakeAfterLoad(4);
    ASSERT_TRUE(RenderTexture::SetActive(&rt));
    EXPECT_TRUE(rt.IsCreated()) << "made on demand";
    EXPECT_EQ(GetActiveRenderTexture(), &rt);
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), rt.GetColorSurface());
    int32_t viewport[4];
    m_Device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    EXPECT_TRUE(m_Device.IsProjectionFlipped());
    EXPECT_FLOAT_EQ(rt.GetTexelSizeX(), 1.0f / 32.0f);
    // The count is taken after the first activation, so the check below sees only what the second
    // one adds.
    const int calls = m_Device.CountCalls("SetRenderTargets");
    // A 1 x 1 viewport serves as a marker: if activating the same texture again also reset the
    // viewport, the width would read 32.
    m_Device.SetViewport(0, 0, 1, 1);
    // False here means that the texture was already the active target, not that binding it failed.
    EXPECT_FALSE(RenderTexture::SetActive(&rt));
    EXPECT_EQ(m_Device.CountCalls("SetRenderTargets"), calls + 1) << "the device is called again";
    m_Device.GetViewport(viewport);
    EXPECT_EQ(viewport[2], 1) << "and nothing else changes";

    LogCapture log;
    rt.Release();
    EXPECT_EQ(log.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    // The count remains 1 although no render texture is active any more.
    EXPECT_EQ(GetActiveRenderTextureCount(), 1);
    EXPECT_FALSE(rt.IsCreated());

    // ReleaseAll binds the back buffer and releases every listed render texture.
    TestRenderTexture& other = Make(8, 8);
    other.AwakeAfterLoad(4);
    ASSERT_TRUE(other.Create());
    // The texture was released above, so SetActive creates it anew. ReleaseAll therefore meets two
    // created textures, one of them active.
    ASSERT_TRUE(RenderTexture::SetActive(&rt));
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(rt.IsCreated());
    EXPECT_FALSE(other.IsCreated());
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    EXPECT_FALSE(m_Device.IsProjectionFlipped());
}

TEST_F(RenderTextureTest, TheStoredFormReadsBackAndLoadedValuesAreClamped)
{
    TestRenderTexture& source = Make(128, 64);
    source.SetAntiAliasing(8);
    source.SetDepthFormat(1);
    source.SetSRGBReadWrite(false);
    source.GetSettings().m_FilterMode = 0;
    // The copy starts at 1 x 1, so the size compared below can only have come from the stored
    // bytes.
    TestRenderTexture& copy = Make(1, 1);
    ReadObjectBytes(copy, WriteObjectBytes(source));
    EXPECT_EQ(copy.GetWidth(), 128);
    EXPECT_EQ(copy.GetHeight(), 64);
    EXPECT_EQ(copy.GetAntiAliasing(), 8);
    EXPECT_EQ(copy.GetDepthFormat(), 1);
    EXPECT_EQ(copy.GetSettings().m_FilterMode, 0);
    // An anti-aliasing of 16 in the stored form is clamped to 8 when awoken.
    std::vector<uint8_t> bytes = WriteObjectBytes(source);
    // Three four-byte values before it put the anti-aliasing at offset 12. The assertion guards
    // the patch: if the layout changes, the test stops here and does not overwrite some other
    // field.
    ASSERT_EQ(bytes[12], 8); // name length, width, height, then anti-aliasing
    bytes[12] = 16;
    TestRenderTexture& clamped = Make(1, 1);
    ReadObjectBytes(clamped, bytes);
    // Reading takes the value as it is; the limit is applied only by AwakeAfterLoad. Code that
    // runs between the two can see 16.
    EXPECT_EQ(clamped.GetAntiAliasing(), 16);
    clamped.AwakeAfterLoad(0);
    EXPECT_EQ(clamped.GetAntiAliasing(), 8);
}

// A global texture property that held another texture with a scale, offset and matrix property becomes the
// render texture with the transform reset and its companions refreshed.
TEST_F(RenderTextureTest, SetGlobalPropertyBindsTheGlobalTextureWithItsTransformReset)
{
    ASSERT_NE(Velquin::g_GlobalProperties, nullptr);
    TestRenderTexture& rt = Make(128, 64);
    rt.AwakeAfterLoad(0);
    const int32_t name = InternShaderPropertyName("_RenderTextureGlobalTest");
    Velquin::PropertySheet& globals = *Velquin::g_GlobalProperties;
    // Gives the global property a scale, an offset and a matrix that all differ from the defaults,
    // so the checks below show a real reset and not values that were never touched.
    globals.SetTextureScale(name, 2.0f, 3.0f);
    globals.SetTextureOffset(name, 0.5f, 0.25f);
    Velquin::TexEnv* env = globals.GetTexEnv(name);
    ASSERT_NE(env, nullptr);
    env->m_MatrixName = 77;
    env->m_IdentityMatrix = false;
    env->m_Matrix[0] = 5.0f;

    rt.SetGlobalProperty(name);
    // The environment is looked up again, so the checks read what the sheet holds now and not what
    // an earlier pointer refers to.
    env = globals.GetTexEnv(name);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->m_TextureID, rt.GetTextureID());
    EXPECT_EQ(env->m_Dimension, 2);
    EXPECT_EQ(env->m_MatrixName, -1);
    EXPECT_TRUE(env->m_IdentityMatrix);
    // In a 4 x 4 matrix the indices 0, 5, 10 and 15 form the diagonal, hence the test for
    // multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(env->m_Matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(env->m_Scale[0], 1.0f);
    EXPECT_EQ(env->m_Scale[1], 1.0f);
    EXPECT_EQ(env->m_Offset[0], 0.0f);
    EXPECT_EQ(env->m_Offset[1], 0.0f);
    const Velquin::PropertySheet::TexEnvEntry* entry = globals.GetTexEnvEntry(name);
    ASSERT_NE(entry, nullptr);
    // Scale and offset are packed into one vector, scale first. The texel size vector likewise
    // holds 1/width, 1/height, width and height.
    EXPECT_EQ(std::vector<float>(entry->scaleOffset, entry->scaleOffset + 4), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(entry->texelSize[0], 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(entry->texelSize[1], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(entry->texelSize[2], 128.0f);
    EXPECT_FLOAT_EQ(entry->texelSize[3], 64.0f);
    EXPECT_EQ(rt.GetTexEnvUserCount(), 1u) << "the environment is a user of the render texture";
    // The global sheet outlives this test, while TearDown destroys the texture, so the property
    // has to be cleared first.
    globals.SetTextureWithSize(name, TextureID(), 0, 0, 1, 1, 1, 1); // leaves no pointer to the render texture
}

TEST_F(RenderTextureTest, DiscardsReachTheChosenSurfacesOfARenderTextureOrTheBackBuffer)
{
    // The arguments of the calls are read further down through GetCalls, and this fixture does not
    // turn on keeping them.
    m_Device.SetKeepCalls(true);
    TestRenderTexture& rt = Make(64, 64);
    rt.AwakeAfterLoad(0);
    rt.DiscardContents();
    EXPECT_EQ(m_Device.CountCalls("DiscardContents"), 0) << "nothing while not created";
    ASSERT_TRUE(rt.Create());
    ASSERT_TRUE(rt.GetColorSurface().IsValid());
    ASSERT_TRUE(rt.GetDepthSurface().IsValid());
    struct Case
    {
        bool color, depth;
        int discards;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}, Case{false, false, 0}})
    {
        m_Device.ClearCalls();
        DiscardRenderTargetContents(&rt, c.color, c.depth);
        EXPECT_EQ(m_Device.CountCalls("DiscardContents"), c.discards) << c.color << c.depth;
    }
    m_Device.ClearCalls();
    rt.DiscardContents();
    EXPECT_EQ(m_Device.CountCalls("DiscardContents"), 2);
    // The back buffer's surfaces, here another render texture's: colour only, then depth only.
    TestRenderTexture& other = Make(32, 32);
    other.AwakeAfterLoad(0);
    ASSERT_TRUE(other.Create());
    // The original surfaces are remembered and put back at the end, before TearDown destroys the
    // texture whose surfaces stand in for the back buffer.
    const RenderSurfaceHandle savedColor = m_Device.GetBackBufferColorSurface();
    const RenderSurfaceHandle savedDepth = m_Device.GetBackBufferDepthSurface();
    m_Device.SetBackBufferColorSurface(other.GetColorSurface());
    m_Device.SetBackBufferDepthSurface(other.GetDepthSurface());
    // Clears the record, discards with a null target and returns the arguments of each discard in
    // order. Comparing whole vectors thus also rules out an extra discard of the other surface.
    const auto discarded = [&](bool color, bool depth)
    {
        m_Device.ClearCalls();
        DiscardRenderTargetContents(nullptr, color, depth);
        std::vector<std::string> arguments;
        for (const RecordedCall& call : m_Device.GetCalls())
            if (call.name == "DiscardContents")
                arguments.push_back(call.arguments);
        return arguments;
    };
    // Formats a surface pointer with %p to match the text that the device records as the argument.
    const auto text = [](RenderSurfaceHandle handle)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%p", static_cast<const void*>(handle.object));
        return std::string(buffer);
    };
    EXPECT_EQ(discarded(true, false), std::vector<std::string>{text(other.GetColorSurface())});
    EXPECT_EQ(discarded(false, true), std::vector<std::string>{text(other.GetDepthSurface())});
    m_Device.SetBackBufferColorSurface(savedColor);
    m_Device.SetBackBufferDepthSurface(savedDepth);
}

TEST_F(RenderTextureTest, SRGBWritingFollowsLinearRenderingAndTheTargetsFlag)
{
    // Static, so that the lambda below can read it without a capture; each case then changes what
    // the installed service reports.
    static int s_ColorSpace = 0;
    static const PlayerSettingsColorSpaceService kService{[](int& colorSpace)
                                                          {
                                                              colorSpace = s_ColorSpace;
                                                              return true;
                                                          }};
    InstallPlayerSettingsColorSpaceService(&kService);
    m_Device.SetKeepCalls(true);
    s_ColorSpace = 1;
    TestRenderTexture& srgb = Make(16, 16);
    srgb.SetSRGBReadWrite(true);
    ASSERT_TRUE(srgb.GetSRGBReadWrite());
    TestRenderTexture& plain = Make(16, 16);
    struct Case
    {
        int colorSpace;
        RenderTexture* target;
        const char* recorded;
    };
    // Without a target the colour space alone decides. With one, both conditions must hold: the
    // flagged texture gives true in colour space 1 and false in 0, and the unflagged one gives
    // false even in 1.
    const Case cases[] = {
        {0, nullptr, "false"}, {1, nullptr, "true"}, {1, &srgb, "true"}, {1, &plain, "false"}, {0, &srgb, "false"}};
    for (const Case& c : cases)
    {
        s_ColorSpace = c.colorSpace;
        m_Device.ClearCalls();
        RenderTexture::ApplySRGBWrite(c.target);
        ASSERT_EQ(m_Device.GetCalls().size(), 1u);
        EXPECT_EQ(m_Device.GetCalls()[0].name, "SetSRGBWrite");
        EXPECT_EQ(m_Device.GetCalls()[0].arguments, c.recorded) << c.colorSpace;
    }
    // The service is global and would otherwise go on answering for later tests.
    InstallPlayerSettingsColorSpaceService(nullptr);
}

TEST_F(RenderTextureTest, VerticalFlipSignsTheTexelHeightUnlessTargetsAreNeverFlipped)
{
    TestRenderTexture& rt = Make(128, 64);
    rt.AwakeAfterLoad(0);
    SetVerticalFlip(rt, false);
    EXPECT_FLOAT_EQ(rt.GetTexelSizeY(), -1.0f / 64.0f);
    // The sign is set, not toggled: a second call leaves -1/64 as it is, and passing true brings
    // back the positive value.
    SetVerticalFlip(rt, false);
    EXPECT_FLOAT_EQ(rt.GetTexelSizeY(), -1.0f / 64.0f) << "already flipped";
    SetVerticalFlip(rt, true);
    EXPECT_FLOAT_EQ(rt.GetTexelSizeY(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(rt.GetTexelSizeX(), 1.0f / 128.0f);
    // The texel height is positive at this point, so its staying at 1/64 shows that the flag
    // suppresses the negation. The flag is global and is cleared again right after.
    SetRenderTargetsNeverFlipped(true);
    SetVerticalFlip(rt, false);
    EXPECT_FLOAT_EQ(rt.GetTexelSizeY(), 1.0f / 64.0f);
    SetRenderTargetsNeverFlipped(false);
    rt.SetTexelSize(0.5f, 0.0f);
    SetVerticalFlip(rt, false);
    // Zero has no sign to gain here: negative zero compares equal to zero, so either result
    // passes.
    EXPECT_EQ(rt.GetTexelSizeY(), 0.0f);
}
