// The web client's reply handling as a fuzz target: the first byte picks the handler (registration,
// entry list, settings, coupon check, invite reward, reward code), the rest is the reply text. Each
// handler either returns or ends with a managed error, never a fault; a coupon reply that this client
// cannot verify never grants anything, and an invite grants 30 gems for each listed invite or nothing.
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

} // namespace

std::string FuzzWebReply(Game_OnlineMenuController_t* controller, const uint8_t* data, size_t size)
{
    if (size == 0)
        return "refused: empty";
    const int handler = data[0] % 6;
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
        default:
            Call_Game_OnlineMenuController_ApplyRewardCode_String_Boolean(controller, reply, false);
            break;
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
