// The player's queued script messages handed to the scripting bridge.
#include "Classes/ScriptMessages/ScriptMessageDelivery.h"

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mono/Bridge/ScriptMessages.h"
#include "Runtime/Player/ScriptMessageQueue.h"

namespace
{
// Unpacks a queued message's argument into the separate values the bridge takes, and is installed
// as the queue's receiver. Text goes as pointer and length, so its end does not depend on a
// terminator.
bool DeliverToScripts(GameObject& gameObject, const char* method, const ScriptMessageValue& argument)
{
    return SendScriptMessageWithValue(gameObject, method, argument.kind, argument.integer, argument.floatValue,
                                      argument.text.data(), argument.text.size());
}
} // namespace

void InstallScriptMessageDelivery() { SetScriptMessageReceiver(&DeliverToScripts); }
