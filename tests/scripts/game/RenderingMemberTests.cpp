// The rendering classes of the engine's script API over their engine objects: materials' colours by name
// and id, renderers' shared and own materials, the typed shortcuts of game objects and components, lights,
// the legacy GUI elements, script-made 2D textures and webcam textures over a camera capture table.
#include <string>

#include "Runtime/Audio/CameraCaptureServices.h"
#include "GameScriptFixture.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/LogCapture.h"

namespace
{

using Colour = VornaEngine_Color_t;
using MaterialRef = VornaEngine_Material_t*;

// Script colours and engine colours are separate types, so the channels are compared one by one.
// The match is exact because the values are meant to be copied, not computed.
bool Same(Colour a, ColorRGBAf b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The tests change a value on one side, script or engine, and read it on the other. Engine objects
// that belong to no game object are collected in `owned` and deleted after each test.
class RenderingMemberTest : public GameScriptTest
{
protected:
    // Components and objects are created below by class ID, so a class has to be registered here
    // before a test can use it with Attach or NewMaterial.
    void RegisterExtraClasses() override
    {
        RegisterClass_Material();
        RegisterClass_Renderer();
        RegisterClass_MeshRenderer();
        RegisterClass_Light();
        RegisterClass_GUIElement();
        RegisterClass_GUITexture();
        RegisterClass_GUIText();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_WebCamTexture();
    }
    void TearDown() override
    {
        // A test may have deleted an object itself, as the material colour test does, so only
        // those still alive are deleted. The check also covers an object listed twice.
        for (Object* object : owned)
            if (IsLiveObject(object))
                DeleteObject(object);
        GameScriptTest::TearDown();
    }
    // T has to be an engine component class with a kClassID, registered above. The holder owns the
    // component, so it does not go into `owned`.
    template <class T>
    T& Attach(GameObject& holder)
    {
        std::string error;
        Component* component = AddComponentUnchecked(holder, T::kClassID, nullptr, nullptr, &error);
        EXPECT_NE(component, nullptr) << error;
        return *static_cast<T*>(component);
    }
    // Gives a material with one known colour, which the fixture deletes. The name "Paint" matters:
    // the GUI text test expects its copy to be called "Paint (Instance)".
    Material* NewMaterial(ColorRGBAf colour)
    {
        auto* material = static_cast<Material*>(
            CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        material->Reset();
        material->SetName("Paint");
        material->SetColor(InternShaderPropertyName("_Color"), colour);
        owned.push_back(material);
        return material;
    }
    // Tests compare the engine objects behind the script references, since those decide whether
    // two references mean the same material.
    static Material* NativeOf(MaterialRef material)
    {
        return ScriptingObjectToNative<Material>(reinterpret_cast<ScriptingObjectPtr>(material));
    }
    // Also takes the instances that the engine makes when a script asks for a material, and the
    // textures made by script constructors.
    std::vector<Object*> owned;
};

// Checks both directions: a colour set through a script name is read by id on the engine's
// material, and one set as the main colour is found under "_Color".
TEST_F(RenderingMemberTest, MaterialColoursByNameAndByIdMeetInOneProperty)
{
    Material* native = NewMaterial(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    auto* material = Wrap<VornaEngine_Material_t>(native);
    EXPECT_TRUE(Same(Call_VornaEngine_Material_get_color(material), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f)))
        << "the main colour is the property under the main colour name";
    Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(material, Str("_RimColor"), Colour{1, 0, 1, 0});
    const int32_t rim = Call_VornaEngine_Shader_PropertyToID_String(Str("_RimColor"));
    // Scripts and engine share one table of names, so the id a script gets can be used directly in
    // engine calls.
    EXPECT_EQ(rim, InternShaderPropertyName("_RimColor"));
    EXPECT_TRUE(Same(Call_VornaEngine_Material_GetColor_Int32(material, rim), ColorRGBAf(1, 0, 1, 0)));
    EXPECT_EQ(native->GetColor(rim), ColorRGBAf(1, 0, 1, 0));
    Call_VornaEngine_Material_set_color_VornaEngine_Color(material, Colour{0, 0, 0, 1});
    EXPECT_EQ(native->GetColor(InternShaderPropertyName("_Color")), ColorRGBAf(0, 0, 0, 1));

    EXPECT_TRUE(Call_VornaEngine_Material_HasProperty_String(material, Str("_RimColor")));
    EXPECT_FALSE(Call_VornaEngine_Material_HasProperty_String(material, Str("_OtherColor")));
    // A null name gives the id -1 instead of raising.
    EXPECT_EQ(Call_VornaEngine_Shader_PropertyToID_String(nullptr), -1);

    // The script object outlives the engine's material. Using it afterwards has to raise a script
    // exception that game code can catch, not touch freed memory.
    DeleteObject(native);
    EXPECT_EQ(game_test::RaisedClass([&] { Call_VornaEngine_Material_get_color(material); }),
              "NullReferenceException")
        << "a destroyed material";
}

// Reading sharedMaterial returns the assigned object, while reading material or materials makes
// copies owned by the renderer. The order of the reads matters, because the first read of material
// already changes what slot 0 holds.
TEST_F(RenderingMemberTest, RendererHandsOutItsOwnInstancesAndTheSharedMaterialAsAssigned)
{
    GameObject& holder = NewGameObject();
    MeshRenderer& native = Attach<MeshRenderer>(holder);
    Material* shared = NewMaterial(ColorRGBAf(1, 1, 1, 1));
    Material* second = NewMaterial(ColorRGBAf(0, 0, 0, 1));
    auto* thing = Wrap<VornaEngine_GameObject_t>(&holder);

    VornaEngine_Renderer_t* renderer = Call_VornaEngine_GameObject_get_renderer(thing);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(Call_VornaEngine_Component_get_renderer(reinterpret_cast<VornaEngine_Component_t*>(renderer)), renderer)
        << "the component's shortcut finds the same renderer";
    Call_VornaEngine_Renderer_set_sharedMaterial_VornaEngine_Material(renderer, Wrap<VornaEngine_Material_t>(shared));
    // Fills a second slot from the engine side, so that the materials array read later has two
    // entries.
    native.SetSharedMaterial(1, second);
    EXPECT_EQ(NativeOf(Call_VornaEngine_Renderer_get_sharedMaterial(renderer)), shared);

    MaterialRef own = Call_VornaEngine_Renderer_get_material(renderer);
    ASSERT_NE(NativeOf(own), nullptr);
    // Painting the instance red below must leave the shared material white, or every other user of
    // that material would change colour with this renderer.
    EXPECT_NE(NativeOf(own), shared);
    EXPECT_EQ(Call_VornaEngine_Renderer_get_material(renderer), own) << "made once";
    Call_VornaEngine_Material_set_color_VornaEngine_Color(own, Colour{1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor(InternShaderPropertyName("_Color")), ColorRGBAf(1, 1, 1, 1));
    // The instance was made by the engine during the read, so it is listed here for TearDown to
    // delete.
    owned.push_back(NativeOf(own));

    zentu::vm::ManagedArray* all = Call_VornaEngine_Renderer_get_materials(renderer);
    ASSERT_EQ(tween::Length(all), 2);
    // Slot 0 already has its instance from the earlier read, and the array returns that one
    // instead of copying again. Slot 1 has not been read yet, so its copy is made by this call.
    EXPECT_EQ(tween::At<MaterialRef>(all, 0), own);
    Material* ownSecond = NativeOf(tween::At<MaterialRef>(all, 1));
    ASSERT_NE(ownSecond, nullptr);
    EXPECT_NE(ownSecond, second) << "every slot answers with the renderer's own instance";
    owned.push_back(ownSecond);
    EXPECT_NE(Call_VornaEngine_Renderer_get_materials(renderer), all) << "a new array on every read";

    // Assigning `material` puts the given one in slot 0 as it is.
    Call_VornaEngine_Renderer_set_material_VornaEngine_Material(renderer, Wrap<VornaEngine_Material_t>(second));
    // Looks at the slot through the engine, because the script's material getter could answer with
    // an instance and hide whether the assigned object was stored as it is.
    EXPECT_EQ(native.GetSharedMaterial(0), second);
}

// Each shortcut is asked first on an empty game object, where it has to return null, and again
// once the component is attached.
TEST_F(RenderingMemberTest, ShortcutsAnswerWithTheirOwnClassesOrNull)
{
    GameObject& holder = NewGameObject();
    auto* thing = Wrap<VornaEngine_GameObject_t>(&holder);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_light(thing), nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_guiTexture(thing), nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_guiText(thing), nullptr);
    EXPECT_EQ(Call_VornaEngine_GameObject_get_renderer(thing), nullptr);

    Light& light = Attach<Light>(holder);
    GUITexture& texture = Attach<GUITexture>(holder);
    GUIText& text = Attach<GUIText>(holder);
    VornaEngine_Light_t* managedLight = Call_VornaEngine_GameObject_get_light(thing);
    ASSERT_NE(managedLight, nullptr);
    Call_VornaEngine_Light_set_color_VornaEngine_Color(managedLight, Colour{0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(light.GetColor(), ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(Same(Call_VornaEngine_Light_get_color(managedLight), ColorRGBAf(0.25f, 0.5f, 0.75f, 1)));

    VornaEngine_GUITexture_t* managedTexture = Call_VornaEngine_GameObject_get_guiTexture(thing);
    ASSERT_NE(managedTexture, nullptr);
    // The colour of a GUI texture that nobody has set yet: half on all four channels, alpha
    // included.
    EXPECT_TRUE(Same(Call_VornaEngine_GUITexture_get_color(managedTexture), ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f)));
    Call_VornaEngine_GUITexture_set_color_VornaEngine_Color(managedTexture, Colour{1, 0, 0, 0.25f});
    EXPECT_EQ(texture.GetColor(), ColorRGBAf(1, 0, 0, 0.25f));

    VornaEngine_GUIText_t* managedText = Call_VornaEngine_GameObject_get_guiText(thing);
    ASSERT_NE(managedText, nullptr);
    // The element's material is its own copy of the material it was given, made once.
    Material* font = NewMaterial(ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    // Assigned through the engine, so the script getter below is the first to ask for the
    // element's own copy.
    text.SetMaterial(font);
    Material* own = NativeOf(Call_VornaEngine_GUIText_get_material(managedText));
    ASSERT_NE(own, nullptr);
    owned.push_back(own);
    EXPECT_NE(own, font) << "a copy, not the shared material";
    // The copy takes the source's name, "Paint" from NewMaterial, and adds the suffix.
    EXPECT_STREQ(own->GetName(), "Paint (Instance)");
    EXPECT_EQ(own->GetColor(InternShaderPropertyName("_Color")), ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(text.GetMaterial(), own) << "the copy becomes the element's material";
    EXPECT_EQ(NativeOf(Call_VornaEngine_GUIText_get_material(managedText)), own) << "later calls return the copy";
    own->SetColor(InternShaderPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(font->GetColor(InternShaderPropertyName("_Color")), ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f))
        << "changing the copy leaves the shared material alone";

    // Without a material of its own and with no built-in "Font.mat", the element gets a copy of the
    // engine's default material, again made once.
    GUIText& bare = Attach<GUIText>(NewGameObject());
    auto* managedBare = Wrap<VornaEngine_GUIText_t>(&bare);
    // Whether a default material exists depends on the setup the test runs in, so both outcomes
    // are accepted: a null result when there is nothing to copy, otherwise a named copy that later
    // reads return again.
    Material* fallback = Material::GetDefaultMaterial();
    Material* bareOwn = NativeOf(Call_VornaEngine_GUIText_get_material(managedBare));
    if (fallback == nullptr)
        EXPECT_EQ(bareOwn, nullptr) << "nothing to copy";
    else
    {
        ASSERT_NE(bareOwn, nullptr);
        owned.push_back(bareOwn);
        EXPECT_NE(bareOwn, fallback);
        EXPECT_EQ(std::string(bareOwn->GetName()), std::string(fallback->GetName()) + " (Instance)");
        EXPECT_EQ(bare.GetMaterial(), bareOwn);
        EXPECT_EQ(NativeOf(Call_VornaEngine_GUIText_get_material(managedBare)), bareOwn);
    }
}

// Follows pixels from a script array to the bytes of the engine's texture, then checks that a size
// the engine refuses reaches the script as an exception.
TEST_F(RenderingMemberTest, ScriptMadeTextureTakesItsPixelsAndSize)
{
    // A texture 4 wide and 2 high in format 5, without mipmaps, so its image data starts with the
    // 8 pixels checked below.
    auto* texture = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(4, 2, 5, false);
    auto* native = ScriptingObjectToNative<Texture2D>(reinterpret_cast<ScriptingObjectPtr>(texture));
    ASSERT_NE(native, nullptr);
    owned.push_back(native);
    EXPECT_EQ(native->GetTextureFormat(), 5);
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(reinterpret_cast<VornaEngine_Texture_t*>(texture)), 4);
    EXPECT_EQ(Call_VornaEngine_Texture_get_height(reinterpret_cast<VornaEngine_Texture_t*>(texture)), 2);

    // One colour for each of the 4 x 2 pixels, row after row: indices 0 to 3 are the first row and
    // 4 to 7 the second. Only the alpha differs between the rows.
    zentu::vm::ManagedArray* colours = tween::NewArray(zentu::gen::kType_VornaEngine_Color, 8);
    for (int32_t i = 0; i < 8; ++i)
        tween::At<Colour>(colours, i) = Colour{1, 0, 0, i < 4 ? 1.0f : 0.0f};
    Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, colours);
    Call_VornaEngine_Texture2D_Apply(texture);
    EXPECT_TRUE(native->IsReadable()) << "Apply keeps the pixels readable";
    // ARGB32: alpha, red, green, blue bytes; the first row opaque red, the second transparent red.
    const std::vector<uint8_t>& data = native->GetImageData();
    // 8 pixels of 4 bytes each make 32 bytes. The size is asserted first because the next checks
    // read up to byte 19.
    ASSERT_GE(data.size(), 32u);
    EXPECT_EQ((std::vector<uint8_t>(data.begin(), data.begin() + 4)), (std::vector<uint8_t>{255, 255, 0, 0}));
    // Byte 16 is where pixel 4 starts (4 pixels x 4 bytes), the first of the second row: alpha 0
    // and red still 255, so the colour is not multiplied by the alpha.
    EXPECT_EQ((std::vector<uint8_t>(data.begin() + 16, data.begin() + 20)), (std::vector<uint8_t>{0, 255, 0, 0}));

    {
        LogCapture log;
        // The width of -1 is out of range. The engine logs the reason once, and the script sees
        // only the general message.
        EXPECT_EQ(Raised([] { New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(-1, 2, 5, false); }),
                  "VornaException: Failed to create texture because of invalid parameters.")
            << "a refused texture is deleted and the constructor raises";
        EXPECT_EQ(log.Count("Texture has out of range width / height"), 1);
    }
}

// One back camera "Back" whose controller records what it was asked and delivers frames of 8 x 4 when told;
// its frames come mirrored.
struct TableCamera
{
    // An index of -1 means that no capture is open: it is the starting state and the one the
    // release callback puts back, so the test can tell a stopped capture from a released one.
    int32_t index = -1, width = -1, height = -1, fps = -1;
    bool running = false;
    void* userData = nullptr;
};
// The callbacks below are plain function pointers and cannot capture anything, so the one camera's
// state is global and its address serves as the controller handle.
TableCamera gTableCamera;
// The callback that the engine hands over for delivering frames. It stays null until the engine
// registers it, so the test asserts it before calling.
void (*gTableFrames)(uintptr_t, void*) = nullptr;
// The entries are matched to the members of CameraCaptureServices by position, so their order has
// to follow that struct. In turn they list the devices, open, start, stop and release a capture,
// report the frame size, accept a copy request without writing pixels, and answer for rotation and
// mirroring.
const CameraCaptureServices kTableCameras = {
    [](void* context, void (*callback)(void*, const char*, bool)) { callback(context, "Back", false); },
    [](int32_t index, int32_t width, int32_t height, int32_t fps, void* userData) -> void*
    {
        // Opening replaces the whole record, so the capture starts out not running; `running`
        // turns true only when the separate start callback is called.
        gTableCamera = TableCamera{index, width, height, fps, false, userData};
        return &gTableCamera;
    },
    [](void* c) { static_cast<TableCamera*>(c)->running = true; },
    [](void* c) { static_cast<TableCamera*>(c)->running = false; },
    [](void* c) { *static_cast<TableCamera*>(c) = TableCamera{}; },
    [](void*, uint32_t* width, uint32_t* height)
    {
        *width = 8;
        *height = 4;
    },
    [](void*, void*, int32_t, int32_t) {},
    [](void*) { return 90; },
    [](void*) { return true; },
    []() { return true; },
    [](void (*callback)(uintptr_t, void*)) { gTableFrames = callback; },
};

// Takes one texture through its whole life: constructed, played, given a frame, updated and
// stopped. Each stage is checked both through the script members and in the record kept by the
// table.
TEST_F(RenderingMemberTest, ScriptMadeWebCamTextureOpensItsCameraPlaysAndTakesTheFrameSize)
{
    InstallCameraCaptureServices(&kTableCameras);
    // The record is global, so it is reset to index -1 before the checks that rely on nothing
    // having been opened yet.
    gTableCamera = TableCamera{};
    auto* picture = New_VornaEngine_WebCamTexture_String_Int32_Int32_Int32(
        zentu::vm::ZentuStringNewFromCString("Back"), 640, 480, 30);
    auto* native = ScriptingObjectToNative<WebCamTexture>(reinterpret_cast<ScriptingObjectPtr>(picture));
    ASSERT_NE(native, nullptr);
    owned.push_back(native);
    EXPECT_FALSE(Call_VornaEngine_WebCamTexture_get_isPlaying(picture));
    EXPECT_EQ(gTableCamera.index, -1) << "the capture is made by the first Play, not by the constructor";
    EXPECT_EQ(Text(Call_VornaEngine_WebCamTexture_get_deviceName(picture)), "Back");

    Call_VornaEngine_WebCamTexture_Play(picture);
    EXPECT_TRUE(Call_VornaEngine_WebCamTexture_get_isPlaying(picture));
    // The name "Back" was resolved to its position in the device list, 0, and the requested size
    // and rate reached the open callback unchanged.
    EXPECT_EQ(gTableCamera.index, 0);
    EXPECT_EQ(gTableCamera.width, 640);
    EXPECT_EQ(gTableCamera.height, 480);
    EXPECT_EQ(gTableCamera.fps, 30);
    EXPECT_TRUE(gTableCamera.running);
    EXPECT_TRUE(Call_VornaEngine_WebCamTexture_get_videoVerticallyMirrored(picture));
    EXPECT_EQ(Call_VornaEngine_WebCamTexture_get_videoRotationAngle(picture), 90);

    // Before a frame the texture keeps its initial 16 x 16; a delivered frame is taken by the next update.
    BaseVideoTexture::UpdateAll();
    // An update without a delivered frame reports nothing new, although the camera is running.
    EXPECT_FALSE(Call_VornaEngine_WebCamTexture_get_didUpdateThisFrame(picture));
    auto* texture = reinterpret_cast<VornaEngine_Texture_t*>(picture);
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(texture), 16);
    ASSERT_NE(gTableFrames, nullptr);
    // Plays the part of the camera. The pointer passed back is the one the engine gave when it
    // opened the capture, which ties the frame to its texture.
    gTableFrames(0, gTableCamera.userData);
    // The delivery alone is not enough: this update takes the frame, and the texture then has the
    // 8 x 4 that the table reports, not the 640 x 480 that was asked for.
    BaseVideoTexture::UpdateAll();
    EXPECT_TRUE(Call_VornaEngine_WebCamTexture_get_didUpdateThisFrame(picture));
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(texture), 8);
    EXPECT_EQ(Call_VornaEngine_Texture_get_height(texture), 4);
    // The flag covers one update only, so a second update without a new frame clears it.
    BaseVideoTexture::UpdateAll();
    EXPECT_FALSE(Call_VornaEngine_WebCamTexture_get_didUpdateThisFrame(picture)) << "no new frame since";

    Call_VornaEngine_WebCamTexture_Stop(picture);
    EXPECT_FALSE(Call_VornaEngine_WebCamTexture_get_isPlaying(picture));
    EXPECT_EQ(gTableCamera.index, -1) << "stop released the controller";

    // A camera the device does not have: the texture plays without a capture and says which one is missing.
    {
        LogCapture log;
        auto* missing = New_VornaEngine_WebCamTexture_String(zentu::vm::ZentuStringNewFromCString("Front"));
        owned.push_back(ScriptingObjectToNative<WebCamTexture>(reinterpret_cast<ScriptingObjectPtr>(missing)));
        // The device list holds only "Back", so no capture is opened. A script therefore cannot
        // learn from isPlaying whether a camera was found.
        Call_VornaEngine_WebCamTexture_Play(missing);
        EXPECT_EQ(log.Count("Cannot find webcam device Front."), 1);
        EXPECT_TRUE(Call_VornaEngine_WebCamTexture_get_isPlaying(missing));
        // The table would answer true for mirroring; false shows that it is not asked when the
        // texture has no controller.
        EXPECT_FALSE(Call_VornaEngine_WebCamTexture_get_videoVerticallyMirrored(missing));
        EXPECT_EQ(gTableCamera.index, -1);
    }
    // The installed table is shared by the whole process, so it is taken out again to keep later
    // tests from finding this camera.
    InstallCameraCaptureServices(nullptr);
}

} // namespace
