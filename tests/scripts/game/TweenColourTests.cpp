// Colour tweens frame by frame on the fixture's clock (20 ms a frame) on each kind of colour holder: a GUI
// texture, a renderer's materials by the named colour property, a light and a GUI text's material, with
// their callbacks in order; fades, colour-from launches, the damped colour step, and the screen fade
// overlay with its launchers.
#include <string>

#include "GameScriptFixture.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Textures/Texture2D.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/LiveObjects.h"

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using GameObjectRef = VornaEngine_GameObject_t*;
using Log = std::vector<std::string>;
using Colour = VornaEngine_Color_t;

::testing::AssertionResult Near(const ColorRGBAf& actual, const ColorRGBAf& expected, float tolerance = 1e-5f)
{
    // A NaN in any channel makes its comparison false, so it ends as a failure and cannot slip
    // through as near. The default tolerance of 1e-5 covers values worked out in a few float
    // steps; callers with longer sums pass a wider one.
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

// The driver's registry, its overlay reference and the callback log are static and outlast a
// single test, so both SetUp and TearDown bring them back to empty. Tests launch through the
// driver, advance the clock with Frame or Frames, and then read the colour from the native
// component.
class TweenColourTest : public GameScriptTest
{
protected:
    // Bases are registered ahead of the classes that build on them, such as Renderer before
    // MeshRenderer and Texture before Texture2D. A test that needs another kind of colour holder
    // has to add its class here.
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
    }
    void SetUp() override
    {
        GameScriptTest::SetUp();
        NamedScript("TweenDriver");
        NamedScript("TweenCallbackLog");
        // A tween left in the static registry would be counted by CountTweens and would shift the
        // indices that RegistryEntry takes.
        Call_Game_TweenDriver_StopAllTweens();
        Statics_Game_TweenDriver()->screenFadeObject = nullptr;
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_TweenCallbackLog()->entries);
        // The id is interned again for each test and is -1 until this line has run, so NewMaterial
        // may only be used after SetUp.
        mainColour = InternShaderPropertyName("_Color");
    }
    void TearDown() override
    {
        // Tweens are stopped while the materials they write to still exist; the deletions come
        // after.
        Call_Game_TweenDriver_StopAllTweens();
        // The driver makes the overlay itself, so it is looked up by name here. The static
        // reference is cleared as well, because AddScreenFade decides from the state of the
        // overlay whether to make a new one.
        game_test::DestroyNamedObject("TweenScreenFade");
        Statics_Game_TweenDriver()->screenFadeObject = nullptr;
        // Only materials made by NewMaterial are listed. The live check skips one that has already
        // been destroyed, which would otherwise be deleted twice.
        for (Material* material : materials)
            if (IsLiveObject(material))
                DeleteObject(material);
        GameScriptTest::TearDown();
    }

    // A scene object with the callback log and a component of the class.
    template <class T>
    T& Holder(GameObject*& native)
    {
        // The object comes back through the reference parameter and the component through the
        // return value, since tests launch on the first and read colours from the second.
        native = &NewGameObject();
        Call_VornaEngine_GameObject_AddComponent_System_Type(Wrap<VornaEngine_GameObject_t>(native),
                                                             tween::TypeObject(zentu::gen::kType_Game_TweenCallbackLog));
        std::string error;
        // Creating the component from T::kClassID is what makes the static_cast to T valid, so T
        // has to be a class registered above.
        Component* component = AddComponentUnchecked(*native, T::kClassID, nullptr, nullptr, &error);
        EXPECT_NE(component, nullptr) << error;
        return *static_cast<T*>(component);
    }
    Material* NewMaterial(const char* name, ColorRGBAf colour)
    {
        // The material belongs to no scene object, so the fixture keeps it in its list and deletes
        // it in TearDown.
        auto* material = static_cast<Material*>(
            CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Reset runs before the name and colour are written, so that these two values are the ones
        // the test starts from.
        material->Reset();
        material->SetName(name);
        material->SetColor(mainColour, colour);
        materials.push_back(material);
        return material;
    }

    static ManagedObject* Key(const char* text) { return tween::Obj(Str(text)); }
    static ManagedObject* F(float value) { return tween::BoxFloat(value); }
    static ManagedObject* C(float r, float g, float b, float a)
    {
        return tween::Box(zentu::gen::kType_VornaEngine_Color, Colour{r, g, b, a});
    }
    // The items alternate between key and value and keep their order in the object array, from
    // which MakeTweenArgs builds the table. Args({Key("time"), F(0.09f)}) gives a table with one
    // entry.
    static tween::Table* Args(std::initializer_list<ManagedObject*> items)
    {
        ManagedArray* list = tween::NewArray(zentu::gen::kType_System_Object, static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (ManagedObject* item : items)
            tween::At<ManagedObject*>(list, i++) = item;
        return Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(list);
    }
    // Changes the table it is given and returns the same one, so it can wrap Args inside a launch
    // call. The log joins method and parameter, so a start arrives as "OnTweenStart:begin".
    static tween::Table* WithCallbacks(tween::Table* args)
    {
        tween::Put(args, Str("onstart"), Key("OnTweenStart"));
        tween::Put(args, Str("onupdate"), Key("OnTweenUpdate"));
        tween::Put(args, Str("oncomplete"), Key("OnTweenComplete"));
        tween::Put(args, Str("onstartparams"), Key("begin"));
        tween::Put(args, Str("onupdateparams"), Key("step"));
        tween::Put(args, Str("oncompleteparams"), Key("done"));
        return args;
    }
    // Reading empties the log, so each call returns what arrived since the one before. A test that
    // reads once a frame sees the messages of that frame alone, and reading twice in a frame gives
    // an empty second result.
    static Log Callbacks()
    {
        System_Collections_ArrayList_t* entries = Statics_Game_TweenCallbackLog()->entries;
        Log log;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            log.push_back(Text(reinterpret_cast<zentu::vm::ManagedString*>(
                CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        CallVirtual_System_Collections_ArrayList_Clear(entries);
        return log;
    }

    int32_t mainColour = -1;
    std::vector<Material*> materials;
};

TEST_F(TweenColourTest, GuiTextureTintStepsFrameByFrameWithItsCallbacksInOrder)
{
    GameObject* native = nullptr;
    GUITexture& element = Holder<GUITexture>(native);
    // Black and opaque against an end of (0.9, 0.45, 0, 0): red and green rise while alpha falls,
    // so both directions are checked in one run.
    element.SetColor(ColorRGBAf(0, 0, 0, 1));
    // 90 ms, linear (the colour launchers' default): each step applies the progress of the step before
    // (0, 2/9, 4/9, ...); the sixth frame finishes exactly on the end colour.
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(
        Wrap<VornaEngine_GameObject_t>(native), WithCallbacks(Args({Key("color"), C(0.9f, 0.45f, 0, 0), Key("time"), F(0.09f)})));
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        // 20 ms of 90 ms is 2/9 a frame. Frame index 0 gives 0 and index 4 gives 8/9, where red is
        // 0.8, green 0.4 and alpha 1/9.
        const float p = 2.0f * static_cast<float>(frame) / 9.0f;
        EXPECT_TRUE(Near(element.GetColor(), ColorRGBAf(0.9f * p, 0.45f * p, 0, 1 - p), 1e-4f)) << "frame " << frame + 1;
        EXPECT_EQ(Callbacks(), frame == 0 ? (Log{"OnTweenStart:begin", "OnTweenUpdate:step"}) : (Log{"OnTweenUpdate:step"}))
            << "frame " << frame + 1;
    }
    Frame();
    // Compared without tolerance because the finishing frame writes the end colour itself instead
    // of an interpolated one. That frame sends the completion and no further update.
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.9f, 0.45f, 0, 0));
    EXPECT_EQ(Callbacks(), (Log{"OnTweenComplete:done"}));
    Frames(2);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.9f, 0.45f, 0, 0));
}

TEST_F(TweenColourTest, RendererDrivesEachOwnMaterialFromItsOwnStartAndLeavesTheSharedOnesAlone)
{
    GameObject* native = nullptr;
    MeshRenderer& renderer = Holder<MeshRenderer>(native);
    Material* red = NewMaterial("Red", ColorRGBAf(1, 0, 0, 1));
    Material* blue = NewMaterial("Blue", ColorRGBAf(0, 0, 1, 1));
    // Two slots with different colours show that each material is interpolated from its own start;
    // one shared start would give both the same half-way colour.
    renderer.SetSharedMaterial(0, red);
    renderer.SetSharedMaterial(1, blue);
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(
        Wrap<VornaEngine_GameObject_t>(native),
        WithCallbacks(Args({Key("color"), C(0, 1, 0, 1), Key("time"), F(0.04f), Key("easetype"), Key("linear")})));
    // At 40 ms the second frame applies progress 20/40. Red (1, 0, 0) on its way to green (0, 1,
    // 0) is then (0.5, 0.5, 0).
    Frames(2);
    ASSERT_TRUE(renderer.IsOwnInstance(0));
    ASSERT_TRUE(renderer.IsOwnInstance(1));
    // Once a slot holds its own instance, GetSharedMaterial returns that instance and not the
    // material assigned above. The same two pointers are read again at the end, so the test also
    // relies on the tween writing to the same instances throughout.
    Material* own0 = renderer.GetSharedMaterial(0);
    Material* own1 = renderer.GetSharedMaterial(1);
    EXPECT_TRUE(Near(own0->GetColor(mainColour), ColorRGBAf(0.5f, 0.5f, 0, 1))) << "half way, from red";
    EXPECT_TRUE(Near(own1->GetColor(mainColour), ColorRGBAf(0, 0.5f, 0.5f, 1))) << "half way, from blue";
    EXPECT_EQ(Callbacks(), (Log{"OnTweenStart:begin", "OnTweenUpdate:step", "OnTweenUpdate:step"}));
    // The first of these two frames finishes the tween and the second has nothing to do, which is
    // why the log below holds the completion alone.
    Frames(2);
    EXPECT_EQ(own0->GetColor(mainColour), ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(own1->GetColor(mainColour), ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(Callbacks(), (Log{"OnTweenComplete:done"}));
    EXPECT_EQ(red->GetColor(mainColour), ColorRGBAf(1, 0, 0, 1)) << "the shared material is untouched";
    EXPECT_EQ(blue->GetColor(mainColour), ColorRGBAf(0, 0, 1, 1));
}

TEST_F(TweenColourTest, NamedColourPropertyIsTheOneDrivenOnRenderers)
{
    GameObject* native = nullptr;
    MeshRenderer& renderer = Holder<MeshRenderer>(native);
    renderer.SetSharedMaterial(0, NewMaterial("Glow", ColorRGBAf(1, 1, 1, 1)));
    const int32_t emission = InternShaderPropertyName("_Emission");
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(
        Wrap<VornaEngine_GameObject_t>(native),
        Args({Key("color"), C(0.2f, 0.4f, 0.6f, 0.8f), Key("time"), F(0.04f), Key("namedcolorvalue"), Key("_Emission")}));
    Frames(4);
    // Fetched after the tween has run, because by then the slot holds the renderer's own copy and
    // no longer the material passed in.
    Material* own = renderer.GetSharedMaterial(0);
    EXPECT_EQ(own->GetColor(emission), ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f)) << "from the missing value (0, 0, 0, 0)";
    EXPECT_EQ(own->GetColor(mainColour), ColorRGBAf(1, 1, 1, 1)) << "the main colour is another property";
}

TEST_F(TweenColourTest, LightColourFromSetsTheStartAtOnceAndReturns)
{
    GameObject* native = nullptr;
    Light& light = Holder<Light>(native);
    // In a from launch the colour the light has beforehand is the target, so white is where the
    // tween has to end.
    light.SetColor(ColorRGBAf(1, 1, 1, 1));
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_VornaEngine_Color_Single(Wrap<VornaEngine_GameObject_t>(native),
                                                                                   Colour{0, 0.5f, 1, 1}, 0.04f);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(0, 0.5f, 1, 1)) << "the start colour is written at launch";
    Frames(2);
    // Half way from (0, 0.5, 1) to white is (0.5, 0.75, 1).
    EXPECT_TRUE(Near(light.GetColor(), ColorRGBAf(0.5f, 0.75f, 1, 1)));
    Frames(2);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(1, 1, 1, 1));
}

// The list forms: ColorTo of a colour and a time, linear, reaching the children; FadeFrom of an alpha and a
// time, which sets that alpha at once and fades back.
TEST_F(TweenColourTest, ColorToAndFadeFromListForms)
{
    GameObject* parentNative = nullptr;
    Light& parentLight = Holder<Light>(parentNative);
    GameObject* childNative = nullptr;
    Light& childLight = Holder<Light>(childNative);
    childNative->GetTransform().SetParent(&parentNative->GetTransform());
    parentLight.SetColor(ColorRGBAf(1, 1, 1, 1));
    // The child starts from transparent black and the parent from opaque white, so their half-way
    // colours differ although the target is the same: blue is 0.5 on the child and 1 on the
    // parent, alpha 0.25 and 0.75.
    childLight.SetColor(ColorRGBAf(0, 0, 0, 0));
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_VornaEngine_Color_Single(
        Wrap<VornaEngine_GameObject_t>(parentNative), Colour{0, 0.5f, 1, 0.5f}, 0.04f);
    EXPECT_EQ(tween::RegistryCount(), 2) << "the child's tween too";
    Frames(2);
    EXPECT_TRUE(Near(parentLight.GetColor(), ColorRGBAf(0.5f, 0.75f, 1, 0.75f)));
    EXPECT_TRUE(Near(childLight.GetColor(), ColorRGBAf(0, 0.25f, 0.5f, 0.25f)));
    Frames(2);
    EXPECT_EQ(parentLight.GetColor(), ColorRGBAf(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(childLight.GetColor(), ColorRGBAf(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(tween::RegistryCount(), 0);

    GameObject* fadedNative = nullptr;
    Light& faded = Holder<Light>(fadedNative);
    // Three different colour channels make it visible if the fade writes anything besides the
    // alpha.
    faded.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    Call_Game_TweenDriver_FadeFrom_VornaEngine_GameObject_Single_Single(Wrap<VornaEngine_GameObject_t>(fadedNative),
                                                                        0.0f, 0.04f);
    EXPECT_EQ(faded.GetColor(), ColorRGBAf(1, 0.5f, 0.25f, 0)) << "the start alpha at once";
    Frames(2);
    EXPECT_TRUE(Near(faded.GetColor(), ColorRGBAf(1, 0.5f, 0.25f, 0.5f)));
    Frames(2);
    EXPECT_EQ(faded.GetColor(), ColorRGBAf(1, 0.5f, 0.25f, 1));
}

TEST_F(TweenColourTest, FadesMoveOnlyTheAlpha)
{
    // A fade to alpha 0 on a GUI text's material, and a fade from alpha 0 (the amount key) on a renderer's
    // opaque white material, which drops to 0 at once and returns to 1.
    GameObject* textObject = nullptr;
    GUIText& text = Holder<GUIText>(textObject);
    text.SetMaterial(NewMaterial("Font", ColorRGBAf(1, 0.5f, 0.25f, 1)));
    GameObject* meshObject = nullptr;
    MeshRenderer& renderer = Holder<MeshRenderer>(meshObject);
    renderer.SetSharedMaterial(0, NewMaterial("White", ColorRGBAf(1, 1, 1, 1)));

    Call_Game_TweenDriver_FadeTo_VornaEngine_GameObject_Single_Single(Wrap<VornaEngine_GameObject_t>(textObject), 0.0f,
                                                                      0.04f);
    tween::Table* from = Args({Key("amount"), F(0.0f), Key("time"), F(0.04f)});
    Call_Game_TweenDriver_FadeFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        Wrap<VornaEngine_GameObject_t>(meshObject), from);
    EXPECT_EQ(renderer.GetSharedMaterial(0)->GetColor(mainColour), ColorRGBAf(1, 1, 1, 0)) << "alpha 0 at once";
    // Guards the access to entry 0 below. New tweens go to the front of the registry, so entry 0
    // is the fade launched last, the one on the renderer.
    ASSERT_GT(tween::RegistryCount(), 0);
    EXPECT_FALSE(tween::Has(tween::RegistryEntry(0), Str("amount"))) << "the launched table no longer holds the amount";

    Frames(2);
    EXPECT_TRUE(Near(text.GetMaterial()->GetColor(mainColour), ColorRGBAf(1, 0.5f, 0.25f, 0.5f)));
    EXPECT_TRUE(Near(renderer.GetSharedMaterial(0)->GetColor(mainColour), ColorRGBAf(1, 1, 1, 0.5f)));
    Frames(2);
    EXPECT_EQ(text.GetMaterial()->GetColor(mainColour), ColorRGBAf(1, 0.5f, 0.25f, 0));
    EXPECT_EQ(renderer.GetSharedMaterial(0)->GetColor(mainColour), ColorRGBAf(1, 1, 1, 1));
}

TEST_F(TweenColourTest, DampedColourAndFadeTakeOneCriticallyDampedStep)
{
    // Δt = 0.02 and the default smoothing time 0.05: x = 0.8, and a step keeps
    // (1 + x)/(1 + x + 0.48x² + 0.235x³) = 1.8/2.22752 = 0.8080736 of the distance.
    constexpr float kept = 0.8080736f;
    // The constant above holds for a frame time of 0.02 alone, so the test stops here if the clock
    // differs.
    ASSERT_NEAR(Call_VornaEngine_Time_get_deltaTime(), 0.02f, 1e-6f);
    GameObject* native = nullptr;
    GUITexture& element = Holder<GUITexture>(native);
    element.SetColor(ColorRGBAf(0, 1, 0, 1));
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_System_Collections_Hashtable(
        Wrap<VornaEngine_GameObject_t>(native), Args({Key("r"), F(1.0f)}));
    EXPECT_TRUE(Near(element.GetColor(), ColorRGBAf(1 - kept, 1, 0, 1))) << "only the named channel moves";
    // Red has kept 0.8080736 of its distance twice, which leaves 0.652983 and puts it at 0.347017.
    // Blue takes its first step and reaches 0.1919264. Time 1 gives the same smoothing as leaving
    // the time out.
    Call_Game_TweenDriver_DampColor_VornaEngine_GameObject_VornaEngine_Color_Single(Wrap<VornaEngine_GameObject_t>(native),
                                                                                   Colour{1, 1, 1, 1}, 1.0f);
    EXPECT_TRUE(Near(element.GetColor(), ColorRGBAf(1 - kept * kept, 1, 1 - kept, 1)));

    // A fade of a child: the alpha key becomes the alpha channel of the caller's table, and the parent
    // passes the step on to its children.
    GameObject* child = nullptr;
    Light& light = Holder<Light>(child);
    light.SetColor(ColorRGBAf(1, 1, 1, 1));
    // The child is attached only now, after both colour steps, so its light is still white when
    // the fade begins.
    child->GetTransform().SetParent(&native->GetTransform());
    tween::Table* fade = New_System_Collections_Hashtable();
    // The alpha is boxed as a whole number on purpose: the step has to accept an Int32 where a
    // float is usual.
    tween::Put(fade, Str("alpha"), tween::Box(zentu::gen::kType_System_Int32, 0));
    Call_Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(Wrap<VornaEngine_GameObject_t>(native),
                                                                                       fade);
    EXPECT_TRUE(Near(light.GetColor(), ColorRGBAf(1, 1, 1, kept)));
    EXPECT_TRUE(Near(element.GetColor(), ColorRGBAf(1 - kept * kept, 1, 1 - kept, kept)));
    EXPECT_TRUE(tween::Has(fade, Str("a")));
    // Without an alpha the channel is null, on which the step fails.
    tween::Table* empty = New_System_Collections_Hashtable();
    EXPECT_EQ(game_test::RaisedClass([&] {
                  Call_Game_TweenDriver_DampFade_VornaEngine_GameObject_System_Collections_Hashtable(
                      Wrap<VornaEngine_GameObject_t>(child), empty);
              }),
              "NullReferenceException");
}

TEST_F(TweenColourTest, ScreenFadeOverlayIsMadeOnceAndAgainOnlyAfterItsDestructionTookEffect)
{
    auto* texture = New_VornaEngine_Texture2D_Int32_Int32_VornaEngine_TextureFormat_Boolean(2, 2, 5, false);
    GameObjectRef overlay = Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture(
        reinterpret_cast<VornaEngine_Texture_t*>(texture));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Statics_Game_TweenDriver()->screenFadeObject, overlay);
    EXPECT_EQ(Text(reinterpret_cast<zentu::vm::ManagedString*>(Call_VornaEngine_Object_get_name(
                  reinterpret_cast<VornaEngine_Object_t*>(overlay)))),
              "TweenScreenFade");
    auto& element = ScriptingObjectToNativeChecked<GUITexture>(
        reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_GameObject_get_guiTexture(overlay)));
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(element.GetTexture(), ScriptingObjectToNative<Texture2D>(reinterpret_cast<ScriptingObjectPtr>(texture)));
    // Reads the transform afresh at each use, so the depth changes below are seen.
    const auto position = [&] { return tween::WorldPosition(tween::TransformOf(overlay)); };
    EXPECT_EQ(position().x, 0.5f);
    EXPECT_EQ(position().y, 0.5f);
    // The overload without a depth uses this value; the depth is kept as the z of the overlay's
    // position.
    EXPECT_EQ(position().z, 999999.0f);

    // A second add changes nothing.
    EXPECT_EQ(Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(nullptr, 5), nullptr);
    EXPECT_EQ(element.GetTexture(), ScriptingObjectToNative<Texture2D>(reinterpret_cast<ScriptingObjectPtr>(texture)));
    EXPECT_EQ(position().z, 999999.0f);

    Call_Game_TweenDriver_SetScreenFadeDepth_Int32(12);
    EXPECT_EQ(position().z, 12.0f);
    Call_Game_TweenDriver_SwapScreenFadeTexture_VornaEngine_Texture(nullptr);
    EXPECT_EQ(element.GetTexture(), nullptr);

    // Destroyed: it lives until the frame's end, so an add in the same frame still finds it.
    Call_Game_TweenDriver_DestroyScreenFade();
    EXPECT_EQ(Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture(nullptr), nullptr);
    Frame();
    GameObjectRef second = Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture_Int32(nullptr, 7);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, overlay);
    EXPECT_EQ(tween::WorldPosition(tween::TransformOf(second)).z, 7.0f);
}

TEST_F(TweenColourTest, ScreenFadeLaunchersTintTheOverlayOrReportItsAbsence)
{
    {
        // The block ends the capture before the overlay is added, so the count covers these two
        // launches: one message from each.
        LogCapture log;
        Call_Game_TweenDriver_ScreenFadeTo_Single_Single(1.0f, 0.04f);
        Call_Game_TweenDriver_ScreenFadeFrom_System_Collections_Hashtable(Args({Key("amount"), F(1.0f)}));
        EXPECT_EQ(log.Count("Tween Error: A screen fade has not been added; call AddScreenFade first."), 2);
    }
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 0);

    GameObjectRef overlay = Call_Game_TweenDriver_AddScreenFade_VornaEngine_Texture(nullptr);
    ASSERT_NE(overlay, nullptr);
    auto& element = ScriptingObjectToNativeChecked<GUITexture>(
        reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_GameObject_get_guiTexture(overlay)));
    // The overlay starts at alpha 0, so half of the 40 ms gives 0.5. The grey of 0.5 in the other
    // channels has to stay as it is.
    Call_Game_TweenDriver_ScreenFadeTo_Single_Single(1.0f, 0.04f);
    Frames(2);
    EXPECT_TRUE(Near(element.GetColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f)));
    Frames(2);
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    // From amount 0: transparent at once, back to opaque.
    Call_Game_TweenDriver_ScreenFadeFrom_Single_Single(0.0f, 0.04f);
    EXPECT_EQ(element.GetColor().a, 0.0f);
    Frames(4);
    EXPECT_EQ(element.GetColor().a, 1.0f);
}

} // namespace
