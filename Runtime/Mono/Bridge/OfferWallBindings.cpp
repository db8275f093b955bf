// Natives of the game's offer-wall SDK (Game.OfferWallSdk, module GameNatives) over the platform's offer-wall
// kit: the calls go to the kit, and its events are taken one at a time, the last one's parts kept here
// for the script side to read.
#include <string>

#include "Platform/OfferWall/OfferWall.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedString;

namespace
{

std::string OfferWallArgument(ManagedString* text)
{
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text)) : std::string();
}

// The event the script side reads now (main thread only, as the kit).
OfferWallEvent& CurrentOfferWallEvent()
{
    static OfferWallEvent event;
    return event;
}

ManagedString* OfferWallText(const std::string& text)
{
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

namespace zentu::icall
{

void Game_OfferWallSdk_NativeConfigure_String_String_String(ManagedString* server_, ManagedString* player_, ManagedString* key_)
{
    OfferWallSettings settings;
    settings.server = OfferWallArgument(server_);
    settings.player = OfferWallArgument(player_);
    settings.key = OfferWallArgument(key_);
    OfferWallKit::Shared().Configure(settings);
}
void Game_OfferWallSdk_NativeConnect() { OfferWallKit::Shared().Connect(); }
bool Game_OfferWallSdk_NativeIsConnected() { return OfferWallKit::Shared().IsConnected(); }
int32_t Game_OfferWallSdk_NativeCreatePlacement_String(ManagedString* name_)
{
    return OfferWallKit::Shared().CreatePlacement(OfferWallArgument(name_));
}
void Game_OfferWallSdk_NativeRequestContent_Int32(int32_t placement_) { OfferWallKit::Shared().RequestContent(placement_); }
void Game_OfferWallSdk_NativeShowContent_Int32(int32_t placement_) { OfferWallKit::Shared().ShowContent(placement_); }
bool Game_OfferWallSdk_NativeIsContentAvailable_Int32(int32_t placement_) { return OfferWallKit::Shared().IsContentAvailable(placement_); }
bool Game_OfferWallSdk_NativeIsContentReady_Int32(int32_t placement_) { return OfferWallKit::Shared().IsContentReady(placement_); }
void Game_OfferWallSdk_NativeRequestBalance() { OfferWallKit::Shared().RequestBalance(); }
void Game_OfferWallSdk_NativeCloseContent() { OfferWallKit::Shared().CloseContent(); }
void Game_OfferWallSdk_NativeUpdate_Single(float now_) { OfferWallKit::Shared().Update(now_); }

int32_t Game_OfferWallSdk_NativeNextEvent()
{
    OfferWallEvent& event = CurrentOfferWallEvent();
    if (!OfferWallKit::Shared().NextEvent(event))
        event = OfferWallEvent();
    return static_cast<int32_t>(event.kind);
}
int32_t Game_OfferWallSdk_NativeEventPlacement() { return CurrentOfferWallEvent().placement; }
ManagedString* Game_OfferWallSdk_NativeEventText() { return OfferWallText(CurrentOfferWallEvent().text); }
int32_t Game_OfferWallSdk_NativeEventAmount() { return CurrentOfferWallEvent().amount; }
ManagedString* Game_OfferWallSdk_NativeEventAward() { return OfferWallText(CurrentOfferWallEvent().award); }

} // namespace zentu::icall
