// The mesh's shared vertex buffer on the recording device: made at the first draw of a mesh with indices,
// uploaded once after a change, deleted when the indices go, the second texture coordinates aliased to the
// first, white colours added when asked for, and a loaded mesh that scripts may not read giving up its bytes.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
class MeshVertexBuffers : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroyObjectImmediate(mesh, true);
        SetGfxDevice(nullptr);
    }
    Mesh* Make(int vertexCount)
    {
        m_Meshes.push_back(NewTestMesh(vertexCount));
        return m_Meshes.back();
    }
    int Uploads() const { return m_Device.CountCalls("VBO::UploadVertexData"); }
    int IndexUploads() const { return m_Device.CountCalls("VBO::UploadIndexData"); }

    RecordingGfxDevice m_Device;
    std::vector<Mesh*> m_Meshes;
};

// Floats of the uploaded stream 0 of a recording buffer.
std::vector<float> UploadedFloats(VBO* vbo)
{
    const std::vector<uint8_t>& bytes = static_cast<RecordingVBO*>(vbo)->GetVertexData();
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}
} // namespace

TEST_F(MeshVertexBuffers, NoBufferWithoutIndicesThenOneUploadPerChange)
{
    Mesh* mesh = Make(3);
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskVertex), nullptr);
    EXPECT_EQ(m_Device.CountCalls("CreateVBO"), 0);

    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    VBO* vbo = mesh->GetSharedVBO(kVertexChannelMaskVertex);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(m_Device.CountCalls("CreateVBO"), 1);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(IndexUploads(), 1);
    EXPECT_EQ(static_cast<RecordingVBO*>(vbo)->GetIndexData(), (std::vector<uint16_t>{0, 1, 2}));
    // Drawing again without a change uploads nothing.
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskVertex), vbo);
    EXPECT_EQ(Uploads(), 1);

    // An edit marks the data; nothing is uploaded until the next draw, and then once.
    const Vector3f moved[3] = {Vector3f(7, 8, 9), Vector3f(1, 1, 1), Vector3f(2, 2, 2)};
    mesh->SetVertices(moved, 3);
    mesh->RecalculateNormals();
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskVertex), vbo);
    mesh->GetSharedVBO(kVertexChannelMaskVertex);
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(IndexUploads(), 1); // the indices did not change
    const std::vector<float> uploaded = UploadedFloats(vbo);
    ASSERT_GE(uploaded.size(), 6u);
    EXPECT_EQ(uploaded[0], 7.0f); // position then normal, 24 bytes a vertex
    EXPECT_EQ(uploaded[6], 1.0f);

    // Empty triangles: the next draw deletes the buffer.
    ASSERT_TRUE(mesh->SetIndices(0, {}, kMeshTopologyTriangles));
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskVertex), nullptr);
    EXPECT_EQ(m_Device.CountCalls("DeleteVBO"), 1);
}

TEST_F(MeshVertexBuffers, WantedChannelsWidenTheUpload)
{
    Mesh* mesh = Make(2);
    const Vector2f uvs[2] = {Vector2f(0.25f, 0.5f), Vector2f(0.75f, 1.0f)};
    mesh->SetUv(0, uvs, 2);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 1}, kMeshTopologyTriangles));
    VertexBufferData described;
    mesh->GetVertexBufferData(described, kVertexChannelMaskVertex | kVertexChannelMaskTexCoord1);
    // uv1 reads uv0.
    EXPECT_EQ(described.channels[kShaderChannelTexCoord1].offset, described.channels[kShaderChannelTexCoord0].offset);
    EXPECT_NE(described.streams[0].channelMask & kVertexChannelMaskTexCoord1, 0u);
    EXPECT_FALSE(mesh->IsAvailable(kShaderChannelTexCoord1));

    mesh->GetSharedVBO(kVertexChannelMaskVertex);
    EXPECT_EQ(Uploads(), 1);
    // A shader that wants colours the mesh lacks: the mesh itself gets white colours, uploaded once.
    mesh->GetSharedVBO(kVertexChannelMaskVertex | kVertexChannelMaskColor);
    EXPECT_EQ(Uploads(), 2);
    ASSERT_EQ(mesh->GetColors().size(), 2u);
    EXPECT_EQ(mesh->GetColors()[1].AsUInt32(), 0xFFFFFFFFu);
    mesh->GetSharedVBO(kVertexChannelMaskColor);
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(MeshVertexBuffers, DynamicMeshesAskForDynamicStorage)
{
    Mesh* mesh = Make(3);
    mesh->MarkDynamic();
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    VBO* vbo = mesh->GetSharedVBO(kVertexChannelMaskVertex);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetStreamMode(0), kStreamModeDynamic);
    EXPECT_TRUE(vbo->GetDynamicIndices());
}

TEST_F(MeshVertexBuffers, AMeshScriptsMayNotReadGivesUpItsBytesAfterLoad)
{
    Mesh* mesh = Make(4);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2, 2, 1, 3}, kMeshTopologyTriangles));
    mesh->SetReadable(false);
    mesh->AwakeAfterLoad(0);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetVertexData().GetData(), nullptr);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    EXPECT_NE(mesh->GetInternalMeshID(), 0u);
    // Uploaded once, with white colours added before the bytes went; the buffer still draws.
    EXPECT_EQ(Uploads(), 1);
    VBO* vbo = mesh->GetSharedVBO(kVertexChannelMaskVertex);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(static_cast<RecordingVBO*>(vbo)->GetIndexData().size(), 6u);
    EXPECT_EQ(static_cast<RecordingVBO*>(vbo)->GetVertexCount(), 4u);
    mesh->SetVertices(std::vector<Vector3f>(4));
    mesh->GetSharedVBO(kVertexChannelMaskVertex);
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(MeshVertexBuffers, EditsWaitForTheRenderThreadAndTheBufferGoesWithTheMesh)
{
    Mesh* mesh = Make(3);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    mesh->GetSharedVBO(kVertexChannelMaskVertex);
    mesh->SetCurrentCPUFence(42);
    mesh->SetVertices(std::vector<Vector3f>(3));
    const RecordedCall* wait = m_Device.FindLastCall("WaitOnCPUFence");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->arguments, "42");
    mesh->SetVertices(std::vector<Vector3f>(3));
    EXPECT_EQ(m_Device.CountCalls("WaitOnCPUFence"), 1);
    m_Meshes.clear();
    DestroyObjectImmediate(mesh, true);
    EXPECT_EQ(m_Device.CountCalls("DeleteVBO"), 1);
}
