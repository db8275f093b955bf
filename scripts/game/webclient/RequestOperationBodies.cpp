// Game.OnlineMenuController's request operations: registration, the entry list, claims, the server's
// settings, coupons, the device report, the invite reward, and the sequences that chain them. A reply
// that is not the JSON these parsers read raises a managed error that ends the operation; a reply longer
// than its kind can need is given up unread. A claim's or a coupon's reward is applied only for the
// service's signature over the pending request's nonce, and once (the record of applied rewards).
//
// Safety rules kept: a reward is applied once: a claim, coupon, invite or reward-code reply grants only with the
// service's signature over the pending request's nonce (and its code, entry, player or record); the nonce is spent
// by the first reply, and the applied reward is recorded in the preferences ("online.applied", the newest 256), so
// the same reward never applies twice even if a nonce comes round again.
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace request_operation_bodies
{

ManagedString* RequestOperationServiceId(Controller* self)
{
    return ElementsOf<ManagedString*>(zentu::gen::NotNull(self->serviceIds))[0];
}

StringTable* NewFields() { return New_System_Collections_Generic_Dictionary_2_String_String(); }
void AddField(StringTable* fields, const char* name, ManagedString* value)
{
    Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(fields, Text(name), value);
}

void SendToMenuScreen(const char* message)
{
    if (VornaEngine::GameObject* screen = MenuScreen(); Alive(screen))
        Call_VornaEngine_GameObject_SendMessage_String(screen, Text(message));
}

ManagedString* NoConnectionText() { return Game::LocalizationManager::Instance()->GetText(Text(kNoConnectionKey)); }

bool RequestOperationFlag(ManagedString* text) { return Call_System_Convert_ToBoolean_String(text); }

// The gate's wait: state 0 checks reachability and starts the request; state 1 waits one more frame.
template <typename Iterator>
bool RunGate(Iterator* self, ManagedString* (*noConnectionText)(), const char* routine)
{
    ZENTU_ITERATOR(self);
    if (VornaEngine::Application::internetReachability() == 0)
    {
        self->m_This->ShowMessage(noConnectionText());
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(StartCoroutineNamed(self->m_This, routine));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

ManagedString* ListNoConnectionText() { return Text(kListNoConnectionText); }

} // namespace request_operation_bodies

using namespace request_operation_bodies;

// --- Registration and the entry list ---

void Game_OnlineMenuController_StartRefreshSequence(Controller* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, kRefreshSequenceRoutine);
}

bool Game_OnlineMenuController_U3CRefreshSequenceU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRefreshSequenceU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    self->m_This->SetBusy(true);
    ZENTU_YIELD(StartCoroutineNamed(self->m_This, kRegistrationGateRoutine));
    // Signed out, the entry list cannot be asked for: the registration step has already told the player
    // (the sign-in alert, or the no-connection text), and asking would tell them a second time.
    if (!self->m_This->HasPlayerId())
    {
        SendToMenuScreen(kShowServerEntries);
        self->m_This->SetBusy(false);
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(StartCoroutineNamed(self->m_This, kEntryListGateRoutine));
    SendToMenuScreen(kShowServerEntries);
    self->m_This->SetBusy(false);
    ZENTU_ITERATOR_END();
}

bool Game_OnlineMenuController_U3CRegistrationGateU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRegistrationGateU3Ec_Iterator_t* self, const ZentuMethod*)
{
    return RunGate(self, &NoConnectionText, kRegistrationRoutine);
}

bool Game_OnlineMenuController_U3CEntryListGateU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CEntryListGateU3Ec_Iterator_t* self, const ZentuMethod*)
{
    return RunGate(self, &ListNoConnectionText, kEntryListRoutine);
}

void Game_OnlineMenuController_ParseRegistrationReply_String(Controller* self, ManagedString* reply_,
                                                             const ZentuMethod*)
{
    Json* reply = ParseReply(reply_);
    self->StoreRegistration(MemberText(reply, kCodeKey), MemberText(reply, kNumberKey));
}

void Game_OnlineMenuController_StoreRegistration_String_String(Controller*, ManagedString* code_,
                                                               ManagedString* number_, const ZentuMethod*)
{
    Game::GameState::set_OnlineCode(code_);
    Game::GameState::set_OnlineNumber(number_ == nullptr ? 0 : Call_System_Convert_ToInt32_String(number_));
}

void Game_OnlineMenuController_ParseEntryList_String(Controller* self, ManagedString* reply_, const ZentuMethod*)
{
    CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Clear(Game::GameState::ServerEntries());
    Json* list = ParseReply(reply_);
    const int32_t count = list->Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Json* element = zentu::gen::NotNull(Call_LitJson_JsonData_get_Item_Int32(list, i));
        ManagedString* texts[6];
        for (int32_t k = 0; k < 6; ++k)
            texts[k] = MemberText(element, kEntryKeys[k]);
        self->AddServerEntry(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    }
    if (VornaEngine::GameObject* screen = MenuScreen(); Alive(screen))
        Call_VornaEngine_GameObject_SendMessage_String(screen, Text(kUpdateEntryNotice));
}

void Game_OnlineMenuController_AddServerEntry_String_String_String_String_String_String(
    Controller*, ManagedString* entryId_, ManagedString* title_, ManagedString* rewardCode_, ManagedString* quantity_,
    ManagedString* lifetime_, ManagedString* note_, const ZentuMethod*)
{
    Game::ServerListEntry entry{};
    Call_Game_ServerListEntry_ctor_Int32(&entry, 0);
    entry.entryId = entryId_;
    entry.title = title_;
    entry.rewardCode = rewardCode_;
    entry.quantity = Call_System_Convert_ToInt32_String(quantity_);
    System::DateTime now = System::DateTime::Now();
    // The lifetime in the reply's number form (a decimal point), not the user's locale's; none is 0 seconds.
    const double lifetime =
        lifetime_ == nullptr ? 0.0
                             : Call_System_Double_Parse_String_System_IFormatProvider(lifetime_, GameNumberCulture());
    entry.expiresAt = now.AddSeconds(lifetime);
    entry.note = note_;
    CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_Add_T(Game::GameState::ServerEntries(), entry);
}

// --- Claims ---

void Game_OnlineMenuController_ClaimEntry_Game_ServerListEntry(Controller* self, Game::ServerListEntry entry_,
                                                               const ZentuMethod*)
{
    // One claim at a time: a second one (a double tap) while one awaits its reply would replace its nonce
    // and selection, and the first, granting reply would be refused.
    if (!IsNullOrEmpty(self->pendingClaimNonce))
    {
        Log(Text(kClaimWaitingText));
        return;
    }
    self->SetBusy(true);
    self->selectedEntry = entry_;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->SendClaim(entry_));
}

bool Game_OnlineMenuController_U3CSendClaimU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CSendClaimU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    {
        ManagedString* code = Game::GameState::OnlineCode();
        if (!owner->HasPlayerId() || IsNullOrEmpty(code))
        {
            Game::GameState::ShowSignInRequiredAlert();
            ZENTU_YIELD_BREAK();
        }
        ManagedString* nonce = Game::OnlineMenuController::MakeNonce();
        ManagedString* stamp = Game::OnlineMenuController::MakeStamp();
        ManagedString* entryId = self->entry.entryId != nullptr ? self->entry.entryId : Text("");
        ManagedString* player = Game::GameCenterLink::PlayerId();
        ManagedString* signature = SignedFields(
            owner, {Text(kSignClaim), RequestOperationServiceId(owner), code, entryId, player, nonce, stamp});
        // The reply must answer this request: its signature covers this nonce, code and entry.
        owner->pendingClaimNonce = nonce;
        owner->pendingClaimCode = code;
        owner->pendingClaimEntry = entryId;
        StringTable* fields = NewFields();
        AddField(fields, kServiceField, RequestOperationServiceId(owner));
        AddField(fields, kCodeField, code);
        AddField(fields, kEntryField, entryId);
        AddField(fields, kPlayerField, player);
        AddField(fields, kNonceField, nonce);
        AddField(fields, kSignatureField, signature);
        AddField(fields, kStampField, stamp);
        owner->PostForm(owner->ServiceUrl(Text(kClaimPath)), fields);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// A claim's ended request: its reply checked against the claim (signed back over the nonce, for the entry
// claimed) and the reward's routine started once; no reply or a failure frees the entry to be claimed again.
void TakeClaimReply(Controller* owner, VornaEngine::WWW* request, ReplyWait state)
{
    if (state == ReplyWait::TooLarge || request->error() != nullptr)
    {
        // No reply to wait on any more: the entry may be claimed again.
        Log(Concat({Text(kClaimFailedPrefix), request->error() != nullptr ? request->error() : Text(kClaimTooLargeText)}));
        owner->pendingClaimNonce = nullptr;
        owner->SetBusy(false);
        owner->ShowMessage(NoConnectionText());
        return;
    }
    // One reply per request: whatever it says, the next one for the same nonce grants nothing.
    ManagedString* nonce = owner->pendingClaimNonce;
    owner->pendingClaimNonce = nullptr;
    ManagedString* result = nullptr;
    ManagedString* signature = nullptr;
    try
    {
        Json* reply = ParseReply(request->text());
        result = MemberText(reply, kResultKey);
        signature = ReplySignature(reply);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        result = nullptr; // a damaged reply: the claim failed as an unanswered one does
    }
    if (!SameText(result, Text(kSuccessText)))
    {
        // Refused or unreadable: the busy indicator goes and the player is told; the entry may be claimed
        // again (the service answers its own claimant again when the first reply was lost).
        Log(Concat({Text(kClaimFailedPrefix), result != nullptr ? result : Text(kClaimUnreadableText)}));
        owner->SetBusy(false);
        // A claim the service refuses as taken is told as such; only a reply that could not be read is a
        // connection's failure.
        owner->ShowMessage(SameText(result, Text(kClaimUsedText)) ? Localized(kClaimUsedKey) : NoConnectionText());
        return;
    }
    const bool answers =
        nonce != nullptr && signature != nullptr && SameText(owner->selectedEntry.entryId, owner->pendingClaimEntry) &&
        SameText(signature, SignedFields(owner, {Text(kSignClaimReply), RequestOperationServiceId(owner),
                                                 owner->pendingClaimCode, owner->pendingClaimEntry, nonce, result}));
    if (!answers)
    {
        Log(Text(kUnverifiedReplyText));
        owner->SetBusy(false);
        owner->ShowMessage(NoConnectionText());
        return;
    }
    if (Game::OnlineMenuController::RecordApplied(
            Concat({Text(kAppliedClaimPrefix), owner->pendingClaimCode, Text(":"), owner->pendingClaimEntry})))
        StartCoroutineNamed(owner, kFinishClaimRoutine);
    else
        owner->SetBusy(false); // applied before: nothing runs that would take the indicator down
}

bool Game_OnlineMenuController_U3CWaitClaimReplyU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CWaitClaimReplyU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    while ((state = PollReply(self->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    TakeClaimReply(owner, self->request, state);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_OnlineMenuController_U3CFinishClaimU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CFinishClaimU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    {
        ManagedString* code = owner->selectedEntry.rewardCode;
        if (code == nullptr)
            ZENTU_YIELD_BREAK();
        // The selection's reward is spent: a second success reply for it grants nothing.
        owner->selectedEntry.rewardCode = nullptr;
        owner->ApplyRewardCode(code, true);
        owner->SetBusy(true);
    }
    ZENTU_YIELD(StartCoroutineNamed(owner, kEntryListGateRoutine));
    if (VornaEngine::GameObject* screen = MenuScreen(); Alive(screen))
    {
        Call_VornaEngine_GameObject_SendMessage_String(screen, Text(kRebuildServerEntries));
        Call_VornaEngine_GameObject_SendMessage_String(screen, Text(kUpdateEntryNotice));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- The server's settings ---

void Game_OnlineMenuController_ParseServerConfig_String(Controller* self, ManagedString* reply_, const ZentuMethod*)
{
    Json* reply = ParseReply(reply_);
    ManagedString* switchText = MemberText(reply, kSwitchKey);
    ManagedString* showText = MemberText(reply, kShowKey);
    Json* ads = Member(reply, kAdsKey);
    ManagedString* networks[2][2];
    for (int32_t n = 0; n < 2; ++n)
    {
        Json* network = Member(ads, kNetworkKeys[n]);
        networks[n][0] = MemberText(network, kEnabledKey);
        networks[n][1] = MemberText(network, kValueKey);
    }
    Json* chance = Member(reply, kChanceKey);
    ManagedString* chanceFlag = MemberText(chance, kEnabledKey);
    ManagedString* chanceValue = MemberText(chance, kValueKey);
    Json* coupon = Member(reply, kCouponKey);
    ManagedString* couponFlag = MemberText(coupon, kEnabledKey);
    Log(kSwitchLog, switchText);
    Log(kShowLog, showText);
    for (int32_t n = 0; n < 2; ++n)
        for (int32_t k = 0; k < 2; ++k)
            Log(kNetworkLogs[n][k], networks[n][k]);
    Log(kChanceLogs[0], chanceFlag);
    Log(kChanceLogs[1], chanceValue);

    // Every value is converted before any is stored, so a reply with one bad value changes nothing.
    const bool serverSwitch = RequestOperationFlag(switchText);
    const int32_t share = Call_System_Convert_ToInt32_String(networks[1][1]);
    const bool rollEnabled = RequestOperationFlag(chanceFlag);
    const int32_t rollPercent = Call_System_Convert_ToInt32_String(chanceValue);
    const bool couponEnabled = RequestOperationFlag(couponFlag);
    ManagedString* couponCode = couponEnabled ? MemberText(coupon, kCouponKey) : nullptr;
    const bool show = RequestOperationFlag(showText);
    Game::GameState::set_ServerSwitch(serverSwitch);
    Game::GameState::set_AdNetworkShare(share);
    self->rollEnabled = rollEnabled;
    self->rollPercent = rollPercent;
    self->autoCouponEnabled = couponEnabled;
    if (couponEnabled)
    {
        Log(kCouponLog, couponCode);
        self->autoCouponCode = couponCode;
    }
    if (SameText(self->platformName, Text(kThirdPlatformText)))
        Game::GameState::set_ServerSwitch(true);
    if (show)
        if (VornaEngine::GameObject* root = VornaEngine::GameObject::Find(Text(kPanelRootName)); Alive(root))
        {
            VornaEngine::Transform* child = root->transform()->Find(Text(kShowOnStartChild));
            SetShown(child->gameObject(), true);
        }
}

// --- Coupons and the device report ---

bool Game_OnlineMenuController_U3CRedeemCouponU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRedeemCouponU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    {
        if (!owner->HasPlayerId())
            ZENTU_YIELD_BREAK();
        owner->lastCouponCode = Text("");
        ManagedString* code = self->code != nullptr ? self->code : Text("");
        StringTable* fields = NewFields();
        AddField(fields, kServiceField, RequestOperationServiceId(owner));
        AddField(fields, kCouponField, code);
        AddField(fields, kPlayerField, Game::GameCenterLink::PlayerId());
        AddField(fields, kPlatformField, owner->platformName);
        ManagedString* player = Game::GameCenterLink::PlayerId();
        ManagedString* language = owner->GetLanguageCode();
        AddField(fields, kLanguageField, language);
        // It grants: signed with a nonce, which the reply's signature must cover.
        ManagedString* nonce = Game::OnlineMenuController::MakeNonce();
        ManagedString* stamp = Game::OnlineMenuController::MakeStamp();
        AddField(fields, kNonceField, nonce);
        AddField(fields, kStampField, stamp);
        AddField(fields, kSignatureField,
                 SignedFields(owner, {Text(kSignCoupon), RequestOperationServiceId(owner), code, player,
                                      owner->platformName, language, nonce, stamp}));
        owner->lastCouponCode = code;
        owner->lastCouponNonce = nonce;
        owner->PostCouponForm(owner->ServiceUrl(Text(kCouponPath)), fields);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_OnlineMenuController_U3CWaitCouponReplyU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CWaitCouponReplyU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    while ((state = PollReply(self->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    if (state == ReplyWait::TooLarge || self->request->error() != nullptr)
        ZENTU_YIELD_BREAK();
    self->m_This->CheckCouponReply(self->request->text());
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The reward only when the result is the success text and the service signed it for the request awaiting
// its reply (its code and nonce); the nonce is spent on the first reply and the code recorded as applied,
// so a repeated reply, or one kept from an earlier redemption, grants nothing.
void Game_OnlineMenuController_CheckCouponReply_String(Controller* self, ManagedString* reply_, const ZentuMethod*)
{
    Json* reply = ParseReply(reply_);
    ManagedString* result = MemberText(reply, kResultKey);
    ManagedString* reward = MemberText(reply, kRewardKey);
    ManagedString* extra = MemberText(reply, kExtraKey);
    ManagedString* signature = MemberText(reply, kSignatureKey);
    ManagedString* nonce = self->lastCouponNonce;
    self->lastCouponNonce = nullptr;
    if (IsNullOrEmpty(self->lastCouponCode) || IsNullOrEmpty(nonce))
        return;
    ManagedString* local = SignedFields(self, {Text(kSignCouponReply), RequestOperationServiceId(self), result,
                                               self->lastCouponCode, reward, extra, nonce});
    if (!SameText(result, Text(kSuccessText)))
        return;
    if (!SameText(local, signature))
    {
        Log(Text(kUnverifiedReplyText));
        return;
    }
    ManagedString* code = self->lastCouponCode;
    self->lastCouponCode = Text("");
    if (Game::OnlineMenuController::RecordApplied(Concat({Text(kAppliedCouponPrefix), code})))
        self->ApplyCouponReward(reward);
}

void Game_OnlineMenuController_ReportDeviceText(Controller* self, const ZentuMethod*)
{
    StringTable* fields = NewFields();
    AddField(fields, kServiceField, RequestOperationServiceId(self));
    ManagedString* device = Statics_Game_GameCenterLink()->DeviceText;
    AddField(fields, kDeviceField, device != nullptr ? device : Text(""));
    AddField(fields, kPlatformField, self->platformName);
    self->PostFormNoReply(self->ServiceUrl(Text(kDevicePath)), fields);
}

bool Game_OnlineMenuController_U3CWaitAndIgnoreU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CWaitAndIgnoreU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    while ((state = PollReply(self->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    if (state == ReplyWait::Done)
        self->request->error();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- Sequences ---

bool Game_OnlineMenuController_U3CRunRefreshAllU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunRefreshAllU3Ec_Iterator_t* self, const ZentuMethod*)
{
    static constexpr const char* kSteps[3] = {kServerConfigRoutine, kSecondRoutine, kThirdRoutine};
    Controller* owner = self->m_This;
    const int32_t state = self->m_State;
    if (state >= 0 && state < 3)
    {
        owner->SetBusy(true);
        return zentu::gen::Yield(self, state + 1, StartCoroutineNamed(owner, kSteps[state]));
    }
    if (state == 3)
    {
        owner->SetBusy(false);
        return zentu::gen::Yield(self, 4, nullptr);
    }
    return zentu::gen::Finish(self);
}

bool Game_OnlineMenuController_U3CRunStartupSequenceU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunStartupSequenceU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    owner->SetBusy(true);
    owner->ReportDeviceText();
    ZENTU_YIELD(StartCoroutineNamed(owner, kServerConfigRoutine));
    owner->SetBusy(true);
    if (owner->autoCouponEnabled)
        ZENTU_YIELD(AsObject(Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(
            owner, Text(kCouponRoutine), AsObject(owner->autoCouponCode))));
    owner->SetBusy(true);
    ZENTU_YIELD(StartCoroutineNamed(owner, kSecondRoutine));
    owner->SetBusy(true);
    ZENTU_YIELD(StartCoroutineNamed(owner, kThirdRoutine));
    if (owner->rollEnabled && owner->rollPercent >= Call_VornaEngine_Random_Range_Int32_Int32(1, 101))
        ZENTU_YIELD(StartCoroutineNamed(owner, kChanceRoutine));
    if (SameText(VornaEngine::Application::loadedLevelName(), Text(kMenuSceneName)))
        SendToMenuScreen(kStartupMenuMessage);
    owner->SetBusy(false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
