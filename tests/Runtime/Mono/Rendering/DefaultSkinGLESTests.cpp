// The default GUI skin of the sample data's built-in resources (build/Data, "vorna default resources"),
// drawn through the OpenGL ES device (2.0 and 3.0 contexts): an OnGUI pass that sets no skin draws a box, a
// button and a label with "GameSkin/GameSkin.guiskin". The box and button show their pictures' colours
// (the flat slate colours the content declares for "GameSkin/box.png" and "GameSkin/button.png"), the
// texts light glyph pixels in "Arial.ttf" inside their controls, the button's centred; black elsewhere;
// and no resource is reported missing.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Time/TimeManager.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/LogCapture.h"

namespace defaultskindraw
{
constexpr int kSize = 256;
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

// The colours content/data.txt gives the box and button pictures (0.16 0.18 0.24 and 0.32 0.36 0.46), in bytes.
const DrawnPixel kBoxColour = {41, 46, 61, 255};
const DrawnPixel kButtonColour = {82, 92, 117, 255};

struct Area
{
    int x0, y0, x1, y1; // GUI pixels, y from the top
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
const Area kBox = {10, 10, 130, 70};
const Area kButton = {10, 90, 130, 120};
const Area kLabel = {150, 10, 250, 40};

bool Near(const DrawnPixel& a, const DrawnPixel& b, int tolerance)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}
// A glyph pixel: clearly lighter than the background it is drawn over (the skin's text is near white).
bool Lighter(const DrawnPixel& pixel, const DrawnPixel& background)
{
    for (size_t c = 0; c < 3; ++c)
        if (pixel[c] < background[c] + 60)
            return false;
    return true;
}

class ManagedPass final : public GUIScript
{
public:
    bool GetUseGUILayout() const override { return false; }
    bool HasOnGUI() const override { return true; }

protected:
    GUIScriptCallResult InvokeOnGUI(int32_t layoutMode, int32_t skinMode) override
    {
        Call_VornaEngine_GUIUtility_BeginGUI_Int32_Int32_Int32(skinMode, 1, layoutMode);
        const auto text = [](const char* t) { return zentu::vm::ZentuStringNewFromCString(t); };
        Call_VornaEngine_GUI_Box_VornaEngine_Rect_String(VornaEngine_Rect_t{10, 10, 120, 60}, text(""));
        Call_VornaEngine_GUI_Button_VornaEngine_Rect_String(VornaEngine_Rect_t{10, 90, 120, 30}, text("Go"));
        Call_VornaEngine_GUI_Label_VornaEngine_Rect_String(VornaEngine_Rect_t{150, 10, 100, 30}, text("Hello"));
        Call_VornaEngine_GUIUtility_EndGUI_Int32(layoutMode);
        return kGUIScriptFinished;
    }
};

class DefaultSkinGLES : public GlesDrawTest
{
protected:
    DefaultSkinGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        world.SetUp();
        // The world registers the classes without their start-up callbacks; the font's starts FreeType.
        Font::InitializeClass();
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Time->Reset();
        SetManagerInTable(kTimeManager, m_Time);
        for (const char* file : kShaderFiles)
            Shaders()[file] = RenderingScriptWorld::LoadShader(file);
        SetGUIShaderLookup(FindShader);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        m_SavedFolders = GetPlatformFontFolders();
        SetPlatformFontFolders({VORNA_TEST_SYSTEM_FONT_FOLDER});
        m_OwnManager = GetPersistentManager() == nullptr;
        if (m_OwnManager)
            CreatePathNamePersistentManager(2);
        GetPersistentManager()->SetPathRemap("library/vorna default resources",
                                             JoinPath(VORNA_TEST_DATA_FOLDER, "vorna default resources"));
        InitializeBuiltinResources();
        GetInputEventQueue().Clear();
        InitIMGUI();
    }
    void ReleaseDrawObjects() override
    {
        CleanupIMGUI();
        // The cached text meshes and the GUI's default font name objects about to go.
        CachedTextMesh::Flush();
        SetGUIStyleDefaultFont(0);
        SetGUIShaderLookup(nullptr);
        Shaders().clear();
        SetManagerInTable(kTimeManager, nullptr);
        world.TearDown();
        Font::CleanupClass();
        if (GetPersistentManager() != nullptr)
            GetPersistentManager()->UnloadStream("library/vorna default resources");
        DestroyBuiltinResourceRegistry();
        if (m_OwnManager)
            CleanupPersistentManager();
        SetPlatformFontFolders(m_SavedFolders);
    }

    RenderingScriptWorld world;
    TimeManager* m_Time = nullptr;
    std::vector<std::string> m_SavedFolders;
    bool m_OwnManager = false;
};

TEST_P(DefaultSkinGLES, LabelButtonAndBoxDrawWithTheBuiltinSkin)
{
    ManagedPass pass;
    GetGUIManager().RegisterGUIScript(pass);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    {
        LogCapture capture;
        GetGUIManager().RepaintGUI();
        EXPECT_EQ(capture.Count("could not be loaded"), 0) << capture.Text();
    }
    pass.Unlink();
    // The skin the pass drew with is the built-in resource, not the scripts' stand-in.
    Object* skin = GetDefaultGUISkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetName(), std::string("GameSkin"));

    const std::vector<DrawnPixel> pixels = ReadTarget();
    const DrawnPixel kBlack = {0, 0, 0, 255};
    int boxPixels = 0, buttonPixels = 0, buttonGlyphs = 0, labelGlyphs = 0, stray = 0, wrongFill = 0;
    long long buttonGlyphX = 0, buttonGlyphY = 0;
    for (int row = 0; row < kSize; ++row)
        for (int x = 0; x < kSize; ++x)
        {
            const int y = kSize - 1 - row; // rows are read from the bottom
            const DrawnPixel got = pixels[size_t(row) * kSize + size_t(x)];
            if (kBox.Contains(x, y))
            {
                // The empty box: its picture's colour throughout.
                ++boxPixels;
                if (!Near(got, kBoxColour, 3) && wrongFill++ < 4)
                    ADD_FAILURE() << "box pixel (" << x << ", " << y << ") " << ::testing::PrintToString(got);
            }
            else if (kButton.Contains(x, y))
            {
                if (Lighter(got, kButtonColour))
                {
                    ++buttonGlyphs;
                    buttonGlyphX += x;
                    buttonGlyphY += y;
                }
                else if (Near(got, kButtonColour, 3))
                    ++buttonPixels;
            }
            else if (kLabel.Contains(x, y))
            {
                // The label has no background: black and its glyphs.
                if (Lighter(got, kBlack))
                    ++labelGlyphs;
            }
            else if (!Near(got, kBlack, 2) && stray++ < 4)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the controls " << ::testing::PrintToString(got);
        }
    EXPECT_EQ(boxPixels, 120 * 60);
    EXPECT_EQ(wrongFill, 0);
    EXPECT_EQ(stray, 0);
    // Most of the button is its picture; "Go" lights a few dozen pixels about its middle (70, 105).
    EXPECT_GT(buttonPixels, 120 * 30 * 3 / 4);
    EXPECT_GT(buttonGlyphs, 20);
    EXPECT_GT(labelGlyphs, 40);
    if (buttonGlyphs > 0)
    {
        EXPECT_NEAR(double(buttonGlyphX) / buttonGlyphs, 70.0, 8.0);
        EXPECT_NEAR(double(buttonGlyphY) / buttonGlyphs, 105.0, 6.0);
    }
}

INSTANTIATE_TEST_SUITE_P(ApiVersions, DefaultSkinGLES, ::testing::Values(2, 3));
} // namespace defaultskindraw
