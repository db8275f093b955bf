// The debug button relays on the GUI manager: the buttons each draws (caption and its place, recorded from
// the GUI's drawing primitives over a font of known advances), the clicks that reach them (inside and just outside each rectangle), and the
// messages they send to the components of their own object, answered by the relays' receiver, which logs
// what arrived; DebugRelayA's two log handlers and DebugRelayB's method reached by name.
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "tests/Runtime/Mono/Bridge/GUIScriptFixture.h"
#include "tests/support/LogCapture.h"

namespace debug_relay_tests
{
using guiscript::FeedGUI;
using guiscript::Mouse;

struct DrawnCaption
{
    Rectf rect;
    std::string text;
};
std::vector<DrawnCaption> gCaptions;

const GUIDrawBackend kRecorder = {
    [](const Rectf&, int32_t, const ColorRGBAf&, const RectOffset&) {},
    [](const GUIStyle&, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf&)
    {
        std::string text;
        for (int32_t i = 0; i < entry.text.length; ++i)
            text += static_cast<char>(entry.text.text[i]);
        gCaptions.push_back({rect, text});
    },
};

class DebugRelayTest : public GameScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameScriptTest::RegisterExtraClasses();
        RegisterClass_Font();
    }
    void SetUp() override
    {
        GameScriptTest::SetUp();
        m_PreviousScreen = ServiceTable<PlayerScriptServices>::Find();
        InstallPlayerScriptServicesTable(&guiscript::kScreen);
        GetInputEventQueue().Clear();
        InitIMGUI();
        // A static font of 6-pixel advances for the printable characters, the captions' default font.
        m_Font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Font->Reset();
        for (char16_t code = u' '; code <= u'~'; ++code)
        {
            CharacterInfo info;
            info.index = code;
            info.width = 6.0f;
            info.vert = Rectf(0.0f, 0.0f, 6.0f, -10.0f);
            info.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
            m_Font->m_CharacterRects.push_back(info);
        }
        m_Font->AwakeAfterLoad(0);
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = 12.0f;
        // The default skin's font, which each GUI pass makes the styles' default.
        m_Skin = Call_VornaEngine_GUIUtility_GetDefaultSkin();
        m_PreviousFont = Call_VornaEngine_GUISkin_get_font(m_Skin);
        Call_VornaEngine_GUISkin_set_font_VornaEngine_Font(m_Skin, Wrap<VornaEngine_Font_t>(m_Font));
        SetGUIDrawBackend(&kRecorder);
        gCaptions.clear();
    }
    void TearDown() override
    {
        SetGUIDrawBackend(nullptr);
        CachedTextMesh::Flush();
        Call_VornaEngine_GUISkin_set_font_VornaEngine_Font(m_Skin, m_PreviousFont);
        SetGUIStyleDefaultFont(0);
        DeleteObject(m_Font);
        gCaptions.clear();
        GameScriptTest::TearDown();
        CleanupIMGUI();
        InstallPlayerScriptServicesTable(m_PreviousScreen);
    }

    // An object carrying the relay and the receiver that answers its messages.
    MonoBehaviour* Relay(const char* relayClass)
    {
        GameObject& holder = NewGameObject();
        MonoBehaviour* relay = AddScript(holder, relayClass);
        EXPECT_NE(AddScript(holder, "DebugRelayReceiver"), nullptr);
        return relay;
    }
    static void Click(float x, float y)
    {
        FeedGUI(Mouse(0, x, y));
        FeedGUI(Mouse(1, x, y));
    }
    // The first lines of what was logged (a log line's first line; the stack trace after it is dropped).
    static std::vector<std::string> Logged(const LogCapture& log)
    {
        std::vector<std::string> lines;
        for (const CapturedLine& line : log.Lines())
            lines.push_back(line.text.substr(0, line.text.find('\n')));
        return lines;
    }
    // The captions drawn in one repaint, with the rectangles they were drawn in.
    static std::vector<DrawnCaption> Repaint()
    {
        gCaptions.clear();
        GetGUIManager().RepaintGUI();
        return gCaptions;
    }

    const PlayerScriptServices* m_PreviousScreen = nullptr;
    Font* m_Font = nullptr;
    VornaEngine_GUISkin_t* m_Skin = nullptr;
    VornaEngine_Font_t* m_PreviousFont = nullptr;
};

TEST_F(DebugRelayTest, EachRelayDrawsItsButtonsWithTheirCaptionsAtTheirRectangles)
{
    struct Case
    {
        const char* relay;
        std::vector<std::string> captions; // in drawing order
        std::vector<Rectf> buttons;        // x, y, width, height
    };
    const std::vector<Case> cases = {
        {"DebugRelayA", {"Native Test"}, {Rectf(10, 70, 200, 70)}},
        {"DebugRelayB", {"Send Number", "Send Texts"}, {Rectf(10, 10, 150, 40), Rectf(10, 60, 150, 40)}},
    };
    for (const Case& c : cases)
    {
        MonoBehaviour* relay = Relay(c.relay);
        ASSERT_NE(relay, nullptr) << c.relay;
        const std::vector<DrawnCaption> drawn = Repaint();
        ASSERT_EQ(drawn.size(), c.captions.size()) << c.relay;
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].text, c.captions[i]) << c.relay;
            const Rectf& b = c.buttons[i];
            // The default skin's button style places its caption at the button's upper left corner (no padding),
            // one 6-pixel advance a character wide and one 12-pixel line high.
            EXPECT_FLOAT_EQ(drawn[i].rect.x, b.x) << c.relay << " caption " << i;
            EXPECT_FLOAT_EQ(drawn[i].rect.y, b.y) << c.relay << " caption " << i;
            EXPECT_FLOAT_EQ(drawn[i].rect.width, 6.0f * c.captions[i].size()) << c.relay << " caption " << i;
            EXPECT_FLOAT_EQ(drawn[i].rect.height, 12.0f) << c.relay << " caption " << i;
        }
        relay->SetEnabled(false);
        EXPECT_TRUE(Repaint().empty()) << c.relay << " draws nothing while disabled";
    }
}

TEST_F(DebugRelayTest, ClicksSendEachButtonsMessageToTheComponentsOfItsObject)
{
    struct ClickCase
    {
        float x, y;
        std::vector<std::string> logged;
    };
    struct RelayCase
    {
        const char* relay;
        std::vector<ClickCase> clicks;
    };
    const std::vector<RelayCase> cases = {
        // DebugRelayA's button spans x 10 to 210 and y 70 to 140.
        {"DebugRelayA",
         {{11, 71, {"DebugRelayReceiver: OnNativeTest"}},
          {209, 139, {"DebugRelayReceiver: OnNativeTest"}},
          {210, 100, {}},
          {100, 140, {}},
          {9, 100, {}},
          {100, 69, {}}}},
        // DebugRelayB's first button spans y 10 to 50 and passes the number 100 boxed; the second spans y 60
        // to 100 and passes one text of the two list texts joined by the separator; the gap answers nothing.
        {"DebugRelayB",
         {{20, 10, {"DebugRelayReceiver: OnNativeNumber number 100"}},
          {159, 49, {"DebugRelayReceiver: OnNativeNumber number 100"}},
          {20, 55, {}},
          {20, 60, {"DebugRelayReceiver: OnNativeTexts text \"relay,default\""}},
          {159, 99, {"DebugRelayReceiver: OnNativeTexts text \"relay,default\""}},
          {160, 30, {}},
          {20, 100, {}}}},
    };
    for (const RelayCase& r : cases)
    {
        MonoBehaviour* relay = Relay(r.relay);
        ASSERT_NE(relay, nullptr) << r.relay;
        for (const ClickCase& c : r.clicks)
        {
            LogCapture log;
            Click(c.x, c.y);
            EXPECT_EQ(Logged(log), c.logged) << r.relay << " at " << c.x << "," << c.y;
        }
        relay->SetEnabled(false);
    }
}

TEST_F(DebugRelayTest, MethodsReachedByNameLogTheirTextsAndSendThePlainMessage)
{
    MonoBehaviour* relayA = Relay("DebugRelayA");
    MonoBehaviour* relayB = Relay("DebugRelayB");
    ASSERT_NE(relayA, nullptr);
    ASSERT_NE(relayB, nullptr);
    LogCapture log;
    Call_Game_DebugRelayA_LogFirstText(reinterpret_cast<Game_DebugRelayA_t*>(relayA->GetInstance()));
    Call_Game_DebugRelayA_LogSecondText(reinterpret_cast<Game_DebugRelayA_t*>(relayA->GetInstance()));
    Call_Game_DebugRelayB_SendFirstMessage(reinterpret_cast<Game_DebugRelayB_t*>(relayB->GetInstance()));
    EXPECT_EQ(Logged(log), (std::vector<std::string>{"Relay: first handler reached", "Relay: second handler reached",
                                                     "DebugRelayReceiver: OnNativeCall"}));
}

} // namespace debug_relay_tests
