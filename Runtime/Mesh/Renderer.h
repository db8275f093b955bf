// Renderer (ClassID 25) and MeshRenderer (ClassID 23): the component that shows its game object with a
// list of materials. So far only the material list that scripts read and write: the shared materials as
// assigned, and the renderer's own instances of them, made on first request. Drawing, bounds, sorting and
// lightmaps belong to the scene renderer, which is not built yet. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

class Renderer : public Component
{
public:
    static constexpr int kClassID = 25;

    Renderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    int GetMaterialCount() const { return static_cast<int>(m_Materials.size()); }
    // Shorter lists drop the last slots, longer ones add empty slots.
    void SetMaterialCount(int count);
    // The material in a slot as assigned (null for an empty slot or an index outside the list).
    Material* GetSharedMaterial(int index) const;
    // Assigns a slot, growing the list to reach it; the slot's own instance, if any, is no longer used.
    void SetSharedMaterial(int index, Material* material);

    // The renderer's own instance of the material in a slot: on the first request a copy of the shared
    // material (its properties, named "<name> (Instance)") is made and put in the slot, so the shared
    // material is never changed through it; later requests return the same copy. Null for an empty slot.
    Material* GetOwnMaterial(int index);
    // True when the slot holds an instance this renderer made.
    bool IsOwnInstance(int index) const;

    static void RegisterClass();

private:
    std::vector<PPtr<Material>> m_Materials;
    std::vector<int32_t> m_OwnInstanceIDs; // the instances made by GetOwnMaterial
};

class MeshRenderer : public Renderer
{
public:
    static constexpr int kClassID = 23;

    MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }

    static void RegisterClass();
};

void RegisterClass_Renderer();
void RegisterClass_MeshRenderer();
