// MeshFilter (ClassID 33): the component that names the mesh its game object shows (and a mesh collider
// added to that game object takes by default). Main thread only.
#pragma once

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/PPtr.h"

class MeshFilter : public Component
{
public:
    static constexpr int kClassID = 33;

    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.Transfer(m_Mesh, "m_Mesh");
    }

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }

    static void RegisterClass();

private:
    PPtr<Mesh> m_Mesh;
};

void RegisterClass_MeshFilter();
