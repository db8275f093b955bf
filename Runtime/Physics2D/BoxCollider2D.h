// BoxCollider2D (ClassID 61): a rectangle of m_Size around m_Center, one polygon fixture.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// Stores a box's size and centre and supplies the Collider2D base with the overrides that reset,
// repair and build it; the base decides when Create runs.
class BoxCollider2D : public Collider2D
{
public:
    static constexpr int kClassID = 61;
    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void ResetFromContext() override;
    void CheckConsistency() override;
    void Create(Rigidbody2D* ignoredRigidbody) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Base fields come first; this order is the serialized layout.
        Collider2D::Transfer(transfer);
        TransferVector2f(transfer, m_Size, "m_Size");
        TransferVector2f(transfer, m_Center, "m_Center");
    }
    static void RegisterClass();

    // Full width and height; Create halves them.
    Vector2f m_Size;
    Vector2f m_Center;
};

void RegisterClass_BoxCollider2D();
