// Game.OfferWallSdk and its placements: calls into the platform's offer-wall kit, and the kit's answers
// raised as the SDK's static events by the pump on the SDK's persistent object.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace offer_wall_sdk_bodies
{

constexpr const char* kOfferWallPumpObject = "OfferWallSdk";
// A setting: the game's service at another address than the web client's (local play and sessions).
constexpr const char* kOfferWallServerSetting = "VORNA_GAME_SERVER";
// The web client's record of applied rewards holds each paid award under this prefix.
constexpr const char* kOfferWallAppliedPrefix = "offerwall:";
constexpr const char* kOfferWallPaidBefore = "OfferWallSdk: the award was paid before: ";

// The kit's event kinds, as its natives number them.
enum OfferWallKind : int32_t
{
    kConnectSuccess = 1,
    kConnectFailure,
    kBalanceResponse,
    kBalanceFailure,
    kEarnedCurrency,
    kVideoStart,
    kVideoError,
    kVideoComplete,
    kRequestSuccess,
    kRequestFailure,
    kContentReady,
    kContentShow,
    kContentDismiss,
};

Game_OfferWallSdk_StaticFields* OfferWallStatics() { return Statics_Game_OfferWallSdk(); }
Game::OfferWallHandler* OfferWallCastPlain(ManagedObject* o) { return Cast_Game_OfferWallHandler(o); }
Game::OfferWallCurrencyHandler* OfferWallCastCurrency(ManagedObject* o)
{
    return Cast_Game_OfferWallCurrencyHandler(o);
}
Game::NativeTextHandler* OfferWallCastText(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }
Game::OfferWallPlacementHandler* OfferWallCastPlacement(ManagedObject* o)
{
    return Cast_Game_OfferWallPlacementHandler(o);
}
Game::OfferWallPlacementErrorHandler* OfferWallCastPlacementError(ManagedObject* o)
{
    return Cast_Game_OfferWallPlacementErrorHandler(o);
}

Game::OfferWallPlacement* OfferWallPlacementOfHandle(int32_t handle)
{
    System::Collections::ArrayList* placements = OfferWallStatics()->s_Placements;
    if (placements == nullptr || handle < 1 || handle > placements->Count())
        return nullptr;
    return Cast_Game_OfferWallPlacement(placements->get_Item(handle - 1));
}

// Handlers may leave or join while they run: the chain read before the call is the one invoked.
void OfferWallRaisePlain(Game::OfferWallHandler* handlers)
{
    if (handlers != nullptr)
        handlers->Invoke();
}
void OfferWallRaiseText(Game::NativeTextHandler* handlers, ManagedString* text)
{
    if (handlers != nullptr)
        handlers->Invoke(text);
}
void OfferWallRaiseCurrency(Game::OfferWallCurrencyHandler* handlers, ManagedString* name, int32_t amount)
{
    if (handlers != nullptr)
        handlers->Invoke(name, amount);
}
void OfferWallRaisePlacement(Game::OfferWallPlacementHandler* handlers, Game::OfferWallPlacement* placement)
{
    if (handlers != nullptr && placement != nullptr)
        handlers->Invoke(placement);
}

} // namespace offer_wall_sdk_bodies

using namespace offer_wall_sdk_bodies;

ZENTU_DELEGATE_CTOR(Game_OfferWallHandler)
void Game_OfferWallHandler_Invoke(Game::OfferWallHandler* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_OfferWallCurrencyHandler)
void Game_OfferWallCurrencyHandler_Invoke_String_Int32(Game::OfferWallCurrencyHandler* self,
                                                       ManagedString* currencyName_, int32_t amount_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), currencyName_, amount_);
}
ZENTU_DELEGATE_CTOR(Game_OfferWallPlacementHandler)
void Game_OfferWallPlacementHandler_Invoke_Game_OfferWallPlacement(Game::OfferWallPlacementHandler* self,
                                                                   Game::OfferWallPlacement* placement_,
                                                                   const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), placement_);
}
ZENTU_DELEGATE_CTOR(Game_OfferWallPlacementErrorHandler)
void Game_OfferWallPlacementErrorHandler_Invoke_Game_OfferWallPlacement_String(
    Game::OfferWallPlacementErrorHandler* self, Game::OfferWallPlacement* placement_, ManagedString* error_,
    const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), placement_, error_);
}

// --- Placements ---

void Game_OfferWallPlacement_ctor_Int32_String(Game::OfferWallPlacement* self, int32_t handle_, ManagedString* name_,
                                               const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->handle = handle_;
    self->name = name_;
}
ManagedString* Game_OfferWallPlacement_GetName(Game::OfferWallPlacement* self, const ZentuMethod*)
{
    return self->name;
}
void Game_OfferWallPlacement_RequestContent(Game::OfferWallPlacement* self, const ZentuMethod*)
{
    Game::OfferWallSdk::NativeRequestContent(self->handle);
}
void Game_OfferWallPlacement_ShowContent(Game::OfferWallPlacement* self, const ZentuMethod*)
{
    Game::OfferWallSdk::NativeShowContent(self->handle);
}
bool Game_OfferWallPlacement_IsContentAvailable(Game::OfferWallPlacement* self, const ZentuMethod*)
{
    return Game::OfferWallSdk::NativeIsContentAvailable(self->handle);
}
bool Game_OfferWallPlacement_IsContentReady(Game::OfferWallPlacement* self, const ZentuMethod*)
{
    return Game::OfferWallSdk::NativeIsContentReady(self->handle);
}

// --- The SDK ---

void Game_OfferWallSdk_cctor(const ZentuMethod*)
{
    OfferWallStatics()->s_Placements = New_System_Collections_ArrayList();
}

void Game_OfferWallSdk_Connect(const ZentuMethod*)
{
    Game_OnlineMenuController_StaticFields* web = Statics_Game_OnlineMenuController();
    ManagedString* player = Game::GameCenterLink::PlayerId();
    if (IsNullOrEmpty(player))
        player = Game::GameCenterLink::PlaceholderId();
    ManagedString* server = System::Environment::GetEnvironmentVariable(Text(kOfferWallServerSetting));
    Game::OfferWallSdk::NativeConfigure(IsNullOrEmpty(server) ? web->ServerAddress : server, player,
                                        web->ConfiguredKey);
    if (VornaEngine::GameObject::Find(Text(kOfferWallPumpObject)) == nullptr)
    {
        VornaEngine::GameObject* holder = New_VornaEngine_GameObject_String(Text(kOfferWallPumpObject));
        Call_VornaEngine_GameObject_AddComponent_System_Type(holder,
                                                             TypeObjectOf(zentu::gen::kType_Game_OfferWallEventPump));
        VornaEngine::Object::DontDestroyOnLoad(holder);
    }
    Game::OfferWallSdk::NativeConnect();
}

bool Game_OfferWallSdk_get_IsConnected(const ZentuMethod*) { return Game::OfferWallSdk::NativeIsConnected(); }

Game::OfferWallPlacement* Game_OfferWallSdk_CreatePlacement_String(ManagedString* name_, const ZentuMethod*)
{
    const int32_t handle = Game::OfferWallSdk::NativeCreatePlacement(zentu::gen::NotNull(name_));
    Game::OfferWallPlacement* placement = New_Game_OfferWallPlacement_Int32_String(handle, name_);
    OfferWallStatics()->s_Placements->Add(AsObject(placement));
    return placement;
}

void Game_OfferWallSdk_RequestCurrencyBalance(const ZentuMethod*) { Game::OfferWallSdk::NativeRequestBalance(); }
void Game_OfferWallSdk_CloseContent(const ZentuMethod*) { Game::OfferWallSdk::NativeCloseContent(); }

void Game_OfferWallSdk_DeliverEvents(const ZentuMethod*)
{
    for (int32_t kind = Game::OfferWallSdk::NativeNextEvent(); kind != 0; kind = Game::OfferWallSdk::NativeNextEvent())
    {
        Game_OfferWallSdk_StaticFields* sdk = OfferWallStatics();
        ManagedString* text = Game::OfferWallSdk::NativeEventText();
        const int32_t amount = Game::OfferWallSdk::NativeEventAmount();
        Game::OfferWallPlacement* placement = OfferWallPlacementOfHandle(Game::OfferWallSdk::NativeEventPlacement());
        switch (kind)
        {
        case kConnectSuccess:
            OfferWallRaisePlain(sdk->s_ConnectSucceeded);
            break;
        case kConnectFailure:
            OfferWallRaisePlain(sdk->s_ConnectFailed);
            break;
        case kBalanceResponse:
            OfferWallRaiseCurrency(sdk->s_BalanceReceived, text, amount);
            break;
        case kBalanceFailure:
            OfferWallRaiseText(sdk->s_BalanceFailed, text);
            break;
        case kEarnedCurrency:
        {
            // The kit raises only what the service signed for this process's claim; the save's record keeps
            // an award from paying again in a later run.
            ManagedString* award = Game::OfferWallSdk::NativeEventAward();
            if (!Game::OnlineMenuController::RecordApplied(Concat({Text(kOfferWallAppliedPrefix), award})))
            {
                Log(Concat({Text(kOfferWallPaidBefore), award}));
                break;
            }
            OfferWallRaiseCurrency(sdk->s_CurrencyEarned, text, amount);
            break;
        }
        case kVideoStart:
            OfferWallRaisePlain(sdk->s_VideoStarted);
            break;
        case kVideoError:
            OfferWallRaiseText(sdk->s_VideoFailed, text);
            break;
        case kVideoComplete:
            OfferWallRaisePlain(sdk->s_VideoCompleted);
            break;
        case kRequestSuccess:
            OfferWallRaisePlacement(sdk->s_RequestSucceeded, placement);
            break;
        case kRequestFailure:
            if (sdk->s_RequestFailed != nullptr && placement != nullptr)
                sdk->s_RequestFailed->Invoke(placement, text);
            break;
        case kContentReady:
            OfferWallRaisePlacement(sdk->s_ContentReady, placement);
            break;
        case kContentShow:
            OfferWallRaisePlacement(sdk->s_ContentShown, placement);
            break;
        case kContentDismiss:
            OfferWallRaisePlacement(sdk->s_ContentDismissed, placement);
            break;
        default:
            break;
        }
    }
}

// The events' add and remove: Delegate.Combine and Delegate.Remove on the backing chain.
#define OFFER_WALL_EVENT(Event, Handler, Cast)                                                                         \
    void Game_OfferWallSdk_add_##Event##_Game_##Handler(Game_##Handler##_t* value_, const ZentuMethod*)                \
    {                                                                                                                  \
        OfferWallStatics()->s_##Event = Combined<Game_##Handler##_t, Cast>(OfferWallStatics()->s_##Event, value_);     \
    }                                                                                                                  \
    void Game_OfferWallSdk_remove_##Event##_Game_##Handler(Game_##Handler##_t* value_, const ZentuMethod*)             \
    {                                                                                                                  \
        OfferWallStatics()->s_##Event = Removed<Game_##Handler##_t, Cast>(OfferWallStatics()->s_##Event, value_);      \
    }
OFFER_WALL_EVENT(ConnectSucceeded, OfferWallHandler, OfferWallCastPlain)
OFFER_WALL_EVENT(ConnectFailed, OfferWallHandler, OfferWallCastPlain)
OFFER_WALL_EVENT(BalanceReceived, OfferWallCurrencyHandler, OfferWallCastCurrency)
OFFER_WALL_EVENT(BalanceFailed, NativeTextHandler, OfferWallCastText)
OFFER_WALL_EVENT(CurrencyEarned, OfferWallCurrencyHandler, OfferWallCastCurrency)
OFFER_WALL_EVENT(VideoStarted, OfferWallHandler, OfferWallCastPlain)
OFFER_WALL_EVENT(VideoFailed, NativeTextHandler, OfferWallCastText)
OFFER_WALL_EVENT(VideoCompleted, OfferWallHandler, OfferWallCastPlain)
OFFER_WALL_EVENT(RequestSucceeded, OfferWallPlacementHandler, OfferWallCastPlacement)
OFFER_WALL_EVENT(RequestFailed, OfferWallPlacementErrorHandler, OfferWallCastPlacementError)
OFFER_WALL_EVENT(ContentReady, OfferWallPlacementHandler, OfferWallCastPlacement)
OFFER_WALL_EVENT(ContentShown, OfferWallPlacementHandler, OfferWallCastPlacement)
OFFER_WALL_EVENT(ContentDismissed, OfferWallPlacementHandler, OfferWallCastPlacement)
#undef OFFER_WALL_EVENT

// --- The pump and the menu's button ---

void Game_OfferWallEventPump_ctor(Game::OfferWallEventPump* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_OfferWallEventPump_Update(Game::OfferWallEventPump*, const ZentuMethod*)
{
    Game::OfferWallSdk::NativeUpdate(VornaEngine::Time::realtimeSinceStartup());
    Game::OfferWallSdk::DeliverEvents();
}

void Game_OfferWallButton_ctor(Game::OfferWallButton* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_OfferWallButton_OnClick(Game::OfferWallButton* self, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(VornaEngine::GameObject::Find(self->targetName)),
                                                   self->messageName);
}

// --- The receivers' log ---

namespace offer_wall_sdk_bodies
{
void OfferWallKeep(ManagedString* text) { Statics_Game_OfferWallMessageLog()->entries->Add(AsObject(text)); }
} // namespace offer_wall_sdk_bodies

void Game_OfferWallMessageLog_cctor(const ZentuMethod*)
{
    Statics_Game_OfferWallMessageLog()->entries = New_System_Collections_ArrayList();
}
void Game_OfferWallMessageLog_ctor(Game::OfferWallMessageLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_OfferWallMessageLog_ShowToast_String(Game::OfferWallMessageLog*, ManagedString* text_, const ZentuMethod*)
{
    OfferWallKeep(Concat({Text("ShowToast:"), text_}));
}
void Game_OfferWallMessageLog_ShowBusy_Boolean(Game::OfferWallMessageLog*, bool busy_, const ZentuMethod*)
{
    OfferWallKeep(Text(busy_ ? "ShowBusy:True" : "ShowBusy:False"));
}
void Game_OfferWallMessageLog_RefreshGems(Game::OfferWallMessageLog*, const ZentuMethod*)
{
    OfferWallKeep(Text("RefreshGems"));
}
void Game_OfferWallMessageLog_GrantFreeGold(Game::OfferWallMessageLog*, const ZentuMethod*)
{
    OfferWallKeep(Text("GrantFreeGold"));
}
