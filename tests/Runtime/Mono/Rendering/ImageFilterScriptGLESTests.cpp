// A script's image filter on a camera, drawn through the OpenGL ES device (2.0 and 3.0 contexts): the
// camera clears to its background, the script component's OnRenderImage calls Graphics.Blit(source,
// destination, material), and every pixel read back is the material's formula applied to the camera's
// picture, worked out here from the colours the test chose. Also the
// other forms of Graphics.Blit from the script API and their refusals of bad arguments.
#include <array>
#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "VornaEngine.gen.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/SceneRenderingServices.h"

namespace imagefilterscript
{
// Checks scripted image filters by stating each formula twice, as shader code and as C++, and
// comparing the drawn target with the C++ result. FilterShaderText turns formulas into the passes
// of one shader, and ColourMaterial wraps that shader with a colour. One test lets a camera frame
// call the script component, steered through the script class's static material and pass; the
// other calls the Blit forms directly, clearing the target before each draw it compares. SetUp
// puts managers and services into global slots, and ReleaseDrawObjects empties them before the
// world is torn down.
constexpr int kSize = 16;
using Rgb = std::array<float, 3>;

// A shader of one pass per formula over the texture `t` = _MainTex at the quad's coordinates; _Color is
// the material's colour.
std::string FilterShaderText(const char* name, std::initializer_list<const char*> formulas)
{
    std::string text = std::string("Shader \"") + name + R"(" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
        _Color ("Colour", Color) = (1, 1, 1, 1)
    }
    SubShader {
)";
    // Passes are numbered in list order, so the position of a formula here is the pass index given
    // to Blit.
    for (const char* formula : formulas)
    {
        // The same text serves as vertex and fragment program; the VERTEX and FRAGMENT defines
        // pick the half that is compiled.
        const std::string program = std::string(R"("!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 uv;
void main() { lowp vec4 t = texture2D(_MainTex, uv); )") + formula + R"( }
#endif
")";
        // With depth testing and culling off, neither old depth values nor the quad's winding can
        // reject a pixel. No blending is asked for, so a later pass replaces what an earlier one
        // drew.
        text += "        Pass {\n            ZTest Always\n            Cull Off\n            ZWrite Off\n";
        text += "            Program \"vp\" { SubProgram \"gles \" {\n" + program + "\n            } }\n";
        text += "            Program \"fp\" { SubProgram \"gles \" {\n" + program + "\n            } }\n        }\n";
    }
    return text + "    }\n}\n";
}

// Both formulas write alpha 1, which is why Pixel expects 255 in the fourth channel. Only this one
// reads _Color.
constexpr const char* kInvertTimesColour = "gl_FragColor = vec4((1.0 - t.rgb) * _Color.rgb, 1.0);";
constexpr const char* kSwapRedBlue = "gl_FragColor = vec4(t.bgr, 1.0);";

// What the two formulas give, written out separately.
Rgb InvertTimes(const Rgb& c, const Rgb& k) { return {(1 - c[0]) * k[0], (1 - c[1]) * k[1], (1 - c[2]) * k[2]}; }
Rgb SwapRedBlue(const Rgb& c) { return {c[2], c[1], c[0]}; }

// Clamps to 0..1 before scaling, then rounds to nearest with halves going up: 0.5 gives 127.5 and
// so 128.
int ToByte(float c) { return int(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f)); }
DrawnPixel Pixel(const Rgb& c) { return {ToByte(c[0]), ToByte(c[1]), ToByte(c[2]), 255}; }

// The world comes up first and goes down last, because the managers, shaders and scene objects in
// between are created in it.
class ImageFilterScriptGLES : public GlesDrawTest
{
protected:
    ImageFilterScriptGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        world.SetUp();
        m_Time = Make<TimeManager>();
        m_Delayed = Make<DelayedCallManager>();
        SetManagerInTable(kTimeManager, m_Time);
        SetManagerInTable(kDelayedCallManager, m_Delayed);
        // Destroyed and created again so that no camera or window size from an earlier test
        // remains.
        RenderManager::Destroy();
        RenderManager::Create();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        RendererScene::Destroy();
        RendererScene::Create();
        InstallSceneRenderingServices();
        auto* mapper = Make<ScriptMapper>();
        SetManagerInTable(kScriptMapper, mapper);
        Shader* copy = RenderingScriptWorld::LoadShader("Internal-BlitCopy.shader");
        // The copying Blit is given no material, so its shader has to be found by name; this entry
        // makes the name lead to the loaded shader.
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        m_Color = InternShaderPropertyName("_Color");
        m_Filter = MakeShader("Test/Filter", {kInvertTimesColour, kSwapRedBlue});
    }
    void ReleaseDrawObjects() override
    {
        // A static field of the script class outlasts the test, so it must let go of a material
        // that is about to disappear.
        Statics_Scripts_MaterialBlitFilter()->s_Material = nullptr;
        // No render texture may stay the active target once the objects of the test are gone.
        RenderTexture::SetActive(nullptr);
        SetManagerInTable(kScriptMapper, nullptr);
        SetManagerInTable(kTimeManager, nullptr);
        SetManagerInTable(kDelayedCallManager, nullptr);
        RendererScene::Destroy();
        RenderManager::Destroy();
        InstallCameraServices(nullptr);
        world.TearDown();
    }

    // Creates and resets an object but does not awaken it; callers that need the awake step, such
    // as MakeGameObjectAt and AddScript, run it themselves.
    template <class T>
    static T* Make()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }
    // The class and script arguments matter only for script components; built-in ones leave them
    // null. A failure is reported with the engine's error text, and null is still returned.
    template <class T>
    static T* Add(GameObject& go, ScriptingClassPtr klass = nullptr, MonoScript* script = nullptr)
    {
        std::string error;
        auto* component = static_cast<T*>(AddComponentUnchecked(go, T::kClassID, klass, script, &error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }
    static GameObject* MakeGameObjectAt(const Vector3f& position)
    {
        GameObject* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        Add<Transform>(*go)->SetPosition(position);
        return go;
    }
    Shader* MakeShader(const char* name, std::initializer_list<const char*> formulas)
    {
        Shader* shader = Make<Shader>();
        // SetScript reports whether the text was accepted, so a mistake in a formula shows up here
        // under the shader's name and not later as wrong pixels.
        EXPECT_TRUE(shader->SetScript(FilterShaderText(name, formulas))) << name;
        return shader;
    }
    Material* ColourMaterial(Shader* shader, const Rgb& c)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(m_Color, ColorRGBAf(c[0], c[1], c[2], 1.0f));
        return material;
    }

    // An orthographic camera of size 1 at the origin looking along +z, clearing to the background.
    Camera* MakeScene(const Rgb& background)
    {
        // Nothing is placed in front of the camera, so its picture is the background colour in
        // every pixel and one expected colour serves the whole target.
        auto* camera = Add<Camera>(*MakeGameObjectAt(Vector3f(0, 0, 0)));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetNear(0.5f);
        camera->SetFar(20.0f);
        camera->SetClearFlags(2);
        camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], 1.0f));
        return camera;
    }
    // The script component of the fixture's class on the camera's game object.
    MonoBehaviour* AddScript(Camera& camera, const char* className)
    {
        auto* script = Make<MonoScript>();
        script->Init("", className, "Scripts", "ScriptFixtures.dll", false);
        // The script is awakened before its class is asked for on the next line, since the
        // component is created from that class.
        script->AwakeAfterLoad(0);
        return Add<MonoBehaviour>(*camera.GetGameObjectPtr(), MonoScriptGetScriptClass(*script), script);
    }
    void RenderFrame()
    {
        RenderOffscreenCameras();
        RenderCameras();
    }
    // A 1 x 1 texture of the colour, uploaded.
    static Texture2D* SolidTexture(const Rgb& c)
    {
        auto* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
        // With a single texel every coordinate samples the same colour, whatever the filtering.
        // The bytes are written on the CPU side and reach the device through Apply.
        uint8_t* texel = texture->GetRawImageData();
        for (int i = 0; i < 3; ++i)
            texel[i] = uint8_t(ToByte(c[size_t(i)]));
        texel[3] = 255;
        texture->Apply(false, false);
        return texture;
    }
    // The colour as an 8-bit texture holds it, so that expected values start from what the shader
    // samples: 0.5 is stored as 128 and read back as about 0.502.
    static Rgb Quantised(const Rgb& c) { return {ToByte(c[0]) / 255.0f, ToByte(c[1]) / 255.0f, ToByte(c[2]) / 255.0f}; }
    void Clear()
    {
        // The active render texture is dropped first, so that the viewport and the clear apply to
        // the test's own target.
        RenderTexture::SetActive(nullptr);
        m_Device->SetViewport(0, 0, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    RenderingScriptWorld world;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    int32_t m_Color = 0;
    Shader* m_Filter = nullptr;
};

// OnRenderImage blits the camera picture through the material with every pass (the three-argument form: pass 0 inverts and
// scales, pass 1 swaps red and blue, the last pass drawn wins) and with pass 0 or pass 1 alone; the
// component disabled, the camera draws the scene itself.
TEST_P(ImageFilterScriptGLES, OnRenderImageBlittingThroughAMaterialGivesTheMaterialsFormulaOfThePicture)
{
    const Rgb background = {0.3f, 0.5f, 0.7f}, k = {0.5f, 1.0f, 0.25f};
    Camera* camera = MakeScene(background);
    MonoBehaviour* filter = AddScript(*camera, "MaterialBlitFilter");
    // Proves that the camera picked the component up as an image filter. Without that, the frames
    // below would show the plain background and the failure would look like a wrong formula.
    ASSERT_EQ(camera->GetImageFilters().GetFinalFilters().size(), 1u);
    Material* material = ColourMaterial(m_Filter, k);
    Statics_Scripts_MaterialBlitFilter()->s_Material = RenderingScriptWorld::Wrap<VornaEngine_Material_t>(material);

    struct Case
    {
        int pass;
        Rgb (*formula)(const Rgb& scene, const Rgb& k);
    };
    // Each pass samples the camera's picture, not the output of the pass before. For -1 the
    // expected colour is therefore the swapped background (0.7, 0.5, 0.3), not a swap of the
    // inverted one. Pass 0 gives (0.35, 0.5, 0.075), or (89, 128, 19) in bytes.
    const Case cases[] = {
        {-1, [](const Rgb& c, const Rgb&) { return SwapRedBlue(c); }},
        {0, [](const Rgb& c, const Rgb& k) { return InvertTimes(c, k); }},
        {1, [](const Rgb& c, const Rgb&) { return SwapRedBlue(c); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        // Set before the frame, because the script runs while the camera renders.
        Statics_Scripts_MaterialBlitFilter()->s_Pass = c.pass;
        RenderFrame();
        ExpectTarget([&](int x, int) { return Pixel(c.formula(background, k)); }, 2);
    }

    // The material and pass stay set, so the return of the plain background is due to the disabled
    // component alone.
    filter->SetEnabled(false);
    RenderFrame();
    ExpectTarget([&](int, int) { return Pixel(background); }, 2);
}

// The other forms called as a script would: Blit(source, dest) copies with the engine's copy material,
// Blit(source, material, pass) draws into the active target; a null or destroyed material and a destroyed
// destination raise, drawing nothing.
TEST_P(ImageFilterScriptGLES, TheCopyAndActiveTargetFormsDrawAndBadArgumentsRaise)
{
    const Rgb texel = Quantised({0.2f, 0.6f, 0.9f}), k = {1.0f, 0.5f, 1.0f};
    auto* source = RenderingScriptWorld::Wrap<VornaEngine_Texture_t>(SolidTexture(texel));
    auto* material = RenderingScriptWorld::Wrap<VornaEngine_Material_t>(ColourMaterial(m_Filter, k));

    Clear();
    // A null destination stands for the test's own target and is valid, unlike the wrapper of a
    // destroyed texture further down, which raises.
    Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture(source, nullptr);
    ExpectTarget([&](int, int) { return Pixel(texel); }, 2);

    Clear();
    // Pass 0 alone: about (0.2, 0.6, 0.9) inverted and scaled by (1, 0.5, 1) is (0.8, 0.2, 0.1).
    Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material_Int32(source, material, 0);
    ExpectTarget([&](int, int) { return Pixel(InvertTimes(texel, k)); }, 2);
    Clear();
    // Without a pass number both passes are drawn and the second one stays, giving about (0.9,
    // 0.6, 0.2).
    Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material(source, material);
    ExpectTarget([&](int, int) { return Pixel(SwapRedBlue(texel)); }, 2);

    // The wrappers are made while the native objects are alive and the objects destroyed
    // afterwards. That leaves managed references that are not null but have nothing behind them,
    // as a script would hold after a destroy.
    Material* gone = ColourMaterial(m_Filter, k);
    auto* goneMaterial = RenderingScriptWorld::Wrap<VornaEngine_Material_t>(gone);
    DestroyObjectImmediate(gone, false);
    auto* goneTexture = Make<RenderTexture>();
    auto* goneDestination = RenderingScriptWorld::Wrap<VornaEngine_RenderTexture_t>(goneTexture);
    DestroyObjectImmediate(goneTexture, false);
    const std::string noMaterial = "ArgumentException: Graphics.Blit needs a material; it is null or destroyed.";
    struct Row
    {
        const char* name;
        std::function<void()> call;
        std::string raised;
    };
    // Each row has one bad argument to blame: the material rows use a null destination or the
    // active target, both valid, and the destination rows pass a good material or none at all.
    const Row rows[] = {
        {"a null material",
         [&] { Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture_VornaEngine_Material(source, nullptr, nullptr); },
         noMaterial},
        {"a destroyed material",
         [&] { Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material_Int32(source, goneMaterial, 0); },
         noMaterial},
        {"a destroyed destination with a material",
         [&] { Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture_VornaEngine_Material(source, goneDestination, material); },
         "NullReferenceException"},
        {"a destroyed destination of a copy",
         [&] { Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_RenderTexture(source, goneDestination); },
         "NullReferenceException"},
    };
    for (const Row& row : rows)
    {
        Clear();
        const std::string raised = test_support::RaisedBy(row.call);
        // Compares only the beginning, so the NullReferenceException rows accept any message after
        // the type name while the material rows require the full sentence.
        EXPECT_EQ(raised.substr(0, row.raised.size()), row.raised) << row.name << ": " << raised;
        EXPECT_FALSE(raised.empty()) << row.name;
        // Tolerance 0 over the fresh black clear: a refused call may not change a single pixel.
        ExpectTarget([](int, int) { return DrawnPixel{0, 0, 0, 255}; }, 0);
    }
    // A destroyed source is no source: the copy still draws (the copy material's own texture).
    Clear();
    auto* goneSourceTexture = SolidTexture(texel);
    auto* goneSource = RenderingScriptWorld::Wrap<VornaEngine_Texture_t>(goneSourceTexture);
    DestroyObjectImmediate(goneSourceTexture, false);
    // RaisedBy gives an empty string when the call raised nothing. The material is valid here, so
    // the destroyed source is the only thing that could have been refused.
    EXPECT_EQ(test_support::RaisedBy([&] { Call_VornaEngine_Graphics_Blit_VornaEngine_Texture_VornaEngine_Material_Int32(goneSource, material, 0); }), "");
}

// Every test runs once for each context version, and the generator names the runs ES2 and ES3 in
// place of a bare index.
INSTANTIATE_TEST_SUITE_P(GLES, ImageFilterScriptGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace imagefilterscript
