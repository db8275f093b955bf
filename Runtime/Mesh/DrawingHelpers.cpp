// Mesh draws with the current pass, matrix-scoped mesh draws and the viewport clear.
#include "Runtime/Mesh/DrawingHelpers.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/RuntimeShader.h"

void ApplyCustomPropertiesToDevice(const CustomPropertyBlock& properties, GfxDevice& device)
{
    MaterialPropertyBlock block;
    for (const CustomPropertyEntry& entry : properties.entries)
    {
        const float* values = properties.values.data() + entry.offset;
        if (entry.kind == kCustomPropertyFloats && entry.columns == 1)
            block.AddFloat(entry.name, values[0]);
        else if (entry.kind == kCustomPropertyFloats && entry.columns == 4)
            block.AddVector(entry.name, values);
        else if (entry.kind == kCustomPropertyMatrix && entry.columns == 4)
            block.AddMatrix(entry.name, values);
    }
    device.SetMaterialProperties(block);
}

void DrawVBOSubmesh(VBO& buffer, Mesh& mesh, const VertexChannelBindings& channels, uint32_t index)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    const SubMesh& sub = mesh.GetSubMesh(std::min(index, count - 1));
    buffer.DrawIndexRange(channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                          sub.vertexCount);
}

void DrawMeshSubmesh(const VertexChannelBindings& channels, Mesh& mesh, uint32_t index)
{
    VBO* buffer = mesh.GetSharedVBO(channels.sourceMask);
    if (buffer == nullptr)
        return;
    DrawVBOSubmesh(*buffer, mesh, channels, index);
}

void DrawMeshWithMatrix(const VertexChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int index,
                        uint32_t transformType)
{
    GfxDevice& device = GetGfxDevice();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Matrix4x4f savedView, savedWorld;
    std::copy_n(device.GetViewMatrix(), 16, savedView.GetPtr());
    std::copy_n(device.GetWorldMatrix(), 16, savedWorld.GetPtr());
    if (camera != nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    SetGfxWorldMatrixAndType(matrix, int(transformType));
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
    Shader* shader = Shader::GetClearShader();
    Velquin::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return;
    Velquin::SubShader& subShader = runtime->GetActiveSubShader();
    if (subShader.GetPassCount() != 8)
        return;
    if (subShader.GetPass(int(clearFlags & 7))->ApplyPass(0, nullptr, runtime) == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        DeviceMatrices saved(device);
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
