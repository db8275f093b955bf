// Tree (ClassID 193): the component on tree prefabs that bends a tree with the wind. Before its mesh
// renderer is drawn ("OnWillRenderObject") it hands the renderer's shaders the wind of every active zone on
// the renderer's bounds, its direction in the tree's own space, as "_Wind". No fields of its own; main thread.
#pragma once

#include "Runtime/GameObjects/Component.h"

class Tree : public Component
{
public:
    static constexpr int kClassID = 193;

    Tree(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    int32_t GetWantedNotifications() const override { return 16; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    // The wind step: nothing without a MeshRenderer (exactly that class) on the game object.
    void OnWillRenderObject();

    static void InitializeClass();
    static void RegisterClass();
};

void RegisterClass_Tree();
