// ComputeShader (ClassID 72): the asset holding one compiled GPU compute program per kernel, with the
// constant buffers, textures, samplers and buffers each kernel binds. Awake creates the device resources
// (a program per kernel, a constant buffer per declared buffer) and a zeroed CPU copy of all constant-buffer
// contents. The OpenGL ES devices have no compute: their programs and buffers come back as null handles, so a
// loaded compute shader holds its data and bindings without any GPU effect. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"

// One value inside a constant buffer.
struct ComputeShaderParam
{
    FastPropertyName name;
    int32_t type = 0;
    int32_t offset = 0; // bytes into the constant buffer
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
    static std::string GetTypeString() { return "ComputeShaderParam"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int32_t byteSize = 0;
    std::vector<ComputeShaderParam> params;
    static std::string GetTypeString() { return "ComputeShaderCB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A named binding of a kernel: a constant buffer, texture or buffer and its slot.
struct ComputeShaderResource
{
    FastPropertyName name;
    int32_t bindPoint = 0;
    static std::string GetTypeString() { return "ComputeShaderResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderBuiltinSampler
{
    int32_t sampler = 0;
    int32_t bindPoint = 0;
    static std::string GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderKernel
{
    FastPropertyName name;
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    std::vector<uint8_t> code; // the compiled program for the device
    static std::string GetTypeString() { return "ComputeShaderKernel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ComputeShader : public NamedObject
{
public:
    static constexpr int kClassID = 72;
    // Room of every runtime table: a kernel's textures, samplers and buffers, a shader's constant buffers.
    static constexpr int kMaxBindings = 16;
    // The largest constant buffer a device binds (64 KiB); with kMaxBindings buffers the block stays at 1 MiB.
    static constexpr uint32_t kMaxConstantBufferSize = 65536;

    // The runtime record of one kernel (not stored); -1 bind points are unused.
    struct RuntimeKernel
    {
        ComputeProgramHandle program = 0;
        int32_t cbBindPoints[kMaxBindings];
        int32_t textureBindPoints[kMaxBindings];
        uint64_t textures[kMaxBindings];
        int32_t builtinSamplers[kMaxBindings]; // (sampler << 16) | bind point
        int32_t inBufferBindPoints[kMaxBindings];
        uint64_t inBuffers[kMaxBindings];
        int32_t outBufferBindPoints[kMaxBindings];
        uint64_t outBuffers[kMaxBindings];
        uint64_t outBufferExtra[kMaxBindings];
        int32_t textureCount = 0, samplerCount = 0, inBufferCount = 0, outBufferCount = 0;
    };

    ComputeShader(MemoryLabel label, ObjectCreationMode mode);
    ~ComputeShader() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void AwakeAfterLoad(int awakeMode) override;
    void CreateRuntimeData();
    void DestroyRuntimeData();

    std::vector<ComputeShaderKernel> m_Kernels;
    std::vector<ComputeShaderCB> m_ConstantBuffers;

    const std::vector<RuntimeKernel>& GetRuntimeKernels() const { return m_RuntimeKernels; }
    const std::vector<uint8_t>& GetConstantBufferData() const { return m_CBData; }
    int32_t GetConstantBufferOffset(int index) const { return m_CBOffsets[index]; }
    int32_t GetConstantBufferSize(int index) const { return m_CBSizes[index]; }
    ConstantBufferHandle GetConstantBufferHandle(int index) const { return m_CBHandles[index]; }
    int GetRuntimeConstantBufferCount() const { return m_CBCount; }

private:
    std::vector<RuntimeKernel> m_RuntimeKernels;
    std::vector<uint8_t> m_CBData; // every constant buffer, one after the other
    int32_t m_CBOffsets[kMaxBindings] = {};
    uint32_t m_CBSizes[kMaxBindings] = {};
    ConstantBufferHandle m_CBHandles[kMaxBindings] = {};
    int m_CBCount = 0; // the buffers that have device handles (at most kMaxBindings)
};

void RegisterClass_ComputeShader();
