// The host's alert over a frame, drawn by the immediate-mode GUI's repaint on the OpenGL ES device (2.0 and 3.0
// contexts), and its touches through the host's key window. The screen is 128 x 128 points at scale 2 (a 256 x 256
// pixel target): the panel, centred, is half the screen's side each way, so it covers pixels (64, 64) to
// (192, 192), its lowest quarter (from pixel row 160) the button. The game's frame is one solid colour; the
// alert dims all of it to 60%, the panel is light grey, the title and the text dark, the button's title blue.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/View.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/NativeServicesAlertOverlay.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

namespace
{
// The GUI's three shaders from the content folder, by the file names the GUI's materials ask for.
constexpr const char* kShaderFiles[] = {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                        "Internal-GUITextureBlit.shader"};
std::map<std::string, Shader*>& Shaders()
{
    static std::map<std::string, Shader*> shaders;
    return shaders;
}
Shader* FindShader(const char* path)
{
    auto it = Shaders().find(path);
    return it != Shaders().end() ? it->second : nullptr;
}

constexpr int kSize = 256;
constexpr float kScreenPoints = 128.0f;
const DrawnPixel kGame = {200, 100, 50, 255};

// The game's touches: what reached the root view, by phase.
class GameView final : public HostView
{
public:
    using HostView::HostView;
    std::vector<std::string> seen;
    void TouchesBegan(const std::vector<HostTouch>& touches) override { Note("began", touches); }
    void TouchesMoved(const std::vector<HostTouch>& touches) override { Note("moved", touches); }
    void TouchesEnded(const std::vector<HostTouch>& touches) override { Note("ended", touches); }
    void TouchesCancelled(const std::vector<HostTouch>& touches) override { Note("cancelled", touches); }

private:
    void Note(const char* phase, const std::vector<HostTouch>& touches)
    {
        for (const HostTouch& touch : touches)
            seen.push_back(std::string(phase) + " " + std::to_string(touch.identifier));
    }
};

class AlertOverlayGLES : public GlesDrawTest
{
protected:
    AlertOverlayGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        m_SavedScreen = HostScreen::Main();
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, kScreenPoints, kScreenPoints), 2.0f};
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).Build();
        GetGlobalManagerTable().InitClassIDs();
        m_Time = Make<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
        for (const char* file : kShaderFiles)
        {
            std::string text;
            ASSERT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
            Shader* shader = Make<Shader>();
            ASSERT_TRUE(shader->SetScript(text)) << file;
            Shaders()[file] = shader;
        }
        SetGUIShaderLookup(FindShader);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        InitIMGUI();
        SetGUIStyleDefaultFont(LiberationSans()->GetInstanceID());

        m_App = std::make_unique<HostApplication>(nullptr);
        m_Window = std::make_unique<HostWindow>(&HostScreen::Main());
        m_App->AddWindow(m_Window.get());
        m_Window->MakeKeyAndVisible();
        m_Controller.view = &m_Game;
        m_Window->SetRootViewController(&m_Controller);
    }

    void ReleaseDrawObjects() override
    {
        HostRemoveAllAlerts();
        if (m_Window)
            m_App->RemoveWindow(m_Window.get());
        m_Window.reset();
        m_App.reset();
        CleanupIMGUI();
        SetGUIShaderLookup(nullptr);
        Shaders().clear();
        CachedTextMesh::Flush();
        SetGUIStyleDefaultFont(0);
        SetManagerInTable(kTimeManager, nullptr);
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        HostScreen::Main() = m_SavedScreen;
    }

    template <class T>
    T* Make()
    {
        auto* object =
            static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    Font* LiberationSans()
    {
        Font* font = Make<Font>();
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontSize = 16;
        font->m_Ascent = 14;
        font->m_LineSpacing = 18;
        font->m_FontNames = {"Liberation Sans"};
        std::ifstream file(std::string(VORNA_TEST_SYSTEM_FONT_FOLDER) + "/liberation2/LiberationSans-Regular.ttf",
                           std::ios::binary);
        font->m_FontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        font->m_Texture.SetInstanceID(Make<Texture2D>()->GetInstanceID());
        font->AwakeAfterLoad(0);
        return font;
    }

    // The game's frame, then the GUI's repaint over it; the pixels, rows from the bottom.
    std::vector<DrawnPixel> Frame()
    {
        const float color[4] = {kGame[0] / 255.0f, kGame[1] / 255.0f, kGame[2] / 255.0f, 1.0f};
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
        GetGUIManager().RepaintGUI();
        return ReadTarget();
    }
    // The pixel at (x, y) from the top left.
    static const DrawnPixel& At(const std::vector<DrawnPixel>& pixels, int x, int y)
    {
        return pixels[size_t((kSize - 1 - y) * kSize + x)];
    }

    // A touch at a point of the screen (in points), as the back end sends it.
    void Touch(HostTouchPhase phase, int id, float x, float y)
    {
        HostTouch touch;
        touch.identifier = id;
        touch.phase = phase;
        touch.location = touch.previousLocation = HostPoint{x, y};
        m_App->SendTouches(phase, {touch});
    }
    void Tap(int id, float x, float y)
    {
        Touch(kHostTouchBegan, id, x, y);
        Touch(kHostTouchEnded, id, x, y);
    }

    TimeManager* m_Time = nullptr;
    HostScreen m_SavedScreen;
    std::unique_ptr<HostApplication> m_App;
    std::unique_ptr<HostWindow> m_Window;
    HostViewController m_Controller;
    GameView m_Game;
};

// Pixels that stand in the count of a predicate over the rectangle (x0, y0) to (x1, y1), top-left origin.
template <class Predicate>
int Count(const std::vector<DrawnPixel>& pixels, int x0, int y0, int x1, int y1, Predicate predicate)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += predicate(pixels[size_t((kSize - 1 - y) * kSize + x)]) ? 1 : 0;
    return count;
}

bool Near(const DrawnPixel& got, const DrawnPixel& want, int tolerance = 2)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > tolerance)
            return false;
    return true;
}

TEST_P(AlertOverlayGLES, TheAlertIsDrawnOverTheFrameAndItsButtonAloneTakesItAway)
{
    // Without an alert the repaint leaves the game's frame as it is.
    ExpectDrawnPixels(
        Frame(), kSize, kSize, [](int, int) { return kGame; }, 0, 7, 3);

    HostAlert alert;
    alert.title = "Sign in";
    alert.message = "Sign in to the game service to see the leaderboards and achievements.";
    int dismissed = 0;
    alert.dismissed = [&] { ++dismissed; };
    HostShowAlert(alert);
    ShowHostAlertOverlay();
    EXPECT_TRUE(HostAlertOverlayListed());

    // Dimmed to 60% outside the panel; inside it, light grey where no text is: the gap between the panel's
    // edge and its texts, and the button's corners (the separator, two pixels on the button's top edge, aside).
    const DrawnPixel dimmed = {kGame[0] * 6 / 10, kGame[1] * 6 / 10, kGame[2] * 6 / 10, 255};
    const DrawnPixel panel = {242, 242, 242, 255};
    std::vector<DrawnPixel> pixels = Frame();
    for (int y = 0; y < kSize; y += 3)
        for (int x = 0; x < kSize; x += 3)
        {
            const bool inside = x >= 64 && x < 192 && y >= 64 && y < 192;
            if (!inside)
                EXPECT_TRUE(Near(At(pixels, x, y), dimmed))
                    << x << ", " << y << ": " << ::testing::PrintToString(At(pixels, x, y));
        }
    for (int y = 64; y < 192; ++y)
        for (int x : {64, 66, 189, 191})
            if (y != 160 && y != 161)
                EXPECT_TRUE(Near(At(pixels, x, y), panel))
                    << x << ", " << y << ": " << ::testing::PrintToString(At(pixels, x, y));
    for (int x = 64; x < 192; ++x)
        EXPECT_TRUE(Near(At(pixels, x, 65), panel)) << x << ": " << ::testing::PrintToString(At(pixels, x, 65));
    // The title in the panel's top sixth and the text under it: dark pixels there, and nowhere outside the panel.
    auto dark = [](const DrawnPixel& p)
    { return p[0] < 120 && p[1] < 120 && p[2] < 120 && std::abs(p[0] - p[1]) < 16; };
    EXPECT_GT(Count(pixels, 64, 68, 192, 96, dark), 20) << "the title";
    EXPECT_GT(Count(pixels, 64, 96, 192, 156, dark), 40) << "the text";
    // The text is wider than the panel: it wraps into lines, bands of rows with dark pixels between clear rows.
    int lines = 0;
    bool inLine = false;
    for (int y = 96; y < 156; ++y)
    {
        const bool inked = Count(pixels, 64, y, 192, y + 1, dark) > 0;
        lines += inked && !inLine ? 1 : 0;
        inLine = inked;
    }
    EXPECT_GE(lines, 2) << "the text wrapped";
    // The button's title, blue, in the lowest quarter only; the separator on its top edge, a grey below the panel's.
    auto blue = [](const DrawnPixel& p) { return p[2] > 200 && p[0] < 150 && p[2] - p[0] > 80; };
    EXPECT_GT(Count(pixels, 64, 162, 192, 192, blue), 10) << "the button's title";
    EXPECT_EQ(Count(pixels, 0, 0, kSize, 160, blue), 0);
    EXPECT_TRUE(Near(At(pixels, 128, 160), {191, 191, 191, 255})) << "the separator";
    EXPECT_TRUE(Near(At(pixels, 128, 161), {191, 191, 191, 255}));
    EXPECT_TRUE(Near(At(pixels, 128, 158), panel));
    EXPECT_TRUE(Near(At(pixels, 128, 62), dimmed)) << "the panel ends at its edge";
    EXPECT_TRUE(Near(At(pixels, 128, 193), dimmed));

    // Taps outside the panel, on the panel above the button, and a press that slides off the button: the game
    // gets none of them and the alert stays.
    Tap(1, 10, 10);
    Tap(2, 64, 50);
    Touch(kHostTouchBegan, 3, 64, 90);
    EXPECT_TRUE(HostAlertButtonHeld());
    const DrawnPixel held = Frame()[size_t((kSize - 1 - 170) * kSize + 70)];
    EXPECT_LT(held[0], 230) << "the held button is drawn darker than the panel";
    Touch(kHostTouchMoved, 3, 64, 110);
    Touch(kHostTouchEnded, 3, 64, 110);
    EXPECT_TRUE(m_Game.seen.empty()) << ::testing::PrintToString(m_Game.seen);
    ASSERT_NE(HostFrontAlert(), nullptr);
    EXPECT_EQ(dismissed, 0);

    // OK: the alert goes, its call runs once, the frame is the game's again and the game gets the next touches.
    Tap(4, 64, 90);
    EXPECT_EQ(HostFrontAlert(), nullptr);
    EXPECT_EQ(dismissed, 1);
    ExpectDrawnPixels(
        Frame(), kSize, kSize, [](int, int) { return kGame; }, 0, 5, 3);
    EXPECT_FALSE(HostAlertOverlayListed()) << "the overlay leaves the GUI with the last alert";
    Tap(5, 64, 90);
    EXPECT_EQ(m_Game.seen, (std::vector<std::string>{"began 5", "ended 5"}));
}

TEST_P(AlertOverlayGLES, AlertsShownTogetherComeUpOneAfterAnother)
{
    HostAlert first;
    first.title = "First";
    first.message = "one";
    HostAlert second;
    second.title = "Second";
    second.message = "two";
    second.buttonTitle = "Close";
    HostShowAlert(first);
    ShowHostAlertOverlay();
    HostShowAlert(second);
    ShowHostAlertOverlay();
    ASSERT_EQ(HostAlertCount(), 2u);
    EXPECT_EQ(HostFrontAlert()->title, "First");
    Tap(1, 64, 90);
    ASSERT_NE(HostFrontAlert(), nullptr);
    EXPECT_EQ(HostFrontAlert()->title, "Second");
    // The second is drawn in the first's place (its panel over the dimmed frame).
    const std::vector<DrawnPixel> pixels = Frame();
    EXPECT_TRUE(Near(At(pixels, 66, 66), {242, 242, 242, 255}));
    Tap(2, 64, 90);
    EXPECT_EQ(HostFrontAlert(), nullptr);
    EXPECT_TRUE(m_Game.seen.empty()) << ::testing::PrintToString(m_Game.seen);
}

TEST_P(AlertOverlayGLES, AFingerDownBeforeTheAlertCameStaysTheGames)
{
    Touch(kHostTouchBegan, 7, 20, 20);
    HostAlert alert;
    alert.title = "Notice";
    HostShowAlert(alert);
    ShowHostAlertOverlay();
    Touch(kHostTouchMoved, 7, 25, 20);
    Tap(8, 20, 20);
    Touch(kHostTouchEnded, 7, 25, 20);
    EXPECT_EQ(m_Game.seen, (std::vector<std::string>{"began 7", "moved 7", "ended 7"}));
    EXPECT_NE(HostFrontAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ApiVersions, AlertOverlayGLES, ::testing::Values(2, 3));
} // namespace
