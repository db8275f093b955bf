// Stand-in for the bridge's script calls and collector: there are no scripts, so no mouse event or queued
// message reaches one; a collection is noted in the call trace.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
void ScriptingCollectGarbage() { NoteStandInCall("ScriptingCollectGarbage"); }
void ScriptingDoSendMouseEvents(int, int) {}
void DeliverQueuedScriptMessages() {}
} // namespace

void FillScriptCalls(ScriptingBridge& bridge)
{
    bridge.ScriptingCollectGarbage = ScriptingCollectGarbage;
    bridge.ScriptingDoSendMouseEvents = ScriptingDoSendMouseEvents;
    bridge.DeliverQueuedScriptMessages = DeliverQueuedScriptMessages;
}
} // namespace ScriptingBridgeStandIn
