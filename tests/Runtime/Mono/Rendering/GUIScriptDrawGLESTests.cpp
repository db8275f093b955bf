// The script API's GUI controls drawn through the OpenGL ES device (2.0 and 3.0 contexts): a pass that
// enters through "GUIUtility"."BeginGUI" and draws a button and a box with managed styles whose normal
// backgrounds are solid textures, and a striped texture drawn with each scale mode, repainted by the GUI
// manager. Every pixel of the 64 x 64 target is compared with the rectangles worked out here from the
// controls' rectangles and the texture's shape, over black.
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIEvent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "VornaEngine.gen.h"
#include <map>
#include <string>
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/LogCapture.h"

namespace guiscriptdraw
{
constexpr int kSize = 64;
constexpr const char* kGUITestShaderFiles[] = {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                                               "Internal-GUITextureBlit.shader"};
std::map<std::string, Shader*>& GUITestShaders()
{
    static std::map<std::string, Shader*> shaders;
    return shaders;
}
Shader* FindGUITestShader(const char* path)
{
    auto it = GUITestShaders().find(path);
    return it != GUITestShaders().end() ? it->second : nullptr;
}
bool InsideRect(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
const DrawnPixel kBlack = {0, 0, 0, 255};
const DrawnPixel kRed = {220, 30, 30, 255};
const DrawnPixel kBlue = {30, 60, 210, 255};
const DrawnPixel kGreen = {40, 200, 60, 255};
const DrawnPixel kYellow = {230, 210, 20, 255};
// The columns of the 4 x 2 striped texture, left to right.
const DrawnPixel kStripes[4] = {kRed, kGreen, kBlue, kYellow};


// A GUI owner whose pass is the script API's own: BeginGUI, the body's managed calls, EndGUI.
class ManagedPass final : public GUIScript
{
public:
    bool GetUseGUILayout() const override { return false; }
    bool HasOnGUI() const override { return true; }
    void (*body)() = nullptr;

protected:
    GUIScriptCallResult InvokeOnGUI(int32_t layoutMode, int32_t skinMode) override
    {
        Call_VornaEngine_GUIUtility_BeginGUI_Int32_Int32_Int32(skinMode, 1, layoutMode);
        body();
        Call_VornaEngine_GUIUtility_EndGUI_Int32(layoutMode);
        return kGUIScriptFinished;
    }
};

// The styles the pass draws with, held by pinned handles so the collector keeps them.
uint32_t gButtonStyle = 0;
uint32_t gBoxStyle = 0;
// The texture the pass draws, pinned likewise.
uint32_t gStripes = 0;
VornaEngine_GUIStyle_t* StyleOf(uint32_t handle)
{
    return reinterpret_cast<VornaEngine_GUIStyle_t*>(zentu::vm::ZentuApiGcHandleGetTarget(handle));
}

class GUIScriptDrawGLES : public GlesDrawTest
{
protected:
    GUIScriptDrawGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        world.SetUp();
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Time->Reset();
        SetManagerInTable(kTimeManager, m_Time);
        for (const char* file : kGUITestShaderFiles)
            GUITestShaders()[file] = RenderingScriptWorld::LoadShader(file);
        SetGUIShaderLookup(FindGUITestShader);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        InitIMGUI();
    }
    void ReleaseDrawObjects() override
    {
        CleanupIMGUI();
        SetGUIShaderLookup(nullptr);
        GUITestShaders().clear();
        for (uint32_t* handle : {&gButtonStyle, &gBoxStyle, &gStripes})
            if (*handle != 0)
                zentu::vm::ZentuApiGcHandleFree(*handle);
        gButtonStyle = gBoxStyle = gStripes = 0;
        SetManagerInTable(kTimeManager, nullptr);
        world.TearDown();
    }

    // A managed style whose normal state shows a 4 x 4 texture of one colour, pinned.
    static uint32_t SolidStyle(const DrawnPixel& c)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 4; ++k)
                data[i * 4 + k] = uint8_t(c[size_t(k)]);
        texture->Apply(false, false);
        VornaEngine_GUIStyle_t* style = New_VornaEngine_GUIStyle();
        Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(
            Call_VornaEngine_GUIStyle_get_normal(style), RenderingScriptWorld::Wrap<VornaEngine_Texture2D_t>(texture));
        return zentu::vm::ZentuApiGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(style), true);
    }

    // A 4 x 2 texture (aspect 2) of four one-texel columns, kStripes left to right, sampled without
    // filtering so that every drawn pixel shows one column's colour; its wrapper pinned.
    static uint32_t StripedTexture()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 2, kTexFormatRGBA32, 0u, 1, 0));
        texture->SetFilterMode(kTexFilterNearest);
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k)
                data[i * 4 + k] = uint8_t(kStripes[i % 4][size_t(k)]);
        texture->Apply(false, false);
        return zentu::vm::ZentuApiGcHandleNew(
            reinterpret_cast<zentu::vm::ManagedObject*>(RenderingScriptWorld::Wrap<VornaEngine_Texture2D_t>(texture)), true);
    }

    RenderingScriptWorld world;
    TimeManager* m_Time = nullptr;
};

TEST_P(GUIScriptDrawGLES, AButtonAndABoxOfTheScriptAPI)
{
    gButtonStyle = SolidStyle(kRed);
    gBoxStyle = SolidStyle(kBlue);
    // The button fills (4, 4) to (28, 16), the box (30, 36) to (50, 46).
    ManagedPass pass;
    pass.body = []
    {
        VornaEngine_GUIContent_t* none = Statics_VornaEngine_GUIContent()->none;
        Call_VornaEngine_GUI_Button_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(
            VornaEngine_Rect_t{4, 4, 24, 12}, none, StyleOf(gButtonStyle));
        Call_VornaEngine_GUI_Box_VornaEngine_Rect_VornaEngine_GUIContent_VornaEngine_GUIStyle(
            VornaEngine_Rect_t{30, 36, 20, 10}, none, StyleOf(gBoxStyle));
    };
    GetGUIManager().RegisterGUIScript(pass);

    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    GetGUIManager().RepaintGUI();
    const std::vector<DrawnPixel> pixels = ReadTarget();
    // Rows are read from the bottom: GUI row y is target row 63 - y.
    ExpectDrawnPixels(pixels, kSize, kSize,
                      [](int x, int row)
                      {
                          const int y = kSize - 1 - row;
                          if (InsideRect(x, y, 4, 4, 28, 16))
                              return kRed;
                          if (InsideRect(x, y, 30, 36, 50, 46))
                              return kBlue;
                          return kBlack;
                      });
    pass.Unlink();
}

// Where the striped texture lands: a rectangle of the target and the columns of the texture shown across it.
struct StripesPlacement
{
    int x0, y0, x1, y1;
    int firstColumn, columns;
};

TEST_P(GUIScriptDrawGLES, TexturesDrawnWithEachScaleMode)
{
    gStripes = StripedTexture();
    ManagedPass pass;
    pass.body = []
    {
        auto* image = reinterpret_cast<VornaEngine_Texture_t*>(zentu::vm::ZentuApiGcHandleGetTarget(gStripes));
        const auto draw = [image](VornaEngine_Rect_t position, int32_t mode)
        {
            Call_VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture_VornaEngine_ScaleMode_Boolean_Single(
                position, image, mode, true, 0.0f);
        };
        Call_VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture(VornaEngine_Rect_t{0, 0, 32, 16}, image);
        draw(VornaEngine_Rect_t{32, 0, 32, 32}, 2);  // fit, the rectangle taller than the texture
        draw(VornaEngine_Rect_t{32, 32, 32, 8}, 2);  // fit, the rectangle wider
        draw(VornaEngine_Rect_t{0, 32, 32, 32}, 1);  // crop, the rectangle taller
        draw(VornaEngine_Rect_t{32, 48, 32, 8}, 1);  // crop, the rectangle wider
        draw(VornaEngine_Rect_t{0, 16, 32, 16}, 3);  // no such mode
    };
    GetGUIManager().RegisterGUIScript(pass);

    // Worked out by hand from the 2:1 texture:
    // - stretched over (0, 0, 32, 16): all four columns, 8 pixels each;
    // - fitted into the 32 x 32 square: its full width, 16 high, centred: (32, 8) to (64, 24);
    // - fitted into 32 x 8 (4:1): 16 wide, centred: (40, 32) to (56, 40), 4 pixels a column;
    // - cropped into the square: the middle half of the texture (columns 1 and 2) over the whole square;
    // - cropped into 32 x 8: the whole width (the middle half of its height), over the whole rectangle.
    static const StripesPlacement kPlaced[] = {
        {0, 0, 32, 16, 0, 4}, {32, 8, 64, 24, 0, 4}, {40, 32, 56, 40, 0, 4}, {0, 32, 32, 64, 1, 2}, {32, 48, 64, 56, 0, 4},
    };
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    GetGUIManager().RepaintGUI();
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [](int x, int row)
                      {
                          const int y = kSize - 1 - row;
                          for (const StripesPlacement& p : kPlaced)
                              if (InsideRect(x, y, p.x0, p.y0, p.x1, p.y1))
                                  return kStripes[p.firstColumn + (x - p.x0) * p.columns / (p.x1 - p.x0)];
                          return kBlack;
                      });
    pass.Unlink();
}

// A null texture warns and draws nothing, and only in the repaint event: a mouse press through the GUI
// reaches the same call without a word.
TEST_P(GUIScriptDrawGLES, ANullTextureWarnsInTheRepaintOnly)
{
    ManagedPass pass;
    pass.body = []
    {
        Call_VornaEngine_GUI_DrawTexture_VornaEngine_Rect_VornaEngine_Texture(VornaEngine_Rect_t{0, 0, 64, 64}, nullptr);
    };
    GetGUIManager().RegisterGUIScript(pass);
    {
        LogCapture capture;
        GUIEvent press;
        press.type = 0;
        press.mousePosition = Vector2f(10, 10);
        InputEventQueue& queue = GetInputEventQueue();
        queue.Clear();
        queue.Add(press);
        GetGUIManager().ProcessQueuedEvents();
        queue.Clear();
        EXPECT_EQ(capture.Count("GUI.DrawTexture"), 0) << capture.Text();
    }
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    {
        LogCapture capture;
        GetGUIManager().RepaintGUI();
        EXPECT_EQ(capture.Count("GUI.DrawTexture: the texture is null"), 1) << capture.Text();
    }
    ExpectTarget([](int, int) { return kBlack; });
    pass.Unlink();
}

INSTANTIATE_TEST_SUITE_P(ApiVersions, GUIScriptDrawGLES, ::testing::Values(2, 3));
} // namespace guiscriptdraw
