// Ping: the echo request's bytes and checksum worked out by hand, a measurement of 127.0.0.1 through the
// network manager (a time where the system allows ICMP sockets, else a clear error; done either way), and
// records that cannot be measured ending done with their reason.
#include "Runtime/Multiplayer/Ping.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class PingTest : public MultiplayerTest
{
protected:
    // Runs the manager's frames until the record is done, at most 3 s.
    static bool WaitDone(NetworkManager* manager, PingTime* record)
    {
        return Pump({manager}, [&] { return record->GetIsDone(); }, 3000);
    }
};
} // namespace

TEST_F(PingTest, TheEchoRequestAndItsChecksum)
{
    // The example of RFC 1071: 0001 + f203 + f4f5 + f6f7 = 2ddf0, folded ddf2, complemented 220d.
    const uint8_t example[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    EXPECT_EQ(InternetChecksum(example, sizeof example), 0x220D);
    // An odd length counts the last byte as the high half of a word.
    const uint8_t odd[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(InternetChecksum(odd, sizeof odd), static_cast<uint16_t>(~(0x1234 + 0x5600)));

    uint8_t request[64];
    BuildEchoRequest(request);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    // 0800 + 28 x 5858 = 9b1a0, folded b1a9, complemented 4e56.
    EXPECT_EQ(request[2], 0x4E);
    EXPECT_EQ(request[3], 0x56);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(request[i], 0) << i;
    for (int i = 8; i < 64; ++i)
        EXPECT_EQ(request[i], 'X') << i;
    EXPECT_EQ(InternetChecksum(request, sizeof request), 0); // a correct checksum sums to zero
}

TEST_F(PingTest, TheLoopbackAnswersOrTheSocketIsRefusedWithItsReason)
{
    NetworkManager* manager = Make();
    PingTime* record = manager->Ping("127.0.0.1");
    EXPECT_EQ(record->GetAddress(), "127.0.0.1");
    EXPECT_FALSE(record->GetIsDone());
    EXPECT_EQ(record->GetTime(), -1);
    ASSERT_TRUE(WaitDone(manager, record));
    const std::string error = record->GetError();
    std::printf("ping of the loopback: %d ms%s%s\n", record->GetTime(), error.empty() ? "" : ", ", error.c_str());
    if (error.empty())
    {
        EXPECT_GE(record->GetTime(), 0);
        EXPECT_LT(record->GetTime(), 1000);
    }
    else
    {
        EXPECT_EQ(error.rfind("Ping: Error creating socket: ", 0), 0u) << error;
        EXPECT_EQ(record->GetTime(), -1);
    }
    record->Release();
}

TEST_F(PingTest, RecordsThatCannotBeMeasuredEndDoneWithTheirReason)
{
    NetworkManager* manager = Make();
    LogCapture log;
    PingTime* empty = manager->Ping("");
    PingTime* text = manager->Ping("not an address");
    EXPECT_EQ(manager->GetQueuedPingCount(), 2u);
    ASSERT_TRUE(WaitDone(manager, empty));
    ASSERT_TRUE(WaitDone(manager, text)); // one at a time: the second after the first
    EXPECT_EQ(manager->GetQueuedPingCount(), 0u);
    EXPECT_EQ(empty->GetError(), "No IP present in PingTime structure.");
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
    EXPECT_EQ(text->GetError(), "Ping: 'not an address' is not an IPv4 address");
    EXPECT_EQ(empty->GetTime(), -1);
    EXPECT_EQ(text->GetTime(), -1);
    empty->Release();
    text->Release();
}

TEST_F(PingTest, ARecordOutlivesItsRequesterAndAManagerItsQueue)
{
    ExpectLoggedError("No IP present in PingTime structure");
    NetworkManager* manager = Make();
    LogCapture quiet;
    manager->Ping("")->Release(); // the requester gives up at once; the measurement still ends cleanly
    PingTime* kept = manager->Ping("");
    ASSERT_TRUE(WaitDone(manager, kept));
    // Queued and never started: the manager's destruction releases the queue's reference.
    PingTime* queued = manager->Ping("");
    DestroyObjectImmediate(manager, true);
    EXPECT_FALSE(queued->GetIsDone());
    queued->Release();
    kept->Release();
}
