// The OpenGL ES 3.0 device after its context is lost: the shell makes a new context and surfaces and the device
// reloads its resources. A skinned mesh still moves (its skinning program, vertex array, transform feedback and
// source buffer are made again) and a uniform block still reads its values (the uniform buffers are made
// again), each checked by the pixels of a draw after the loss.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/GLES3VBO.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"
#include "Runtime/GLES/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "tests/support/GlesDrawTarget.h"

namespace context_loss_tests
{
namespace
{
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;

struct SkinVertex
{
    float position[3];
    float normal[3];
};

GLuint MakeProgram(const char* vertex, const char* fragment)
{
    GLuint program = glCreateProgram();
    for (auto [type, text] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_TRUE(ok) << text;
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    return program;
}

// Points a quarter of their position away from the centre, shifted half a pixel so each lands in one pixel.
const char* kPointVertex = "#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p.xy * 0.25 + 0.0625, 0.0, "
                           "1.0); gl_PointSize = 1.0; }\n";
const char* kRedFragment = "#version 300 es\nprecision mediump float;\nout vec4 color;\nvoid main() { color = "
                           "vec4(1.0, 0.0, 0.0, 1.0); }\n";
const char* kQuadVertex = "#version 300 es\nin vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
const char* kTintFragment = "#version 300 es\nprecision mediump float;\nlayout(std140) uniform Tint { vec4 tint; };\n"
                            "out vec4 color;\nvoid main() { color = tint; }\n";
constexpr int kTintBlockName = 77;
constexpr int kTintBinding = 3;

class ContextLossGLES30 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Lost = GlesContext::Create(3, nullptr, &error);
        if (m_Lost == nullptr)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Lost.get()));
        ASSERT_TRUE(m_LostTarget.CreateTarget(kSize));
        m_Device = static_cast<GfxDeviceGLES30*>(m_LostTarget.StartDevice(kSize, 3));
        if (m_Device == nullptr)
        {
            m_LostTarget.Destroy();
            GlesContext::SetCurrent(nullptr);
            m_Lost.reset();
            GTEST_SKIP() << "the context is not OpenGL ES 3.0";
        }
    }

    void TearDown() override
    {
        if (m_Lost == nullptr)
            return;
        if (m_Program != 0)
            glDeleteProgram(m_Program);
        // The device goes with the target it was started on, on whichever context is current; the fresh
        // target holds only its buffers.
        m_LostTarget.Destroy();
        if (m_Fresh != nullptr)
            m_FreshTarget.Destroy();
        GlesContext::SetCurrent(nullptr);
        m_Fresh.reset();
        m_Lost.reset();
        gGraphicsCaps = m_SavedCaps;
    }

    // The context goes: the shell makes a new one with new surfaces, the device reloads what it holds and
    // starts a frame on the new back buffer.
    void LoseTheContext()
    {
        if (m_Program != 0)
            glDeleteProgram(m_Program);
        m_Program = 0;
        std::string error;
        m_Fresh = GlesContext::Create(3, nullptr, &error);
        ASSERT_NE(m_Fresh, nullptr) << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Fresh.get()));
        ASSERT_TRUE(m_FreshTarget.CreateTarget(kSize));
        m_Device->ReloadDeviceResources();
        m_Device->BeginFrame();
        m_Device->SetViewport(0, 0, kSize, kSize);
    }

    void ClearBlack()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    std::vector<Rgba> Read()
    {
        std::vector<uint8_t> bytes(size_t(kSize * kSize * 4));
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kSize, kSize, bytes.data()));
        std::vector<Rgba> pixels(size_t(kSize * kSize));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        return pixels;
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Lost;
    std::unique_ptr<GlesContext> m_Fresh;
    GlesDrawTarget m_LostTarget;
    GlesDrawTarget m_FreshTarget;
    GfxDeviceGLES30* m_Device = nullptr;
    GLuint m_Program = 0;
};

// Two vertices, two bones: bone 0 lifts by 2, bone 1 turns 90 degrees about z and moves along x by 1. Drawn as
// points at a quarter of their skinned positions: (0, 2) lands on pixel (8, 12) and (1, 1) on (10, 10); the
// unskinned (0, 0) and (1, 0) would land on (8, 8) and (10, 8).
TEST_F(ContextLossGLES30, ASkinnedMeshMovesAfterTheContextIsLost)
{
    if (!gGraphicsCaps.hasTransformFeedbackSkinning)
        GTEST_SKIP() << "no transform-feedback skinning";
    const std::vector<SkinVertex> vertices = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}};
    const std::vector<BoneInfluence2> influences = {{{1.0f, 0.0f}, {0, 1}}, {{0.0f, 1.0f}, {0, 1}}};
    const float poses[32] = {1, 0, 0, 0, 0,  1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1,
                             0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};

    GLES3VBO* destination = static_cast<GLES3VBO*>(m_Device->CreateVBO());
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.streams[0].channelMask = kVertexChannelMaskVertex | kVertexChannelMaskNormal;
    data.streams[0].stride = sizeof(SkinVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = int32_t(sizeof(SkinVertex) * vertices.size());
    data.vertexCount = int32_t(vertices.size());
    destination->UploadVertexData(data);
    GPUSkinningInfo* info = m_Device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    info->SetVertexCount(int32_t(vertices.size()));
    info->SetChannelMask(kVertexChannelMaskVertex | kVertexChannelMaskNormal);
    info->SetStride(sizeof(SkinVertex));
    info->SetDestination(destination);
    info->SetBonesPerVertex(2);

    auto skinAndDraw = [&]
    {
        // What a skinned renderer does each frame once its source is on the device: the poses, then the pass.
        m_Device->UpdateSkinBonePoses(info, 2, poses);
        m_Device->SkinOnGPU(info, true);
        ClearBlack();
        if (m_Program == 0)
            m_Program = MakeProgram(kPointVertex, kRedFragment);
        UseProgramCachedGLES(m_Program);
        DataBufferGLES30* written = destination->GetStreamBuffer(0);
        ASSERT_NE(written, nullptr);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, written->GetBuffer());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), nullptr);
        glDrawArrays(GL_POINTS, 0, 2);
        glDisableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const std::vector<Rgba> pixels = Read();
        int mismatches = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const bool lit = (x == 8 && y == 12) || (x == 10 && y == 10);
                const Rgba expected = lit ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255};
                if (pixels[size_t(y * kSize + x)] != expected && ++mismatches <= 4)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(mismatches, 0);
    };
    m_Device->UpdateSkinSourceData(info, vertices.data(), reinterpret_cast<const BoneInfluence*>(influences.data()),
                                   true);
    skinAndDraw();
    LoseTheContext();
    skinAndDraw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    m_Device->DeleteGPUSkinningInfo(info);
    m_Device->DeleteVBO(destination);
}

// A uniform block's values reach the draw after the loss as before it: the block's buffer is made again and its
// copy uploaded and bound, though the values themselves did not change.
TEST_F(ContextLossGLES30, AUniformBlockReadsItsValuesAfterTheContextIsLost)
{
    const float tint[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    const Rgba expected = {51, 153, 255, 255};
    m_Device->SetConstantBufferInfo(kTintBlockName, 16);
    auto drawTinted = [&]
    {
        ClearBlack();
        if (m_Program == 0)
        {
            m_Program = MakeProgram(kQuadVertex, kTintFragment);
            glUniformBlockBinding(m_Program, glGetUniformBlockIndex(m_Program, "Tint"), kTintBinding);
        }
        // As a draw with the block does: its buffer found at its binding, the values written, then one pass.
        UniformBufferSetGLES& buffers = m_Device->GetUniformBuffers();
        const int index = buffers.FindBuffer(kTintBlockName, kTintBinding, 16);
        ASSERT_GE(index, 0);
        buffers.SetData(index, 0, tint, 16);
        buffers.UploadAndBind();
        UseProgramCachedGLES(m_Program);
        const float corners[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        const std::vector<Rgba> pixels = Read();
        int mismatches = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] != expected && ++mismatches <= 4)
                ADD_FAILURE() << "pixel " << i << ": " << pixels[i][0] << " " << pixels[i][1] << " " << pixels[i][2]
                              << " " << pixels[i][3];
        EXPECT_EQ(mismatches, 0);
    };
    drawTinted();
    LoseTheContext();
    drawTinted();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace
} // namespace context_loss_tests
