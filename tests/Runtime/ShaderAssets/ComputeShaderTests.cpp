// Compute shaders: the stored kernels and constant buffers against bytes written out by hand, and the runtime
// tables made on awake (constant-buffer bind points by name, the zeroed constant-buffer block, the bounded
// binding tables), on a device without compute.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ShaderAssets/ComputeShader.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/LoggedErrors.h"

namespace
{
FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

class ComputeShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClassRegistryBuilder().Engine({RegisterClass_ComputeShader}).InitializeClassesOnly();
    }
    void TearDown() override
    {
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
    }
    ComputeShader* Make()
    {
        return static_cast<ComputeShader*>(
            CreateObjectOfClass(ComputeShader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    RecordingGfxDevice m_Device;
};

// Little-endian bytes as the stream holds them.
struct Bytes
{
    std::vector<uint8_t> data;
    Bytes& Int(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& Text(const char* s)
    {
        Int(int32_t(std::strlen(s)));
        data.insert(data.end(), s, s + std::strlen(s));
        return Pad();
    }
    Bytes& Raw(std::initializer_list<uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    Bytes& Pad()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
};

TEST_F(ComputeShaderTest, TheStoredFormIsTheKernelsThenTheConstantBuffers)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    ComputeShader* shader = Make();
    shader->SetName("Blur");
    ComputeShaderKernel kernel;
    kernel.name = Name("CSMain");
    kernel.cbs.push_back({Name("Params"), 2});
    kernel.builtinSamplers.push_back({3, 1});
    kernel.code = {1, 2, 3};
    ComputeShaderKernel empty;
    empty.name = Name("Idle");
    shader->m_Kernels = {kernel, empty};
    ComputeShaderCB cb;
    cb.name = Name("Params");
    cb.byteSize = 16;
    cb.params.push_back({Name("_Radius"), 0, 4, 1, 1, 1});
    shader->m_ConstantBuffers = {cb};

    Bytes want;
    want.Text("Blur").Int(2);
    want.Text("CSMain").Int(1).Text("Params").Int(2).Int(0).Int(1).Int(3).Int(1).Int(0).Int(0);
    want.Int(3).Raw({1, 2, 3}).Pad();
    want.Text("Idle").Int(0).Int(0).Int(0).Int(0).Int(0).Int(0); // an empty code array: its length alone
    want.Int(1).Text("Params").Int(16).Int(1).Text("_Radius").Int(0).Int(4).Int(1).Int(1).Int(1);
    EXPECT_EQ(WriteObjectBytes(*shader), want.data);

    ComputeShader* read = Make();
    ReadObjectBytes(*read, want.data);
    ASSERT_EQ(read->m_Kernels.size(), 2u);
    EXPECT_EQ(read->m_Kernels[0].code, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(read->m_Kernels[1].code.empty());
    EXPECT_EQ(read->m_Kernels[0].builtinSamplers[0].sampler, 3);
    ASSERT_EQ(read->m_ConstantBuffers.size(), 1u);
    EXPECT_EQ(std::string(read->m_ConstantBuffers[0].params[0].name.GetName()), "_Radius");

    // A code length past the bytes left is a damaged stream: read as no code, never past the end.
    Bytes damaged;
    damaged.Text("Bad").Int(1).Text("K").Int(0).Int(0).Int(0).Int(0).Int(0).Int(1000).Raw({9, 9});
    ComputeShader* bad = Make();
    ReadObjectBytes(*bad, damaged.data);
    for (const ComputeShaderKernel& k : bad->m_Kernels)
        EXPECT_LE(k.code.size(), 2u);
}

TEST_F(ComputeShaderTest, AwakeLaysOutTheConstantBuffersAndBindsThemByName)
{
    ComputeShader* shader = Make();
    ComputeShaderCB small, large;
    small.name = Name("Small");
    small.byteSize = 16;
    large.name = Name("Large");
    large.byteSize = 48;
    shader->m_ConstantBuffers = {small, large};
    ComputeShaderKernel uses, missing;
    uses.cbs.push_back({Name("Large"), 5});
    missing.cbs.push_back({Name("Nowhere"), 2});
    uses.textures.push_back({Name("_Input"), 7});
    shader->m_Kernels = {uses, missing};

    shader->AwakeAfterLoad(0);
    shader->AwakeAfterLoad(0);
    ASSERT_EQ(shader->GetRuntimeKernels().size(), 2u) << "a second awake leaves one set";
    EXPECT_EQ(shader->GetConstantBufferOffset(0), 0);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16);
    EXPECT_EQ(shader->GetConstantBufferData(), std::vector<uint8_t>(64, 0));
    const ComputeShader::RuntimeKernel& first = shader->GetRuntimeKernels()[0];
    EXPECT_EQ(first.cbBindPoints[0], -1);
    EXPECT_EQ(first.cbBindPoints[1], 5);
    EXPECT_EQ(first.textureBindPoints[0], 7);
    EXPECT_EQ(first.program, 0) << "no compute on this device: a null program";
    for (int b = 0; b < ComputeShader::kMaxBindings; ++b)
        EXPECT_EQ(shader->GetRuntimeKernels()[1].cbBindPoints[b], -1) << b;
}

TEST_F(ComputeShaderTest, BindingsBeyondTheTablesAreCutWithAMessage)
{
    ComputeShader* shader = Make();
    shader->SetName("Wide");
    ComputeShaderKernel kernel;
    for (int i = 0; i < 20; ++i)
        kernel.textures.push_back({Name("_T"), i});
    kernel.builtinSamplers.push_back({2, 9});
    shader->m_Kernels = {kernel};
    LogCapture log;
    shader->AwakeAfterLoad(0);
    EXPECT_TRUE(log.Contains("Compute shader 'Wide' declares more than 16 textures; the rest are ignored."))
        << log.Text();
    const ComputeShader::RuntimeKernel& runtime = shader->GetRuntimeKernels()[0];
    EXPECT_EQ(runtime.textureCount, 16);
    EXPECT_EQ(runtime.textureBindPoints[15], 15);
    EXPECT_EQ(runtime.builtinSamplers[0], (2 << 16) | 9);
}

TEST_F(ComputeShaderTest, AConstantBufferLargerThanADeviceBindsRefusesTheShader)
{
    // 64 KiB is the most a device binds: one byte more refuses the whole shader (no kernels, no block);
    // 64 KiB itself is kept.
    for (const int32_t size : {65537, 1850000000})
    {
        SCOPED_TRACE(size);
        ComputeShader* shader = Make();
        shader->SetName("Huge");
        ComputeShaderCB cb;
        cb.name = Name("Globals");
        cb.byteSize = size;
        shader->m_ConstantBuffers = {cb};
        ComputeShaderKernel kernel;
        kernel.cbs.push_back({Name("Globals"), 0});
        shader->m_Kernels = {kernel};
        LogCapture log;
        shader->AwakeAfterLoad(0);
        EXPECT_TRUE(log.Contains("Compute shader 'Huge' is refused: its constant buffer 'Globals' declares " +
                                 std::to_string(size) + " bytes, more than the 65536 a device can bind."))
            << log.Text();
        EXPECT_TRUE(shader->GetRuntimeKernels().empty());
        EXPECT_EQ(shader->GetRuntimeConstantBufferCount(), 0);
        EXPECT_TRUE(shader->GetConstantBufferData().empty());
    }
    ComputeShader* shader = Make();
    ComputeShaderCB a, b;
    a.name = Name("A");
    a.byteSize = 65536;
    b.name = Name("B");
    b.byteSize = 16;
    shader->m_ConstantBuffers = {a, b};
    shader->m_Kernels = {ComputeShaderKernel()};
    shader->AwakeAfterLoad(0);
    EXPECT_EQ(shader->GetRuntimeKernels().size(), 1u);
    EXPECT_EQ(shader->GetRuntimeConstantBufferCount(), 2);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 65536);
    EXPECT_EQ(shader->GetConstantBufferData().size(), 65552u);
}
} // namespace
