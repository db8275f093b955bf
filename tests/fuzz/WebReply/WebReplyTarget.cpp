// The web client's reply handling as a fuzz target: the first byte picks the handler (registration,
// entry list, settings, coupon check, invite reward, reward code, top list, reward-code reply), the rest
// is the reply text. Each handler either returns or ends with a managed error, never a fault; a coupon
// reply that this client cannot verify never grants anything, an invite grants 30 gems for each listed
// invite or nothing, and a reward-code reply handled twice grants at most once.
#include "tests/fuzz/WebReply/WebReplyTarget.h"

#include <cstdlib>
#include <string>

#include "Game.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "tests/support/ManagedExceptions.h"

namespace
{

std::string Utf8(zentu::vm::ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>"); }

// Runs a coroutine's steps at once (its waits are not waited for), at most 16 of them.
void RunSteps(zentu::vm::ManagedObject* routine)
{
    for (int i = 0; i < 16 && CallInterface_System_Collections_IEnumerator_MoveNext(routine); ++i)
    {
    }
}

} // namespace

std::string FuzzWebReply(Game_OnlineMenuController_t* controller, const uint8_t* data, size_t size)
{
    if (size == 0)
        return "refused: empty";
    const int handler = data[0] % 8;
    zentu::vm::ManagedString* reply =
        zentu::vm::ZentuApiStringNewLen(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
    Call_Game_GameState_set_Gems_Int32(30);
    Call_Game_GameState_set_OnlineCode_String(zentu::vm::ZentuApiStringNew(""));
    CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Clear(Call_Game_GameState_get_ServerEntries());
    controller->lastCouponCode = zentu::vm::ZentuApiStringNew("SPRING-1");
    const std::string raised = test_support::RaisedClassBy([&] {
        switch (handler)
        {
        case 0:
            Call_Game_OnlineMenuController_ParseRegistrationReply_String(controller, reply);
            break;
        case 1:
            Call_Game_OnlineMenuController_ParseEntryList_String(controller, reply);
            break;
        case 2:
            Call_Game_OnlineMenuController_ParseServerConfig_String(controller, reply);
            break;
        case 3:
            Call_Game_OnlineMenuController_CheckCouponReply_String(controller, reply);
            break;
        case 4:
            Call_Game_OnlineMenuController_ApplyInviteReward_String(controller, reply);
            break;
        case 5:
            Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(controller, reply, false);
            break;
        case 6:
            RunSteps(Call_Game_OnlineMenuController_ShowTopList_String(controller, reply));
            break;
        default:
        {
            // The reply answers a request for this code; handled a second time it must grant nothing.
            controller->pendingRewardCode = zentu::vm::ZentuApiStringNew("SEED-1");
            RunSteps(Call_Game_OnlineMenuController_OnRewardCodeReply_String(controller, reply));
            const int32_t once = Call_Game_GameState_get_Gems();
            test_support::RaisedClassBy(
                [&] { RunSteps(Call_Game_OnlineMenuController_OnRewardCodeReply_String(controller, reply)); });
            if (Call_Game_GameState_get_Gems() != once)
                std::abort(); // a reward-code reply granted twice
            break;
        }
        }
    });
    const int32_t gems = Call_Game_GameState_get_Gems();
    if (handler == 3 && gems != 30)
        std::abort(); // an unverifiable coupon reply granted something
    if (handler == 4 && (gems < 30 || (gems - 30) % 30 != 0))
        std::abort(); // an invite reply granted something else than 30 per invite
    const int32_t entries =
        CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(Call_Game_GameState_get_ServerEntries());
    const std::string state = "gems " + std::to_string(gems) + ", code '" + Utf8(Call_Game_GameState_get_OnlineCode()) +
                              "', entries " + std::to_string(entries);
    return (raised.empty() ? "accepted: " : "refused (" + raised + "): ") + state;
}
