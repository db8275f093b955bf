// The hardware statistics report: form escaping, the cleaned graphics version, the flags, the hash over
// the salt and values, the whole form, and the once-per-installation report to a configured endpoint only.
#include <gtest/gtest.h>

#include <string>

#include "Classes/EngineInterfaces.h"
#include "Classes/HardwareStats/HardwareStats.h"
#include "Classes/Vorna/WWWConnection.h"
#include "Runtime/Core/PreferenceStore.h"
#include "Runtime/Network/WWW.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"

// The few engine services the shell's device helpers name; the report's tests call none of them.
void ShellInvokeScriptMethod(const char*, const char*) {}
ShellPlayerSettings& GetShellPlayerSettings()
{
    static ShellPlayerSettings settings;
    return settings;
}
void LoadGameControllerSupport() {}

namespace
{
HardwareStatsFacts SampleFacts()
{
    HardwareStatsFacts facts;
    facts.uuid = "0A1B2C3D-0000-4000-8000-0123456789AB";
    facts.model = "iPhone7,2";
    facts.os = "iPhone OS 9.0";
    facts.cpu = "arm64";
    facts.gfxName = "Mesa llvmpipe";
    facts.gfxVendor = "Mesa";
    facts.gfxVersion = "OpenGL ES 3.0 22.3";
    facts.gfxDriver = "22.3";
    facts.appId = "com.example.game";
    facts.cpuCount = 2;
    facts.ramMB = 1024;
    facts.vramMB = 255.9f;
    facts.build = "1.2.3";
    facts.buildSettingsLoaded = true;
    facts.screenWidth = 640;
    facts.screenHeight = 1136;
    return facts;
}

const char kSalt[] = "saltsalt-saltsalt-saltsalt-1";

TEST(HardwareStatsFormTest, EscapesBlanksReservedAndNonPrintableBytes)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"iPhone OS 9.0", "iPhone+OS+9.0"},
                          Case{"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
                          Case{"\x01\x1f\x7f", "%01%1f%7f"}, Case{"\xc3\xa9", "%c3%a9"},
                          Case{"Ab-_.~*(),$[]", "Ab-_.~*(),$[]"}, Case{"", ""}})
        EXPECT_EQ(EscapeFormValue(c.in), c.out) << c.in;
}

TEST(HardwareStatsFormTest, TheDriverTextAndTheCharacterBeforeItLeaveTheVersion)
{
    EXPECT_EQ(CleanGraphicsVersion("OpenGL ES 3.0 22.3", "22.3"), "OpenGL ES 3.0");
    EXPECT_EQ(CleanGraphicsVersion("OpenGL ES 3.0 (22.3) x", "22.3"), "OpenGL ES 3.0 ) x");
    // Found at position 0 or 1, or not at all: unchanged.
    EXPECT_EQ(CleanGraphicsVersion("22.3 GL", "22.3"), "22.3 GL");
    EXPECT_EQ(CleanGraphicsVersion("v22.3", "22.3"), "v22.3");
    EXPECT_EQ(CleanGraphicsVersion("OpenGL ES 2.0", "n/a"), "OpenGL ES 2.0");
}

TEST(HardwareStatsFormTest, FlagsCarryTheBuildSettingsAndTheDepthAndShadowCapabilities)
{
    HardwareStatsFacts facts = SampleFacts();
    // Bits 1, 6, 7, 11, 30 and 31.
    EXPECT_EQ(HardwareStatsFlags(facts), -1073739582);
    facts.supportsDepthRenderTexture = true;
    facts.supportsShadowMapRenderTexture = true;
    EXPECT_EQ(HardwareStatsFlags(facts), -1023407934);
    facts = SampleFacts();
    facts.buildSettingsLoaded = false;
    EXPECT_EQ(HardwareStatsFlags(facts), -1073739584);
}

TEST(HardwareStatsFormTest, TheHashCoversSaltAndValuesWithTheCleanedVersion)
{
    // MD5 of kSalt + uuid + "iPhone OS 9.0" + "arm64" + "Mesa llvmpipe" + "Mesa" + "OpenGL ES 3.0".
    EXPECT_EQ(HardwareStatsHash(kSalt, SampleFacts()), "5b6b83bffa25f3d82d60e6302d1f5197");
}

TEST(HardwareStatsFormTest, TheFormHoldsEveryFieldInOrder)
{
    EXPECT_EQ(BuildHardwareStatsForm(SampleFacts(), kSalt),
              "os=iPhone+OS+9.0&cpu=arm64&gfxname=Mesa+llvmpipe&gfxvendor=Mesa&gfxversion=OpenGL+ES+3.0"
              "&gfxdriver=22.3&cpucount=2&ram=1024&vram=255&screen=640+x+1136&platform=8&flags=-1073739582"
              "&hash=5b6b83bffa25f3d82d60e6302d1f5197&appId=com.example.game"
              "&uuid=0A1B2C3D-0000-4000-8000-0123456789AB&model=iPhone7,2&vorna=4.7.0f1&build=1.2.3");
}

class HardwareStatsReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallWWWConnectionServices();
        SetPreferenceStore(nullptr);
        GetInMemoryPreferenceStore().SetString("StatsDone", "no");
        SetHardwareStatsSalt(kSalt);
    }
    void TearDown() override
    {
        ReleaseHardwareStatsRequest(&request);
        SetHardwareStatsEndpoint("");
    }
    WWW* request = nullptr;
};

TEST_F(HardwareStatsReportTest, OneFormPostToTheConfiguredEndpointThenNeverAgain)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply;
            reply.body = "ok";
            return reply;
        });
    SetHardwareStatsEndpoint(server.Url("/stats/"));
    SendHardwareStats(&request, SampleFacts(), true);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(GetPreferenceString("StatsDone", ""), "yes");
    ASSERT_TRUE(PumpHttpUntil([&] { return request->IsFinished(); }));
    const std::vector<LoopbackHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/stats/HWStats.cgi");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].Header("X-Vorna-Version"), "4.7.0f1");
    EXPECT_EQ(requests[0].body, BuildHardwareStatsForm(SampleFacts(), kSalt));
    ReleaseHardwareStatsRequest(&request);
    EXPECT_EQ(request, nullptr);

    SendHardwareStats(&request, SampleFacts(), true);
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HardwareStatsReportTest, NothingIsSentWhenDisabledOrWithoutAnEndpoint)
{
    SendHardwareStats(&request, SampleFacts(), true);
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(GetPreferenceString("StatsDone", ""), "no");

    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackHttpReply(); });
    SetHardwareStatsEndpoint(server.Url(""));
    SendHardwareStats(&request, SampleFacts(), false);
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(GetPreferenceString("StatsDone", ""), "no");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HardwareStatsReportTest, AFailedReportIsNotTriedAgain)
{
    LoopbackHttpServer server(
        [](const LoopbackHttpRequest&)
        {
            LoopbackHttpReply reply;
            reply.status = 500;
            reply.reason = "Internal Server Error";
            return reply;
        });
    SetHardwareStatsEndpoint(server.Url(""));
    SendHardwareStats(&request, SampleFacts(), true);
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(PumpHttpUntil([&] { return request->IsFinished(); }));
    EXPECT_STREQ(request->GetError(), "500: internal server error");
    ReleaseHardwareStatsRequest(&request);
    SendHardwareStats(&request, SampleFacts(), true);
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(server.RequestCount(), 1u);
}
} // namespace
