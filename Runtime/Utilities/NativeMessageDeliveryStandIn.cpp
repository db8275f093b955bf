// Stand-in for the engine's native message dispatch until the message tables exist: a message goes to the
// installed dispatcher (tests install a recorder); with none, no class handles any message.
#include "Runtime/Utilities/NativeMessageDelivery.h"

namespace
{
NativeMessageDispatcher s_Dispatcher = nullptr;  // main thread only
}

void SetNativeMessageDispatcher(NativeMessageDispatcher dispatcher) { s_Dispatcher = dispatcher; }

void SendNativeMessageToObject(Object* receiver, int messageID, const void* data)
{
    if (s_Dispatcher != nullptr && receiver != nullptr)
        s_Dispatcher(receiver, messageID, data);
}
