// Return addresses to methods with and without a symbol map, damaged maps, and real traces captured
// inside managed code.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Image.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/StackTrace.h"
#include "tests/libzentu/fixtures/FixtureProbes.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

struct Range
{
    uint64_t start;
    uint32_t length;
};

// "SymbolMap-64" bytes: the count (which may claim more ranges than follow), then 12-byte ranges.
std::vector<uint8_t> SymbolMapBytes(const std::vector<Range>& ranges, int32_t count)
{
    std::vector<uint8_t> bytes(4 + 12 * ranges.size());
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        std::memcpy(&bytes[4 + 12 * i], &ranges[i].start, 8);
        std::memcpy(&bytes[12 + 12 * i], &ranges[i].length, 4);
    }
    return bytes;
}

std::vector<ZentuMethodPointerPair> RealTable()
{
    std::vector<ZentuMethodPointerPair> pairs;
    for (const ZentuCodeAddress& address : ZentuMetadataGetCodeAddresses())
        pairs.push_back({reinterpret_cast<uintptr_t>(address.pointer), address.methodDefinitionIndex});
    return pairs;
}

class StackTraceTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartFixtureRuntime(); }
    // Every test leaves the real table in place and no map.
    void TearDown() override
    {
        ZentuMethodPointerTableBuild(RealTable());
        ZentuSymbolMapSetForTests(nullptr, 0, 0);
    }

    const ZentuMethod* speak = ZentuMethodFromDefinitionIndex(kMethod_Fixture_Dog_Speak);
    const ZentuMethod* feed = ZentuMethodFromDefinitionIndex(kMethod_Fixture_Dog_Feed_Int32);
    const ZentuMethod* add = ZentuMethodFromDefinitionIndex(kMethod_Fixture_Animal_Add_Int32_Int32);
    static constexpr uintptr_t kSlide = 0x10000;

    void UseSyntheticTable(uintptr_t base)
    {
        ZentuMethodPointerTableBuild({{base + 0x3000, kMethod_Fixture_Animal_Add_Int32_Int32},
                                      {base + 0x1000, kMethod_Fixture_Dog_Speak},
                                      {base + 0x2002, kMethod_Fixture_Dog_Feed_Int32}});
    }
};

TEST_F(StackTraceTest, WithoutASymbolMapTheTableAloneIsUsed)
{
    UseSyntheticTable(0);
    ZentuSymbolMapSetForTests(nullptr, 0, 0);
    struct Case
    {
        uintptr_t address;
        const ZentuMethod* expected;
    } cases[] = {
        {0x0fff, nullptr}, {0x1000, speak},   {0x1fff, speak},
        {0x2000, feed}, // low bits cleared: 0x2002 keys as 0x2000
        {0x2fff, feed},    {0x3000, nullptr}, {0x9000, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentuMethodFromReturnAddress(c.address), c.expected) << std::hex << c.address;
}

TEST_F(StackTraceTest, WithASymbolMapRangesGiveTheMethods)
{
    UseSyntheticTable(kSlide);
    const std::vector<uint8_t> map = SymbolMapBytes({{0x1000, 0x100}, {0x2000, 0x100}, {0x3000, 0x100}}, 3);
    ZentuSymbolMapSetForTests(map.data(), map.size(), kSlide);
    EXPECT_EQ(ZentuSymbolMapGetRangeCount(), 3);
    struct Case
    {
        uintptr_t address;
        const ZentuMethod* expected;
    } cases[] = {
        {kSlide + 0x1050, speak},   {kSlide + 0x1f00, feed}, {kSlide + 0x2000, feed},  {kSlide + 0x3050, add},
        {kSlide + 0x3100, nullptr}, {kSlide - 1, nullptr},   {kSlide + 0x0500, speak},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZentuMethodFromReturnAddress(c.address), c.expected) << std::hex << c.address;
}

TEST_F(StackTraceTest, ShortOrDamagedMapsReadOnlyTheRangesTheyHold)
{
    UseSyntheticTable(kSlide);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t usable;
    } cases[] = {
        {"count past the bytes", SymbolMapBytes({{0x1000, 0x100}}, 1000000), 1},
        {"negative count", SymbolMapBytes({{0x1000, 0x100}}, -5), 0},
        {"huge count, no ranges", SymbolMapBytes({}, 0x7fffffff), 0},
        {"ends out of order", SymbolMapBytes({{0x1000, 0x100}, {0x3000, 0x100}, {0x2000, 0x100}}, 3), 2},
        {"end past 64 bits", SymbolMapBytes({{0x1000, 0x100}, {~uint64_t(0) - 4, 0x100}}, 2), 1},
        {"cut inside a range", {}, 1},
        {"shorter than the count", {1, 0}, 0},
    };
    cases[5].bytes = SymbolMapBytes({{0x1000, 0x100}, {0x2000, 0x100}}, 2);
    cases[5].bytes.resize(cases[5].bytes.size() - 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZentuSymbolMapSetForTests(c.bytes.data(), c.bytes.size(), kSlide);
        EXPECT_EQ(ZentuSymbolMapGetRangeCount(), c.usable);
        // Every address either names a method or none; nothing reads past the bytes.
        for (uintptr_t offset = 0; offset < 0x4000; offset += 0x80)
            ZentuMethodFromReturnAddress(kSlide + offset);
    }
    // A map cut to its first range leaves later code without names.
    ZentuSymbolMapSetForTests(cases[0].bytes.data(), cases[0].bytes.size(), kSlide);
    EXPECT_EQ(ZentuMethodFromReturnAddress(kSlide + 0x1010), speak);
    EXPECT_EQ(ZentuMethodFromReturnAddress(kSlide + 0x2010), nullptr);
}

TEST_F(StackTraceTest, RuntimeFramesAloneGiveAnEmptyTraceAndTheCoreImage)
{
    UseSyntheticTable(kSlide);
    EXPECT_TRUE(ZentuStackTraceCapture().empty());
    EXPECT_EQ(ZentuGetCallingImage(), ZentuGetCorlibImage());
}

TEST_F(StackTraceTest, TraceFromManagedCodeNamesItsMethods)
{
    const ZentuMethod* capture = ZentuMethodFromToken(kToken_Fixture_Tracer_Capture_Int32);
    auto run = [&]
    {
        zentu::test::gTraceInnermost = nullptr;
        int32_t depth = 3;
        void* args[] = {&depth};
        ManagedObject* exception = nullptr;
        ZentuRuntimeInvoke(capture, nullptr, args, &exception);
        EXPECT_EQ(exception, nullptr);
        EXPECT_EQ(zentu::test::gTraceInnermost, capture);
        EXPECT_GE(zentu::test::gTraceFrames, 4);
    };
    run();

    // A map whose ranges tile the method table, as the build would write it (unslid starts). An executable
    // linked at a fixed address has no slide, and a map without one is never read; there the map is given
    // for an image loaded a page-aligned distance below its code, which every address then lies above.
    std::vector<ZentuMethodPointerPair> table = RealTable();
    std::sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    ASSERT_FALSE(table.empty());
    uintptr_t slide = static_cast<uintptr_t>(zentu::os::ZentuOsImageGetSlide());
    if (slide == 0)
        slide = table.front().start & ~uintptr_t(0xffff);
    ASSERT_NE(slide, 0u) << "code below 64 KiB";
    std::vector<Range> ranges;
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (i + 1 < table.size() && table[i + 1].start == table[i].start)
            continue;
        const uintptr_t end = i + 1 < table.size() ? table[i + 1].start : table[i].start + 0x1000;
        ranges.push_back({table[i].start - slide, static_cast<uint32_t>(end - table[i].start)});
    }
    const std::vector<uint8_t> map = SymbolMapBytes(ranges, static_cast<int32_t>(ranges.size()));
    ZentuSymbolMapSetForTests(map.data(), map.size(), slide);
    EXPECT_EQ(ZentuSymbolMapGetRangeCount(), static_cast<int32_t>(ranges.size()));
    // The map gives the last method its length: inside it the method is named, which the table alone
    // never does (nothing above its start bounds it).
    // Methods sharing that start (generic instances) may come in any order.
    const uintptr_t lastStart = table.back().start;
    const ZentuMethod* found = ZentuMethodFromReturnAddress(lastStart + 8);
    ASSERT_NE(found, nullptr);
    bool sharesTheStart = false;
    for (const ZentuMethodPointerPair& pair : table)
        sharesTheStart |= pair.start == lastStart && ZentuMethodFromDefinitionIndex(pair.methodDefinitionIndex) == found;
    EXPECT_TRUE(sharesTheStart);
    run();
}

} // namespace
