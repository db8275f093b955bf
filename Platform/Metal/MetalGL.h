// The layer's execution on an OpenGL ES 3 context: textures and buffers become GL objects, render passes
// framebuffers with their load and store actions, pipelines programs translated from the Metal source,
// and draws GL draws with the encoder's state. Metal's conventions are kept: row 0 of a texture is its top
// row, clip-space depth runs 0..1, front faces follow the encoder's winding. The context's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "Platform/Metal/MetalKit.h"

namespace mtl
{
class GLExecutor
{
public:
    explicit GLExecutor(Device& device);
    ~GLExecutor();

    void BeginPass(RenderCommandEncoder& encoder);
    void EndPass(RenderCommandEncoder& encoder);
    // indexBuffer null: a non-indexed draw from vertexStart.
    void Draw(RenderCommandEncoder& encoder, uint64_t primitive, uint64_t vertexStart, uint64_t count,
              const Buffer* indexBuffer, uint64_t indexType, uint64_t indexOffset);
    void GenerateMipmaps(Texture& texture);
    void CopyTexture(Texture& source, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin, Size size,
                     Texture& destination, uint64_t destinationSlice, uint64_t destinationLevel, Origin destinationOrigin);
    bool BlitToFramebuffer(Texture& texture, uint32_t framebuffer, uint32_t width, uint32_t height);
    // GL's contents of level 0 (and the others it can read) back into the texture's bytes.
    void Download(const Texture& texture);

    static void DeleteTexture(Texture& texture);
    static void DeleteBuffer(Buffer& buffer);
    static void DeleteProgram(RenderPipelineState& state);

private:
    // The GL texture or renderbuffer, made and filled from the bytes when they changed.
    uint32_t Prepare(Texture& texture);
    void Upload(Texture& texture);
    uint32_t Program(RenderPipelineState& state);
    void BindFramebuffer(const RenderPassDescriptor& pass);
    void AttachTexture(uint32_t attachment, const RenderPassAttachmentDescriptor& a);

    // Framebuffers and vertex arrays belong to one context (textures, buffers and programs are shared):
    // made for each context the layer is used on.
    struct ContextObjects
    {
        uint32_t framebuffer = 0, readFramebuffer = 0, drawFramebuffer = 0, vertexArray = 0;
    };
    ContextObjects& Objects();

    Device& m_Device;
    std::map<void*, ContextObjects> m_Contexts;
    void* m_CurrentContext = nullptr;
    uint32_t m_UniformBuffers[32] = {};
    // One GL sampler per sampler state, texture with or without mipmaps, and unit sampled with comparison.
    using SamplerKey = std::tuple<const SamplerState*, bool, bool>;
    std::map<SamplerKey, uint32_t> m_Samplers;
    const RenderPassDescriptor* m_BoundPass = nullptr;
};
} // namespace mtl
