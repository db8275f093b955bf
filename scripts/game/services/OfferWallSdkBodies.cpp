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
Game_OfferWallHandler_t* OfferWallCastPlain(ManagedObject* o) { return Cast_Game_OfferWallHandler(o); }
Game_OfferWallCurrencyHandler_t* OfferWallCastCurrency(ManagedObject* o)
{
    return Cast_Game_OfferWallCurrencyHandler(o);
}
Game_NativeTextHandler_t* OfferWallCastText(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }
Game_OfferWallPlacementHandler_t* OfferWallCastPlacement(ManagedObject* o)
{
    return Cast_Game_OfferWallPlacementHandler(o);
}
Game_OfferWallPlacementErrorHandler_t* OfferWallCastPlacementError(ManagedObject* o)
{
    return Cast_Game_OfferWallPlacementErrorHandler(o);
}

Game_OfferWallPlacement_t* OfferWallPlacementOfHandle(int32_t handle)
{
    System_Collections_ArrayList_t* placements = OfferWallStatics()->s_Placements;
    if (placements == nullptr || handle < 1 || handle > CallVirtual_System_Collections_ArrayList_get_Count(placements))
        return nullptr;
    return Cast_Game_OfferWallPlacement(
        CallVirtual_System_Collections_ArrayList_get_Item_Int32(placements, handle - 1));
}

// Handlers may leave or join while they run: the chain read before the call is the one invoked.
void OfferWallRaisePlain(Game_OfferWallHandler_t* handlers)
{
    if (handlers != nullptr)
        CallVirtual_Game_OfferWallHandler_Invoke(handlers);
}
void OfferWallRaiseText(Game_NativeTextHandler_t* handlers, ManagedString* text)
{
    if (handlers != nullptr)
        CallVirtual_Game_NativeTextHandler_Invoke_String(handlers, text);
}
void OfferWallRaiseCurrency(Game_OfferWallCurrencyHandler_t* handlers, ManagedString* name, int32_t amount)
{
    if (handlers != nullptr)
        CallVirtual_Game_OfferWallCurrencyHandler_Invoke_String_Int32(handlers, name, amount);
}
void OfferWallRaisePlacement(Game_OfferWallPlacementHandler_t* handlers, Game_OfferWallPlacement_t* placement)
{
    if (handlers != nullptr && placement != nullptr)
        CallVirtual_Game_OfferWallPlacementHandler_Invoke_Game_OfferWallPlacement(handlers, placement);
}

} // namespace offer_wall_sdk_bodies

using namespace offer_wall_sdk_bodies;

ZENTU_DELEGATE_CTOR(Game_OfferWallHandler)
void Game_OfferWallHandler_Invoke(Game_OfferWallHandler_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_OfferWallCurrencyHandler)
void Game_OfferWallCurrencyHandler_Invoke_String_Int32(Game_OfferWallCurrencyHandler_t* self,
                                                       ManagedString* currencyName_, int32_t amount_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), currencyName_, amount_);
}
ZENTU_DELEGATE_CTOR(Game_OfferWallPlacementHandler)
void Game_OfferWallPlacementHandler_Invoke_Game_OfferWallPlacement(Game_OfferWallPlacementHandler_t* self,
                                                                   Game_OfferWallPlacement_t* placement_,
                                                                   const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), placement_);
}
ZENTU_DELEGATE_CTOR(Game_OfferWallPlacementErrorHandler)
void Game_OfferWallPlacementErrorHandler_Invoke_Game_OfferWallPlacement_String(
    Game_OfferWallPlacementErrorHandler_t* self, Game_OfferWallPlacement_t* placement_, ManagedString* error_,
    const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), placement_, error_);
}

// --- Placements ---

void Game_OfferWallPlacement_ctor_Int32_String(Game_OfferWallPlacement_t* self, int32_t handle_, ManagedString* name_,
                                               const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->handle = handle_;
    self->name = name_;
}
ManagedString* Game_OfferWallPlacement_GetName(Game_OfferWallPlacement_t* self, const ZentuMethod*)
{
    return self->name;
}
void Game_OfferWallPlacement_RequestContent(Game_OfferWallPlacement_t* self, const ZentuMethod*)
{
    Call_Game_OfferWallSdk_NativeRequestContent_Int32(self->handle);
}
void Game_OfferWallPlacement_ShowContent(Game_OfferWallPlacement_t* self, const ZentuMethod*)
{
    Call_Game_OfferWallSdk_NativeShowContent_Int32(self->handle);
}
bool Game_OfferWallPlacement_IsContentAvailable(Game_OfferWallPlacement_t* self, const ZentuMethod*)
{
    return Call_Game_OfferWallSdk_NativeIsContentAvailable_Int32(self->handle);
}
bool Game_OfferWallPlacement_IsContentReady(Game_OfferWallPlacement_t* self, const ZentuMethod*)
{
    return Call_Game_OfferWallSdk_NativeIsContentReady_Int32(self->handle);
}

// --- The SDK ---

void Game_OfferWallSdk_cctor(const ZentuMethod*)
{
    OfferWallStatics()->s_Placements = New_System_Collections_ArrayList();
}

void Game_OfferWallSdk_Connect(const ZentuMethod*)
{
    Game_OnlineMenuController_StaticFields* web = Statics_Game_OnlineMenuController();
    ManagedString* player = Call_Game_GameCenterLink_get_PlayerId();
    if (IsNullOrEmpty(player))
        player = Call_Game_GameCenterLink_get_PlaceholderId();
    ManagedString* server = Call_System_Environment_GetEnvironmentVariable_String(Text(kOfferWallServerSetting));
    Call_Game_OfferWallSdk_NativeConfigure_String_String_String(IsNullOrEmpty(server) ? web->ServerAddress : server,
                                                                player, web->ConfiguredKey);
    if (Call_VornaEngine_GameObject_Find_String(Text(kOfferWallPumpObject)) == nullptr)
    {
        VornaEngine_GameObject_t* holder = New_VornaEngine_GameObject_String(Text(kOfferWallPumpObject));
        Call_VornaEngine_GameObject_AddComponent_System_Type(holder,
                                                             TypeObjectOf(zentu::gen::kType_Game_OfferWallEventPump));
        Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(holder);
    }
    Call_Game_OfferWallSdk_NativeConnect();
}

bool Game_OfferWallSdk_get_IsConnected(const ZentuMethod*) { return Call_Game_OfferWallSdk_NativeIsConnected(); }

Game_OfferWallPlacement_t* Game_OfferWallSdk_CreatePlacement_String(ManagedString* name_, const ZentuMethod*)
{
    const int32_t handle = Call_Game_OfferWallSdk_NativeCreatePlacement_String(zentu::gen::NotNull(name_));
    Game_OfferWallPlacement_t* placement = New_Game_OfferWallPlacement_Int32_String(handle, name_);
    CallVirtual_System_Collections_ArrayList_Add_Object(OfferWallStatics()->s_Placements, AsObject(placement));
    return placement;
}

void Game_OfferWallSdk_RequestCurrencyBalance(const ZentuMethod*) { Call_Game_OfferWallSdk_NativeRequestBalance(); }
void Game_OfferWallSdk_CloseContent(const ZentuMethod*) { Call_Game_OfferWallSdk_NativeCloseContent(); }

void Game_OfferWallSdk_DeliverEvents(const ZentuMethod*)
{
    for (int32_t kind = Call_Game_OfferWallSdk_NativeNextEvent(); kind != 0;
         kind = Call_Game_OfferWallSdk_NativeNextEvent())
    {
        Game_OfferWallSdk_StaticFields* sdk = OfferWallStatics();
        ManagedString* text = Call_Game_OfferWallSdk_NativeEventText();
        const int32_t amount = Call_Game_OfferWallSdk_NativeEventAmount();
        Game_OfferWallPlacement_t* placement =
            OfferWallPlacementOfHandle(Call_Game_OfferWallSdk_NativeEventPlacement());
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
            ManagedString* award = Call_Game_OfferWallSdk_NativeEventAward();
            if (!Call_Game_OnlineMenuController_RecordApplied_String(Concat({Text(kOfferWallAppliedPrefix), award})))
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
                CallVirtual_Game_OfferWallPlacementErrorHandler_Invoke_Game_OfferWallPlacement_String(
                    sdk->s_RequestFailed, placement, text);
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

void Game_OfferWallEventPump_ctor(Game_OfferWallEventPump_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_OfferWallEventPump_Update(Game_OfferWallEventPump_t*, const ZentuMethod*)
{
    Call_Game_OfferWallSdk_NativeUpdate_Single(Call_VornaEngine_Time_get_realtimeSinceStartup());
    Call_Game_OfferWallSdk_DeliverEvents();
}

void Game_OfferWallButton_ctor(Game_OfferWallButton_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_OfferWallButton_OnClick(Game_OfferWallButton_t* self, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String(
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(self->targetName)), self->messageName);
}

// --- The receivers' log ---

namespace offer_wall_sdk_bodies
{
void OfferWallKeep(ManagedString* text)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(Statics_Game_OfferWallMessageLog()->entries, AsObject(text));
}
} // namespace offer_wall_sdk_bodies

void Game_OfferWallMessageLog_cctor(const ZentuMethod*)
{
    Statics_Game_OfferWallMessageLog()->entries = New_System_Collections_ArrayList();
}
void Game_OfferWallMessageLog_ctor(Game_OfferWallMessageLog_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_OfferWallMessageLog_ShowToast_String(Game_OfferWallMessageLog_t*, ManagedString* text_, const ZentuMethod*)
{
    OfferWallKeep(Concat({Text("ShowToast:"), text_}));
}
void Game_OfferWallMessageLog_ShowBusy_Boolean(Game_OfferWallMessageLog_t*, bool busy_, const ZentuMethod*)
{
    OfferWallKeep(Text(busy_ ? "ShowBusy:True" : "ShowBusy:False"));
}
void Game_OfferWallMessageLog_RefreshGems(Game_OfferWallMessageLog_t*, const ZentuMethod*)
{
    OfferWallKeep(Text("RefreshGems"));
}
void Game_OfferWallMessageLog_GrantFreeGold(Game_OfferWallMessageLog_t*, const ZentuMethod*)
{
    OfferWallKeep(Text("GrantFreeGold"));
}
