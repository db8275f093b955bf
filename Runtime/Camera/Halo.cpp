// The halo component, the halo layer marker and the scene's halo manager with its one-strip drawing.
#include "Runtime/Camera/Halo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"

namespace HaloImpl
{
// Position, colour and the first texture coordinates.
constexpr uint32_t kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr int kVerticesPerHalo = 21;
static_assert(sizeof(HaloVertex) == 24, "a halo vertex is position, colour and two texture coordinates");

void HaloTransformChanged(void* receiver, int, MessageData&) { static_cast<Halo*>(receiver)->RefreshRecord(); }

Material* HaloMaterial()
{
    static int32_t materialID = 0;
    return GetHiddenMaterialForShader(materialID, "Hidden/Internal-Halo");
}

uint8_t Scaled(uint8_t channel, int factor) { return static_cast<uint8_t>((int(channel) * factor) / 256); }
} // namespace HaloImpl

using namespace HaloImpl;

// ---- Halo ----

Halo::~Halo()
{
    if (m_Handle != 0)
        if (HaloManager* manager = GetHaloManager())
            manager->DeleteHalo(m_Handle);
}

void Halo::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &HaloTransformChanged, kMessageDataInt);
}

void Halo::Reset()
{
    Behaviour::Reset();
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 1) == 0 && m_Handle != 0)
        RefreshRecord();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    if (m_Handle == 0)
        m_Handle = manager->AddHalo();
    RefreshRecord();
}

void Halo::RemoveFromManager()
{
    if (m_Handle == 0)
        return;
    if (HaloManager* manager = GetHaloManager())
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
}

void Halo::RefreshRecord()
{
    if (m_Handle == 0)
        return;
    HaloManager* manager = GetHaloManager();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr)
        return;
    Transform* transform = gameObject->GetTransformPtr();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    manager->UpdateHalo(m_Handle, m_Color, gameObject->GetLayerMask(), position, m_Size);
}

// ---- HaloManager ----

HaloManager::~HaloManager()
{
    if (m_Registered)
        GetRenderManager().RemoveRenderable(this);
}

void HaloManager::AwakeAfterLoad(int awakeMode)
{
    LevelGameManager::AwakeAfterLoad(awakeMode);
    if (!m_Registered)
    {
        GetRenderManager().AddRenderable(kRenderQueue, this);
        m_Registered = true;
    }
    // A manager made after the scene's objects woke (a scene without a stored one gets it then, before it is in
    // the manager table) adopts, at its first render, the halos and light halos that found no manager.
    m_AdoptPending = true;
}

void HaloManager::AdoptWaitingHalos()
{
    std::vector<Object*> halos;
    FindObjectsOfType(Halo::kClassID, &halos, false);
    for (Object* object : halos)
    {
        Halo& halo = static_cast<Halo&>(*object);
        if (halo.IsAddedToManager() && halo.GetHandle() == 0)
            halo.AddToManager();
    }
    RefreshLightsForRenderSettings();
}

int32_t HaloManager::AddHalo()
{
    HaloRecord record;
    record.handle = m_Records.empty() ? 1 : m_Records.back().handle + 1;
    m_Records.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const ColorRGBA32& color, uint32_t layerMask, const Vector3f& position,
                             float size)
{
    for (HaloRecord& record : m_Records)
        if (record.handle == handle)
        {
            record.color = color;
            record.layerMask = layerMask;
            record.position = position;
            record.size = size;
            return;
        }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    auto found = std::find_if(m_Records.begin(), m_Records.end(),
                              [handle](const HaloRecord& record) { return record.handle == handle; });
    if (found != m_Records.end())
        m_Records.erase(found);
}

bool BuildHaloVertices(const HaloRecord& record, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                       HaloVertex out[21])
{
    const Vector3f view = worldToCamera.MultiplyPoint3(record.position);
    const float x = view.x, y = view.y, z = view.z;
    const float e = record.size;
    // Written as "not at least one size in front" so that a NaN depth or size draws nothing.
    if (!(z <= -e) || (record.layerMask & cullingMask) == 0)
        return false;
    ColorRGBA32 color = record.color;
    if (!(z <= -2.0f * e))
    {
        // Fades in over the last size in front of the camera: factor 1/256 at one size, 256/256 at two.
        const int g = std::clamp(static_cast<int>(std::floor(-255.0f * z / e - 255.0f + 0.5f)), 0, 255);
        color = ColorRGBA32(Scaled(color.r, g + 1), Scaled(color.g, g + 1), Scaled(color.b, g + 1),
                            Scaled(color.a, g + 1));
    }
    const HaloVertex centre{Vector3f(x, y, z + 0.333f * e), color, {0.5f, 0.5f}};
    const HaloVertex ring[9] = {
        {Vector3f(x - e, y, z), color, {0.0f, 0.5f}},     {Vector3f(x - e, y - e, z), color, {0.0f, 0.0f}},
        {Vector3f(x, y - e, z), color, {0.5f, 0.0f}},     {Vector3f(x + e, y - e, z), color, {1.0f, 0.0f}},
        {Vector3f(x + e, y, z), color, {1.0f, 0.5f}},     {Vector3f(x + e, y + e, z), color, {1.0f, 1.0f}},
        {Vector3f(x, y + e, z), color, {0.5f, 1.0f}},     {Vector3f(x - e, y + e, z), color, {0.0f, 1.0f}},
        {Vector3f(x - e, y, z), color, {0.0f, 0.5f}},
    };
    // C, C, then ring point and centre in turn around the circle, ending on C, C: a fan of eight triangles
    // whose doubled centres join the next halo through degenerate triangles.
    int n = 0;
    out[n++] = centre;
    for (const HaloVertex& point : ring)
    {
        out[n++] = centre;
        out[n++] = point;
    }
    out[n++] = centre;
    out[n++] = centre;
    return true;
}

bool HaloInView(const HaloRecord& record, const Matrix4x4f& worldToCamera, const Vector4f frustum[6])
{
    // The strip's points span x and y one size around the halo's place, at its depth and up to a third of a
    // size nearer the camera (the centre).
    const Vector3f view = worldToCamera.MultiplyPoint3(record.position);
    const float e = std::fabs(record.size);
    const AABB box(Vector3f(view.x, view.y, view.z + 0.1665f * e), Vector3f(e, e, 0.1665f * e));
    return IntersectAABBFrustumFull(box, frustum);
}

void HaloManager::Render(const CullResults& results)
{
    if (m_AdoptPending && GetHaloManager() == this)
    {
        m_AdoptPending = false;
        AdoptWaitingHalos();
    }
    if (m_Records.empty() || results.replacementShader != 0 || !IsGfxDevice())
        return;
    Material* material = HaloMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || camera == nullptr)
        return;
    const size_t count = std::min(m_Records.size(), kMaxDrawnHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* memory = nullptr;
    if (!vbo.AcquireChunk(kHaloChannels, uint32_t(count * kVerticesPerHalo), 0, kDrawTriangleStrip, &memory,
                          nullptr) ||
        memory == nullptr)
        return;
    auto* vertices = static_cast<HaloVertex*>(memory);
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const uint32_t mask = camera->GetCullingMask();
    // The camera's view volume in its own space: a halo whose quad lies wholly outside it would only give the
    // rasteriser triangles to clip away (and on a first frame a program state to compile for nothing).
    Plane planes[6];
    ExtractProjectionPlanes(camera->GetProjectionMatrix(), planes);
    Vector4f frustum[6];
    for (int i = 0; i < 6; ++i)
        frustum[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    uint32_t drawn = 0;
    for (size_t i = 0; i < count; ++i)
        if (HaloInView(m_Records[i], worldToCamera, frustum) &&
            BuildHaloVertices(m_Records[i], worldToCamera, mask, vertices + drawn * kVerticesPerHalo))
            ++drawn;
    vbo.ReleaseChunk(drawn * kVerticesPerHalo, 0);
    if (drawn == 0)
        return;
    DeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    if (const VertexChannelBindings* channels = material->SetPass(0))
        vbo.DrawChunk(*channels);
}

HaloManager* GetHaloManager()
{
    return static_cast<HaloManager*>(GetManagerOfClassFromTable(kHaloManager, HaloManager::kClassID));
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Halo)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(HaloLayer)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(HaloManager)
VORNA_REGISTER_CLASS(Halo, Behaviour, kConcrete, .init = &Halo::InitializeClass)
VORNA_REGISTER_CLASS(HaloLayer, Behaviour, kConcrete)
VORNA_REGISTER_CLASS(HaloManager, LevelGameManager, kConcrete)
