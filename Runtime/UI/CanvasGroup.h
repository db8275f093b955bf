// CanvasGroup (ClassID 225): fades and gates a subtree of user-interface objects. Its alpha multiplies the
// elements below it; the interactable and blocks-raycasts flags are read by the managed controls and ray
// casters. Main thread only.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/Behaviour.h"

class Transform;

class CanvasGroup : public Behaviour
{
public:
    static constexpr int kClassID = 225;

    CanvasGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    // A group joins no update manager: enabling and disabling only tell the subtree.
    void AddToManager() override { SendGroupChanged(); }
    void RemoveFromManager() override { SendGroupChanged(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Broadcasts "OnCanvasGroupChanged" to the subtree while the game object is active in the hierarchy.
    void SendGroupChanged();

    float GetAlpha() const { return m_Alpha; }
    bool GetInteractable() const { return m_Interactable; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    // Direct stores, as from a file: nothing is sent.
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    void SetInteractable(bool value) { m_Interactable = value; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    static void RegisterClass();
    static void InitializeClass();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

void RegisterClass_CanvasGroup();

// The product of the enabled groups from `from` up to, not including, `stop` (null: the root), times
// `initial`; a group that ignores its parents ends the walk and the initial factor is not applied.
float ComputeGroupAlpha(Transform* from, Transform* stop, float initial);

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", 0x800);
    transfer.Transfer(m_Interactable, "m_Interactable", 0x800);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", 0x800);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", 0x800);
    transfer.Align();
}
