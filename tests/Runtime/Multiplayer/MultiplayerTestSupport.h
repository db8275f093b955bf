// The multiplayer tests' shared set-up: one class registry for the executable (game objects, transforms,
// behaviours, the network manager and view), managers made per test, and bounded frame pumps.
#pragma once

#include "Platform/Peer/RakPeerInterface.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "tests/support/DestroyAllObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class MultiplayerTest : public ::testing::Test
{
protected:
    void TearDown() override { ::DestroyAllObjects(); }
    NetworkManager* Make()
    {
        return static_cast<NetworkManager*>(
            CreateObjectOfClass(NetworkManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    // Runs every manager's frame until `done`, at most `rounds` rounds of 1 ms.
    static bool Pump(std::vector<NetworkManager*> managers, const std::function<bool()>& done, int rounds = 5000)
    {
        for (int round = 0; round < rounds; ++round)
        {
            for (NetworkManager* m : managers)
                m->NetworkUpdate();
            if (done())
                return true;
            PeerSleep(1);
        }
        return false;
    }
    // Each client joins from a loopback address of its own (127.0.0.2 and on), as players of different hosts
    // do: the server holds one address to half its slots.
    static std::string NextClientHost()
    {
        static unsigned next = 0;
        return "127.0.0." + std::to_string(2 + next++ % 250);
    }
    static void Join(NetworkManager* server, NetworkManager* client, const std::string& password = std::string())
    {
        client->SetClientBindHost(NextClientHost());
        ASSERT_TRUE(client->Connect("127.0.0.1", server->GetPort(), password, 12, 50));
        ASSERT_TRUE(Pump({server, client}, [&] { return client->IsClient(); }));
    }
    static Packet MakePacket(std::vector<uint8_t>& bytes, const SystemAddress& from)
    {
        Packet packet;
        packet.systemAddress = from;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
        return packet;
    }
    static SystemAddress Loopback(uint16_t port)
    {
        SystemAddress address;
        address.SetBinaryAddress("127.0.0.1");
        address.port = port;
        return address;
    }
};
