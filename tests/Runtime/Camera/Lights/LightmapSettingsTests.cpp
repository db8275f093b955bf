// Lightmap settings: the stored form, the texture table, the lightmap limit when appending, and the light
// probe group's stored form.
#include "tests/Runtime/Camera/Lights/LightTestSupport.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// A stored lightmap entry holds two references, so the four after the count make two entries: near
// with far, then far with null. The third lightmap has no place in the stored form, which is why
// entry 1 reads it back as 0 although nothing in the bytes names it.
TEST_F(LightTest, LightmapSettingsReadBackFromBytes)
{
    UseRecordingDevice(); // textures get their identifiers from the device
    LightProbes* probes = MakeObject<LightProbes>();
    Texture2D* near = MakeTexture(4, 4);
    Texture2D* far = MakeTexture(4, 4);
    ByteBuilder bytes;
    bytes.Reference(probes->GetInstanceID());
    bytes.Int(2).Reference(near->GetInstanceID()).Reference(far->GetInstanceID()).Reference(far->GetInstanceID()).Reference(0);
    // Mode 2, colour space 1 and the dual-in-forward byte, padded to four bytes. The whole form is
    // 8 + 4 + 4 * 8 + 4 + 4 + 4 = 56 bytes.
    bytes.Int(2).Int(1).Byte(1).Align();

    LightmapSettings* settings = MakeObject<LightmapSettings>();
    ReadObjectBytes(*settings, bytes.Bytes());
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(settings->GetLightProbes(), probes);
    ASSERT_EQ(settings->GetLightmaps().size(), 2u);
    EXPECT_EQ(settings->GetLightmaps()[0].m_IndirectLightmap.GetInstanceID(), far->GetInstanceID());
    EXPECT_EQ(settings->GetLightmaps()[1].m_ThirdLightmap.GetInstanceID(), 0);
    EXPECT_EQ(settings->GetLightmapsMode(), kDirectionalLightmapsMode);
    EXPECT_EQ(settings->GetBakedColorSpace(), 1);
    // This getter gives the stored flag as it is; it stays true here although the mode is
    // directional.
    EXPECT_TRUE(settings->GetUseDualLightmapsInForwardFlag());
    EXPECT_EQ(WriteObjectBytes(*settings), bytes.Bytes());

    // The texture table: identifiers of the resolved textures, 0 where a reference is null.
    ASSERT_EQ(settings->GetTextureTableCount(), 2u);
    // Without a valid identifier here, the comparison below could pass with two invalid ones.
    ASSERT_TRUE(near->GetTextureID().IsValid());
    EXPECT_EQ(settings->GetLightmapTextures(0)->lightmap, near->GetTextureID());
    EXPECT_EQ(settings->GetLightmapTextures(0)->indirect, far->GetTextureID());
    EXPECT_EQ(settings->GetLightmapTextures(1)->lightmap, far->GetTextureID());
    EXPECT_FALSE(settings->GetLightmapTextures(1)->indirect.IsValid());
    EXPECT_EQ(settings->GetLightmapTextures(2), nullptr);

    // A texture that is gone gives 0 after the next rebuild.
    DestroyObjectImmediate(far, true);
    // The table holds identifiers, not references, so the test rebuilds it after the texture is
    // destroyed. Entry 0 then loses only its indirect texture and keeps near.
    settings->RebuildTextureTable();
    EXPECT_FALSE(settings->GetLightmapTextures(0)->indirect.IsValid());
    EXPECT_EQ(settings->GetLightmapTextures(0)->lightmap, near->GetTextureID());
}

TEST_F(LightTest, DualLightmapsInForwardNeedDualMode)
{
    LightmapSettings* settings = MakeObject<LightmapSettings>();
    EXPECT_EQ(settings->GetLightmapsMode(), kDualLightmapsMode); // the default
    struct Case
    {
        int mode;
        bool flag, want;
    };
    // The flag takes effect in mode 1 alone: set in mode 0 or 2 it still reads as false, and in
    // mode 1 it reads as it was set.
    const Case cases[] = {{0, true, false}, {1, true, true}, {1, false, false}, {2, true, false}};
    for (const Case& c : cases)
    {
        settings->SetLightmapsMode(c.mode);
        settings->SetUseDualLightmapsInForward(c.flag);
        EXPECT_EQ(settings->GetUseDualLightmapsInForward(), c.want) << c.mode;
    }
    EXPECT_STREQ(GetLightmapsModeName(0), "Single Lightmaps");
    EXPECT_STREQ(GetLightmapsModeName(1), "Dual Lightmaps");
    EXPECT_STREQ(GetLightmapsModeName(2), "Directional Lightmaps");
    // A mode past the last one has no name and gives null, so a caller has to check before using
    // the string.
    EXPECT_EQ(GetLightmapsModeName(3), nullptr);
}

TEST_F(LightTest, AppendingStopsAtTheLightmapLimit)
{
    UseRecordingDevice();
    Texture2D* texture = MakeTexture(2, 2);
    ASSERT_TRUE(texture->GetTextureID().IsValid());
    LightmapData entry;
    entry.m_Lightmap = PPtr<Texture2D>(texture);
    struct Case
    {
        int existing, appended;
        int wantCount;
        const char* wantError; // null: none
    };
    // The room left is 254 minus the existing count: 250 leaves 4 of the 10 asked for, and 254
    // leaves none. With 253 and 1 the limit is reached exactly, which is allowed and logs nothing.
    const Case cases[] = {
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 3, 254,
         "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps."},
        {253, 1, 254, nullptr},
        {3, 2, 5, nullptr},
    };
    for (const Case& c : cases)
    {
        LightmapSettings* settings = MakeObject<LightmapSettings>();
        // The existing entries have null references, so entry 0 can be told apart from the
        // appended ones, which carry the texture.
        settings->SetLightmaps(std::vector<LightmapData>(c.existing));
        LightmapData third = entry;
        third.m_ThirdLightmap = PPtr<Texture2D>(texture);
        // A new capture for each case keeps an earlier case's message out of the check that
        // nothing was logged.
        LogCapture log;
        settings->AppendLightmaps(std::vector<LightmapData>(c.appended, third));
        EXPECT_EQ(static_cast<int>(settings->GetLightmaps().size()), c.wantCount) << c.existing;
        if (c.wantError != nullptr)
            EXPECT_TRUE(log.Contains(c.wantError)) << log.Text();
        else
            EXPECT_FALSE(log.Contains("Can't append")) << log.Text();
        // The appended entries keep all three references, and the table follows.
        ASSERT_EQ(settings->GetTextureTableCount(), settings->GetLightmaps().size());
        // The last entry is an appended one only if something fitted: 250 and 10 check index 253,
        // while 254 and 3 skip this block.
        if (c.wantCount > c.existing)
        {
            EXPECT_EQ(settings->GetLightmapTextures(c.wantCount - 1)->third, texture->GetTextureID());
            EXPECT_FALSE(settings->GetLightmapTextures(0)->lightmap.IsValid());
        }
    }
}

TEST_F(LightTest, LightProbeGroupStoresItsSwitchOnly)
{
    ByteBuilder bytes;
    // Eight bytes of null reference, one byte for the switch and three of padding give the 12
    // bytes checked at the end.
    bytes.Reference(0).Byte(0).Align();
    LightProbeGroup* group = MakeObject<LightProbeGroup>();
    ReadObjectBytes(*group, bytes.Bytes());
    EXPECT_FALSE(group->GetEnabled());
    EXPECT_EQ(WriteObjectBytes(*group), bytes.Bytes());
    EXPECT_EQ(WriteObjectBytes(*group).size(), 12u);
}
}
