// The native message table: per-class handler forwarders, the ClassID x message support bits, and the
// start-up steps that number the messages and build the table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GameObjects/MessageIdentifier.h"

// Handler of one message for a receiver of the registering class (or a class derived from it).
using MessagePtr = void (*)(void* receiver, int messageIndex, MessageData& data);
// Whether a receiver served by the general handler really handles the message.
using CanHandleMessagePtr = bool (*)(void* receiver, int messageIndex, MessageData& data);

struct MessageForwarder
{
    std::vector<MessagePtr> handlers;       // by message index; null = none
    std::vector<int32_t> parameterClassIDs; // by message index; 0 = unchecked
    MessagePtr generalMessage = nullptr;
    CanHandleMessagePtr canHandleCheck = nullptr;

    void HandleMessage(void* receiver, int messageIndex, MessageData& data) const;
    bool HasMessageCallback(const MessageIdentifier& message) const;
    bool CanHandleMessage(void* receiver, const MessageIdentifier& message) const;
    // Copies the base's handlers where this class has none, and its general handler when this has none.
    void AddBaseMessages(const MessageForwarder& base);
    void RegisterMessageCallback(int messageIndex, MessagePtr handler, int parameterClassID);
};

class MessageHandler
{
public:
    // Numbers the registered identifiers alphabetically and stores each index back into them.
    void InitializeMessageIdentifiers();
    // Takes the completed forwarders and fills the support bits, checking parameter types.
    void Initialize(const std::vector<MessageForwarder>& forwarders);

    bool HasMessageCallback(int classID, int messageIndex) const
    {
        const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
        return classID >= 0 && classID < m_ClassCount && messageIndex >= 0 && messageIndex < m_MessageCount &&
               ((m_SupportedMessages[bit / 64] >> (bit % 64)) & 1) != 0;
    }
    bool HasMessageCallback(const Object& object, int classID, int messageIndex) const
    {
        (void)object;
        return HasMessageCallback(classID, messageIndex);
    }
    void HandleMessage(void* receiver, int classID, int messageIndex, MessageData& data) const
    {
        m_Forwarder[classID].HandleMessage(receiver, messageIndex, data);
    }
    // Whether any class has its bit for the message: when none has, sending it anywhere does nothing.
    bool HasAnyMessageCallback(int messageIndex) const;
    bool WillHandleMessage(void* receiver, int classID, const MessageIdentifier& message) const;
    // Stops or resumes delivery of one message to one class (the physics write-back switches transform
    // notifications off by class); resuming sets the bit only where the class has a handler.
    void SetMessageCallbackEnabled(int classID, int messageIndex, bool enabled);

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    const char* GetMessageName(int messageIndex) const { return m_Messages[messageIndex].messageName; }
    int GetMessageParameterClassID(int messageIndex) const { return m_Messages[messageIndex].parameterClassId; }
    const MessageIdentifier& GetMessageIdentifier(int messageIndex) const { return m_Messages[messageIndex]; }
    // -1 when no numbered message has the name.
    int MessageNameToIndex(const std::string& name) const;

private:
    std::vector<uint64_t> m_SupportedMessages;
    std::vector<MessageForwarder> m_Forwarder;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_MessageNameToIndex;
};

// Null before CreateMessageHandler and after FreeMessageHandler.
MessageHandler& GetNativeMessageTable();
bool HasNativeMessageTable();

// Engine start-up without graphics: creates the table and the registration table, numbers the messages.
void CreateMessageHandler();
// Must run after the messages are numbered and before BuildMessageTables; later ones change nothing.
void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, int parameterClassID);
void RegisterAllMessagesHandler(int classID, MessagePtr generalHandler, CanHandleMessagePtr canHandleCheck);
// Engine start-up with graphics, after the class post-init callbacks.
void BuildMessageTables();
// Frees the table and the registration table (the GameObject class's cleanup).
void FreeMessageHandler();

class Object;
// Sends to one object when its class handles the message.
void SendNativeMessage(Object& object, const MessageIdentifier& message, MessageData& data);
