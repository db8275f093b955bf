// The cryptographic random-number provider over the process-wide random source.
#include <algorithm>
#include <cstdint>

#include "libzentu/icalls/mscorlib/System.Security.Cryptography/RNGCryptoServiceProvider.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

using Rng = zentu::icalls::mscorlib::System::Security::Cryptography::RNGCryptoServiceProvider;
using IcallRandomTest = IcallTest;

// One handle runs through the whole test: RngInitialize yields it, and RngGetBytes and RngClose
// report success by returning it. Arrays start as zeros, so a non-zero byte shows that the fill
// reached that place.
ManagedArray* ZeroBytes(int32_t count) { return ZentuArrayNewFromElementClass(Sys("Byte"), count); }

TEST_F(IcallRandomTest, FillsWholeArraysAndFallsBackToTheProcessWideSource)
{
    ASSERT_TRUE(Rng::RngOpen());
    void* handle = Rng::RngInitialize(MakeArray<uint8_t>(Sys("Byte"), {1, 2, 3}));
    ASSERT_NE(handle, nullptr);
    // Without a seed the same handle comes back, so the seed does not select a separate generator.
    EXPECT_EQ(Rng::RngInitialize(nullptr), handle);

    // 4096 zero bytes that stay zero after a fill would take chance 2^-32768: a real fill changes them,
    // the last bytes included.
    ManagedArray* first = ZeroBytes(4096);
    EXPECT_EQ(Rng::RngGetBytes(handle, first), handle);
    std::vector<uint8_t> a = Values<uint8_t>(first);
    EXPECT_TRUE(std::any_of(a.begin() + 4000, a.end(), [](uint8_t b) { return b != 0; }));
    ManagedArray* second = ZeroBytes(4096);
    EXPECT_EQ(Rng::RngGetBytes(handle, second), handle);
    // Two fills through one handle must differ, or the source would be restarting its sequence.
    EXPECT_NE(Values<uint8_t>(second), a);

    // This address belongs to no source; the call must return the real handle, which the caller
    // should then keep.
    void* stale = reinterpret_cast<void*>(reinterpret_cast<intptr_t>(handle) + 1000);
    ManagedArray* retried = ZeroBytes(64);
    EXPECT_EQ(Rng::RngGetBytes(stale, retried), handle) << "a handle other than the source's retries on it";
    std::vector<uint8_t> r = Values<uint8_t>(retried);
    EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](uint8_t b) { return b != 0; }));

    // A null array gives a null handle, which callers can tell from success.
    EXPECT_EQ(Rng::RngGetBytes(handle, nullptr), nullptr);
    EXPECT_EQ(Rng::RngClose(handle), handle);
}

} // namespace
} // namespace zentu::test::icalls
