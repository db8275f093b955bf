// Behaviour (ClassID 8, abstract): a component with an on/off switch, registered with its update
// managers while enabled and active in the hierarchy.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"

class Behaviour : public Component
{
public:
    static constexpr int kClassID = 8;

    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Behaviour() override = default;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // A change stores the value and updates the registration; the same value does nothing.
    virtual void SetEnabled(bool enabled);
    // Each concrete class joins and leaves its own managers.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    // What scripts read as isActiveAndEnabled: registered with the manager(s).
    bool IsAddedToManager() const { return m_IsActiveAndEnabled != 0; }
    void UpdateManagerState(bool active);

    // Hints for the update passes, which ask the caches ahead of the call for what an update reads: the
    // component's first lines, then (once they are there) its GameObject's state and its script instance.
    void PrefetchForUpdate() const
    {
        // The first 64 bytes: one line when the component starts one, else two.
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 63);
    }
    void PrefetchReferencesForUpdate() const
    {
        if (const void* instance = GetCachedScriptingObject())
            __builtin_prefetch(instance);
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class init and clean-up: the four update managers.
    static void CreateManagers();
    static void DestroyManagers();

protected:
    // The owner pointer as it is when already resolved (the usual case), without the out-of-line look-up:
    // the update passes ask it of every behaviour on every call.
    bool IsGameObjectActive() const
    {
        if (m_GameObject.IsTagged())
            return IsUnresolvedGameObjectActive();
        const Object* gameObject = m_GameObject.GetPointerIfResolved();
        return gameObject != nullptr && static_cast<const GameObject*>(gameObject)->IsActive();
    }
    bool IsUnresolvedGameObjectActive() const;

    uint8_t m_Enabled = 1;            // the serialized switch
    uint8_t m_IsActiveAndEnabled = 0; // 1 exactly while registered with the managers: enabled and the GameObject active
};

void RegisterClass_Behaviour();

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}
