// A damaged or stale metadata file is refused with a message naming the fault, never read out of bounds.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Fixture.gen.h"
#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFile.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/TestTempFolder.h"

using namespace zentu::vm;

namespace
{

// Starts from an intact fixture metadata image, damages copies of it and checks that Open refuses
// them with a message pointing at the table or record at fault. Small helpers read and write words
// by byte offset, and a table of cases pairs each damage with a part of the text expected. A
// second round of random damage asks only that a refusal carries some message. The last tests run
// start-up itself in a child process, because a refusal there ends the process; what they compare
// is the exit code and the text on stderr.
uint32_t Word(const std::vector<uint8_t>& f, uint32_t at)
{
    uint32_t v;
    std::memcpy(&v, f.data() + at, 4);
    return v;
}
// Neither this nor Word checks the range, so at + 4 must not pass the end of the buffer. Copying
// with memcpy lets `at` be any byte offset, aligned or not.
void SetWord(std::vector<uint8_t>& f, uint32_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); }
// Two steps: offsetWord is the place in the header where the table's offset is stored, and the
// word read there is the offset itself. A damage that has already changed that header word changes
// this result too.
uint32_t TableOffset(const std::vector<uint8_t>& f, MetadataTable t) { return Word(f, kMetadataTables[t].offsetWord); }

// The MetadataFile lives only for this call, so just the verdict and the message come out. Tests
// that go on to read counts or records open their own file object.
bool Open(const std::vector<uint8_t>& bytes, std::string* error)
{
    MetadataFile file;
    return file.Open(bytes.data(), bytes.size(), &zentu::gen::kZentuCodeRegistration,
                     &zentu::gen::kZentuMetadataRegistration, error);
}

struct Corruption
{
    // Printed when the case fails, since all cases share the same two checks.
    const char* what;
    // Changes the bytes in place and may also resize them, as the truncation cases do.
    std::function<void(std::vector<uint8_t>&)> damage;
    // Owned text rather than a plain pointer, because some messages are put together at run time
    // from generated indices.
    std::string message; // a part of the error text
};

} // namespace

TEST(MetadataFile, TheGeneratedFileOpensAndCountsItsTables)
{
    std::vector<uint8_t> bytes = zentu::test::ReadFixtureMetadata();
    // Strictly more than the header, so there is table data behind it for the checks below.
    ASSERT_GT(bytes.size(), kMetadataHeaderSize);
    MetadataFile file;
    std::string error;
    ASSERT_TRUE(file.Open(bytes.data(), bytes.size(), &zentu::gen::kZentuCodeRegistration,
                          &zentu::gen::kZentuMetadataRegistration, &error))
        << error;
    EXPECT_EQ(file.Count(kTableAssemblies), 2u);
    EXPECT_EQ(file.Count(kTableImages), 2u);
    EXPECT_EQ(file.BuildHash(), zentu::gen::kZentuMetadataRegistration.buildHash);
    // -1 and Count are the nearest indices outside the table on either side; both must give null
    // instead of a neighbouring record.
    EXPECT_EQ(file.Record(kTableMethods, -1), nullptr);
    EXPECT_EQ(file.Record(kTableMethods, static_cast<int32_t>(file.Count(kTableMethods))), nullptr);
    EXPECT_EQ(file.String(-5), nullptr);
    // Offset 0 of the string heap is itself a valid string, the empty one, so it must not be taken
    // for "no string".
    EXPECT_STREQ(file.String(0), "");
}

TEST(MetadataFile, DamagedFilesAreRefusedWithTheirFault)
{
    const std::vector<uint8_t> good = zentu::test::ReadFixtureMetadata();
    // The values are picked so that one particular check has to catch them. A string heap size of
    // 0xfffffff0 added to an offset of 192 is 176 in 32 bits, an end that looks valid unless the
    // sum is made wider. An offset of 8 is 4-byte aligned, so it passes the alignment rule and
    // fails only for lying in the header.
    const Corruption cases[] = {
        {"truncated header", [](auto& f) { f.resize(100); }, "shorter than its 192-byte header"},
        {"empty file", [](auto& f) { f.clear(); }, "the file is 0 bytes"},
        {"other build", [](auto& f) { SetWord(f, 0, Word(f, 0) ^ 1); }, "the file is stale"},
        {"table past the end",
         [](auto& f) { SetWord(f, kMetadataTables[kTableMethods].offsetWord, static_cast<uint32_t>(f.size())); },
         "table 'methods' (offset"},
        {"size wraps past 4 GiB", [](auto& f) { SetWord(f, kMetadataTables[kTableStrings].sizeWord, 0xfffffff0u); },
         "table 'string heap'"},
        {"count of records too large",
         [](auto& f) { SetWord(f, kMetadataTables[kTableFieldDefaultValues].sizeWord, 0x7fffffffu); },
         "table 'field default values'"},
        {"misaligned table",
         [](auto& f) { SetWord(f, kMetadataTables[kTableFields].offsetWord, TableOffset(f, kTableFields) + 1); },
         "not 4-byte aligned"},
        {"table over the header", [](auto& f) { SetWord(f, kMetadataTables[kTableFields].offsetWord, 8); },
         "overlaps the header"},
        {"string heap without its NUL",
         [](auto& f) { f[TableOffset(f, kTableStrings) + Word(f, kMetadataTables[kTableStrings].sizeWord) - 1] = 'x'; },
         "does not end with a NUL"},
        {"type name outside the heap", [](auto& f) { SetWord(f, TableOffset(f, kTableTypeDefinitions), 0x00ffffffu); },
         "type definition 0: name"},
        {"type parent outside the types",
         [](auto& f) { SetWord(f, TableOffset(f, kTableTypeDefinitions) + 24, 999999u); },
         "type definition 0: index 999999"},
        {"field range outside the fields",
         [](auto& f)
         {
             // Records of type definitions are 108 bytes apart, so this is the second one. The
             // start of its range is at byte 56 and the count at byte 92.
             uint32_t at = TableOffset(f, kTableTypeDefinitions) + 108 * 1;
             SetWord(f, at + 56, 0x7ffffff0u);
             // The count is 16 bits wide, so two bytes are copied; SetWord would also overwrite
             // the two bytes after it. Setting it makes sure the range is not empty, whatever the
             // fixture's type holds.
             uint16_t n = 3;
             std::memcpy(f.data() + at + 92, &n, 2);
         },
         "type definition 1: range"},
        {"method declared by another type", [](auto& f) { SetWord(f, TableOffset(f, kTableMethods) + 4, 3); },
         "declared by type definition 3"},
        {"parameter range outside",
         [](auto& f)
         {
             // Method records are 56 bytes, and the parameter count is the last two of them. A
             // four-byte write at 54 would spill into method 1.
             uint32_t at = TableOffset(f, kTableMethods);
             SetWord(f, at + 12, 0x40000000u);
             uint16_t n = 2;
             std::memcpy(f.data() + at + 54, &n, 2);
         },
         "method 0: range"},
        {"method code index outside", [](auto& f) { SetWord(f, TableOffset(f, kTableMethods) + 24, 77777u); },
         "method 0: index 77777"},
        {"literal past its data", [](auto& f) { SetWord(f, TableOffset(f, kTableStringLiterals), 1000000u); },
         "string literal 0: 1000000 bytes"},
        {"negative literal length", [](auto& f) { SetWord(f, TableOffset(f, kTableStringLiterals), 0xffffffffu); },
         "string literal 0: -1 bytes"},
        {"image types outside", [](auto& f) { SetWord(f, TableOffset(f, kTableImages) + 20 + 12, 5000u); },
         "image 1: range"},
        {"assembly image outside", [](auto& f) { SetWord(f, TableOffset(f, kTableAssemblies), 7u); },
         "assembly 0: index 7"},
        {"vtable token outside", [](auto& f) { SetWord(f, TableOffset(f, kTableVTableMethods), 0x7ffffff0u); },
         "vtable method 0"},
        {"default value data outside",
         [](auto& f) { SetWord(f, TableOffset(f, kTableFieldDefaultValues) + 8, 1u << 30); },
         "field default value 0: index"},
        // A field's data size reaching past the data table, or a negative one.
        {"field data past the data table",
         [](auto& f) { SetWord(f, TableOffset(f, kTableFieldDefaultValues) + 12, 1u << 30); },
         "field default value 0: 1073741824 bytes at"},
        {"negative field data size",
         [](auto& f) { SetWord(f, TableOffset(f, kTableFieldDefaultValues) + 16 + 12, 0xffffffffu); },
         "field default value 1: -1 bytes at"},
        {"nested type outside", [](auto& f) { SetWord(f, TableOffset(f, kTableNestedTypes), 4444u); },
         "nested type 0: index 4444"},
        // Generic context entries: the ranges of types and methods, and each entry's index and kind.
        {"method context past its entries",
         [](auto& f)
         {
             // The start becomes the last entry, which is valid on its own: with 10 entries it is
             // 9. Only start plus count leaves the table, so the case relies on this method having
             // more than one entry.
             SetWord(f, TableOffset(f, kTableMethods) + 56 * zentu::gen::kMethod_Fixture_Picker_ClassOf + 36,
                     Word(f, kMetadataTables[kTableGenericContextEntries].sizeWord) / 8 - 1);
         },
         "method " + std::to_string(zentu::gen::kMethod_Fixture_Picker_ClassOf) + ": range"},
        {"negative method context count",
         [](auto& f) {
             // Here the start at byte 36 stays as it was and the count at byte 40 reads as -1,
             // which would put the end before the start.
             SetWord(f, TableOffset(f, kTableMethods) + 56 * zentu::gen::kMethod_Fixture_Picker_Echo_T + 40,
                     0xffffffffu);
         },
         "method " + std::to_string(zentu::gen::kMethod_Fixture_Picker_Echo_T) + ": range"},
        {"type context before its entries",
         [](auto& f) {
             // A start of -2 with the type's own count of 3 ends at 1, which can lie inside the
             // table, so a check of the end alone would let it through. The expected text contains
             // that 3 and must follow if the fixture type's context changes.
             SetWord(f, TableOffset(f, kTableTypeDefinitions) + 108 * zentu::gen::kTypeDef_Fixture_Bag_1 + 32,
                     0xfffffffeu);
         },
         "type definition " + std::to_string(zentu::gen::kTypeDef_Fixture_Bag_1) + ": range -2+3"},
        {"type context with a count past the entries",
         [](auto& f)
         { SetWord(f, TableOffset(f, kTableTypeDefinitions) + 108 * zentu::gen::kTypeDef_Fixture_Bag_1 + 36, 1000u); },
         "type definition " + std::to_string(zentu::gen::kTypeDef_Fixture_Bag_1) + ": range"},
        {"context type outside", [](auto& f) { SetWord(f, TableOffset(f, kTableGenericContextEntries) + 4, 999999u); },
         "generic context entry 0: index 999999"},
        {"context method entry outside",
         [](auto& f)
         {
             // An entry is 8 bytes, its kind first and its index at byte 4. The kind is set as
             // well, so that the index is judged under kind 3 whatever entry 0 held before.
             SetWord(f, TableOffset(f, kTableGenericContextEntries), 3);
             SetWord(f, TableOffset(f, kTableGenericContextEntries) + 4, 0x7fffffffu);
         },
         "generic context entry 0: index 2147483647"},
        {"context entry of no kind", [](auto& f) { SetWord(f, TableOffset(f, kTableGenericContextEntries), 7); },
         "generic context entry 0: unknown kind 7"},
    };
    for (const Corruption& c : cases)
    {
        // Each case damages a fresh copy, so no damage adds to the one before and the order of the
        // cases does not matter.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        std::string error;
        // Expectations, not assertions, so one failing case does not hide those after it.
        EXPECT_FALSE(Open(bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// Seeded random damage to header words and table bytes: every outcome is a verdict, never a crash or a
// read outside the buffer (run under the sanitizer build to see the second).
TEST(MetadataFile, RandomDamageGivesAVerdict)
{
    const std::vector<uint8_t> good = zentu::test::ReadFixtureMetadata();
    // A fixed seed gives the same sequence on every run, so a failing round can be repeated with
    // the same fixture file.
    std::mt19937 random(20261215);
    int refused = 0;
    for (int round = 0; round < 3000; ++round)
    {
        std::vector<uint8_t> bytes = good;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
        {
            // About half of the picks land in the header. Picks spread evenly over the whole file
            // would reach it less often the larger the tables are.
            bool header = random() % 2;
            size_t at = header ? random() % kMetadataHeaderSize : random() % bytes.size();
            // The new value can equal the old one, so a round may leave the file intact; that is
            // why acceptance is not counted as a failure.
            bytes[at] = static_cast<uint8_t>(random());
        }
        // About one round in eight also cuts the file. The remainder is below the old size, so the
        // result is always shorter and may be empty.
        if (random() % 8 == 0)
            bytes.resize(random() % bytes.size());
        std::string error;
        if (!Open(bytes, &error))
        {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    // A lower bound, not an exact count: it fails if Open starts to accept most of the damaged
    // files.
    EXPECT_GT(refused, 1000);
}

TEST(MetadataFile, AnAssemblyTableBelowOneRecordHoldsNoAssemblies)
{
    std::vector<uint8_t> bytes = zentu::test::ReadFixtureMetadata();
    // 40 bytes do not fill one assembly record, so the count comes out as 0 and the partial record
    // is not readable as an assembly.
    SetWord(bytes, kMetadataTables[kTableAssemblies].sizeWord, 40);
    // With no image records left, none can be judged against the shortened assembly table.
    SetWord(bytes, kMetadataTables[kTableImages].sizeWord, 0);
    MetadataFile file;
    std::string error;
    ASSERT_TRUE(file.Open(bytes.data(), bytes.size(), &zentu::gen::kZentuCodeRegistration,
                          &zentu::gen::kZentuMetadataRegistration, &error))
        << error;
    EXPECT_EQ(file.Count(kTableAssemblies), 0u);
}

TEST(MetadataFile, PackingCodes)
{
    // The code sits from bit 5 upwards. Code 0 means no packing, codes 1 to 8 give 2 to the power
    // code - 1, so 4 gives 8 and 8 gives 128, and code 9 falls back to 0.
    EXPECT_EQ(ZentuTypeDefinitionPackingSize(0u << 5), 0);
    EXPECT_EQ(ZentuTypeDefinitionPackingSize(1u << 5), 1);
    EXPECT_EQ(ZentuTypeDefinitionPackingSize(4u << 5), 8);
    EXPECT_EQ(ZentuTypeDefinitionPackingSize(8u << 5), 128);
    EXPECT_EQ(ZentuTypeDefinitionPackingSize(9u << 5), 0);
}

namespace
{

// Start-up in a child process, on a data folder holding the given bytes (or no file).
void StartOn(const std::vector<uint8_t>* bytes)
{
    // Call this only inside EXPECT_EXIT: it does not return, it ends the process.
    const std::string dir = MakeTestTempFolder("zentu-metadata");
    std::filesystem::create_directories(dir + "/Metadata");
    if (bytes)
    {
        // The inner block closes the stream, which flushes the bytes to disk before start-up reads
        // the file.
        std::ofstream out(dir + "/Metadata/global-metadata.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    ZentuMetadataCacheResetForTests();
    zentu::utils::ZentuRunStartupCallbacks(nullptr);
    // The folder has to be set before the header is read, because the file is looked for under it.
    ZentuApiSetDataDir(dir.c_str());
    ZentuReadMetadataHeaderOrExit();
    // Reached only when the file was accepted, since a refusal exits with 1 in the call above.
    // Returning instead would make EXPECT_EXIT fail.
    std::exit(0);
}

// The data folders the children made are removed with the test.
class MetadataFileDeath : public ::testing::Test
{
protected:
    // Runs in the parent. The child leaves through an exit inside the test body and never gets to
    // its own TearDown.
    void TearDown() override { RemoveTestTempFolder("", "zentu-metadata"); }
};

} // namespace

TEST_F(MetadataFileDeath, StartUpRefusesAStaleFile)
{
    std::vector<uint8_t> bytes = zentu::test::ReadFixtureMetadata();
    // The case table changes the word at 0 and this one the word at 4; both are reported as a hash
    // mismatch, so the hash covers both words. Adding 1 always gives a different value, even when
    // it wraps to 0.
    SetWord(bytes, 4, Word(bytes, 4) + 1);
    EXPECT_EXIT(
        StartOn(&bytes), ::testing::ExitedWithCode(1),
        "zentu: cannot start: the metadata file .*global-metadata.dat is damaged or stale: the file's build hash "
        "0x[0-9a-f]+ does not match the compiled code's 0x[0-9a-f]+: the file is stale");
}

TEST_F(MetadataFileDeath, StartUpRefusesADamagedOrMissingFile)
{
    std::vector<uint8_t> bytes = zentu::test::ReadFixtureMetadata();
    // Half the file still holds the whole header, so the refusal names a table and not a short
    // header. Which table comes first depends on the fixture's layout, hence the open pattern.
    bytes.resize(bytes.size() / 2);
    EXPECT_EXIT(StartOn(&bytes), ::testing::ExitedWithCode(1),
                "is damaged or stale: table '.*' .* lies outside the file");
    EXPECT_EXIT(StartOn(nullptr), ::testing::ExitedWithCode(1),
                "the metadata file .*global-metadata.dat is missing or cannot be read");
    std::vector<uint8_t> good = zentu::test::ReadFixtureMetadata();
    // The control case: the same child set-up with undamaged bytes ends with 0, so the refusals
    // above come from the bytes and not from the set-up.
    EXPECT_EXIT(StartOn(&good), ::testing::ExitedWithCode(0), "");
}
