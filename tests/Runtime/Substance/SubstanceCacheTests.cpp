// The generated-output cache: a second run of a material with the same hash takes its outputs from the files
// of the first, a missing or damaged file is computed again, and a script-changed material keeps out.
#include "tests/Runtime/Substance/SubstanceTestWorld.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "Platform/Host/Folders.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "tests/support/TemporaryPath.h"

using namespace substance_test;

namespace
{
// Three constant colours, 2 x 2.
Package ThreeColours(float red, float green, float blue)
{
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 1, 1));
    package.nodes = {MakeNode(kOpConstant, {red, 0, 0, 1}), MakeNode(kOpConstant, {0, green, 0, 1}),
                     MakeNode(kOpConstant, {0, 0, blue, 1})};
    package.outputs = {PackageOutput(1, 0), PackageOutput(2, 1), PackageOutput(3, 2)};
    return package;
}

class SubstanceCacheTest : public SubstanceWorld
{
protected:
    void SetUp() override
    {
        m_Home = CreateTemporaryTestFolder("vorna-substance-cache");
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        DownloadCacheManager::Get().Init();
        ASSERT_TRUE(DownloadCacheManager::Get().GetCurrentCache()->WaitForScan(20));
        SubstanceWorld::SetUp();
    }
    void TearDown() override
    {
        SubstanceWorld::TearDown();
        DownloadCacheManager::Get().GetCurrentCache()->WaitForScan(20);
        HostSetHomeFolder("");
        RemovePathRecursively(m_Home);
    }

    // Bytes 1, 2, 255 and thirteen zeros name the folder "12255" followed by thirteen "0".
    std::string Folder() const { return m_Home + "/Library/VornaCache/Shared/12255" + std::string(13, '0'); }

    struct Run
    {
        ProceduralMaterial* material;
        std::vector<ProceduralTexture*> textures;
    };
    Run Generate(const Package& package, int behaviour = 4)
    {
        SubstanceArchive* archive = MakeArchive(package);
        Run run;
        for (uint32_t id = 1; id <= 3; ++id)
        {
            run.textures.push_back(MakeTexture(id));
            run.textures.back()->SetAlphaSourceIsGrayscale(false);
        }
        run.material = MakeMaterial(archive, package, run.textures, behaviour);
        const uint8_t hash[16] = {1, 2, 255};
        run.material->SetHash(hash);
        LoadAndGenerate(run.material);
        return run;
    }

    std::vector<std::string> ListedNames()
    {
        int64_t time = 0;
        std::vector<std::string> names;
        if (!ReadEntryInfo(Folder(), time, &names))
            return {};
        // Written in the order of the request's outputs (by texture address): compared sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_Home;
};
} // namespace

TEST_F(SubstanceCacheTest, ASecondRunReadsEveryOutputFromTheCache)
{
    Run first = Generate(ThreeColours(1, 1, 1));
    EXPECT_NE(0u, first.material->GetFlags() & ProceduralMaterial::kCacheWritten);
    EXPECT_EQ((std::vector<std::string>{"1.cache", "2.cache", "3.cache"}), ListedNames());
    // The file: the 16-byte record, n = 2 × 2 × 4, the pixels.
    EXPECT_EQ(16 + 4 + 16, std::ifstream(Folder() + "/1.cache", std::ios::binary | std::ios::ate).tellg());

    // Other colours under the same hash: the cached ones are shown.
    Run second = Generate(ThreeColours(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Repeat({255, 0, 0, 255}, 4), second.textures[0]->GetBakedData());
    EXPECT_EQ(Repeat({0, 255, 0, 255}, 4), second.textures[1]->GetBakedData());
    EXPECT_EQ(Repeat({0, 0, 255, 255}, 4), second.textures[2]->GetBakedData());
}

// The worker marks the cache written while the main thread changes the same material's flags: neither
// change is lost (the flags were a plain word the two threads read and wrote unordered).
TEST_F(SubstanceCacheTest, TheWorkersCacheFlagAndTheMainThreadsFlagChangesAreBothKept)
{
    const Package package = ThreeColours(1, 1, 1);
    SubstanceArchive* archive = MakeArchive(package);
    std::vector<ProceduralTexture*> textures;
    for (uint32_t id = 1; id <= 3; ++id)
    {
        textures.push_back(MakeTexture(id));
        textures.back()->SetAlphaSourceIsGrayscale(false);
    }
    ProceduralMaterial* material = MakeMaterial(archive, package, textures, 4);
    const uint8_t hash[16] = {1, 2, 255};
    material->SetHash(hash);
    // A bit no part of the system reads or writes.
    constexpr uint32_t kMark = 0x40000000u;
    material->AwakeOnLoadingThread();
    material->AwakeAfterLoad(kDidLoadFromDisk);
    // Frames (the main thread's update hands the request to the worker) until the worker's flag shows, with the
    // main thread changing the flags between them (bounded).
    for (int frame = 0; frame < 5000 && (material->GetFlags() & ProceduralMaterial::kCacheWritten) == 0; ++frame)
    {
        System().Update(false);
        for (int i = 0; i < 2000; ++i)
        {
            material->AddFlags(kMark);
            material->ClearFlags(kMark);
        }
    }
    material->AddFlags(kMark);
    System().WaitForIdle(nullptr);
    EXPECT_NE(0u, material->GetFlags() & ProceduralMaterial::kCacheWritten);
    EXPECT_NE(0u, material->GetFlags() & kMark);
    EXPECT_EQ((std::vector<std::string>{"1.cache", "2.cache", "3.cache"}), ListedNames());
}

TEST_F(SubstanceCacheTest, OneFileOfThreeDeletedReadsTwoAndComputesOne)
{
    Generate(ThreeColours(1, 1, 1));
    ASSERT_EQ(0, std::remove((Folder() + "/2.cache").c_str()));
    Run second = Generate(ThreeColours(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Repeat({255, 0, 0, 255}, 4), second.textures[0]->GetBakedData());
    // Computed: 0.5 × 255 rounds to 128.
    EXPECT_EQ(Repeat({0, 128, 0, 255}, 4), second.textures[1]->GetBakedData());
    EXPECT_EQ(Repeat({0, 0, 255, 255}, 4), second.textures[2]->GetBakedData());
    // The computed output was written back.
    const std::vector<std::string> names = ListedNames();
    EXPECT_EQ(3u, names.size());
    EXPECT_TRUE(FileExists(Folder() + "/2.cache"));
}

TEST_F(SubstanceCacheTest, DamagedFilesAreDeletedAndComputedAgain)
{
    Generate(ThreeColours(1, 1, 1));
    {
        // A byte count that does not match the record's 2 x 2 RGBA.
        std::fstream file(Folder() + "/1.cache", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(16);
        const int32_t wrong = 20;
        file.write(reinterpret_cast<const char*>(&wrong), 4);
    }
    {
        // A record claiming a size beyond the device's texture limit.
        std::fstream file(Folder() + "/3.cache", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(8);
        const uint16_t huge = 60000;
        file.write(reinterpret_cast<const char*>(&huge), 2);
    }
    Run second = Generate(ThreeColours(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Repeat({128, 0, 0, 255}, 4), second.textures[0]->GetBakedData());
    EXPECT_EQ(Repeat({0, 255, 0, 255}, 4), second.textures[1]->GetBakedData());
    EXPECT_EQ(Repeat({0, 0, 128, 255}, 4), second.textures[2]->GetBakedData());
}

TEST_F(SubstanceCacheTest, AScriptChangedMaterialNeitherReadsNorWrites)
{
    Package package = ThreeColours(1, 1, 1);
    SubstanceArchive* archive = MakeArchive(package);
    std::vector<ProceduralTexture*> textures = {MakeTexture(1), MakeTexture(2), MakeTexture(3)};
    ProceduralMaterial* material = MakeMaterial(archive, package, textures, 4);
    const uint8_t hash[16] = {1, 2, 255};
    material->SetHash(hash);
    SubstanceValue value;
    value.scalar[0] = 2;
    value.scalar[1] = 2;
    SetInputValue(material, "$outputsize", value);
    ASSERT_NE(0u, material->GetFlags() & ProceduralMaterial::kInputChangedByScript);
    LoadAndGenerate(material);
    EXPECT_EQ(4, textures[0]->GetUploadRecord().width);
    EXPECT_FALSE(FileExists(Folder() + "/1.cache"));
    EXPECT_TRUE(ListedNames().empty());
}

TEST_F(SubstanceCacheTest, BehavioursWithoutCacheLeaveNoFiles)
{
    Generate(ThreeColours(1, 1, 1), 1);
    EXPECT_FALSE(FileExists(Folder() + "/1.cache"));
}
