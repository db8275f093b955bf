// Lens flares: textured screen-facing quads strung from a bright point (or a direction, for the sun) through
// the centre of the view. Flare (ClassID 121) is the look, LensFlare (123) a source, FlareLayer (124) marks a
// camera that shows flares. The global FlareManager keeps one record per source and, per camera, a
// brightness per record that fades towards 1 while the source is on screen and unblocked by a ray cast, and
// towards 0 otherwise; cameras with an enabled FlareLayer draw their flares after the scene. Lights with a
// flare fill records the same way. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/SceneRenderingTransfer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class Texture;

struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    float m_Position = 0.0f;
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class Flare : public NamedObject
{
public:
    static constexpr int kClassID = 121;

    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // Draws the flare's elements at the view-space position with the strength and the source's colour: one
    // streamed chunk of quads through pass 0 of the flare material (which reads the global "_FlareTexture").
    void Draw(const Vector3f& viewPosition, float strength, const ColorRGBAf& sourceColor);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

private:
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout = 0;
    std::vector<FlareElement> m_Elements{FlareElement()};
    bool m_UseFog = true;
    // Half a texel of the texture; (-1, -1) until the next draw measures it.
    Vector2f m_HalfTexel{-1.0f, -1.0f};
};

// The texture rectangle of an element's image (left and right u, bottom and top v) for a texture layout,
// each side moved inwards by the half-texel offset.
struct FlareImageRect
{
    float uLeft, uRight, vBottom, vTop;
};
FlareImageRect GetFlareImageRect(int layout, uint32_t imageIndex, float halfTexelX, float halfTexelY);

struct FlareRecord
{
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3f positionOrDirection{0.0f, 0.0f, 0.0f};
    int32_t flareID = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    static FlareManager& Get();

    // A record for a new source: the first unused slot (its brightness zeroed in every camera's list), or a
    // new one appended to every list.
    int AddFlare();
    void UpdateFlare(int index, int32_t flareID, const Vector3f& positionOrDirection, bool directional,
                     const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    // The slot stays for reuse.
    void DeleteFlare(int index);
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);

    // Fades the current camera's brightnesses by this frame's delta time (visibility through the ray-cast
    // service) and draws its flares; nothing for a camera without a list.
    void RenderFlares();
    // Only the fading step (the first part of RenderFlares), for the camera and the time step.
    void UpdateBrightness(const Camera& camera, float deltaTime);

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // The camera's brightness list, or null when it has none.
    const std::vector<float>* GetBrightness(const Camera& camera) const;

private:
    std::vector<FlareRecord> m_Records;
    std::map<int32_t, std::vector<float>> m_Brightness; // by camera instance id
};

class LensFlare : public Behaviour
{
public:
    static constexpr int kClassID = 123;

    LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~LensFlare() override;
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

    // Writes the record from the transform and the fields; nothing without a record.
    void RefreshRecord();

    Flare* GetFlare() const;
    void SetFlare(Flare* flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    void SetIgnoreLayers(uint32_t layers);
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional);
    // -1 while the source has no record.
    int GetRecordIndex() const { return m_Index; }

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    uint32_t m_IgnoreLayers = 6u;
    bool m_Directional = false;
    int m_Index = -1;
};

class FlareLayer : public Behaviour
{
public:
    static constexpr int kClassID = 124;

    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~FlareLayer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
    }

    static void RegisterClass();

private:
    int32_t m_CameraID = 0;
};

void RegisterClass_Flare();
void RegisterClass_LensFlare();
void RegisterClass_FlareLayer();

// True when the camera's game object has an enabled FlareLayer.
bool CameraHasEnabledFlareLayer(Camera& camera);

template <class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Size, "m_Size");
    camera_transfer::ColorField color{m_Color};
    transfer.Transfer(color, "m_Color");
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
    transfer.Align();
}

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_Elements, "m_Elements");
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.Align();
}

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare");
    camera_transfer::ColorField color{m_Color};
    transfer.Transfer(color, "m_Color");
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
    camera_transfer::BitField ignoreLayers{m_IgnoreLayers};
    transfer.Transfer(ignoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
    transfer.Align();
}
