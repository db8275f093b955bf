// Numbering, registration, table building and dispatch of native messages.
#include "Runtime/GameObjects/MessageHandler.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"

namespace
{
// Numbers the native messages, gathers handlers per class and turns them into a table of which
// class supports which message. Registrations may come before numbering; they are parked, and
// CreateMessageHandler replays them once the identifiers have indices. BuildMessageTables then
// merges base-class handlers into derived classes and hands the result to this object. From then
// on SendNativeMessage tests the table before it dispatches. FreeMessageHandler drops all of this
// state, and sending without a handler object does nothing.
MessageHandler* gMessageHandler = nullptr;

// Holds the identifier's address, not its index, since messageID is still negative at this point.
// The identifier must therefore stay alive until CreateMessageHandler replays the entry.
struct PendingRegistration
{
    int classID;
    const MessageIdentifier* message;
    MessagePtr handler;
    int parameterClassID;
};
// Registrations made before the identifiers are numbered: the engine runs the classes' init callbacks,
// which register their handlers, before it makes the native message table.
std::vector<PendingRegistration>* gPendingRegistrations = nullptr;
// Indexed by ClassID. Entries hold only what each class registered itself until BuildMessageTables
// merges in the bases, copies the table out and empties it.
std::vector<MessageForwarder>* gRegistrationTable = nullptr;
// Highest ClassID derived from Component, computed on first use; -1 means not computed yet.
// CreateMessageHandler and FreeMessageHandler reset it so that the class list is read again.
int gMaxComponentClassID = -1;

// Delivery for senders below this module (back-reference lists): the message by its index, with the
// given data or empty data; an index the table does not number is dropped.
void DeliverNativeMessageByIndex(Object* receiver, int messageIndex, const void* data)
{
    if (gMessageHandler == nullptr || messageIndex < 0 || messageIndex >= gMessageHandler->GetMessageCount())
        return;
    // The handler works on this copy, so what it writes into the message does not get back to the
    // sender.
    MessageData message = data != nullptr ? *static_cast<const MessageData*>(data) : MessageData{};
    SendNativeMessage(*receiver, gMessageHandler->GetMessageIdentifier(messageIndex), message);
}

int GetMaxComponentClassID()
{
    if (gMaxComponentClassID < 0)
    {
        std::vector<int32_t> derived;
        FindAllDerivedClasses(Component::kClassID, derived, false);
        // Taking the last element as the highest id relies on the list being in ascending order.
        gMaxComponentClassID = derived.empty() ? 0 : derived.back();
    }
    return gMaxComponentClassID;
}

// The returned reference is good only until the next call, which may grow the vector and move its
// entries.
MessageForwarder& RegistrationEntry(int classID)
{
    if (gRegistrationTable == nullptr)
        gRegistrationTable = new std::vector<MessageForwarder>();
    // Sizing for the highest component class at once avoids a resize per registration. With a
    // highest id of 200, class 5 gives 201 entries and class 250 gives 251.
    const size_t needed = static_cast<size_t>(std::max(classID, GetMaxComponentClassID())) + 1;
    if (gRegistrationTable->size() < needed)
        gRegistrationTable->resize(needed);
    return (*gRegistrationTable)[classID];
}
}

// ---- MessageForwarder ----

void MessageForwarder::HandleMessage(void* receiver, int messageIndex, MessageData& data) const
{
    // A handler registered for this very message wins over the general one; with neither, the
    // message is dropped silently.
    MessagePtr handler = nullptr;
    if (messageIndex >= 0 && static_cast<size_t>(messageIndex) < handlers.size())
        handler = handlers[messageIndex];
    if (handler == nullptr)
        handler = generalMessage;
    if (handler != nullptr)
        handler(receiver, messageIndex, data);
}

// Answers for the class, not for one receiver. The general handler counts only for messages
// flagged kSendToScripts.
bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
    const int index = message.messageID;
    if (index >= 0 && static_cast<size_t>(index) < handlers.size() && handlers[index] != nullptr)
        return true;
    return generalMessage != nullptr && (message.options & kSendToScripts) != 0;
}

// Unlike HasMessageCallback, this asks about one receiver: a specific handler is enough, but the
// general handler must be confirmed by its check function, and without one the answer is false.
bool MessageForwarder::CanHandleMessage(void* receiver, const MessageIdentifier& message) const
{
    const int index = message.messageID;
    if (index >= 0 && static_cast<size_t>(index) < handlers.size() && handlers[index] != nullptr)
        return true;
    if (generalMessage != nullptr && (message.options & kSendToScripts) != 0)
    {
        if (canHandleCheck == nullptr)
            return false;
        MessageData empty;
        return canHandleCheck(receiver, index, empty);
    }
    return false;
}

// Fills only empty slots, so a class's own handlers override its base's. Called from the nearest
// base outwards, it makes the nearest registration win.
void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    if (handlers.size() < base.handlers.size())
    {
        handlers.resize(base.handlers.size(), nullptr);
        parameterClassIDs.resize(base.handlers.size(), 0);
    }
    for (size_t i = 0; i < base.handlers.size(); ++i)
        if (handlers[i] == nullptr && base.handlers[i] != nullptr)
        {
            handlers[i] = base.handlers[i];
            parameterClassIDs[i] = base.parameterClassIDs[i];
        }
    // The general handler and its check are taken over as a pair, so a check is never combined
    // with another class's handler.
    if (generalMessage == nullptr)
    {
        generalMessage = base.generalMessage;
        canHandleCheck = base.canHandleCheck;
    }
}

void MessageForwarder::RegisterMessageCallback(int messageIndex, MessagePtr handler, int parameterClassID)
{
    if (messageIndex < 0)
        return;
    // Both arrays grow together and keep equal length, since other code reads them by the same
    // index. Registering index 7 in an empty forwarder gives 8 entries. A second registration for
    // an index replaces the first.
    if (handlers.size() < static_cast<size_t>(messageIndex) + 1)
    {
        handlers.resize(messageIndex + 1, nullptr);
        parameterClassIDs.resize(messageIndex + 1, 0);
    }
    handlers[messageIndex] = handler;
    parameterClassIDs[messageIndex] = parameterClassID;
}

// ---- MessageHandler ----

void MessageHandler::InitializeMessageIdentifiers()
{
    std::vector<MessageIdentifier> sorted = MessageIdentifier::CollectMessageIdentifiers(0);
    m_Messages.clear();
    m_MessageNameToIndex.clear();
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        sorted[i].messageID = static_cast<int>(i);
        m_Messages.push_back(sorted[i]);
        m_MessageNameToIndex[sorted[i].messageName] = static_cast<int>(i);
    }
    m_MessageCount = static_cast<int>(m_Messages.size());
    // The loop above numbered copies; this one writes the indices into the registered identifiers
    // that senders and registrations use. Identifiers sharing a name get the same index.
    for (MessageIdentifier* identifier : MessageIdentifier::GetRegisteredMessageIdentifiers())
    {
        // Skipped identifiers keep the messageID they had, which RegisterMessageHandler relies on
        // to recognise them.
        if (identifier->options & kDontUseInMessageTable)
            continue;
        identifier->messageID = MessageNameToIndex(identifier->messageName);
    }
}

int MessageHandler::MessageNameToIndex(const std::string& name) const
{
    auto found = m_MessageNameToIndex.find(name);
    return found == m_MessageNameToIndex.end() ? -1 : found->second;
}

void MessageHandler::Initialize(const std::vector<MessageForwarder>& forwarders)
{
    m_Forwarder = forwarders;
    m_ClassCount = static_cast<int>(m_Forwarder.size());
    const size_t bits = static_cast<size_t>(m_ClassCount) * m_MessageCount;
    // Rounds up to whole 64-bit words: 130 bits take 3 words.
    m_SupportedMessages.assign((bits + 63) / 64, 0);
    for (int c = 0; c < m_ClassCount; ++c)
    {
        const MessageForwarder& forwarder = m_Forwarder[c];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_Messages[m];
            // All classes of one message lie next to each other, which lets HasAnyMessageCallback
            // scan a single run. With 100 classes, class 3 and message 2 give bit 203, which is
            // bit 11 of word 3. SetMessageCallbackEnabled must use the same formula.
            const size_t bit = static_cast<size_t>(c) + static_cast<size_t>(m) * m_ClassCount;
            bool supported = forwarder.HasMessageCallback(message);
            if (supported && static_cast<size_t>(m) < forwarder.parameterClassIDs.size())
            {
                const int registered = forwarder.parameterClassIDs[m];
                // Only a specific handler has its parameter type compared, and a registered type
                // of 0 accepts any message. On a mismatch the error is logged and the bit stays
                // clear, so the handler is not called with data of the wrong type.
                if (forwarder.handlers[m] != nullptr && registered != 0 && registered != message.parameterClassId)
                {
                    char text[512];
                    snprintf(text, sizeof(text),
                             "The message: %s in the class with classID: %d uses a parameter type that is different "
                             "from the message's parameter type: %d != %d.",
                             message.messageName, c, registered, message.parameterClassId);
                    ErrorString(text);
                    supported = false;
                }
            }
            if (supported)
                m_SupportedMessages[bit / 64] |= uint64_t(1) << (bit % 64);
        }
    }
}

bool MessageHandler::HasAnyMessageCallback(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= m_MessageCount || m_ClassCount <= 0)
        return false;
    // The message's bits are the classes' run from messageIndex x class count on.
    const size_t first = static_cast<size_t>(messageIndex) * static_cast<size_t>(m_ClassCount);
    const size_t end = first + static_cast<size_t>(m_ClassCount);
    for (size_t bit = first; bit < end;)
    {
        const size_t word = bit / 64, offset = bit % 64;
        // Takes as many bits as fit in the current word. With 100 classes, message 1 covers bits
        // 100 to 199, read as 28 bits of word 1, 64 of word 2 and 8 of word 3.
        const size_t count = std::min<size_t>(64 - offset, end - bit);
        // A full word needs its own case because shifting a 64-bit value by 64 is undefined.
        const uint64_t mask = (count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << offset;
        if ((m_SupportedMessages[word] & mask) != 0)
            return true;
        bit += count;
    }
    return false;
}

// The table bit is tested first, so a message switched off by SetMessageCallbackEnabled is refused
// although the forwarder still holds its handler.
bool MessageHandler::WillHandleMessage(void* receiver, int classID, const MessageIdentifier& message) const
{
    if (!HasMessageCallback(classID, message.messageID))
        return false;
    return m_Forwarder[classID].CanHandleMessage(receiver, message);
}

void MessageHandler::SetMessageCallbackEnabled(int classID, int messageIndex, bool enabled)
{
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
        return;
    const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
    const uint64_t mask = uint64_t(1) << (bit % 64);
    // Enabling takes effect only where the class has a callback, as a set bit promises one.
    // Disabling needs no such test and leaves the handler stored, so it can be enabled again.
    if (enabled && m_Forwarder[classID].HasMessageCallback(m_Messages[messageIndex]))
        m_SupportedMessages[bit / 64] |= mask;
    else if (!enabled)
        m_SupportedMessages[bit / 64] &= ~mask;
}

// ---- Start-up ----

MessageHandler& GetNativeMessageTable() { return *gMessageHandler; }
bool HasNativeMessageTable() { return gMessageHandler != nullptr; }

// A repeated call keeps the existing handler object but numbers the messages anew.
void CreateMessageHandler()
{
    if (gMessageHandler == nullptr)
        gMessageHandler = VORNA_NEW(MessageHandler, VORNA_MEMLABEL(NewDelete));
    if (gRegistrationTable == nullptr)
        gRegistrationTable = new std::vector<MessageForwarder>();
    gMaxComponentClassID = -1;
    gMessageHandler->InitializeMessageIdentifiers();
    SetNativeMessageDispatcher(&DeliverNativeMessageByIndex);
    if (gPendingRegistrations != nullptr)
    {
        // Replay must follow both the creation of the handler object and the numbering. With the
        // object present, RegisterMessageHandler drops a message that is still unnumbered instead
        // of parking it again, which would grow this vector while it is being walked.
        for (const PendingRegistration& r : *gPendingRegistrations)
            RegisterMessageHandler(r.classID, *r.message, r.handler, r.parameterClassID);
        delete gPendingRegistrations;
        gPendingRegistrations = nullptr;
    }
}

void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, int parameterClassID)
{
    if (classID < 0)
        return;
    if (message.messageID < 0)
    {
        if (gMessageHandler != nullptr)
            return; // numbered already: a message left out of the table
        if (gPendingRegistrations == nullptr)
            gPendingRegistrations = new std::vector<PendingRegistration>();
        gPendingRegistrations->push_back({classID, &message, handler, parameterClassID});
        return;
    }
    RegistrationEntry(classID).RegisterMessageCallback(message.messageID, handler, parameterClassID);
}

// Needs no message index, so it writes to the table directly even before CreateMessageHandler has
// run. A later call for the same class replaces both pointers.
void RegisterAllMessagesHandler(int classID, MessagePtr generalHandler, CanHandleMessagePtr canHandleCheck)
{
    if (classID < 0)
        return;
    MessageForwarder& entry = RegistrationEntry(classID);
    entry.generalMessage = generalHandler;
    entry.canHandleCheck = canHandleCheck;
}

void BuildMessageTables()
{
    if (gMessageHandler == nullptr)
        return;
    if (gRegistrationTable == nullptr)
        gRegistrationTable = new std::vector<MessageForwarder>();
    std::vector<int32_t> classes;
    FindAllDerivedClasses(Object::kClassID, classes, false);
    // One entry beyond the highest id, so that each class and each of its bases can be used as an
    // index.
    const size_t tableSize = classes.empty() ? 1 : static_cast<size_t>(classes.back()) + 1;
    gRegistrationTable->resize(tableSize);
    // The order of the classes does not matter: whether or not a base has already been merged, the
    // nearest class with a handler supplies it. The walk ends at id 0, whose entry is not merged
    // in.
    for (int32_t classID : classes)
        for (int base = GetBaseClassID(classID); base != 0; base = GetBaseClassID(base))
            (*gRegistrationTable)[classID].AddBaseMessages((*gRegistrationTable)[base]);
    gMessageHandler->Initialize(*gRegistrationTable);
    // The handler has its own copy by now. A later build would start only from registrations made
    // after this point.
    gRegistrationTable->clear();
}

void FreeMessageHandler()
{
    // The dispatcher is detached before the handler object is destroyed, so senders going through
    // it cannot reach freed memory.
    SetNativeMessageDispatcher(nullptr);
    delete gPendingRegistrations;
    gPendingRegistrations = nullptr;
    if (gMessageHandler != nullptr)
    {
        // The object came from VORNA_NEW with a memory label, so it is destroyed by hand and freed
        // under the same label instead of with delete.
        gMessageHandler->~MessageHandler();
        FreeMemory(gMessageHandler, VORNA_MEMLABEL(NewDelete));
        gMessageHandler = nullptr;
    }
    delete gRegistrationTable;
    gRegistrationTable = nullptr;
    gMaxComponentClassID = -1;
}

void SendNativeMessage(Object& object, const MessageIdentifier& message, MessageData& data)
{
    if (gMessageHandler == nullptr)
        return;
    const int classID = object.GetClassID();
    // The receiver's own class id is enough, since inherited handlers were merged in when the
    // tables were built. `data` is passed by reference, so a handler's changes are visible to the
    // caller.
    if (gMessageHandler->HasMessageCallback(classID, message.messageID))
        gMessageHandler->HandleMessage(&object, classID, message.messageID, data);
}
