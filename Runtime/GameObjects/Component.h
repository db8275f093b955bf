// Component: an engine object that belongs to at most one GameObject.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/SerializedPPtr.h"
#include "Runtime/GameObjects/TaggedObjectPtr.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Links an engine object to the GameObject that owns it and lets subclasses react to deactivation
// and destruction through virtual hooks that do nothing by default. The owner link is a tagged
// reference: it may hold an instance id until GetGameObjectPtr resolves it, or a plain pointer. It
// is one half of a pair, the other being the owner's component list, and the consistency checks
// compare the two halves. Transfer reads or writes the link after the base class data.
class GameObject;
struct MessageIdentifier;
struct MessageData;

// Passed unchanged to Component::Deactivate.
enum DeactivateOperation
{
    kNormalDeactivate = 0,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

class Component : public EditorExtension
{
public:
    static constexpr int kClassID = 2;
    static constexpr const char* kTypeName = "Component";

    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override = default;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    const char* GetName() const override;
    void SetName(const char* name) override;

    virtual int32_t GetWantedNotifications() const { return 0; }
    virtual void SetWantedNotifications(int32_t mask) { (void)mask; }
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(DeactivateOperation operation) { (void)operation; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Null when not attached; resolves a tagged reference once.
    GameObject* GetGameObjectPtr();
    const GameObject* GetGameObjectPtr() const;
    // Sets this side of the link only; the owner's component list is not touched. GameObject is an
    // incomplete type here, so static_cast is not possible and the cast relies on Object sitting
    // at the start of GameObject.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.Set(reinterpret_cast<Object*>(gameObject)); }
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    bool IsActive() const;

    // To every component of this component's GameObject; nothing without one.
    void SendNativeMessage(const MessageIdentifier& message, MessageData& data);

    static void RegisterClass();

protected:
    TaggedObjectPtr m_GameObject;
};

void RegisterClass_Component();

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    EditorExtension::Transfer(transfer);
    // With this flag the base class data is still transferred, but m_GameObject keeps the value it
    // had.
    if (transfer.GetFlags() & kTransferSkipOwnerReference)
        return;
    TransferTaggedPPtr<GameObject>(transfer, m_GameObject, "m_GameObject", kOwnerReferenceMetaFlags);
}
