// Ordering and re-entry of the start-up and shut-down callback list.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/InitCallbacks.h"
#include "tests/support/LogCapture.h"

namespace
{
// Checks a callback list that runs init by ascending order number and cleanup in the opposite
// direction. The callbacks take no arguments, so they report by appending short marks to one
// shared string. The fixture empties that string before each test, and tests that run both passes
// and expect marks empty it again in between. The last test uses the process-wide list, which is
// filled during static initialisation and observed through two counters.
std::string gTrace;
InitCallbackList* gListUnderTest = nullptr;

void Init1() { gTrace += "i1 "; }
void Init3() { gTrace += "i3 "; }
void Init5() { gTrace += "i5 "; }
void Clean1() { gTrace += "c1 "; }
void Clean3() { gTrace += "c3 "; }
void Clean5() { gTrace += "c5 "; }
void InitLate() { gTrace += "late "; }
void InitAppending()
{
    gTrace += "append ";
    // Order -100 would sort ahead of 0 and 5, yet this entry runs after both, because it joins
    // while the pass is under way. The pointer must be set before RunInit.
    gListUnderTest->Register(InitLate, nullptr, -100);
}

class InitCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override { gTrace.clear(); }
};

TEST_F(InitCallbacksTest, InitRunsByOrderAndCleanupInReverse)
{
    InitCallbackList list;
    list.Register(Init5, Clean5, 5);
    list.Register(Init1, Clean1, 1);
    list.Register(Init3, Clean3, 3);
    list.RunInit();
    EXPECT_EQ(gTrace, "i1 i3 i5 ");
    gTrace.clear();
    list.RunCleanup();
    EXPECT_EQ(gTrace, "c5 c3 c1 ");
}

TEST_F(InitCallbacksTest, NullInitIsSkippedWhileCleanupRuns)
{
    InitCallbackList list;
    list.Register(nullptr, Clean1, 0);
    list.Register(Init3, nullptr, 1);
    list.RunInit();
    EXPECT_EQ(gTrace, "i3 ");
    gTrace.clear();
    list.RunCleanup();
    EXPECT_EQ(gTrace, "c1 ");
}

TEST_F(InitCallbacksTest, EntryAppendedByCallbackRunsInSamePassAfterOthers)
{
    InitCallbackList list;
    gListUnderTest = &list;
    list.Register(InitAppending, nullptr, 0);
    list.Register(Init5, nullptr, 5);
    list.RunInit();
    EXPECT_EQ(gTrace, "append i5 late ");
    EXPECT_EQ(list.Count(), 3);
    // The list is a local, so the global pointer is cleared before its target goes out of scope.
    gListUnderTest = nullptr;
}

TEST_F(InitCallbacksTest, EmptyListRunsNothing)
{
    InitCallbackList list;
    list.RunInit();
    list.RunCleanup();
    EXPECT_EQ(gTrace, "");
}

TEST_F(InitCallbacksTest, RegistrationBeyondCapacityIsRefused)
{
    InitCallbackList list;
    // Null callbacks fill the list without leaving marks, so an "i1 " in the trace after RunInit
    // could only come from the refused entry.
    for (int i = 0; i < InitCallbackList::kCapacity; ++i)
        ASSERT_TRUE(list.Register(nullptr, nullptr, i));
    LogCapture capture;
    EXPECT_FALSE(list.Register(Init1, Clean1, 0));
    EXPECT_EQ(list.Count(), InitCallbackList::kCapacity);
    EXPECT_TRUE(capture.Contains("callback list is full"));
    list.RunInit();
    EXPECT_EQ(gTrace, "");
}

int gEngineInitRuns = 0;
int gEngineCleanupRuns = 0;
void EngineInit() { ++gEngineInitRuns; }
void EngineCleanup() { ++gEngineCleanupRuns; }
// Registered from a static initialiser, as engine source units do.
const bool gEngineRegistered = RegisterInitAndCleanupCallbacks(EngineInit, EngineCleanup, 0);

TEST_F(InitCallbacksTest, EngineListRunsStaticRegistrations)
{
    ASSERT_TRUE(gEngineRegistered);
    // Counted from here: an earlier run of this test in the process ran the lists too.
    const int initRuns = gEngineInitRuns;
    const int cleanupRuns = gEngineCleanupRuns;
    RunInitCallbacks();
    EXPECT_EQ(gEngineInitRuns, initRuns + 1);
    // Init alone must leave the cleanup counter as it was; the check after RunCleanupCallbacks
    // holds init to the same rule.
    EXPECT_EQ(gEngineCleanupRuns, cleanupRuns);
    RunCleanupCallbacks();
    EXPECT_EQ(gEngineCleanupRuns, cleanupRuns + 1);
    EXPECT_EQ(gEngineInitRuns, initRuns + 1);
}
} // namespace
