// The camera component: life cycle, matrices, pixel rectangles, targets and point conversions.
//
// Rules kept: class start-up registers "OnTransformChanged" (dirties the view-dependent matrices) and the rename "is
// ortho graphic" -> "orthographic". An enabled camera on an active object is on the off-screen list when its target
// texture resolves, else on-screen, after every camera of the same or lower depth (equal depths keep registration
// order); `SetDepth` re-registers only a camera registered already. `CheckConsistency` repairs a NaN near or far
// plane as one too small. `SetTargetBuffers` refuses a colour buffer count outside 1 to 4. A camera without a
// Transform uses the origin. A colour buffer whose size is not known yet counts as unset, so screen cameras take the
// window rectangle; a camera whose target display is not 0 switches itself off (no secondary displays here).
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// This platform has the main display only.
constexpr uint32_t kDisplayCount = 1;

// The unchecked cast holds because InitializeClass registers this handler under the camera's own
// class ID.
void TransformChangedMessage(void* receiver, int, MessageData&) { static_cast<Camera*>(receiver)->TransformChanged(); }

Transform* TransformOf(const Camera& camera)
{
    GameObject* gameObject = const_cast<Camera&>(camera).GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// One row of the matrix times (p, 1). Row 3 gives the w that the other rows are divided by.
float Row4(const Matrix4x4f& m, int row, const Vector3f& p)
{
    return m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
}

// The view direction: the negated third column of camera-to-world.
Vector3f ViewDirection(const Matrix4x4f& cameraToWorld) { return -cameraToWorld.GetAxisZ(); }

// Turns a world point into pixels: divide by w, then map -1..1 onto the viewport. With a viewport
// 800 wide at x 0, a clip x of 0.5 after the division becomes (0.5 + 1) * 800 * 0.5 = 600. The
// resulting z is the distance along the view direction, not a depth buffer value.
bool ProjectPointToScreen(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                          const RectInt& viewport, Vector3f& out)
{
    const float w = Row4(worldToClip, 3, p);
    // Only a w close to zero is refused, since dividing by it would blow up. A negative w passes,
    // so a point behind a perspective camera still gets coordinates, with a negative z.
    if (std::fabs(w) <= 0.0000001f)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const float invW = 1.0f / w;
    out.x = viewport.x + (Row4(worldToClip, 0, p) * invW + 1.0f) * viewport.width * 0.5f;
    out.y = viewport.y + (Row4(worldToClip, 1, p) * invW + 1.0f) * viewport.height * 0.5f;
    out.z = Dot(p - cameraToWorld.GetPosition(), ViewDirection(cameraToWorld));
    return true;
}

// The reverse of ProjectPointToScreen, with screen.z as the wanted distance along the view
// direction. It unprojects the pixel at one fixed clip depth and then slides that point to the
// wanted distance.
bool UnprojectScreenPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                          const RectInt& viewport, Vector3f& out)
{
    out = Vector3f(0.0f, 0.0f, 0.0f);
    // Undoes the viewport mapping: pixel 600 in a viewport 800 wide at x 0 gives 600 * 2 / 800 - 1
    // = 0.5.
    const float nx = (screen.x - viewport.x) * 2.0f / viewport.width - 1.0f;
    const float ny = (screen.y - viewport.y) * 2.0f / viewport.height - 1.0f;
    const Vector3f clip(nx, ny, 0.95f);
    const float w = Row4(clipToWorld, 3, clip);
    // Written as "not greater" so that a NaN from a damaged matrix is refused too.
    if (!(std::fabs(w) > 0.0000001f))
        return false;
    const Vector3f point(Row4(clipToWorld, 0, clip) / w, Row4(clipToWorld, 1, clip) / w,
                         Row4(clipToWorld, 2, clip) / w);
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f view = ViewDirection(cameraToWorld);
    const float depth = Dot(point - position, view);
    // The perspective case divides by this depth, so a point level with the camera cannot be
    // scaled.
    if (!(std::fabs(depth) >= 0.000001f))
        return false;
    // A last row of 0, 0, 0, 1 means that no perspective division takes place. Reading this from
    // the matrix instead of m_Orthographic also covers a projection set by the caller.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    // Parallel rays move the point along the view direction. Perspective rays meet at the camera,
    // so the offset from it is scaled: a point at depth 20 with 5 wanted keeps 5 / 20 = 0.25 of
    // its offset.
    if (orthographic)
        out = point + view * (screen.z - depth);
    else
        out = position + (point - position) * (screen.z / depth);
    return true;
}
}

Camera::Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_NearPlaneBaseProjection.SetIdentity();
    // Without a graphics device the handles keep their default values, which GetScreenViewportRect
    // treats as an unset target.
    if (IsGfxDevice())
    {
        m_TargetColorBuffers[0] = GetGfxDevice().GetBackBufferColorSurface();
        m_TargetDepthBuffer = GetGfxDevice().GetBackBufferDepthSurface();
    }
}

void Camera::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    GetRenderManager();
    CallbackSlots& graphicsStarted = GetEngineCallbackLists().lists[kCallbacksGraphicsStarted];
    // Removing first keeps the callback registered once even if the class is initialized again.
    graphicsStarted.Remove(&RenderManager::OnGraphicsStarted);
    graphicsStarted.Add(&RenderManager::OnGraphicsStarted);
}

void Camera::CleanupClass()
{
    // The callback goes before the manager does, so that a graphics start cannot call into a
    // destroyed manager.
    GetEngineCallbackLists().lists[kCallbacksGraphicsStarted].Remove(&RenderManager::OnGraphicsStarted);
    RenderManager::Destroy();
}

void Camera::Reset()
{
    Behaviour::Reset();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    // -1 leaves the choice to the player settings; CalculateRenderingPath resolves it.
    m_RenderingPath = -1;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = 1;
    // The cached matrices were built from the old values, so all three have to be rebuilt on their
    // next use.
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    m_TargetDisplay = 0;
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // The range covers -1, the player settings' choice, and the paths 0 to 2 that
    // CalculateRenderingPath works with.
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    // Written as "not at least" so that a NaN from damaged data is repaired as well.
    if (!m_Orthographic && !(m_NearClip >= 0.01f))
        m_NearClip = 0.01f;
    // Comes after the near plane's repair because it builds on the result: a perspective camera
    // loaded with near 0 and far 0 ends with 0.01 and 0.02. An orthographic camera may keep a near
    // plane at or below zero.
    if (!(m_FarClip >= m_NearClip + 0.01f))
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // A loaded depth or target re-sorts a camera that is registered already.
    if ((awakeMode & 1) == 0 && IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    // Loading writes the fields without going through the setters, so nothing has marked the
    // cached matrices as stale yet.
    m_DirtyWorldToClipMatrix = m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        ReportHDRProblems();
}

void Camera::AddToManager()
{
    GetRenderManager().AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Position and velocity restart together, so that the distance moved while unregistered is not
    // left between the old position and the new one.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // A camera for a display that does not exist switches itself off.
    if (m_TargetDisplay >= kDisplayCount)
        SetEnabled(false);
}

void Camera::RemoveFromManager() { GetRenderManager().RemoveCamera(this); }

void Camera::ReRegister()
{
    RemoveFromManager();
    AddToManager();
}

// ---- Setters ----

void Camera::MarkProjectionDirty() { m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true; }

// As with the other lens setters, the value is stored even while an explicit projection matrix is
// in force, but it reaches GetProjectionMatrix only after ResetProjectionMatrix.
void Camera::SetFov(float fov)
{
    m_FieldOfView = fov;
    MarkProjectionDirty();
}

void Camera::SetNear(float nearClip)
{
    m_NearClip = nearClip;
    MarkProjectionDirty();
}

void Camera::SetFar(float farClip)
{
    m_FarClip = farClip;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // Only a registered camera re-registers: one that is not must not be added behind its switch.
    if (IsAddedToManager())
        ReRegister();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // The viewport enters the projection only through the aspect ratio, so with an aspect set by
    // the caller no matrix changes here.
    if (m_ImplicitAspect)
        ResetAspect();
}

// The array parameter is really a pointer, so the caller must supply all 32 values.
void Camera::SetLayerCullDistances(const float distances[32])
{
    std::copy(distances, distances + 32, m_LayerCullDistances);
}

// ---- Targets ----

RenderTexture* Camera::GetTargetTexture() const
{
    // The texture is looked up by ID on each call. If it no longer resolves, the camera counts as
    // having no target texture. The class test is what makes the static cast valid.
    Object* object = PPtrBase::Dereference(m_TargetTexture.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(RenderTexture::kClassID) ? static_cast<RenderTexture*>(object)
                                                                               : nullptr;
}

RenderSurfaceHandle Camera::GetTargetColorBuffer(int index) const
{
    return index >= 0 && index < kMaxTargetColorBuffers ? m_TargetColorBuffers[index] : RenderSurfaceHandle();
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // A texture not created yet has null surfaces; the render creates it and draws into its own surfaces.
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (texture != nullptr)
    {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    else if (IsGfxDevice())
    {
        color = GetGfxDevice().GetBackBufferColorSurface();
        depth = GetGfxDevice().GetBackBufferDepthSurface();
    }
    // The texture is passed as its own buffer's owner as well. For the back buffer that owner is
    // null, which SetTargetBuffers takes as drawing to the screen.
    SetTargetBuffers(texture, 1, &color, depth, &texture);
}

// Replaces the whole target at once. `owners` may be null; otherwise it must hold `count` entries,
// like `colors`. A refused call leaves the present target as it was.
void Camera::SetTargetBuffers(RenderTexture* texture, int count, const RenderSurfaceHandle* colors,
                              RenderSurfaceHandle depth, RenderTexture* const* owners)
{
    if (count < 1 || count > kMaxTargetColorBuffers || colors == nullptr)
    {
        ErrorString("Camera target buffers: the colour buffer count must be 1 to 4", GetInstanceID());
        return;
    }
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    // With the same texture the call ends here without comparing surfaces. Without a texture the
    // buffers decide, since two different sets would both have the ID 0.
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        bool same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int i = 0; same && i < count; ++i)
            same = colors[i] == m_TargetColorBuffers[i];
        if (texture != nullptr || same)
            return;
    }

    RenderManager& manager = GetRenderManager();
    // Both answers describe the old target, so they must be taken before the members below are
    // overwritten.
    const bool drewToScreen = GetTargetTexture() == nullptr && m_TargetColorTextures[0] == nullptr;
    const bool wasCurrent = manager.GetCurrentCameraID() == GetInstanceID();

    m_TargetTexture = PPtr<RenderTexture>(texture);
    for (int i = 0; i < kMaxTargetColorBuffers; ++i)
    {
        // Slots past `count` are cleared so that surfaces of an earlier, larger set do not linger.
        m_TargetColorBuffers[i] = i < count ? colors[i] : RenderSurfaceHandle();
        m_TargetColorTextures[i] = i < count && owners != nullptr ? owners[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;

    // The aspect comes from the target's size, so this has to follow the assignment of the new
    // target.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager())
    {
        // The manager files a camera by its target, so a registered one is taken out and added
        // again to land on the right list.
        manager.RemoveCamera(this);
        manager.AddCamera(this);
        const bool drawsOffscreen = GetTargetTexture() != nullptr || m_TargetColorTextures[0] != nullptr;
        // The role of current camera is given back only to a camera that held it and drew
        // off-screen both before and after the change.
        if (wasCurrent && !drewToScreen && drawsOffscreen)
            manager.SetCurrentCameraID(GetInstanceID());
    }
}

// ---- Pixel rectangles ----

Rectf Camera::GetScreenViewportRect(bool zeroOrigin) const
{
    // The size comes from the target texture, else from the first colour buffer, else from the
    // window. Only the window has an origin other than zero, and `zeroOrigin` drops it.
    float targetWidth = 0.0f, targetHeight = 0.0f, originX = 0.0f, originY = 0.0f;
    if (const RenderTexture* texture = GetTargetTexture())
    {
        targetWidth = static_cast<float>(texture->GetWidth());
        targetHeight = static_cast<float>(texture->GetHeight());
    }
    // A surface whose size is not known yet (a back buffer before the platform reports it) counts as unset.
    else if (m_TargetColorBuffers[0].IsValid() &&
             (m_TargetColorBuffers[0].object->width > 0 || m_TargetColorBuffers[0].object->height > 0))
    {
        targetWidth = static_cast<float>(m_TargetColorBuffers[0].object->width);
        targetHeight = static_cast<float>(m_TargetColorBuffers[0].object->height);
    }
    else
    {
        // A secondary target display would give its size here; this platform has none.
        const Rectf& window = GetRenderManager().GetWindowRect();
        targetWidth = window.width;
        targetHeight = window.height;
        if (!zeroOrigin)
        {
            originX = window.x;
            originY = window.y;
        }
    }
    const Rectf& v = m_NormalizedViewPortRect;
    const float x = originX + v.x * targetWidth;
    const float y = originY + v.y * targetHeight;
    // Clips the rectangle to the target: with a target 800 wide at origin 0, x 0.5 and width 1
    // give left 400 and right min(1200, 800) = 800, so 400 pixels remain.
    const float left = std::max(x, originX);
    const float bottom = std::max(y, originY);
    const float right = std::min(x + v.width * targetWidth, originX + targetWidth);
    const float top = std::min(y + v.height * targetHeight, originY + targetHeight);
    // A rectangle wholly outside the target would give a negative size; it becomes empty instead.
    return Rectf(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

Rectf Camera::GetCurrentTargetRect() const
{
    // While some other texture is being drawn into, its full area counts and the normalized
    // viewport is ignored.
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture == GetTargetTexture())
        return GetScreenViewportRect(false);
    return Rectf(0.0f, 0.0f, static_cast<float>(m_CurrentTargetTexture->GetWidth()),
                 static_cast<float>(m_CurrentTargetTexture->GetHeight()));
}

Rectf GetCameraOrWindowPixelRect(const Camera* camera)
{
    if (camera != nullptr)
        return camera->GetScreenViewportRect(true);
    // Only the size is used, to match the zero-origin rectangle returned for a camera.
    const Rectf& window = GetRenderManager().GetWindowRect();
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

Camera* FindMainCamera()
{
    Component* component = FindMainCameraComponent();
    return component != nullptr && component->IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(component)
                                                                              : nullptr;
}

// ---- Matrices ----

Vector3f Camera::GetPosition() const
{
    const Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Moving the camera does not alter its projection, so that matrix stays cached.
void Camera::TransformChanged() { m_DirtyWorldToCameraMatrix = m_DirtyWorldToClipMatrix = true; }

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // An explicit matrix is returned as it is, even when the dirty flag is set by a moving
    // transform.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        // Flips z because camera space looks down its negative axis: a point 5 units ahead of an
        // unrotated transform gets camera z -5. The transform's own scale is left out, so scaling
        // the object does not distort the view.
        m_WorldToCameraMatrix.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        if (const Transform* transform = TransformOf(*this))
            m_WorldToCameraMatrix *= transform->GetInversePositionRotationMatrix();
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    // A matrix set by the caller may have no inverse; identity keeps the result defined.
    if (!Matrix4x4f::Invert(GetWorldToCameraMatrix(), inverse))
        inverse.SetIdentity();
    return inverse;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // From now on transform changes no longer affect the view matrix, until
    // ResetWorldToCameraMatrix.
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::CalculateProjectionMatrix(float nearClip, float farClip, Matrix4x4f& out) const
{
    if (m_Orthographic)
    {
        // The size is half the visible height, and the aspect widens it: size 5 with aspect 2
        // spans -10 to 10 across and -5 to 5 upwards.
        const float size = m_OrthographicSize;
        out.SetOrtho(-m_Aspect * size, m_Aspect * size, -size, size, nearClip, farClip);
    }
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearClip, farClip);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        CalculateProjectionMatrix(m_NearClip, m_FarClip, m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    // The projection itself is already final, so only the product built from it is stale.
    m_DirtyWorldToClipMatrix = true;
    // Without skew in the third row it also serves as the base of projections with another near plane.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_NearPlaneBaseProjection = matrix;
        m_ImplicitNearPlaneBase = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    // The near plane base is reset along with the projection; otherwise
    // GetProjectionMatrixWithNear would go on using the caller's old matrix.
    m_ImplicitNearPlaneBase = true;
    MarkProjectionDirty();
}

// Gives the projection with another near plane but the same field of view. Without an explicit
// base it is simply recalculated. Otherwise the edges of the near plane are recovered from the
// matrix and scaled to the new distance.
void Camera::GetProjectionMatrixWithNear(float nearClip, Matrix4x4f& out) const
{
    if (m_ImplicitNearPlaneBase)
    {
        CalculateProjectionMatrix(nearClip, m_FarClip, out);
        return;
    }
    const Matrix4x4f& base = m_NearPlaneBaseProjection;
    const float n = m_NearClip;
    // Elements 0 and 5 hold 2n over the width and height, and 8 and 9 the off-centre shift. With n
    // 1, element 0 equal to 1 and no shift, the width is 2 and the edges are -1 and 1; a near
    // plane of 2 scales them to -2 and 2.
    const float width = 2.0f * n / base[0];
    const float height = 2.0f * n / base[5];
    double left = width * ((base[8] + 1.0) / 2.0 - 1.0);
    float right = width * (base[8] + 1.0f) / 2.0f;
    double bottom = height * ((base[9] + 1.0) / 2.0 - 1.0);
    float top = height * (base[9] + 1.0f) / 2.0f;
    // n cancels out between the width above and this scale, rounding aside, so it need not match
    // the explicit matrix, but it must not be zero.
    const float scale = nearClip / n;
    left *= scale;
    right *= scale;
    bottom *= scale;
    top *= scale;
    out.SetFrustum(static_cast<float>(left), right, top, static_cast<float>(bottom), nearClip, m_FarClip);
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // Only this flag is tested, not those of the two factors. Code that marks the view or
    // projection as stale must therefore mark this one too, or an old product is returned.
    if (m_DirtyWorldToClipMatrix)
    {
        // Projection times view, so that a point passes through the view matrix first. The getters
        // refresh their own caches on the way.
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix *= GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

namespace
{
// Clip distance of the plane row 3 + sign x row 2 of an explicit projection.
float PlaneDistance(const Matrix4x4f& m, float sign)
{
    // With a third row of (0, 0, -2, -3) and a fourth of (0, 0, -1, 0), sign +1 gives z -3 and d
    // -3, so -1, which GetProjectionNear negates to 1. Sign -1 gives z 1 and d 3, so a far
    // distance of 3.
    const Vector3f normal(m.Get(3, 0) + sign * m.Get(2, 0), m.Get(3, 1) + sign * m.Get(2, 1),
                          m.Get(3, 2) + sign * m.Get(2, 2));
    const float d = m.Get(3, 3) + sign * m.Get(2, 3);
    return d / Magnitude(normal);
}

// Looks at the upper 3x3 part only, so the -1 in a perspective matrix's last row does not count.
// An off-centre frustum does count, because its shift lies in the third column.
bool HasSkew(const Matrix4x4f& m)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return true;
    return false;
}
}

float Camera::GetProjectionNear() const
{
    // The plane is read from the matrix only when the caller set one without skew; otherwise the
    // stored clip distance is the answer. GetProjectionFar follows the same rule.
    if (m_ImplicitProjectionMatrix || HasSkew(m_ProjectionMatrix))
        return m_NearClip;
    return -PlaneDistance(m_ProjectionMatrix, 1.0f);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix || HasSkew(m_ProjectionMatrix))
        return m_FarClip;
    return PlaneDistance(m_ProjectionMatrix, -1.0f);
}

// ---- Aspect ----

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    // This detaches the aspect from the viewport, the target and the window size until ResetAspect
    // is called.
    m_ImplicitAspect = false;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetScreenViewportRect(true);
    // A target 800 by 400 gives 2. An empty rectangle, such as that of a window without a size,
    // gives 1 instead of a division by zero.
    m_Aspect = rect.height == 0.0f ? 1.0f : rect.width / rect.height;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::OnWindowSizeChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

// ---- Rendering decisions ----

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    // The comparisons are negated so that a NaN in the rectangle fails them.
    if (!(v.width > 0.00001f) || !(v.height > 0.00001f))
        return false;
    // The viewport has to overlap the target: x -0.5 with width 0.5 ends exactly at 0 and is
    // refused.
    if (!(v.x < 1.0f) || !(v.x + v.width > 0.0f) || !(v.y < 1.0f) || !(v.y + v.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    // An orthographic camera may have its near plane at or behind itself, while perspective needs
    // one in front. The sign of the size or the angle does not matter, only that it is not close
    // to zero.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    // Before the player settings are loaded the settings' own default, forward, applies.
    if (path == -1)
        path = GetPlayerSettings() != nullptr ? GetPlayerSettings()->m_RenderingPath : 1;
    // The order of these tests matters, since one fallback can lead to the next: path 2 on an
    // orthographic camera becomes 1, and with a shader level under 20 then becomes 0.
    if (path == 2 && !(gGraphicsCaps.hasPrePassRenderLoop && !m_Orthographic && gGraphicsCaps.hasRenderToTexture))
        path = 1;
    if (path == 1 && gGraphicsCaps.shaderLevel < 20)
        path = 0;
    return path;
}

// ---- Conversions ----

Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* canProject) const
{
    // Takes the rectangle at zero origin, so the pixels count from the target's corner and not
    // from the window's place on the desktop.
    const RectInt viewport = RoundRectToInt(GetScreenViewportRect(true));
    Vector3f out;
    const bool projected = ProjectPointToScreen(p, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), viewport, out);
    // A failed projection returns (0, 0, 0), which is also a possible pixel; only this flag tells
    // the two apart.
    if (canProject != nullptr)
        *canProject = projected;
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) const
{
    const Rectf viewport = GetScreenViewportRect(true);
    const Vector3f screen = WorldToScreenPoint(p);
    // Undoes the pixel scaling, so 0 to 1 spans the camera's viewport and not the whole target; z
    // remains the distance along the view direction.
    return Vector3f((screen.x - viewport.x) / viewport.width, (screen.y - viewport.y) / viewport.height, screen.z);
}

// p.z is the distance from the camera along its view direction. With z 0 a perspective camera
// returns its own position for every pixel that can be unprojected. A failure gives the world
// origin.
Vector3f Camera::ScreenToWorldPoint(const Vector3f& p) const
{
    const RectInt viewport = RoundRectToInt(GetScreenViewportRect(true));
    Matrix4x4f clipToWorld;
    Vector3f out(0.0f, 0.0f, 0.0f);
    if (!Matrix4x4f::Invert(GetWorldToClipMatrix(), clipToWorld) ||
        !UnprojectScreenPoint(p, GetCameraToWorldMatrix(), clipToWorld, viewport, out))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p) const { return ScreenToWorldPoint(ViewportToScreenPoint(p)); }

Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const
{
    const Rectf viewport = GetScreenViewportRect(true);
    return Vector3f((p.x - viewport.x) / viewport.width, (p.y - viewport.y) / viewport.height, p.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& p) const
{
    const Rectf viewport = GetScreenViewportRect(true);
    // With a viewport 800 wide starting at 100, x 0.5 becomes 100 + 0.5 * 800 = 500.
    return Vector3f(viewport.x + p.x * viewport.width, viewport.y + p.y * viewport.height, p.z);
}

// The ray starts on the near plane, not at the camera. If the pixel cannot be unprojected, the
// result is a ray from the camera's position along world z, so callers get a unit direction there
// too.
Ray Camera::ScreenPointToRay(const Vector2f& p) const
{
    const RectInt viewport = RoundRectToInt(GetScreenViewportRect(true));
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    Vector3f nearPoint, farPoint;
    if (!Matrix4x4f::Invert(GetWorldToClipMatrix(), clipToWorld) ||
        !UnprojectScreenPoint(Vector3f(p.x, p.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint))
        return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    // Orthographic rays are parallel, so the view direction serves for every pixel and no second
    // point is needed.
    if (m_Orthographic)
        return Ray(nearPoint, Normalize(ViewDirection(cameraToWorld)));
    // The second point only fixes the direction: in perspective, points of one pixel at different
    // distances lie on one line through the camera.
    if (!UnprojectScreenPoint(Vector3f(p.x, p.y, m_NearClip + 1000.0f), cameraToWorld, clipToWorld, viewport, farPoint))
        return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    return Ray(nearPoint, Normalize(farPoint - nearPoint));
}

// Works from the projection alone, so the camera's place in the world has no influence. Only x and
// y are calculated; p.z is handed back unchanged, also on failure, when x and y are 0.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& p) const
{
    Matrix4x4f inverseProjection;
    if (!Matrix4x4f::Invert(GetProjectionMatrix(), inverseProjection))
        return Vector3f(0.0f, 0.0f, p.z);
    // Viewport coordinates from 0 to 1 become clip coordinates from -1 to 1: 0.75 gives 0.5.
    const Vector3f clip(2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f, 2.0f * ((p.z - m_NearClip) / m_FarClip) - 1.0f);
    const float w = Row4(inverseProjection, 3, clip);
    if (std::fabs(w) <= 0.0000001f)
        return Vector3f(0.0f, 0.0f, p.z);
    return Vector3f(Row4(inverseProjection, 0, clip) / w, Row4(inverseProjection, 1, clip) / w, p.z);
}

float Camera::CalculateFarPlaneWidth() const
{
    const Rectf viewport = GetScreenViewportRect(true);
    // Measures between the two lower viewport corners at the far distance, so explicit matrices
    // are taken into account. An orthographic camera of size 5 and aspect 2 gives 20, whatever the
    // far distance.
    const Vector3f left = ScreenToWorldPoint(Vector3f(viewport.x, viewport.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(viewport.x + viewport.width, viewport.y, m_FarClip));
    return Magnitude(right - left);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Camera)
VORNA_REGISTER_CLASS(Camera, Behaviour, kConcrete, .init = &Camera::InitializeClass, .cleanup = &Camera::CleanupClass)
