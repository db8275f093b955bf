// Tree imposters: the atlas layout, its two render textures, the hidden camera and the redraw rules.
//
// Rules kept: a picture shows the prototype's billboard materials (the "BillboardShader" copies with an identity
// bend); the tree shaders treat an unset bend matrix as the identity.
#include "Runtime/Terrain/TreeImposterAtlas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/RenderLoops/DrawingHelpers.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Terrain/TerrainObjects.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kImposterPi = 3.14159265358979f;
constexpr float kImposterTwoPi = 6.28318530717959f;
constexpr float kSteadyAngle = 0.0017453292f; // 0.1 degree
constexpr int kClearColorAndDepth = 2;
constexpr int kClearNothing = 4;

// The options a pass of the material's active subshader requires ("RequireOptions" = "SoftVegetation": bit 0).
uint32_t PassRequiredOptions(const Material& material, int pass)
{
    static Velquin::CachedShaderTag requireOptions("RequireOptions");
    static Velquin::CachedShaderTag softVegetation("SoftVegetation");
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = material.GetShader();
    Velquin::RuntimeShader* runtime = services != nullptr && services->getRuntimeShader != nullptr && shader != nullptr
                                          ? services->getRuntimeShader(shader)
                                          : nullptr;
    if (runtime == nullptr || runtime->GetSubShaders().empty())
        return 0;
    const Velquin::SubShader& subShader = runtime->GetActiveSubShader();
    if (pass < 0 || pass >= subShader.GetPassCount())
        return 0;
    return subShader.GetPass(pass)->GetTag(requireOptions.Get()) == softVegetation.Get() ? 1u : 0u;
}

// The difference taken into (-pi, pi].
float WrapAngle(float difference)
{
    // Floor brings the difference into [0, 2 pi) whatever its sign, and values above pi then move
    // below zero. Turning from 0.01 to 6.28 radians gives 6.27, which becomes about -0.013, so a
    // step across the zero angle counts as small.
    float wrapped = difference - std::floor(difference / kImposterTwoPi) * kImposterTwoPi;
    if (wrapped > kImposterPi)
        wrapped -= kImposterTwoPi;
    return wrapped;
}
} // namespace

// Each prototype asks for 256 times its aspect (capped at 1) plus one pixel, and the width is the
// power of two nearest to the sum. Aspects 0.5 and 1 ask for 129 + 257 = 386, which is 130 above
// 256 and 126 below 512, so the width is 512. An empty list ends with p = 1 and p / 2 = 0, which
// gives width 0.
int TreeImposterAtlas::LayoutAtlas(const std::vector<float>& aspects, std::vector<Rectf>& rectangles)
{
    float sum = 0.0f;
    for (float a : aspects)
        sum += float(kHeight) * std::min(a, 1.0f) + 1.0f;
    const unsigned d = unsigned(sum + 0.5f);
    unsigned p = 1;
    while (p < d)
        p <<= 1;
    int width = int(d - p / 2 < p - d ? p / 2 : p);
    width = std::min(width, kLargestWidth);
    rectangles.assign(aspects.size(), Rectf());
    if (width == 0)
        return 0;
    float offset = 0.0f;
    for (size_t i = 0; i < aspects.size(); ++i)
    {
        // Strips are fractions of the sum, so they still fit when the width was rounded down or
        // capped. An inset of one texel per side keeps filtering from picking up a neighbour: with
        // sum 386 and width 512, aspect 0.5 has a share of 0.332 and a rectangle 0.328 wide.
        const float share = float(kHeight) * std::min(aspects[i], 1.0f) / sum;
        rectangles[i] = Rectf(1.0f / float(width) + offset, 0.0f, share - 2.0f / float(width), 1.0f);
        offset += share;
    }
    return width;
}

TreeImposterAtlas::TreeImposterAtlas(const TreeStore* store)
    : m_Store(store), m_LastPitch(kTerrainInfinity), m_LastYaw(kTerrainInfinity)
{
    m_CameraToWorld.SetIdentity();
    if (!RenderTexture::IsEnabled() || store == nullptr)
        return;
    m_Supported = true;
    std::vector<float> aspects;
    for (const TreeStore::PrototypeRecord& record : store->GetPrototypeRecords())
        aspects.push_back(record.treeAspectRatio);
    m_Width = LayoutAtlas(aspects, m_Rectangles);
    // Without prototypes there is nothing to draw: no textures and no camera.
    if (m_Width == 0)
        return;
    m_TextureA = CreateImposterTexture(m_Width, kHeight, false);
    m_TextureB = CreateImposterTexture(m_Width, kHeight, true);
    m_TextureAID = m_TextureA != nullptr ? m_TextureA->GetInstanceID() : 0;
    m_TextureBID = m_TextureB != nullptr ? m_TextureB->GetInstanceID() : 0;
    GameObject& gameObject = CreateGameObjectWithHideFlags("Imposter Camera", true, kTerrainHideFlags,
                                                           {"Transform", "Camera"});
    m_CameraObjectID = gameObject.GetInstanceID();
    m_Camera = static_cast<Camera*>(gameObject.QueryComponentByClassID(Camera::kClassID));
    if (m_Camera == nullptr)
        return;
    // m_UsingB starts true, so the first pictures go into the mipmapped texture; the other one
    // comes into use when the view turns.
    m_Camera->SetTargetTexture(GetCurrentTexture());
    m_Camera->SetClearFlags(kClearColorAndDepth);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    // An empty culling mask and a disabled camera keep the scene out of the pictures: trees get in
    // only through the direct mesh draws of RenderPrototypeImposter.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposterAtlas::~TreeImposterAtlas()
{
    if (Object* gameObject = FindObjectByInstanceID(m_CameraObjectID))
        DestroyObjectImmediate(gameObject, true);
    m_Camera = nullptr;
    DeleteTerrainObject(m_TextureAID);
    DeleteTerrainObject(m_TextureBID);
    m_Rectangles.clear();
}

RenderTexture* TreeImposterAtlas::CreateImposterTexture(int width, int height, bool mipmaps)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(RenderTexture::kClassID, 0, VORNA_MEMLABEL(Texture), kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kTerrainHideFlags);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipmaps);
    texture->SetMipMapBias(-1.0f);
    texture->SetSRGBReadWrite(false);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

void TreeImposterAtlas::SetTarget(RenderTexture* texture)
{
    if (m_Camera != nullptr)
        m_Camera->SetTargetTexture(texture);
}

// Either leaves the pictures alone, redraws them into the current texture, or redraws them into
// the other one; only the last returns true.
bool TreeImposterAtlas::RefreshImposters(Camera& viewingCamera)
{
    if (!m_Supported || m_Camera == nullptr || m_Store == nullptr)
        return false;
    bool changed = false;
    if (IsGfxDevice() && !GetGfxDevice().IsInsideFrame())
    {
        GetGfxDevice().BeginFrame();
        GetGfxDevice().SetInsideFrame(true);
    }
    float pitch = 0.0f, yaw = 0.0f;
    // Sixteen steady refreshes after a turn raise the count to 16, and the next one comes here.
    // The viewer's angles are not read on this path; if it has turned meanwhile, the following
    // refresh sees the difference and switches back.
    if (m_SteadyCount >= kSteadyRefreshes && !m_UsingB)
    {
        // Settled: one drawing into the mipmapped texture at the angles of the last one.
        m_UsingB = true;
        SetTarget(m_TextureB);
        changed = true;
        pitch = m_LastPitch;
        yaw = m_LastYaw;
    }
    else
    {
        GameObject* viewer = viewingCamera.GetGameObjectPtr();
        const Transform* transform = viewer != nullptr ? viewer->GetTransformPtr() : nullptr;
        const Vector3f euler = transform != nullptr ? EulerFromQuaternion(transform->GetRotation()) : Vector3f(0, 0, 0);
        pitch = euler.x;
        yaw = euler.y;
        RenderTexture* current = GetCurrentTexture();
        // A texture not yet created holds no pictures, so drawing goes on even with a still view.
        // The result stays false because the material keeps the same texture object.
        if (current == nullptr || !current->IsCreated())
            changed = false;
        else if (std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
                 std::fabs(WrapAngle(pitch - m_LastPitch)) < kSteadyAngle &&
                 std::fabs(WrapAngle(yaw - m_LastYaw)) < kSteadyAngle)
        {
            // The last angles are left alone here, so slow turning adds up: at 0.04 degrees per
            // refresh the third one is 0.12 degrees off and draws again.
            ++m_SteadyCount;
            return false;
        }
        else
        {
            m_SteadyCount = 0;
            if (m_UsingB)
            {
                m_UsingB = false;
                SetTarget(m_TextureA);
                changed = true;
            }
        }
    }

    m_LastPitch = pitch;
    m_LastYaw = yaw;
    Transform& cameraTransform = m_Camera->GetGameObjectPtr()->GetTransform();
    cameraTransform.SetRotation(EulerToQuaternion(Vector3f(pitch, yaw, 0.0f)));
    // Read after the rotation is set but before the prototypes move the camera, so its axes belong
    // to this view while its position is the one left by earlier drawing.
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();
    RenderManager& manager = GetRenderManager();
    const int remembered = manager.GetCurrentCameraID();
    // The last prototype of the previous refresh left the viewport on its strip and the clear
    // flags at nothing. Without these resets the clear below would miss the other strips.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(kClearColorAndDepth);
    manager.SetCurrentCameraID(m_Camera->GetInstanceID());
    m_Camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
    m_Camera->Clear();
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    const std::vector<TreeStore::PrototypeRecord>& records = m_Store->GetPrototypeRecords();
    for (size_t i = 0; i < records.size() && i < m_Rectangles.size(); ++i)
        RenderPrototypeImposter(m_Rectangles[i], records[i]);
    // The id goes back first, since the lookup that follows goes by the current camera; setting
    // that camera up again then restores its render target.
    manager.SetCurrentCameraID(remembered);
    if (Camera* previous = manager.GetCurrentCamera())
        previous->SetupRender(Camera::kRenderFlagSetRenderTarget);
    return changed;
}

void TreeImposterAtlas::RenderPrototypeImposter(const Rectf& rect, const TreeStore::PrototypeRecord& prototype)
{
    Mesh* mesh = ResolveTerrainObject<Mesh>(prototype.mesh);
    if (prototype.materials.empty() || mesh == nullptr || m_Camera == nullptr)
        return;
    const float h = prototype.treeHeight, w = prototype.treeWidth;
    Transform& transform = m_Camera->GetGameObjectPtr()->GetTransform();
    // The visible box runs from treeVisibleHeight - h up to treeVisibleHeight; with h = 10 and a
    // visible height of 9 that is -1 to 9, with its middle at 4. The camera backs away from there
    // by twice h + w, along the rotation RefreshImposters has set.
    const Vector3f middle(0.0f, prototype.treeVisibleHeight - h * 0.5f, 0.0f);
    transform.SetPosition(middle + transform.TransformDirection(Vector3f(0.0f, 0.0f, -2.0f * (h + w))));
    // The strips share one texture, so a clear here could wipe pictures already drawn.
    m_Camera->SetClearFlags(kClearNothing);
    m_Camera->SetNormalizedViewportRect(rect);
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    // Half of the larger side, so a tree 12 wide and 10 high gets a view 12 high.
    // FillBillboardMesh pads its quads to the same size; the two must change together.
    m_Camera->SetOrthographicSize(std::max(h, w) * 0.5f);
    m_Camera->SetupRender(Camera::kRenderFlagSetRenderTarget);
    const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
    // The billboard versions of the materials draw the pictures (an identity bend, the colour and cutoff).
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Material* material = prototype.imposterMaterials[i];
        if (material == nullptr)
            continue;
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            if (!IsPassAllowedByQualityOptions(PassRequiredOptions(*material, pass)))
                continue;
            if (const VertexChannelBindings* channels = material->SetPass(pass))
                DrawMeshWithPositionRotation(*channels, *mesh, Vector3f(0, 0, 0), identity, int(i));
        }
    }
}

void TreeImposterAtlas::GetPitchFactors(float& f1, float& f2) const
{
    // Radians become degrees, and a pitch of 350 becomes -10. At 60 degrees f1 is 1 - cos 60 =
    // 0.5, and f2, a smooth step from 40 to 90, has c = 0.4 and gives 0.352. Flatter views keep f2
    // at its floor of 0.1. A refresh must have stored a pitch first.
    float g = m_LastPitch * 0.5f / kImposterPi * 360.0f;
    if (g > 90.0f)
        g -= 360.0f;
    f1 = 1.0f - std::cos(g / 360.0f * kImposterTwoPi);
    f2 = 0.0f;
    if (std::fabs(g) >= 40.0f)
    {
        const float c = std::clamp((std::fabs(g) - 40.0f) / 50.0f, 0.0f, 1.0f);
        f2 = 3.0f * c * c - 2.0f * c * c * c;
    }
    f2 = std::max(f2, 0.1f);
}
