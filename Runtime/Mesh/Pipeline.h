// Pipeline (ClassID 17): a component with no settings of its own. It exists so that scene and asset files
// naming it load, attach to their game object and write back as they were; nothing else refers to it.
#pragma once

#include "Runtime/GameObjects/Component.h"

class Pipeline : public Component
{
public:
    static constexpr int kClassID = 17;

    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    static void RegisterClass();
};

void RegisterClass_Pipeline();
