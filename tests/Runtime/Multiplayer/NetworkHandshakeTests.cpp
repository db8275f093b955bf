// The network manager over 127.0.0.1 peers: the handshake's ids and batches, refusals, batch requests, and
// hostile packets refused with nothing changed.
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
using NetworkHandshakeTest = MultiplayerTest;

// Appends v as four bytes, most significant first, so 50 becomes 0, 0, 0, 50. The client init test
// relies on this order when it patches a single byte of a finished message: the last byte of each
// field holds its small values.
void PutInt(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
} // namespace

// Joins two clients one after the other, since player ids, scope indices and batches are all given
// in order of joining; the expected numbers hold only for that order.
TEST_F(NetworkHandshakeTest, TheHandshakeGivesEachClientItsIdAndBatches)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);

    // Batch size 50, 100 free IDs wanted: 2 batches each, handed out in order.
    EXPECT_EQ(first->GetLocalPlayerID(), 1);
    EXPECT_EQ(second->GetLocalPlayerID(), 2);
    EXPECT_EQ(first->GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(second->GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(first->GetViewIDAllocator().GetServerPlayer(), 0);
    EXPECT_EQ(first->GetSendGroups(), -1);
    // The position in this list is the batch number and the value is the player holding it:
    // batches 0 and 1 belong to player 1, batches 2 and 3 to player 2.
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchOwners(), (std::vector<uint32_t>{1, 1, 2, 2}));
    ASSERT_EQ(server->GetPlayerCount(), 2);
    EXPECT_EQ(server->GetPlayers()[0].scopeIndex, 0);
    EXPECT_EQ(server->GetPlayers()[1].scopeIndex, 1);
    EXPECT_EQ(server->GetPlayerID(first->GetOwnAddress()), 1);
    // A client knows the server as its one player, id 0.
    ASSERT_EQ(first->GetPlayerCount(), 1);
    EXPECT_EQ(first->GetPlayers()[0].playerID, 0);
    EXPECT_EQ(first->GetPlayers()[0].address, server->GetOwnAddress());
    // An ID of batch 1 (50..99) is the first client's own; the server finds its owner by batch.
    EXPECT_TRUE(first->IsViewIDMine(NetworkViewID::AllocatedID(99)));
    // ID 100 is the first of batch 2 (100..149), which went to the second client.
    EXPECT_FALSE(first->IsViewIDMine(NetworkViewID::AllocatedID(100)));
    // 150 / 50 is batch 3, whose owner is player 2.
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::AllocatedID(150)), 2);
}

// The number of batches is rounded up: with 50 IDs a batch, two batches give 100 and miss the
// wanted 101 by one, so the client receives three.
TEST_F(NetworkHandshakeTest, BatchCountsFollowTheMinimumOfFreeIDs)
{
    NetworkManager* server = Make();
    server->SetMinimumFreeViewIDs(101);
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* client = Make();
    Join(server, client);
    EXPECT_EQ(client->GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t>{0, 1, 2}));
}

// The server has room for one player, and the two refusals are told apart by order: the wrong
// password is tried while the place is still free, the right one only after a member has taken it.
TEST_F(NetworkHandshakeTest, AWrongPasswordAndAFullServerAreRefused)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(1, 0, "127.0.0.1"));
    server->SetIncomingPassword("door");
    EXPECT_TRUE(server->HasIncomingPassword());
    LogCapture log;
    NetworkManager* wrong = Make();
    // Connect only starts the attempt, so it returns true even with a wrong password; the refusal
    // arrives while the peers are pumped.
    ASSERT_TRUE(wrong->Connect("127.0.0.1", server->GetPort(), "window", 12, 50));
    ASSERT_TRUE(Pump({server, wrong}, [&] {
        return log.Contains("The remote system is using a password and has refused our connection because we did "
                            "not set the correct password.");
    }));
    EXPECT_EQ(wrong->GetRole(), NetworkManager::kRoleNone);
    // The refused client must not have used up the only place, or the member's join below would
    // fail.
    EXPECT_EQ(server->GetPlayerCount(), 0);

    NetworkManager* member = Make();
    Join(server, member, "door");
    NetworkManager* late = Make();
    ASSERT_TRUE(late->Connect("127.0.0.1", server->GetPort(), "door", 12, 50));
    ASSERT_TRUE(Pump({server, late}, [&] {
        return log.Contains("The system we attempted to connect to is not accepting new connections.");
    }));
    EXPECT_EQ(late->GetRole(), NetworkManager::kRoleNone);
    EXPECT_EQ(server->GetPlayerCount(), 1);
}

TEST_F(NetworkHandshakeTest, ABatchRequestIsAnsweredAndCappedPerPlayer)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* client = Make();
    Join(server, client);
    ASSERT_TRUE(client->RequestViewIDBatch());
    // A request counts as pending from the call until its answer is handled, so it is 1 here
    // before any pumping and 0 once the third batch is in.
    EXPECT_EQ(client->GetViewIDAllocator().m_PendingRequests, 1u);
    ASSERT_TRUE(Pump({server, client}, [&] { return client->GetViewIDAllocator().GetReceivedBatches().size() == 3; }));
    EXPECT_EQ(client->GetViewIDAllocator().GetReceivedBatches().back(), 2u);
    EXPECT_EQ(client->GetViewIDAllocator().m_PendingRequests, 0u);

    LogCapture log;
    // The client holds 3 batches, so 61 of these 70 requests bring it to 64 and the other 9 go
    // past the cap.
    for (int i = 0; i < 70; ++i)
        ASSERT_TRUE(client->RequestViewIDBatch());
    // The nine past the cap are refused, logged once (a refusal repeated within the second is counted, not
    // logged again).
    ASSERT_TRUE(Pump({server, client}, [&] { return log.Count("refused: it holds 64 batches already") == 1; }));
    EXPECT_EQ(server->GetViewIDAllocator().CountBatchesOf(1), NetworkManager::kMaxBatchesPerPlayer);
    // The server's refusal can be logged while granted batches are still on their way, so the
    // client's own count needs a wait of its own.
    ASSERT_TRUE(Pump({server, client}, [&] {
        return client->GetViewIDAllocator().GetReceivedBatches().size() == NetworkManager::kMaxBatchesPerPlayer;
    }));
}

// Hands packets straight to DispatchPacket, so sender and bytes can be chosen freely and no server
// has to run. The damaged messages all come before the good one, which shows that none of them
// spoiled the join in progress.
TEST_F(NetworkHandshakeTest, TheClientInitIsTakenOnlyWholeAndFromTheServerBeingJoined)
{
    ExpectLoggedError("Client initialisation from");
    ExpectLoggedError("Failed to send client init to server");
    NetworkManager* client = Make();
    ASSERT_TRUE(client->Connect("127.0.0.1", 9, "", 1, 1000));
    const SystemAddress server = Loopback(40001);
    const SystemAddress stranger = Loopback(40002);
    LogCapture log;
    std::vector<uint8_t> accepted = {ID_CONNECTION_REQUEST_ACCEPTED};
    Packet acceptPacket = MakePacket(accepted, server);
    client->DispatchPacket(acceptPacket);
    // The server's address is taken from the sender of the acceptance, here port 40001, and later
    // messages are checked against it.
    EXPECT_EQ(client->GetServerAddress(), server);

    // Layout: the id at byte 0, then fields of four bytes: 1..4, server id 5..8, player id 9..12,
    // batch size 13..16, batch count 17..20, and the batches at 21..28, 29 bytes in all.
    std::vector<uint8_t> good = {kClientInitMessage};
    PutInt(good, 1);
    PutInt(good, 0);    // the server's player id
    PutInt(good, 7);    // the new player's id
    PutInt(good, 50);   // batch size
    PutInt(good, 2);    // batches
    PutInt(good, 14);
    PutInt(good, 15);

    // The bytes equal the good message; only the sender differs, so the refusal can rest on
    // nothing but the address.
    std::vector<uint8_t> forged = good;
    Packet forgedPacket = MakePacket(forged, stranger);
    client->DispatchPacket(forgedPacket);
    std::vector<uint8_t> huge = good;
    huge[17] = huge[18] = huge[19] = huge[20] = 0xFF; // 4,294,967,295 batches in 8 bytes
    Packet hugePacket = MakePacket(huge, server);
    client->DispatchPacket(hugePacket);
    // Cuts at 1, 5, 9, 13, 17, 21 and 25 bytes, so each of the seven fields is missing once, along
    // with what follows it.
    for (size_t cut = 1; cut < good.size(); cut += 4)
    {
        std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(cut));
        Packet truncatedPacket = MakePacket(truncated, server);
        client->DispatchPacket(truncatedPacket);
    }
    std::vector<uint8_t> zeroSize = good;
    // Low byte of the batch size, turning 50 into 0.
    zeroSize[16] = 0;
    Packet zeroSizePacket = MakePacket(zeroSize, server);
    client->DispatchPacket(zeroSizePacket);
    EXPECT_EQ(log.Count("refused: it is not the server being connected to"), 1);
    // The two are the huge batch count and the zero batch size; the seven are the truncated
    // copies.
    EXPECT_EQ(log.Count("refused: the message is damaged"), 2 + 7);
    EXPECT_EQ(client->GetRole(), NetworkManager::kRoleNone);
    EXPECT_EQ(client->GetLocalPlayerID(), -1);
    EXPECT_TRUE(client->GetViewIDAllocator().GetReceivedBatches().empty());
    EXPECT_EQ(client->GetPlayerCount(), 0);

    Packet goodPacket = MakePacket(good, server);
    client->DispatchPacket(goodPacket);
    EXPECT_EQ(client->GetRole(), NetworkManager::kRoleClient);
    EXPECT_EQ(client->GetLocalPlayerID(), 7);
    EXPECT_EQ(client->GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t>{14, 15}));
    // Batch 15 covers 750..799, so this is the last ID the client owns.
    EXPECT_TRUE(client->IsViewIDMine(NetworkViewID::AllocatedID(799)));
    // A second one, even from the server, changes nothing.
    std::vector<uint8_t> again = good;
    // Low byte of the new player's id: 9 in place of 7, so a second initialisation that was taken
    // would show in the local id.
    again[12] = 9;
    Packet againPacket = MakePacket(again, server);
    client->DispatchPacket(againPacket);
    EXPECT_EQ(client->GetLocalPlayerID(), 7);
}

// Drives a bare peer instead of a network manager, so it can send messages a real client would
// not, in an order of its choosing.
TEST_F(NetworkHandshakeTest, AHostilePeerIsRegisteredOnceAndItsDamagedRequestsRefused)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    RakPeerInterface hostile;
    SocketDescriptor socket{0, "127.0.0.1"};
    ASSERT_TRUE(hostile.Startup(1, 30, &socket, 1));
    ASSERT_TRUE(hostile.Connect("127.0.0.1", server->GetPort(), nullptr, 0, 0, 12, 50));
    SystemAddress serverAddress = server->GetOwnAddress();
    ASSERT_TRUE(Pump({server}, [&] {
        Packet* p = hostile.Receive();
        bool connected = p != nullptr && p->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
        hostile.DeallocatePacket(p);
        return connected;
    }));
    LogCapture log;
    // Everything goes reliable and ordered on channel 0, so the server handles it in the order
    // written. The batch request has to arrive before the registration to be one from a stranger.
    auto send = [&](std::vector<uint8_t> bytes) {
        ASSERT_TRUE(hostile.Send(bytes.data(), static_cast<uint32_t>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                 serverAddress, false));
    };
    send({kClientInitRequestMessage, 0, 0});                  // cut short
    send({kClientInitMessage, 0, 0, 0, 1});                  // a client init sent to a server
    BitStream none;
    ASSERT_TRUE(hostile.RPC("__RPCRequestViewIDBatch", &none, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false,
                            nullptr));                      // not a player yet
    send({kClientInitRequestMessage, 0, 0, 0, 1});
    send({kClientInitRequestMessage, 0, 0, 0, 1});           // registered already
    send({ID_TIMESTAMP, 1, 2, 3});                           // a time marker too short to hold an id
    send({ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1, 200});       // a timestamped unknown id
    send({kStateUpdateMessage, 0x40});                      // a view ID cut short
    // The state update was sent after message 200, so it may still be on its way when this wait
    // ends; the next pump gives it time, and its result is checked below.
    ASSERT_TRUE(Pump({server}, [&] { return log.Contains("Unhandled message 200 from"); }));
    Pump({server}, [&] { return log.Contains("damaged view ID"); });
    // One for the request cut short and one for the repeated request.
    EXPECT_EQ(log.Count("Client init request from"), 2);
    EXPECT_EQ(log.Count("refused: the message is cut short"), 1);
    EXPECT_EQ(log.Count("refused: not a new connection"), 1);
    EXPECT_EQ(log.Count("refused: it is not the server being connected to"), 1);
    EXPECT_TRUE(log.Contains("Failed to send RPC batch to because he is not in the player list!"));
    EXPECT_TRUE(log.Contains("Unhandled message 27 from"));
    EXPECT_TRUE(log.Contains("damaged view ID"));
    ASSERT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetPlayers()[0].playerID, 1);
    // Only the one valid registration gave out batches; an answer to the early batch request or to
    // the repeated registration would have made this list longer.
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchOwners(), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(server->GetRole(), NetworkManager::kRoleServer);
}

// A departed player's scope index is given out again, but its player id is not while the server
// runs: after player 1 leaves, the next to join is player 3 with scope index 0.
TEST_F(NetworkHandshakeTest, ADepartedPlayersScopeIndexAndCountAreReused)
{
    NetworkManager* server = Make();
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* first = Make();
    NetworkManager* second = Make();
    Join(server, first);
    Join(server, second);
    first->Disconnect(0, true);
    ASSERT_TRUE(Pump({server}, [&] { return server->GetPlayerCount() == 1; }));
    EXPECT_EQ(server->GetPlayers()[0].playerID, 2);
    NetworkManager* third = Make();
    Join(server, third);
    EXPECT_EQ(third->GetLocalPlayerID(), 3);
    EXPECT_EQ(server->GetPlayers()[1].scopeIndex, 0);

    LogCapture log;
    server->Disconnect(0, true);
    ASSERT_TRUE(Pump({second, third}, [&] { return !second->IsClient() && !third->IsClient(); }));
    // One line from each of the two clients still connected.
    EXPECT_EQ(log.Count("The server has disconnected from the client. Most likely the server has shut down."), 2);
    EXPECT_EQ(second->GetPlayerCount(), 0);
    ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
    NetworkManager* fresh = Make();
    Join(server, fresh);
    // Initialising the server again starts the player ids over, so the first to join is 1 and not
    // 4.
    EXPECT_EQ(fresh->GetLocalPlayerID(), 1);
}
