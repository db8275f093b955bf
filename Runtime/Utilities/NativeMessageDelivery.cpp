// The seam through which link structures below the message system deliver native messages: the native
// message table installs its dispatcher when it is created and removes it when it is freed.
#include "Runtime/Utilities/NativeMessageDelivery.h"

namespace
{
NativeMessageDispatcher s_Dispatcher = nullptr; // main thread only
}

void SetNativeMessageDispatcher(NativeMessageDispatcher dispatcher) { s_Dispatcher = dispatcher; }

void SendNativeMessageToObject(Object* receiver, int messageID, const void* data)
{
    if (s_Dispatcher != nullptr && receiver != nullptr)
        s_Dispatcher(receiver, messageID, data);
}
