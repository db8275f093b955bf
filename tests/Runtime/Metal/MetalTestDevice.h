// A Metal device core for tests: opens one render pass on a 64 x 64 target and builds a pipeline for each
// draw from the vertex descriptor it is given and the current programs, as the device will.
#pragma once

#include <vector>

#include "Runtime/Metal/MetalDeviceCore.h"

// Runs the shared device core on the system default device so that tests can draw and then read
// back what was encoded. A test sets vertexFunction, calls BeginPass, issues draws, for which
// PrepareDraw sets the pipeline, and reads the result with Commands. Texture and transform calls
// are not encoded but logged in public vectors, and the two masks are answers a test sets
// beforehand.
class MetalTestDevice : public MetalDeviceCore
{
public:
    MetalTestDevice() : MetalDeviceCore(mtl::Device::CreateSystemDefaultDevice())
    {
        m_Queue = GetMetalDevice()->newCommandQueue();
        mtl::TextureDescriptor d;
        d.pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        d.width = d.height = 64;
        m_Target = GetMetalDevice()->newTextureWithDescriptor(d);
    }
    ~MetalTestDevice() override { EndPass(); }

    void BeginPass()
    {
        // The command buffer is kept across passes, so a second BeginPass adds to it. The earlier
        // pass must have been ended, because Metal allows one open encoder per command buffer.
        if (!m_CommandBuffer)
            m_CommandBuffer = m_Queue->commandBuffer();
        mtl::RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = m_Target;
        SetEncoder(m_CommandBuffer->renderCommandEncoderWithDescriptor(pass));
    }
    void EndPass()
    {
        if (GetEncoder())
            GetEncoder()->endEncoding();
        // With the encoder cleared, a second EndPass does nothing and PrepareDraw returns false.
        SetEncoder(nullptr);
    }

    bool PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBindings&) override
    {
        // A missing fragment function is let through; only the vertex function is required.
        if (!entry || !GetEncoder() || !vertexFunction)
            return false;
        mtl::RenderPipelineDescriptor d;
        // Must equal the format of m_Target, or the pipeline does not fit the pass.
        d.colorAttachments[0].pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        d.vertexFunction = vertexFunction;
        d.fragmentFunction = fragmentFunction;
        d.vertexDescriptor = entry->descriptor;
        mtl::Error error;
        mtl::Ref<mtl::RenderPipelineState> state = GetMetalDevice()->newRenderPipelineStateWithDescriptor(d, &error);
        if (!state)
            return false;
        GetEncoder()->setRenderPipelineState(state);
        // Counts successful calls only; the early returns leave it unchanged.
        ++prepareCount;
        return true;
    }
    struct TextureCall
    {
        int32_t stage, unit, sampler;
        TextureID texture;
        int32_t dimension;
        float mipBias;
    };
    struct TransformCall
    {
        int32_t unit, dimension, texGen;
        bool identity;
        // Element 0 of the matrix, enough to tell a scaled matrix from another.
        float m0;
    };
    void SetTexture(int32_t stage, int32_t unit, int32_t samplerUnit, TextureID texture, int32_t dimension,
                    float mipBias) override
    {
        textureCalls.push_back({stage, unit, samplerUnit, texture, dimension, mipBias});
    }
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                             const float matrix[16]) override
    {
        transformCalls.push_back({unit, dimension, texGenMode, identity, matrix[0]});
    }
    // Bit n answers for unit n: a mask of 2 gives true for unit 1 alone.
    bool TexGenNeedsPosition(int32_t unit) const override { return (positionMask >> unit) & 1; }
    bool TexGenNeedsNormal(int32_t unit) const override { return (normalMask >> unit) & 1; }
    uint32_t TexGenPositionMask() const override { return positionMask; }
    uint32_t TexGenNormalMask() const override { return normalMask; }

    // The draws recorded by the open or last pass.
    std::vector<mtl::Command> Commands(const char* name) const
    {
        std::vector<mtl::Command> out;
        if (!m_CommandBuffer)
            return out;
        // Walks the passes of the command buffer in order, so commands of earlier passes are
        // counted too.
        for (const auto& p : m_CommandBuffer->passes())
            if (p->render)
                for (const mtl::Command& c : p->render->commands())
                    if (c.name == name)
                        out.push_back(c);
        return out;
    }

    mtl::Ref<mtl::Function> vertexFunction, fragmentFunction;
    std::vector<TextureCall> textureCalls;
    std::vector<TransformCall> transformCalls;
    uint32_t positionMask = 0, normalMask = 0;
    int prepareCount = 0;

private:
    mtl::Ref<mtl::CommandQueue> m_Queue;
    mtl::Ref<mtl::CommandBuffer> m_CommandBuffer;
    mtl::Ref<mtl::Texture> m_Target;
};
