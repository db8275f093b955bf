// Halos: soft glowing discs around points of the scene. A Halo component (ClassID 122) or a light with a halo
// owns one record of the scene's HaloManager (ClassID 127, manager slot 19), which the render loops call at
// render queue 3000 for every camera and which draws every halo in one streamed triangle strip with
// "Hidden/Internal-Halo" (falloff from the global "_HaloFalloff"). HaloLayer (ClassID 125) is a marker
// component without behaviour. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Halo : public Behaviour
{
public:
    static constexpr int kClassID = 122;

    Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Halo() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class init: the "OnTransformChanged" handler.
    static void InitializeClass();

    // Writes the record from the transform, colour, size and layer; nothing without a record.
    void RefreshRecord();

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color)
    {
        m_Color = color;
        RefreshRecord();
    }
    float GetSize() const { return m_Size; }
    void SetSize(float size)
    {
        m_Size = size;
        RefreshRecord();
    }
    // 0 while the halo has no record.
    int32_t GetHandle() const { return m_Handle; }

private:
    ColorRGBA32 m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int32_t m_Handle = 0;
};

class HaloLayer : public Behaviour
{
public:
    static constexpr int kClassID = 125;

    HaloLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
    }

    static void RegisterClass();
};

struct HaloRecord
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{0, 0, 0, 255};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerMask = 1u;
};

class HaloManager : public LevelGameManager, public Renderable
{
public:
    static constexpr int kClassID = 127;
    // 3120 halos of 21 vertices stay within 65,535 vertices.
    static constexpr size_t kMaxDrawnHalos = 3120;
    static constexpr int kRenderQueue = 3000;

    HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~HaloManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        LevelGameManager::Transfer(transfer);
    }

    static void RegisterClass();

    // A new record at the end; its handle is one more than the last record's, or 1.
    int32_t AddHalo();
    void UpdateHalo(int32_t handle, const ColorRGBA32& color, uint32_t layerMask, const Vector3f& position,
                    float size);
    // Removes the first record of the handle; the others keep their order.
    void DeleteHalo(int32_t handle);
    const std::vector<HaloRecord>& GetRecords() const { return m_Records; }

    // Draws the halos the current camera sees (none under a replacement shader).
    void Render(const CullResults& results) override;
    // Gives a record to every enabled halo without one and sets every light's halo up again.
    void AdoptWaitingHalos();

private:
    std::vector<HaloRecord> m_Records;
    bool m_Registered = false;
    bool m_AdoptPending = false;
};

void RegisterClass_Halo();
void RegisterClass_HaloLayer();
void RegisterClass_HaloManager();

// The scene's halo manager (slot 19), or null.
HaloManager* GetHaloManager();

// The 21 strip vertices of one halo, or false when the halo is not drawn for a camera with this
// world-to-camera matrix and culling mask (less than one size in front, or on a layer the camera leaves out).
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
bool BuildHaloVertices(const HaloRecord& record, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                       HaloVertex out[21]);
// Whether any of the halo's strip reaches into the camera's view volume, given as its six planes in the
// camera's own space (left, right, bottom, top, near, far, pointing inward). A halo outside is not drawn.
bool HaloInView(const HaloRecord& record, const Matrix4x4f& worldToCamera, const Vector4f frustum[6]);

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Size, "m_Size");
}
