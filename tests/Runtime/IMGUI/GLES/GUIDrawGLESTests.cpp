// The immediate-mode GUI drawn by the OpenGL ES device (2.0 and 3.0 contexts) with the project's GUI shaders:
// a script's button and label and a window holding two buttons, one of them cut by the window's clip area,
// repainted through the GUI manager. Every pixel of the 64 x 64 target is compared with the rectangles the
// test lays out itself, in the solid colours of the styles' backgrounds; the label's text must show inside
// its rectangle and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/IMGUI/GLES/GUITestShaders.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

namespace
{
constexpr int kSize = 64;
const DrawnPixel kClear = {0, 0, 0, 255};
const DrawnPixel kButton = {200, 40, 40, 255};
const DrawnPixel kWindow = {40, 60, 200, 255};


std::function<void(GUIState&)> gWindowFunction;
GUIStyle* gWindowStyle = nullptr;
const GUIScriptingHooks kHooks = {
    nullptr,
    [](uint32_t) {},
    [](uint32_t, int32_t, uint32_t, int32_t, float, float, uint32_t)
    {
        if (gWindowFunction)
            gWindowFunction(GetGUIState());
    },
    [](uint32_t) { return gWindowStyle; },
};

class Script final : public GUIScript
{
public:
    bool GetUseGUILayout() const override { return true; }
    bool HasOnGUI() const override { return true; }
    std::function<void(GUIState&)> body;

protected:
    GUIScriptCallResult InvokeOnGUI(int32_t, int32_t) override
    {
        body(GetGUIState());
        return kGUIScriptFinished;
    }
};

class GUIDrawGLES : public GlesDrawTest
{
protected:
    GUIDrawGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).Build();
        GetGlobalManagerTable().InitClassIDs();
        m_Time = Make<TimeManager>();
        SetManagerInTable(kTimeManager, m_Time);
        for (const char* file : kGUITestShaderFiles)
        {
            std::string text;
            ASSERT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
            Shader* shader = Make<Shader>();
            ASSERT_TRUE(shader->SetScript(text)) << file;
            GUITestShaders()[file] = shader;
        }
        SetGUIShaderLookup(FindGUITestShader);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        InitIMGUI();
        SetGUIScriptingHooks(&kHooks);
    }

    void ReleaseDrawObjects() override
    {
        CleanupIMGUI();
        SetGUIScriptingHooks(nullptr);
        SetGUIShaderLookup(nullptr);
        GUITestShaders().clear();
        gWindowFunction = nullptr;
        gWindowStyle = nullptr;
        CachedTextMesh::Flush();
        SetGUIStyleDefaultFont(0);
        SetManagerInTable(kTimeManager, nullptr);
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
    }

    template <class T>
    T* Make()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    // A 4 x 4 texture of one colour.
    int32_t SolidTexture(const DrawnPixel& c)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 4; ++k)
                data[i * 4 + k] = uint8_t(c[size_t(k)]);
        texture->Apply(false, false);
        return texture->GetInstanceID();
    }

    Font* LiberationSans(int size)
    {
        Font* font = Make<Font>();
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontSize = size;
        // Ascent and line spacing as a font import stores them from the face's metrics (0.905 and 1.149 em).
        font->m_Ascent = std::floor(float(size) * 0.905f + 0.5f);
        font->m_LineSpacing = std::floor(float(size) * 1.149f + 0.5f);
        font->m_FontNames = {"Liberation Sans"};
        std::ifstream file(std::string(VORNA_TEST_SYSTEM_FONT_FOLDER) + "/liberation2/LiberationSans-Regular.ttf",
                           std::ios::binary);
        font->m_FontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        font->m_Texture.SetInstanceID(Make<Texture2D>()->GetInstanceID());
        font->AwakeAfterLoad(0);
        return font;
    }

    void Clear()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    TimeManager* m_Time = nullptr;
};

TEST_P(GUIDrawGLES, AButtonALabelAndAWindowWithAClippedButton)
{
    GUIStyle button;
    button.GetState(kGUIStyleNormal).background = SolidTexture(kButton);
    GUIStyle window;
    window.GetState(kGUIStyleNormal).background = SolidTexture(kWindow);
    window.GetState(kGUIStyleOnNormal).background = window.GetState(kGUIStyleNormal).background;
    gWindowStyle = &window;
    GUIStyle label;
    label.GetState(kGUIStyleNormal).textColor = ColorRGBAf(0, 1, 0, 1);
    label.m_Font = LiberationSans(14)->GetInstanceID();

    // The button fills (4, 4) to (28, 16); the label's text sits in (2, 40) to (28, 62); the window covers
    // (30, 30) to (60, 60) with a button at local (4, 4, 10, 10) and one at (20, 20, 20, 20) that its clip
    // area cuts to (50, 50) to (60, 60).
    Script script;
    script.body = [&](GUIState& state)
    {
        GUIContentData none;
        DoButton(state, Rectf(4, 4, 24, 12), none, button);
        GUIContentData text;
        text.text = UTF16String(std::string("Hi"));
        DoLabel(state, Rectf(2, 40, 26, 22), text, label);
        GUIWindowList::DoWindow(state, 1, Rectf(30, 30, 30, 30), 1, none, 2, 0, false);
    };
    gWindowFunction = [&](GUIState& state)
    {
        GUIContentData none;
        DoButton(state, Rectf(4, 4, 10, 10), none, button);
        DoButton(state, Rectf(20, 20, 20, 20), none, button);
    };
    GetGUIManager().RegisterGUIScript(script);

    Clear();
    GetGUIManager().RepaintGUI();
    const std::vector<DrawnPixel> pixels = ReadTarget();
    // Rows are read from the bottom: GUI row y is target row 63 - y.
    auto expected = [](int x, int row)
    {
        const int y = kSize - 1 - row;
        if (InsideRect(x, y, 34, 34, 44, 44) || InsideRect(x, y, 50, 50, 60, 60))
            return kButton;
        if (InsideRect(x, y, 30, 30, 60, 60))
            return kWindow;
        if (InsideRect(x, y, 4, 4, 28, 16))
            return kButton;
        return kClear;
    };
    // Everything but the label's rectangle is exact.
    ExpectDrawnPixels(pixels, kSize, kSize,
                      [&](int x, int row)
                      {
                          const int y = kSize - 1 - row;
                          return InsideRect(x, y, 2, 40, 28, 62) ? pixels[size_t(row * kSize + x)] : expected(x, row);
                      });
    // Inside the label's rectangle: only black and shades of the text's green, and some of them.
    int green = 0;
    for (int y = 40; y < 62; ++y)
        for (int x = 2; x < 28; ++x)
        {
            const DrawnPixel& p = pixels[size_t((kSize - 1 - y) * kSize + x)];
            EXPECT_LE(p[0], 1) << x << ", " << y;
            EXPECT_LE(p[2], 1) << x << ", " << y;
            green += p[1] > 128 ? 1 : 0;
        }
    EXPECT_GT(green, 10) << "the label's text is drawn";
}

INSTANTIATE_TEST_SUITE_P(ApiVersions, GUIDrawGLES, ::testing::Values(2, 3));
} // namespace
