// The projector: its checks, queue, matrices and the second draw of what its frustum meets.
#include "Runtime/RenderLoops/Projector.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Transform/Transform.h"

namespace ProjectorImpl
{
// Magnitudes below 1e-8 become 1e-8 with the value's sign.
float AwayFromZero(float value)
{
    // Zero and NaN fail both tests and come out as +1e-8, so CheckConsistency stores neither of
    // them; -3e-9 becomes -1e-8.
    if (std::fabs(value) >= 1e-8f)
        return value;
    return value < 0.0f ? -1e-8f : 1e-8f;
}

Matrix4x4f Scaling(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// Copies z into x.
Matrix4x4f ZIntoX()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.0f;
    m.Get(0, 2) = 1.0f;
    return m;
}

// Multiplies left to right, so the last factor acts on a point first: Product({p, z, w}) takes a
// world point through w, then z, then p. An empty list gives the identity.
Matrix4x4f Product(std::initializer_list<Matrix4x4f> factors)
{
    Matrix4x4f result;
    result.SetIdentity();
    for (const Matrix4x4f& factor : factors)
        result *= factor;
    return result;
}

int BuiltinMatrixIndex(const char* name)
{
    // The result is -1 when the name is not that of a built-in matrix, and SetBuiltinMatrix then
    // does nothing.
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameMatrix ? index : -1;
}

void SetBuiltinMatrix(GfxDevice& device, int index, const Matrix4x4f& value)
{
    if (index >= 0)
        device.GetBuiltinParamValues().SetMatrix(index, value.GetPtr());
}
} // namespace ProjectorImpl

using namespace ProjectorImpl;

Projector::~Projector()
{
    // The manager holds a plain pointer to this object, so one destroyed while still registered
    // must take itself out first.
    if (m_Registered)
        GetRenderManager().RemoveRenderable(this);
}

void Projector::Reset()
{
    Behaviour::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Orthographic)
    {
        // Here the planes may be negative or in reverse order; only a gap under 0.01 is widened,
        // towards the side far already lies on. Near 5 and far 4.995 give far 4.99, while 5 and 5
        // give far 5.01.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - 0.01f : m_NearClipPlane + 0.01f;
    }
    else
    {
        // Written as "not at least" so that a NaN from damaged data is repaired as well.
        if (!(m_NearClipPlane >= 0.01f))
            m_NearClipPlane = 0.01f;
        // Has to follow the repair of near, from which far is measured: near -1 and far 0.005
        // become 0.01 and 0.02.
        if (!(m_FarClipPlane >= m_NearClipPlane + 0.01f))
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const
{
    // The stored id may name nothing, or an object of another class. The class test is what makes
    // the cast valid, and both cases give null, which callers treat as having no material.
    Object* object = PPtrBase::Dereference(m_Material.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Material::kClassID) ? static_cast<Material*>(object) : nullptr;
}

void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    // Removing first lets a second call move the projector to a new queue without leaving it
    // listed under the old one.
    manager.RemoveRenderable(this);
    int queue = kDefaultQueue;
    if (const Material* material = GetMaterial())
    {
        queue = material->GetRenderQueue();
        // Exactly 2000 is moved to 2501; another queue such as 2450 or 3000 is kept. SetMaterial
        // does not come here, so a new material's queue counts from the next AddToManager.
        if (queue == 2000)
            queue = kDefaultQueue;
    }
    manager.AddRenderable(queue, this);
    m_Registered = true;
}

void Projector::RemoveFromManager()
{
    GetRenderManager().RemoveRenderable(this);
    m_Registered = false;
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f m;
    // The orthographic size is half the height: size 10 with aspect 1.5 spans -15..15 in x and
    // -10..10 in y.
    if (m_Orthographic)
        m.SetOrtho(-m_AspectRatio * m_OrthographicSize, m_AspectRatio * m_OrthographicSize, -m_OrthographicSize,
                   m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        m.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return m;
}

bool Projector::CalculateMatrices(Material* material, ProjectorMatrices& out) const
{
    GameObject* gameObject = const_cast<Projector*>(this)->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return false;
    const Matrix4x4f p = GetProjectionMatrix();
    // The projector looks along its transform's +z, while the projection expects points in front
    // at negative z, hence the flip.
    const Matrix4x4f z = Scaling(1.0f, 1.0f, -1.0f);
    const Matrix4x4f w = transform->GetInversePositionRotationMatrix();
    const float farPlane = m_FarClipPlane, nearPlane = m_NearClipPlane;
    // Halving x and y before the projection and adding 0.5 times w after it maps -1..1 to 0..1
    // once the shader divides by w: the right edge, x/w = 1, gives 0.5 + 0.5 = 1.
    out.projector = Product({Translation(0.5f, 0.5f, 0.0f), p, z, Scaling(0.5f, 0.5f, 1.0f), w});
    // With far 100, a point 25 units ahead gets x = 0.25.
    out.distance = Product({ZIntoX(), Scaling(1.0f / farPlane, 1.0f / farPlane, 1.0f / farPlane), w});
    // With near 20 and far 100, a point 60 ahead gives (60 - 20) / 80 = 0.5 in x.
    const float range = 1.0f / (farPlane - nearPlane);
    out.clip = Product({ZIntoX(), Scaling(range, range, range), Translation(-nearPlane, -nearPlane, -nearPlane), w});
    out.frustum = Product({p, z, w});
    // A null material is accepted: the matrices are still filled in, with a null shader and no
    // passes.
    out.material = material;
    out.shader = material != nullptr ? material->GetShader() : nullptr;
    out.subShaderIndex = 0;
    const Velquin::RuntimeShader* runtime = out.shader != nullptr ? GetRuntimeShaderOf(out.shader) : nullptr;
    // Counts the passes of the first subshader, the one subShaderIndex 0 names; the two must
    // change together.
    out.passCount = runtime != nullptr && !runtime->GetSubShaders().empty() ? runtime->GetSubShaders()[0]->GetPassCount() : 0;
    return true;
}

void Projector::Render(const CullResults& results)
{
    Material* material = GetMaterial();
    if (material == nullptr || results.replacementShader != 0 || !IsGfxDevice())
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    GameObject* gameObject = GetGameObjectPtr();
    if (camera == nullptr || gameObject == nullptr || (gameObject->GetLayerMask() & camera->GetCullingMask()) == 0)
        return;
    ProjectorMatrices matrices;
    if (!CalculateMatrices(material, matrices) || matrices.shader == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatrices saved(device);
    Plane planes[6];
    // The frustum matrix starts from world space, so the planes come out in world space and can be
    // tested against world bounds directly.
    ExtractProjectionPlanes(matrices.frustum, planes);
    Vector4f planeVectors[6];
    for (int i = 0; i < 6; ++i)
        planeVectors[i] = Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    // The three indices are looked up once, by the first render that gets this far, and kept for
    // later ones.
    static const int projectorIndex = BuiltinMatrixIndex("_Projector");
    static const int distanceIndex = BuiltinMatrixIndex("_ProjectorDistance");
    static const int clipIndex = BuiltinMatrixIndex("_ProjectorClip");

    const size_t count = results.visibleNodes.size();
    for (size_t n = 0; n < count; ++n)
    {
        const VisibleNode& node = results.visibleNodes[n];
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr)
            continue;
        // Must come before the bounds and matrix are read, or a renderer that has moved would be
        // tested and drawn at its old place.
        renderer->RefreshTransformInfoIfDirty();
        const TransformInfo& info = renderer->GetTransformInfo();
        if (!IntersectAABBFrustumFull(info.worldAABB, planeVectors))
            continue;
        // One bit for each layer: a renderer on layer 8 is skipped when bit 256 is set.
        if ((m_IgnoreLayers & (1u << renderer->GetLayer())) != 0)
            continue;
        // The world matrix goes on the right, so shaders can pass in object-space positions. This
        // is why the three values are built anew for each renderer.
        Matrix4x4f value = matrices.projector;
        value *= info.worldMatrix;
        SetBuiltinMatrix(device, projectorIndex, value);
        value = matrices.distance;
        value *= info.worldMatrix;
        SetBuiltinMatrix(device, distanceIndex, value);
        value = matrices.clip;
        value *= info.worldMatrix;
        SetBuiltinMatrix(device, clipIndex, value);
        SetGfxWorldMatrixAndType(info.worldMatrix, int(info.transformType));
        for (int pass = 0; pass < matrices.passCount; ++pass)
        {
            const VertexChannelBindings* channels =
                material->SetPassWithShader(pass, matrices.shader, matrices.subShaderIndex);
            // A pass without channels is skipped, and the later passes are still tried.
            if (channels == nullptr)
                continue;
            // Every slot's subset is drawn again with the projector's material. The slot's own
            // material is read just for its shader's ignore flag, so a slot with no material or
            // shader still receives the projection.
            const int slots = renderer->GetMaterialCount();
            for (int k = 0; k < slots; ++k)
            {
                Object* object = PPtrBase::Dereference(renderer->GetMaterial(k).GetInstanceID());
                const Material* slotMaterial = object != nullptr && object->IsDerivedFrom(Material::kClassID)
                                                   ? static_cast<const Material*>(object)
                                                   : nullptr;
                Shader* shader = slotMaterial != nullptr ? slotMaterial->GetShader() : nullptr;
                const Velquin::RuntimeShader* slotShader = shader != nullptr ? GetRuntimeShaderOf(shader) : nullptr;
                if (slotShader != nullptr && slotShader->GetIgnoreProjector())
                    continue;
                renderer->Render(renderer->GetSubsetIndex(k), *channels);
            }
        }
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Projector)
VORNA_REGISTER_CLASS(Projector, Behaviour, kConcrete)
