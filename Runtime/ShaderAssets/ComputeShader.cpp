// ComputeShader: the stored kernels and constant buffers, and the device resources made from them on awake.
#include "Runtime/ShaderAssets/ComputeShader.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"

// Turns the stored description of a compute shader into what the device needs: one program per
// kernel, binding tables of fixed size and one zeroed block for the constant buffers. The
// transfers fill m_Kernels and m_ConstantBuffers, and AwakeAfterLoad then drops earlier runtime
// data and builds it anew from them. Building leaves the stored vectors untouched, so it can be
// repeated. DestroyRuntimeData has to run before each rebuild and at destruction, because the
// device handles live only in the runtime tables.
VORNA_REGISTER_CLASS(ComputeShader, NamedObject, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(ComputeShader)

template <class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template <class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    // byteSize is taken as stored here; CreateRuntimeData checks it before any memory is sized
    // from it. The params are carried along but play no part in building the runtime data.
    transfer.Transfer(name, "name");
    transfer.Transfer(byteSize, "byteSize");
    transfer.Transfer(params, "params");
}

template <class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(cbs, "cbs");
    transfer.Transfer(textures, "textures");
    transfer.Transfer(builtinSamplers, "builtinSamplers");
    transfer.Transfer(inBuffers, "inBuffers");
    transfer.Transfer(outBuffers, "outBuffers");
    // An Int32 length and the bytes, then padding to 4; a length past the bytes left reads as empty.
    transfer.Transfer(code, "code", 1);
    transfer.Align();
}

ComputeShader::ComputeShader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// The destructor body runs before the members are destroyed, so the handles are still there to be
// given back to the device.
ComputeShader::~ComputeShader() { DestroyRuntimeData(); }

template <class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    // Only the descriptions are stored. Handles, offsets and binding tables are derived from them
    // on awake.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

void ComputeShader::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    // A second awake would otherwise overwrite the handles of the first and leave its programs and
    // buffers on the device. On a first awake there is nothing to release.
    DestroyRuntimeData();
    CreateRuntimeData();
}

namespace
{
// Copies at most the table's room; an asset that declares more is reported once per table and cut there
// (the tables have 16 entries, and a stored count is not trusted with memory beyond them).
template <class Source, class Store>
int CopyBounded(const std::vector<Source>& source, const char* what, const ComputeShader& shader, Store store)
{
    // With 20 textures declared, count is 16: store runs for indices 0 to 15, one message is
    // logged and 16 is returned. The lambdas write into arrays without a check of their own, so
    // this bound is what keeps them inside.
    const size_t count = std::min<size_t>(source.size(), ComputeShader::kMaxBindings);
    if (source.size() > count)
        LogMessage(("Compute shader '" + std::string(shader.GetName()) + "' declares more than 16 " + what +
                    "; the rest are ignored.")
                       .c_str(),
                   0, "", 0, 1, shader.GetInstanceID());
    for (size_t i = 0; i < count; ++i)
        store(i, source[i]);
    return int(count);
}
} // namespace

void ComputeShader::CreateRuntimeData()
{
    // Without a device the tables, offsets and CPU block are still built; programs and buffer
    // handles just stay 0.
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    // One record per stored kernel in the same order, so an index into m_Kernels is valid here
    // too. This holds until a refusal empties the list.
    m_RuntimeKernels.assign(m_Kernels.size(), RuntimeKernel());
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        RuntimeKernel& runtime = m_RuntimeKernels[k];
        std::fill(std::begin(runtime.textures), std::end(runtime.textures), 0);
        std::fill(std::begin(runtime.inBuffers), std::end(runtime.inBuffers), 0);
        std::fill(std::begin(runtime.outBuffers), std::end(runtime.outBuffers), 0);
        std::fill(std::begin(runtime.outBufferExtra), std::end(runtime.outBufferExtra), 0);
        // Bind points start at -1 rather than 0, since 0 is a valid stored bind point and could
        // not mark an unused entry.
        std::fill(std::begin(runtime.textureBindPoints), std::end(runtime.textureBindPoints), -1);
        std::fill(std::begin(runtime.builtinSamplers), std::end(runtime.builtinSamplers), -1);
        std::fill(std::begin(runtime.inBufferBindPoints), std::end(runtime.inBufferBindPoints), -1);
        std::fill(std::begin(runtime.outBufferBindPoints), std::end(runtime.outBufferBindPoints), -1);
        runtime.program = device != nullptr ? device->CreateComputeProgram(kernel.code.data(), int32_t(kernel.code.size()))
                                            : 0;
        std::fill(std::begin(runtime.cbBindPoints), std::end(runtime.cbBindPoints), -1);
        // cbBindPoints is indexed by the shader's constant buffer, not by the kernel's own list.
        // If the shader has A, B and C and the kernel binds only C at 0, the table starts -1, -1,
        // 0. A binding whose name is not among the first 16 buffers is left out without a message.
        const size_t buffers = std::min<size_t>(m_ConstantBuffers.size(), kMaxBindings);
        for (const ComputeShaderResource& cb : kernel.cbs)
        {
            for (size_t b = 0; b < buffers; ++b)
            {
                if (m_ConstantBuffers[b].name == cb.name)
                {
                    runtime.cbBindPoints[b] = cb.bindPoint;
                    // Of several constant buffers with the same name, the first takes the bind
                    // point.
                    break;
                }
            }
        }
        runtime.textureCount = CopyBounded(kernel.textures, "textures", *this, [&](size_t i, const ComputeShaderResource& r)
                                           { runtime.textureBindPoints[i] = r.bindPoint; });
        // Sampler and bind point share one integer: sampler 2 at bind point 3 becomes (2 << 16) |
        // 3 = 131075.
        runtime.samplerCount =
            CopyBounded(kernel.builtinSamplers, "samplers", *this, [&](size_t i, const ComputeShaderBuiltinSampler& s)
                        { runtime.builtinSamplers[i] = int32_t((uint32_t(s.sampler) << 16) | uint32_t(s.bindPoint)); });
        runtime.inBufferCount = CopyBounded(kernel.inBuffers, "input buffers", *this,
                                            [&](size_t i, const ComputeShaderResource& r)
                                            { runtime.inBufferBindPoints[i] = r.bindPoint; });
        runtime.outBufferCount = CopyBounded(kernel.outBuffers, "output buffers", *this,
                                             [&](size_t i, const ComputeShaderResource& r)
                                             { runtime.outBufferBindPoints[i] = r.bindPoint; });
    }

    // The constant buffers one after the other in one zeroed block; negative sizes count as 0.
    m_CBCount = CopyBounded(m_ConstantBuffers, "constant buffers", *this, [](size_t, const ComputeShaderCB&) {});
    // 64 bits, because sixteen stored sizes near INT32_MAX add up to about 34 billion. Sizes of
    // 64, -8 and 256 give offsets 0, 64 and 64 and a total of 320.
    uint64_t total = 0;
    const ComputeShaderCB* tooLarge = nullptr;
    for (int b = 0; b < m_CBCount; ++b)
    {
        const uint32_t size = uint32_t(std::max(m_ConstantBuffers[size_t(b)].byteSize, 0));
        // Exactly 65536 bytes still passes. The first buffer over the limit is remembered for the
        // message, and the loop runs on.
        if (size > kMaxConstantBufferSize && tooLarge == nullptr)
            tooLarge = &m_ConstantBuffers[size_t(b)];
        // The clamp can only take effect when some size is over the limit, and then the whole
        // shader is refused below; accepted offsets stay under 1 MiB.
        m_CBOffsets[b] = int32_t(std::min<uint64_t>(total, INT32_MAX));
        m_CBSizes[b] = size;
        m_CBHandles[b] = 0;
        total += size;
    }
    // No device binds a constant buffer larger than 64 KiB: a stored size past it is damaged, and the shader
    // is refused whole (no kernels, no block, no device buffers) rather than zero-filling what it claims.
    if (tooLarge != nullptr)
    {
        LogMessage(("Compute shader '" + std::string(GetName()) + "' is refused: its constant buffer '" +
                    (tooLarge->name.GetName() != nullptr ? tooLarge->name.GetName() : "") + "' declares " + std::to_string(tooLarge->byteSize) +
                    " bytes, more than the " + std::to_string(kMaxConstantBufferSize) + " a device can bind.")
                       .c_str(),
                   0, "", 0, 1, GetInstanceID());
        // The programs were already created in the kernel loop, so they must be released before
        // clear() drops their handles.
        for (RuntimeKernel& runtime : m_RuntimeKernels)
            if (device != nullptr)
                device->DestroyComputeProgram(runtime.program);
        m_RuntimeKernels.clear();
        // A count of 0 keeps both the creation below and a later DestroyRuntimeData from passing
        // buffers to the device.
        m_CBCount = 0;
        total = 0;
    }
    // Sized only after the refusal check, so a damaged size never reaches the allocation.
    m_CBData.assign(size_t(total), 0);
    if (device != nullptr && m_CBCount > 0)
        device->CreateComputeConstantBuffers(m_CBCount, m_CBSizes, m_CBHandles);
}

// Can be called repeatedly: the kernel list and the buffer count are emptied, so a second call
// finds nothing to release.
void ComputeShader::DestroyRuntimeData()
{
    GfxDevice* device = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    for (RuntimeKernel& kernel : m_RuntimeKernels)
        if (device != nullptr)
            device->DestroyComputeProgram(kernel.program);
    m_RuntimeKernels.clear();
    // The count and handles are needed for this call, which is why they are reset only afterwards.
    if (device != nullptr && m_CBCount > 0)
        device->DestroyComputeConstantBuffers(m_CBCount, m_CBHandles);
    std::fill(std::begin(m_CBHandles), std::end(m_CBHandles), 0);
    m_CBCount = 0;
    m_CBData.clear();
}
