// The network start-up setting's parsing: the accepted forms and what each gives, and a table of malformed
// settings, each refused.
#include "Runtime/Multiplayer/NetworkStartSetting.h"

#include <gtest/gtest.h>

TEST(NetworkStartSetting, TheServerAndClientForms)
{
    NetworkStartSetting setting;
    std::string error;
    ASSERT_TRUE(ParseNetworkStartSetting("server:0", setting, error));
    EXPECT_TRUE(setting.server);
    EXPECT_EQ(setting.port, 0);
    EXPECT_EQ(setting.players, 4);
    ASSERT_TRUE(ParseNetworkStartSetting("server:25000:8", setting, error));
    EXPECT_EQ(setting.port, 25000);
    EXPECT_EQ(setting.players, 8);
    ASSERT_TRUE(ParseNetworkStartSetting("client:127.0.0.1:65535", setting, error));
    EXPECT_FALSE(setting.server);
    EXPECT_EQ(setting.host, "127.0.0.1");
    EXPECT_EQ(setting.port, 65535);
}

TEST(NetworkStartSetting, MalformedSettingsAreRefused)
{
    const char* const cases[] = {"",          "server",         "server:",          "server:65536",
                                 "server:12a", "server:-1",      "server:+5",        "server:1:0",
                                 "server:1:65", "server:1:2:3",  "client:127.0.0.1", "client:127.0.0.1:0",
                                 "client::25000", "peer:25000",  "client:127.0.0.1:25000:1", "Server:25000"};
    for (const char* text : cases)
    {
        NetworkStartSetting setting;
        setting.port = 7;
        std::string error;
        EXPECT_FALSE(ParseNetworkStartSetting(text, setting, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(setting.port, 7) << text; // left as it was
    }
    NetworkStartSetting setting;
    std::string error;
    EXPECT_FALSE(ParseNetworkStartSetting("client:nowhere:1", setting, error));
    EXPECT_EQ(error, "'nowhere' is not an IPv4 address");
}
