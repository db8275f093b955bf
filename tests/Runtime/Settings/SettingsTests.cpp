// Build, quality, player and graphics settings: level tables, consistency rules, preferences, value
// upgrades and the stored byte layouts.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/PreferenceStore.h"
#include "Runtime/Core/VersionNumber.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/GraphicsSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Mesh/LODGroup.h"
#include "Runtime/Settings/ScreenServices.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/RecordingTextureServices.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
// The screen services as the settings call them: each resolution request counted.
int gScreenRequests = 0;
const ScreenServices kCountingScreenServices = {[]() { ++gScreenRequests; }};

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList)
            .Engine({RegisterAllClasses})
            .InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        m_TextureServices = std::make_unique<RecordingTextureServices>();
        gScreenRequests = 0;
        InstallScreenServices(&kCountingScreenServices);
    }
    void TearDown() override
    {
        ::DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        SetPreferenceString("VornaGraphicsQuality", "");
        m_TextureServices.reset();
    }
    std::unique_ptr<RecordingTextureServices> m_TextureServices;
    template <class T>
    T* Make()
    {
        return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    template <class T>
    T* RoundTrip(T& source)
    {
        std::vector<uint8_t> bytes;
        WriteObjectToVector(source, bytes);
        T* copy = Make<T>();
        ReadObjectFromVector(*copy, bytes);
        return copy;
    }
};

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// ---- BuildSettings ----

TEST_F(SettingsTest, BuildLevelFileNamesFollowTheBuildOrder)
{
    BuildSettings* settings = Make<BuildSettings>();
    settings->levels = {"Scenes/Menu.scene", "Scenes/Battle.scene", "Scenes/Shop.scene"};
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(settings->levelFileNames, (std::vector<std::string>{"mainData", "level0", "level1"}));
    EXPECT_EQ(settings->GetLevelFileName(2), "level1");
    EXPECT_EQ(settings->GetLevelFileName(3), "");
    EXPECT_EQ(settings->GetLevelFileName(-1), "");
    EXPECT_EQ(settings->GetLevelIndex("battle"), 1);
    EXPECT_EQ(settings->GetLevelIndex("Scenes/Battle"), -1);
    EXPECT_EQ(settings->GetLevelName(0), "Menu");
    EXPECT_EQ(settings->GetLevelName(5), "");
    EXPECT_EQ(settings->GetLevelName(-1), "");
}

TEST_F(SettingsTest, BuildEmptyLevelListIsOneLevelInMainData)
{
    BuildSettings* settings = Make<BuildSettings>();
    settings->m_Version = "4.7.0f1";
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(settings->levels, (std::vector<std::string>{""}));
    EXPECT_EQ(settings->levelFileNames, (std::vector<std::string>{"mainData"}));
    EXPECT_EQ(settings->versionNumber, VersionStringToNumber("4.7.0f1"));
}

TEST_F(SettingsTest, BuildClassHashLookup)
{
    BuildSettings* settings = Make<BuildSettings>();
    settings->runtimeClassHashes = {{1, 0x11}, {4, 0x44}, {114, 0xABCD}};
    EXPECT_EQ(settings->GetRuntimeClassHash(4), 0x44u);
    EXPECT_EQ(settings->GetRuntimeClassHash(114), 0xABCDu);
    EXPECT_EQ(settings->GetRuntimeClassHash(5), 0u);
    EXPECT_EQ(settings->GetRuntimeClassHash(200), 0u);
}

TEST_F(SettingsTest, BuildBinaryFormMatchesTheHandWrittenBytes)
{
    BuildSettings* settings = Make<BuildSettings>();
    settings->levels = {"ab"};
    settings->hasOculusPlugin = true;
    settings->m_Version = "1.6.0";
    settings->runtimeClassHashes = {{4, 7}};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*settings, bytes);
    const std::vector<uint8_t> expected = {
        1, 0, 0, 0, 2,   0,   0,   0,   'a', 'b', 0, 0, // levels
        1, 1, 1, 1, 1,   1,   1,   0,                   // seven flags and padding
        5, 0, 0, 0, '1', '.', '6', '.', '0', 0,   0, 0, // m_Version
        0, 0, 0, 0,                                     // m_AuthToken
        1, 0, 0, 0, 4,   0,   0,   0,   7,   0,   0, 0, // runtimeClassHashes
    };
    EXPECT_EQ(bytes, expected);
    BuildSettings* copy = RoundTrip(*settings);
    EXPECT_EQ(copy->levels, settings->levels);
    EXPECT_TRUE(copy->hasOculusPlugin);
    EXPECT_EQ(copy->GetRuntimeClassHash(4), 7u);
}

TEST_F(SettingsTest, BuildTypeTreeNamesItsFields)
{
    BuildSettings* settings = Make<BuildSettings>();
    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Type, "BuildSettings");
    EXPECT_EQ(root.m_Version, 2);
    const TypeTree* hashes = TypeTree::FindChildByPath(root, "runtimeClassHashes.Array.data.second");
    ASSERT_NE(hashes, nullptr);
    EXPECT_EQ(hashes->m_Type, "unsigned int");
    EXPECT_EQ(TypeTree::FindChildByPath(root, "runtimeClassHashes")->m_Type, "map");
    EXPECT_EQ(TypeTree::FindChildByPath(root, "hasOculusPlugin")->m_ByteSize, 1);
}

// ---- QualitySettings ----

TEST_F(SettingsTest, QualityResetGivesSixLevelsWithGoodCurrent)
{
    QualitySettings* settings = Make<QualitySettings>();
    settings->Reset();
    ASSERT_EQ(settings->m_QualitySettings.size(), 6u);
    EXPECT_EQ(settings->m_CurrentQuality, 3);
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(settings->m_QualitySettings[i].name, names[i]);
    const QualitySetting& fantastic = settings->m_QualitySettings[5];
    EXPECT_EQ(fantastic.shadowCascades, 4);
    EXPECT_EQ(fantastic.shadowDistance, 150.0f);
    EXPECT_EQ(fantastic.particleRaycastBudget, 4096);
    EXPECT_EQ(settings->m_QualitySettings[1].lodBias, 0.4f);
    EXPECT_EQ(settings->m_QualitySettings[0].textureQuality, 1);
    EXPECT_TRUE(settings->m_QualitySettings[3].softVegetation);
    EXPECT_FALSE(settings->m_QualitySettings[3].softParticles);
}

TEST_F(SettingsTest, QualityConsistencyOnEmptyListLeavesOneGoodLevel)
{
    QualitySettings* settings = Make<QualitySettings>();
    settings->m_CurrentQuality = 4;
    settings->CheckConsistency();
    ASSERT_EQ(settings->m_QualitySettings.size(), 1u);
    EXPECT_EQ(settings->m_QualitySettings[0].name, "Good");
    EXPECT_EQ(settings->m_QualitySettings[0].pixelLightCount, 2);
    EXPECT_EQ(settings->m_CurrentQuality, 0);
}

TEST_F(SettingsTest, QualityConsistencyClampsEachField)
{
    struct Case
    {
        int cascades, blendWeights, antiAliasing;
        int expectedCascades, expectedBlend, expectedAA;
    };
    const Case cases[] = {{3, 3, 3, 2, 2, 2}, {0, 5, 5, 1, 4, 4}, {4, 1, 16, 4, 1, 8}, {-2, 2, 1, 1, 2, 0}};
    for (const Case& c : cases)
    {
        QualitySettings* settings = Make<QualitySettings>();
        QualitySetting level;
        level.shadowCascades = c.cascades;
        level.blendWeights = c.blendWeights;
        level.antiAliasing = c.antiAliasing;
        level.pixelLightCount = -3;
        level.shadows = 9;
        level.shadowDistance = -1.0f;
        level.lodBias = -0.5f;
        level.maximumLODLevel = 11;
        level.vSyncCount = 7;
        settings->m_QualitySettings = {level};
        settings->m_CurrentQuality = -2;
        settings->CheckConsistency();
        const QualitySetting& result = settings->m_QualitySettings[0];
        EXPECT_EQ(result.shadowCascades, c.expectedCascades);
        EXPECT_EQ(result.blendWeights, c.expectedBlend);
        EXPECT_EQ(result.antiAliasing, c.expectedAA);
        EXPECT_EQ(result.pixelLightCount, 0);
        EXPECT_EQ(result.shadows, 2);
        EXPECT_EQ(result.shadowDistance, 0.0f);
        EXPECT_EQ(result.lodBias, 0.0f);
        EXPECT_EQ(result.maximumLODLevel, 7);
        EXPECT_EQ(result.vSyncCount, 2);
        EXPECT_EQ(settings->m_CurrentQuality, 0);
    }
}

TEST_F(SettingsTest, QualityStoredPreferenceIsClamped)
{
    const std::pair<const char*, int> cases[] = {{"10", 5}, {"-3", 0}, {"2", 2}, {"", 3}, {"high", 3}};
    for (const auto& [stored, expected] : cases)
    {
        SetPreferenceString("VornaGraphicsQuality", stored);
        QualitySettings* settings = Make<QualitySettings>();
        settings->Reset();
        settings->AwakeAfterLoad(0);
        EXPECT_EQ(settings->m_CurrentQuality, expected) << stored;
        EXPECT_EQ(m_TextureServices->Get().anisotropyMode,
                  settings->m_QualitySettings[expected].anisotropicTextures);
    }
}

TEST_F(SettingsTest, QualityAwakeWithoutLevelsGetsOne)
{
    QualitySettings* settings = Make<QualitySettings>();
    settings->AwakeAfterLoad(0);
    EXPECT_EQ(settings->m_QualitySettings.size(), 1u);
    EXPECT_EQ(settings->m_CurrentQuality, 0);
}

TEST_F(SettingsTest, QualitySetVSyncCountRequestsResolutionOnlyOnChange)
{
    QualitySettings* settings = Make<QualitySettings>();
    settings->Reset();
    settings->SetVSyncCount(1); // "Good" has 1 already
    EXPECT_EQ(gScreenRequests, 0);
    settings->SetVSyncCount(5);
    EXPECT_EQ(settings->m_QualitySettings[3].vSyncCount, 2);
    EXPECT_EQ(gScreenRequests, 1);
}

TEST_F(SettingsTest, QualityAppliedLODLevelIsNeverBelowTheStrippedLevel)
{
    LODGroupManager::Create(); // the class callbacks that make it do not run here
    QualitySettings* settings = Make<QualitySettings>();
    settings->Reset();
    settings->m_QualitySettings[3].maximumLODLevel = 1;
    settings->m_StrippedMaximumLODLevel = 3;
    settings->ApplySettings();
    EXPECT_EQ(GetLODGroupManager().GetMaximumLOD(), 3);
    EXPECT_EQ(GetLODGroupManager().GetLODBias(), 1.0f);
    settings->m_StrippedMaximumLODLevel = 0;
    settings->ApplySettings();
    EXPECT_EQ(GetLODGroupManager().GetMaximumLOD(), 1);
    LODGroupManager::Destroy();
}

TEST_F(SettingsTest, QualityStoredFormPutsTheFlagsBeforeVSync)
{
    QualitySettings* settings = Make<QualitySettings>();
    QualitySetting level;
    level.name = "X";
    level.softParticles = true;
    level.vSyncCount = 2;
    settings->m_QualitySettings = {level};
    settings->m_CurrentQuality = 0;
    settings->m_StrippedMaximumLODLevel = 6;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*settings, bytes);
    // current, count, name (4 + 1 + 3), ten values, two flags + 2, four values, stripped level.
    ASSERT_EQ(bytes.size(), 4u + 4 + 8 + 40 + 4 + 16 + 4);
    EXPECT_EQ(bytes[56], 1);        // softParticles
    EXPECT_EQ(bytes[57], 0);        // softVegetation
    EXPECT_EQ(IntAt(bytes, 60), 2); // vSyncCount
    EXPECT_EQ(IntAt(bytes, 76), 6);
    QualitySettings* copy = RoundTrip(*settings);
    ASSERT_EQ(copy->m_QualitySettings.size(), 1u);
    EXPECT_EQ(copy->m_QualitySettings[0].name, "X");
    EXPECT_EQ(copy->m_QualitySettings[0].vSyncCount, 2);
    EXPECT_EQ(copy->m_StrippedMaximumLODLevel, 6);

    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Version, 5);
    const TypeTree* element = TypeTree::FindChildByPath(root, "m_QualitySettings.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Version, 2);
    EXPECT_EQ(TypeTree::FindChildByPath(*element, "softVegetation")->m_MetaFlag & 0x801, 0x801);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_StrippedMaximumLODLevel")->m_MetaFlag, 0);
}

// ---- PlayerSettings ----

TEST_F(SettingsTest, PlayerOldValuesAreUpgradedOnReadAndAfterWrite)
{
    struct Case
    {
        int graphics, resolution, expectedGraphics, expectedResolution;
    };
    const Case cases[] = {{9000, 1, 4, 6}, {4, 2, 4, 0}, {2, 6, 2, 6}};
    for (const Case& c : cases)
    {
        PlayerSettings* settings = Make<PlayerSettings>();
        settings->targetIOSGraphics = c.graphics;
        settings->targetResolution = c.resolution;
        std::vector<uint8_t> bytes;
        WriteObjectToVector(*settings, bytes);
        // The stored values are the old ones; the object holds the upgraded ones afterwards.
        EXPECT_EQ(IntAt(bytes, 16), c.graphics);
        EXPECT_EQ(IntAt(bytes, 20), c.resolution);
        EXPECT_EQ(settings->targetIOSGraphics, c.expectedGraphics);
        EXPECT_EQ(settings->targetResolution, c.expectedResolution);
        PlayerSettings* copy = Make<PlayerSettings>();
        ReadObjectFromVector(*copy, bytes);
        EXPECT_EQ(copy->targetIOSGraphics, c.expectedGraphics);
        EXPECT_EQ(copy->targetResolution, c.expectedResolution);
    }
}

TEST_F(SettingsTest, PlayerStoredLayoutPadsWhereTheFormAligns)
{
    PlayerSettings* settings = Make<PlayerSettings>();
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*settings, bytes);
    // The default bundle identifier "com.Company.ProductName" is 4 + 23 bytes and 1 byte of padding.
    EXPECT_EQ(bytes.size(), 188u);

    settings->companyName = "Vorna"; // 4 + 5 and 3 bytes of padding
    settings->macFullscreenMode = 0x11223344;
    settings->visibleInBackground = true;
    WriteObjectToVector(*settings, bytes);
    ASSERT_EQ(bytes.size(), 196u);
    // The 19 flags from defaultIsFullScreen (the reserved one included) start at 112 and are followed by
    // exactly 1 byte of padding.
    EXPECT_EQ(bytes[112 + 18], 1);
    EXPECT_EQ(bytes[131], 0);
    EXPECT_EQ(IntAt(bytes, 132), 0x11223344);

    PlayerSettings* copy = RoundTrip(*settings);
    EXPECT_EQ(copy->companyName, "Vorna");
    EXPECT_EQ(copy->macFullscreenMode, 0x11223344);
    EXPECT_TRUE(copy->visibleInBackground);
}

TEST_F(SettingsTest, PlayerTypeTreeKeepsTheSpacedNames)
{
    PlayerSettings* settings = Make<PlayerSettings>();
    TypeTree root;
    GenerateTypeTree(*settings, root);
    EXPECT_EQ(root.m_Version, 3);
    ASSERT_NE(TypeTree::FindChildByPath(root, "Override IPod Music"), nullptr);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "defaultCursor")->m_Type, "PPtr<Texture2D>");
    EXPECT_EQ(TypeTree::FindChildByPath(root, "cursorHotspot")->m_MetaFlag & 0x200000, 0x200000);
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_SupportedAspectRatios.16:10")->m_Type, "bool");
    EXPECT_EQ(root.m_Children.size(), 62u);
}

TEST_F(SettingsTest, PlayerColorSpaceAppliesOnlyWithTheCapability)
{
    struct Case
    {
        bool loaded;
        bool capability;
        int32_t stored;
        int expected;
    };
    const Case cases[] = {{false, true, 1, -1}, {false, false, 1, -1}, {true, true, 1, 1},
                          {true, false, 1, 0},  {true, true, 0, 0},    {true, false, 0, 0}};
    const bool savedCapability = gGraphicsCaps.hasSRGBReadWrite;
    for (const Case& c : cases)
    {
        SetManagerInTable(kPlayerSettings, nullptr);
        PlayerSettings* settings = Make<PlayerSettings>();
        settings->m_ActiveColorSpace = c.stored;
        if (c.loaded)
            SetManagerInTable(kPlayerSettings, settings);
        gGraphicsCaps.hasSRGBReadWrite = c.capability;
        EXPECT_EQ(settings->GetColorSpaceIfSupported(), c.capability ? c.stored : 0);
        EXPECT_EQ(GetActiveColorSpace(), c.expected) << c.loaded << c.capability << c.stored;
    }
    gGraphicsCaps.hasSRGBReadWrite = savedCapability;
    SetManagerInTable(kPlayerSettings, nullptr);
}

// ---- GraphicsSettings ----

TEST_F(SettingsTest, GraphicsShaderListRoundTripsAndReplaces)
{
    GraphicsSettings* settings = Make<GraphicsSettings>();
    std::vector<uint8_t> empty;
    WriteObjectToVector(*settings, empty);
    EXPECT_EQ(empty, (std::vector<uint8_t>{0, 0, 0, 0}));

    settings->m_AlwaysIncludedShaders.resize(2);
    settings->m_AlwaysIncludedShaders[0].instanceID = 12;
    settings->m_AlwaysIncludedShaders[1].instanceID = 14;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*settings, bytes);
    EXPECT_EQ(bytes.size(), 4u + 2 * 8);
    GraphicsSettings* copy = RoundTrip(*settings);
    ASSERT_EQ(copy->m_AlwaysIncludedShaders.size(), 2u);
    EXPECT_EQ(copy->m_AlwaysIncludedShaders[1].instanceID, 14);
    ReadObjectFromVector(*copy, empty);
    EXPECT_TRUE(copy->m_AlwaysIncludedShaders.empty());
    settings->Reset();
    EXPECT_EQ(settings->m_AlwaysIncludedShaders.size(), 2u);
}

TEST_F(SettingsTest, SettingsAreFoundThroughTheirSlots)
{
    GlobalManagerTable& table = GetGlobalManagerTable();
    EXPECT_EQ(table.classIDs[kPlayerSettings], 129);
    EXPECT_EQ(table.classIDs[kBuildSettings], 141);
    EXPECT_EQ(table.classIDs[kGraphicsSettings], 30);
    EXPECT_EQ(table.classIDs[kQualitySettings], 47);
    EXPECT_EQ(GetBuildSettings(), nullptr);
    BuildSettings* build = Make<BuildSettings>();
    SetManagerInTable(kBuildSettings, build);
    EXPECT_EQ(GetBuildSettings(), build);
    EXPECT_STREQ(build->GetName(), "BuildSettings");
}
}
