// The texture base: settings applied only on change, the users list, clean-up, the texture id map.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/SheetTextures.h"
#include "Runtime/Textures/Texture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// The least concrete texture: a 2D texture of 16x8 without mip maps.
class TestTexture : public Texture
{
public:
    TestTexture() : Texture(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread) {}
    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return 16; }
    int GetDataHeight() const override { return 8; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override { ++unloads; }
    void UploadToGfxDevice() override { ++uploads; }
    int unloads = 0, uploads = 0;
};

// Installs the recording device before a test makes its textures and removes it after the test's
// locals are destroyed, so texture destructors still run with a device present.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    RecordingGfxDevice m_Device;
};
} // namespace

TEST_F(TextureTest, SettersApplyOnlyOnChange)
{
    TestTexture texture;
    EXPECT_NE(texture.GetTextureID().m_ID, 0);
    // Drops what was recorded so far, so the counts below start from zero.
    m_Device.ClearCalls();
    texture.SetFilterMode(1); // the current value
    EXPECT_EQ(m_Device.CountCalls("SetTextureParams"), 0);
    texture.SetFilterMode(2);
    texture.SetWrapMode(1);
    texture.SetWrapMode(1);
    // One call for the filter going from 1 to 2 and one for the wrap mode going from 0 to 1.
    // Repeating the wrap mode adds none.
    EXPECT_EQ(m_Device.CountCalls("SetTextureParams"), 2);
    // Gamma space (no player settings): colour space 0 even when the texture's is 1.
    texture.SetColorSpace(1);
    const RecordedCall* last = m_Device.FindLastCall("SetTextureParams");
    ASSERT_NE(last, nullptr);
    // dimension 2, trilinear, clamp, anisotropy 1, no mip maps, colour space 0
    const std::string expected = ", 2, 2, 1, 1, false, 0";
    const std::string& args = last->arguments;
    // The subtraction below is unsigned and would wrap around for a shorter text, so the test
    // stops here in that case.
    ASSERT_GE(args.size(), expected.size());
    EXPECT_EQ(args.substr(args.size() - expected.size()), expected) << args;
}

TEST_F(TextureTest, UsersListSwapsTheLastIntoTheFreedSlot)
{
    TestTexture texture;
    // Declared after the texture, so they are destroyed before it and can still leave its list.
    Velquin::TexEnv a, b, c;
    texture.AddTexEnvUser(&a);
    texture.AddTexEnvUser(&b);
    texture.AddTexEnvUser(&c);
    EXPECT_EQ(c.m_TextureUserIndex, 2u);
    // The three sit at 0, 1 and 2. Removing slot 0 moves the last user, c, into it, and c's stored
    // index must change from 2 to 0, or its own later removal would name the wrong slot. b is not
    // moved.
    texture.RemoveTexEnvUser(&a, 0);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
    EXPECT_EQ(texture.GetTexEnvUser(0), &c);
    EXPECT_EQ(c.m_TextureUserIndex, 0u);
    EXPECT_EQ(a.m_Texture, nullptr);
    EXPECT_EQ(b.m_Texture, &texture);

    // Texture values are pushed to the environments using it, so they change without a new
    // assignment.
    texture.SetMipMapBias(0.5f);
    EXPECT_EQ(b.m_MipBias, 0.5f);
    texture.SetUVScale(0.5f, 0.25f);
    EXPECT_EQ(c.m_TexelScale[1], 0.25f);
    {
        Velquin::TexEnv copy(b); // a copy holds the same texture
        EXPECT_EQ(texture.GetTexEnvUserCount(), 3u);
        EXPECT_EQ(copy.m_Texture, &texture);
    } // and leaves it when destroyed
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
    texture.RemoveTexEnvUser(&b, 0); // index 0 holds c: refused
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
}

TEST_F(TextureTest, CleanupForgetsTheIdAndDetachesUsers)
{
    TestTexture texture;
    // Copied before the clean-up, which sets the texture's own id to 0.
    const TextureID id = texture.GetTextureID();
    AddTextureIdMapEntry(id, &texture);
    TestTexture other;
    AddTextureIdMapEntry(id, &other); // a second entry for an id is ignored
    EXPECT_EQ(FindTextureByID(id), &texture);
    Velquin::TexEnv env;
    texture.AddTexEnvUser(&env);
    texture.CleanupOnMainThread();
    // The other texture offered for this id does not step in, since its entry was never stored.
    EXPECT_EQ(FindTextureByID(id), nullptr);
    EXPECT_EQ(env.m_Texture, nullptr);
    EXPECT_EQ(texture.GetTextureID().m_ID, 0);
    texture.CleanupOnMainThread(); // safe twice
}

TEST_F(TextureTest, NonPowerOfTwoSupportLevels)
{
    // The level is global and this fixture does not restore it, so the test does so itself at the
    // end.
    const int saved = gGraphicsCaps.npot;
    // Level 1 says yes only to the argument false, level 2 also to true, and level 0 refuses even
    // false.
    gGraphicsCaps.npot = 1;
    EXPECT_FALSE(HasNPOTTextureSupport(true));
    EXPECT_TRUE(HasNPOTTextureSupport(false));
    gGraphicsCaps.npot = 2;
    EXPECT_TRUE(HasNPOTTextureSupport(true));
    gGraphicsCaps.npot = 0;
    EXPECT_FALSE(HasNPOTTextureSupport(false));
    gGraphicsCaps.npot = saved;
}

TEST(TextureQuality, SettingTheCurrentLevelDoesNothing)
{
    // The starting level is read and not assumed, and it is put back at the end because the
    // setting is static.
    const int before = Texture::GetGlobalTextureQuality();
    Texture::SetGlobalTextureQuality(before, true);
    EXPECT_EQ(Texture::GetGlobalTextureQuality(), before);
    Texture::SetGlobalTextureQuality(before + 1, false);
    EXPECT_EQ(Texture::GetGlobalTextureQuality(), before + 1);
    Texture::SetGlobalTextureQuality(before, false);
}

TEST(TextureAnisotropy, ModesSetTheLimits)
{
    struct Case
    {
        // Mode 2 raises the minimum to 9, mode 0 pins both limits to 1, and mode 1 leaves the
        // range from 1 to 16. Mode 1 comes last so that the global limits end at 1 and 16, the
        // values the settings tests also put back. Keep it last when adding rows.
        int mode, minAniso, maxAniso;
    } cases[] = {{2, 9, 16}, {0, 1, 1}, {1, 1, 16}};
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFilteringMode(c.mode);
        int minAniso = 0, maxAniso = 0;
        GetAnisoLimits(minAniso, maxAniso);
        EXPECT_EQ(minAniso, c.minAniso) << c.mode;
        EXPECT_EQ(maxAniso, c.maxAniso) << c.mode;
    }
}

namespace
{
// Differs from its base only in the dimension it reports, which is what the mismatch test needs.
class CubeTexture : public TestTexture
{
public:
    int GetDimension() const override { return 4; }
};
} // namespace

TEST_F(TextureTest, SheetTexturesRegisterAndRefreshTheirCompanions)
{
    Velquin::PropertySheet sheet;
    const int32_t name = InternShaderPropertyName("_TtMainTex");
    TestTexture texture;
    // Texel size and UV scale are set before the assignment, so the companion vectors are filled
    // from them at once.
    texture.SetTexelSize(1.0f / 16, 1.0f / 8);
    texture.SetUVScale(0.5f, 1.0f);
    // The last four arguments are the scale (2, 1) and the offset (0.25, 0). The "_ST" vector
    // holds the scale times the texture's UV scale, followed by the offset as given.
    Velquin::TexEnv& env = SetSheetTextureWithScaleOffset(sheet, name, &texture, 2.0f, 1.0f, 0.25f, 0.0f);
    EXPECT_EQ(env.m_Texture, &texture);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);
    EXPECT_EQ(env.m_TextureID, texture.GetTextureID());
    // Kept as a reference and read again after later changes, so the refresh must write into the
    // same stored vector and not replace it.
    const auto& st = sheet.GetVector(InternShaderPropertyName("_TtMainTex_ST"));
    EXPECT_EQ(st[0], 1.0f); // 2 x UV scale 0.5
    EXPECT_EQ(st[2], 0.25f);
    const auto& texelSize = sheet.GetVector(InternShaderPropertyName("_TtMainTex_TexelSize"));
    EXPECT_EQ(texelSize[0], 1.0f / 16);
    // Components 2 and 3 hold the size in pixels, the inverse of the texel size in 0 and 1.
    EXPECT_EQ(texelSize[2], 16.0f);
    EXPECT_EQ(texelSize[3], 8.0f);
    // The texture's UV scale reaches the environment and its "_ST" vector.
    texture.SetUVScale(0.25f, 1.0f);
    // The scale of 2 given at assignment is remembered: 2 x 0.25 = 0.5.
    EXPECT_EQ(st[0], 0.5f);
    SetSheetTexture(sheet, name, nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 0u);
    // Without a texture the texel size falls back to 1 and the dimension to 0, and the texture
    // loses its user.
    EXPECT_EQ(texelSize[0], 1.0f);
    EXPECT_EQ(env.m_Dimension, 0);
}

TEST_F(TextureTest, ACubeMapOnA2DPropertyIsAssignedWithTwoErrors)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Error assigning cubemap texture to 2D texture property: Dimensions must match");
    ExpectLoggedError("Error assigning cubemap texture to 2D texture property '_TtFlatTex': Dimensions must match");
    Velquin::PropertySheet sheet;
    const int32_t name = InternShaderPropertyName("_TtFlatTex");
    // The property must want a 2D texture before the assignment, as the mismatch is judged against
    // this.
    sheet.GetOrCreateTexEnv(name).texEnv->SetWantedDimension(Velquin::kTexDim2D);
    CubeTexture cube;
    LogCapture log;
    SetSheetTexture(sheet, name, &cube);
    const std::vector<CapturedLine> lines = log.Lines();
    // One assignment logs twice, first without and then with the property name, and the order is
    // checked.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text,
              LogCapture::FormatEntry("Error assigning cubemap texture to 2D texture property: Dimensions must match"));
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("Error assigning cubemap texture to 2D texture property "
                                                     "'_TtFlatTex': Dimensions must match"));
    EXPECT_EQ(sheet.GetTexEnv(name)->m_Texture, &cube); // still assigned
    int source = 0;
    // The lookup goes by the dimension of the assigned texture and not by the wanted one: asking
    // for 2D finds nothing, while asking for a cube map finds the entry in the sheet.
    Velquin::PropertySheet::FindTexEnv(&sheet, name, Velquin::kTexDim2D, &source);
    EXPECT_EQ(source, kPropertySourceNowhere);
    Velquin::PropertySheet::FindTexEnv(&sheet, name, Velquin::kTexDimCube, &source);
    EXPECT_EQ(source, kPropertySourceSheet);
}
