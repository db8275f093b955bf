// The native script-message queue: plug-in code on any thread asks for a named method to be called with one
// text on the script components of a named scene object; the player loop delivers the queued messages once
// per frame on the main thread (SendMessage over GetScriptMessageQueue).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"

class GameObject;

// An argument: kind 2 integer, 3 float, 4 text, 5 list; any other kind means no argument.
struct ScriptMessageValue
{
    int32_t kind = 0;
    int32_t integer = 0;
    float floatValue = 0.0f;
    std::string text;
    std::vector<ScriptMessageValue> list;
};

enum ScriptMessageValueKind
{
    kScriptMessageInteger = 2,
    kScriptMessageFloat = 3,
    kScriptMessageText = 4,
    kScriptMessageList = 5,
};

struct ScriptMessage
{
    // The name, or slash-separated path, of the scene object.
    std::string receiver;
    std::string method;
    ScriptMessageValue argument;
};

// One per process (GetScriptMessageQueue). Post from any thread; delivery on the main thread.
class ScriptMessageQueue
{
public:
    // Appends copies of the messages under the lock.
    void Post(int count, const ScriptMessage* messages);
    size_t GetCount();

private:
    friend void SendMessage(ScriptMessageQueue& queue);
    Mutex m_Lock;
    std::vector<ScriptMessage> m_Messages;
};

// Created on first use (post or delivery), exactly once even when threads race; never destroyed.
ScriptMessageQueue& GetScriptMessageQueue();

// Queues a call of `method` with the text on the object named `receiver`; null texts count as empty.
void VornaPostScriptMessage(const char* receiver, const char* method, const char* text);

// Delivers the messages queued before the pass and removes them, holding the queue's lock for the whole
// pass; messages the called methods post stay queued for the next pass. Receivers that are missing or inactive, or that have no
// script component with the method, are reported on the console. Main thread.
void SendMessage(ScriptMessageQueue& queue);

// The scripting bridge's delivery: converts the argument into a managed value and calls the method on every
// script component of the object that has it, answering whether any did. Runs user code.
using ScriptMessageReceiver = bool (*)(GameObject& gameObject, const char* method, const ScriptMessageValue& argument);
// Installed at scripting start-up (Classes/ScriptMessages); until then no script component receives a
// message.
void SetScriptMessageReceiver(ScriptMessageReceiver receiver);
