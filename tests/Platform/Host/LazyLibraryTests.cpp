// Libraries opened at their first call: a missing library or symbol answers null with the loader's reason, a
// present one its real functions, once for all threads; SDL is not linked and loads at its first call.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Host/LazyLibrary.h"
#include "tests/support/LoadedLibraries.h"

TEST(HostLazyLibrary, AMissingLibraryAnswersNullAndSaysWhy)
{
    HostLazyLibrary library("libvorna-no-such-library.so.7");
    EXPECT_EQ(library.Symbol("anything"), nullptr);
    EXPECT_EQ(library.Symbol("anything"), nullptr);
    const std::string why = library.OpenError();
    EXPECT_NE(why.find("libvorna-no-such-library.so.7 could not be loaded: "), std::string::npos) << why;
    // The loader's own reason follows.
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

TEST(HostLazyLibrary, APresentLibraryGivesItsFunctionsAndNullForWhatItLacks)
{
    HostLazyLibrary library("libm.so.6");
    using Cosine = double (*)(double);
    const auto cosine = reinterpret_cast<Cosine>(library.Symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_EQ(library.Symbol("vorna_not_a_maths_function"), nullptr);
    EXPECT_STREQ(library.OpenError(), "");
}

TEST(HostLazyLibrary, ThreadsCallingFirstTogetherGetOneAnswer)
{
    HostLazyLibrary library("libm.so.6");
    std::vector<void*> found(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < found.size(); ++i)
        threads.emplace_back([&, i] { found[i] = library.Symbol("sin"); });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(found[0], nullptr);
    for (void* address : found)
        EXPECT_EQ(address, found[0]);
}

TEST(HostLazyLibrary, SdlIsNotLinkedAndLoadsAtItsFirstCall)
{
    const std::vector<std::string> needed = ExecutableNeededLibraries();
    ASSERT_FALSE(needed.empty());
    EXPECT_TRUE(AnyContains(needed, "libc.so"));
    EXPECT_FALSE(AnyContains(needed, "SDL2")) << "the executable links SDL itself";
    // A call that needs no initialisation: SDL's counter frequency is that of the monotonic clock it reads.
    EXPECT_GT(SDL_GetPerformanceFrequency(), 0u);
    EXPECT_TRUE(AnyContains(MappedSharedObjects(), "libSDL2")) << "the call did not reach SDL";
}
