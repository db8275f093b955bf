// The interaction components' tests: the event tests' screen and input (UIEventFixture.h) with probes, the
// callback targets that write their labels into one journal, so the order of calls across lists reads
// as one text.
#pragma once

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "LegacyClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "UIEventFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_interaction_test
{
using namespace ui_event_test;
using Probe = Game_InteractionProbe_t;
using DelegateListRef = System_Collections_Generic_List_1_Game_EventDelegate_t*;

inline bool On(void* behaviour) { return Call_VornaEngine_Behaviour_get_enabled(reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour)); }
inline void SetOn(void* behaviour, bool on)
{
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(behaviour), on);
}

class UIInteractionTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        Statics_Game_InteractionProbe()->journal = nullptr;
    }
    Probe* NewProbe(const char* label)
    {
        Probe* p = Add<Probe>(NewGameObject(), "InteractionProbe");
        p->label = Str(label);
        return p;
    }
    // The probe's Record at the end of the list.
    static void AddCall(DelegateListRef list, Probe* p)
    {
        Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
            list, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(p), Str("Record")));
    }
    // The journal since the last call.
    static std::string Journal()
    {
        auto*& j = Statics_Game_InteractionProbe()->journal;
        std::string out = j != nullptr ? Text(j) : std::string();
        j = nullptr;
        return out;
    }

    // ---- for the UIPlayTest and UIPlaySoundTest tests: tweens played by clicks, legacy animations ----
    // The legacy animation's classes, registered after this fixture's.
    static void RegisterPlayClasses()
    {
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_Animation();
    }
    // The test's clips destroyed (before this fixture's tear-down).
    void EndPlay()
    {
        for (AnimationClip* clip : m_AnimClips)
            DestroyObjectImmediate(clip, true);
    }
    // A scale tween from 1 to 2 of that duration and group, switched off until played.
    Game_TweenScale_t* Tween(GameObject& owner, float duration, int32_t group)
    {
        Game_TweenScale_t* t = Add<Game_TweenScale_t>(owner, "TweenScale");
        t->from = V3{1, 1, 1};
        t->to = V3{2, 2, 2};
        t->duration = duration;
        t->groupId = group;
        SetOn(t, false);
        return t;
    }
    float ScaleX(GameObject& g) { return Call_VornaEngine_Transform_get_localScale(TransformOf(g)).x; }
    void Click(float x, float y)
    {
        Mouse(x, y, false);
        Mouse(x, y, true);
        Mouse(x, y, false);
    }
    // A legacy clip of one second.
    AnimationClip* MakeClip(const char* name)
    {
        return MakeLegacyClip(name, 1.0f, m_AnimClips);
    }
    Animation& AddAnimation(GameObject& holder, const char* name)
    {
        auto* animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        animation->m_PlayAutomatically = false;
        animation->m_Animations.emplace_back(MakeClip(name));
        holder.AddComponentInternal(animation);
        return *animation;
    }
    static float TimeOf(Animation& animation, const char* name) { return animation.FindStateByName(name)->GetTime(); }

    std::vector<AnimationClip*> m_AnimClips;
};

} // namespace ui_interaction_test
