// A real OpenGL ES context on the surfaceless platform with a 16 x 16 colour target, a program that draws
// positions (location 0) and colours (location 1), and a recording device as the real device whose dynamic
// buffer the test may choose. The capabilities record and the attribute caches are restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <memory>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/VertexDrawGLES.h"

// Builds what a GL test needs and takes it down again: a context with its function table, an
// offscreen target, a shader program and the global device. Tests make vertices with Quad,
// describe them with Layout, draw through the class under test and compare Pixel and Counters with
// what they expect. Device, capability and threading settings are global, so setup and teardown
// have to stay paired. GLESTestDevice adds a replaceable dynamic buffer to the recording device.
class GLESTestDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return m_Dynamic ? *m_Dynamic : RecordingGfxDevice::GetDynamicVBO(); }
    // Keeps a plain pointer: the caller still owns the object, and null brings back the base
    // class's buffer.
    void SetDynamicVBO(DynamicVBO* dynamic) { m_Dynamic = dynamic; }

private:
    DynamicVBO* m_Dynamic = nullptr;
};

// One vertex of the interleaved test layout: position then colour bytes (stride 16).
struct TestVertex
{
    // 3 * 4 + 4 = 16 bytes without padding, so the colour starts at 12, the offset Layout writes
    // as a literal.
    float x, y, z;
    uint8_t r, g, b, a;
};

class GLESFixture : public ::testing::Test
{
protected:
    explicit GLESFixture(int api = 3) : m_Api(api) {}

    void SetUp() override
    {
        // Saved before anything can fail: GoogleTest runs TearDown even after a fatal failure in
        // here, and TearDown writes this record back.
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(m_Api, nullptr, &error);
        ASSERT_NE(m_Context, nullptr) << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        GLFunctionTable& table = m_Api == 2 ? gGLES20Functions : gGLES30Functions;
        // Emptied first, so that no entry loaded under an earlier test's context survives.
        table = GLFunctionTable();
        LoadGLExtensionEntryPoints(table);
        LoadGLESExtensionEntryPoints(table);
        gGL = &table;

        // A surfaceless context has no default framebuffer, so drawing and reading need this one.
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, 16, 16);
        ClearTarget();
        m_Program = MakeProgram();
        glUseProgram(m_Program);

        m_Bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
        m_Bindings.Bind(kShaderChannelColor, kVertexCompColor);
        m_Device.SetKeepCalls(true);
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
    }

    void TearDown() override
    {
        if (m_Context != nullptr)
        {
            // The pooled buffers belong to this context, so they are released while it is still
            // current.
            GetBufferManagerGLES30().ReleaseAllDataBuffers();
            // The next test gets a new context with every attribute disabled; a stale cache could
            // take some for enabled.
            ResetVertexAttribCacheGLES(kGLESApi20, 16);
            ResetVertexAttribCacheGLES(kGLESApi30, 16);
            glDeleteProgram(m_Program);
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteRenderbuffers(1, &m_Renderbuffer);
            GlesContext::SetCurrent(nullptr);
        }
        // A test's dynamic buffer may be a local that is already destroyed, so the pointer is
        // dropped here.
        m_Device.SetDynamicVBO(nullptr);
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        SetGfxThreadingMode(kGfxThreadingNone);
        gGraphicsCaps = m_SavedCaps;
    }

    static void ClearTarget()
    {
        // Alpha 1 makes an undrawn pixel read {0, 0, 0, 255}.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static std::array<uint8_t, 4> Pixel(int x, int y)
    {
        std::array<uint8_t, 4> pixel = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    static GLuint MakeProgram()
    {
        const char* vertex = "attribute vec3 p; attribute vec4 c; varying vec4 v;\n"
                             "void main() { gl_Position = vec4(p, 1.0); v = c; }\n";
        const char* fragment = "precision mediump float; varying vec4 v;\nvoid main() { gl_FragColor = v; }\n";
        GLuint program = glCreateProgram();
        for (auto [type, text] :
             {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertex}, {GL_FRAGMENT_SHADER, fragment}})
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
            // function has to return one.
            EXPECT_TRUE(ok);
            glAttachShader(program, shader);
            // Only marks the shader for deletion; it lives on while attached to the program.
            glDeleteShader(shader);
        }
        // Locations take effect at linking, so both have to be bound before glLinkProgram.
        glBindAttribLocation(program, 0, "p");
        glBindAttribLocation(program, 1, "c");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        return program;
    }

    // The interleaved layout of TestVertex in stream 0.
    static VertexUploadData Layout(const TestVertex* vertices, int count)
    {
        VertexUploadData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
        data.streams[0].channelMask = kVertexChannelMaskVertex | kVertexChannelMaskColor;
        data.streams[0].stride = sizeof(TestVertex);
        // Points at the caller's array without copying it, so the array must live until the upload
        // has been made.
        data.buffer = reinterpret_cast<const uint8_t*>(vertices);
        data.bufferSize = int32_t(sizeof(TestVertex) * count);
        data.vertexCount = count;
        return data;
    }

    // Four corners of a rectangle in clip space, counter-clockwise from the bottom left.
    static std::array<TestVertex, 4> Quad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b)
    {
        return {TestVertex{x0, y0, 0, r, g, b, 255}, TestVertex{x1, y0, 0, r, g, b, 255},
                TestVertex{x1, y1, 0, r, g, b, 255}, TestVertex{x0, y1, 0, r, g, b, 255}};
    }

    const GfxDeviceFrameCounters& Counters() { return m_Device.GetFrameStats().GetCounters(); }

    int m_Api;
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffer = 0;
    GLuint m_Program = 0;
    VertexChannelBindings m_Bindings;
    GLESTestDevice m_Device;
};

class GLES2Fixture : public GLESFixture
{
protected:
    GLES2Fixture() : GLESFixture(2) {}
};
