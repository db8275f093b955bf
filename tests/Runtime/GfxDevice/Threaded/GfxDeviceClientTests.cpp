// The threaded client and its worker over a recording device: every command reaches the real device in
// order with its arguments (compared with the same calls made on a device directly), the client's local
// answers, the queue wrapping and blocking without losing a command, data larger than the queue, damaged
// and short streams, display lists, and the synchronisation points under load.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SubProgram.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// The renderer id the tests register the recording device under (only the back ends' ids have creators).
constexpr int32_t kTestRenderer = kGfxRendererOpenGLES20;

RecordingGfxDevice* gLastCreated = nullptr;

GfxDevice* CreateTestDevice()
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    settings.threadable = true;
    settings.gpuSkinning = true;
    settings.computeHandles = true;
    gLastCreated = CreateRecordingGfxDevice(settings);
    return gLastCreated;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One device operation of the table, called on whichever device the test drives.
struct Operation
{
    const char* recordedName;
    std::function<void(GfxDevice&)> call;
};

std::vector<Operation> OperationsWithoutObjects()
{
    static const float m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    static const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    return {
        {"SetDeviceHint", [](GfxDevice& d) { d.SetDeviceHint(3); }},
        {"Clear", [](GfxDevice& d) { d.Clear(kGfxClearColor | kGfxClearStencil, color, 0.5f, 7); }},
        {"SetUserBackfaceMode", [](GfxDevice& d) { d.SetUserBackfaceMode(true); }},
        {"SetProjectionFlipped", [](GfxDevice& d) { d.SetProjectionFlipped(true); }},
        {"SetSRGBWrite", [](GfxDevice& d) { d.SetSRGBWrite(true); }},
        {"SetWorldMatrix", [](GfxDevice& d) { d.SetWorldMatrix(m); }},
        {"SetViewMatrix", [](GfxDevice& d) { d.SetViewMatrix(m); }},
        {"SetProjectionMatrix", [](GfxDevice& d) { d.SetProjectionMatrix(m); }},
        {"SetBuiltinScale", [](GfxDevice& d) { d.SetBuiltinScale(1.5f); }},
        {"SetWorldMatrixType", [](GfxDevice& d) { d.SetWorldMatrixType(2, true); }},
        {"SetFFLighting", [](GfxDevice& d) { d.SetFFLighting(true, false, 3); }},
        {"SetMaterial", [](GfxDevice& d) { d.SetMaterial(color, color, color, color, 0.125f); }},
        {"SetColor", [](GfxDevice& d) { d.SetColor(color); }},
        {"SetViewport", [](GfxDevice& d) { d.SetViewport(1, 2, 30, 40); }},
        {"SetScissorRect", [](GfxDevice& d) { d.SetScissorRect(5, 6, 7, 8); }},
        {"DisableScissor", [](GfxDevice& d) { d.DisableScissor(); }},
        {"SetTexture", [](GfxDevice& d) { d.SetTexture(1, 2, 3, TextureID(99), 2, -0.5f); }},
        {"SetTextureParams", [](GfxDevice& d) { d.SetTextureParams(TextureID(98), 2, 1, 1, 4, true, 1); }},
        {"SetTextureTransform", [](GfxDevice& d) { d.SetTextureTransform(1, 2, 3, false, m); }},
        {"SetTextureName", [](GfxDevice& d) { d.SetTextureName(TextureID(97), "grass"); }},
        {"SetTextureName", [](GfxDevice& d) { d.SetTextureName(TextureID(96), ""); }},
        {"DisableLights", [](GfxDevice& d) { d.DisableLights(2); }},
        {"SetLight",
         [](GfxDevice& d)
         {
             GfxVertexLight light;
             light.position[0] = 1;
             light.color[1] = 0.5f;
             light.range = 10;
             light.type = kLightPoint;
             d.SetLight(1, light);
         }},
        {"SetAmbient", [](GfxDevice& d) { d.SetAmbient(color); }},
        {"EnableFog",
         [](GfxDevice& d)
         {
             GfxFogParams fog;
             fog.fogMode = 1;
             fog.start = 2;
             fog.end = 20;
             fog.color[2] = 1;
             d.EnableFog(fog);
         }},
        {"DisableFog", [](GfxDevice& d) { d.DisableFog(); }},
        {"ImmediateBegin", [](GfxDevice& d) { d.ImmediateBegin(kPrimitiveTriangles); }},
        {"ImmediateNormal", [](GfxDevice& d) { d.ImmediateNormal(0, 0, 1); }},
        {"ImmediateColor", [](GfxDevice& d) { d.ImmediateColor(1, 0.5f, 0.25f, 1); }},
        {"ImmediateTexCoordAll", [](GfxDevice& d) { d.ImmediateTexCoordAll(0.5f, 0.25f, 0); }},
        {"ImmediateTexCoord", [](GfxDevice& d) { d.ImmediateTexCoord(1, 0.75f, 0, 0); }},
        {"ImmediateVertex", [](GfxDevice& d) { d.ImmediateVertex(1, 2, 3); }},
        {"ImmediateEnd", [](GfxDevice& d) { d.ImmediateEnd(); }},
        {"DeleteTexture", [](GfxDevice& d) { d.DeleteTexture(TextureID(95)); }},
        {"UpdateExternalTextureFromNative", [](GfxDevice& d) { d.UpdateExternalTextureFromNative(TextureID(93), 4242); }},
        {"SetWireframe", [](GfxDevice& d) { d.SetWireframe(true); }},
        {"IssuePluginEvent", [](GfxDevice& d) { d.IssuePluginEvent(42); }},
        {"SetStereoTarget", [](GfxDevice& d) { d.SetStereoTarget(1); }},
        {"SetCameraTargetIndex", [](GfxDevice& d) { d.SetCameraTargetIndex(2); }},
        {"UploadTexture2D",
         [](GfxDevice& d)
         {
             const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
             d.UploadTexture2D(TextureID(94), 2, pixels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
         }},
        {"UploadTextureSubData2D",
         [](GfxDevice& d)
         {
             const uint8_t pixels[4] = {9, 8, 7, 6};
             d.UploadTextureSubData2D(TextureID(94), pixels, 4, 0, 1, 1, 1, 1, 4, 0);
         }},
        {"UploadTextureCube",
         [](GfxDevice& d)
         {
             const uint8_t faces[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
             d.UploadTextureCube(TextureID(93), faces, 24, 4, 1, 4, 1, 2, 1);
         }},
        {"UploadTexture3D",
         [](GfxDevice& d)
         {
             const uint8_t voxels[8] = {8, 7, 6, 5, 4, 3, 2, 1};
             d.UploadTexture3D(TextureID(92), voxels, 8, 1, 1, 2, 4, 1, 3);
         }},
        {"DestroySubProgram",
         [](GfxDevice& d) { d.DestroySubProgram(reinterpret_cast<Velquin::SubProgram*>(uintptr_t(0x5150))); }},
        {"InvalidateState", [](GfxDevice& d) { d.InvalidateState(); }},
    };
}

// The calls a recording device made, names and arguments, from the first one named `from`.
std::vector<std::string> CallsFrom(const RecordingGfxDevice& device, size_t first)
{
    std::vector<std::string> out;
    const auto& calls = device.GetCalls();
    for (size_t i = first; i < calls.size(); ++i)
        out.push_back(calls[i].name + "(" + calls[i].arguments + ")");
    return out;
}

class ThreadedClientTest : public ::testing::Test
{
protected:
    // The recording device makes the programs: no back end's builder from an earlier test's GLES device
    // (the table is process-wide, and a device registers its builder when it is made).
    void SetUp() override
    {
        RegisterGpuProgramBuilder(kGpuProgramFamilyGLES, nullptr);
        RegisterGfxDeviceCreator(kTestRenderer, &CreateTestDevice);
    }

    void TearDown() override
    {
        DestroyClientGfxDevice(m_Client);
        SetGfxDevice(nullptr);
        SetGfxThreadingMode(kGfxThreadingNone);
        RegisterGfxDeviceCreator(kTestRenderer, nullptr);
    }

    // A client with its worker; `flags` are creation flags besides the threaded bit's choice.
    void MakeClient(uint32_t flags, uint32_t queueSize = 0)
    {
        GfxDevice* device = CreateClientGfxDevice(kTestRenderer, flags, queueSize);
        ASSERT_NE(device, nullptr);
        m_Client = static_cast<GfxDeviceClient*>(device);
        m_Real = gLastCreated;
        ASSERT_EQ(m_Client->GetRealDevice(), m_Real);
        SetGfxDevice(m_Client);
    }

    GfxDeviceClient* m_Client = nullptr;
    RecordingGfxDevice* m_Real = nullptr;
};

// Every operation of the table, written by the threaded client and executed by the worker, reaches the
// real device as the same call with the same arguments as on a device called directly.
TEST_F(ThreadedClientTest, EveryCommandReachesTheRealDeviceInOrderWithItsArguments)
{
    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    const std::vector<Operation> operations = OperationsWithoutObjects();
    for (const Operation& op : operations)
        op.call(direct);

    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        const size_t first = m_Real->GetCalls().size();
        for (const Operation& op : operations)
            op.call(*m_Client);
        m_Client->FinishRendering();
        std::vector<std::string> got = CallsFrom(*m_Real, first);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), "FinishRendering()");
        got.pop_back();
        EXPECT_EQ(got, CallsFrom(direct, 0));
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
}

// A stream that wraps many times and blocks its writer delivers every command, in order: the worker runs
// on the test thread only after the writer has found the queue full.
TEST_F(ThreadedClientTest, AFullQueueBlocksTheWriterAndNeverDropsACommand)
{
    constexpr int kCommands = 3000; // 3000 x 20 bytes: about seven laps of an 8 KiB queue
    MakeClient(kGfxClientThreaded | kGfxClientDontStartThread, 8192);
    StreamQueue& queue = m_Client->GetCurrentStream();
    const size_t first = m_Real->GetCalls().size();
    std::atomic<bool> writerDone{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < kCommands; ++i)
                m_Client->SetViewport(i, -i, i % 7, 3);
            m_Client->InsertCPUFence();
            writerDone = true;
        });
    EXPECT_TRUE(WaitUntil([&] { return queue.IsWriterWaiting(); }));
    EXPECT_FALSE(writerDone.load());
    GfxDeviceWorker& worker = *m_Client->GetWorker();
    for (int i = 0; i < kCommands + 1; ++i)
        worker.RunCommand(queue);
    writer.join();
    ASSERT_EQ(m_Real->GetCalls().size(), first + kCommands);
    for (int i = 0; i < kCommands; ++i)
    {
        const RecordedCall& call = m_Real->GetCalls()[first + size_t(i)];
        ASSERT_EQ(call.name, "SetViewport");
        ASSERT_EQ(call.arguments, std::to_string(i) + ", " + std::to_string(-i) + ", " + std::to_string(i % 7) + ", 3");
    }
    worker.WaitForCPUFence(1);
}

// Vertex data larger than the whole queue is streamed through it while the worker consumes it; the real
// buffer receives every byte.
TEST_F(ThreadedClientTest, VertexDataLargerThanTheQueueArrivesWhole)
{
    MakeClient(kGfxClientThreaded, 16384);
    VBO* vbo = m_Client->CreateVBO();
    constexpr int kVertices = 4000; // 4000 x 12 bytes = 48000 bytes through a 16 KiB queue
    std::vector<float> positions(size_t(kVertices) * 3);
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = float(i) * 0.5f;
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = kVertexChannelMaskVertex;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = int32_t(positions.size() * sizeof(float));
    data.vertexCount = kVertices;
    vbo->UploadVertexData(data);
    std::vector<uint16_t> indices(3000);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i * 7 % kVertices);
    IndexUploadData indexData;
    indexData.indices = indices.data();
    indexData.count = int32_t(indices.size());
    vbo->UploadIndexData(indexData);
    m_Client->FinishRendering();

    auto* real = dynamic_cast<RecordingVBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealBuffer());
    ASSERT_NE(real, nullptr);
    ASSERT_GE(real->GetVertexData().size(), size_t(data.bufferSize));
    EXPECT_EQ(std::memcmp(real->GetVertexData().data(), positions.data(), size_t(data.bufferSize)), 0);
    EXPECT_EQ(real->GetIndexData(), indices);
    m_Client->DeleteVBO(vbo);
}

// Edge sizes of the data-block rule: half the queue goes inline, one byte more is streamed, and both
// arrive unchanged.
TEST_F(ThreadedClientTest, DataBlocksAroundHalfTheQueueArriveUnchanged)
{
    MakeClient(kGfxClientThreaded, 16384);
    VBO* vbo = m_Client->CreateVBO();
    for (int32_t size : {0, 4, 8190, 8192, 8193, 8194, 16000})
    {
        SCOPED_TRACE(size);
        std::vector<uint16_t> indices(size_t(size) / 2);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint16_t(i * 31 + size);
        IndexUploadData data;
        data.indices = indices.empty() ? nullptr : indices.data();
        data.count = int32_t(indices.size());
        vbo->UploadIndexData(data);
        m_Client->FinishRendering();
        auto* real = dynamic_cast<RecordingVBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealBuffer());
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(real->GetIndexData(), indices);
    }
    m_Client->DeleteVBO(vbo);
}

// Equal descriptions give one record and one creation on the real device; the record's real object is the
// real device's own state object once the worker ran.
TEST_F(ThreadedClientTest, StateDescriptionsAreCreatedOncePerDescription)
{
    MakeClient(kGfxClientThreaded);
    GfxBlendState additive;
    additive.srcBlend = kBlendOne;
    additive.dstBlend = kBlendOne;
    const DeviceBlendState* a = m_Client->CreateBlendState(additive);
    const DeviceBlendState* b = m_Client->CreateBlendState(additive);
    const DeviceBlendState* other = m_Client->CreateBlendState(GfxBlendState());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    GfxDepthState depth;
    depth.depthWrite = 0;
    const DeviceDepthState* d1 = m_Client->CreateDepthState(depth);
    EXPECT_EQ(d1, m_Client->CreateDepthState(depth));
    m_Client->SetBlendState(a, 0.5f);
    m_Client->SetDepthState(d1);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("CreateBlendState"), 2);
    EXPECT_EQ(m_Real->CountCalls("CreateDepthState"), 1);
    // The description reads through the handle as with a real device.
    EXPECT_EQ(reinterpret_cast<const GfxBlendState*>(a)->dstBlend, kBlendOne);
    const DeviceBlendState* realAdditive = m_Real->CreateBlendState(additive);
    const RecordedCall* set = m_Real->FindLastCall("SetBlendState");
    ASSERT_NE(set, nullptr);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%p, 0.5", static_cast<const void*>(realAdditive));
    EXPECT_EQ(set->arguments, expected);
}

// What the client answers from its own copies, without the render thread.
TEST_F(ThreadedClientTest, GettersAnswerFromTheClientsCopies)
{
    MakeClient(kGfxClientThreaded);
    EXPECT_FALSE(m_Client->IsScissorEnabled()) << "unknown before any scissor call";
    m_Client->SetScissorRect(1, 2, 3, 4);
    EXPECT_TRUE(m_Client->IsScissorEnabled());
    int32_t rect[4];
    m_Client->GetScissorRect(rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    m_Client->DisableScissor();
    EXPECT_FALSE(m_Client->IsScissorEnabled());

    // The view resets the world matrix: world-view is the view itself.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
    const float view[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
    m_Client->SetWorldMatrix(world);
    m_Client->SetViewMatrix(view);
    float wv[16];
    m_Client->GetWorldViewMatrix(wv);
    EXPECT_EQ(std::vector<float>(wv, wv + 16), std::vector<float>(view, view + 16));
    // view x world by hand: scale 2 and translate (2*3, 2*4, 2*5 - 1).
    m_Client->SetWorldMatrix(world);
    m_Client->GetWorldViewMatrix(wv);
    EXPECT_EQ(std::vector<float>(wv + 12, wv + 16), (std::vector<float>{6, 8, 9, 1}));
    EXPECT_EQ(wv[0], 2.0f);

    // An unchanged projection flip sends nothing.
    m_Client->FinishRendering();
    const int flips = m_Real->CountCalls("SetProjectionFlipped");
    m_Client->SetProjectionFlipped(false);
    m_Client->SetProjectionFlipped(true);
    m_Client->SetProjectionFlipped(true);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("SetProjectionFlipped"), flips + 1);

    // A texture-generation mode of a unit: sphere map needs normals, eye linear positions.
    m_Client->SetTextureTransform(0, 2, 1, true, kIdentity);
    m_Client->SetTextureTransform(3, 2, 3, true, kIdentity);
    EXPECT_TRUE(m_Client->IsNormalRequiredForTexGen(0));
    EXPECT_FALSE(m_Client->IsPositionRequiredForTexGen(0));
    EXPECT_TRUE(m_Client->IsPositionRequiredForTexGen(3));
    m_Client->SetTextureTransform(0, 2, 0, true, kIdentity);
    EXPECT_FALSE(m_Client->IsNormalRequiredForTexGenAny());
    EXPECT_TRUE(m_Client->IsPositionRequiredForTexGenAny());

    EXPECT_EQ(m_Client->GetNextCPUFence(), 1u);
}

TEST_F(ThreadedClientTest, CPUFencesAndTheirMisuse)
{
    MakeClient(0);
    EXPECT_EQ(m_Client->InsertCPUFence(), 0u) << "no fences without a render thread";
    EXPECT_EQ(m_Client->GetNextCPUFence(), 0u);
    m_Client->WaitOnCPUFence(5);
    DestroyClientGfxDevice(m_Client);
    m_Client = nullptr;

    MakeClient(kGfxClientThreaded);
    const uint32_t fence = m_Client->InsertCPUFence();
    EXPECT_EQ(fence, 1u);
    m_Client->WaitOnCPUFence(fence);
    LogCapture log;
    m_Client->WaitOnCPUFence(fence + 1);
    EXPECT_TRUE(log.Contains("CPU fence is invalid or very old!"));
}

// Dynamic chunks: the chunk's bytes reach the real device's chunk buffer; a chunk without vertices, or
// asked for with indices and released without any, sends nothing and draws nothing.
TEST_F(ThreadedClientTest, DynamicChunksCarryTheirBytesAndEmptyChunksSendNothing)
{
    MakeClient(kGfxClientThreaded);
    DynamicVBO& chunks = m_Client->GetDynamicVBO();
    VertexChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(chunks.AcquireChunk(kVertexChannelMaskVertex, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    const float quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::memcpy(vertices, quad, sizeof(quad));
    const uint16_t tris[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices, tris, sizeof(tris));
    chunks.ReleaseChunk(4, 6);
    chunks.DrawChunk(bindings);
    m_Client->FinishRendering();
    auto& real = static_cast<RecordingDynamicVBO&>(m_Real->GetDynamicVBO());
    ASSERT_EQ(real.GetLastChunkVertices().size(), sizeof(quad));
    EXPECT_EQ(std::memcmp(real.GetLastChunkVertices().data(), quad, sizeof(quad)), 0);
    EXPECT_EQ(real.GetLastChunkIndices(), std::vector<uint16_t>(tris, tris + 6));
    const int draws = m_Real->CountCalls("DynamicVBO::DrawChunk");
    EXPECT_EQ(draws, 1);

    ASSERT_TRUE(chunks.AcquireChunk(kVertexChannelMaskVertex, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    chunks.ReleaseChunk(4, 0);
    chunks.DrawChunk(bindings);
    ASSERT_TRUE(chunks.AcquireChunk(kVertexChannelMaskVertex, 4, 0, kDrawQuads, &vertices, nullptr));
    chunks.ReleaseChunk(0, 0);
    chunks.DrawChunk(bindings);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("DynamicVBO::DrawChunk"), draws);
}

// A threaded buffer sends a stream-mode command only for a change, and its memory size is 0 until the
// render thread made the real buffer.
TEST_F(ThreadedClientTest, BufferModesAreSentOnlyWhenTheyChange)
{
    MakeClient(kGfxClientThreaded | kGfxClientDontStartThread);
    auto* vbo = static_cast<ThreadedVBO*>(m_Client->CreateVBO());
    EXPECT_EQ(vbo->GetGpuMemorySize(), 0u);
    StreamQueue& queue = m_Client->GetCurrentStream();
    GfxDeviceWorker& worker = *m_Client->GetWorker();
    worker.RunCommand(queue); // create
    ASSERT_NE(vbo->GetRealBuffer(), nullptr);
    vbo->SetStreamMode(0, 0);
    vbo->SetStreamMode(0, 2);
    vbo->SetStreamMode(0, 2);
    vbo->SetDynamicIndices(false);
    vbo->SetDynamicIndices(true);
    m_Client->Publish();
    worker.RunCommand(queue);
    worker.RunCommand(queue);
    EXPECT_EQ(vbo->GetRealBuffer()->GetStreamMode(0), 2);
    EXPECT_TRUE(vbo->GetRealBuffer()->GetDynamicIndices());
    vbo->ForgetBuffers();
    EXPECT_TRUE(vbo->VertexBufferLost());
    // While this thread holds the context the proxy calls the real buffer directly.
    m_Client->AcquireThreadOwnership();
    EXPECT_FALSE(m_Client->IsSerializing());
    vbo->SetStreamMode(1, 1);
    EXPECT_EQ(vbo->GetRealBuffer()->GetStreamMode(1), 1);
    m_Client->ReleaseThreadOwnership();
    m_Client->DeleteVBO(vbo);
    m_Client->Publish();
    worker.RunCommand(queue); // the context goes to this thread ...
    worker.RunCommand(queue); // ... and back
    worker.RunCommand(queue); // delete: the worker frees the real buffer and the cell
    EXPECT_FALSE(worker.HasStreamFailed());
}

// Damaged or short command bytes are reported and never executed past the damage.
TEST_F(ThreadedClientTest, DamagedOrShortStreamsGiveAClearError)
{
    ExpectLoggedError("Gfx command not handled");
    MakeClient(kGfxClientThreaded | kGfxClientDontStartThread);
    struct Case
    {
        const char* name;
        std::vector<int32_t> words; // a valid SetViewport first, then the damage
        const char* message;
    };
    const std::vector<Case> cases = {
        {"ends inside a payload", {kGfxCmd_SetViewport, 1, 2, 3, 4, kGfxCmd_SetViewport, 9, 9}, "damaged or short"},
        {"ends inside an id", {kGfxCmd_SetViewport, 1, 2, 3, 4}, "damaged or short"},
        {"unknown id", {kGfxCmd_SetViewport, 1, 2, 3, 4, 10002, kGfxCmd_SetViewport, 5, 6, 7, 8},
         "Gfx command not handled: 10002 (Last command: 10025)"},
        {"name without its zero",
         // id at byte 20, the 8-aligned header at 24: texture 5, length 4, padding; then "AAAA" and no zero.
         {kGfxCmd_SetViewport, 1, 2, 3, 4, kGfxCmd_SetTextureName, 5, 0, 4, 0, 0x41414141},
         "damaged or short"},
        {"upload longer than the bytes",
         // The header (texture 5, dimension 2, 64 bytes of 2 x 2 pixels ...) and then 8 bytes of data only.
         {kGfxCmd_SetViewport, 1, 2, 3, 4, kGfxCmd_UploadTexture2D, 5, 0, 2, 64, 2, 2, 4, 1, 0, 0, 0, 0, 1, 2},
         "damaged or short"},
        {"end of a list outside any list", {kGfxCmd_SetViewport, 1, 2, 3, 4, kGfxCmd_DisplayList_End}, "damaged or short"},
    };
    GfxDeviceWorker& worker = *m_Client->GetWorker();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StreamQueue view;
        view.CreateView(c.words.data(), int32_t(c.words.size() * 4));
        LogCapture log;
        const size_t first = m_Real->GetCalls().size();
        for (int i = 0; i < 4; ++i)
            worker.RunCommand(view);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        const auto calls = CallsFrom(*m_Real, first);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "SetViewport(1, 2, 3, 4)");
        for (size_t i = 1; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].rfind("SetViewport(5, 6, 7, 8)", 0), 0u) << calls[i];
        EXPECT_EQ(m_Real->CountCalls("UploadTexture2D"), 0);
        EXPECT_EQ(m_Real->CountCalls("SetTextureName"), 0);
    }
}

class DisplayListTest : public ThreadedClientTest, public ::testing::WithParamInterface<bool>
{
};

// A recorded list runs once when recording ends and once per call; a list called inside another plays
// nested and returns to the outer list; the last reference deletes it.
TEST_P(DisplayListTest, ListsReplayTheirCommandsNestedAndInOrder)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const float red[4] = {1, 0, 0, 1};
    ASSERT_TRUE(m_Client->BeginRecording());
    ExpectLoggedError("GfxDeviceClient: a display list is already being recorded");
    EXPECT_FALSE(m_Client->BeginRecording()) << "one recording at a time";
    m_Client->SetViewport(0, 0, 8, 8);
    m_Client->SetColor(red);
    GfxDisplayList* inner = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&inner));
    ASSERT_NE(inner, nullptr);

    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->SetScissorRect(1, 1, 2, 2);
    inner->Call();
    m_Client->DisableScissor();
    GfxDisplayList* outer = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&outer));
    m_Client->FinishRendering();
    const size_t first = m_Real->GetCalls().size();
    outer->Call();
    inner->Call();
    m_Client->SetViewport(9, 9, 9, 9);
    m_Client->FinishRendering();
    const std::vector<std::string> expected = {
        "SetScissorRect(1, 1, 2, 2)", "SetViewport(0, 0, 8, 8)", "SetColor([1 0 0 1])", "DisableScissor()",
        "SetViewport(0, 0, 8, 8)",    "SetColor([1 0 0 1])",     "SetViewport(9, 9, 9, 9)", "FinishRendering()"};
    EXPECT_EQ(CallsFrom(*m_Real, first), expected);
    EXPECT_EQ(m_Client->GetWorker()->GetDisplayListDepth(), 0);
    EXPECT_EQ(inner->GetRefCount(), 1) << "the worker dropped every reference it took for playing";
    EXPECT_EQ(outer->GetRefCount(), 1);
    outer->Release();
    inner->Release();
}

// A recording with a texture upload runs once and is not kept; a list whose last fog command disabled
// fog leaves the client's fog disabled after every call.
TEST_P(DisplayListTest, UploadsAreNotReplayableAndFogFollowsTheList)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    ASSERT_TRUE(m_Client->BeginRecording());
    const uint8_t pixels[4] = {1, 2, 3, 4};
    m_Client->UploadTexture2D(TextureID(77), 2, pixels, 4, 1, 1, 4, 1, 0, 0, 0, 0);
    GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(1);
    EXPECT_FALSE(m_Client->EndRecording(&list));
    EXPECT_EQ(list, nullptr);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("UploadTexture2D"), 1);

    ASSERT_TRUE(m_Client->BeginRecording());
    GfxFogParams fog;
    fog.fogMode = 2;
    m_Client->EnableFog(fog);
    m_Client->DisableFog();
    ASSERT_TRUE(m_Client->EndRecording(&list));
    m_Client->EnableFog(fog);
    EXPECT_EQ(m_Client->GetFogParams().fogMode, 2);
    list->Call();
    EXPECT_EQ(m_Client->GetFogParams().fogMode, 0);
    m_Client->FinishRendering();
    list->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayListTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Threaded" : "Forwarding"; });

// Frames with presents, fences, read-backs, waits and context hand-overs in a long run: every command
// arrives once and in order, the main thread never runs more than one present ahead, and calls made while
// the main thread holds the context reach the real device directly.
TEST_F(ThreadedClientTest, SynchronisationPointsUnderLoad)
{
    MakeClient(kGfxClientThreaded, 32768);
    constexpr int kFrames = 300;
    const size_t first = m_Real->GetCalls().size();
    int expectedViewports = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        m_Client->BeginFrame();
        for (int i = 0; i < 20; ++i, ++expectedViewports)
            m_Client->SetViewport(frame, i, 1, 1);
        const uint32_t fence = m_Client->InsertCPUFence();
        if (frame % 3 == 0)
            m_Client->WaitOnCPUFence(fence);
        if (frame % 7 == 0)
        {
            // The recording device answers false; the answer travels back through the result slot.
            uint8_t pixel[4];
            EXPECT_FALSE(m_Client->CaptureScreenshot(0, 0, 1, 1, pixel));
            EXPECT_EQ(m_Real->FindLastCall("CaptureScreenshot")->arguments, "0, 0, 1, 1");
        }
        if (frame % 11 == 0)
        {
            m_Client->AcquireThreadOwnership();
            m_Client->AcquireThreadOwnership();
            m_Client->SetViewport(-1, -1, 1, 1); // forwarded on this thread
            ++expectedViewports;
            m_Client->ReleaseThreadOwnership();
            EXPECT_FALSE(m_Client->IsSerializing()) << "only the outermost release hands the context back";
            m_Client->ReleaseThreadOwnership();
            EXPECT_TRUE(m_Client->IsSerializing());
        }
        if (frame % 13 == 0)
            m_Client->FinishRendering();
        m_Client->EndFrame();
        m_Client->PresentFrame();
    }
    m_Client->BeginFrame();
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("PresentFrame"), kFrames);
    int viewports = 0;
    int lastFrame = -1, lastIndex = -1;
    for (const std::string& call : CallsFrom(*m_Real, first))
    {
        if (call.rfind("SetViewport(", 0) != 0)
            continue;
        ++viewports;
        int frame = 0, index = 0;
        if (std::sscanf(call.c_str(), "SetViewport(%d, %d", &frame, &index) == 2 && frame >= 0)
        {
            EXPECT_TRUE(frame > lastFrame || (frame == lastFrame && index == lastIndex + 1)) << call;
            lastFrame = frame, lastIndex = index;
        }
    }
    EXPECT_EQ(viewports, expectedViewports);
}

TEST_F(ThreadedClientTest, CreationFlags)
{
    // Direct: the real device itself, no client.
    GfxDevice* direct = CreateClientGfxDevice(kTestRenderer, kGfxClientDirect);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct, gLastCreated);
    DestroyClientGfxDevice(direct);
    // A renderer without a device gives no client and resets the threading mode.
    RegisterGfxDeviceCreator(kTestRenderer, nullptr);
    EXPECT_EQ(CreateClientGfxDevice(kTestRenderer, kGfxClientThreaded), nullptr);
    RegisterGfxDeviceCreator(kTestRenderer, &CreateTestDevice);
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingNone);
    LogCapture log(true);
    MakeClient(kGfxClientThreaded);
    EXPECT_TRUE(log.Contains("GfxDevice: creating device client; threaded=1"));
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingClient);
    EXPECT_EQ(m_Client->GetRenderer(), kTestRenderer) << "copied from the real device";
}
} // namespace

namespace
{
// A program that keeps, for each bind, the thread it was bound on and the parameter bytes it was handed.
class CapturingProgram : public GpuProgram
{
public:
    explicit CapturingProgram(int32_t kind) { m_ProgramType = kind; }
    void ApplyGpuProgram(const GpuProgramParameterSet& params, const uint8_t* buffer) override
    {
        const size_t size = size_t(std::max(params.GetValuesSize(), 0));
        binds.push_back(buffer != nullptr ? std::vector<uint8_t>(buffer, buffer + size) : std::vector<uint8_t>());
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::vector<uint8_t>> binds;
    std::vector<std::thread::id> threads;
};

// True when the four floats appear, as bytes, somewhere in the buffer.
bool HoldsVector(const std::vector<uint8_t>& buffer, const float v[4])
{
    for (size_t at = 0; at + 16 <= buffer.size(); at += 4)
        if (std::memcmp(buffer.data() + at, v, 16) == 0)
            return true;
    return false;
}

// A sub-program over a capturing program with one vector parameter fed by the global property "_ThreadTint".
std::unique_ptr<Velquin::SubProgram> MakeTintProgram(int32_t kind)
{
    CreateGpuProgramOutput output;
    output.CreateParams().AddVectorParam(0, 0, 4, "_ThreadTint", -1, nullptr);
    return std::make_unique<Velquin::SubProgram>(new CapturingProgram(kind), output);
}
} // namespace

// Programs are built by the render thread and handed back; a pass's programs are bound there with the
// parameter values of the moment of the call (resolved on the main thread), the same bytes a device driven
// directly receives; the stage flags follow the program kinds.
TEST_F(ThreadedClientTest, GpuProgramsAndShaderBindingMatchTheDirectDevice)
{
    const int32_t tint = ShaderPropertyName::Init("_ThreadTint");
    const float first[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float second[4] = {2.0f, 3.0f, 4.0f, 5.0f};

    // The same binding on a threadable device driven directly, as the material pass code does it.
    std::vector<uint8_t> directBytes;
    {
        RecordingGfxDevice::Settings settings;
        settings.renderer = kTestRenderer;
        settings.threadable = true;
        RecordingGfxDevice direct(settings);
        auto linked = MakeTintProgram(kShaderTypeGLSLLinked);
        Velquin::SubProgram* programs[6] = {nullptr, linked.get(), nullptr, nullptr, nullptr, nullptr};
        Velquin::g_GlobalProperties->SetVector(tint, first);
        Velquin::SetShadersOnDevice(direct, programs, nullptr);
        auto* capture = static_cast<CapturingProgram*>(linked->GetGpuProgram());
        ASSERT_EQ(capture->binds.size(), 1u);
        directBytes = capture->binds[0];
        ASSERT_TRUE(HoldsVector(directBytes, first));
    }

    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        const std::string text = "!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n";
        CreateGpuProgramOutput output;
        GpuProgram* built = m_Client->CreateGpuProgram(text, output);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(static_cast<GpuProgramGL*>(built)->GetSourceText(), text);
        EXPECT_EQ(m_Real->CountCalls("CreateGpuProgram"), 1);
        m_Client->DestroyGpuProgram(built);

        auto linked = MakeTintProgram(kShaderTypeGLSLLinked);
        auto vertexOnly = MakeTintProgram(kShaderTypeMetalVertex);
        auto* linkedCapture = static_cast<CapturingProgram*>(linked->GetGpuProgram());
        Velquin::SubProgram* pass[6] = {nullptr, linked.get(), nullptr, nullptr, nullptr, nullptr};
        m_Client->InvalidateState(); // fog mode -1: set 0 is used and -1 is what the parameters are made for
        Velquin::g_GlobalProperties->SetVector(tint, first);
        m_Client->SetShadersMainThread(pass, nullptr);
        EXPECT_TRUE(m_Client->IsShaderActive(1));
        EXPECT_TRUE(m_Client->IsShaderActive(2));
        // Changed before the render thread runs the first bind: each bind keeps the values of its call.
        Velquin::g_GlobalProperties->SetVector(tint, second);
        m_Client->SetShadersMainThread(pass, nullptr);
        Velquin::SubProgram* vertexPass[6] = {nullptr, vertexOnly.get(), nullptr, nullptr, nullptr, nullptr};
        m_Client->SetShadersMainThread(vertexPass, nullptr);
        EXPECT_TRUE(m_Client->IsShaderActive(1));
        EXPECT_FALSE(m_Client->IsShaderActive(2));
        m_Client->FinishRendering();

        ASSERT_EQ(linkedCapture->binds.size(), 2u);
        EXPECT_EQ(linkedCapture->binds[0], directBytes);
        EXPECT_TRUE(HoldsVector(linkedCapture->binds[1], second));
        EXPECT_EQ(static_cast<CapturingProgram*>(vertexOnly->GetGpuProgram())->binds.size(), 1u);
        for (std::thread::id id : linkedCapture->threads)
            EXPECT_EQ(id == std::this_thread::get_id(), !threaded);
        // Parameters are made once per set that was not ready, with the fog mode as the client has it.
        std::vector<std::string> made;
        for (const std::string& call : CallsFrom(*m_Real, 0))
            if (call.rfind("CreateShaderParameters", 0) == 0)
                made.push_back(call);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_NE(made[0].find(", -1)"), std::string::npos) << made[0];
        EXPECT_EQ(m_Real->CountCalls("SetShadersThreadable"), 3);
        linked.reset();
        vertexOnly.reset();
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
        SetGfxDevice(nullptr);
    }
}

// A pass recorded into a list: its global values (a vector, a float, a matrix) are refreshed at each call
// with the values of the moment of that call, while a value of the pass's own sheet keeps its recording.
TEST_P(DisplayListTest, GlobalShaderValuesFollowEachCallAndOwnValuesKeepTheirRecording)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const int32_t tint = ShaderPropertyName::Init("_ThreadTint");
    const int32_t own = ShaderPropertyName::Init("_OwnTint");
    const int32_t scale = ShaderPropertyName::Init("_ThreadScale");
    const int32_t warp = ShaderPropertyName::Init("_ThreadWarp");
    CreateGpuProgramOutput output;
    GpuProgramParameterSet& params = output.CreateParams();
    params.AddVectorParam(0, 0, 4, "_ThreadTint", -1, nullptr);
    params.AddVectorParam(1, 0, 4, "_OwnTint", -1, nullptr);
    params.AddVectorParam(2, 0, 1, "_ThreadScale", -1, nullptr);
    params.AddMatrixParam(3, 0, "_ThreadWarp", 4, 4, -1, nullptr);
    auto sub = std::make_unique<Velquin::SubProgram>(new CapturingProgram(kShaderTypeGLSLLinked), output);
    auto* capture = static_cast<CapturingProgram*>(sub->GetGpuProgram());
    Velquin::SubProgram* pass[6] = {nullptr, sub.get(), nullptr, nullptr, nullptr, nullptr};
    auto* sheet = new Velquin::PropertySheet();

    const float tints[3][4] = {{0.1f, 0.2f, 0.3f, 0.4f}, {1.5f, 2.5f, 3.5f, 4.5f}, {7, 8, 9, 10}};
    const float ownFirst[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    const float ownLater[4] = {9.5f, 9.25f, 9.125f, 9.0f};
    const float scales[3] = {3.0f, 5.0f, 11.0f};
    float warps[3][16];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 16; ++k)
            warps[i][k] = float(100 * (i + 1) + k);
    auto setGlobals = [&](int i)
    {
        Velquin::g_GlobalProperties->SetVector(tint, tints[i]);
        Velquin::g_GlobalProperties->SetFloat(scale, scales[i]);
        Velquin::g_GlobalProperties->SetMatrix(warp, warps[i]);
    };
    setGlobals(0);
    sheet->SetVector(own, ownFirst);
    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->SetShadersMainThread(pass, sheet);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list)); // runs once
    ASSERT_NE(list, nullptr);
    sheet->SetVector(own, ownLater);
    setGlobals(1);
    list->Call();
    setGlobals(2); // before the render thread has run the previous call
    list->Call();
    m_Client->FinishRendering();

    ASSERT_EQ(capture->binds.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<uint8_t>& bytes = capture->binds[size_t(i)];
        EXPECT_TRUE(HoldsVector(bytes, tints[i]));
        EXPECT_TRUE(HoldsVector(bytes, ownFirst));
        EXPECT_FALSE(HoldsVector(bytes, ownLater));
        const float scaleVector[4] = {scales[i], 0, 0, 0};
        EXPECT_TRUE(HoldsVector(bytes, scaleVector));
        for (int row = 0; row < 4; ++row)
            EXPECT_TRUE(HoldsVector(bytes, warps[i] + 4 * row)) << "matrix column " << row;
    }
    list->Release();
    sheet->Release();
    sub.reset();
}

// The texture binding of a property in a captured parameter buffer of texture bindings only; null when
// there is none.
static const TextureBinding* FindBindingOf(const std::vector<uint8_t>& buffer, int32_t nameId,
                                           TextureBinding& storage)
{
    // The pass has texture parameters only: its bindings lie one after another from the buffer's start
    // (a search at every 8 bytes could take a field of one binding for the name of another).
    for (size_t at = 0; at + sizeof(TextureBinding) <= buffer.size(); at += sizeof(TextureBinding))
    {
        std::memcpy(&storage, buffer.data() + at, sizeof(TextureBinding));
        if (storage.nameId == nameId)
            return &storage;
    }
    return nullptr;
}

// Texture bindings in a recorded pass. One texture of the pass's own sheet takes its matrix from a global
// property: each call carries the matrix of that moment, but keeps its recorded texture. One texture of
// the global sheet with a matrix of its own follows the global texture at each call, and keeps the matrix
// and identity bit it was recorded with.
TEST_P(DisplayListTest, TextureMatricesAndGlobalTexturesFollowEachCall)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const int32_t ownTexture = ShaderPropertyName::Init("_ThreadOwnTex");
    // The global environment outlives the test: each mode has one of its own name.
    const char* globalName = GetParam() ? "_ThreadGlobalTexT" : "_ThreadGlobalTexF";
    const int32_t globalTexture = ShaderPropertyName::Init(globalName);
    const int32_t matrixName = ShaderPropertyName::Init("_ThreadTexMatrix");
    CreateGpuProgramOutput output;
    GpuProgramParameterSet& params = output.CreateParams();
    params.AddTextureParam(0, 0, "_ThreadOwnTex", Velquin::kTexDim2D, nullptr);
    params.AddTextureParam(1, 1, globalName, Velquin::kTexDim2D, nullptr);
    auto sub = std::make_unique<Velquin::SubProgram>(new CapturingProgram(kShaderTypeGLSLLinked), output);
    auto* capture = static_cast<CapturingProgram*>(sub->GetGpuProgram());
    Velquin::SubProgram* pass[6] = {nullptr, sub.get(), nullptr, nullptr, nullptr, nullptr};
    auto* sheet = new Velquin::PropertySheet();
    Velquin::TexEnv& own = *sheet->GetOrCreateTexEnv(ownTexture).texEnv;
    own.SetTexture(TextureID(501), Velquin::kTexDim2D, nullptr);
    own.m_MatrixName = matrixName;
    Velquin::TexEnv& global = *Velquin::g_GlobalProperties->GetOrCreateTexEnv(globalTexture).texEnv;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // a fresh environment's
    // As fresh when the test runs again in the same process.
    std::memcpy(global.m_Matrix, identity, sizeof(identity));
    global.m_MatrixName = -1;
    global.m_IdentityMatrix = true;
    global.SetTexture(TextureID(601), Velquin::kTexDim2D, nullptr);
    float matrices[3][16];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 16; ++k)
            matrices[i][k] = float(10 * (i + 1) + k);
    Velquin::g_GlobalProperties->SetMatrix(matrixName, matrices[0]);

    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->SetShadersMainThread(pass, sheet);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list));
    // Later changes: the own texture (kept as recorded), the global texture and its own matrix (the texture
    // follows, the matrix and identity bit stay), the global matrix property (followed).
    own.SetTexture(TextureID(502), Velquin::kTexDim2D, nullptr);
    global.SetTexture(TextureID(602), Velquin::kTexDim2D, nullptr);
    const float skew[16] = {1, 0, 0, 0, 0.5f, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    global.SetMatrix(skew);
    Velquin::g_GlobalProperties->SetMatrix(matrixName, matrices[1]);
    list->Call();
    Velquin::g_GlobalProperties->SetMatrix(matrixName, matrices[2]); // before the render thread ran that call
    list->Call();
    m_Client->FinishRendering();

    ASSERT_EQ(capture->binds.size(), 3u);
    const uint64_t globalIds[3] = {601, 602, 602};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        TextureBinding a, b;
        const TextureBinding* ownBinding = FindBindingOf(capture->binds[size_t(i)], ownTexture, a);
        const TextureBinding* globalBinding = FindBindingOf(capture->binds[size_t(i)], globalTexture, b);
        ASSERT_NE(ownBinding, nullptr);
        ASSERT_NE(globalBinding, nullptr);
        EXPECT_EQ(ownBinding->texture.m_ID, 501u) << "a texture of the pass's own sheet keeps its recording";
        EXPECT_EQ(std::vector<float>(ownBinding->matrix, ownBinding->matrix + 16),
                  std::vector<float>(matrices[i], matrices[i] + 16));
        EXPECT_EQ(globalBinding->texture.m_ID, globalIds[i]);
        EXPECT_TRUE(globalBinding->IsIdentityMatrix()) << "the recorded identity bit";
        EXPECT_EQ(std::vector<float>(globalBinding->matrix, globalBinding->matrix + 16),
                  std::vector<float>(identity, identity + 16));
    }
    list->Release();
    sheet->Release();
    sub.reset();
}

// A combiner stage recorded into a list binds the global texture of the moment of each call; a stage
// whose texture is found nowhere makes the recording not replayable.
TEST_P(DisplayListTest, RecordedCombinerStagesFollowTheirGlobalTexture)
{
    const GraphicsCaps savedCaps = gGraphicsCaps;
    gGraphicsCaps.maxTexCoords = 4;
    gGraphicsCaps.maxTexUnits = 4;
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const int32_t stageTexture = ShaderPropertyName::Init("_ThreadStageTex");
    Velquin::TexEnv& global = *Velquin::g_GlobalProperties->GetOrCreateTexEnv(stageTexture).texEnv;
    global.SetTexture(TextureID(701), Velquin::kTexDim2D, nullptr);
    TexEnvCombiner stage;
    stage.textureProperty = stageTexture;
    TextureCombinersHandle combiners = m_Client->CreateTextureCombiners(1, &stage, nullptr, false, false);
    ASSERT_TRUE(combiners.IsValid());
    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->SetTextureCombiners(combiners, nullptr);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list));
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->GetBoundTexture(0).m_ID, 701u);
    global.SetTexture(TextureID(702), Velquin::kTexDim2D, nullptr);
    list->Call();
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->GetBoundTexture(0).m_ID, 702u);

    TexEnvCombiner missing;
    missing.textureProperty = ShaderPropertyName::Init("_ThreadNowhereTex");
    TextureCombinersHandle unbound = m_Client->CreateTextureCombiners(1, &missing, nullptr, false, false);
    ASSERT_TRUE(unbound.IsValid());
    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->SetTextureCombiners(unbound, nullptr);
    GfxDisplayList* none = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
    EXPECT_FALSE(m_Client->EndRecording(&none));
    EXPECT_EQ(none, nullptr);
    list->Release();
    m_Client->DeleteTextureCombiners(combiners);
    m_Client->DeleteTextureCombiners(unbound);
    m_Client->FinishRendering();
    gGraphicsCaps = savedCaps;
}

// GPU skinning through the threaded client: the engine holds the client's record, whose layout reaches the
// real record before the source data; poses are copied at the call (the caller's array may change at once);
// the destination is the client buffer's real buffer; deleting frees both records.
TEST_F(ThreadedClientTest, GpuSkinningReachesTheRealRecordWithItsLayoutPosesAndRealDestination)
{
    MakeClient(kGfxClientThreaded);
    GPUSkinningInfo* info = m_Client->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    GPUSkinningInfo* real = reinterpret_cast<ClientGPUSkinningInfo*>(info)->real;
    ASSERT_NE(real, info) << "the engine sees the client's record only";
    VBO* destination = m_Client->CreateVBO();
    info->SetVertexCount(3);
    info->SetStride(24);
    info->SetChannelMask(3);
    info->SetBonesPerVertex(2);
    info->SetDestination(destination);
    const float vertices[18] = {};
    BoneInfluence* influences = reinterpret_cast<BoneInfluence*>(uintptr_t(0x4000));
    m_Client->FinishRendering(); // the buffer's creation has run: the call list is read on this thread
    const size_t first = m_Real->GetCalls().size();
    m_Client->UpdateSkinSourceData(info, vertices, influences, true);
    float poses[32];
    for (int i = 0; i < 32; ++i)
        poses[i] = float(i + 1);
    m_Client->UpdateSkinBonePoses(info, 2, poses);
    std::fill(poses, poses + 32, -1.0f); // before the render thread ran the call
    m_Client->SkinOnGPU(info, true);
    m_Client->FinishRendering();
    VBO* realBuffer = static_cast<ThreadedVBO*>(destination)->GetRealBuffer();
    ASSERT_NE(realBuffer, nullptr);
    EXPECT_EQ(real->GetVertexCount(), 3);
    EXPECT_EQ(real->GetBonesPerVertex(), 2);
    EXPECT_EQ(real->GetDestination(), realBuffer);

    // The same calls made directly on the real record, with the poses as they were at the call.
    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    direct.UpdateSkinSourceData(real, vertices, influences, true);
    float sent[32];
    for (int i = 0; i < 32; ++i)
        sent[i] = float(i + 1);
    direct.UpdateSkinBonePoses(real, 2, sent);
    direct.SkinOnGPU(real, true);
    std::vector<std::string> got;
    for (const std::string& call : CallsFrom(*m_Real, first))
        if (call.rfind("UpdateSkin", 0) == 0 || call.rfind("SkinOnGPU", 0) == 0)
            got.push_back(call);
    EXPECT_EQ(got, CallsFrom(direct, 0));
    EXPECT_NE(got.empty() ? std::string::npos : got[0].find("3, 24, 3, 2)"), std::string::npos) << "the layout";

    m_Client->DeleteGPUSkinningInfo(info);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("DeleteGPUSkinningInfo"), 1);
    m_Client->DeleteVBO(destination);
}

// The calls of a recording device from `first`, with the text of one buffer address replaced by "<vbo>"
// (the direct device and the client's real device hold different buffers).
static std::vector<std::string> CallsNamingBuffer(const RecordingGfxDevice& device, size_t first, const void* buffer)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%p", buffer);
    std::vector<std::string> out = CallsFrom(device, first);
    for (std::string& call : out)
        for (size_t at = call.find(text); at != std::string::npos; at = call.find(text))
            call.replace(at, std::strlen(text), "<vbo>");
    return out;
}

// A vertex buffer of positions only, stream 0 writable, made on any device.
static VBO* MakePositionBuffer(GfxDevice& device, const std::vector<float>& positions)
{
    VBO* vbo = device.CreateVBO();
    vbo->SetStreamMode(0, 1);
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = kVertexChannelMaskVertex;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = int32_t(positions.size() * sizeof(float));
    data.vertexCount = int32_t(positions.size() / 3);
    vbo->UploadVertexData(data);
    return vbo;
}

// Static, dynamic and sprite batches through the client reach the real device as the same calls made on a
// device directly: the same call sequence (the batch's buffer aside), the same chunk bytes and the same
// drawn indices; a buffer's recreation reaches its own real buffer.
TEST_F(ThreadedClientTest, BatchesReachTheRealDeviceAsTheSameCallsMadeDirectly)
{
    InstallMeshBatchingServices();
    // Two meshes of positions: a triangle and a quad, with their index data.
    static const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    static const float quad[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    static const uint16_t triangleIndices[3] = {0, 1, 2};
    static const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    static const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    static const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    static const float spriteVertices[4 * 5] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1};
    static const uint16_t spriteIndices[6] = {0, 1, 2, 2, 3, 0};
    const std::vector<float> staticPositions(quad, quad + 12);
    auto meshData = [](const float* positions, int vertices)
    {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.streams[0].channelMask = kVertexChannelMaskVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(positions));
        data.bufferSize = vertices * 12;
        data.vertexCount = vertices;
        return data;
    };
    auto indexData = [](const uint16_t* indices, int count)
    {
        IndexBufferData data;
        data.indices = indices;
        data.count = count;
        return data;
    };
    VertexChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
    // The batches, on whichever device; `vbo` is that device's buffer of staticPositions.
    auto batches = [&](GfxDevice& d, VBO& vbo)
    {
        d.BeginDynamicBatching(bindings, kVertexChannelMaskVertex, 7, 9, kPrimitiveTriangles);
        d.DynamicBatchMesh(translate, meshData(triangle, 3), 0, 3, indexData(triangleIndices, 3), 0, 3);
        d.DynamicBatchMesh(scale, meshData(quad, 4), 0, 4, indexData(quadIndices, 6), 0, 6);
        d.EndDynamicBatching(0);
        SpriteRenderData sprite;
        sprite.vertices = spriteVertices;
        sprite.vertexCount = 4;
        d.BeginDynamicBatching(bindings, kVertexChannelMaskVertex | kVertexChannelMaskColor |
                                             kVertexChannelMaskTexCoord0, 4, 6, kPrimitiveTriangles);
        d.DynamicBatchSprite(translate, &sprite, 4, spriteIndices, 6, ColorRGBA32(255, 128, 0, 255));
        d.EndDynamicBatching(0);
        d.BeginStaticBatching(bindings, kPrimitiveTriangles);
        d.StaticBatchMesh(0, 3, indexData(quadIndices, 6), 0, 3);
        d.StaticBatchMesh(0, 4, indexData(quadIndices, 6), 6, 3);
        d.EndStaticBatching(vbo, translate, 1, kVertexChannelMaskVertex);
        d.AddBatchingStats(12, 34, 5);
        vbo.RecreateBuffers();
    };

    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    VBO* directBuffer = MakePositionBuffer(direct, staticPositions);
    const size_t directFirst = direct.GetCalls().size();
    batches(direct, *directBuffer);
    const std::vector<std::string> expected = CallsNamingBuffer(direct, directFirst, directBuffer);
    const RecordingDynamicVBO& directChunks = direct.GetRecordingDynamicVBO();
    const std::vector<uint16_t> directDrawn = static_cast<RecordingVBO*>(directBuffer)->GetLastDrawnIndices();
    ASSERT_EQ(directDrawn, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3})) << "the two index ranges, one after another";

    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        VBO* vbo = MakePositionBuffer(*m_Client, staticPositions);
        m_Client->FinishRendering();
        const size_t first = m_Real->GetCalls().size();
        batches(*m_Client, *vbo);
        m_Client->FinishRendering();
        auto* real = dynamic_cast<RecordingVBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealBuffer());
        ASSERT_NE(real, nullptr);
        std::vector<std::string> got = CallsNamingBuffer(*m_Real, first, real);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), "FinishRendering()");
        got.pop_back();
        EXPECT_EQ(got, expected);
        const RecordingDynamicVBO& chunks = m_Real->GetRecordingDynamicVBO();
        EXPECT_EQ(chunks.GetLastChunkVertices(), directChunks.GetLastChunkVertices());
        EXPECT_EQ(chunks.GetLastChunkIndices(), directChunks.GetLastChunkIndices());
        EXPECT_EQ(real->GetLastDrawnIndices(), directDrawn);
        EXPECT_EQ(m_Real->CountCalls("DeleteGPUSkinningInfo"), 0) << "a recreation is no skinning record's deletion";
        m_Client->DeleteVBO(vbo);
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
    direct.DeleteVBO(directBuffer);
}

// CPU skinning through the client: each job's vertices, moved by the translation of its bone, land in the
// destination's real buffer (threaded, the render thread maps it and runs the jobs), as on a device called
// directly; a job whose destination cannot be mapped leaves it untouched.
TEST_F(ThreadedClientTest, CpuSkinningJobsFillTheRealDestinationAsOnTheDirectDevice)
{
    InstallMeshBatchingServices();
    const std::vector<float> source = {0, 0, 0, 1, 2, 3, -4, 5, 0.5f};
    const int32_t boneOfVertex[3] = {1, 0, 1};
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(10, 0, 0));
    bones[1].SetTranslate(Vector3f(0, -2, 7));
    std::vector<float> expected(source);
    for (int v = 0; v < 3; ++v)
    {
        const float t[2][3] = {{10, 0, 0}, {0, -2, 7}};
        for (int c = 0; c < 3; ++c)
            expected[size_t(v * 3 + c)] += t[boneOfVertex[v]][c];
    }
    CpuSkinningJob job{};
    job.inVertices = source.data();
    job.inSkin = boneOfVertex;
    job.bones = bones;
    job.vertexCount = 3;
    job.bonesPerVertex = 1;
    job.inStride = 12;
    job.outStride = 12;
    job.boneCount = 2;
    auto skin = [&](GfxDevice& d, VBO* destination, VBO* unmappable)
    {
        d.BeginSkinning(2);
        EXPECT_TRUE(d.SkinMesh(job, destination));
        d.SkinMesh(job, unmappable);
        d.EndSkinning();
    };
    auto positionsOf = [](const RecordingVBO& vbo)
    {
        std::vector<float> out(9);
        std::memcpy(out.data(), vbo.GetVertexData().data(), sizeof(float) * 9);
        return out;
    };
    const std::vector<float> zeros(9, 0.0f);

    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    VBO* directDestination = MakePositionBuffer(direct, zeros);
    VBO* directUnmappable = MakePositionBuffer(direct, zeros);
    directUnmappable->SetStreamMode(0, 0);
    skin(direct, directDestination, directUnmappable);
    EXPECT_EQ(positionsOf(*static_cast<RecordingVBO*>(directDestination)), expected);
    EXPECT_EQ(positionsOf(*static_cast<RecordingVBO*>(directUnmappable)), zeros);

    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        VBO* destination = MakePositionBuffer(*m_Client, zeros);
        VBO* unmappable = MakePositionBuffer(*m_Client, zeros);
        unmappable->SetStreamMode(0, 0);
        skin(*m_Client, destination, unmappable);
        m_Client->FinishRendering();
        auto* real = dynamic_cast<RecordingVBO*>(static_cast<ThreadedVBO*>(destination)->GetRealBuffer());
        auto* realUnmappable = dynamic_cast<RecordingVBO*>(static_cast<ThreadedVBO*>(unmappable)->GetRealBuffer());
        ASSERT_NE(real, nullptr);
        ASSERT_NE(realUnmappable, nullptr);
        EXPECT_EQ(positionsOf(*real), expected);
        EXPECT_EQ(positionsOf(*realUnmappable), zeros);
        m_Client->DeleteVBO(destination);
        m_Client->DeleteVBO(unmappable);
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
    direct.DeleteVBO(directDestination);
    direct.DeleteVBO(directUnmappable);
}

// Compute through the client: programs and constant buffers are the client's records, lists and data
// (larger than a stream chunk) travel whole, a read-back waits for its bytes, and the real device receives
// the same calls with its own handles as a device called directly; compute data in a list is not kept.
TEST_F(ThreadedClientTest, ComputeReachesTheRealDeviceAsTheSameCallsMadeDirectly)
{
    std::vector<uint8_t> code(5000), constants(192), contents(9000);
    for (size_t i = 0; i < code.size(); ++i)
        code[i] = uint8_t(i * 7);
    for (size_t i = 0; i < constants.size(); ++i)
        constants[i] = uint8_t(i + 1);
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = uint8_t(i * 13 + 5);
    std::vector<uint8_t> readBack;
    auto compute = [&](GfxDevice& d)
    {
        ComputeProgramHandle program = d.CreateComputeProgram(code.data(), int32_t(code.size()));
        const uint32_t sizes[2] = {64, 128};
        ConstantBufferHandle buffers[2] = {0, 0};
        d.CreateComputeConstantBuffers(2, sizes, buffers);
        const uint32_t offsets[2] = {0, 64};
        const int32_t bindPoints[2] = {3, 4};
        d.UpdateComputeConstantBuffers(2, buffers, 3, int32_t(constants.size()), constants.data(), sizes, offsets,
                                       bindPoints);
        const TextureID textures[2] = {TextureID(11), TextureID(12)};
        const int32_t textureBindPoints[2] = {0, 1};
        const uint32_t samplers[1] = {5};
        const uint32_t computeBuffers[1] = {21};
        const int32_t bufferBindPoints[1] = {2};
        d.UpdateComputeResources(2, textures, textureBindPoints, 1, samplers, 1, computeBuffers, bufferBindPoints);
        d.CreateComputeBuffer(21, 100, 16, 1);
        d.SetComputeBufferData(21, contents.data(), int32_t(contents.size()));
        d.CopyComputeBufferCount(21, 22, 4);
        d.SetRandomWriteTargetTexture(1, TextureID(13));
        d.SetRandomWriteTargetBuffer(2, 21);
        d.DispatchComputeProgram(program, 4, 2, 1);
        d.ClearRandomWriteTargets();
        d.DrawNullGeometry(kPrimitiveTriangles, 3, 2);
        d.DrawNullGeometryIndirect(kPrimitiveTriangles, 21, 8);
        readBack.assign(16, 0);
        d.GetComputeBufferData(21, readBack.data(), 16);
        d.DestroyComputeBuffer(21);
        d.DestroyComputeConstantBuffers(2, buffers);
        d.DestroyComputeProgram(program);
        if (&d == m_Client)
        {
            EXPECT_EQ(buffers[0], 0);
            EXPECT_EQ(buffers[1], 0);
            EXPECT_EQ(program, 0);
        }
    };
    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    settings.computeHandles = true;
    RecordingGfxDevice direct(settings);
    compute(direct);
    const std::vector<std::string> expected = CallsFrom(direct, 0);
    EXPECT_EQ(readBack, std::vector<uint8_t>(16, 21)) << "the recording device fills a read-back with the id";

    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u, 16384);
        const size_t first = m_Real->GetCalls().size();
        compute(*m_Client);
        EXPECT_EQ(readBack, std::vector<uint8_t>(16, 21)) << "the read-back waited for the render thread";
        m_Client->FinishRendering();
        std::vector<std::string> got = CallsFrom(*m_Real, first);
        ASSERT_FALSE(got.empty());
        got.pop_back();
        EXPECT_EQ(got, expected);

        // Null program references, an empty constant-buffer update and buffer 0 send nothing.
        const size_t before = m_Real->GetCalls().size();
        ComputeProgramHandle none = 0;
        ConstantBufferHandle noBuffers[1] = {0};
        m_Client->DispatchComputeProgram(none, 1, 1, 1);
        m_Client->DestroyComputeProgram(none);
        m_Client->UpdateComputeConstantBuffers(0, noBuffers, 0, 0, nullptr, nullptr, nullptr, nullptr);
        m_Client->DestroyComputeBuffer(0);
        m_Client->FinishRendering();
        EXPECT_EQ(CallsFrom(*m_Real, before), std::vector<std::string>{"FinishRendering()"});

        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
        ASSERT_TRUE(m_Client->BeginRecording());
        m_Client->SetComputeBufferData(30, contents.data(), 8);
        EXPECT_FALSE(m_Client->EndRecording(&list));
        EXPECT_EQ(list, nullptr);
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
}

// The two reserved texture operations: the query's answer comes back from the real device, the write's
// bytes reach it (by their sum) with its arguments, a write without data passes none; recorded into a list
// they make it not replayable, and run once.
TEST_F(ThreadedClientTest, ReservedTextureOperationsCarryTheirAnswerAndData)
{
    const uint8_t bytes[5] = {3, 5, 7, 11, 13};
    const uint32_t sum = 3 + 5 + 7 + 11 + 13;
    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        m_Real->SetReservedTextureAnswer(GfxDevice::Int32Pair{40, -6});
        const GfxDevice::Int32Pair answer = m_Client->ReservedTextureQuery(TextureID(77), 1, 2, 3, 4, 5);
        EXPECT_EQ(answer.first, 40);
        EXPECT_EQ(answer.second, -6);
        m_Client->ReservedTextureWrite(TextureID(78), 6, 7, 8, bytes, 5, 9);
        m_Client->ReservedTextureWrite(TextureID(79), 1, 1, 1, nullptr, 16, 2);
        m_Client->FinishRendering();
        const RecordedCall* query = m_Real->FindLastCall("ReservedTextureQuery");
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->arguments, "tex:77, 1, 2, 3, 4, 5");
        std::vector<std::string> writes;
        for (const std::string& call : CallsFrom(*m_Real, 0))
            if (call.rfind("ReservedTextureWrite", 0) == 0)
                writes.push_back(call);
        // Forwarded, the size goes as given; through the stream a write without data says 0 bytes.
        const std::string noDataSize = threaded ? "0" : "16";
        EXPECT_EQ(writes, (std::vector<std::string>{
                              "ReservedTextureWrite(tex:78, 6, 7, 8, 5, 9, " + std::to_string(sum) + ")",
                              "ReservedTextureWrite(tex:79, 1, 1, 1, " + noDataSize + ", 2, 0)"}));

        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t(1));
        ASSERT_TRUE(m_Client->BeginRecording());
        m_Client->ReservedTextureWrite(TextureID(80), 0, 0, 0, bytes, 5, 0);
        EXPECT_FALSE(m_Client->EndRecording(&list));
        EXPECT_EQ(list, nullptr);
        m_Client->FinishRendering();
        EXPECT_EQ(m_Real->CountCalls("ReservedTextureWrite"), 3) << "the recorded write ran once";
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
}

// Resolves, depth resolves, surface flags and grabs reach the real device with the real surfaces of the
// client's records (a missing surface as none), in both modes, as the same calls made directly.
TEST_F(ThreadedClientTest, SurfaceOperationsReachTheRealDeviceWithTheRealSurfaces)
{
    for (bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "threaded" : "forwarding");
        MakeClient(threaded ? uint32_t(kGfxClientThreaded) : 0u);
        RenderSurfaceHandle multisampled = m_Client->CreateRenderColorSurface(TextureID(5), 16, 16, 4, 1, 2, 0, 0);
        RenderSurfaceHandle resolved = m_Client->CreateRenderColorSurface(TextureID(6), 16, 16, 1, 1, 2, 0, 0);
        RenderSurfaceHandle depth = m_Client->CreateRenderDepthSurface(TextureID(7), 16, 16, 1, 2, 2, 0);
        m_Client->FinishRendering();
        const size_t first = m_Real->GetCalls().size();
        m_Client->ResolveColorSurface(multisampled, resolved);
        m_Client->ResolveDepthIntoTexture(resolved, depth);
        m_Client->SetSurfaceFlags(resolved, 2, ~3u);
        m_Client->GrabIntoRenderTexture(resolved, multisampled, 1, 2, 8, 4);
        m_Client->GrabIntoRenderTexture(RenderSurfaceHandle(), resolved, 0, 0, 16, 16);
        m_Client->FinishRendering();

        auto real = [](RenderSurfaceHandle handle) { return reinterpret_cast<ClientRenderSurface*>(handle.object)->real; };
        ASSERT_TRUE(real(multisampled).IsValid());
        RecordingGfxDevice::Settings settings;
        settings.renderer = kTestRenderer;
        RecordingGfxDevice direct(settings);
        direct.ResolveColorSurface(real(multisampled), real(resolved));
        direct.ResolveDepthIntoTexture(real(resolved), real(depth));
        direct.SetSurfaceFlags(real(resolved), 2, ~3u);
        direct.GrabIntoRenderTexture(real(resolved), real(multisampled), 1, 2, 8, 4);
        direct.GrabIntoRenderTexture(RenderSurfaceHandle(), real(resolved), 0, 0, 16, 16);
        direct.FinishRendering();
        EXPECT_EQ(CallsFrom(*m_Real, first), CallsFrom(direct, 0));
        for (RenderSurfaceHandle* surface : {&multisampled, &resolved, &depth})
            m_Client->DestroyRenderSurface(*surface);
        m_Client->FinishRendering();
        DestroyClientGfxDevice(m_Client);
        m_Client = nullptr;
    }
}

// The fixed-function state of a pass recorded into a list (colour, material, blend alpha reference, fog):
// values of global properties and of whole or per-component references are refreshed at each call, while
// the pass's own values and literals keep their recording; the client's fog copy follows the fresh values.
// The expectation is the same state set directly with the values of each moment on another device.
TEST_P(DisplayListTest, FixedFunctionValuesFollowEachCallAndOwnValuesKeepTheirRecording)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const int32_t colorId = ShaderPropertyName::Init("_FFColor");
    const int32_t diffuseId = ShaderPropertyName::Init("_FFDiffuse");
    const int32_t shineId = ShaderPropertyName::Init("_FFShine");
    const int32_t alphaId = ShaderPropertyName::Init("_FFAlphaRef");
    const int32_t startId = ShaderPropertyName::Init("_FFFogStart");
    const int32_t ownId = ShaderPropertyName::Init("_FFOwn");
    const float colors[3][4] = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {1, 2, 3, 4}};
    const float diffuses[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const float shines[3] = {8, 16, 32};
    const float alphas[3] = {0.25f, 0.5f, 0.75f};
    const float starts[3] = {1, 2, 3};
    const float ownFirst[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    const float ownLater[4] = {9, 9, 9, 9};
    auto setGlobals = [&](int i)
    {
        Velquin::g_GlobalProperties->SetVector(colorId, colors[i]);
        Velquin::g_GlobalProperties->SetVector(diffuseId, diffuses[i]);
        Velquin::g_GlobalProperties->SetFloat(shineId, shines[i]);
        Velquin::g_GlobalProperties->SetFloat(alphaId, alphas[i]);
        Velquin::g_GlobalProperties->SetFloat(startId, starts[i]);
    };
    auto* sheet = new Velquin::PropertySheet();
    sheet->SetVector(ownId, ownFirst);
    VectorPropertyRef colorRef, diffuseRef, ownRef, mixed;
    colorRef.nameId = colorId;
    diffuseRef.nameId = diffuseId;
    ownRef.nameId = ownId;
    // Literals but for the second component, the global float.
    mixed.x.val = 0.25f, mixed.z.val = 0.75f, mixed.w.val = 1.0f;
    mixed.y.nameId = shineId;
    FloatPropertyRef shineRef, alphaRef, startRef, endRef, densityRef;
    shineRef.nameId = shineId;
    alphaRef.nameId = alphaId;
    startRef.nameId = startId;
    endRef.val = 40.0f;
    densityRef.val = 0.5f;
    const DeviceBlendState* blend = m_Client->CreateBlendState(GfxBlendState());

    setGlobals(0);
    ASSERT_TRUE(m_Client->BeginRecording());
    m_Client->RecordSetColor(colorRef, *sheet);
    m_Client->RecordSetMaterial(mixed, diffuseRef, ownRef, mixed, shineRef, *sheet);
    m_Client->RecordSetBlendState(blend, alphaRef, *sheet);
    m_Client->RecordEnableFog(2, startRef, endRef, densityRef, ownRef, *sheet);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list)); // runs once
    ASSERT_NE(list, nullptr);
    sheet->SetVector(ownId, ownLater);
    setGlobals(1);
    list->Call();
    EXPECT_EQ(m_Client->GetFogParams().start, starts[1]) << "the fog copy took the fresh start";
    EXPECT_EQ(m_Client->GetFogParams().color[0], ownFirst[0]) << "and kept the pass's own colour";
    setGlobals(2); // before the render thread has run the previous call
    list->Call();
    m_Client->FinishRendering();

    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    const DeviceBlendState* realBlend = reinterpret_cast<const ClientBlendState*>(blend)->real;
    for (int i = 0; i < 3; ++i)
    {
        const float literal[4] = {0.25f, shines[i], 0.75f, 1.0f};
        direct.SetColor(colors[i]);
        direct.SetMaterial(literal, diffuses[i], ownFirst, literal, shines[i]);
        direct.SetBlendState(realBlend, alphas[i]);
        GfxFogParams fog;
        fog.fogMode = 2;
        std::copy(ownFirst, ownFirst + 4, fog.color);
        fog.start = starts[i];
        fog.end = 40.0f;
        fog.density = 0.5f;
        direct.EnableFog(fog);
    }
    std::vector<std::string> got;
    for (const std::string& call : CallsFrom(*m_Real, 0))
        for (const char* name : {"SetColor(", "SetMaterial(", "SetBlendState(", "EnableFog("})
            if (call.rfind(name, 0) == 0)
                got.push_back(call);
    EXPECT_EQ(got, CallsFrom(direct, 0));
    list->Release();
    sheet->Release();
}

// Outside a recording the recorded forms resolve their references and set the state at once.
TEST_P(DisplayListTest, RecordedFormsOutsideARecordingSetTheResolvedState)
{
    MakeClient(GetParam() ? uint32_t(kGfxClientThreaded) : 0u);
    const int32_t colorId = ShaderPropertyName::Init("_FFColorNow");
    const float color[4] = {0.5f, 0.25f, 1.0f, 0.0f};
    Velquin::g_GlobalProperties->SetVector(colorId, color);
    auto* sheet = new Velquin::PropertySheet();
    VectorPropertyRef colorRef;
    colorRef.nameId = colorId;
    const size_t first = m_Real->GetCalls().size();
    m_Client->RecordSetColor(colorRef, *sheet);
    m_Client->FinishRendering();
    RecordingGfxDevice::Settings settings;
    settings.renderer = kTestRenderer;
    RecordingGfxDevice direct(settings);
    direct.SetColor(color);
    direct.FinishRendering();
    EXPECT_EQ(CallsFrom(*m_Real, first), CallsFrom(direct, 0));
    sheet->Release();
}

// The time the main thread spends waiting for room in the stream is left out of its frame's render time:
// the writer is held on a full queue for 200 ms inside the frame's statistics, and the frame's render time
// is the frame's length as the writer measured it less the time it spent waiting.
namespace
{
// A virtual clock behind GetMonotonicSeconds for the frame-time test: it moves only when the test moves it.
// It notes the first reading the writer thread takes while it waits for room in the watched queue (the
// start of its wait), so the test moves the clock only once the wait has begun.
std::atomic<double> gFrameClockNow{50.0};
std::atomic<std::thread::id> gFrameClockWriter{};
std::atomic<const StreamQueue*> gFrameClockQueue{nullptr};
std::atomic<bool> gFrameClockWriterWaits{false};

double FrameClock()
{
    const StreamQueue* queue = gFrameClockQueue.load();
    if (queue != nullptr && std::this_thread::get_id() == gFrameClockWriter.load() && queue->IsWriterWaiting())
        gFrameClockWriterWaits = true;
    return gFrameClockNow.load();
}

struct FrameClockInstalled
{
    explicit FrameClockInstalled(const StreamQueue& queue)
    {
        gFrameClockNow = 50.0;
        gFrameClockWriterWaits = false;
        gFrameClockQueue = &queue;
        HostSetMonotonicClockSource(&FrameClock);
    }
    ~FrameClockInstalled()
    {
        HostSetMonotonicClockSource(nullptr);
        gFrameClockQueue = nullptr;
        gFrameClockWriter = std::thread::id();
    }
};
} // namespace

TEST_F(ThreadedClientTest, FrameTimeLeavesOutTheWaitForTheRenderThread)
{
    constexpr int kCommands = 1000; // 1000 x 20 bytes through an 8 KiB queue
    MakeClient(kGfxClientThreaded | kGfxClientDontStartThread, 8192);
    StreamQueue& queue = m_Client->GetCurrentStream();
    FrameClockInstalled clock(queue);
    // On the virtual clock: 30 ms of the writer's own work before the queue is full, the 200 ms the render
    // thread holds it full, 20 ms of work after the last command: a frame of 250 ms, 50 of them rendering.
    std::thread writer(
        [&]
        {
            gFrameClockWriter = std::this_thread::get_id();
            m_Client->ResetFrameStats();
            m_Client->BeginFrameStats();
            gFrameClockNow = gFrameClockNow.load() + 0.030;
            for (int i = 0; i < kCommands; ++i)
                m_Client->SetViewport(i, 0, 1, 1);
            gFrameClockNow = gFrameClockNow.load() + 0.020;
            m_Client->EndFrameStats();
            m_Client->InsertCPUFence();
        });
    EXPECT_TRUE(WaitUntil([&] { return gFrameClockWriterWaits.load(); }));
    gFrameClockNow = gFrameClockNow.load() + 0.200;
    GfxDeviceWorker& worker = *m_Client->GetWorker();
    for (int i = 0; i < kCommands + 4; ++i)
        worker.RunCommand(queue);
    writer.join();
    worker.WaitForCPUFence(1);
    EXPECT_NEAR(queue.GetWriterWaitTime(), 0.200, 1e-6);
    // Uncorrected, the render time would be the whole frame, the 200 ms hold included.
    EXPECT_NEAR(m_Client->GetFrameStats().GetRenderTime(), 0.050, 1e-4);
    EXPECT_EQ(m_Real->CountCalls("BeginFrameStats"), 1);
    EXPECT_EQ(m_Real->CountCalls("EndFrameStats"), 1);
}

namespace
{
// A client without a worker over a block of memory read by another thread: the capability record comes
// back through the queue in blocks the reader fills in place, and the commands after it reach a worker
// driven by that thread as they would from a client of its own.
TEST_F(ThreadedClientTest, AClientWithoutAWorkerGetsTheCapabilitiesAndItsCommandsThroughCallerMemory)
{
    // Room for a reply block of 16384 bytes within half the queue.
    constexpr int32_t kQueueBytes = 64 * 1024 + kCommandRingBufferHeaderBytes;
    constexpr int kViewports = 12000; // 20 bytes each: the queue wraps several times
    std::vector<uint32_t> memory(size_t(kQueueBytes) / 4, 0);
    const GraphicsCaps saved = gGraphicsCaps;
    GraphicsCaps answer = gGraphicsCaps;
    answer.maxTexUnits = saved.maxTexUnits + 5;
    answer.maxRenderTextureSize = saved.maxRenderTextureSize / 2;
    const auto* answerBytes = reinterpret_cast<const uint8_t*>(&answer) + GraphicsCapsBlockOffset();
    std::vector<std::vector<uint8_t>> replies = {
        std::vector<uint8_t>(answerBytes, answerBytes + GraphicsCapsBlockSize()), {}, {}, {}};
    for (int i = 0; i < 40; ++i)
    {
        if (i < 16)
            replies[2].push_back(uint8_t(i + 1));
        replies[3].push_back(uint8_t(200 - i));
    }
    std::atomic<int> wrongCommands{0};
    std::vector<std::string> calls;
    bool streamFailed = false;

    BoundedTask reader(
        [&]
        {
            StreamQueue stream;
            ASSERT_TRUE(stream.AttachOverMemory(memory.data(), kQueueBytes));
            GfxDeviceWorker worker(4, &stream);
            auto* real = static_cast<RecordingGfxDevice*>(worker.Startup(kTestRenderer, false));
            ASSERT_NE(real, nullptr);
            // The first queries are answered here, from the scripted replies.
            for (const std::vector<uint8_t>& reply : replies)
            {
                if (stream.ReadValueType<int32_t>() != kGfxCmd_QueryCaps)
                    wrongCommands.fetch_add(1);
                GfxDeviceWorker::WriteReplyInPlace(stream, reply.data(), int32_t(reply.size()));
            }
            while (!worker.HasQuit() && !worker.HasStreamFailed())
                worker.RunCommand(stream);
            streamFailed = worker.HasStreamFailed();
            calls = CallsFrom(*real, 0);
        });

    GfxDevice* device = CreateClientGfxDevice(kTestRenderer, kGfxClientThreaded | kGfxClientNoWorker,
                                              uint32_t(kQueueBytes), memory.data());
    ASSERT_NE(device, nullptr);
    auto* client = static_cast<GfxDeviceClient*>(device);
    EXPECT_EQ(gGraphicsCaps.maxTexUnits, answer.maxTexUnits) << "the record's block came from the reader";
    EXPECT_EQ(gGraphicsCaps.maxRenderTextureSize, answer.maxRenderTextureSize);
    EXPECT_EQ(client->GetRealDevice(), nullptr);
    EXPECT_EQ(client->GetRenderer(), 0);
    EXPECT_TRUE(client->UsesGLClipSpace());
    EXPECT_FALSE(client->UsesHalfTexelOffset());
    EXPECT_EQ(client->GetDeviceHint(), 1);
    EXPECT_EQ(client->CreateGPUSkinningInfo(), nullptr) << "no device here to make the record";

    // Replies of 0, 16 and 40 bytes in blocks of 16: one empty block; a full one and an empty one; two
    // full ones and one of 8.
    for (size_t i = 1; i < replies.size(); ++i)
    {
        client->WriteCommand(kGfxCmd_QueryCaps);
        std::vector<uint8_t> out(3, 9);
        EXPECT_TRUE(client->ReadReply(out, 16));
        EXPECT_EQ(out, replies[i]) << "reply " << i;
    }

    client->AcquireThreadOwnership(); // nothing to take: the calls stay commands
    for (int i = 0; i < kViewports; ++i)
        client->SetViewport(i, 1, 2, 3);
    client->ReleaseThreadOwnership();
    client->FinishRendering();
    // Now the worker answers, from the same record.
    EXPECT_TRUE(client->QueryRemoteCaps());
    EXPECT_EQ(gGraphicsCaps.maxTexUnits, answer.maxTexUnits);
    DestroyClientGfxDevice(client);
    reader.Finish(60.0);
    gGraphicsCaps = saved;

    EXPECT_EQ(wrongCommands.load(), 0);
    EXPECT_FALSE(streamFailed);
    int viewports = 0;
    for (const std::string& call : calls)
    {
        int x = -1;
        if (std::sscanf(call.c_str(), "SetViewport(%d,", &x) != 1)
            continue;
        EXPECT_EQ(x, viewports) << call;
        ++viewports;
    }
    EXPECT_EQ(viewports, kViewports);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FinishRendering()"), calls.end());
}

// A client with its own worker may also run its queue over caller memory: the worker thread reads it there.
TEST_F(ThreadedClientTest, AClientWithAWorkerRunsItsQueueOverCallerMemory)
{
    constexpr int32_t kQueueBytes = 4096 + kCommandRingBufferHeaderBytes;
    std::vector<uint32_t> memory(size_t(kQueueBytes) / 4, 0);
    GfxDevice* device = CreateClientGfxDevice(kTestRenderer, kGfxClientThreaded, uint32_t(kQueueBytes), memory.data());
    ASSERT_NE(device, nullptr);
    m_Client = static_cast<GfxDeviceClient*>(device);
    m_Real = gLastCreated;
    EXPECT_EQ(m_Client->GetCurrentStream().GetMode(), kCommandRingBufferCallerMemory);
    EXPECT_EQ(m_Client->GetCurrentStream().Data(), reinterpret_cast<uint8_t*>(memory.data()) + kCommandRingBufferHeaderBytes);
    const size_t first = m_Real->GetCalls().size();
    for (int i = 0; i < 2000; ++i)
        m_Client->SetViewport(i, 0, 1, 1);
    m_Client->FinishRendering();
    EXPECT_EQ(m_Real->CountCalls("SetViewport"), 2000);
    EXPECT_GE(m_Real->GetCalls().size(), first + 2001);
    // The worker still reads the block while the client goes: the client goes first.
    DestroyClientGfxDevice(m_Client);
    m_Client = nullptr;
}

TEST_F(ThreadedClientTest, AClientWithoutAWorkerMustBeThreadedAndHaveAQueue)
{
    LogCapture log;
    EXPECT_EQ(CreateClientGfxDevice(kTestRenderer, kGfxClientNoWorker), nullptr);
    EXPECT_TRUE(log.Contains("must be threaded"));
    uint32_t tooSmall[8] = {};
    EXPECT_EQ(CreateClientGfxDevice(kTestRenderer, kGfxClientThreaded | kGfxClientNoWorker, sizeof(tooSmall), tooSmall),
              nullptr);
    EXPECT_TRUE(log.Contains("cannot hold a command queue"));
    // A queue too small for the reply block of the query is refused at once rather than left waiting.
    std::vector<uint32_t> small(size_t(16 * 1024 + kCommandRingBufferHeaderBytes) / 4, 0);
    EXPECT_EQ(CreateClientGfxDevice(kTestRenderer, kGfxClientThreaded | kGfxClientNoWorker,
                                    uint32_t(small.size() * 4), small.data()),
              nullptr);
    EXPECT_TRUE(log.Contains("too small for a reply"));
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingNone);
}
} // namespace
