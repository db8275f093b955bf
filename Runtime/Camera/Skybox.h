// Skybox (ClassID 45): a camera's own sky material, and DrawSkybox, which draws a sky material around a
// camera: a camera-centred cube ten times the far distance away under a projection whose far plane is at
// infinity, as six faces (one per pass of a six-pass shader, 2-D texture coordinates) or as the whole cube
// once per pass (its positions as 3-D texture coordinates, a cube-map direction). Main thread only.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class Material;

class Skybox : public Behaviour
{
public:
    static constexpr int kClassID = 45;

    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    // A skybox is not updated every frame.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // m_CustomSkybox resolved; null when unset or gone.
    Material* GetMaterial() const;
    void SetMaterial(Material* material);

    static void RegisterClass();

private:
    PPtr<Material> m_CustomSkybox;
};

void RegisterClass_Skybox();

// Nothing for a null material. The device's world, view and projection matrices are put back.
void DrawSkybox(Material* material, const Camera& camera);

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 2048);
}
