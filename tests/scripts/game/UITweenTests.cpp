// The toolkit's tweens: easing by a table of hand-worked values, the loop styles over frames of a fixed
// delta, each tween kind from its Begin to its target, finish notifications, playing, turning around,
// delays and resets; the spring mover against the spring worked out here, the panel's smooth constrain,
// and the driven alpha and colour.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_tween_tests
{
using namespace ui_test;
using test_support::ManagedText;
using test_support::RaisedBy;
using Tweener = Game_Tweener_t;
using Log = Game_UICallbackLog_t;
using Quaternion = VornaEngine_Quaternion_t;
using zentu::vm::ManagedArray;
using GO = VornaEngine_GameObject_t;

constexpr int32_t kOnce = 0, kRepeat = 1, kPingPong = 2;
constexpr int32_t kLinear = 0, kSineIn = 1, kSineOut = 2, kSineInOut = 3, kBounceAtEnd = 4, kBounceAtStart = 5;

zentu::vm::ManagedString* MText(const char* s) { return zentu::vm::ZentuStringNewFromCString(s); }
std::string RecordOf(Log* log) { return log->record != nullptr ? ManagedText(log->record) : std::string(); }
bool On(void* behaviour) { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour)); }
V3 ScaleOf(TransformRef t) { return Call_VornaEngine_Transform_get_localScale(t); }

class UITweenTest : public UIToolkitTest
{
protected:
    void SetUp() override
    {
        UIToolkitTest::SetUp();
        // The clock made outside a frame reports the fixture's 0.02 s from its first whole frame on.
        Call_Game_UnscaledClock_get_deltaTime();
        Frames(2);
    }
    GO* Go(GameObject& object) { return Wrap<GO>(&object); }
    // A scale tween from 0 to 1 on each axis, so the scale reads the eased factor back.
    Game_TweenScale_t* UnitScaleTween(GameObject& object)
    {
        auto* t = Add<Game_TweenScale_t>(object, "TweenScale");
        t->from = V3{0, 0, 0};
        t->to = V3{1, 1, 1};
        return t;
    }
    float SampledAt(Game_TweenScale_t* t, int32_t easing, bool sharper, float f)
    {
        t->easing = easing;
        t->sharperEasing = sharper;
        Call_Game_Tweener_Sample_Single_Boolean(t, f, false);
        return ScaleOf(TransformOf(ObjectOf(t))).x;
    }
};

TEST_F(UITweenTest, EasingMethodsMatchHandWorkedValues)
{
    GameObject& object = NewGameObject();
    auto* t = UnitScaleTween(object);
    struct Case
    {
        int32_t easing;
        bool sharper;
        float factor;
        float expected;
    };
    // sin(pi/4) = 0.70710678; sin(pi/2) / 2pi = 0.15915494.
    const Case cases[] = {
        {kLinear, false, 0.3f, 0.3f},
        {kLinear, true, 0.3f, 0.3f},
        {kSineIn, false, 0.5f, 0.29289322f},
        {kSineIn, true, 0.5f, 0.08578644f},           // 0.29289322 squared
        {kSineOut, false, 0.5f, 0.70710678f},
        {kSineOut, true, 0.5f, 0.91421356f},          // 1 - 0.29289322 squared
        {kSineInOut, false, 0.25f, 0.09084506f},      // 0.25 - 0.15915494
        {kSineInOut, false, 0.5f, 0.5f},
        {kSineInOut, true, 0.5f, 0.5f},               // x = 0 counts as positive and stays in the middle
        {kSineInOut, true, 0.25f, 0.01650577f},       // x = -0.81830988: -(1 - 0.18169012^2) / 2 + 1/2
        {kBounceAtEnd, false, 0.2f, 0.3025f},         // 7.5625 x 0.04
        {kBounceAtEnd, false, 0.5f, 0.765625f},       // 7.5625 x 0.045454^2 + 0.75
        {kBounceAtEnd, false, 0.8f, 0.94f},           // 7.5625 x 0.018181^2 + 0.9375
        {kBounceAtEnd, false, 0.95f, 0.98453125f},    // 7.5625 x 0.0045454^2 + 0.984375
        {kBounceAtEnd, false, 1.0f, 1.0f},
        {kBounceAtStart, false, 0.2f, 0.06f},         // 1 - bounce(0.8)
        {kBounceAtStart, false, 0.0f, 0.0f},
        {7, false, 0.4f, 0.4f},                        // an unknown method is linear
        {kSineOut, false, 1.7f, 1.0f},                 // the factor is clamped first
        {kSineIn, false, -0.5f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SampledAt(t, c.easing, c.sharper, c.factor), c.expected, 2e-5f)
            << "easing " << c.easing << (c.sharper ? " sharper" : "") << " at " << c.factor;

    // The shape curve maps the eased factor: a curve from 0 to 0.5 halves it; none leaves it.
    ManagedArray* keys = tween::NewArray(zentu::gen::kType_VornaEngine_Keyframe, 2);
    Call_VornaEngine_Keyframe_ctor_Single_Single_Single_Single(&tween::At<VornaEngine_Keyframe_t>(keys, 0), 0, 0, 0.5f, 0.5f);
    Call_VornaEngine_Keyframe_ctor_Single_Single_Single_Single(&tween::At<VornaEngine_Keyframe_t>(keys, 1), 1, 0.5f, 0.5f, 0.5f);
    t->shapeCurve = New_VornaEngine_AnimationCurve_VornaEngine_KeyframeArray(keys);
    EXPECT_NEAR(SampledAt(t, kLinear, false, 0.6f), 0.3f, 1e-5f);
    t->shapeCurve = nullptr;
    EXPECT_NEAR(SampledAt(t, kSineOut, false, 0.5f), 0.70710678f, 2e-5f);
}

// Each style from factor 0.3 with 0.2 per frame (duration 0.1 s, frames of 0.02 s).
TEST_F(UITweenTest, LoopStylesOverFramesOfAFixedDelta)
{
    struct Case
    {
        int32_t style;
        std::vector<float> factors; // after each frame
        std::vector<float> scales;  // the value, here the factor held in [0, 1]
        bool enabledAtEnd;
    };
    const Case cases[] = {
        {kOnce, {0.5f, 0.7f, 0.9f, 1.0f}, {0.5f, 0.7f, 0.9f, 1.0f}, false},
        {kRepeat, {0.5f, 0.7f, 0.9f, 0.1f, 0.3f}, {0.5f, 0.7f, 0.9f, 0.1f, 0.3f}, true},
        {kPingPong, {0.5f, 0.7f, 0.9f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.1f, 0.3f}, {0.5f, 0.7f, 0.9f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.1f, 0.3f},
         true},
    };
    for (const Case& c : cases)
    {
        GameObject& object = NewGameObject();
        auto* t = UnitScaleTween(object);
        t->duration = 0.1f;
        t->loopStyle = c.style;
        Frames(1); // started
        Call_Game_Tweener_set_progress_Single(t, 0.3f);
        for (size_t i = 0; i < c.factors.size(); ++i)
        {
            Frames(1);
            EXPECT_NEAR(t->factor, c.factors[i], 1e-4f) << "style " << c.style << " frame " << i;
            EXPECT_NEAR(ScaleOf(TransformOf(object)).y, c.scales[i], 1e-4f) << "style " << c.style << " frame " << i;
        }
        EXPECT_EQ(On(t), c.enabledAtEnd) << "style " << c.style;
    }

    // A repeating tween played backwards is not wrapped: its factor falls below 0 and the value holds at 0.
    GameObject& object = NewGameObject();
    auto* t = UnitScaleTween(object);
    t->duration = 0.1f;
    t->loopStyle = kRepeat;
    Frames(1);
    Call_Game_Tweener_set_progress_Single(t, 0.3f);
    Call_Game_Tweener_PlayBackward(t); // one step at once
    Frames(2);
    EXPECT_NEAR(t->factor, -0.3f, 1e-4f);
    EXPECT_EQ(ScaleOf(TransformOf(object)).x, 0.0f);
}

TEST_F(UITweenTest, APingPongFrameOfThreeTenthsTurnsBackFromNineTenths)
{
    GameObject& object = NewGameObject();
    auto* t = UnitScaleTween(object);
    t->loopStyle = kPingPong;
    Frames(1);
    Call_Game_Tweener_set_progress_Single(t, 0.9f);
    Now() += 0.28; // this frame lasts 0.3 s
    Frames(1);
    EXPECT_NEAR(t->factor, 0.8f, 1e-4f);
    EXPECT_LT(Call_Game_Tweener_get_rate(t), 0.0f);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(t), -1);
}

// Every kind from its Begin over frames of 0.1 of the pass, against its value worked out from the factor.
TEST_F(UITweenTest, EachKindMovesFromItsValueToItsTarget)
{
    Material* material = NewMaterial("tweened");
    PanelRef panel = NewPanel();
    GameObject& root = ObjectOf(panel);
    struct Kind
    {
        const char* name;
        std::function<Tweener*(float duration)> begin;
        std::function<void(float f, const std::string& where)> check;
    };
    GameObject& moving = Child(&root, V3{10, 20, 0});
    GameObject& turning = Child(&root);
    GameObject& growing = Child(&root);
    QuadRef fading = NewQuad(root, material, 1, V3{0, 0, 0}, 100, 100, Colour{1, 1, 1, 0.8f});
    QuadRef tinted = NewQuad(root, material, 2, V3{0, 0, 0});
    QuadRef wide = NewQuad(root, material, 3, V3{0, 0, 0}, 100, 40);
    QuadRef tall = NewQuad(root, material, 4, V3{0, 0, 0}, 40, 100);
    const Kind kinds[] = {
        {"position",
         [&](float d) { return Call_Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(Go(moving), d, V3{110, -80, 5}); },
         [&](float f, const std::string& where) {
             const V3 p = Local(TransformOf(moving));
             EXPECT_NEAR(p.x, 10 + 100 * f, 1e-3f) << where;
             EXPECT_NEAR(p.y, 20 - 100 * f, 1e-3f) << where;
             EXPECT_NEAR(p.z, 5 * f, 1e-3f) << where;
         }},
        {"rotation",
         [&](float d) {
             return Call_Game_TweenRotation_Begin_VornaEngine_GameObject_Single_VornaEngine_Quaternion(
                 Go(turning), d, Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0, 0, 90));
         },
         [&](float f, const std::string& where) {
             // A quarter turn about z, spherically: the angle grows with the factor.
             const Quaternion q = Call_VornaEngine_Transform_get_localRotation(TransformOf(turning));
             const double half = 45.0 * f * 3.14159265358979 / 180.0;
             EXPECT_NEAR(std::fabs(q.z), std::sin(half), 1e-4) << where;
             EXPECT_NEAR(std::fabs(q.w), std::cos(half), 1e-4) << where;
             EXPECT_NEAR(q.x, 0.0, 1e-5) << where;
         }},
        {"scale",
         [&](float d) { return Call_Game_TweenScale_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(Go(growing), d, V3{3, 0.5f, 1}); },
         [&](float f, const std::string& where) {
             const V3 s = ScaleOf(TransformOf(growing));
             EXPECT_NEAR(s.x, 1 + 2 * f, 1e-4f) << where;
             EXPECT_NEAR(s.y, 1 - 0.5f * f, 1e-4f) << where;
             EXPECT_NEAR(s.z, 1.0f, 1e-6f) << where;
         }},
        {"alpha",
         [&](float d) { return Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(Go(ObjectOf(fading)), d, 0.0f); },
         [&](float f, const std::string& where) {
             EXPECT_NEAR(CallVirtual_Game_RectBase_get_alpha(fading), 0.8f * (1 - f), 1e-4f) << where;
         }},
        {"colour",
         [&](float d) {
             return Call_Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(Go(ObjectOf(tinted)), d, Colour{1, 0, 0.5f, 1});
         },
         [&](float f, const std::string& where) {
             const Colour c = Call_Game_Widget_get_color(tinted);
             EXPECT_NEAR(c.r, 1.0f, 1e-5f) << where;
             EXPECT_NEAR(c.g, 1 - f, 1e-4f) << where;
             EXPECT_NEAR(c.b, 1 - 0.5f * f, 1e-4f) << where;
         }},
        {"width",
         [&](float d) { return Call_Game_TweenWidth_Begin_Game_Widget_Single_Int32(wide, d, 250); },
         [&](float f, const std::string& where) {
             EXPECT_EQ(Call_Game_Widget_get_width(wide), static_cast<int32_t>(std::nearbyint(100 + 150 * f))) << where;
         }},
        {"height",
         [&](float d) { return Call_Game_TweenHeight_Begin_Game_Widget_Single_Int32(tall, d, 60); },
         [&](float f, const std::string& where) {
             EXPECT_EQ(Call_Game_Widget_get_height(tall), static_cast<int32_t>(std::nearbyint(100 - 40 * f))) << where;
         }},
    };
    for (const Kind& k : kinds)
    {
        Tweener* t = k.begin(0.2f);
        EXPECT_TRUE(On(t)) << k.name;
        EXPECT_EQ(t->factor, 0.0f) << k.name;
        k.check(0.0f, std::string(k.name) + " at the start");
        Frames(1);
        // From the first frame on, each frame of 0.02 s moves 0.1 of the pass.
        const float first = t->factor;
        EXPECT_GT(first, 0.0f) << k.name;
        int32_t frames = 0;
        while (On(t) && frames < 20)
        {
            k.check(t->factor, std::string(k.name) + " at " + std::to_string(t->factor));
            const float before = t->factor;
            Frames(1);
            ++frames;
            if (On(t))
                EXPECT_NEAR(t->factor - before, 0.1f, 1e-4f) << k.name;
        }
        EXPECT_FALSE(On(t)) << k.name << " finishes";
        EXPECT_EQ(t->factor, 1.0f) << k.name;
        k.check(1.0f, std::string(k.name) + " at the end");
    }
}

TEST_F(UITweenTest, ZeroDurationBeginsLandAtOnceAndLeaveTheTweenOff)
{
    Material* material = NewMaterial("instant");
    PanelRef panel = NewPanel();
    QuadRef quad = NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0});
    auto* alpha = Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(Go(ObjectOf(quad)), 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(quad), 0.25f);
    EXPECT_FALSE(On(alpha));
    Frames(2);
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(quad), 0.25f);

    GameObject& object = NewGameObject();
    auto* scale = Call_Game_TweenScale_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(Go(object), -1.0f, V3{2, 2, 2});
    EXPECT_FLOAT_EQ(ScaleOf(TransformOf(object)).x, 2.0f);
    EXPECT_FALSE(On(scale));
    EXPECT_EQ(Call_Game_Tweener_get_rate(scale), 1000.0f) << "no positive duration: 1000 per second";

    // The generic start finds the tween of its type on the object, or adds one, and resets it to play once
    // forwards from the start; a zero duration lands on the end at once.
    const auto* beginScale = zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_Tweener_Begin_VornaEngine_GameObject_Single_Game_TweenScale);
    scale->loopStyle = kPingPong;
    scale->easing = kSineIn;
    scale->factor = 0.7f;
    auto* again = reinterpret_cast<Game_TweenScale_t*>(Game_Tweener_Begin_VornaEngine_GameObject_Single_Object(Go(object), 0.5f, beginScale));
    EXPECT_EQ(again, scale) << "the tween already on the object";
    EXPECT_TRUE(On(again));
    EXPECT_EQ(again->loopStyle, kOnce);
    EXPECT_EQ(again->factor, 0.0f);
    EXPECT_EQ(again->easing, kSineIn) << "the easing is kept";
    EXPECT_FLOAT_EQ(Call_Game_Tweener_get_rate(again), 2.0f);
    GameObject& fresh = NewGameObject();
    auto* added = reinterpret_cast<Game_TweenScale_t*>(Game_Tweener_Begin_VornaEngine_GameObject_Single_Object(Go(fresh), 0.0f, beginScale));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(On(added));
    EXPECT_EQ(ScaleOf(TransformOf(fresh)).x, 1.0f) << "its own default target, one";

    // The panel's alpha through the same tween, found on the panel's own object.
    auto* fade = Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(Go(ObjectOf(panel)), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(panel), 0.5f);
    EXPECT_FALSE(On(fade));
    // Without any rectangle on or below the object, the first value access fails.
    GameObject& bare = NewGameObject();
    EXPECT_EQ(RaisedBy([&] { Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(Go(bare), 1.0f, 0.5f); }).rfind(
                  "NullReferenceException", 0),
              0u);
}

TEST_F(UITweenTest, FinishNotificationsRunOnceOrEveryTimeAndTheMessageCarriesTheTween)
{
    GameObject& object = NewGameObject();
    Log* log = Add<Log>(NewGameObject(), "UICallbackLog");
    auto* t = UnitScaleTween(object);
    t->duration = 0.04f; // two frames
    t->finishTarget = Wrap<GO>(&ObjectOf(log));
    t->finishMessage = MText("OnTweenFinished");
    auto* ping = New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(log), MText("Ping"));
    Call_Game_Tweener_AddFinishHandler_Game_EventDelegate(t, ping);
    auto* once = New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(log), MText("Pong"));
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Boolean(t->finishedHandlers, once, true);
    // A handler made in code stays after every finish, too.
    auto* counter = New_Game_UICallbackCounter();
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate_Handler(
        t->finishedHandlers, Call_Game_UICallbackCounter_MakeHandler(counter));

    Frames(4);
    EXPECT_FALSE(On(t));
    EXPECT_EQ(RecordOf(log), "Ping Pong OnTweenFinished(current) ") << "the message is sent while the tween is current";
    EXPECT_EQ(Statics_Game_Tweener()->current, nullptr);
    EXPECT_EQ(t->runningHandlers, nullptr);

    Call_Game_Tweener_PlayBackward(t);
    Frames(4);
    EXPECT_FALSE(On(t));
    EXPECT_EQ(t->factor, 0.0f);
    EXPECT_EQ(RecordOf(log), "Ping Pong OnTweenFinished(current) Ping OnTweenFinished(current) ");
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_EventDelegate_get_Count(t->finishedHandlers), 2);

    Call_Game_Tweener_RemoveFinishHandler_Game_EventDelegate(t, ping);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_EventDelegate_get_Count(t->finishedHandlers), 1);
}

TEST_F(UITweenTest, PlayingTurningAroundDelaysAndResets)
{
    GameObject& object = NewGameObject();
    auto* t = UnitScaleTween(object);
    t->duration = 0.1f;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(t, false);
    Frames(1);

    // TurnAround at factor 0 plays forward; at 0.5 going forward it turns back.
    Call_Game_Tweener_TurnAround(t);
    EXPECT_TRUE(On(t));
    EXPECT_GT(Call_Game_Tweener_get_rate(t), 0.0f);
    Call_Game_Tweener_set_progress_Single(t, 0.5f);
    Call_Game_Tweener_TurnAround(t);
    EXPECT_LT(Call_Game_Tweener_get_rate(t), 0.0f);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(t), -1);

    // A new duration resets the direction to forward at the next read of the rate.
    t->duration = 0.2f;
    EXPECT_FLOAT_EQ(Call_Game_Tweener_get_rate(t), 5.0f);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(t), 1);

    // ResetToStart puts the value at the start of the current direction without playing.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(t, false);
    Call_Game_Tweener_ResetToStart(t);
    EXPECT_EQ(t->factor, 0.0f);
    EXPECT_EQ(ScaleOf(TransformOf(object)).x, 0.0f);
    t->rateField = -5.0f;
    Call_Game_Tweener_ResetToStart(t);
    EXPECT_EQ(t->factor, 1.0f);
    EXPECT_EQ(ScaleOf(TransformOf(object)).x, 1.0f);
    EXPECT_FALSE(t->started);
    EXPECT_FALSE(On(t));

    // A delay of 0.05 s holds the start for the frames before it runs out.
    t->delay = 0.05f;
    Call_Game_Tweener_ResetToStart(t);
    t->rateField = 5.0f;
    Call_Game_Tweener_set_progress_Single(t, 0.0f);
    Call_Game_Tweener_PlayForward(t);
    EXPECT_TRUE(t->started);
    const std::vector<float> expected = {0.0f, 0.0f, 0.1f, 0.2f};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        Frames(1);
        EXPECT_NEAR(t->factor, expected[i], 1e-4f) << "frame " << i;
    }
    // Disabling clears the start, so the next run waits for the delay again.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(t, false);
    EXPECT_FALSE(t->started);
}

// The spring closes 1 % of the distance per whole millisecond: after k frames of 20 ms, 0.99^(20k) of it
// is left. From 500 units away it arrives within 0.5 units, which 35 frames reach (0.99^700 x 500 = 0.44)
// and 34 do not (0.99^680 x 500 = 0.54).
TEST_F(UITweenTest, SpringPositionFollowsTheMillisecondSpringAndSnapsOnArrival)
{
    GameObject& object = NewGameObject();
    Log* log = Add<Log>(NewGameObject(), "UICallbackLog");
    auto* spring = Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Go(object), V3{500, 0, 0}, 10.0f);
    spring->useUnscaledTime = true;
    spring->finishTarget = Wrap<GO>(&ObjectOf(log));
    spring->finishMessage = MText("OnSpringArrived");
    spring->arrived = New_Game_SpringPosition_SpringFinished_Object_IntPtr(
        reinterpret_cast<zentu::vm::ManagedObject*>(log),
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_UICallbackLog_OnSpringArrived_Game_SpringPosition)));
    for (int32_t k = 1; k <= 34; ++k)
    {
        Frames(1);
        const double left = 500.0 * std::pow(0.99, 20.0 * k);
        EXPECT_NEAR(Local(TransformOf(object)).x, 500.0 - left, 2e-3 + left * 1e-4) << "frame " << k;
        ASSERT_TRUE(On(spring)) << "frame " << k;
    }
    EXPECT_NEAR(spring->threshold, 0.5f, 1e-6f);
    Frames(1);
    EXPECT_EQ(Local(TransformOf(object)).x, 500.0f) << "placed exactly on the target";
    EXPECT_FALSE(On(spring));
    EXPECT_EQ(RecordOf(log), "OnSpringArrived(spring) OnSpringArrived(spring) ") << "the callback, then the message";

    // Begun again from where it stands: a new threshold; a Begin while it runs changes only the target.
    Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Go(object), V3{0, 0, 0}, 10.0f);
    EXPECT_EQ(spring->threshold, 0.0f);
    EXPECT_EQ(spring->arrived, nullptr);
    Frames(1);
    EXPECT_NEAR(spring->threshold, 0.5f, 1e-6f);
    Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Go(object), V3{0, 100, 0}, 10.0f);
    EXPECT_NEAR(spring->threshold, 0.5f, 1e-6f) << "the running spring keeps its threshold";

    // A frame longer than a second counts as 1000 steps (of 0.1 % at strength 1).
    Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Go(object), V3{0, 100, 0}, 1.0f);
    const V3 before = Local(TransformOf(object));
    Now() += 5.0;
    Frames(1);
    ASSERT_TRUE(On(spring));
    const double kept = std::pow(0.999, 1000.0);
    EXPECT_NEAR(Local(TransformOf(object)).x, before.x * kept, 1e-3);
    EXPECT_NEAR(Local(TransformOf(object)).y, before.y + (100.0 - before.y) * (1.0 - kept), 1e-2);

    // A spring begun on its own position arrives at its first update.
    GameObject& still = NewGameObject();
    SetLocal(TransformOf(still), V3{3, 4, 0});
    auto* idle = Call_Game_SpringPosition_Begin_VornaEngine_GameObject_VornaEngine_Vector3_Single(Go(still), V3{3, 4, 0}, 10.0f);
    Frames(1);
    EXPECT_FALSE(On(idle));
}

TEST_F(UITweenTest, APanelConstrainsSmoothlyWithASpringOrAtOnce)
{
    PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 300, 200});
    GameObject& content = Child(&ObjectOf(panel), V3{5, 0, 0});
    // Content from x 190 to 210: 60 units past the right side of the clip area at 150.
    VornaEngine_Bounds_t b;
    b.m_Center = V3{200, 0, 0};
    b.m_Extents = V3{10, 10, 0};
    EXPECT_TRUE(Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(panel, TransformOf(content), &b, false));
    auto* spring = reinterpret_cast<Game_SpringPosition_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Go(content), tween::TypeObject(zentu::gen::kType_Game_SpringPosition)));
    ASSERT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(spring)));
    EXPECT_EQ(spring->target.x, -55.0f);
    EXPECT_EQ(spring->strength, 13.0f);
    EXPECT_FALSE(spring->useWorldSpace);
    EXPECT_TRUE(spring->useUnscaledTime);
    EXPECT_EQ(Local(TransformOf(content)).x, 5.0f) << "not moved yet";
    Frames(1);
    EXPECT_LT(Local(TransformOf(content)).x, 5.0f);

    // At once: moved by the offset, and the running spring is stopped.
    const float x = Local(TransformOf(content)).x;
    b.m_Center = V3{200, 0, 0};
    EXPECT_TRUE(Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(panel, TransformOf(content), &b, true));
    EXPECT_FLOAT_EQ(Local(TransformOf(content)).x, x - 60.0f);
    EXPECT_FLOAT_EQ(b.m_Center.x, 140.0f);
    EXPECT_FALSE(On(spring));
}

TEST_F(UITweenTest, DrivenAlphaAndColourCopyTheirValuesEveryFrame)
{
    Material* material = NewMaterial("driven");
    PanelRef panel = NewPanel();
    QuadRef quad = NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0});
    auto* alpha = Add<Game_DrivenAlpha_t>(ObjectOf(quad), "DrivenAlpha");
    auto* panelAlpha = Add<Game_DrivenAlpha_t>(ObjectOf(panel), "DrivenAlpha");
    auto* colour = Add<Game_DrivenColor_t>(ObjectOf(quad), "DrivenColor");
    Frames(1);
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(quad), 1.0f);
    alpha->drivenAlpha = 0.4f;
    panelAlpha->drivenAlpha = 0.5f;
    colour->drivenColor = Colour{0.2f, 0.3f, 0.4f, 0.4f};
    Frames(1);
    EXPECT_FLOAT_EQ(CallVirtual_Game_RectBase_get_alpha(panel), 0.5f);
    const Colour c = Call_Game_Widget_get_color(quad);
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.3f);
    EXPECT_FLOAT_EQ(c.b, 0.4f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);

    // Without a widget the driven alpha skips it; the driven colour fails when it applies.
    GameObject& bare = NewGameObject();
    auto* lone = Add<Game_DrivenAlpha_t>(bare, "DrivenAlpha");
    EXPECT_EQ(RaisedBy([&] { Call_Game_DrivenAlpha_Apply(lone); }), "");
    Game_DrivenColor_t* loneColour = nullptr;
    {
        // Its enabling step fails the same way, inside the engine message, which logs the exception.
        LogCapture log;
        loneColour = Add<Game_DrivenColor_t>(bare, "DrivenColor");
        EXPECT_TRUE(log.Contains("NullReferenceException")) << log.Text();
    }
    EXPECT_EQ(RaisedBy([&] { Call_Game_DrivenColor_Apply(loneColour); }).rfind("NullReferenceException", 0), 0u);
}

TEST_F(UITweenTest, TransformTweensAndTweensWithoutTheirComponent)
{
    GameObject& mover = NewGameObject();
    GameObject& goal = NewGameObject();
    TransformRef goalT = TransformOf(goal);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(goalT, V3{10, 0, 0});
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(goalT, V3{2, 2, 2});
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(goalT, Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0, 0, 90));
    auto* t = Call_Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform(Go(mover), 0.2f, goalT);
    t->reparentAtEnd = true;
    Frames(1);
    for (int32_t k = 0; k < 20 && On(t); ++k)
    {
        const float f = t->factor;
        const V3 p = Call_VornaEngine_Transform_get_position(TransformOf(mover));
        EXPECT_NEAR(p.x, 10 * f, 1e-4f) << "from where it stood at the first update";
        EXPECT_NEAR(ScaleOf(TransformOf(mover)).x, 1 + f, 1e-4f);
        EXPECT_EQ(Call_VornaEngine_Transform_get_parent(TransformOf(mover)), nullptr) << "re-parented only at the end";
        Frames(1);
    }
    EXPECT_FALSE(On(t));
    EXPECT_NEAR(Call_VornaEngine_Transform_get_position(TransformOf(mover)).x, 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Call_VornaEngine_Transform_get_rotation(TransformOf(mover)).z), std::sin(3.14159265358979 / 4), 1e-4);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(TransformOf(mover)), goalT);

    // From another transform, at once; without a target nothing moves.
    GameObject& other = NewGameObject();
    GameObject& start = NewGameObject();
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(TransformOf(start), V3{-4, 0, 0});
    Call_Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform_VornaEngine_Transform(Go(other), 0.0f,
                                                                                                        TransformOf(start), goalT);
    EXPECT_NEAR(Call_VornaEngine_Transform_get_position(TransformOf(other)).x, 10.0f, 1e-4f);
    GameObject& idle = NewGameObject();
    auto* none = Call_Game_TweenTransform_Begin_VornaEngine_GameObject_Single_VornaEngine_Transform(Go(idle), 0.0f, nullptr);
    EXPECT_FALSE(On(none));
    EXPECT_EQ(Call_VornaEngine_Transform_get_position(TransformOf(idle)).x, 0.0f);

    // A volume tween without an audio source logs once and switches itself off; a colour tween without
    // targets reads black and writes nothing.
    GameObject& silent = NewGameObject();
    LogCapture log;
    auto* volume = Call_Game_TweenVolume_Begin_VornaEngine_GameObject_Single_Single(Go(silent), 1.0f, 0.0f);
    EXPECT_FALSE(On(volume));
    EXPECT_EQ(volume->from, 0.0f);
    Call_Game_TweenVolume_set_value_Single(volume, 0.5f);
    EXPECT_EQ(log.Count("TweenVolume needs an AudioSource to work with"), 1);
    GameObject& plain = NewGameObject();
    auto* colour = Call_Game_TweenColor_Begin_VornaEngine_GameObject_Single_VornaEngine_Color(Go(plain), 0.0f, Colour{1, 0, 0, 1});
    const Colour c = Call_Game_TweenColor_get_value(colour);
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(UITweenTest, AnAnchoredRectangleMovesWithItsAnchors)
{
    Material* material = NewMaterial("anchored");
    PanelRef panel = NewPanel();
    QuadRef quad = NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 100, 50);
    Frames(1);
    Call_Game_RectBase_AnchorTo_VornaEngine_GameObject_Int32_Int32_Int32_Int32(quad, Go(ObjectOf(panel)), -50, -25, 50, 25);
    Frames(1);
    ASSERT_TRUE(Call_Game_RectBase_get_hasAnchors(quad));
    const int32_t left = quad->leftEdge->offset;
    auto* t = Call_Game_TweenPosition_Begin_VornaEngine_GameObject_Single_VornaEngine_Vector3(Go(ObjectOf(quad)), 0.0f, V3{30, 10, 0});
    EXPECT_FALSE(On(t));
    EXPECT_EQ(quad->leftEdge->offset, left + 30) << "the anchors move with it";
    EXPECT_EQ(quad->bottomEdge->offset, -25 + 10);
    Frames(1);
    const V3 p = Local(TransformOf(ObjectOf(quad)));
    EXPECT_NEAR(p.x, 30.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
}

} // namespace ui_tween_tests
