// PhysicsMaterial2D (ClassID 62): the friction and bounciness a 2D collider copies into its fixtures.
#pragma once

#include "Runtime/GameObjects/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
public:
    static constexpr int kClassID = 62;
    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    // Each value clamped to [0, 100000].
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.Transfer(friction, "friction", 0x800);
        transfer.Transfer(bounciness, "bounciness", 0x800);
    }
    static void RegisterClass();

    // Set by Reset or loading; existing fixtures keep the values they were made with.
    float friction = 0.4f;
    float bounciness = 0.0f;
};

void RegisterClass_PhysicsMaterial2D();
