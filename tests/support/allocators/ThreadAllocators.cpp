// Sets up the main thread's allocators before any test runs, as the player's main-thread start-up does.
// Without it every memory label stays on the start-up fallback pools, so sanitizer runs see engine blocks
// only as large pool regions: overflows and uses after free inside them go unseen.
#include <gtest/gtest.h>

#include "Runtime/Memory/AllocatorRouter.h"

namespace
{
class ThreadAllocatorsEnvironment : public ::testing::Environment
{
public:
    // Left in place at the end: objects a test leaves behind are freed through them at exit.
    void SetUp() override { GetAllocatorRouter()->InitializeThreadDefault(); }
};
const bool kRegistered = (::testing::AddGlobalTestEnvironment(new ThreadAllocatorsEnvironment), true);
}
