// CircleCollider2D (ClassID 58): a circle of m_Radius around m_Center, scaled by the larger axis scale.
#pragma once

#include "Runtime/Physics2D/Collider2D.h"

class CircleCollider2D : public Collider2D
{
public:
    static constexpr int kClassID = 58;
    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void ResetFromContext() override;
    void CheckConsistency() override;
    void Create(Rigidbody2D* ignoredRigidbody) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Collider2D::Transfer(transfer);
        transfer.Transfer(m_Radius, "m_Radius");
        TransferVector2f(transfer, m_Center, "m_Center");
    }
    static void RegisterClass();

    // 0.5 from construction too (the value before Reset or loading is otherwise unset).
    float m_Radius = 0.5f;
    Vector2f m_Center;
};

void RegisterClass_CircleCollider2D();
