// The stored forms: an archive read from bytes laid out by hand, the flags a material drops when read, a
// texture's format out of range, and the archive's shared linked data.
#include "tests/Runtime/Substance/SubstanceTestWorld.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

using namespace substance_test;

namespace
{
// Feeds byte streams to fresh procedural objects and checks what the objects hold afterwards.
// StoredBytes builds a stream by hand through chained calls; other tests take the stream from
// WriteObjectBytes on a filled object and read it into a second one, so changes made by the
// transfer show as differences between the two. The baked-data test skips the stream and sets
// pixels directly before the main-thread awake. The linked-data tests work on an archive's named
// blocks, first directly and then through PackSubstances.
struct StoredBytes
{
    std::vector<uint8_t> data;
    // Writes the least significant byte first, so 5 becomes 05 00 00 00.
    StoredBytes& Int(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    StoredBytes& Bytes(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    // Pads relative to the start of the stream, and adds nothing when the size is already a
    // multiple of four. In the archive test the name ends at 4 + 2 = 6 bytes and is padded to 8;
    // the package ends at 8 + 4 + 5 = 17 and is padded to 20.
    StoredBytes& Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
};

using SubstanceStoredFormTest = SubstanceWorld;
} // namespace

TEST_F(SubstanceStoredFormTest, ArchiveReadsItsNameAndPackageBytes)
{
    // m_Name "pk", then m_PackageData: count 5 and the bytes, aligned.
    StoredBytes bytes;
    bytes.Int(2).Bytes({'p', 'k'}).Align().Int(5).Bytes({1, 2, 3, 4, 5}).Align();
    auto* archive = Create<SubstanceArchive>();
    ReadObjectBytes(*archive, bytes.data);
    EXPECT_STREQ("pk", archive->GetName());
    ASSERT_EQ(5u, archive->GetPackageSize());
    EXPECT_EQ(5, archive->GetPackageData()[4]);
    // Writing back must give the same 20 bytes, so lengths and zero padding are compared as well
    // as the contents.
    EXPECT_EQ(bytes.data, WriteObjectBytes(*archive));
}

TEST_F(SubstanceStoredFormTest, AReadMaterialDropsItsRuntimeFlagsAndMarksInputsToPush)
{
    auto* stored = Create<ProceduralMaterial>();
    stored->SetFlags(0x10001);
    SubstanceInput input;
    input.name = "tint";
    input.flags = SubstanceInput::kHint | SubstanceInput::kClamp;
    // The identifiers are given out of order on purpose of the set: it sorts them, so insertion
    // order plays no part in the comparison after loading.
    input.alteredTexturesUID = {9, 3};
    stored->GetInputs().push_back(input);
    stored->SetName("bricks");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*stored);
    // Every transfer drops the script-change flag once it has passed m_Flags.
    EXPECT_EQ(0x1u, stored->GetFlags());

    auto* loaded = Create<ProceduralMaterial>();
    ReadObjectBytes(*loaded, bytes);
    // The write left bit 0x1 on the stored object, yet the loaded one has no flags at all: reading
    // drops that bit too.
    EXPECT_EQ(0u, loaded->GetFlags());
    ASSERT_EQ(1u, loaded->GetInputs().size());
    // kHint is gone, kClamp came through the stream, and kMustPush was added by the read, since
    // the stored input did not have it.
    EXPECT_EQ(SubstanceInput::kClamp | SubstanceInput::kMustPush, loaded->GetInputs()[0].flags);
    EXPECT_EQ((std::set<uint32_t>{3, 9}), loaded->GetInputs()[0].alteredTexturesUID);
    // An empty prototype name becomes the object's name.
    EXPECT_EQ("bricks", loaded->GetPrototypeName());
}

TEST_F(SubstanceStoredFormTest, TextureFormatAboveThreeLoadsAsZeroAndUploadsCompressed)
{
    auto* stored = Create<ProceduralTexture>();
    stored->SetFormat(7);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*stored);
    auto* loaded = Create<ProceduralTexture>();
    ReadObjectBytes(*loaded, bytes);
    EXPECT_EQ(0, loaded->GetFormat());
    loaded->AwakeOnLoadingThread();
    EXPECT_EQ(33, loaded->GetUploadFormat());
}

TEST_F(SubstanceStoredFormTest, StoredDataShowsAtOnceAndThePlaceholderOtherwise)
{
    auto* withData = Create<ProceduralTexture>();
    // Four pixels of four bytes make 16 bytes, which is what the 2 x 2 parameters below ask for.
    std::vector<uint8_t> pixels(2 * 2 * 4, 7);
    withData->SetBakedData(pixels, TextureParameters{2, 2, 1, 4});
    withData->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(ProceduralTexture::kUploadStoredData, withData->GetUploadState());
    EXPECT_EQ(2, withData->GetUploadRecord().width);
    // Stored sizes that claim more than the bytes hold fall back to the placeholder.
    auto* short_ = Create<ProceduralTexture>();
    // A 4 x 4 image of four-byte pixels needs 64 bytes and 8 are given.
    short_->SetBakedData(std::vector<uint8_t>(8, 7), TextureParameters{4, 4, 1, 4});
    short_->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, short_->GetUploadState());
    auto* empty = Create<ProceduralTexture>();
    empty->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, empty->GetUploadState());
}

TEST_F(SubstanceStoredFormTest, SavingLinkedDataTwiceKeepsTheFirstBlock)
{
    auto* archive = Create<SubstanceArchive>();
    const uint8_t first[4] = {1, 2, 3, 4}, second[4] = {5, 6, 7, 8};
    EXPECT_TRUE(archive->SaveLinkedData("graph", first, 4));
    LogCapture log;
    EXPECT_FALSE(archive->SaveLinkedData("graph", second, 4));
    EXPECT_TRUE(log.Contains("Trying to save linked substance data to a package that already has it"));
    // The first byte is still 1; a 5 here would mean that the refused save had replaced the block.
    EXPECT_EQ(1, archive->GetLinkedData("graph")[0]);
}

TEST_F(SubstanceStoredFormTest, ASecondSharedCloneReusesTheStoredLinkedData)
{
    // Linking is run by direct calls on this thread, without the system's queues, so the archive
    // can be inspected between the two materials. MakeMaterial gives both the prototype name
    // "graph", the same name the linked data is looked up under.
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(10);
    ProceduralMaterial* first =
        MakeMaterial(archive, package, {texture}, 1, ProceduralMaterial::kReadable | ProceduralMaterial::kSharedLinkedData);
    first->ResolveReferences(false);
    PackSubstances({first});
    ASSERT_TRUE(first->IsLinked());
    ASSERT_TRUE(archive->HasLinkedData("graph"));
    EXPECT_EQ(archive->GetLinkedData("graph"), first->GetHandleRecord()->linkedData);

    ProceduralMaterial* second = MakeMaterial(archive, package, {MakeTexture(10)}, 1,
                                              ProceduralMaterial::kReadable | ProceduralMaterial::kSharedLinkedData);
    second->ResolveReferences(false);
    PackSubstances({second});
    ASSERT_TRUE(second->IsLinked());
    EXPECT_EQ(archive->GetLinkedData("graph"), second->GetHandleRecord()->linkedData);
    // What is shared is the linked data. Each material still has a handle record of its own,
    // because they were linked in separate calls.
    EXPECT_NE(first->GetHandleRecord(), second->GetHandleRecord());
}
