// MeshFilter (ClassID 33): the component that names the mesh its game object shows (its mesh renderer draws it) (and a mesh collider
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

    void AwakeAfterLoad(int awakeMode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the mesh and hands it to the mesh renderer of the game object.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetMesh(Mesh* mesh) { SetSharedMesh(PPtr<Mesh>(mesh)); }
    // The filter's own mesh, which the filter then shows: the shared mesh when this filter made it; else a
    // copy of it named with " Instance" appended; a shared mesh without vertex data (or a new mesh when there
    // is none) is reset, named after the filter and taken as it is. Outside play mode it logs an error first
    // (the copies are never freed by the filter).
    Mesh* GetInstantiatedMesh();
    // Gives the game object's mesh renderer this filter's mesh when it draws another one (after loading, and
    // when a component is added, so a renderer added after the filter picks the mesh up).
    void AssignMeshToRenderers();

    static void InitializeClass();
    static void RegisterClass();

private:
    PPtr<Mesh> m_Mesh;
};

void RegisterClass_MeshFilter();
