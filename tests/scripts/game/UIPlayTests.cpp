// The play components through the event camera: play tween by click and hover in each direction, groups,
// its finish list once after the last tween, activation and deactivation of the owner; play animation by
// hover both ways and idempotent, its finish list and the older message; play sound on its trigger with
// its volume and pitch heard in the samples of the pumped no-sound output.
#include <cmath>
#include <string>
#include <vector>

#include "MixedSamples.h"
#include "Platform/Audio/fmod.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "UIInteractionFixture.h"
#include "tests/support/WavBytes.h"
#include "tests/support/LiveObjects.h"

namespace ui_play_tests
{
using namespace ui_interaction_test;
using GO = VornaEngine_GameObject_t;
using PlayTweenRef = Game_PlayTween_t*;
using ScaleRef = Game_TweenScale_t*;

constexpr float kAx = 462, kBx = 562, kY = 384;
constexpr int32_t kReverse = -1, kToggle = 0, kForward = 1;
constexpr int32_t kActivateFirst = 1;
constexpr int32_t kAfterForward = 1;
constexpr int32_t kClick = 0, kHover = 1, kPress = 2;
constexpr double kPi = 3.14159265358979323846;


class UIPlayTest : public UIInteractionTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIInteractionTest::RegisterExtraClasses();
        RegisterPlayClasses();
    }
    void TearDown() override
    {
        EndPlay();
        UIInteractionTest::TearDown();
    }
};

// A click plays the group's tweens forwards; the other group stays; the finish list runs once, after the
// second tween has finished.
TEST_F(UIPlayTest, PlayTweenClickPlaysTheGroupAndFinishesOnceAfterTheLast)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& owner = NewGameObject();
    GameObject& part = Child(&owner);
    GameObject& other = Child(&owner);
    ScaleRef quick = Tween(owner, 0.1f, 0);
    ScaleRef slow = Tween(part, 0.2f, 0);
    ScaleRef apart = Tween(other, 0.1f, 1);
    auto* play = Add<Game_PlayTween_t>(a, "PlayTween");
    play->tweenOwner = G(owner);
    play->searchChildren = true;
    Probe* done = NewProbe("done");
    AddCall(play->onFinished, done);
    Frame();
    Click(kAx, kY);
    EXPECT_EQ(play->activeCount, 2);
    EXPECT_TRUE(On(quick));
    EXPECT_TRUE(On(slow));
    EXPECT_FALSE(On(apart));
    // The click's frame steps a tween never started before twice (the play's own step and the frame's),
    // from then on once a frame: 0.2 and 0.1 of the way.
    EXPECT_NEAR(ScaleX(owner), 1.4f, 1e-4f);
    EXPECT_NEAR(ScaleX(part), 1.2f, 1e-4f);
    // The list runs once, in the frame the slow tween ends, well after the quick one ended.
    int quickEnd = 0, slowEnd = 0;
    std::vector<int> finishedAt;
    for (int frame = 1; frame <= 14; ++frame)
    {
        Frame();
        if (!Journal().empty())
            finishedAt.push_back(frame);
        if (quickEnd == 0 && !On(quick))
            quickEnd = frame;
        if (slowEnd == 0 && !On(slow))
            slowEnd = frame;
    }
    EXPECT_GE(quickEnd, 3);
    EXPECT_LE(quickEnd, 5);
    EXPECT_GE(slowEnd, 8);
    EXPECT_LE(slowEnd, 10);
    EXPECT_EQ(finishedAt, (std::vector<int>{slowEnd}));
    EXPECT_EQ(play->activeCount, 0);
    EXPECT_FLOAT_EQ(ScaleX(owner), 2.0f);
    EXPECT_FLOAT_EQ(ScaleX(part), 2.0f);
    EXPECT_FLOAT_EQ(ScaleX(other), 1.0f);
    EXPECT_EQ(done->calls, 1);

    // Reverse: the same click plays every tween of the group backwards.
    play->direction = kReverse;
    Now() += 1.0;
    Click(kAx, kY);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(quick), -1);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(slow), -1);
    Frames(12);
    EXPECT_FLOAT_EQ(ScaleX(owner), 1.0f);
    EXPECT_FLOAT_EQ(ScaleX(part), 1.0f);
    EXPECT_EQ(done->calls, 2);

    // Toggle turns each around: both forward again.
    play->direction = kToggle;
    Now() += 1.0;
    Click(kAx, kY);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(quick), 1);
    Frames(12);
    EXPECT_FLOAT_EQ(ScaleX(part), 2.0f);
    EXPECT_EQ(done->calls, 3);
}

// Hover plays forward on the way in and backward on the way out; a press trigger ignores hovering.
TEST_F(UIPlayTest, PlayTweenHoverPlaysBothWays)
{
    GameObject& a = Box("A", kAx, kY);
    ScaleRef t = Tween(a, 0.1f, 0);
    auto* play = Add<Game_PlayTween_t>(a, "PlayTween");
    play->firingEvent = kHover;
    Frame();
    Mouse(kAx, kY, false);
    EXPECT_TRUE(play->activated);
    EXPECT_TRUE(On(t));
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(t), 1);
    for (int i = 0; i < 8; ++i)
        Mouse(kAx, kY, false);
    EXPECT_FLOAT_EQ(ScaleX(a), 2.0f);
    Mouse(900, 700, false);
    EXPECT_FALSE(play->activated);
    EXPECT_EQ(Call_Game_Tweener_get_playDirection(t), -1);
    for (int i = 0; i < 8; ++i)
        Mouse(900, 700, false);
    EXPECT_FLOAT_EQ(ScaleX(a), 1.0f);

    play->firingEvent = kPress;
    Mouse(kAx, kY, false);
    EXPECT_FALSE(On(t)) << "hover does not fire a press trigger";
    Mouse(kAx, kY, true);
    EXPECT_TRUE(On(t));
}

// An owner without tweens and AfterForward is switched off at once; an inactive owner left inactive plays
// nothing; one activated first plays and is switched off when its tweens end forwards.
TEST_F(UIPlayTest, PlayTweenActivatesAndDeactivatesTheOwner)
{
    GameObject& a = Box("A", kAx, kY);
    GameObject& empty = NewGameObject();
    auto* play = Add<Game_PlayTween_t>(a, "PlayTween");
    play->tweenOwner = G(empty);
    play->disableAtEnd = kAfterForward;
    Frame();
    Click(kAx, kY);
    EXPECT_FALSE(empty.IsActive());

    GameObject& owner = NewGameObject();
    ScaleRef t = Tween(owner, 0.1f, 0);
    owner.SetActive(false);
    play->tweenOwner = G(owner);
    play->disableAtEnd = 0;
    Now() += 1.0;
    Click(kAx, kY);
    EXPECT_FALSE(owner.IsActive());
    EXPECT_EQ(play->activeCount, 0);
    EXPECT_FALSE(On(t));

    play->whenDisabled = kActivateFirst;
    play->disableAtEnd = kAfterForward;
    Now() += 1.0;
    Click(kAx, kY);
    EXPECT_TRUE(owner.IsActive());
    EXPECT_EQ(play->activeCount, 1);
    Frames(8);
    EXPECT_FLOAT_EQ(ScaleX(owner), 2.0f);
    EXPECT_FALSE(owner.IsActive()) << "every tween ended forwards";
}

// PlayAnimation with Hover: in plays forward once (a second hover-in plays nothing, so the rewind on play
// is not repeated), out plays backward from where it is.
TEST_F(UIPlayTest, PlayAnimationHoverPlaysForwardOnceThenBackward)
{
    GameObject& a = Box("A", kAx, kY);
    Animation& animation = AddAnimation(a, "Open");
    auto* play = Add<Game_PlayAnimation_t>(a, "PlayAnimation");
    play->firingEvent = kHover;
    play->stateName = Str("Open");
    play->rewindOnPlay = true;
    Frame();
    EXPECT_EQ(play->animationTarget, Wrap<VornaEngine_Animation_t>(&animation));
    EXPECT_FALSE(animation.GetEnabled()) << "nothing plays on its own";
    Mouse(kAx, kY, false);
    for (int i = 0; i < 10; ++i)
        Mouse(kAx, kY, false);
    const float after = TimeOf(animation, "Open");
    EXPECT_NEAR(after, 0.2f, 0.021f);
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(G(a), Str("OnHover"), tween::BoxBool(true), 1);
    Frame();
    EXPECT_NEAR(TimeOf(animation, "Open"), after + 0.02f, 1e-4f) << "a repeated hover-in plays nothing";
    Mouse(900, 700, false);
    auto* active = reinterpret_cast<Game_ActiveAnimation_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(G(a), TypeOfIndex(zentu::gen::kType_Game_ActiveAnimation)));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->lastDirection, kReverse);
    const float out = TimeOf(animation, "Open");
    Frames(3);
    EXPECT_LT(TimeOf(animation, "Open"), out);
}

// An empty finish list registers no handler, so the older message is never sent; with an entry the list
// runs once at the end and the older message goes once.
TEST_F(UIPlayTest, PlayAnimationFinishListAndOlderMessage)
{
    GameObject& a = Box("A", kAx, kY);
    AddAnimation(a, "Open");
    GameObject& r = Place("R", V3{0, 0, 500});
    AddScript(r, "EventLogger");
    auto* play = Add<Game_PlayAnimation_t>(a, "PlayAnimation");
    play->stateName = Str("Open");
    Frame();
    play->legacyReceiver = G(r);
    play->legacyFunction = Str("OnSubmit");
    Click(kAx, kY);
    TakeLines();
    Frames(60);
    EXPECT_EQ(TakeLines(), Lines{});

    Probe* done = NewProbe("done");
    AddCall(play->onFinished, done);
    Now() += 1.0;
    Click(kAx, kY);
    TakeLines();
    Frames(60);
    EXPECT_EQ(Journal(), "done ");
    EXPECT_EQ(TakeLines(), (Lines{"R OnSubmit"}));
    EXPECT_EQ(play->legacyReceiver, nullptr);
    Now() += 1.0;
    Click(kAx, kY);
    TakeLines();
    Frames(60);
    EXPECT_EQ(Journal(), "done ");
    EXPECT_EQ(TakeLines(), Lines{}) << "the older message goes once";
}

// PlayAnimation with Press and highlightWhileDragging (copied from the object's button): another object
// dragged over plays forward; dropped elsewhere plays backward.
TEST_F(UIPlayTest, PlayAnimationPressFollowsADragFromAnotherObject)
{
    Box("A", kAx, kY);
    GameObject& b = Box("B", kBx, kY);
    Animation& animation = AddAnimation(b, "Open");
    auto* button = Add<Game_Button_t>(b, "Button");
    button->highlightWhileDragging = true;
    auto* play = Add<Game_PlayAnimation_t>(b, "PlayAnimation");
    play->firingEvent = kPress;
    play->stateName = Str("Open");
    {
        LogCapture quiet; // the button has nothing to tint here
        Frame();
    }
    EXPECT_TRUE(play->highlightWhileDragging);
    Mouse(kAx, kY, false);
    Mouse(kAx, kY, true);
    Mouse(kAx + 6, kY, true);
    Mouse(kBx, kY, true); // drag over B
    EXPECT_TRUE(play->activated);
    Frames(5);
    EXPECT_GT(TimeOf(animation, "Open"), 0.05f);
    Mouse(900, 700, true); // out of B
    Mouse(900, 700, false);
    EXPECT_FALSE(play->activated);
    auto* active = reinterpret_cast<Game_ActiveAnimation_t*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(G(b), TypeOfIndex(zentu::gen::kType_Game_ActiveAnimation)));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->lastDirection, kReverse);
}

// Play sound on the engine's audio with the no-sound output, mixed by hand.
class UIPlaySoundTest : public UIInteractionTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIInteractionTest::RegisterExtraClasses();
        RegisterPlayClasses();
        RegisterClass_AudioManager();
        RegisterClass_AudioBehaviour();
        RegisterClass_AudioFilter();
        RegisterClass_AudioLowPassFilter();
        RegisterClass_AudioListener();
        RegisterClass_AudioSource();
        RegisterClass_AudioClip();
        RegisterClass_AudioReverbZone();
    }
    void SetUp() override
    {
        UIInteractionTest::SetUp();
        m_Audio = static_cast<AudioManager*>(
            CreateObjectOfClass(AudioManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Audio->Reset();
        m_Audio->m_DisableAudio = true; // the no-sound output
        SetManagerInTable(kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(0);
        ASSERT_NE(m_Audio->GetFMODSystem(), nullptr);
        m_Audio->m_DisableAudio = false;
        GameObject& ears = NewGameObject();
        std::string error;
        ASSERT_NE(CreateAndAttachComponent(ears, AudioListener::kClassID, nullptr, nullptr, &error), nullptr) << error;
        auto* tools = Statics_Game_MivuTools();
        tools->cachedListener = nullptr;
        tools->volumeLoaded = true;
        tools->volume = 1.0f;
    }
    void TearDown() override
    {
        Statics_Game_MivuTools()->cachedListener = nullptr;
        Statics_Game_MivuTools()->volumeLoaded = false;
        EndPlay();
        UIInteractionTest::TearDown();
        for (AudioClip* clip : m_Clips)
            if (IsLiveObject(clip))
                DestroyObjectImmediate(clip, true);
        SetManagerInTable(kAudioManager, nullptr);
        DestroyObjectImmediate(m_Audio, true);
    }
    // A mono clip at 48 kHz: a sine of that frequency and amplitude, 0.1 s long.
    VornaEngine_AudioClip_t* Tone(double hertz, double amplitude)
    {
        std::vector<int16_t> pcm(4800);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * kPi * hertz * double(i) / 48000.0)));
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Clips.push_back(clip);
        const std::vector<uint8_t> wav = MonoWav16(48000, pcm);
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), true, false, 0, 0, 0));
        return Wrap<VornaEngine_AudioClip_t>(clip);
    }
    // The audio step, then that many frames mixed.
    std::vector<float> Mix(unsigned frames)
    {
        m_Audio->Update();
        std::vector<float> out(2 * frames, 0.0f);
        EXPECT_EQ(m_Audio->GetFMODSystem()->mixNullOutput(out.data(), frames), FMOD_OK);
        return out;
    }
    static double LeftRms(const std::vector<float>& out) { return mixed_samples::LeftRms(out); }
    static int SignChanges(const std::vector<float>& out) { return mixed_samples::SignChanges(out); }

    AudioManager* m_Audio = nullptr;
    std::vector<AudioClip*> m_Clips;
};

// A click plays the clip at the component's volume and pitch: half the volume halves the level, twice the
// pitch doubles the zero crossings of the same number of samples.
TEST_F(UIPlaySoundTest, ClickPlaysTheClipAtItsVolumeAndPitch)
{
    GameObject& a = Box("A", kAx, kY);
    auto* sound = Add<Game_PlaySound_t>(a, "PlaySound");
    sound->soundClip = Tone(500.0, 0.5);
    Frame();
    Mix(2400); // whatever was queued before
    Click(kAx, kY);
    const std::vector<float> plain = Mix(2000);
    ASSERT_GT(LeftRms(plain), 0.05);
    Mix(9600); // the clip ends

    sound->volume = 0.5f;
    sound->pitch = 2.0f;
    Now() += 1.0;
    Click(kAx, kY);
    const std::vector<float> shifted = Mix(2000);
    EXPECT_NEAR(LeftRms(shifted) / LeftRms(plain), 0.5, 0.03);
    // 2000 samples of a 500 Hz tone at 48 kHz: about 41.7 crossings; at twice the pitch about 83.
    EXPECT_NEAR(SignChanges(plain), 41.7, 2.0);
    EXPECT_NEAR(SignChanges(shifted), 83.3, 2.0);
}

// Picking an item of a popup list plays the popup object's click sounds at their volume and the natural
// pitch; sounds for other triggers stay silent. The reference is the same clip played by the tool box.
TEST_F(UIPlaySoundTest, APopupListPickPlaysItsClickSoundsAtTheNaturalPitch)
{
    VornaEngine_AudioClip_t* clip = Tone(500.0, 0.5);
    Frame();
    Mix(2400);
    Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(clip, 1.0f, 1.0f);
    const std::vector<float> reference = Mix(2000);
    ASSERT_GT(LeftRms(reference), 0.05);
    Mix(9600);

    GameObject& a = Box("A", kAx, kY, 100, 100, 0, false);
    auto* popup = Add<Game_UIPopupList_t>(a, "UIPopupList");
    auto* click = Add<Game_PlaySound_t>(a, "PlaySound");
    click->soundClip = clip;
    click->volume = 0.5f;
    click->pitch = 2.0f; // not used by the popup list
    auto* press = Add<Game_PlaySound_t>(a, "PlaySound");
    press->soundClip = Tone(1500.0, 0.5);
    press->firingEvent = 3;
    GameObject& entry = Place("entry", V3{0, 0, 0});
    auto* label = Add<Game_UILabel_t>(entry, "UILabel");
    auto* listener = Add<Game_EventListener_t>(entry, "EventListener");
    listener->parameter = reinterpret_cast<zentu::vm::ManagedObject*>(game_test::S("b"));
    Frame();
    Mix(2400);

    Call_Game_UIPopupList_Select_Game_UILabel_Boolean(popup, label, true);
    EXPECT_EQ(game_test::Utf8(Call_Game_UIPopupList_get_value(popup)), "b");
    const std::vector<float> picked = Mix(2000);
    EXPECT_NEAR(LeftRms(picked) / LeftRms(reference), 0.5, 0.03) << "only the click sound, at half volume";
    EXPECT_NEAR(SignChanges(picked), 41.7, 2.0) << "500 Hz: the natural pitch";
}

// MouseOver: two hover-in messages in a row play once; a hover-out plays nothing for MouseOver.
TEST_F(UIPlaySoundTest, RepeatedHoverInPlaysOnce)
{
    GameObject& a = Box("A", kAx, kY);
    auto* sound = Add<Game_PlaySound_t>(a, "PlaySound");
    sound->soundClip = Tone(500.0, 0.5);
    sound->firingEvent = 1; // MouseOver
    Frame();
    Mix(2400);
    Mouse(kAx, kY, false);
    EXPECT_GT(LeftRms(Mix(2000)), 0.05);
    Mix(9600);
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(G(a), Str("OnHover"), tween::BoxBool(true), 1);
    EXPECT_EQ(LeftRms(Mix(2000)), 0.0);
    Mouse(900, 700, false);
    EXPECT_EQ(LeftRms(Mix(2000)), 0.0);
    Mouse(kAx, kY, false);
    EXPECT_GT(LeftRms(Mix(2000)), 0.05) << "in again after out";
    // Disabled: the state is still followed but nothing plays.
    Mix(9600);
    SetOn(sound, false);
    Mouse(900, 700, false);
    Mouse(kAx, kY, false);
    EXPECT_EQ(LeftRms(Mix(2000)), 0.0);
}

} // namespace ui_play_tests
