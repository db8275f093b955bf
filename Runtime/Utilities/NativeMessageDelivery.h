// Delivery of a native message to an engine object, for senders outside the object's own class.
#pragma once

class Object;

// Delivers the message (its index in the native message table; `data` a MessageData or null for empty
// data) to the object when its class handles it; nothing otherwise, or while no table exists. Runs user
// code (the handler), which may destroy the receiver.
void SendNativeMessageToObject(Object* receiver, int messageID, const void* data);

// The native message table installs its dispatcher here (CreateMessageHandler) and removes it
// (FreeMessageHandler); tests may install their own. With none, no message is delivered.
using NativeMessageDispatcher = void (*)(Object* receiver, int messageID, const void* data);
void SetNativeMessageDispatcher(NativeMessageDispatcher dispatcher);
