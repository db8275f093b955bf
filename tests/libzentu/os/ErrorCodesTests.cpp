// Error texts, the errno mappings, the last-error slot and the socket handle table.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/socket.h>
#include <thread>

#include <gtest/gtest.h>

#include "libzentu/os/ErrorCodes.h"
#include "libzentu/os/Socket.h"

using namespace zentu::os;

// Pins down the numeric error codes of the OS layer and the lifetime of numbered socket handles.
// Tables of cases check the text of a code and map one errno to both a socket code and a file
// code, with a path variant that also looks at the file system. The other tests show that the last
// error belongs to the thread that set it, and that a socket lives while its handle is referenced.
TEST(ErrorText, TableEntriesAndMissingCodes)
{
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "Success"},
        {2, "Cannot find the specified file"},
        {3, "Cannot find the specified file"},
        {31, "General failure"},
        {6000, "Encryption failed"},
        {10004, "interrupted"},
        {10067, "EPROCLIM"},
        {11002, "A temporary error occurred on an authoritative name server.  Try again later."},
        {11004, "No data"},
        {1, ""},
        {-5, ""},
        {10000, ""},
        {99999, ""},
    };
    // A code without a text gives an empty string, not null, which EXPECT_STREQ would report as
    // different.
    for (const Case& c : cases)
        EXPECT_STREQ(ZentuOsErrorText(c.code), c.text) << c.code;
}

TEST(ErrnoMapping, SocketFileAndPathCodes)
{
    struct Case
    {
        int error;
        int socketCode;
        int fileCode;
    } cases[] = {
        {0, 0, 0},
        {EPERM, 10013, 5},
        {ENOENT, 10061, 2},
        {EINTR, 10004, 997},
        {ENXIO, 11001, 31},
        {EBADF, 10038, 6},
        {ENOMEM, 10055, 31},
        {EINVAL, 10022, 25},
        {EMFILE, 10024, 4},
        {EPIPE, 10058, 29},
        {EAGAIN, 10035, 32},
        {EINPROGRESS, 10036, 997},
        {ECONNABORTED, 10050, 31},
        {ETIMEDOUT, 10060, 31},
        {EHOSTUNREACH, 10065, 31},
        {EOPNOTSUPP, 10045, 31},
        {ENOSYS, 10107, 50},
        {ENOTEMPTY, 10107, 145},
        {EDOM, 10107, 31},
    };
    // The same errno can mean different things to the two callers: ENOENT is 10061 for a socket
    // but 2 for a file.
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZentuOsSocketErrorFromErrno(c.error), c.socketCode) << c.error;
        EXPECT_EQ(ZentuOsFileErrorFromErrno(c.error), c.fileCode) << c.error;
    }
    std::string dir = testing::TempDir();
    // ENOENT does not say what is missing, so the parent folder decides: it exists here, but not
    // in the next case. EACCES keeps its meaning even when the folder is missing.
    EXPECT_EQ(ZentuOsPathErrorFromErrno(ENOENT, dir + "/missing-file"), kErrorFileNotFound);
    EXPECT_EQ(ZentuOsPathErrorFromErrno(ENOENT, dir + "/missing-dir/file"), kErrorPathNotFound);
    EXPECT_EQ(ZentuOsPathErrorFromErrno(EACCES, dir + "/missing-dir/file"), kErrorAccessDenied);
}

TEST(LastError, IsPerThread)
{
    ZentuOsSetLastError(kWsaTimedOut);
    ErrorCode other = kErrorGenFailure;
    // The join ends the thread before its result is read, and the failure code that other starts
    // with shows that the thread really stored success.
    std::thread([&] { other = ZentuOsGetLastError(); }).join();
    EXPECT_EQ(other, kErrorSuccess);
    EXPECT_EQ(ZentuOsGetLastError(), kWsaTimedOut);
}

TEST(SocketHandles, NumberingReferencesAndDestruction)
{
    auto* first = new Socket(nullptr);
    ASSERT_EQ(first->Create(AF_INET, SOCK_STREAM, 0), kErrorSuccess);
    int fd = first->GetDescriptor();
    ASSERT_GE(fd, 0);
    // From here the table's references keep the socket alive, so the test does not delete it. The
    // descriptor was saved above because it is probed after the object is gone.
    uint32_t a = ZentuOsSocketHandleRegister(first);
    uint32_t b = ZentuOsSocketHandleRegister(new Socket(nullptr));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(ZentuOsSocketHandleAcquire(0), nullptr);
    EXPECT_EQ(ZentuOsSocketHandleAcquire(b + 100), nullptr);

    // Registered once (count 1), acquired twice: the third release destroys it.
    EXPECT_EQ(ZentuOsSocketHandleAcquire(a), first);
    EXPECT_EQ(ZentuOsSocketHandleAcquire(a), first);
    ZentuOsSocketHandleRelease(a);
    ZentuOsSocketHandleRelease(a);
    // The count is back at 1, so this acquire makes it 2 and the next two releases bring it to 0.
    EXPECT_EQ(ZentuOsSocketHandleAcquire(a), first);
    ZentuOsSocketHandleRelease(a);
    ZentuOsSocketHandleRelease(a);
    EXPECT_EQ(ZentuOsSocketHandleAcquire(a), nullptr);
    // The descriptor was closed with the socket.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    // Releasing a number already destroyed, or 0, is expected to do nothing.
    ZentuOsSocketHandleRelease(a);
    ZentuOsSocketHandleRelease(0);

    uint32_t c = ZentuOsSocketHandleRegister(new Socket(nullptr));
    EXPECT_EQ(c, b + 1) << "released numbers are never reused";
    ZentuOsSocketHandleRelease(b);
    ZentuOsSocketHandleRelease(c);
}
