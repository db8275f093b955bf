// Game.AdRewardGlue with the two video-ad networks it drives (EngineAdNetwork over the host's video-ad layer;
// SecondAdNetwork: no ads on this player; each keeps what it was asked), Game.MessageRelay, Game.ControlRelay
// and Game.ServiceMessageLog.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace ad_reward_glue_bodies
{

// Compared with the platform number in Start; any other number selects the iOS game id.
constexpr int32_t kAdRewardGlueAndroidPlatform = 11;
constexpr const char* kIosGameId = "1046281";
constexpr const char* kAndroidGameId = "1046282";
constexpr const char* kZoneKey = "rewardedVideo";
constexpr const char* kZonePrefix = "zone.";
// The engine network's placement that rewarded videos play from.
constexpr const char* kDefaultPlacement = "rewardedVideo";
// The sound manager's object, and the message by which the music is muted and unmuted.
constexpr const char* kAdRewardGlueSoundManagerName = game::roles::kSoundManagerObject;
constexpr const char* kAdRewardGlueMusicMuteMessage = "SetMusicMute";
// Receiver A: the menu screen that takes rewards 3 and 4; receiver B, the notice object, takes 5 to 7.
constexpr const char* kReceiverA = game::roles::kMenuScreenObject;
constexpr const char* kAdRewardGlueNoticeMessage = "ShowPopupText";
constexpr const char* kRewardMessages[7] = {"GrantAdReward1", "GrantAdReward2", "GrantAdReward3", "GrantAdReward4",
                                            "GrantAdReward5", "GrantAdReward6", "GrantAdReward7"};
// Sent to the data singletons' parent when neither network has an ad.
constexpr const char* kSharedParentName = game::roles::kPersistentManagerObject;
constexpr const char* kNoAdMessage = "ShowNoAdNotice";
constexpr const char* kFailureText = "The video could not be played to the end.";
constexpr const char* kSkippedKey = "ad.skipped";
constexpr const char* kSecondReadyLog = "Rewarded video ready: ";
constexpr const char* kSecondFinishedLog = "Rewarded video finished";
constexpr const char* kEngineResultLog = "Video ad result: ";
constexpr const char* kControlMessage = "HandleControl";
// The result codes that OnEngineNetworkResult tells apart. They must not be negative, since Poll
// takes a negative number from the host as "no result waiting".
constexpr int32_t kResultFailed = 0;
constexpr int32_t kResultSkipped = 1;
constexpr int32_t kResultFinished = 2;

Game_EngineAdNetwork_StaticFields* Engine() { return Statics_Game_EngineAdNetwork(); }
Game_SecondAdNetwork_StaticFields* Second() { return Statics_Game_SecondAdNetwork(); }

// The object is looked up by name on each call, so no reference to it is held between notices.
VornaEngine::GameObject* NoticeReceiver()
{
    return zentu::gen::NotNull(VornaEngine::GameObject::Find(Game::GameState::PopupObjectName()));
}

void AdRewardGlueSendNotice(ManagedString* text)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(NoticeReceiver(), Text(kAdRewardGlueNoticeMessage),
                                                          AsObject(text));
}

// The overlay is optional: the engine's own object test guards it, so a glue without one still
// finishes its result handling.
void HideOverlay(Game::AdRewardGlue* self)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->BusyOverlay))
        self->BusyOverlay->SetActive(false);
}

} // namespace ad_reward_glue_bodies

using namespace ad_reward_glue_bodies;

ZENTU_DELEGATE_CTOR(Game_AdShowResultHandler)
void Game_AdShowResultHandler_Invoke_Int32(Game::AdShowResultHandler* self, int32_t result_, const ZentuMethod*)
{
    // The result is passed along the whole delegate chain, so more than one handler may hear the
    // same answer.
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}
ZENTU_DELEGATE_CTOR(Game_VideoFinishedHandler)
void Game_VideoFinishedHandler_Invoke_Boolean(Game::VideoFinishedHandler* self, bool shown_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), shown_);
}

void Game_AdShowOptions_ctor(Game::AdShowOptions* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

// ---- the engine maker's network ----

void Game_EngineAdNetwork_cctor(const ZentuMethod*)
{
    // The starting state: not initialised, no ad, nothing shown, so a result that arrives before
    // the first Show finds no options and is dropped.
    Engine()->GameId = Text("");
    Engine()->TestMode = false;
    Engine()->Initialized = false;
    Engine()->AdAvailable = false;
    Engine()->ShowCount = 0;
    Engine()->LastOptions = nullptr;
}

// The settings are kept in the static fields before the host is told, so they can be read back
// whatever the host does with them. Initialized opens the gate in IsReady.
void Game_EngineAdNetwork_Initialize_String_Boolean(ManagedString* gameId_, bool testMode_, const ZentuMethod*)
{
    Engine()->GameId = gameId_;
    Engine()->TestMode = testMode_;
    Engine()->Initialized = true;
    Game::EngineAdNetwork::HostInitialize(gameId_, testMode_);
}

bool Game_EngineAdNetwork_IsReady(const ZentuMethod*)
{
    // Before Initialize the answer is false even if AdAvailable is set, and the host isn't asked.
    // Once initialised, AdAvailable alone is enough and the host is again not asked.
    return Engine()->Initialized && (Engine()->AdAvailable || Game::EngineAdNetwork::HostIsReady());
}

// The host's loaded ad plays; an ad a test made ready is answered by the test (DeliverResult).
void Game_EngineAdNetwork_Show_Game_AdShowOptions(Game::AdShowOptions* options_, const ZentuMethod*)
{
    ++Engine()->ShowCount;
    // The options are kept because the result comes later, through DeliverResult. A second Show
    // replaces them, so a late result of the first goes to the callback of the second.
    Engine()->LastOptions = options_;
    if (!Engine()->AdAvailable)
        Game::EngineAdNetwork::HostShow(Text(kDefaultPlacement));
}

// Takes every waiting result in one call, not one a frame. If the host holds 2 and then 0, both
// are delivered in that order before the loop stops on a negative number.
void Game_EngineAdNetwork_Poll(const ZentuMethod*)
{
    for (int32_t result = Game::EngineAdNetwork::HostTakeResult(); result >= 0;
         result = Game::EngineAdNetwork::HostTakeResult())
        Game::EngineAdNetwork::DeliverResult(result);
}

void Game_EngineAdNetwork_DeliverResult_Int32(int32_t result_, const ZentuMethod*)
{
    // LastOptions stays set after delivery, so a second result reaches the same callback; it is
    // the glue's cleared PendingReward that keeps it from granting twice.
    Game::AdShowOptions* options = Engine()->LastOptions;
    if (options != nullptr && options->resultCallback != nullptr)
        options->resultCallback->Invoke(result_);
}

// ---- the second network ----

void Game_SecondAdNetwork_cctor(const ZentuMethod*)
{
    // One slot for the whole network, not one per zone or per caller.
    Second()->FinishedCallback = nullptr;
    Second()->VideoAvailable = false;
    Second()->LastPlayedZone = Text("");
    Second()->PlayCount = 0;
}

// The zone key gets a fixed prefix: "rewardedVideo" becomes "zone.rewardedVideo".
ManagedString* Game_SecondAdNetwork_GetZoneId_String(ManagedString* zoneKey_, const ZentuMethod*)
{
    return Concat({Text(kZonePrefix), zoneKey_});
}

// The zone is ignored: one flag answers for every zone.
bool Game_SecondAdNetwork_IsVideoAvailable_String(ManagedString*, const ZentuMethod*)
{
    return Second()->VideoAvailable;
}

// Only keeps the zone and counts the call. The end of the video is reported separately, through
// DeliverFinished.
void Game_SecondAdNetwork_PlayVideo_String(ManagedString* zoneId_, const ZentuMethod*)
{
    Second()->LastPlayedZone = zoneId_;
    ++Second()->PlayCount;
}

void Game_SecondAdNetwork_DeliverFinished_Boolean(bool shown_, const ZentuMethod*)
{
    if (Second()->FinishedCallback != nullptr)
        Second()->FinishedCallback->Invoke(shown_);
}

// ---- the glue ----

// GameState.AdNetworkShare (90 until the server's settings set it) is the web client's (webclient/).

void Game_AdRewardGlue_ctor(Game::AdRewardGlue* self, const ZentuMethod*)
{
    self->IosGameId = Text(kIosGameId);
    self->AndroidGameId = Text(kAndroidGameId);
    self->GameId = Text("");
    self->ZoneKey = Text(kZoneKey);
    // Created here because Start hangs the result callback on this object and ShowRewardAd passes
    // the same one to each Show.
    self->ShowOptions = New_Game_AdShowOptions();
    self->PendingReward = 0;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Must run before the first ShowRewardAd: it picks the game id, finds the sound object and
// connects both networks' answers to this object.
void Game_AdRewardGlue_Start(Game::AdRewardGlue* self, const ZentuMethod*)
{
    self->GameId =
        VornaEngine::Application::platform() == kAdRewardGlueAndroidPlatform ? self->AndroidGameId : self->IosGameId;
    self->Sound = VornaEngine::GameObject::Find(Text(kAdRewardGlueSoundManagerName));
    Game::EngineAdNetwork::Initialize(self->GameId, true);
    // The callback is bound to this object by method token. A host result then travels from Update
    // through Poll and DeliverResult to OnEngineNetworkResult.
    zentu::gen::NotNull(self->ShowOptions)->resultCallback = New_Game_AdShowResultHandler_Object_IntPtr(
        AsObject(self), MethodOfToken(zentu::gen::kToken_Game_AdRewardGlue_OnEngineNetworkResult_Int32));
    // The callback is assigned, not combined with an earlier one, so the glue that started last
    // receives the second network's answers.
    Statics_Game_SecondAdNetwork()->FinishedCallback = New_Game_VideoFinishedHandler_Object_IntPtr(
        AsObject(self), MethodOfToken(zentu::gen::kToken_Game_AdRewardGlue_OnSecondNetworkFinished_Boolean));
}

// Results held by the host are fetched by this poll each frame; without it they would never reach
// the glue, the overlay would stay up and no reward would be routed.
void Game_AdRewardGlue_Update(Game::AdRewardGlue*, const ZentuMethod*) { Game::EngineAdNetwork::Poll(); }

// The flag is boxed because a message argument travels as an object. Sound is set in Start, so
// this can't be used earlier.
void Game_AdRewardGlue_SetMusicMute_Boolean(Game::AdRewardGlue* self, bool mute_, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->Sound),
                                                          Text(kAdRewardGlueMusicMuteMessage), BoxedBool(mute_));
}

// Asking and playing are one step: a true result means the video has been started and the music
// muted, and OnSecondNetworkFinished must undo the mute. On false nothing has changed, so the
// caller may go on to the other network.
bool Game_AdRewardGlue_TrySecondNetwork(Game::AdRewardGlue* self, const ZentuMethod*)
{
    ManagedString* zone = Game::SecondAdNetwork::GetZoneId(self->ZoneKey);
    const bool ready = Game::SecondAdNetwork::IsVideoAvailable(zone);
    if (ready)
    {
        Game::SecondAdNetwork::PlayVideo(zone);
        self->SetMusicMute(true);
    }
    Log(Concat({Text(kSecondReadyLog), Text(ready ? "True" : "False")}));
    return ready;
}

void Game_AdRewardGlue_ShowRewardAd_Int32(Game::AdRewardGlue* self, int32_t kind_, const ZentuMethod*)
{
    // The networks report only how the ad ended, not what it was for, so the kind is kept here
    // until an answer takes it. A new request replaces a kind still waiting.
    self->PendingReward = kind_;
    // The draw decides which network is tried first. With a share of 90, a draw of 95 tries the
    // second network first, while a draw of 90 goes to the engine network, since the test is
    // strict. A share of 100 or more leaves the second network as fallback alone.
    const int32_t draw = Call_VornaEngine_Random_Range_Int32_Int32(1, 100);
    // The order of the two conditions matters: TrySecondNetwork starts a video as a side effect,
    // so it may run only after the draw has chosen it.
    if (Game::GameState::AdNetworkShare() < draw && self->TrySecondNetwork())
        return;
    if (Game::EngineAdNetwork::IsReady())
    {
        // The overlay goes up before the ad is shown, and the result handlers take it down again
        // whatever the outcome.
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->BusyOverlay))
            self->BusyOverlay->SetActive(true);
        Game::EngineAdNetwork::Show(self->ShowOptions);
        return;
    }
    // The fallback when the engine network has nothing. After a draw above the share this is the
    // second time the same network is asked.
    if (self->TrySecondNetwork())
        return;
    Call_VornaEngine_GameObject_SendMessage_String(FindRequired(kSharedParentName), Text(kNoAdMessage));
}

// Kinds 1 and 2 go to this object, 3 and 4 to receiver A, 5 to 7 to the notice object; others route nothing.
void Game_AdRewardGlue_RouteReward_Int32(Game::AdRewardGlue* self, int32_t kind_, const ZentuMethod*)
{
    // Keeps the index into the seven messages within 0 to 6. It also absorbs kind 0, the cleared
    // PendingReward, which is how a repeated answer ends without a grant.
    if (kind_ < 1 || kind_ > 7)
        return;
    // Kinds count from 1 and the array from 0: kind 3 takes element 2, "GrantAdReward3", and goes
    // to receiver A.
    ManagedString* message = Text(kRewardMessages[kind_ - 1]);
    if (kind_ <= 2)
        Call_VornaEngine_Component_SendMessage_String(self, message);
    else if (kind_ <= 4)
        Call_VornaEngine_GameObject_SendMessage_String(FindRequired(kReceiverA), message);
    else
        Call_VornaEngine_GameObject_SendMessage_String(NoticeReceiver(), message);
}

// The pending kind is taken and cleared before it is routed: a second answer to the same ad, or an answer
// after a failed routing, grants nothing more.
void Game_AdRewardGlue_GrantPendingReward(Game::AdRewardGlue* self, const ZentuMethod*)
{
    // This path needs no network result. It leaves the music as it is, unlike
    // OnSecondNetworkFinished.
    const int32_t kind = self->PendingReward;
    self->PendingReward = 0;
    HideOverlay(self);
    self->RouteReward(kind);
}

void Game_AdRewardGlue_OnSecondNetworkFinished_Boolean(Game::AdRewardGlue* self, bool shown_, const ZentuMethod*)
{
    Log(Text(kSecondFinishedLog));
    const int32_t kind = self->PendingReward;
    // Cleared before any message is sent, so a handler that asks for another ad during routing
    // sets a new kind that isn't wiped afterwards.
    self->PendingReward = 0;
    HideOverlay(self);
    // Undoes the mute made by TrySecondNetwork, for a completed and a broken-off video alike, and
    // before the reward or notice goes out.
    self->SetMusicMute(false);
    if (shown_)
        self->RouteReward(kind);
    else
        AdRewardGlueSendNotice(Text(kFailureText));
}

// Only the finished code routes the reward; failed and skipped each send a notice, and the kind is
// lost. Any other code still clears the kind and hides the overlay but says nothing. The music
// isn't touched, because the engine network's path never muted it.
void Game_AdRewardGlue_OnEngineNetworkResult_Int32(Game::AdRewardGlue* self, int32_t result_, const ZentuMethod*)
{
    Log(Concat({Text(kEngineResultLog), DecimalText(result_)}));
    const int32_t kind = self->PendingReward;
    self->PendingReward = 0;
    HideOverlay(self);
    if (result_ == kResultFailed)
        AdRewardGlueSendNotice(Text(kFailureText));
    else if (result_ == kResultSkipped)
        AdRewardGlueSendNotice(Game::LocalizationManager::Instance()->GetText(Text(kSkippedKey)));
    else if (result_ == kResultFinished)
        self->RouteReward(kind);
}

// ---- relays ----

void Game_MessageRelay_ctor(Game::MessageRelay* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// The caller's text is the name of the method to run on the target, passed on unchanged and
// without an argument.
void Game_MessageRelay_Relay_String(Game::MessageRelay* self, ManagedString* methodName_, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String(self->Target, methodName_);
}

void Game_ControlRelay_ctor(Game::ControlRelay* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_ControlRelay_Relay_Int32(Game::ControlRelay* self, int32_t code_, const ZentuMethod*)
{
    // Each receiver is tested by itself, so a missing hero doesn't keep the code from the battle
    // character. With both present both get it, the hero first.
    for (VornaEngine::Component* receiver : {self->Hero, self->BattleCharacter})
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(receiver))
            Call_VornaEngine_Component_SendMessage_String_Object(receiver, Text(kControlMessage), BoxedInt(code_));
}

// ---- the message log ----

namespace ad_reward_glue_bodies
{
// An entry is the object's name, ">" and the text: Ping on an object named "Hero" is kept as
// "Hero>Ping". The name shows which object a message reached.
void AdRewardGlueKeep(Game::ServiceMessageLog* self, ManagedString* text)
{
    ManagedString* owner = self->gameObject()->name();
    CallVirtual_System_Collections_ArrayList_Add_Object(Statics_Game_ServiceMessageLog()->entries,
                                                        AsObject(Concat({owner, Text(">"), text})));
}
} // namespace ad_reward_glue_bodies

void Game_ServiceMessageLog_cctor(const ZentuMethod*)
{
    // One list is shared by all instances of the log, so entries from different objects stand in
    // the order in which they arrived.
    Statics_Game_ServiceMessageLog()->entries = New_System_Collections_ArrayList();
}
void Game_ServiceMessageLog_ctor(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// The methods from here on bear the names of the messages the glue and the relays send, since
// SendMessage finds its target by name. Renaming one would stop it from receiving that message,
// while its text would still look right.
void Game_ServiceMessageLog_GrantAdReward1(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward1"));
}
void Game_ServiceMessageLog_GrantAdReward2(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward2"));
}
void Game_ServiceMessageLog_GrantAdReward3(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward3"));
}
void Game_ServiceMessageLog_GrantAdReward4(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward4"));
}
void Game_ServiceMessageLog_GrantAdReward5(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward5"));
}
void Game_ServiceMessageLog_GrantAdReward6(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward6"));
}
void Game_ServiceMessageLog_GrantAdReward7(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("GrantAdReward7"));
}
void Game_ServiceMessageLog_ShowNoAdNotice(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("ShowNoAdNotice"));
}
// The argument is kept after a colon, so muting and unmuting leave different entries.
void Game_ServiceMessageLog_SetMusicMute_Boolean(Game::ServiceMessageLog* self, bool mute_, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text(mute_ ? "SetMusicMute:True" : "SetMusicMute:False"));
}
// Code 4 is kept as "HandleControl:4".
void Game_ServiceMessageLog_HandleControl_Int32(Game::ServiceMessageLog* self, int32_t code_, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Concat({Text("HandleControl:"), DecimalText(code_)}));
}
void Game_ServiceMessageLog_Ping(Game::ServiceMessageLog* self, const ZentuMethod*)
{
    AdRewardGlueKeep(self, Text("Ping"));
}
