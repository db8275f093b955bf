// The interaction components' tests: the event tests' screen and input (UIEventFixture.h) with probes, the
// callback targets that write their labels into one journal, so the order of calls across lists reads
// as one text.
#pragma once

#include <string>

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
};

} // namespace ui_interaction_test
