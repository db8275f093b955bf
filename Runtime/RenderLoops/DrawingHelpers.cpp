// Matrix-scoped mesh draws and the viewport clear.
#include "Runtime/RenderLoops/DrawingHelpers.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
constexpr int kShaderClassID = 48;

// The clear shader's runtime form: a built-in resource, which the registry loads on first use and keeps.
Velquin::RuntimeShader* ClearShaderRuntime()
{
    // Looked up anew on each call, with no pointer kept here. A missing service, resource or
    // shader each ends in null, which ClearWithQuad takes as nothing to draw.
    const ShaderAssetServices* services = FindShaderAssetServices();
    if (services == nullptr)
        return nullptr;
    Object* object = GetBuiltinResourceRegistry().GetResource(kShaderClassID, "Internal-Clear.shader");
    Shader* shader = object != nullptr ? services->asShader(object) : nullptr;
    return shader != nullptr ? services->getRuntimeShader(shader) : nullptr;
}
} // namespace

void DrawMeshWithMatrix(const VertexChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int index,
                        uint32_t transformType)
{
    GfxDevice& device = GetGfxDevice();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Matrix4x4f savedView, savedWorld;
    // Both matrices are copied by value before either is set, because the device hands out
    // pointers and the sets below change what it holds.
    std::copy_n(device.GetViewMatrix(), 16, savedView.GetPtr());
    std::copy_n(device.GetWorldMatrix(), 16, savedWorld.GetPtr());
    if (camera != nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    SetGfxWorldMatrixAndType(matrix, int(transformType));
    // Only -1 means the whole mesh. Any other index is cast to unsigned and passed on without a
    // range check here, so it must name an existing submesh.
    if (index == -1)
    {
        for (uint32_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubmesh(channels, mesh, i);
    }
    else
        DrawMeshSubmesh(channels, mesh, uint32_t(index));
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void DrawMeshWithPositionRotation(const VertexChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int index)
{
    Matrix4x4f matrix;
    MatrixFromQuaternion(rotation, matrix);
    // Elements 12 to 14 are the translation column: position (5, 0, 2) gives matrix[12] = 5,
    // matrix[13] = 0, matrix[14] = 2. They are written after the rotation fills the matrix, and no
    // scale is applied.
    matrix[12] = position.x;
    matrix[13] = position.y;
    matrix[14] = position.z;
    DrawMeshWithMatrix(channels, mesh, matrix, index, 0);
}

void ClearWithFallback(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    GfxDevice& device = GetGfxDevice();
    int32_t viewport[4];
    device.GetViewport(viewport);
    // The match must be exact: on a 1920 x 1080 target, a viewport of 0, 0, 960, 1080 fails the
    // width test and takes the quad path. That path receives the flags and colour, while depth and
    // stencil go only to the device clear.
    if (viewport[0] == 0 && viewport[1] == 0 && viewport[2] == device.GetCurrentTargetWidth() &&
        viewport[3] == device.GetCurrentTargetHeight())
    {
        const float values[4] = {color.r, color.g, color.b, color.a};
        device.Clear(clearFlags, values, depth, stencil);
        return;
    }
    ClearWithQuad(clearFlags, color);
}

void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color)
{
    Velquin::RuntimeShader* runtime = ClearShaderRuntime();
    if (runtime == nullptr)
        return;
    Velquin::SubShader& subShader = runtime->GetActiveSubShader();
    // One pass for each combination of the three flag bits. The count check keeps the masked
    // index, 0 to 7, in range: colour with depth is 1 + 2, so pass 3.
    if (subShader.GetPassCount() != 8)
        return;
    // This and the returns above come before the wireframe and matrix changes, so they have none
    // to undo.
    if (subShader.GetPass(int(clearFlags & 7))->ApplyPass(0, nullptr, runtime) == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // With wireframe left on, only the quad's edges would be drawn; the caller's setting goes back
    // at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        DeviceMatrices saved(device);
        // The view looks down negative z, so with a far distance of 100 the vertices at z = -100
        // lie on the far plane.
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        device.ImmediateVertex(0, 0, -100);
        device.ImmediateVertex(0, 1, -100);
        device.ImmediateVertex(1, 1, -100);
        device.ImmediateVertex(1, 0, -100);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}
