// The fixture of the script GUI tests: the GUI manager started on a 640 x 480 screen, and input events
// fed to it as the player's input would reach it.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace guiscript
{
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

inline const PlayerScriptServices kScreen = {
    [] { return 0; }, [] { return kScreenWidth; }, [] { return kScreenHeight; }, [] { return 160.0f; }, [](int) {},
};

inline GUIEvent Mouse(int type, float x, float y)
{
    GUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

// One input event through the player's queue and the GUI (with its layout pass): 12 when a control used it
// (it leaves the queue then), else its own type.
inline int FeedGUI(GUIEvent event)
{
    InputEventQueue& queue = GetInputEventQueue();
    queue.Clear();
    queue.Add(event);
    GetGUIManager().ProcessQueuedEvents();
    const int type = queue.Count() == 0 ? 12 : event.type;
    queue.Clear();
    return type;
}

class GUIScriptTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_PreviousScreen = ServiceTable<PlayerScriptServices>::Find();
        InstallPlayerScriptServicesTable(&kScreen);
        GetInputEventQueue().Clear();
        InitIMGUI();
    }
    void TearDown() override
    {
        ScriptComponentTest::TearDown();
        CleanupIMGUI();
        InstallPlayerScriptServicesTable(m_PreviousScreen);
    }

    static int Input(GUIEvent event) { return FeedGUI(event); }
    static void Repaint() { GetGUIManager().RepaintGUI(); }
    static void Click(float x, float y)
    {
        Input(Mouse(0, x, y));
        Input(Mouse(1, x, y));
    }

    const PlayerScriptServices* m_PreviousScreen = nullptr;
};

} // namespace guiscript
