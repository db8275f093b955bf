// The built-in textures, each made once per process (so every case runs in a process of its own), on a
// recording device with and without volume textures and 16-bit textures: texel values against formulas and
// hand values worked out here, the textures behind each built-in name and its texel-size vector, the
// default texture of each dimension, and the builders' texel order and cube directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class BuiltinTexturesTest : public ::testing::Test
{
protected:
    // The process's registry and a recording device with the given capabilities.
    void Start(bool volumes, bool r16)
    {
        ClassRegistryBuilder()
            .Engine({RegisterClass_Texture2D, RegisterClass_Cubemap, RegisterClass_Texture3D})
            .Build();
        gGraphicsCaps.npot = 2;
        gGraphicsCaps.has3DTexture = volumes;
        gGraphicsCaps.supportsTextureFormat[kTexFormatR16] = r16;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }
    RecordingGfxDevice m_Device;
};

int BuiltinIndex(const char* name)
{
    int index = -1;
    EXPECT_EQ(FindBuiltinShaderName(name, &index), kBuiltinNameTexture) << name;
    return index;
}

Texture* BoundTexture(const char* name)
{
    return FindTextureByID(Velquin::GetBuiltinTexEnv(BuiltinIndex(name)).m_TextureID);
}

const float* TexelSizeVector(GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_EQ(FindBuiltinShaderName((std::string(name) + "_TexelSize").c_str(), &index), kBuiltinNameVector);
    return device.GetBuiltinParamValues().GetVector(index);
}

// Every texel of level 0 of image 0 is the given RGBA32 value.
void ExpectUniform(Texture2D* texture, int width, int height, const uint8_t (&rgba)[4])
{
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), width);
    EXPECT_EQ(texture->GetDataHeight(), height);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
    const uint8_t* data = texture->GetImageData().data();
    for (int i = 0; i < width * height; ++i)
        ASSERT_EQ(std::memcmp(data + 4 * i, rgba, 4), 0) << "texel " << i;
}

// The light attenuation written out in double precision: 1 / (25 t + 1), faded linearly to 0 from 0.64 to 1.
double Attenuation(double t)
{
    const double a = 1.0 / (25.0 * t + 1.0);
    if (t < 0.64)
        return a;
    if (t > 1.0)
        return 0.0;
    return a * (1.0 - (t - 0.64) / 0.36);
}

void ExpectNear(int got, double want, const std::string& where)
{
    EXPECT_LE(std::abs(got - int(std::floor(want + 0.5))), 1) << where << ": got " << got << " want " << want;
}
} // namespace

TEST_F(BuiltinTexturesTest, PlainColoursRampAndDefaultsHaveTheirTexelsAndBindings)
{
    if (!InFreshProcess())
        return;
    Start(true, true);
    InitBuiltinTextures();

    const uint8_t white[4] = {255, 255, 255, 255}, black[4] = {0, 0, 0, 0};
    ExpectUniform(GetWhiteTexture(), 4, 4, white);
    ExpectUniform(GetBlackTexture(), 4, 4, black);
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());
    EXPECT_EQ(GetWhiteTexture()->GetHideFlags(), 13);
    EXPECT_NE(GetWhiteTexture()->GetInstanceID(), 0);

    // Name -> expected texel, size, texel-size vector.
    struct Binding
    {
        const char* name;
        uint8_t texel[4];
        int width, height;
    };
    const Binding bindings[] = {
        {"white", {255, 255, 255, 255}, 4, 4},
        {"black", {0, 0, 0, 0}, 4, 4},
        {"red", {255, 0, 0, 0}, 4, 4},
        {"gray", {127, 127, 127, 127}, 4, 4},
        {"grey", {127, 127, 127, 127}, 4, 4},
        {"bump", {127, 127, 255, 127}, 4, 4},
        {"lightmap", {0, 0, 0, 0}, 4, 4},
        {"vorna_Lightmap", {0, 0, 0, 0}, 4, 4},
        {"vorna_LightmapInd", {0, 0, 0, 0}, 4, 4},
        {"vorna_LightmapThird", {0, 0, 0, 0}, 4, 4},
    };
    for (const Binding& b : bindings)
    {
        SCOPED_TRACE(b.name);
        Texture2D* texture = dynamic_cast<Texture2D*>(BoundTexture(b.name));
        ExpectUniform(texture, b.width, b.height, b.texel);
        const float* vector = TexelSizeVector(m_Device, b.name);
        EXPECT_FLOAT_EQ(vector[0], 1.0f / float(b.width));
        EXPECT_FLOAT_EQ(vector[1], 1.0f / float(b.height));
        EXPECT_FLOAT_EQ(vector[2], float(b.width));
        EXPECT_FLOAT_EQ(vector[3], float(b.height));
    }
    EXPECT_EQ(BoundTexture("lightmap"), GetBlackTexture());
    EXPECT_EQ(BoundTexture("gray"), BoundTexture("grey"));

    // Red has a chain: 4 x 4, 2 x 2 and 1 x 1, all red.
    Texture2D* red = dynamic_cast<Texture2D*>(BoundTexture("red"));
    ASSERT_TRUE(red->HasMipMap());
    ASSERT_EQ(red->GetImageData().size(), size_t((16 + 4 + 1) * 4 + 4));
    for (int i = 0; i < 21; ++i)
        ASSERT_EQ(red->GetImageData()[size_t(4 * i)], 255) << i;

    // The ramp: column x is (x, x, x, x) on both rows; clamped.
    Texture2D* ramp = dynamic_cast<Texture2D*>(BoundTexture("grayscaleRamp"));
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(BoundTexture("greyscaleRamp"), ramp);
    ASSERT_EQ(ramp->GetDataWidth(), 256);
    ASSERT_EQ(ramp->GetDataHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(ramp->GetImageData()[size_t((y * 256 + x) * 4 + c)], x) << x;
    EXPECT_EQ(ramp->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_FLOAT_EQ(TexelSizeVector(m_Device, "greyscaleRamp")[0], 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(TexelSizeVector(m_Device, "greyscaleRamp")[3], 2.0f);

    // Defaults by dimension: 0 and 1 none, 2 and 5 a 16 x 16 mid grey, 3 a 1-texel volume, 4 a 1 x 1 cube.
    EXPECT_EQ(Velquin::GetDefaultTextureIDForDimension(0).m_ID, 0);
    EXPECT_EQ(Velquin::GetDefaultTextureIDForDimension(1).m_ID, 0);
    const uint8_t mid[4] = {128, 128, 128, 128};
    Texture2D* default2D = dynamic_cast<Texture2D*>(FindTextureByID(Velquin::GetDefaultTextureIDForDimension(2)));
    ExpectUniform(default2D, 16, 16, mid);
    EXPECT_EQ(Velquin::GetDefaultTextureIDForDimension(5), default2D->GetTextureID());
    Texture3D* volume = dynamic_cast<Texture3D*>(FindTextureByID(Velquin::GetDefaultTextureIDForDimension(3)));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetDataSize(), 4u);
    EXPECT_EQ(std::memcmp(volume->GetImageData(), mid, 4), 0);
    EXPECT_TRUE(volume->IsUploaded());
    Cubemap* cube = dynamic_cast<Cubemap*>(FindTextureByID(Velquin::GetDefaultTextureIDForDimension(4)));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetImageCount(), 6);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(std::memcmp(cube->GetImageData().data() + 4 * face, mid, 4), 0) << face;
    EXPECT_EQ(cube->GetSettings().m_WrapMode, kTexWrapClamp);

    // A second call makes nothing and binds nothing again: a cleared environment stays cleared.
    std::vector<int32_t> before, after;
    FindInstanceIDsOfType(Texture::kClassID, &before, true);
    Velquin::TexEnv& whiteEnv = Velquin::GetBuiltinTexEnv(BuiltinIndex("white"));
    whiteEnv.SetTexture(TextureID(), 0, nullptr);
    InitBuiltinTextures();
    FindInstanceIDsOfType(Texture::kClassID, &after, true);
    EXPECT_EQ(before, after);
    EXPECT_EQ(before.size(), 13u);
    EXPECT_EQ(whiteEnv.m_TextureID.m_ID, 0);
}

TEST_F(BuiltinTexturesTest, GeneratedPatternsFollowTheirFormulas)
{
    if (!InFreshProcess())
        return;
    Start(true, true);
    InitBuiltinTextures();

    // Halo falloff: hand values at the centre, the left edge and the corner, then every texel.
    Texture2D* halo = GetHaloFalloffTexture();
    ASSERT_NE(halo, nullptr);
    ASSERT_EQ(halo->GetTextureFormat(), kTexFormatAlpha8);
    ASSERT_EQ(halo->GetDataWidth(), 64);
    const auto haloAt = [&](int x, int y) { return int(halo->GetImageData()[size_t(y * 64 + x)]); };
    EXPECT_EQ(haloAt(32, 32), 255);
    EXPECT_EQ(haloAt(0, 32), 0);
    EXPECT_EQ(haloAt(0, 0), 0);
    EXPECT_EQ(haloAt(48, 32), 191); // d = 1/4: 0.75 x 255 = 191.25
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double dx = (x - 32) / 32.0, dy = (y - 32) / 32.0, d = dx * dx + dy * dy;
            ExpectNear(haloAt(x, y), d > 1 ? 0 : (1 - d) * 255, "halo " + std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_EQ(halo->GetSettings().m_WrapMode, kTexWrapClamp);

    // Attenuation in 16 bits: 65535 at 0, then the curve, falling to about 7 at the last column.
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatR16);
    ASSERT_EQ(attenuation->GetDataWidth(), 1024);
    std::vector<uint16_t> levels(1024);
    std::memcpy(levels.data(), attenuation->GetImageData().data(), 2048);
    EXPECT_EQ(levels[0], 65535);
    for (int x = 0; x < 1024; ++x)
        ExpectNear(levels[size_t(x)], Attenuation(x / 1024.0) * 65535.0, "attenuation " + std::to_string(x));
    EXPECT_EQ(attenuation->GetSettings().m_WrapMode, kTexWrapClamp);

    // Random rotation: the xorshift sequence from its start state, each texel (cos, -sin, sin, cos) / 2 + 1/2.
    Texture2D* rotation = dynamic_cast<Texture2D*>(BoundTexture("vorna_RandomRotation16"));
    ASSERT_NE(rotation, nullptr);
    ASSERT_EQ(rotation->GetDataWidth(), 16);
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1812433253u * z + 1u;
    for (int i = 0; i < 256; ++i)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        if (i == 0) {
            EXPECT_EQ(w, 0x714AC516u);
        }
        const double angle = double(w & 0x7FFFFF) / 8388607.0 * 2.0 * std::numbers::pi;
        const double want[4] = {std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle)};
        for (int c = 0; c < 4; ++c)
            ExpectNear(rotation->GetImageData()[size_t(4 * i + c)], (want[c] * 0.5 + 0.5) * 255.0,
                       "rotation " + std::to_string(i));
    }

    // Dither mask: 4 x 4 x 16, point sampled; slice z has z texels on below 8 and z + 1 from 8 (the 4 x 4
    // pattern holds the orders 0-7 once and 9 eight times); within each half a texel once on stays on, and
    // slice 15 - z is the complement of slice z, so two levels cross-fade on complementary masks.
    Texture3D* mask = dynamic_cast<Texture3D*>(BoundTexture("_DitherMaskLOD"));
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->GetDataWidth(), 4);
    ASSERT_EQ(mask->GetDataDepth(), 16);
    ASSERT_EQ(mask->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(mask->GetSettings().m_FilterMode, kTexFilterNearest);
    EXPECT_EQ(mask->GetSettings().m_Aniso, 0);
    EXPECT_TRUE(mask->IsUploaded());
    const uint8_t* slices = mask->GetImageData();
    for (int slice = 0; slice < 16; ++slice)
    {
        int on = 0;
        for (int j = 0; j < 16; ++j)
        {
            const uint8_t value = slices[slice * 16 + j];
            ASSERT_TRUE(value == 0 || value == 255);
            on += value == 255;
            if (slice != 0 && slice != 8 && slices[(slice - 1) * 16 + j] == 255) {
                EXPECT_EQ(value, 255) << "slice " << slice << " texel " << j;
            }
            EXPECT_EQ(value ^ slices[(15 - slice) * 16 + j], 255) << "slice " << slice << " texel " << j;
        }
        EXPECT_EQ(on, slice < 8 ? slice : slice + 1) << "slice " << slice;
    }
    EXPECT_EQ(slices[1 * 16 + 0], 255) << "the texel of order 0 comes on first";
    const float* maskVector = TexelSizeVector(m_Device, "_DitherMaskLOD");
    EXPECT_FLOAT_EQ(maskVector[0], 0.25f);
    EXPECT_FLOAT_EQ(maskVector[2], 4.0f);
}

TEST_F(BuiltinTexturesTest, WithoutVolumeOr16BitTexturesThereIsNoMaskAndAnEightBitAttenuation)
{
    if (!InFreshProcess())
        return;
    Start(false, false);
    int maskVector = -1;
    ASSERT_EQ(FindBuiltinShaderName("_DitherMaskLOD_TexelSize", &maskVector), kBuiltinNameVector);
    m_Device.GetBuiltinParamValues().SetVector(maskVector, 7, 7, 7, 7);
    InitBuiltinTextures();

    EXPECT_EQ(Velquin::GetBuiltinTexEnv(BuiltinIndex("_DitherMaskLOD")).m_TextureID.m_ID, 0);
    EXPECT_FLOAT_EQ(m_Device.GetBuiltinParamValues().GetVector(maskVector)[0], 7.0f) << "left alone";
    EXPECT_EQ(Velquin::GetDefaultTextureIDForDimension(3).m_ID, 0);
    EXPECT_NE(Velquin::GetDefaultTextureIDForDimension(4).m_ID, 0);
    std::vector<int32_t> volumes;
    FindInstanceIDsOfType(Texture3D::kClassID, &volumes, false);
    EXPECT_TRUE(volumes.empty());

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(attenuation->GetImageData()[0], 255);
    for (int x = 0; x < 1024; ++x)
        ExpectNear(attenuation->GetImageData()[size_t(x)], Attenuation(x / 1024.0) * 255.0,
                   "attenuation " + std::to_string(x));
}

// A 4 x 4 cube whose generator writes (direction + 1) x 100: face directions by hand at chosen texels
// (s = 2k / 4 - 1 across, t = 2j / 4 - 1 down), and a 2D generator sees rows bottom first.
TEST_F(BuiltinTexturesTest, BuildersWalkTexelsInOrderAndGiveCubeDirectionsFromTexelCorners)
{
    if (!InFreshProcess())
        return;
    Start(true, true);
    Cubemap* cube = BuildCubemapFromGenerator(4, kTexFormatRGB24,
                                              [](uint8_t* texel, float x, float y, float z)
                                              {
                                                  texel[0] = uint8_t(std::lround((x + 1) * 100));
                                                  texel[1] = uint8_t(std::lround((y + 1) * 100));
                                                  texel[2] = uint8_t(std::lround((z + 1) * 100));
                                              });
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetHideFlags(), 13);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, kTexWrapClamp);
    struct Probe
    {
        int face, j, k;
        uint8_t rgb[3];
    };
    const Probe probes[] = {
        {0, 1, 2, {200, 150, 100}}, // s 0, t -0.5: (1, 0.5, 0)
        {1, 0, 0, {0, 200, 0}},     // s -1, t -1: (-1, 1, -1)
        {2, 3, 1, {50, 200, 150}},  // s -0.5, t 0.5: (-0.5, 1, 0.5)
        {3, 2, 3, {150, 0, 100}},   // s 0.5, t 0: (0.5, -1, 0)
        {4, 0, 2, {100, 200, 200}}, // s 0, t -1: (0, 1, 1)
        {5, 1, 0, {200, 150, 0}},   // s -1, t -0.5: (1, 0.5, -1)
    };
    const size_t faceBytes = size_t(cube->GetCompleteImageSize());
    ASSERT_EQ(faceBytes, 48u);
    for (const Probe& p : probes)
    {
        const uint8_t* texel = cube->GetImageData().data() + size_t(p.face) * faceBytes + size_t(p.j * 4 + p.k) * 3;
        EXPECT_EQ(std::memcmp(texel, p.rgb, 3), 0)
            << "face " << p.face << " got " << int(texel[0]) << "," << int(texel[1]) << "," << int(texel[2]);
    }

    // A 3 x 2 Alpha8 texture numbering its texels: the data holds 0..5 in row order.
    int counter = 0;
    Texture2D* numbered = BuildTexture2DFromGenerator(
        3, 2, kTexFormatAlpha8,
        [&](uint8_t* texel, int32_t x, int32_t y, int32_t width, int32_t)
        { *texel = uint8_t(counter++ == y * width + x ? y * width + x : 99); },
        false);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->GetSettings().m_Aniso, 0);
    EXPECT_TRUE(numbered->IsUploaded());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(numbered->GetImageData()[size_t(i)], i);
    // Sizes the textures refuse give no texture, with the texture's own refusal.
    ExpectLoggedError("Texture has out of range width / height");
    EXPECT_EQ(BuildTexture2DFromGenerator(10001, 1, kTexFormatAlpha8, nullptr, false), nullptr);
    ExpectLoggedError("Texture3D has non-power of two size");
    EXPECT_EQ(BuildTexture3DFromGenerator(3, 1, 1, kTexFormatAlpha8, nullptr), nullptr);
}
