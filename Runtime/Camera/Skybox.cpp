// The skybox component and the sky cube drawn around a camera.
#include "Runtime/Camera/Skybox.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace SkyboxImpl
{
// Draws the sky as a cube centred on the camera and resolves the material a Skybox component
// refers to. DrawSkybox saves the device matrices, sets its own world and projection, and leaves
// the view matrix as the caller set it, so the camera's view must already be on the device. A
// shader with six passes gets one face per pass through the dynamic vertex buffer; with another
// pass count, the whole cube is drawn in each pass. Both paths read kSkyCube, whose face order
// therefore has to match the pass order of six-pass shaders.
struct SkyVertex
{
    // Five packed floats in the order of kFaceChannels, position then texture coordinates, because
    // DrawSkybox copies the vertices into the buffer byte for byte.
    float x, y, z, u, v;
};

// Six faces of four vertices: +z, -z, +x, -x, +y, -y.
constexpr SkyVertex kSkyCube[24] = {
    {-1, 1, 1, 0, 1},  {1, 1, 1, 1, 1},   {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},  // +z
    {1, 1, -1, 0, 1},  {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},  // -z
    {1, 1, 1, 0, 1},   {1, 1, -1, 1, 1},  {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},   // +x
    {-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1},  {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0}, // -x
    {-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1},  {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},   // +y
    {-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1},  {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0}, // -y
};

// Positions and the first texture coordinates.
constexpr uint32_t kFaceChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

// The far plane at infinity, with a small guard so that the far cube is never clipped.
void MakeFarPlaneInfinite(Matrix4x4f& m, float nearPlane)
{
    // A point at distance d gets z/w = 0.999999 - 1.999999 * near / d under a perspective
    // projection: -1 at the near plane, and approaching 0.999999 as d grows, so it stays below the
    // far limit of 1.
    m.Get(2, 2) = -0.999999f;
    m.Get(3, 2) = -1.0f;
    m.Get(2, 3) = -1.999999f * nearPlane;
}
} // namespace SkyboxImpl

using namespace SkyboxImpl;

Material* Skybox::GetMaterial() const
{
    // Resolved on each call, so an object that has gone gives null. The class check has to come
    // before the cast, since the reference is looked up by instance ID alone.
    Object* object = PPtrBase::Dereference(m_CustomSkybox.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Material::kClassID) ? static_cast<Material*>(object) : nullptr;
}

void Skybox::SetMaterial(Material* material) { m_CustomSkybox = PPtr<Material>(material); }

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Skybox)
VORNA_REGISTER_CLASS(Skybox, Behaviour, kConcrete)

void DrawSkybox(Material* material, const Camera& camera)
{
    if (material == nullptr || !IsGfxDevice())
        return;
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = material->GetShader();
    Velquin::RuntimeShader* runtime =
        services != nullptr && shader != nullptr ? services->getRuntimeShader(shader) : nullptr;
    if (runtime == nullptr || runtime->GetSubShaders().empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // Made after the early returns, so those leave the device untouched. Its destructor puts the
    // matrices back on both ways out below.
    DeviceMatrices saved(device);

    // A near of 0.3 becomes 0.003 and a far of 1000 puts the cube's faces 10000 units from the
    // camera.
    const float nearPlane = camera.GetNear() * 0.01f;
    const float scale = camera.GetFar() * 10.0f;
    const Vector3f position = camera.GetPosition();
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    // The translation goes in after SetScale, into the last column, so the camera's position is
    // not scaled.
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    Matrix4x4f projection;
    // An orthographic camera's own projection is not used: it starts from identity, and the three
    // depth and w entries are then overwritten as for a perspective camera.
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        camera.GetProjectionMatrixWithNear(nearPlane, projection);
    MakeFarPlaneInfinite(projection, nearPlane);
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());

    const int subShader = runtime->GetActiveSubShaderIndex();
    const int passes = runtime->GetActiveSubShader().GetPassCount();
    if (passes == 6)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6; ++face)
        {
            void* vertices = nullptr;
            // A failed acquire skips this face only; the other faces are still tried.
            if (!vbo.AcquireChunk(kFaceChannels, 4, 0, kDrawQuads, &vertices, nullptr))
                continue;
            // Face 2, for example, copies vertices 8 to 11, the +x side, and is drawn with pass 2.
            std::memcpy(vertices, &kSkyCube[face * 4], 4 * sizeof(SkyVertex));
            vbo.ReleaseChunk(4, 0);
            const VertexChannelBindings* channels = material->SetPassWithShader(face, shader, subShader);
            if (channels != nullptr)
                vbo.DrawChunk(*channels);
        }
        return;
    }
    for (int pass = 0; pass < passes; ++pass)
    {
        material->SetPassWithShader(pass, shader, subShader);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const SkyVertex& vertex : kSkyCube)
        {
            // The unscaled corner, with components of -1 or 1, serves as the direction; u and v
            // are not used on this path.
            device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
            device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
        }
        device.ImmediateEnd();
    }
}
