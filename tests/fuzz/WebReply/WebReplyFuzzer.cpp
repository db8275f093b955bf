// The libFuzzer entry of the web-reply target: the game's program started and one online menu bound once,
// as the game's script tests bind it (OnlineMenuFixture.h, with the game's own service on this machine),
// then every input handed to FuzzWebReply.
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/WebReply/WebReplyTarget.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/scripts/game/OnlineMenuFixture.h"

void InstallLinkedStandIns();

namespace zentu::vm
{
bool ZentuRuntimeShutdown(int32_t timeoutMs);
}

namespace
{

class WebReplyFuzzHost : public OnlineMenuTest
{
public:
    void TestBody() override {}
    Game_OnlineMenuController_t* Bind()
    {
        SetUpTestSuite();
        SetUp();
        return m_Controller;
    }
};

// managed-reference-scan: allowed (the component is held by its engine object for the whole run)
Game_OnlineMenuController_t* g_Controller = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallLinkedStandIns();
    static WebReplyFuzzHost* host = new WebReplyFuzzHost();
    g_Controller = host->Bind();
    if (g_Controller == nullptr)
        std::abort();
    // The runtime's pool, timer and finalizer threads stop before the process's static objects go.
    std::atexit([] { zentu::vm::ZentuRuntimeShutdown(5000); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LogCapture quiet;
    FuzzWebReply(g_Controller, data, size);
    return 0;
}
