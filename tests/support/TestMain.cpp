// The main of every test executable: the stand-ins it links (vorna_test STANDINS) are installed before
// the tests and their environments run; a scripting runtime the tests started has its threads stopped
// before the process exits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

void InstallLinkedStandIns();
// tests/support/LoggedErrors.h: a test fails on an error it logged without declaring it.
void InstallLoggedErrorRule();

// Weak: an executable without the scripting runtime has none to stop. One that links it gets its
// shut-down with the runtime's start-up (both in the runtime's start-up file), so every test program that
// can start the runtime stops it here, whatever fixture started it.
namespace zentu::vm
{
bool ZentuRuntimeShutdown(int32_t timeoutMs) __attribute__((weak));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The build tree's own temporary folder (vorna_test sets it) may have been cleared since configuring.
    if (const char* folder = std::getenv("TEST_TMPDIR"))
    {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    InstallLinkedStandIns();
    InstallLoggedErrorRule();
    const int result = RUN_ALL_TESTS();
    // Pool, socket polling, timer and finalizer threads would otherwise still run managed code while the
    // process's static objects are destroyed.
    // A test that leaves a call running (blocked on purpose) keeps its result; the line says so.
    if (zentu::vm::ZentuRuntimeShutdown != nullptr && !zentu::vm::ZentuRuntimeShutdown(5000))
        std::fprintf(stderr, "zentu: some runtime threads did not stop before the exit\n");
    return result;
}
