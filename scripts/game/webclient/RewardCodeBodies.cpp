// Game.OnlineMenuController's reward codes: "kind_amount" or "kind_id_amount" turned into changes of the
// saved game state and a message, for claims and server grants (the message box), coupons and the codes the
// player redeems (the result panel, its labels written) and invites (30 premium-currency units each, for the
// service's signed reply to the pending request). Amounts are added in checked 32-bit arithmetic: a sum or
// scaled amount beyond the range raises OverflowException before anything changes.
//
// Safety rules kept: reward amounts are added and scaled in checked 32-bit arithmetic (OverflowException before
// anything changes); an invite gives 30 gems per invite.
#include "scripts/game/rules/RuleSupport.h"
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace reward_code_bodies
{

struct RewardCode
{
    ManagedString* kind = nullptr;
    int32_t parts = 0;
    int32_t id = 0;
    int32_t amount = 0;
};

// Split at every underscore; the integers are converted before anything is applied.
RewardCode Split(ManagedString* code)
{
    RewardCode reward;
    if (code == nullptr)
        return reward;
    zentu::vm::ManagedArray* parts = Call_System_String_Split_CharArray(
        reinterpret_cast<System::String*>(code),
        []
        {
            zentu::vm::ManagedArray* separators = zentu::vm::ZentuArrayNewFromElementClass(
                zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), 1);
            ElementsOf<char16_t>(separators)[0] = static_cast<char16_t>(kRewardSeparator);
            return separators;
        }());
    ManagedString** texts = ElementsOf<ManagedString*>(parts);
    reward.parts = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(parts));
    reward.kind = texts[0];
    if (reward.parts == 3)
    {
        reward.id = Call_System_Convert_ToInt32_String(texts[1]);
        reward.amount = Call_System_Convert_ToInt32_String(texts[2]);
    }
    else if (reward.parts == 2)
        reward.amount = Call_System_Convert_ToInt32_String(texts[1]);
    return reward;
}

ManagedString* AmountText(int32_t amount) { return Text(std::to_string(amount)); }

void RewardCodeSend(VornaEngine::GameObject* screen, const char* message)
{
    Call_VornaEngine_GameObject_SendMessage_String(screen, Text(message));
}
void RewardCodeSend(VornaEngine::GameObject* screen, const char* message, ManagedObject* argument)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(screen, Text(message), argument);
}

// Applies one reward of a kind that matched and gives its message; `coupon` chooses the coupon's texts.
// Whether the busy panel is hidden is the caller's (it differs between claims and coupons).
ManagedString* ApplyKind(VornaEngine::GameObject* screen, int32_t kind, const RewardCode& reward, bool coupon)
{
    const int32_t amount = reward.amount;
    auto counted = [&](const char* key) {
        return Concat({Localized(key), Text(kRewardTextSeparator), AmountText(amount)});
    };
    switch (kind)
    {
    case 0:
        Game::GameState::set_Gems(CheckedAdd(Game::GameState::Gems(), amount));
        RewardCodeSend(screen, kGemsMessage);
        return Call_System_String_Format_String_Object(Localized(kOnlineGemsKey), AsObject(AmountText(amount)));
    case 1:
        Game::GameState::set_Gold(CheckedAdd(Game::GameState::Gold(), amount));
        RewardCodeSend(screen, kGoldMessage);
        return counted(kRewardKeys[1]);
    case 2:
        Game::GameState::set_Energy(CheckedAdd(Game::GameState::Energy(), amount));
        RewardCodeSend(screen, kEnergyMessage);
        return counted(kRewardKeys[2]);
    case 3:
        Game::ExpiryTimers::ExtendTimer2(amount);
        return counted(kRewardKeys[3]);
    case 4:
        Game::GameState::set_RewardType10Count(CheckedAdd(Game::GameState::RewardType10Count(), amount));
        return counted(kRewardKeys[4]);
    case 5:
        Game::ExpiryTimers::ExtendTimer3(amount);
        return counted(kRewardKeys[5]);
    case 6:
        Game::ExpiryTimers::ExtendTimer1(amount);
        return counted(kRewardKeys[6]);
    case 7:
    {
        const char* special = amount == 13  ? kSpecialTexts[0]
                              : amount == 8 ? kSpecialTexts[1]
                              : amount == 3 ? kSpecialTexts[2]
                                            : "";
        RewardCodeSend(screen, kSpecialMessage, AsObject(Text(special)));
        return Text(coupon ? kSpecialCouponText : "");
    }
    case 8:
    case 9:
    case 10:
        RewardCodeSend(screen, kUnlockMessage, AsObject(Text(kUnlockValues[kind - 8])));
        return Concat({Text(kUnlockPrefix), Localized(kUnlockKeys[kind - 8])});
    case 11:
    {
        if (reward.parts != 3)
            return Text("");
        auto* pair = New_System_Collections_ArrayList();
        pair->Add(game::rules::BoxInt(reward.id));
        pair->Add(game::rules::BoxInt(amount));
        RewardCodeSend(screen, kItemMessage, AsObject(pair));
        if (!coupon)
            return Text("");
        ManagedString* name = Game::ItemTable::Instance()->GetRecord(reward.id).name;
        if (reward.id >= 101 && reward.id <= 109)
            name = Localized((std::string(kItemNamePrefix) + std::to_string(reward.id)).c_str());
        return Concat({name, Text(kItemTextSeparator), AmountText(amount)});
    }
    default:
        RewardCodeSend(screen, kGrantMessage, game::rules::BoxInt(amount));
        return Text(kGrantCouponText);
    }
}

} // namespace reward_code_bodies

using namespace reward_code_bodies;

int32_t Game_OnlineMenuController_RewardKind_String(ManagedString* kindText_, const ZentuMethod*)
{
    for (int32_t kind = 0; kind < 13; ++kind)
        if (SameText(kindText_, Text(kRewardKinds[kind])))
            return kind;
    return -1;
}

void Game_OnlineMenuController_ApplyRewardCode_String_Boolean(Controller* self, ManagedString* code_, bool scaled_,
                                                              const ZentuMethod*)
{
    ManagedString* message = game::webclient::ApplyRewardCodeText(self, code_, scaled_);
    if (!IsNullOrEmpty(message))
        self->ShowMessage(message);
}

// A reward code redeemed by the player (the code entry): applied as a claim's is, and shown in the result
// panel with its message, the code's title and the footer.
void game::webclient::ShowRedeemedRewardCode(Controller* self, ManagedString* code)
{
    ManagedString* message = ApplyRewardCodeText(self, code, false);
    self->ShowResult(Localized(kRewardCodeTitleKey), message, Localized(kResultFooterKey));
}

ManagedString* game::webclient::ApplyRewardCodeText(Controller* self, ManagedString* code_, bool scaled_)
{
    RewardCode reward = Split(code_);
    if (scaled_)
        reward.amount = CheckedMultiply(reward.amount, self->selectedEntry.quantity);
    VornaEngine::GameObject* screen = zentu::gen::NotNull(MenuScreen());
    RewardCodeSend(screen, kRewardPreMessage);
    ManagedString* message = Text("");
    const int32_t kind = reward.kind != nullptr ? Game::OnlineMenuController::RewardKind(reward.kind) : -1;
    if (kind >= 0)
    {
        if (kind <= 6 || (kind == 11 && reward.parts != 3))
            self->SetBusy(false);
        message = ApplyKind(screen, kind, reward, false);
    }
    return message;
}

void Game_OnlineMenuController_ApplyCouponReward_String(Controller* self, ManagedString* code_, const ZentuMethod*)
{
    const RewardCode reward = Split(code_);
    VornaEngine::GameObject* screen = zentu::gen::NotNull(MenuScreen());
    RewardCodeSend(screen, kRewardPreMessage);
    ManagedString* message = Text("");
    const int32_t kind = reward.kind != nullptr ? Game::OnlineMenuController::RewardKind(reward.kind) : -1;
    // The last kind is not redeemable by coupon.
    if (kind >= 0 && kind < 12)
    {
        if (kind == 3)
            self->SetBusy(false);
        message = ApplyKind(screen, kind, reward, true);
    }
    self->ShowResult(Text(kResultTitleText), message, Localized(kResultFooterKey));
}

void Game_OnlineMenuController_ApplyInviteReward_String(Controller* self, ManagedString* reply_, const ZentuMethod*)
{
    Json* reply = ParseReply(reply_);
    Json* invites = Call_LitJson_JsonData_get_Item_String(reply, Text(kInviteListKey));
    if (invites == nullptr)
        return;
    const int32_t n = invites->Count();
    if (n <= 0)
    {
        self->SetBusy(false);
        return;
    }
    // Granted only for the service's signature over the pending request's nonce, the player and the
    // count; the nonce is spent by the first reply.
    ManagedString* nonce = self->pendingInviteNonce;
    self->pendingInviteNonce = nullptr;
    ManagedString* signature = ReplySignature(reply);
    ManagedString* player = Game::GameCenterLink::PlayerId();
    if (nonce == nullptr || signature == nullptr ||
        !SameText(signature, SignedFields(self, {Text(kSignInviteReply),
                                                 ElementsOf<ManagedString*>(zentu::gen::NotNull(self->serviceIds))[0],
                                                 player != nullptr ? player : Text(""), nonce, AmountText(n)})))
    {
        Log(Text(kUnverifiedReplyText));
        self->SetBusy(false);
        return;
    }
    const int32_t gems = CheckedMultiply(n, kGemsPerInvite);
    const int32_t total = CheckedAdd(Game::GameState::Gems(), gems);
    ManagedString* title = Call_System_String_Format_String_Object(Localized(kInviteTitleKey), AsObject(AmountText(n)));
    ManagedString* message =
        Call_System_String_Format_String_Object(Localized(kOnlineGemsKey), AsObject(AmountText(gems)));
    Game::GameState::set_Gems(total);
    VornaEngine::GameObject* screen = zentu::gen::NotNull(MenuScreen());
    RewardCodeSend(screen, kGemsMessage);
    self->ShowResult(title, message, Localized(kResultFooterKey));
    self->SetBusy(false);
}

// The result panel's three texts, kept on the component and written into the panel's labels (those it has),
// then the panel shown.
void Game_OnlineMenuController_ShowResult_String_String_String(Controller* self, ManagedString* title_,
                                                               ManagedString* message_, ManagedString* footer_,
                                                               const ZentuMethod*)
{
    self->resultTitle = title_;
    self->resultMessage = message_;
    self->resultFooter = footer_;
    ManagedString* texts[3] = {title_, message_, footer_};
    for (int i = 0; i < 3; ++i)
        if (Game::UILabel* label = ComponentIfAny<Game::UILabel>(FindChild(self->resultPanel, kResultLabels[i])))
            SetLabelText(label, texts[i] != nullptr ? texts[i] : Text(""));
    SetShown(self->resultPanel, true);
}
