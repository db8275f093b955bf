// The script API's GUI controls drawn through the OpenGL ES device (2.0 and 3.0 contexts): a pass that
// enters through "GUIUtility"."BeginGUI" and draws a button and a box with managed styles whose normal
// backgrounds are solid textures, repainted by the GUI manager. Every pixel of the 64 x 64 target is
// compared with the rectangles the test hands the controls, in the backgrounds' colours over black.
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "VornaEngine.gen.h"
#include <map>
#include <string>
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"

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
        for (uint32_t* handle : {&gButtonStyle, &gBoxStyle})
            if (*handle != 0)
                zentu::vm::ZentuApiGcHandleFree(*handle);
        gButtonStyle = gBoxStyle = 0;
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

INSTANTIATE_TEST_SUITE_P(ApiVersions, GUIScriptDrawGLES, ::testing::Values(2, 3));
} // namespace guiscriptdraw
