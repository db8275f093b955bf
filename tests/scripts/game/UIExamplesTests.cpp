// The toolkit's example behaviours in scenes the tests build: chat input into a text list, the colour
// pickers driven by a popup list and a progress bar, a model spun by a mouse drag (the release no click),
// idle animation breaks, the drag-and-drop example item placing its prefab on an example surface, and a
// picture downloaded from the game's own web service on this machine. Expected values are worked out by
// hand in the comments.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Classes/Vorna/WWWConnection.h"
#include "GameServerProcess.h"
#include "Platform/Http/HttpConnection.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Textures/Texture2D.h"
#include "UIScrollFixture.h"
#include "UITextFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_examples_tests
{
using namespace ui_scroll_test;
constexpr float kExCx = 512, kExCy = 384; // the screen's centre, the world origin

bool Exists(void* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(object)); }
std::string Said(zentu::vm::ManagedString* s) { return Plain(s); }
void ExpectColour(Colour got, Colour want, const std::string& what)
{
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}
// The engine's yellow is (1, 235 / 255, 4 / 255).
constexpr Colour kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kCyan{0, 1, 1, 1}, kWhite{1, 1, 1, 1};
constexpr Colour kYellow{1, 235.0f / 255, 4.0f / 255, 1};

class UIExamplesTest : public UIScrollTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIScrollTest::RegisterExtraClasses();
        RegisterExampleClasses();
    }
    void TearDown() override
    {
        EndExamples();
        UIScrollTest::TearDown();
    }
};

// Chat input: thirty dummy lines alternating two colour codes; a submitted line goes to the list without
// its markup and clears the field; a line that is only markup is not sent.
TEST_F(UIExamplesTest, ChatInputSendsSubmittedLinesToTheTextList)
{
    GameObject& chat = UIChild();
    NewLabel(chat, 300, 200);
    auto* list = Add<Game_TextList_t>(chat, "TextList");
    GameObject& field = UIChild(V3{0, -150, 0});
    auto* fieldLabel = NewLabel(Child(&field), 300, 20);
    auto* input = Add<Game_UIInput_t>(field, "UIInput");
    input->label = fieldLabel;
    auto* chatInput = Add<Game_ChatInput_t>(field, "ChatInput");
    chatInput->textList = list;
    chatInput->fillWithDummyData = true;
    Idle(1);
    EXPECT_EQ(chatInput->input, input);
    EXPECT_EQ(Call_Game_UILabel_get_lineLimit(fieldLabel), 1);
    auto* paragraphs = list->paragraphs;
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Count(paragraphs), 30);
    auto paragraph = [&](int32_t i) { return Said(Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Item_Int32(paragraphs, i)->text); };
    EXPECT_EQ(paragraph(0), "[FFFFFF]This is an example paragraph for the text list, testing line number 0[-]");
    EXPECT_EQ(paragraph(29), "[AAAAAA]This is an example paragraph for the text list, testing line number 29[-]");

    struct Case
    {
        const char* typed;
        const char* added; // null: nothing sent
    };
    const Case cases[] = {{"hello", "hello"}, {"[FF0000]red[-] and [b]bold[/b]", "red and bold"}, {"[b][/b]", nullptr}, {"", nullptr}};
    for (const Case& c : cases)
    {
        Call_Game_UIInput_set_value_String(input, Str(c.typed));
        const int32_t before = Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Count(paragraphs);
        Call_Game_ChatInput_OnSubmit(chatInput);
        const int32_t after = Call_System_Collections_Generic_List_1_Game_TextList_Paragraph_get_Count(paragraphs);
        if (c.added == nullptr)
        {
            EXPECT_EQ(after, before) << c.typed;
            EXPECT_EQ(Said(Call_Game_UIInput_get_value(input)), c.typed) << "the field keeps what was typed";
            continue;
        }
        ASSERT_EQ(after, before + 1) << c.typed;
        EXPECT_EQ(paragraph(after - 1), c.added);
        EXPECT_EQ(Said(Call_Game_UIInput_get_value(input)), "") << c.typed;
        EXPECT_FALSE(Call_Game_UIInput_get_isSelected(input));
    }
}

// The colour picked in a popup list colours the widget; a value that names no colour leaves it.
TEST_F(UIExamplesTest, SetColorOnSelectionFollowsThePopupValue)
{
    GameObject& object = UIChild();
    QuadRef quad = NewQuad(object, m_Material, 1, V3{0, 0, 0});
    auto* picker = Add<Game_SetColorOnSelection_t>(ObjectOf(quad), "SetColorOnSelection");
    auto* popup = Add<Game_UIPopupList_t>(UIChild(), "UIPopupList");
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
        popup->onChange,
        New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(picker), Str("OnSelectionChange")));
    Idle(1);
    struct Case
    {
        const char* value;
        Colour expected;
    };
    const Case cases[] = {{"Red", kRed},         {"Purple", kRed}, {"Cyan", kCyan},   {"yellow", kCyan},
                          {"Yellow", kYellow},   {"Green", kGreen}, {"White", kWhite}, {"Magenta", Colour{1, 0, 1, 1}},
                          {"Blue", Colour{0, 0, 1, 1}}};
    for (const Case& c : cases)
    {
        Call_Game_UIPopupList_set_value_String(popup, Str(c.value));
        ExpectColour(Call_Game_Widget_get_color(quad), c.expected, c.value);
    }
    EXPECT_EQ(picker->widget, reinterpret_cast<WidgetRef>(quad)) << "found on its object at the first pick";
    // Without a current popup list nothing changes.
    Call_Game_SetColorOnSelection_OnSelectionChange(picker);
    ExpectColour(Call_Game_Widget_get_color(quad), Colour{0, 0, 1, 1}, "no popup");
}

// The bar's value walks red, yellow, green: v = value x 2, the colour between colors[floor v] and the next
// by the fraction; the target's alpha is kept.
TEST_F(UIExamplesTest, SliderColorsAlongTheBarValue)
{
    GameObject& object = UIChild();
    QuadRef target = NewQuad(object, m_Material, 1, V3{0, 0, 0}, 100, 100, Colour{1, 1, 1, 0.5f});
    GameObject& barObject = UIChild();
    auto* bar = Add<Game_ProgressBar_t>(barObject, "ProgressBar");
    // The bar draws nothing here: its complaint about the missing fill widget is expected.
    LogCapture quiet;
    auto* colours = Add<Game_SliderColors_t>(barObject, "SliderColors");
    colours->target = reinterpret_cast<WidgetRef>(target);
    Call_Game_ProgressBar_set_value_Single(bar, 0.75f);
    Idle(1); // Start finds the bar and colours at once
    auto mix = [](Colour a, Colour b, float t) { return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 0.5f}; };
    ExpectColour(Call_Game_Widget_get_color(target), mix(kYellow, kGreen, 0.5f), "0.75 at start");
    struct Case
    {
        float value;
        Colour expected;
    };
    const Case cases[] = {{0.0f, Colour{1, 0, 0, 0.5f}}, {0.25f, mix(kRed, kYellow, 0.5f)}, {0.5f, mix(kYellow, kYellow, 0)},
                          {0.9f, mix(kYellow, kGreen, 0.8f)}, {1.0f, Colour{0, 1, 0, 0.5f}}};
    for (const Case& c : cases)
    {
        Call_Game_ProgressBar_set_value_Single(bar, c.value);
        Idle(1);
        ExpectColour(Call_Game_Widget_get_color(target), c.expected, std::to_string(c.value));
    }
}

// A mouse drag of 6 pixels starts a drag (threshold 4) but stays within the click threshold (10): on a
// plain box the release is a click; on a spinner it is not, and the model turned by -0.5 x 6 = -3 degrees
// about y. A tap on the spinner is still a click.
TEST_F(UIExamplesTest, SpinWithMouseTurnsOnDragsAndTheReleaseIsNoClick)
{
    struct Case
    {
        bool spinner;
        float drag;
        bool clicked;
        float yawDegrees;
    };
    const Case cases[] = {{false, 6, true, 0}, {true, 6, false, -3}, {true, 0, true, 0}};
    for (const Case& c : cases)
    {
        GameObject& model = Box("model", kExCx, kExCy);
        Game_SpinWithMouse_t* spin = c.spinner ? Add<Game_SpinWithMouse_t>(model, "SpinWithMouse") : nullptr;
        Mouse(kExCx, kExCy, false);
        Mouse(kExCx, kExCy, true);
        if (c.drag != 0)
            Mouse(kExCx + c.drag, kExCy, true);
        const Lines heard = Mouse(kExCx + c.drag, kExCy, false);
        const bool clicked = std::find(heard.begin(), heard.end(), "model OnClick") != heard.end();
        EXPECT_EQ(clicked, c.clicked) << "spinner " << c.spinner << " drag " << c.drag;
        // A turn of a about y is the quaternion (0, sin(a / 2), 0, cos(a / 2)).
        const VornaEngine_Quaternion_t q = Call_VornaEngine_Transform_get_localRotation(TransformOf(model));
        const float half = c.yawDegrees * 3.14159265f / 360.0f;
        const float sign = q.w < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * q.y, std::sin(half), 1e-5f) << "spinner " << c.spinner;
        EXPECT_NEAR(sign * q.w, std::cos(half), 1e-5f) << "spinner " << c.spinner;
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.z, 0.0f, 1e-6f);
        if (spin != nullptr)
        {
            // Outside its scene the notice only gives the click back to the touch.
            auto* touch = Statics_Game_UICamera()->currentTouch = New_Game_UICamera_TouchState();
            touch->clickMode = 0;
            Call_Game_SpinWithMouse_NotifySceneObject(spin);
            EXPECT_EQ(touch->clickMode, 1);
            Statics_Game_UICamera()->currentTouch = nullptr;
        }
        Forget(model);
        DestroyGameObjectHierarchy(model);
        Idle(1);
        TakeLines();
    }
}

// Idle breaks: "idle" on layer 0 plays; the two clips starting with "idle" go to layer 1 and alternate,
// the second first (the pick among two is always 0, which equals the last index 0). The next break comes
// after the clip's length and 2 to 8 seconds more: the short break (1 s) after 3..9 s, the long one (20 s)
// after 22..28 s.
TEST_F(UIExamplesTest, PlayIdleAnimationsAlternatesItsBreaks)
{
    GameObject& hero = Place("hero", V3{0, 0, 0});
    GameObject& body = Child(&hero);
    Animation& animation = AddAnimation(body, {{"idle", 2.0f}, {"idle short", 1.0f}, {"walk", 1.0f}, {"idle long", 20.0f}});
    auto* idle = Add<Game_PlayIdleAnimations_t>(hero, "PlayIdleAnimations");
    Idle(1);
    ASSERT_TRUE(Exists(idle));
    EXPECT_EQ(idle->animation, Wrap<VornaEngine_Animation_t>(&animation));
    EXPECT_EQ(animation.FindStateByName("idle")->GetLayer(), 0);
    EXPECT_EQ(animation.FindStateByName("idle short")->GetLayer(), 1);
    EXPECT_EQ(animation.FindStateByName("idle long")->GetLayer(), 1);
    EXPECT_EQ(animation.FindStateByName("walk")->GetLayer(), 0);
    EXPECT_TRUE(animation.IsPlaying("idle"));
    EXPECT_FALSE(animation.IsPlaying("walk"));
    ASSERT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Count(idle->breakClips), 2);

    // The first break is due at once (the next break time starts at 0): it was chosen in the first frame.
    const char* expected[] = {"idle long", "idle short", "idle long", "idle short"};
    bool first = true;
    for (const char* name : expected)
    {
        // Frames of 0.3 s until the next break is due.
        const float due = idle->nextBreakTime;
        for (int i = 0; !first && i < 200 && idle->nextBreakTime == due; ++i)
        {
            Now() += 0.28;
            Idle(1);
        }
        ASSERT_TRUE(first || idle->nextBreakTime != due) << name;
        first = false;
        const float now = Call_VornaEngine_Time_get_time();
        const float length = std::string(name) == "idle long" ? 20.0f : 1.0f;
        EXPECT_GE(idle->nextBreakTime - now, length + 2.0f - 0.35f) << name;
        EXPECT_LE(idle->nextBreakTime - now, length + 8.0f + 0.35f) << name;
        EXPECT_TRUE(animation.IsPlaying(name)) << name;
    }
}

// Without an animation below it, or with no break clip, the component removes itself; the first case
// warns with the object's path.
TEST_F(UIExamplesTest, PlayIdleAnimationsWithoutWorkRemovesItself)
{
    GameObject& lonely = Place("lonely", V3{0, 0, 0});
    auto* first = Add<Game_PlayIdleAnimations_t>(lonely, "PlayIdleAnimations");
    {
        LogCapture log;
        Idle(2);
        EXPECT_EQ(log.Count("lonely has no Animation component"), 1);
    }
    EXPECT_FALSE(Exists(first));

    GameObject& calm = Place("calm", V3{0, 0, 0});
    Animation& animation = AddAnimation(calm, {{"idle", 1.0f}, {"run", 1.0f}});
    auto* second = Add<Game_PlayIdleAnimations_t>(calm, "PlayIdleAnimations");
    Idle(2);
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(animation.IsPlaying("idle")) << "the idle clip was started all the same";
}

// The drag-and-drop example under world-mode hit testing: an item dropped on the example surface (a box
// 300 x 200 at z 10, its front face at z 9.5) is replaced by a copy of its prefab at the hit point, turned
// so that its up axis is the hit normal (0, 0, -1) when the surface asks; dropped elsewhere it goes home.
TEST_F(UIExamplesTest, DragDropExamplePlacesThePrefabOnTheSurface)
{
    EventsOf(*m_Eye)->raycastMode = 0;
    AddScript(Place("drag root", V3{0, 0, 0}), "DragAndDropRoot");
    GameObject& prefab = Place("Marker", V3{5000, 0, 0});
    GameObject& surface = Box("surface", kExCx + 200, kExCy, 300, 200, 10, false);
    auto* marker = Add<Game_DragDropSurfaceExample_t>(surface, "DragDropSurfaceExample");
    Box("plain", kExCx, kExCy + 250, 300, 100, 10, false);
    struct Case
    {
        bool rotate;
        float dropX, dropY;
        bool onSurface;
    };
    const Case cases[] = {{false, kExCx + 150, kExCy + 20, true}, {true, kExCx + 260, kExCy - 40, true}, {false, kExCx + 30, kExCy + 250, false}};
    for (const Case& c : cases)
    {
        marker->rotatePlacedObject = c.rotate;
        GameObject& home = Place("home", V3{-300, 0, 0});
        GameObject& itemObject = Box("item", kExCx - 300, kExCy, 80, 80, 0, false);
        itemObject.GetTransform().SetParent(&home.GetTransform());
        auto* item = Add<Game_DragDropItemExample_t>(itemObject, "DragDropItemExample");
        item->prefab = G(prefab);
        const int32_t before = Call_VornaEngine_Transform_get_childCount(TransformOf(surface));
        Idle(2);
        Touch(kBegan, kExCx - 300, kExCy);
        Touch(kMoved, kExCx - 240, kExCy);
        Touch(kMoved, c.dropX, c.dropY);
        Touch(kEnded, c.dropX, c.dropY);
        Idle(1);
        const std::string what = "drop at " + std::to_string(c.dropX) + ", " + std::to_string(c.dropY);
        if (!c.onSurface)
        {
            ASSERT_TRUE(Exists(item)) << what;
            EXPECT_EQ(Call_VornaEngine_Transform_get_parent(TransformOf(itemObject)), TransformOf(home)) << "back home";
            EXPECT_EQ(Call_VornaEngine_Transform_get_childCount(TransformOf(surface)), before);
            continue;
        }
        EXPECT_FALSE(Exists(item)) << what << ": the item is gone";
        Forget(itemObject);
        ASSERT_EQ(Call_VornaEngine_Transform_get_childCount(TransformOf(surface)), before + 1) << what;
        TransformRef placed = Call_VornaEngine_Transform_GetChild_Int32(TransformOf(surface), before);
        const V3 at = Call_VornaEngine_Transform_get_position(placed);
        EXPECT_NEAR(at.x, c.dropX - kExCx, 1e-3f) << what;
        EXPECT_NEAR(at.y, c.dropY - kExCy, 1e-3f) << what;
        EXPECT_NEAR(at.z, 9.5f, 1e-3f) << what;
        const V3 up = Call_VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(placed, V3{0, 1, 0});
        const V3 wantUp = c.rotate ? V3{0, 0, -1} : V3{0, 1, 0};
        EXPECT_NEAR(up.x, wantUp.x, 1e-5f) << what;
        EXPECT_NEAR(up.y, wantUp.y, 1e-5f) << what;
        EXPECT_NEAR(up.z, wantUp.z, 1e-5f) << what;
    }
}

// A picture from the game's web service (4 x 2 pixels of (200, 40, 10)) shown by the texture widget of
// the downloader's object; the texture goes with the component.
class UIDownloadTextureTest : public UIScrollTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIScrollTest::RegisterExtraClasses();
        RegisterExampleClasses();
    }
    void SetUp() override
    {
        UIScrollTest::SetUp();
        static bool installed = false;
        if (!installed)
        {
            InstallWWWConnectionServices();
            InstallNetworkDownloadServices();
            WWWConnectionIdleTimeoutSeconds = 60.0;
            installed = true;
        }
        m_Server = std::make_unique<GameServerProcess>();
        ASSERT_TRUE(m_Server->Started());
    }
    void TearDown() override
    {
        m_Server.reset();
        EndExamples();
        UIScrollTest::TearDown();
    }
    template <typename Condition>
    bool FramesUntil(Condition condition, int frames = 400)
    {
        for (int i = 0; i < frames; ++i)
        {
            Idle(1);
            HostHttpPoll(0.005);
            if (condition())
                return true;
        }
        return false;
    }
    std::unique_ptr<GameServerProcess> m_Server;
};

TEST_F(UIDownloadTextureTest, ThePictureReachesTheTextureWidget)
{
    GameObject& object = UIChild();
    auto* widget = Add<Game_TextureWidget_t>(object, "TextureWidget");
    auto* download = Add<Game_DownloadTexture_t>(object, "DownloadTexture");
    download->url = Str((m_Server->Address() + "/picture.png").c_str());
    ASSERT_TRUE(FramesUntil([&] { return download->downloaded != nullptr; }));
    auto* texture = reinterpret_cast<VornaEngine_Texture_t*>(download->downloaded);
    EXPECT_EQ(Call_Game_TextureWidget_get_mainTexture(widget), texture);
    EXPECT_EQ(Call_VornaEngine_Texture_get_width(texture), 4);
    EXPECT_EQ(Call_VornaEngine_Texture_get_height(texture), 2);
    const Colour pixel = Call_VornaEngine_Texture2D_GetPixelBilinear_Single_Single(download->downloaded, 0.375f, 0.25f);
    ExpectColour(pixel, Colour{200.0f / 255, 40.0f / 255, 10.0f / 255, 1}, "the picture's pixel");

    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(download));
    Idle(1);
    EXPECT_FALSE(Exists(texture)) << "destroyed with the component";
}

// A request that fails (nothing listens on the port any more) leaves the widget without a texture.
TEST_F(UIDownloadTextureTest, AFailedDownloadLeavesTheWidgetAlone)
{
    GameObject& object = UIChild();
    auto* widget = Add<Game_TextureWidget_t>(object, "TextureWidget");
    auto* download = Add<Game_DownloadTexture_t>(object, "DownloadTexture");
    download->url = Str((m_Server->Address() + "/picture.png").c_str());
    m_Server.reset();
    FramesUntil([] { return false; }, 100);
    EXPECT_EQ(download->downloaded, nullptr);
    EXPECT_EQ(Call_Game_TextureWidget_get_mainTexture(widget), nullptr);
}

} // namespace ui_examples_tests
