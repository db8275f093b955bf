// Natives of Game.EngineAdNetwork: the host's video-ad network (Platform/VideoAds).
#include <cstdint>
#include <string>

#include "Platform/VideoAds/VideoAdNetwork.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedString;

namespace
{

// Shared by the natives that take text. A null string becomes an empty one, so the network cannot
// tell the two apart.
std::string VideoAdText(ManagedString* text)
{
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text)) : std::string();
}

} // namespace

namespace zentu::icall
{

void Game_EngineAdNetwork_HostInitialize_String_Boolean(ManagedString* gameId_, bool testMode_)
{
    // The text is converted into a std::string first, so the network never holds a pointer into
    // the managed heap.
    videoads::VideoAdNetwork::Shared().Initialize(VideoAdText(gameId_), testMode_);
}
bool Game_EngineAdNetwork_HostIsReady() { return videoads::VideoAdNetwork::Shared().IsReady(); }
void Game_EngineAdNetwork_HostShow_String(ManagedString* placement_) { videoads::VideoAdNetwork::Shared().Show(VideoAdText(placement_)); }
// The result crosses as a bare number; its meaning is agreed between the network and the scripts.
int32_t Game_EngineAdNetwork_HostTakeResult() { return videoads::VideoAdNetwork::Shared().TakeResult(); }

} // namespace zentu::icall
