// The audio source wrapper: its standard events acting with the component's life cycle (start, enable,
// disable), the visible pair's guard, the filters on the other object, subscriptions to a callback field
// of another component attached and detached in order, and a clip source that fails its check.
#include <algorithm>

#include "Runtime/Managers/TagRegistry.h"
#include "SoundManagerFixture.h"
#include "scripts/game/services/ScriptText.h"

namespace
{

using Pro = Game_AudioSourcePro_t;
using Sub = Game_AudioSubscription_t;

class SoundWrapperTest : public SoundManagerTest
{
protected:
    void SetUp() override
    {
        SoundManagerTest::SetUp();
        RegisterDefaultTagsAndLayers();
        NamedScript("AudioSourcePro");
        m_Manager = WithClip(Tone("tone", 500.0, 0.5, 48000));
        m_Manager->debugLog = false;
    }
    // An inactive holder with a silent-on-wake source and the wrapper, which plays the manager's "tone".
    Pro* Wrapper(const char* clipName = "tone")
    {
        GameObject& holder = Made(false);
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(holder, AudioSource::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_Holder = Wrap<Thing>(&holder);
        m_Source = Call_VornaEngine_GameObject_get_audio(m_Holder);
        Call_VornaEngine_AudioSource_set_playOnAwake_Boolean(m_Source, false);
        auto* pro = reinterpret_cast<Pro*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
            m_Holder, game::TypeObjectOf(zentu::gen::kType_Game_AudioSourcePro)));
        EXPECT_NE(pro, nullptr);
        pro->source = m_Source;
        pro->clipSource = 1; // by name
        pro->clipName = game_test::S(clipName);
        return pro;
    }
    static Sub* Standard(Pro* pro, int event, int action)
    {
        Sub* sub = New_Game_AudioSubscription();
        sub->standardEvent = event;
        sub->action = action;
        Call_System_Collections_Generic_List_1_Game_AudioSubscription_Add_T(pro->subscriptions, sub);
        return sub;
    }
    static Sub* Named(Pro* pro, void* component, const char* member, int action)
    {
        Sub* sub = New_Game_AudioSubscription();
        sub->isStandardEvent = false;
        sub->sourceComponent = static_cast<VornaEngine_Component_t*>(component);
        sub->memberName = game_test::S(member);
        sub->action = action;
        Call_System_Collections_Generic_List_1_Game_AudioSubscription_Add_T(pro->subscriptions, sub);
        return sub;
    }
    bool Playing() const { return Call_VornaEngine_AudioSource_get_isPlaying(m_Source); }
    void Stop() const { Call_VornaEngine_AudioSource_Stop(m_Source); }
    void Send(const char* message, void* argument = nullptr) const
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(m_Holder, game_test::S(message),
                                                              static_cast<zentu::vm::ManagedObject*>(argument));
    }
    Thing* Other(int layer, const char* name)
    {
        GameObject& other = Made();
        other.SetName(name);
        Thing* thing = Wrap<Thing>(&other);
        Call_VornaEngine_GameObject_set_layer_Int32(thing, layer);
        return thing;
    }

    Manager* m_Manager = nullptr;
    Thing* m_Holder = nullptr;
    ScriptSource* m_Source = nullptr;
};

constexpr int kPlay = 1, kPlayLooping = 2, kStop = 4;

} // namespace

// Start plays once; enabling plays and disabling stops, again after re-enabling; the clip comes from the
// manager by name and is heard.
TEST_F(SoundWrapperTest, StandardEventsFollowTheLifeCycle)
{
    Pro* pro = Wrapper();
    Standard(pro, 0, kPlay);
    Standard(pro, 9, kPlay);
    Standard(pro, 10, kStop);
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    EXPECT_TRUE(pro->eventsHooked);
    EXPECT_TRUE(pro->eventEnabled0 && pro->eventEnabled9 && pro->eventEnabled10);
    EXPECT_TRUE(Playing()) << "enabled";
    EXPECT_EQ(Call_VornaEngine_AudioSource_get_clip(m_Source), Call_Game_SoundManager_GetClip_String(game_test::S("tone")));
    EXPECT_GT(LeftRms(Mix(960)), 0.1);
    Stop();
    Frame(); // Start
    EXPECT_TRUE(Playing()) << "started";

    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(pro), false);
    EXPECT_FALSE(Playing()) << "disabled";
    EXPECT_FALSE(pro->eventsHooked);
    EXPECT_FALSE(pro->eventEnabled9);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(pro), true);
    EXPECT_TRUE(Playing()) << "enabled again";
}

// The visible pair: the first message plays and sets the guard, so a second one does nothing until the
// other message of the pair clears it.
TEST_F(SoundWrapperTest, TheVisiblePairPlaysOncePerAppearance)
{
    Pro* pro = Wrapper();
    Standard(pro, 1, kPlay);
    Standard(pro, 2, kPlayLooping);
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    EXPECT_FALSE(Playing());
    Send("OnBecameVisible");
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Call_VornaEngine_AudioSource_get_loop(m_Source));
    Stop();
    Send("OnBecameVisible");
    EXPECT_FALSE(Playing()) << "guarded";
    Send("OnBecameInvisible");
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(Call_VornaEngine_AudioSource_get_loop(m_Source));
    Stop();
    Send("OnBecameVisible");
    EXPECT_TRUE(Playing()) << "the guard was cleared";
}

// Filters on the other object of an event, read from the event's first subscription: a layer in the mask
// is ignored, a tag or name outside the lists is ignored; a second subscription of the event has no say.
TEST_F(SoundWrapperTest, FiltersTestTheOtherObject)
{
    Pro* pro = Wrapper();
    Sub* first = Standard(pro, 15, kPlay);
    first->filterLayers = true;
    first->layerMask = 1 << 8;
    first->filterNames = true;
    Call_System_Collections_Generic_List_1_String_Add_T(first->names, game_test::S("rock"));
    Standard(pro, 15, kStop);
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    struct Case
    {
        const char* what;
        int layer;
        const char* name;
        bool plays;
    };
    const Case cases[] = {
        {"layer 8 is ignored", 8, "rock", false},
        {"layer 9 with a listed name plays", 9, "rock", true},
        {"a name not in the list is ignored", 9, "leaf", false},
    };
    for (const Case& c : cases)
    {
        Stop();
        Send("OnParticleCollision", Other(c.layer, c.name));
        EXPECT_EQ(Playing(), c.plays) << c.what;
    }
    // The tag filter with its default list: only objects of the default first tag pass.
    first->filterNames = false;
    first->filterTags = true;
    Stop();
    Send("OnParticleCollision", Other(9, "leaf"));
    EXPECT_TRUE(Playing()) << "untagged object";
}

// Two subscriptions on one callback field of another component: each run of the callback runs both
// actions, the later attached first (stop, then play: the sound ends up playing); disabling the wrapper
// detaches both, so the field is empty again and running nothing plays nothing. A member that names no
// field is refused with an error and attaches nothing.
TEST_F(SoundWrapperTest, NamedCallbacksRunTheActionsInOrderAndDetach)
{
    Pro* pro = Wrapper();
    Sub* play = Named(pro, m_Manager, "fadeInEndCallback", kPlay);
    Sub* stop = Named(pro, m_Manager, "fadeInEndCallback", kStop);
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    EXPECT_TRUE(play->isBound);
    EXPECT_TRUE(stop->isBound);
    ASSERT_NE(m_Manager->fadeInEndCallback, nullptr);
    EXPECT_FALSE(Playing());
    CallVirtual_Game_SoundFinishedCallback_Invoke(m_Manager->fadeInEndCallback);
    EXPECT_TRUE(Playing()) << "stop ran before play";

    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(pro), false);
    EXPECT_FALSE(play->isBound);
    EXPECT_EQ(m_Manager->fadeInEndCallback, nullptr);
    Call_Game_AudioSubscription_Unbind(play); // a second unbind does nothing
    EXPECT_FALSE(play->isBound);

    // A method's name is a member of the component, but not a callback field.
    Pro* other = Wrapper();
    Sub* method = Named(other, m_Manager, "StopMusicFades", kPlay);
    LogCapture log;
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    EXPECT_TRUE(log.Contains("no callback field"));
    EXPECT_FALSE(method->isBound);
}

// A clip name the manager does not know: two errors on wake, and no event acts, not even enable.
TEST_F(SoundWrapperTest, AFailedClipCheckHooksNothing)
{
    LogCapture log;
    Pro* pro = Wrapper("missing");
    Standard(pro, 9, kPlay);
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    EXPECT_TRUE(log.Contains("no clip named missing"));
    EXPECT_TRUE(log.Contains("not valid on"));
    EXPECT_FALSE(pro->eventsHooked);
    EXPECT_FALSE(Playing());
}

// The roll-off and velocity-update kinds reach the engine source both ways; the output and spectrum
// reads are the source's: a 500 Hz tone gives 20 sign changes in 20 ms of output (10 periods) and its
// spectrum of 512 bins over 0 to 24 kHz (46.875 Hz a bin) peaks in the bin nearest 500 / 46.875 = 10.67.
TEST_F(SoundWrapperTest, RollOffVelocityAndAnalysisReadsAreTheSources)
{
    Pro* pro = Wrapper();
    Call_VornaEngine_GameObject_SetActive_Boolean(m_Holder, true);
    for (int32_t kind : {2, 0, 1})
    {
        SCOPED_TRACE(kind);
        Call_Game_AudioSourcePro_set_rolloffMode_VornaEngine_AudioRolloffMode(pro, kind);
        EXPECT_EQ(Call_VornaEngine_AudioSource_get_rolloffMode(m_Source), kind);
        Call_VornaEngine_AudioSource_set_velocityUpdateMode_VornaEngine_AudioVelocityUpdateMode(m_Source, kind);
        EXPECT_EQ(Call_Game_AudioSourcePro_get_velocityUpdateMode(pro), kind);
    }

    Call_Game_AudioSourcePro_Play(pro);
    Mix(4800);
    ManagedArray* wave = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), 960);
    Call_Game_AudioSourcePro_GetOutputData_SingleArray_Int32(pro, wave, 0);
    const float* samples = static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(wave, sizeof(float), 0));
    int changes = 0;
    double energy = 0.0;
    for (int i = 0; i < 960; ++i)
    {
        energy += double(samples[i]) * samples[i];
        if (i > 0 && (samples[i] < 0.0f) != (samples[i - 1] < 0.0f))
            ++changes;
    }
    EXPECT_NEAR(changes, 20, 1);
    EXPECT_GT(energy, 0.0);

    constexpr int kBins = 512;
    ManagedArray* spectrum = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), kBins);
    Call_Game_AudioSourcePro_GetSpectrumData_SingleArray_Int32_VornaEngine_FFTWindow(pro, spectrum, 0, 3); // Hanning
    const float* bins = static_cast<float*>(zentu::vm::ZentuArrayGetElementAddress(spectrum, sizeof(float), 0));
    const int peak = int(std::max_element(bins, bins + kBins) - bins);
    EXPECT_EQ(peak, int(std::lround(500.0 / (24000.0 / kBins))));
}

// The sound tools' field lookup keeps one hidden-field filter for every call; the lookup still finds the
// manager's own callback fields.
TEST_F(SoundWrapperTest, TheCallbackFieldLookupKeepsItsFilter)
{
    System_Type_t* type = game::TypeObjectOf(zentu::gen::kType_Game_SoundManager);
    ManagedArray* first = Call_Game_SoundTools_GetCallbackMembers_System_Type(type);
    auto* filter = Statics_Game_SoundTools()->shownFieldFilter;
    ASSERT_NE(filter, nullptr);
    ManagedArray* second = Call_Game_SoundTools_GetCallbackMembers_System_Type(type);
    EXPECT_EQ(Statics_Game_SoundTools()->shownFieldFilter, filter);
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(first), zentu::vm::ZentuArrayGetLength(second));
    EXPECT_NE(Call_Game_AudioSubscription_FindCallbackMember_VornaEngine_Component_String(
                  reinterpret_cast<VornaEngine_Component_t*>(m_Manager), game_test::S("songEndCallback")),
              nullptr);
}
