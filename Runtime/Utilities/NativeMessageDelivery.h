// Delivery of a native message to an engine object, for senders outside the object's own class.
#pragma once

class Object;

// Delivers the message to the object when its class handles it; nothing otherwise.
void SendNativeMessageToObject(Object* receiver, int messageID, const void* data);

// The native message system installs its dispatcher here; null restores the default.
using NativeMessageDispatcher = void (*)(Object* receiver, int messageID, const void* data);
void SetNativeMessageDispatcher(NativeMessageDispatcher dispatcher);
