// Script methods called by name: a message to every script component of a game object (and of its
// descendants), and delayed, possibly repeating, calls of a parameterless method of one component.
// Main thread only; every call runs user code that may destroy the objects concerned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

class GameObject;
class MonoBehaviour;
class Object;

// True when at least one script component of the active game object had a method of that name.
bool SendScriptMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);
// SendScriptMessage with an argument given by kind: 2 a boxed System.Int32 of `integer`, 3 a boxed
// System.Single of `floatValue`, 4 a string of the `textLength` UTF-8 bytes of `text`; any other kind no
// argument (null). The delivery of messages queued by native code.
bool SendScriptMessageWithValue(GameObject& gameObject, const char* methodName, int32_t kind, int32_t integer,
                                float floatValue, const char* text, size_t textLength);
// The game object first, then its children in child order, each with its own descendants.
bool BroadcastScriptMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument);

// Raises VornaException for a repeat interval that is neither 0 nor above 0.00001.
void ScheduleScriptInvoke(MonoBehaviour* behaviour, const char* methodName, float delay, float repeatRate);
// Every scheduled invoke of that name on the component, repeating ones included.
void CancelScriptInvoke(MonoBehaviour* behaviour, const char* methodName);
// Any scheduled invoke of the component (of that name, when one is given).
bool IsInvokingScript(MonoBehaviour* behaviour, const char* methodName);

// The delayed-call manager's callbacks of a scheduled invoke; the user data is an owned copy of the name.
void InvokeScheduledMethod(Object* object, void* methodName);
void FreeInvokeName(void* methodName);
bool InvokeNameEquals(void* scheduledName, void* methodName);
