// Flare assets, lens flare sources, flare layers and the global flare manager: fading by visibility and
// drawing each flare's elements along the line through the view centre.
#include "Runtime/Camera/Flare.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace FlareImpl
{
// The channel set has to list the members of FlareVertex in order, since Draw writes that struct
// straight into the chunk acquired with this mask.
constexpr uint32_t kFlareChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Reach of the occlusion ray for a directional source, which has no position to measure a distance
// to.
constexpr float kDirectionalRayLength = 10000.0f;

// One corner as it lies in the streamed chunk: 12 bytes of position, 4 of colour and 8 of texture
// coordinates. Adding or reordering a member means changing kFlareChannels too.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(FlareVertex) == 24, "a flare vertex is position, colour and two texture coordinates");

// The receiver can be cast unchecked because the handler is registered for LensFlare's class ID
// alone. A moved or turned source rewrites its record here, as the manager never looks at
// transforms.
void LensFlareTransformChanged(void* receiver, int, MessageData&)
{
    static_cast<LensFlare*>(receiver)->RefreshRecord();
}

// Looks the object up anew on each call and checks its class before the cast, so an id of 0, a
// failed lookup or an object of another class all give null.
template <class T>
T* ResolveAs(int32_t instanceID, int classID)
{
    Object* object = instanceID != 0 ? PPtrBase::Dereference(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(classID) ? static_cast<T*>(object) : nullptr;
}

// May return null; both callers check for it.
Material* FlareMaterial()
{
    static int32_t materialID = 0;
    return GetHiddenMaterialForShader(materialID, "Hidden/Internal-Flare");
}

Camera* CameraOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    Component* camera = gameObject != nullptr ? gameObject->QueryComponentExactClassID(Camera::kClassID) : nullptr;
    return static_cast<Camera*>(camera);
}
} // namespace FlareImpl

using namespace FlareImpl;

// ---- Flare ----

void Flare::Reset()
{
    NamedObject::Reset();
    m_TextureLayout = 0;
    m_Elements.assign(1, FlareElement());
    m_UseFog = true;
}

void Flare::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    // A load can bring in another texture, so the cached half texel is marked unmeasured and the
    // next Draw measures it again.
    m_HalfTexel = Vector2f(-1.0f, -1.0f);
}

Texture* Flare::GetTexture() const { return ResolveAs<Texture>(m_FlareTexture.GetInstanceID(), Texture::kClassID); }

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture);
    m_HalfTexel = Vector2f(-1.0f, -1.0f);
}

// Layouts of 2 and up are square grids of layout - 1 cells a side: layout 3 is 2 by 2, and image 3
// there has column 1 and row 1, giving u and v from 0.5 to 1 before the inset. Layouts 0 and 1 are
// fixed arrangements of mixed sizes. The inset keeps filtering from picking up texels of the
// neighbouring image.
FlareImageRect GetFlareImageRect(int layout, uint32_t imageIndex, float hx, float hy)
{
    // Small images sit two to a row: bit 0 of k is the column, the remaining bits the row. In
    // layout 0, image 3 is k = 2, so column 0 and row 1, covering u 0 to 0.5 and v 0.75 to 1
    // before the inset.
    const auto cell = [&](uint32_t k, float width, float height, float u0, float v0)
    {
        const float col = float(k & 1u), row = float(k >> 1);
        return FlareImageRect{u0 + width * col + hx, u0 + width * (col + 1.0f) - hx, v0 + height * row + hy,
                              v0 + height * (row + 1.0f) - hy};
    };
    if (layout >= 2)
    {
        const uint32_t g = uint32_t(layout - 1);
        const float col = float(imageIndex % g), row = float(imageIndex / g), n = float(g);
        return FlareImageRect{col / n + hx, (col + 1.0f) / n - hx, row / n + hy, (row + 1.0f) / n - hy};
    }
    if (layout == 1)
    {
        switch (imageIndex)
        {
        case 0: return FlareImageRect{0.0f, 1.0f - hx, 0.0f, 0.5f - hy};
        case 1: return FlareImageRect{0.0f, 0.5f - hx, 0.5f, 0.75f - hy};
        case 2: return FlareImageRect{0.0f, 0.5f - hx, 0.75f, 1.0f - hy};
        // Images 3 to 10 fill the remaining quarter as two columns of four rows; image 4 (k = 1)
        // covers u 0.75 to 1 and v 0.5 to 0.625 before the inset.
        default: return cell(imageIndex - 3, 0.25f, 0.125f, 0.5f, 0.5f);
        }
    }
    // Layout 0 (and anything below, read as 0): one large image over the lower half, small ones above.
    if (imageIndex == 0)
        return FlareImageRect{hx, 1.0f - hx, hy, 0.5f - hy};
    return cell(imageIndex - 1, 0.5f, 0.25f, 0.0f, 0.5f);
}

// Expects p in view space, where points in front of the camera have negative z, and a view matrix
// of identity on the device. Strength drives both the fading of colours and the size of zooming
// elements.
void Flare::Draw(const Vector3f& p, float strength, const ColorRGBAf& sourceColor)
{
    if (m_Elements.empty() || !IsGfxDevice())
        return;
    // A negative x marks the half texel as unmeasured. Without a texture the offset becomes zero,
    // which also counts as measured until SetTexture or a load marks it again.
    if (m_HalfTexel.x < 0.0f)
    {
        const Texture* texture = GetTexture();
        m_HalfTexel = texture != nullptr ? Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f)
                                         : Vector2f(0.0f, 0.0f);
    }
    // The unit direction from the view centre to the source, used to turn rotating elements. A
    // source almost exactly at the centre has no usable direction, so (1, 0) stands in and the
    // division by a near-zero length is avoided.
    const float planar = p.x * p.x + p.y * p.y;
    const float length = std::sqrt(planar);
    const float rx = planar > 0.00001f ? p.x / length : 1.0f;
    const float ry = planar > 0.00001f ? p.y / length : 0.0f;
    float s = strength;
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettings())
            s *= 1.0f - settings->CalcFogFactor(p.z);

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* memory = nullptr;
    const uint32_t vertexCount = uint32_t(m_Elements.size() * 4);
    if (!vbo.AcquireChunk(kFlareChannels, vertexCount, 0, kDrawQuads, &memory, nullptr) || memory == nullptr)
        return;
    auto* out = static_cast<FlareVertex*>(memory);
    for (const FlareElement& element : m_Elements)
    {
        // Position 0 lies on the source, 1 on the view centre and 2 mirrored on the far side. The
        // depth stays that of the source, so the elements are strung across one plane.
        const float along = 1.0f - element.m_Position;
        const Vector3f c(along * p.x, along * p.y, p.z);
        // Scaling by depth cancels the perspective, so an element keeps its size on screen at any
        // distance. In front of the camera h is negative: size 5 at z = -10 gives -0.5. The first
        // corner, c.x - e, is then the right-hand one, which is why it takes uRight.
        float h = element.m_Size * p.z * 0.01f;
        if (element.m_Zoom)
            h *= s;
        // The corners are (-e, -d), (d, -e), (e, d) and (-d, e) around c. With e = d = h that is
        // an upright square. A rotating element puts its first corner on the line through the view
        // centre; the factor 1.4, about the square root of 2, keeps the centre-to-corner distance
        // the same as for the upright square.
        const float e = element.m_Rotate ? 1.4f * h * rx : h;
        const float d = element.m_Rotate ? 1.4f * h * ry : h;
        ColorRGBAf color = element.m_Color;
        if (element.m_UseLightColor)
        {
            color = ColorRGBAf(color.r * sourceColor.r, color.g * sourceColor.g, color.b * sourceColor.b,
                               color.a * sourceColor.a);
            // Fade is consulted only for elements tinted by the source; an element with its own
            // colour is scaled by the strength regardless.
            if (element.m_Fade)
                color = ColorRGBAf(color.r * s, color.g * s, color.b * s, color.a * s);
        }
        else
            color = ColorRGBAf(color.r * s, color.g * s, color.b * s, color.a * s);
        const ColorRGBA32 bytes = ColorRGBA32::FromColorRGBAf(color);
        // The rectangle's v runs opposite to the texture's, hence the 1 - v in each corner below.
        const FlareImageRect r = GetFlareImageRect(m_TextureLayout, element.m_ImageIndex, m_HalfTexel.x, m_HalfTexel.y);
        *out++ = FlareVertex{Vector3f(c.x - e, c.y - d, c.z), bytes, {r.uRight, 1.0f - r.vBottom}};
        *out++ = FlareVertex{Vector3f(c.x + d, c.y - e, c.z), bytes, {r.uLeft, 1.0f - r.vBottom}};
        *out++ = FlareVertex{Vector3f(c.x + e, c.y + d, c.z), bytes, {r.uLeft, 1.0f - r.vTop}};
        *out++ = FlareVertex{Vector3f(c.x - d, c.y + e, c.z), bytes, {r.uRight, 1.0f - r.vTop}};
    }
    // The chunk must be filled and released before it is drawn. If the material or its pass is
    // missing, the vertices are simply not drawn.
    vbo.ReleaseChunk(vertexCount, 0);
    Material* material = FlareMaterial();
    if (const VertexChannelBindings* channels = material != nullptr ? material->SetPass(0) : nullptr)
        vbo.DrawChunk(*channels);
}

// ---- FlareManager ----

FlareManager& FlareManager::Get()
{
    // Never destroyed, so a LensFlare or FlareLayer destructor that runs during process exit can
    // still reach it.
    static FlareManager* manager = new FlareManager();
    return *manager;
}

// The returned index stays valid because records are never erased or moved to another slot. Each
// camera's list is kept as long as m_Records, which is what allows the plain indexing by i below.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Records.size(); ++i)
        if (!m_Records[i].used)
        {
            // A default record already has used set, so this claims the slot. The zeroed
            // brightness keeps the new source from inheriting the fade of the old one.
            m_Records[i] = FlareRecord();
            for (auto& list : m_Brightness)
                list.second[i] = 0.0f;
            return int(i);
        }
    m_Records.push_back(FlareRecord());
    for (auto& list : m_Brightness)
        list.second.push_back(0.0f);
    return int(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int index, int32_t flareID, const Vector3f& positionOrDirection, bool directional,
                               const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    // An index out of range, -1 included, is ignored.
    if (index < 0 || size_t(index) >= m_Records.size())
        return;
    FlareRecord& record = m_Records[size_t(index)];
    record.flareID = flareID;
    record.positionOrDirection = positionOrDirection;
    record.directional = directional;
    record.color = color;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
    // Writing a record also puts its slot in use, so an owner must drop its index once it has
    // called DeleteFlare.
    record.used = true;
}

void FlareManager::DeleteFlare(int index)
{
    if (index >= 0 && size_t(index) < m_Records.size())
        m_Records[size_t(index)].used = false;
}

// Starts at zero for every record, so flares fade in on a newly added camera; adding a camera
// again restarts its fades.
void FlareManager::AddCamera(const Camera& camera) { m_Brightness[camera.GetInstanceID()].assign(m_Records.size(), 0.0f); }

void FlareManager::RemoveCamera(const Camera& camera) { m_Brightness.erase(camera.GetInstanceID()); }

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    auto found = m_Brightness.find(camera.GetInstanceID());
    return found != m_Brightness.end() ? &found->second : nullptr;
}

// Moves each brightness towards a target of 1 or 0 by a limited step, so a source passing behind
// an obstacle dims over several frames.
void FlareManager::UpdateBrightness(const Camera& camera, float deltaTime)
{
    auto found = m_Brightness.find(camera.GetInstanceID());
    if (found == m_Brightness.end())
        return;
    std::vector<float>& brightness = found->second;
    brightness.resize(m_Records.size(), 0.0f);
    const Vector3f eye = camera.GetPosition();
    IRaycast* raycast = GetIRaycast();
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        // A source whose layers are all ignored is skipped and keeps its brightness. With
        // ignoreLayers 6, a layer mask of 1 is processed, while a mask of 2 leaves no bits and is
        // not.
        if (!record.used || (record.layerMask & ~record.ignoreLayers) == 0)
            continue;
        // Brightness rises by this step and falls by half of it. At speed 3 and 0.02 s a frame it
        // gains 0.06 or loses 0.03, so a full fade in takes a third of a second and a fade out two
        // thirds.
        const float step = record.fadeSpeed * deltaTime;
        const Vector3f& where = record.positionOrDirection;
        const Vector3f viewport = camera.WorldToViewportPoint(record.directional ? eye + where : where);
        float target = 0.0f;
        // Negated so that a NaN depth counts as out of range. A directional source has no
        // distance, so the far plane does not apply to it.
        if (!record.directional && !(viewport.z < camera.GetFar()))
            target = 0.0f;
        else if (viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f)
        {
            target = 1.0f;
            // Without a ray-cast service, being on screen is enough to be visible.
            if (raycast != nullptr)
            {
                EngineRaycastHit hit;
                // The ray starts at the eye and runs against the light's direction, or to the
                // source's position, stopping there so that nothing behind the source can block
                // it.
                Vector3f direction = record.directional ? -where : where - eye;
                float distance = kDirectionalRayLength;
                if (!record.directional)
                    distance = Magnitude(direction);
                const float length = Magnitude(direction);
                // A source exactly at the eye has no direction to normalise; it skips the ray cast
                // and counts as unblocked.
                if (length > 0.0f)
                    direction = direction / length;
                // Colliders on the ignored layers do not hide the flare.
                if (length > 0.0f && raycast->Raycast(Ray(eye, direction), ~record.ignoreLayers, hit, distance))
                    target = 0.0f;
            }
        }
        float& b = brightness[i];
        if (target > b)
            b = std::min(b + step, 1.0f);
        else if (target < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr || m_Brightness.find(camera->GetInstanceID()) == m_Brightness.end())
        return;
    Material* material = FlareMaterial();
    if (material == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // The fade advances before the device check, so brightness keeps changing when nothing can be
    // drawn. UpdateBrightness also brings the list to the length of m_Records.
    UpdateBrightness(*camera, time != nullptr ? time->GetDeltaTime() : 0.0f);
    if (!IsGfxDevice())
        return;
    // The entry was found above, so this lookup cannot insert a new one.
    const std::vector<float>& brightness = m_Brightness[camera->GetInstanceID()];

    GfxDevice& device = GetGfxDevice();
    DeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Flare::Draw emits vertices already in view space, so the view matrix must not transform them
    // again.
    device.SetViewMatrix(identity.GetPtr());
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const float nearPlane = camera->GetNear();
    const Texture* previous = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < brightness.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.used || !(brightness[i] > 0.0f))
            continue;
        Flare* flare = ResolveAs<Flare>(record.flareID, Flare::kClassID);
        const Texture* texture = flare != nullptr ? flare->GetTexture() : nullptr;
        if (texture == nullptr)
            continue;
        // A directional source is placed opposite to its direction, close to the camera: a unit
        // direction and a near plane of 0.3 put it 0.6 from the eye. A positioned source is used
        // at its real depth.
        const Vector3f p = record.directional
                               ? worldToCamera.MultiplyVector3(record.positionOrDirection) * (-2.0f * nearPlane)
                               : worldToCamera.MultiplyPoint3(record.positionOrDirection);
        // Consecutive flares that share a texture set the global only once; it must be in place
        // before Draw, whose material reads it.
        if (texture != previous)
        {
            SetGlobalShaderTexture("_FlareTexture", texture);
            previous = texture;
        }
        flare->Draw(p, brightness[i] * record.brightness, record.color);
    }
}

// ---- LensFlare ----

LensFlare::~LensFlare()
{
    // Covers a source destroyed while it still holds a record; RemoveFromManager leaves -1 behind,
    // so the slot is not released twice.
    if (m_Index != -1)
        FlareManager::Get().DeleteFlare(m_Index);
}

void LensFlare::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &LensFlareTransformChanged, kMessageDataInt);
}

void LensFlare::Reset()
{
    Behaviour::Reset();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    // Bits 1 and 2, so layers 1 and 2 neither block the flare nor make it visible by themselves.
    m_IgnoreLayers = 6u;
    m_Directional = false;
}

void LensFlare::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Pushes freshly loaded fields into a record already held. With bit 0 of the mode set, or
    // without a record, nothing is written here.
    if ((awakeMode & 1) == 0 && m_Index != -1)
        RefreshRecord();
}

void LensFlare::AddToManager()
{
    // A repeated call keeps the record it has and only refreshes it.
    if (m_Index == -1)
        m_Index = FlareManager::Get().AddFlare();
    RefreshRecord();
}

void LensFlare::RemoveFromManager()
{
    if (m_Index == -1)
        return;
    FlareManager::Get().DeleteFlare(m_Index);
    // Forgetting the index matters: the slot may go to another source, and a later RefreshRecord
    // would otherwise overwrite that one's data.
    m_Index = -1;
}

// The manager works from copies, so every setter ends here. Fields set while there is no record
// are picked up by AddToManager.
void LensFlare::RefreshRecord()
{
    if (m_Index == -1)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    Vector3f where(0.0f, 0.0f, 0.0f);
    if (transform != nullptr)
        where = m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    // An id that does not resolve to a Flare is stored as 0, which RenderFlares skips when
    // drawing.
    const int32_t flareID = GetFlare() != nullptr ? m_Flare.GetInstanceID() : 0;
    FlareManager::Get().UpdateFlare(m_Index, flareID, where, m_Directional, m_Color,
                                    gameObject != nullptr ? gameObject->GetLayerMask() : 1u, m_IgnoreLayers,
                                    m_Brightness, m_FadeSpeed);
}

Flare* LensFlare::GetFlare() const { return ResolveAs<Flare>(m_Flare.GetInstanceID(), Flare::kClassID); }

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = PPtr<Flare>(flare);
    RefreshRecord();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    RefreshRecord();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    RefreshRecord();
}

void LensFlare::SetFadeSpeed(float speed)
{
    m_FadeSpeed = speed;
    RefreshRecord();
}

void LensFlare::SetIgnoreLayers(uint32_t layers)
{
    m_IgnoreLayers = layers;
    RefreshRecord();
}

void LensFlare::SetDirectional(bool directional)
{
    m_Directional = directional;
    RefreshRecord();
}

// ---- FlareLayer ----

FlareLayer::~FlareLayer()
{
    // Goes by the id remembered in AddToManager and resolves it again, so a camera that no longer
    // exists is left alone.
    if (m_CameraID != 0)
        if (Camera* camera = ResolveAs<Camera>(m_CameraID, Camera::kClassID))
            FlareManager::Get().RemoveCamera(*camera);
}

void FlareLayer::AddToManager()
{
    if (Camera* camera = CameraOf(*this))
    {
        // Gives the camera a brightness list, without which RenderFlares returns at once for it.
        FlareManager::Get().AddCamera(*camera);
        m_CameraID = camera->GetInstanceID();
    }
}

void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = CameraOf(*this))
        FlareManager::Get().RemoveCamera(*camera);
    // Cleared so that the destructor does not remove the camera a second time.
    m_CameraID = 0;
}

bool CameraHasEnabledFlareLayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    Component* layer = gameObject != nullptr ? gameObject->QueryComponentByClassID(FlareLayer::kClassID) : nullptr;
    return layer != nullptr && static_cast<FlareLayer*>(layer)->GetEnabled();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Flare)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(LensFlare)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(FlareLayer)
VORNA_REGISTER_CLASS(Flare, NamedObject, kConcrete)
VORNA_REGISTER_CLASS(LensFlare, Behaviour, kConcrete, .init = &LensFlare::InitializeClass)
VORNA_REGISTER_CLASS(FlareLayer, Behaviour, kConcrete)
