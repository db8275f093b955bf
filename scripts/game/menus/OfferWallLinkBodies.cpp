// OfferWallLink: the game's link to the offer-wall SDK on the data root. It keeps two placements: the
// requested one, whose content is asked for on a tap (the music muted until it is shown or fails) and shown
// when the request succeeds, and the preloaded one, asked for ahead and shown on a tap when ready. The
// SDK's answers become notices of the scene flow; earned currency (the SDK pays only what the game's
// service signed for, once) is added to the gems.
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::menus;
using zentu::vm::ZentuMethod;
using Link = Game::OfferWallLink;

namespace offer_wall_link
{

// Game data: the placements' names, the objects found by name, the messages, the texts and keys.
constexpr const char* kOfferWallRequestedName = "menu_offers";
constexpr const char* kOfferWallPreloadedName = "bonus_video";
constexpr const char* kOfferWallSoundObject = "SoundManager";
// The scene in which a change of gems is announced. Elsewhere the new count is stored without a
// refresh message.
constexpr const char* kOfferWallMenuScene = "Hub";
constexpr const char* kOfferWallMenuObject = "HubMenu";
// Sent to the menu object after the gems have been stored, so a receiver that reads the count on
// this message finds the new one.
constexpr const char* kOfferWallGemsMessage = "RefreshGems";
constexpr const char* kOfferWallVideoRewardMessage = "GrantFreeGold";
constexpr const char* kOfferWallBusyMessage = "ShowBusy";
// The text under this key is used as a format string, with the earned amount as its one argument,
// so a translation must keep the place for it.
constexpr const char* kOfferWallEarnedKey = "offerwall.earned";
constexpr const char* kOfferWallNotReadyKey = "offerwall.not_ready";
// Joined straight onto the "not ready" text, hence the leading space. It tells a placement without
// offers apart from one whose content is still loading.
constexpr const char* kOfferWallNoContentSuffix = " (no offers right now)";
constexpr const char* kOfferWallNotConnected = "The offer wall is not connected yet. Please try again in a moment.";
// The two pieces enclose the placement's name, and the SDK's error follows: for the requested
// placement and the error "timeout" the text reads "The offers of menu_offers could not be loaded:
// timeout".
constexpr const char* kOfferWallRequestFailedA = "The offers of ";
constexpr const char* kOfferWallRequestFailedB = " could not be loaded: ";
constexpr const char* kOfferWallBalanceFailed = "The offer wall's balance could not be read: ";
constexpr const char* kOfferWallVideoFailed = "The video could not be played: ";
constexpr const char* kOfferWallLogRegistered = "OfferWallLink: handlers added";
constexpr const char* kOfferWallLogUnregistered = "OfferWallLink: handlers removed";
constexpr const char* kOfferWallLogReady = "OfferWallLink: content ready";
constexpr const char* kOfferWallLogNoContent = "OfferWallLink: the ready placement has no content";
constexpr const char* kOfferWallLogShown = "OfferWallLink: content shown";
constexpr const char* kOfferWallLogVideoStart = "OfferWallLink: video started";
constexpr const char* kOfferWallLogVideoComplete = "OfferWallLink: video complete";
constexpr const char* kOfferWallLogConnected = "OfferWallLink: connected";
// Where no service answers (none is configured, or it is down) the game plays on without offers.
constexpr const char* kOfferWallLogNotConnected = "OfferWallLink: no offer-wall service answered; offers are off";
constexpr const char* kOfferWallLogTooMany = "OfferWallLink: the gems would pass the largest amount; nothing added";

// Needs the scene flow object that Start looks up, so Start must have run before a handler or a
// tap gets here.
void OfferWallNotice(Link* self, ManagedString* text)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kNoticeMessage), AsObject(text));
}

// Sends the state itself, not a toggle, so repeating the same value asks for nothing new. A tap on
// the requested placement turns it on; a failed or empty request, or the balance's answer after
// the content is closed, turns it off.
void OfferWallBusy(Link* self, bool shown)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->sceneFlowObject),
                                                          Text(kOfferWallBusyMessage), BoxBool(shown));
}

// Muted by a tap on the requested placement, and unmuted by a failed or empty request or when
// content is dismissed. Showing the content does not unmute it.
void OfferWallMuteMusic(Link* self, bool mute) { self->soundManager->SetMusicMute(mute); }

// The handlers' constructors take the method as a plain integer, so the C++ compiler cannot check
// that a token's method fits the handler type. A token must name a method with exactly the
// parameters of the handler it is passed to.
intptr_t OfferWallMethod(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }

// The thirteen handlers, made afresh for each add or remove (a removal matches the target and the method).
Game::OfferWallHandler* OfferWallPlainOf(Link* self, uint32_t token)
{
    return New_Game_OfferWallHandler_Object_IntPtr(AsObject(self), OfferWallMethod(token));
}
// Serves both the earned currency and the balance answer, since both methods take a text and a
// 32-bit amount. Only the token tells them apart.
Game::OfferWallCurrencyHandler* OfferWallCurrencyOf(Link* self, uint32_t token)
{
    return New_Game_OfferWallCurrencyHandler_Object_IntPtr(AsObject(self), OfferWallMethod(token));
}
// Used for the balance and video failures, whose single argument is the error text.
Game::NativeTextHandler* OfferWallTextOf(Link* self, uint32_t token)
{
    return New_Game_NativeTextHandler_Object_IntPtr(AsObject(self), OfferWallMethod(token));
}
Game::OfferWallPlacementHandler* OfferWallPlacementOf(Link* self, uint32_t token)
{
    return New_Game_OfferWallPlacementHandler_Object_IntPtr(AsObject(self), OfferWallMethod(token));
}

// Add is fixed at compile time, so each instance holds only one of the two lists. The lists must
// name the same events with the same tokens: a handler present only in the first would stay
// attached to the SDK's static events after the link is destroyed.
template <bool Add>
void OfferWallSubscribe(Link* self)
{
    using namespace zentu::gen;
    if constexpr (Add)
    {
        Game::OfferWallSdk::add_RequestSucceeded(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnRequestSuccess_Game_OfferWallPlacement));
        // The only event that passes both a placement and an error, so its handler is built here
        // instead of by one of the helpers above.
        Game::OfferWallSdk::add_RequestFailed(New_Game_OfferWallPlacementErrorHandler_Object_IntPtr(
            AsObject(self),
            OfferWallMethod(kToken_Game_OfferWallLink_OnRequestFailure_Game_OfferWallPlacement_String)));
        Game::OfferWallSdk::add_ContentReady(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentReady_Game_OfferWallPlacement));
        Game::OfferWallSdk::add_ContentShown(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentShow_Game_OfferWallPlacement));
        Game::OfferWallSdk::add_ContentDismissed(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentDismiss_Game_OfferWallPlacement));
        Game::OfferWallSdk::add_CurrencyEarned(
            OfferWallCurrencyOf(self, kToken_Game_OfferWallLink_OnEarnedCurrency_String_Int32));
        Game::OfferWallSdk::add_BalanceReceived(
            OfferWallCurrencyOf(self, kToken_Game_OfferWallLink_OnBalanceResponse_String_Int32));
        Game::OfferWallSdk::add_BalanceFailed(OfferWallTextOf(self, kToken_Game_OfferWallLink_OnBalanceFailure_String));
        Game::OfferWallSdk::add_VideoStarted(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnVideoStart));
        Game::OfferWallSdk::add_VideoFailed(OfferWallTextOf(self, kToken_Game_OfferWallLink_OnVideoError_String));
        Game::OfferWallSdk::add_VideoCompleted(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnVideoComplete));
        Game::OfferWallSdk::add_ConnectSucceeded(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnConnectSuccess));
        Game::OfferWallSdk::add_ConnectFailed(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnConnectFailure));
    }
    else
    {
        Game::OfferWallSdk::remove_RequestSucceeded(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnRequestSuccess_Game_OfferWallPlacement));
        Game::OfferWallSdk::remove_RequestFailed(New_Game_OfferWallPlacementErrorHandler_Object_IntPtr(
            AsObject(self),
            OfferWallMethod(kToken_Game_OfferWallLink_OnRequestFailure_Game_OfferWallPlacement_String)));
        Game::OfferWallSdk::remove_ContentReady(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentReady_Game_OfferWallPlacement));
        Game::OfferWallSdk::remove_ContentShown(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentShow_Game_OfferWallPlacement));
        Game::OfferWallSdk::remove_ContentDismissed(
            OfferWallPlacementOf(self, kToken_Game_OfferWallLink_OnContentDismiss_Game_OfferWallPlacement));
        Game::OfferWallSdk::remove_CurrencyEarned(
            OfferWallCurrencyOf(self, kToken_Game_OfferWallLink_OnEarnedCurrency_String_Int32));
        Game::OfferWallSdk::remove_BalanceReceived(
            OfferWallCurrencyOf(self, kToken_Game_OfferWallLink_OnBalanceResponse_String_Int32));
        Game::OfferWallSdk::remove_BalanceFailed(
            OfferWallTextOf(self, kToken_Game_OfferWallLink_OnBalanceFailure_String));
        Game::OfferWallSdk::remove_VideoStarted(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnVideoStart));
        Game::OfferWallSdk::remove_VideoFailed(OfferWallTextOf(self, kToken_Game_OfferWallLink_OnVideoError_String));
        Game::OfferWallSdk::remove_VideoCompleted(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnVideoComplete));
        Game::OfferWallSdk::remove_ConnectSucceeded(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnConnectSuccess));
        Game::OfferWallSdk::remove_ConnectFailed(OfferWallPlainOf(self, kToken_Game_OfferWallLink_OnConnectFailure));
    }
}

} // namespace offer_wall_link

using namespace offer_wall_link;

// Only the names are set here. RegisterHandlers creates the placements from them later, and the
// objects in the scene are looked up in Start.
void Game_OfferWallLink_ctor(Link* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->requestedPlacementName = Text(kOfferWallRequestedName);
    self->preloadedPlacementName = Text(kOfferWallPreloadedName);
}

void Game_OfferWallLink_Start(Link* self, const ZentuMethod*)
{
    // Both lookups come before the SDK is contacted, because the handlers use these fields as soon
    // as an answer arrives.
    self->sceneFlowObject = FindObject(kSceneFlowObjectName);
    self->soundManager = Cast_Game_SoundManager(zentu::gen::NotNull(FindObject(kOfferWallSoundObject))
                                                    ->GetComponent(TypeObjectOf(zentu::gen::kType_Game_SoundManager)));
    Game::OfferWallSdk::Connect();
    self->RegisterHandlers();
}

// The behaviour's handlers leave the SDK's events before it goes.
void Game_OfferWallLink_OnDestroy(Link* self, const ZentuMethod*) { self->UnregisterHandlers(); }

// The handlers are added before the first content request, so that an answer to it finds them in
// place. A placement that exists already is kept, and the preloaded one's content is then not
// asked for again here.
void Game_OfferWallLink_RegisterHandlers(Link* self, const ZentuMethod*)
{
    Log(Text(kOfferWallLogRegistered));
    OfferWallSubscribe<true>(self);
    if (self->requestedPlacement == nullptr)
        self->requestedPlacement = Game::OfferWallSdk::CreatePlacement(self->requestedPlacementName);
    if (self->preloadedPlacement == nullptr)
    {
        // Only this placement asks for content at once. The requested one waits for a tap, as its
        // request also mutes the music and shows the busy state.
        self->preloadedPlacement = Game::OfferWallSdk::CreatePlacement(self->preloadedPlacementName);
        self->preloadedPlacement->RequestContent();
    }
}

// Only the handlers go. The placements stay in their fields, so a later RegisterHandlers neither
// creates them again nor repeats the preload request.
void Game_OfferWallLink_UnregisterHandlers(Link* self, const ZentuMethod*)
{
    Log(Text(kOfferWallLogUnregistered));
    OfferWallSubscribe<false>(self);
}

// With a connection, a tap only starts the request; the content is opened later by
// OnRequestSuccess. Without one, the player gets a notice and has to tap again, since
// OnConnectSuccess does not resume the tap.
void Game_OfferWallLink_ShowRequestedPlacement(Link* self, const ZentuMethod*)
{
    if (self->requestedPlacement == nullptr)
    {
        self->requestedPlacement = Game::OfferWallSdk::CreatePlacement(self->requestedPlacementName);
        return;
    }
    if (Game::OfferWallSdk::IsConnected())
    {
        self->requestedPlacement->RequestContent();
        // Stays on while the content is open. In the good case the chain is request, success,
        // show, dismiss, balance request, and the balance's answer or failure then ends it.
        OfferWallBusy(self, true);
        OfferWallMuteMusic(self, true);
        return;
    }
    Game::OfferWallSdk::Connect();
    self->RegisterHandlers();
    OfferWallNotice(self, Text(kOfferWallNotConnected));
}

// Unlike the requested placement, this one is shown directly from the tap, with neither the busy
// state nor the muting, because its content should already be loaded.
void Game_OfferWallLink_ShowPreloadedPlacement(Link* self, const ZentuMethod*)
{
    if (self->preloadedPlacement == nullptr)
    {
        self->preloadedPlacement = Game::OfferWallSdk::CreatePlacement(self->preloadedPlacementName);
        return;
    }
    if (Game::OfferWallSdk::IsConnected())
    {
        // Available means there is an offer, ready means it can be shown now. Available and ready
        // shows it, available but not ready gives the plain notice, and not available gives the
        // notice with the suffix, whatever the ready state.
        const bool available = self->preloadedPlacement->IsContentAvailable();
        if (available && self->preloadedPlacement->IsContentReady())
            self->preloadedPlacement->ShowContent();
        else if (available)
            OfferWallNotice(self, Localized(kOfferWallNotReadyKey));
        else
            OfferWallNotice(self, Concat({Localized(kOfferWallNotReadyKey), Text(kOfferWallNoContentSuffix)}));
        return;
    }
    Game::OfferWallSdk::Connect();
    self->RegisterHandlers();
    // The content is asked for again along with the new connection, so that a later tap may find
    // it ready.
    self->preloadedPlacement->RequestContent();
    OfferWallNotice(self, Text(kOfferWallNotConnected));
}

// Runs for both placements. A success can still bring no content, and then nothing will be shown
// or dismissed, so the busy state and the muting must be ended here.
void Game_OfferWallLink_OnRequestSuccess_Game_OfferWallPlacement(Link* self, Game::OfferWallPlacement* placement_,
                                                                 const ZentuMethod*)
{
    if (placement_->IsContentAvailable())
    {
        // Only the requested placement opens by itself. The preloaded one, though its request
        // succeeded too, waits for its tap; opening it here would put a video in front of the
        // player unasked.
        if (SameText(placement_->GetName(), self->requestedPlacementName))
            placement_->ShowContent();
        return;
    }
    OfferWallBusy(self, false);
    OfferWallMuteMusic(self, false);
}

// The busy state and the music are restored before the placement is looked at, so this happens for
// either one. The failure is only logged when the name is the preloaded one and differs from the
// requested one; were both names the same, the player would still be told.
void Game_OfferWallLink_OnRequestFailure_Game_OfferWallPlacement_String(Link* self,
                                                                        Game::OfferWallPlacement* placement_,
                                                                        ManagedString* error_, const ZentuMethod*)
{
    OfferWallBusy(self, false);
    OfferWallMuteMusic(self, false);
    ManagedString* failed =
        Concat({Text(kOfferWallRequestFailedA), placement_->GetName(), Text(kOfferWallRequestFailedB), error_});
    // The preloaded placement's request runs on its own when the link starts: its failure (no service, as on
    // a phone offline) is logged, not shown; a tap on it without content shows its own notice.
    if (SameText(placement_->GetName(), self->preloadedPlacementName) &&
        !SameText(placement_->GetName(), self->requestedPlacementName))
    {
        Log(Concat({Text("OfferWallLink: "), failed}));
        return;
    }
    OfferWallNotice(self, failed);
}

// Only logs and changes no state: ShowPreloadedPlacement asks the placement itself at the tap, so
// it does not depend on this event having come.
void Game_OfferWallLink_OnContentReady_Game_OfferWallPlacement(Link*, Game::OfferWallPlacement* placement_,
                                                               const ZentuMethod*)
{
    Log(Text(kOfferWallLogReady));
    if (!placement_->IsContentAvailable())
        Log(Text(kOfferWallLogNoContent));
}

void Game_OfferWallLink_OnContentShow_Game_OfferWallPlacement(Link*, Game::OfferWallPlacement*, const ZentuMethod*)
{
    Log(Text(kOfferWallLogShown));
}

// The music returns at once, while the busy state is left to the answer of the balance request
// made here. Both OnBalanceResponse and OnBalanceFailure end it.
void Game_OfferWallLink_OnContentDismiss_Game_OfferWallPlacement(Link* self, Game::OfferWallPlacement*,
                                                                 const ZentuMethod*)
{
    OfferWallMuteMusic(self, false);
    Game::OfferWallSdk::RequestCurrencyBalance();
}

// The one handler that changes the gems. The currency's name is ignored, so an amount in any
// currency counts as gems one for one.
void Game_OfferWallLink_OnEarnedCurrency_String_Int32(Link* self, ManagedString*, int32_t amount_, const ZentuMethod*)
{
    OfferWallNotice(
        self, Call_System_String_Format_String_Object(Localized(kOfferWallEarnedKey), AsObject(Decimal(amount_))));
    // Widened to 64 bits before adding, so the sum itself cannot overflow. With 2147483000 gems
    // and 1000 earned it is 2147484000, above the limit of 2147483647, and the count stays at
    // 2147483000.
    const int64_t gems = static_cast<int64_t>(Game::GameState::Gems()) + amount_;
    // A sum beyond the premium currency's range would wrap to a negative count: nothing is added then.
    if (gems > INT32_MAX || gems < INT32_MIN)
    {
        LogWarning(Text(kOfferWallLogTooMany));
        return;
    }
    // After the range check the cast back to 32 bits keeps the value unchanged.
    Game::GameState::set_Gems(static_cast<int32_t>(gems));
    if (SameText(VornaEngine::Application::loadedLevelName(), Text(kOfferWallMenuScene)))
        SendTo(kOfferWallMenuObject, kOfferWallGemsMessage);
}

// The balance is not added to the gems, which grow only through OnEarnedCurrency. The answer
// serves to end the busy state left on since the tap.
void Game_OfferWallLink_OnBalanceResponse_String_Int32(Link* self, ManagedString*, int32_t, const ZentuMethod*)
{
    OfferWallBusy(self, false);
}

// Must end the busy state just as a good answer does, or it would remain after the content was
// closed.
void Game_OfferWallLink_OnBalanceFailure_String(Link* self, ManagedString* error_, const ZentuMethod*)
{
    OfferWallNotice(self, Concat({Text(kOfferWallBalanceFailed), error_}));
    OfferWallBusy(self, false);
}

void Game_OfferWallLink_OnVideoStart(Link*, const ZentuMethod*) { Log(Text(kOfferWallLogVideoStart)); }

void Game_OfferWallLink_OnVideoError_String(Link*, ManagedString* error_, const ZentuMethod*)
{
    SendNotice(Concat({Text(kOfferWallVideoFailed), error_}));
}

// The reward message goes out only on completion; a video that merely started or failed sends
// none. The popup object receives it, not the scene flow.
void Game_OfferWallLink_OnVideoComplete(Link*, const ZentuMethod*)
{
    Log(Text(kOfferWallLogVideoComplete));
    SendTo(kPopupObjectName, kOfferWallVideoRewardMessage);
}

// Sends no request and no notice: the preload request was made when its placement was created, and
// offers are opened by taps.
void Game_OfferWallLink_OnConnectSuccess(Link*, const ZentuMethod*) { Log(Text(kOfferWallLogConnected)); }
void Game_OfferWallLink_OnConnectFailure(Link*, const ZentuMethod*) { Log(Text(kOfferWallLogNotConnected)); }
