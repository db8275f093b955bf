// Metal textures and render surfaces: the format tables, uploads with conversion, skipped and oversized
// levels, the registry and bindings, and the surfaces of render textures.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/MetalTextures.h"
#include "Runtime/Textures/TextureFormat.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"

namespace
{
// Checks the texture code by uploading small images whose bytes are known and reading back levels,
// formats, replace counts and validation errors. The fixture gives each test a fresh device, an
// empty registry and a size limit of 4096, since registry and caps are global and would otherwise
// carry over. Tests go through Upload or the direct upload calls, then fetch the result by id with
// GetTexture. Surfaces made by the render tests have to be destroyed or freed by the test itself.
struct MetalTexturesTest : ::testing::Test
{
    MetalTestDevice device;
    // Read before the constructor body overwrites the limit, so the destructor can put the old
    // value back for other tests.
    int32_t savedMaxSize = gGraphicsCaps.maxTextureSize;
    MetalTexturesTest()
    {
        ClearTextureRegistry();
        gGraphicsCaps.maxTextureSize = 4096;
    }
    ~MetalTexturesTest() override
    {
        ClearTextureRegistry();
        gGraphicsCaps.maxTextureSize = savedMaxSize;
    }
    // Passes the vector's real size as the byte count, so a test can hand over too little data on
    // purpose. The defaults skip no level and use colour space 0.
    void Upload(int64_t id, const std::vector<uint8_t>& data, int w, int h, int format, int mips, int skip = 0,
                int colorSpace = 0)
    {
        UploadTexture2D(device, TextureID(id), 2, data.data(), int32_t(data.size()), w, h, format, mips, 0, skip, 0,
                        colorSpace);
    }
};
} // namespace

TEST(MetalFormatTables, TextureFormats)
{
    struct Case
    {
        int32_t format;
        uint64_t linear, srgb;
        // The format the data is converted to before upload, or -1 when it is uploaded as it
        // stands.
        int32_t convertTo;
    };
    // A converted format reports the pixel format of its target: format 3 becomes 4, and both give
    // 70, or 71 for sRGB. Where the two columns agree, asking for sRGB changes nothing. Formats 10
    // and 34 give 0 and have no conversion.
    const Case cases[] = {
        {1, 1, 1, -1},      {2, 42, 42, 13},    {13, 42, 42, -1},   {3, 70, 71, 4},     {5, 70, 71, 4},
        {8, 70, 71, 4},     {4, 70, 71, -1},    {6, 125, 125, -1},  {7, 40, 40, -1},    {9, 20, 20, -1},
        {14, 80, 81, -1},   {17, 115, 115, -1}, {30, 160, 161, -1}, {31, 164, 165, -1}, {32, 162, 163, -1},
        {33, 166, 167, -1}, {41, 170, 170, -1}, {42, 172, 172, -1}, {43, 174, 174, -1}, {44, 176, 176, -1},
        {45, 180, 181, -1}, {46, 182, 183, -1}, {47, 178, 179, -1}, {10, 0, 0, -1},     {34, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MetalTexturePixelFormat(c.format, false), c.linear) << c.format;
        EXPECT_EQ(MetalTexturePixelFormat(c.format, true), c.srgb) << c.format;
        EXPECT_EQ(MetalTextureConversionFormat(c.format), c.convertTo) << c.format;
    }
}

TEST(MetalFormatTables, RenderTextureAndDepthFormats)
{
    // Both arrays are indexed by the render texture format. They differ only at 0, 7, 16 and 20;
    // entries 1, 3 and 10 are 0 in both.
    const uint64_t srgb[21] = {81, 0, 115, 0, 40, 42, 41, 71, 90, 92, 0, 125, 105, 65, 55, 25, 11, 123, 103, 53, 81};
    const uint64_t linear[21] = {80, 0, 115, 0, 40, 42, 41, 70, 90, 92, 0, 125, 105, 65, 55, 25, 10, 123, 103, 53, 80};
    for (int f = 0; f <= 20; ++f)
    {
        // The streamed index names the failing format, which the two numbers alone would not.
        EXPECT_EQ(MetalRenderTexturePixelFormat(f, true), srgb[f]) << f;
        EXPECT_EQ(MetalRenderTexturePixelFormat(f, false), linear[f]) << f;
    }
    // Depth formats 1 and 2 share one pixel format, because stencil lives in a second texture;
    // DepthSurfacesAndTheirStencil shows it for 2.
    EXPECT_EQ(MetalDepthPixelFormat(0), 0u);
    EXPECT_EQ(MetalDepthPixelFormat(1), 252u);
    EXPECT_EQ(MetalDepthPixelFormat(2), 252u);
}

TEST_F(MetalTexturesTest, FormatsMetalLacksAreConvertedBeforeUpload)
{
    // ARGB32 texels (a, r, g, b) arrive as RGBA.
    Upload(1, {10, 20, 30, 40, 50, 60, 70, 80}, 2, 1, kTexFormatARGB32, 1);
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(1));
    // Stops the test here on null, before the pointer is used.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelFormat(), 70u);
    // Alpha moves from first to last: (10, 20, 30, 40) becomes (20, 30, 40, 10). The second texel
    // shows that the conversion advances by four bytes.
    EXPECT_EQ(t->LevelBytes(0, 0), (std::vector<uint8_t>{20, 30, 40, 10, 60, 70, 80, 50}));
    // RGB24 gains an opaque alpha; colour space 1 picks the sRGB format.
    Upload(2, {1, 2, 3}, 1, 1, kTexFormatRGB24, 1, 0, 1);
    EXPECT_EQ(GetTexture(TextureID(2))->pixelFormat(), 71u);
    EXPECT_EQ(GetTexture(TextureID(2))->LevelBytes(0, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
    // The device collects the calls it rejects, so an empty list means that the uploads above were
    // accepted.
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalTexturesTest, SkippedLevelsStopAtEightPixels)
{
    // 64 x 32 with four levels; skipping 3 would leave 8 x 4, so only 2 are skipped.
    std::vector<uint8_t> data((64 * 32 + 32 * 16 + 16 * 8 + 8 * 4) * 4);
    // The four bytes of a texel hold the low byte of its index, counted over the whole chain, so a
    // level's first byte depends on where it was read from.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i / 4);
    Upload(3, data, 64, 32, kTexFormatRGBA32, 4, 3);
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(3));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 16u);
    EXPECT_EQ(t->height(), 8u);
    // Four levels less the two skipped: 16 x 8 and 8 x 4.
    EXPECT_EQ(t->mipmapLevelCount(), 2u);
    // Level 0 starts after 64*32 + 32*16 texels.
    EXPECT_EQ(t->LevelBytes(0, 0)[0], uint8_t((64 * 32 + 32 * 16) & 0xFF));
    // The registered size is the top level times 1.33, not the sum of the levels: 512 bytes give
    // 680 after truncation, while the two levels together hold 640. The 3 in the key is the
    // texture id.
    EXPECT_EQ(uint32_t(GetRegisteredGpuMemory(1u * 3, kGpuTextureMemory)), uint32_t(16 * 8 * 4 * 1.33));
}

TEST_F(MetalTexturesTest, OversizedTexturesLoseLevelsOrBecomeOnePixel)
{
    // The limit is lowered after the fixture has saved it, so the destructor undoes this.
    gGraphicsCaps.maxTextureSize = 16;
    std::vector<uint8_t> chain((32 * 32 + 16 * 16 + 8 * 8) * 4, 7);
    Upload(4, chain, 32, 32, kTexFormatRGBA32, 3);
    // With a limit of 16 the 32 x 32 level is dropped, and 16 x 16 and 8 x 8 stay.
    EXPECT_EQ(GetTexture(TextureID(4))->width(), 16u);
    EXPECT_EQ(GetTexture(TextureID(4))->mipmapLevelCount(), 2u);
    gGraphicsCaps.maxTextureSize = 8;
    std::vector<uint8_t> single(32 * 32 * 4, 7);
    Upload(5, single, 32, 32, kTexFormatRGBA32, 1);
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(5));
    EXPECT_EQ(t->width(), 1u);
    EXPECT_EQ(t->pixelFormat(), 70u);
    // The ARGB32 texel (255, 128, 128, 255) converted to RGBA.
    EXPECT_EQ(t->LevelBytes(0, 0), (std::vector<uint8_t>{128, 128, 255, 255}));
}

TEST_F(MetalTexturesTest, ASmallerUploadWritesIntoTheExistingTexture)
{
    Upload(6, std::vector<uint8_t>(8 * 8 * 4, 1), 8, 8, kTexFormatRGBA32, 1);
    const mtl::Ref<mtl::Texture> first = GetTexture(TextureID(6));
    // The second upload brings 64 bytes for 4 x 4 and 16 bytes for 2 x 2, but the texture made by
    // the first has one level of 8 x 8.
    Upload(6, std::vector<uint8_t>(4 * 4 * 4 + 2 * 2 * 4, 9), 4, 4, kTexFormatRGBA32, 2);
    // Same object, so anything that already holds the texture sees the new texels.
    EXPECT_EQ(GetTexture(TextureID(6)), first);
    EXPECT_EQ(first->width(), 8u);
    // One write from the first upload and one from the second.
    EXPECT_EQ(first->ReplaceCount(), 2); // level 1 does not exist in the texture: not written
    EXPECT_EQ(first->LevelBytes(0, 0)[0], 9);
    // A row of the 8-wide texture is 32 bytes, so row 4 starts at byte 128, just below the four
    // rows overwritten.
    EXPECT_EQ(first->LevelBytes(0, 0)[8 * 4 * 4], 1); // row 4 keeps the first upload
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalTexturesTest, ShortDataUploadsOnlyTheLevelsItHolds)
{
    // Has to exist before the upload, or the message would be missed.
    LogCapture log;
    // 64 bytes fill the 4 x 4 level exactly; the 2 x 2 level would need 16 more.
    Upload(7, std::vector<uint8_t>(4 * 4 * 4, 5), 4, 4, kTexFormatRGBA32, 2);
    EXPECT_EQ(GetTexture(TextureID(7))->ReplaceCount(), 1);
    // Comparing the whole text also proves that the message appears once and nothing else is
    // logged.
    EXPECT_EQ(log.Text(), "Metal: texture data is shorter than its levels; the rest is not uploaded\n");
}

TEST_F(MetalTexturesTest, CubeOfPvrtc4KeepsLevelsDownTo16)
{
    // At four bits per texel a level takes width times height over 2 bytes: 512 for 32 x 32 and
    // 128 for 16 x 16.
    const size_t level0 = 32 * 32 / 2, level1 = 16 * 16 / 2;
    // The distance from one face to the next covers all six levels, including those that are not
    // uploaded.
    const size_t face = level0 + level1 + 8 * 8 / 2 + 4 * 4 / 2 + 32 + 32;
    std::vector<uint8_t> data(face * 6, 3);
    UploadTextureCube(device, TextureID(8), data.data(), int32_t(data.size()), int32_t(face), 32, kTexFormatPVRTC_RGBA4,
                      6, 0, 0);
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(8));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->textureType(), uint64_t(mtl::kTextureTypeCube));
    // Of the six levels handed over, only 32 x 32 and 16 x 16 are kept.
    EXPECT_EQ(t->mipmapLevelCount(), 2u);
    EXPECT_EQ(t->pixelFormat(), 166u);
    // Six faces with two levels each.
    EXPECT_EQ(t->ReplaceCount(), 12);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalTexturesTest, ThreeDimensionalTexturesUploadEverySlice)
{
    // Level 0 takes 32 bytes and level 1 takes 4, so with each byte holding its own index level 1
    // must read 32 to 35.
    std::vector<uint8_t> data(2 * 2 * 2 * 4 + 1 * 1 * 1 * 4);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    UploadTexture3D(device, TextureID(9), data.data(), int32_t(data.size()), 2, 2, 2, kTexFormatRGBA32, 2, 0);
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(9));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->textureType(), uint64_t(mtl::kTextureType3D));
    // Two slices of level 0 and one of level 1, each written on its own.
    EXPECT_EQ(t->ReplaceCount(), 3);
    EXPECT_EQ(t->LevelBytes(0, 0)[16], 16); // slice 1 starts after one 2 x 2 image
    EXPECT_EQ(t->LevelBytes(0, 1), (std::vector<uint8_t>{32, 33, 34, 35}));
}

TEST_F(MetalTexturesTest, SubDataIsCopiedUnchangedIntoTheRegion)
{
    Upload(10, std::vector<uint8_t>(4 * 4 * 4, 0), 4, 4, kTexFormatRGBA32, 1);
    const std::vector<uint8_t> patch = {1, 2, 3, 4, 5, 6, 7, 8};
    // The patch is two texels wide and one high, placed at x 2, y 3 of level 0: the last two
    // texels of the last row.
    UploadTextureSubData2D(device, TextureID(10), patch.data(), 8, 0, 2, 3, 2, 1, kTexFormatRGBA32, 0);
    const std::vector<uint8_t>& level = GetTexture(TextureID(10))->LevelBytes(0, 0);
    // Texel (2, 3) starts at byte 56, and the patch ends at byte 63, the last of the level.
    EXPECT_EQ(level[(3 * 4 + 2) * 4], 1);
    EXPECT_EQ(level[(3 * 4 + 3) * 4 + 3], 8);
    // An unknown id is ignored; no texture is created for it.
    UploadTextureSubData2D(device, TextureID(99), patch.data(), 8, 0, 0, 0, 2, 1, kTexFormatRGBA32, 0);
    EXPECT_EQ(GetTexture(TextureID(99)), nullptr);
}

TEST_F(MetalTexturesTest, BindingUsesTheRecordsSamplerAndRefusesUnknownIdsAndBadSlots)
{
    // Bindings are commands of an encoder, so a pass must be open.
    device.BeginPass();
    // The id is not registered yet, so nothing is bound. The counts of 1 further down rely on this
    // call leaving no command behind.
    EXPECT_FALSE(BindTexture(device, 2, 0, 0, TextureID(11)));
    Upload(11, std::vector<uint8_t>(4 * 4 * 4, 0), 4, 4, kTexFormatRGBA32, 1);
    SetTextureParams(TextureID(11), 1, 1, 4, false);
    // Stage 2 is the fragment stage; texture slot 3 and sampler slot 2 differ so that a mix-up
    // would show.
    EXPECT_TRUE(BindTexture(device, 2, 3, 2, TextureID(11)));
    const std::vector<mtl::Command> textures = device.Commands("setFragmentTexture");
    const std::vector<mtl::Command> samplers = device.Commands("setFragmentSamplerState");
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].args[0], 3);
    EXPECT_EQ(textures[0].object, GetTexture(TextureID(11)).get());
    ASSERT_EQ(samplers.size(), 1u);
    EXPECT_EQ(samplers[0].args[0], 2);
    // The label is built from the filter and wrap modes set above, which shows that the sampler
    // comes from the record.
    EXPECT_EQ(static_cast<const mtl::SamplerState*>(samplers[0].object)->descriptor().label, "Sampler_flt1_wrap1");
    // Stage 1 sends the same texture to the vertex functions.
    EXPECT_TRUE(BindTexture(device, 1, 0, 0, TextureID(11)));
    EXPECT_EQ(device.Commands("setVertexTexture").size(), 1u);
    // A slot past the device's 16 samplers is refused by the device.
    BindTexture(device, 2, 4, 16, TextureID(11));
    // Valid sampler slots are 0 to 15; the count stays at the one earlier binding.
    EXPECT_EQ(device.Commands("setFragmentSamplerState").size(), 1u);
    ASSERT_EQ(device.GetMetalDevice()->ValidationErrors().size(), 1u);
    EXPECT_EQ(device.GetMetalDevice()->ValidationErrors()[0], "setFragmentSamplerState: index out of range");
}

TEST_F(MetalTexturesTest, PlaceholderIsClearedAndShared)
{
    BindPlaceholderTexture(device, TextureID(12));
    BindPlaceholderTexture(device, TextureID(13));
    const mtl::Ref<mtl::Texture> t = GetTexture(TextureID(12));
    ASSERT_NE(t, nullptr);
    // Two ids, one texture object; the sampler settings below are read from the record of id 12.
    EXPECT_EQ(t, GetTexture(TextureID(13)));
    EXPECT_EQ(t->pixelFormat(), 80u);
    EXPECT_EQ(t->width(), 4u);
    EXPECT_EQ(t->mipmapLevelCount(), 1u);
    // 4 x 4 texels of four bytes, 64 in all.
    EXPECT_EQ(t->LevelBytes(0, 0), std::vector<uint8_t>(64, 0));
    const MetalTextureRecord* r = FindTextureRecord(TextureID(12));
    EXPECT_EQ(r->sampler.filterMode, 1);
    EXPECT_EQ(r->sampler.wrapMode, 1);
    EXPECT_EQ(r->sampler.anisoLevel, 1);
    EXPECT_EQ(r->sampler.flags, 0);
}

TEST_F(MetalTexturesTest, MultisampledColourSurfacesHaveAResolveTexture)
{
    // Asks for 32 x 16 with 4 samples; format 0 gives 80, the first entry of the linear table.
    RenderSurfaceMetal* s = CreateRenderColorSurface(device, TextureID(20), 32, 16, 4, 0, 2, 0, 0);
    ASSERT_NE(s->texture, nullptr);
    EXPECT_EQ(s->texture->textureType(), uint64_t(mtl::kTextureType2DMultisample));
    EXPECT_EQ(s->texture->sampleCount(), 4u);
    EXPECT_EQ(s->texture->pixelFormat(), 80u);
    // A multisampled texture needs a single-sample one to resolve into, and the surface carries it
    // as its second texture.
    ASSERT_NE(s->secondTexture, nullptr);
    EXPECT_EQ(s->secondTexture->sampleCount(), 1u);
    EXPECT_EQ(s->secondTexture->textureType(), uint64_t(mtl::kTextureType2D));
    // The registry hands out the multisampled texture for this id, not the resolve texture.
    EXPECT_EQ(GetTexture(TextureID(20)), s->texture);
    RenderSurfaceHandle h(s);
    // Also resets the handle and removes the id's record, so s must not be used afterwards.
    DestroyRenderSurface(h);
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(FindTextureRecord(TextureID(20)), nullptr);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalTexturesTest, DepthSurfacesAndTheirStencil)
{
    RenderSurfaceMetal* depthOnly = CreateRenderDepthSurface(device, TextureID(21), 16, 16, 1, 2, 1, 0);
    ASSERT_NE(depthOnly->texture, nullptr);
    EXPECT_EQ(depthOnly->texture->pixelFormat(), 252u);
    // On a depth surface the second texture holds stencil, and depth format 1 has none.
    EXPECT_EQ(depthOnly->secondTexture, nullptr);
    RenderSurfaceMetal* withStencil = CreateRenderDepthSurface(device, TextureID(22), 16, 8, 2, 2, 2, 0);
    ASSERT_NE(withStencil->secondTexture, nullptr);
    EXPECT_EQ(withStencil->secondTexture->pixelFormat(), 253u);
    // Size and sample count must match the depth texture, since both are attached to the same
    // pass.
    EXPECT_EQ(withStencil->secondTexture->width(), 16u);
    EXPECT_EQ(withStencil->secondTexture->height(), 8u);
    EXPECT_EQ(withStencil->secondTexture->sampleCount(), 2u);
    RenderSurfaceMetal* none = CreateRenderDepthSurface(device, TextureID(23), 16, 16, 1, 2, 0, 0);
    // Depth format 0 still yields a surface, one without a texture, which has to be destroyed like
    // the others.
    EXPECT_EQ(none->texture, nullptr);
    // A shadow map (create flag 0x08) is sampled with a less-equal comparison, also after its filter
    // changes; a plain depth texture is not.
    RenderSurfaceMetal* shadow = CreateRenderDepthSurface(device, TextureID(24), 16, 16, 1, 2, 1, 0x08);
    ASSERT_NE(shadow->texture, nullptr);
    // Changing the filter replaces sampler settings, which is where the comparison could be lost.
    SetTextureParams(TextureID(24), 0, 1, 0, false);
    const mtl::Ref<mtl::SamplerState> compares = device.GetStateCaches().GetSamplerState(FindTextureRecord(TextureID(24))->sampler);
    EXPECT_EQ(compares->descriptor().compareFunction, 3u);
    EXPECT_EQ(compares->descriptor().minFilter, 0u);
    EXPECT_EQ(device.GetStateCaches().GetSamplerState(FindTextureRecord(TextureID(21))->sampler)->descriptor().compareFunction, 0u);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
    // Includes the surface without a texture, so destruction has to cope with null.
    for (RenderSurfaceMetal* s : {depthOnly, withStencil, none, shadow})
    {
        RenderSurfaceHandle h(s);
        DestroyRenderSurface(h);
    }
}

TEST_F(MetalTexturesTest, SurfacesWithoutTextureAndBackBuffers)
{
    RenderSurfaceMetal* dummy = CreateDummyRenderSurface(true, MetalSurfaceDescription{64, 32, 4, false});
    EXPECT_EQ(dummy->flags, 0x40u);
    // The description gives 4 samples, yet the surface keeps 1.
    EXPECT_EQ(dummy->samples, 1);
    EXPECT_EQ(dummy->width, 64);
    EXPECT_EQ(dummy->texture, nullptr);
    FreeRenderSurface(dummy);
    RenderSurfaceMetal* back =
        InitRenderSurface(nullptr, true, TextureID(30), MetalSurfaceDescription{8, 8, 9, true}, 0);
    // The 9 samples of the description come down to 4.
    EXPECT_EQ(back->samples, 4);
    RenderSurfaceHandle h(back);
    DestroyRenderSurface(h); // back-buffer surfaces belong to the shell
    EXPECT_TRUE(h.IsValid());
    // DestroyRenderSurface left the surface alone, so the test frees it directly.
    FreeRenderSurface(back);
    RenderSurfaceMetal* mipmapped = CreateRenderColorSurface(device, TextureID(31), 16, 4, 1, 0, 2, 7, 0x2 | 0x4);
    // The larger side sets the chain: 16, 8, 4, 2, 1 makes five levels, although the height
    // reaches 1 after three.
    EXPECT_EQ(mipmapped->texture->mipmapLevelCount(), 5u);
    // Format 7 in its sRGB form; the linear form would be 70.
    EXPECT_EQ(mipmapped->texture->pixelFormat(), 71u);
    RenderSurfaceHandle m(mipmapped);
    DestroyRenderSurface(m);
}
