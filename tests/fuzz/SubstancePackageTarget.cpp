// Procedural packages and generated-output cache files. Packages: read by the kit, linked with every plain output selected, and each output computed
// at no more than 8 × 8 (unless the package fixes its size as a constant); the verdict names the counts and
// the byte sum of the computed pixels.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "tests/fuzz/FuzzTargets.h"

using namespace SubstanceKit;

namespace
{
struct Computation
{
    uint64_t sum = 0;
    unsigned outputs = 0;
};
Computation* gComputation = nullptr;

void OnCompleted(SubstanceHandle* handle, unsigned index, void*)
{
    SubstanceOutputDesc desc{};
    if (substanceHandleGetOutputDesc(handle, index, &desc) != 0)
        std::abort();
    SubstanceTexture texture{};
    if (substanceHandleGetOutputs(handle, kSubstanceOutputsById, desc.outputId, 1, &texture) != 0)
        std::abort();
    size_t bytes = 0;
    for (unsigned level = 0; level < texture.mipmapCount; ++level)
        bytes += size_t(std::max(1, texture.level0Width >> level)) * std::max(1, texture.level0Height >> level) * 4;
    const uint8_t* pixels = static_cast<const uint8_t*>(texture.buffer);
    for (size_t i = 0; i < bytes; ++i)
        gComputation->sum += pixels[i];
    ++gComputation->outputs;
    std::free(texture.buffer);
}

void* OnMalloc(size_t size, unsigned) { return std::malloc(size); }
void OnFree(void* pointer) { std::free(pointer); }

Input SizeInput(int log2Width, int log2Height)
{
    Input input;
    input.id = 100;
    input.name = "$outputsize";
    input.type = kSubstanceInputInt2;
    input.defaults[0] = uint32_t(log2Width);
    input.defaults[1] = uint32_t(log2Height);
    return input;
}

Output PlainOutput(uint32_t id, uint32_t node)
{
    Output output;
    output.id = id;
    output.node = node;
    return output;
}
} // namespace

std::string FuzzSubstancePackage(const uint8_t* data, size_t size)
{
    Package package;
    if (!ReadPackage(data, size, package))
        return kFuzzRefused;
    std::string verdict = std::to_string(package.inputs.size()) + " inputs, " + std::to_string(package.nodes.size()) +
                          " nodes, " + std::to_string(package.outputs.size()) + " outputs";

    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (substanceLinkerContextInit(&linkerContext, 0x10001, 19) != 0 || substanceLinkerHandleInit(&linker, linkerContext) != 0)
        std::abort();
    // The kit read the package once, so the linker must take it too.
    if (substanceLinkerHandlePushAssemblyMemory(linker, data, size) != 0)
        std::abort();
    substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0);
    for (const Output& output : package.outputs)
        if (!output.shuffled && substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, output.id) != 0)
            std::abort();
    const uint8_t* linked = nullptr;
    size_t linkedSize = 0;
    if (substanceLinkerHandleLink(linker, &linked, &linkedSize) != 0)
    {
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(linkerContext);
        return FuzzAccepted(verdict + ", nothing to link");
    }
    SubstanceContext* context = nullptr;
    if (substanceContextInit(&context, nullptr, 0x10003, 0) != 0)
        std::abort();
    substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted, reinterpret_cast<void*>(&OnCompleted));
    substanceContextSetCallback(context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(&OnMalloc));
    substanceContextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void*>(&OnFree));
    SubstanceHandle* handle = nullptr;
    // Linked data is written by the linker and must read back.
    if (substanceHandleInit(&handle, context, linked, linkedSize, nullptr) != 0)
        std::abort();
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);

    SubstanceInputDesc desc{};
    for (unsigned i = 0; substanceHandleGetInputDesc(handle, i, &desc) == 0; ++i)
        if (std::strcmp(desc.identifier, "$outputsize") == 0 && desc.inputType == kSubstanceInputInt2)
        {
            const int32_t small[4] = {3, 3, 0, 0};
            substanceHandlePushSetInput(handle, 0, i, desc.inputType, small, nullptr);
        }
    std::vector<uint32_t> ids;
    SubstanceOutputDesc outputDesc{};
    for (unsigned i = 0; substanceHandleGetOutputDesc(handle, i, &outputDesc) == 0; ++i)
        ids.push_back(outputDesc.outputId);
    Computation computation;
    gComputation = &computation;
    const unsigned pushed = substanceHandlePushOutputs(handle, kSubstanceOutputsCompute, ids.data(), unsigned(ids.size()), nullptr);
    const unsigned started = pushed == 0 ? substanceHandleStart(handle, 0) : pushed;
    substanceHandleFlush(handle);
    gComputation = nullptr;
    substanceHandleRelease(handle);
    substanceContextRelease(context);
    if (started != 0)
        return FuzzAccepted(verdict + ", computation refused");
    return FuzzAccepted(verdict + ", computed " + std::to_string(computation.outputs) + " sum " +
                        std::to_string(computation.sum));
}

std::vector<FuzzInput> FuzzSubstancePackageSeeds()
{
    std::vector<FuzzInput> seeds;
    {
        // A horizontal gradient 4 × 1: (32 + 96 + 159 + 223) × 3 + 255 × 4 = 2550.
        Package package;
        Input size = SizeInput(2, 0);
        size.constant = true;
        package.inputs.push_back(size);
        Node gradient;
        gradient.op = kOpGradient;
        package.nodes.push_back(gradient);
        package.outputs.push_back(PlainOutput(7, 0));
        seeds.emplace_back("gradient", WritePackage(package), "accepted: 1 inputs, 1 nodes, 1 outputs, computed 1 sum 2550");
    }
    {
        // Red and blue mixed at a quarter, 8 × 8 (the target's size): (191 + 0 + 64 + 255) × 64 = 32640.
        Package package;
        package.inputs.push_back(SizeInput(5, 5));
        Node red, blue, blend;
        red.op = blue.op = kOpConstant;
        red.params[0].value = red.params[3].value = 1.0f;
        blue.params[2].value = blue.params[3].value = 1.0f;
        blend.op = kOpBlend;
        blend.args[1] = 1;
        blend.params[1].value = 0.25f;
        package.nodes = {red, blue, blend};
        package.outputs.push_back(PlainOutput(3, 2));
        seeds.emplace_back("constant-blend", WritePackage(package), "accepted: 1 inputs, 3 nodes, 1 outputs, computed 1 sum 32640");
        std::vector<uint8_t> cut = WritePackage(package);
        cut.resize(cut.size() - 5);
        seeds.emplace_back("crafted-cut-short", cut, kFuzzRefused);
        std::vector<uint8_t> huge = WritePackage(package);
        huge[12] = huge[13] = huge[14] = 0xff;
        seeds.emplace_back("crafted-input-count-beyond-bytes", huge, kFuzzRefused);
        package.nodes[2].args[1] = 2;
        seeds.emplace_back("crafted-node-naming-itself", WritePackage(package), kFuzzRefused);
    }
    return seeds;
}

// A file of the generated-output cache, checked as the procedural worker checks it before taking its
// pixels (device texture limit 256): the verdict names the record's size, mips and byte count.
std::string FuzzSubstanceCache(const uint8_t* data, size_t size)
{
    SubstanceTexture record{};
    size_t pixelBytes = 0;
    if (!ParseCachedOutput(data, size, 256, record, pixelBytes))
        return kFuzzRefused;
    // The pixels are all there.
    uint64_t sum = 0;
    for (size_t i = 0; i < pixelBytes; ++i)
        sum += data[20 + i];
    return FuzzAccepted(std::to_string(record.level0Width) + " x " + std::to_string(record.level0Height) + ", " +
                        std::to_string(unsigned(record.mipmapCount)) + " mips, " + std::to_string(pixelBytes) +
                        " bytes, sum " + std::to_string(sum));
}

std::vector<FuzzInput> FuzzSubstanceCacheSeeds()
{
    // The record as held in memory: pointer, width, height (u16), format, channel order, mips, spare.
    auto file = [](uint16_t width, uint16_t height, uint8_t mips, int32_t n, size_t pixels) {
        std::vector<uint8_t> bytes(16, 0);
        std::memcpy(bytes.data() + 8, &width, 2);
        std::memcpy(bytes.data() + 10, &height, 2);
        bytes[14] = mips;
        const uint8_t* count = reinterpret_cast<const uint8_t*>(&n);
        bytes.insert(bytes.end(), count, count + 4);
        bytes.insert(bytes.end(), pixels, uint8_t(1));
        return bytes;
    };
    std::vector<FuzzInput> seeds;
    seeds.emplace_back("two-by-two", file(2, 2, 1, 16, 16), "accepted: 2 x 2, 1 mips, 16 bytes, sum 16");
    // 2 x 2 and 1 x 1 levels: 20 bytes.
    seeds.emplace_back("full-chain", file(2, 2, 0, 20, 20), "accepted: 2 x 2, 0 mips, 20 bytes, sum 20");
    seeds.emplace_back("crafted-count-not-the-chain", file(2, 2, 1, 20, 20), kFuzzRefused);
    seeds.emplace_back("crafted-beyond-texture-limit", file(512, 1, 1, 2048, 2048), kFuzzRefused);
    seeds.emplace_back("crafted-more-mips-than-the-chain", file(2, 2, 5, 16, 16), kFuzzRefused);
    seeds.emplace_back("crafted-count-beyond-the-bytes", file(2, 2, 1, 16, 8), kFuzzRefused);
    std::vector<uint8_t> trailing = file(2, 2, 1, 16, 16);
    trailing.push_back(0);
    seeds.emplace_back("crafted-bytes-left-over", trailing, kFuzzRefused);
    return seeds;
}
