// The linker: pushed packages are merged into one graph (ids that collide get new ones, reported through the
// id-collision callback), outputs are selected, shuffled outputs re-channel selected ones, inputs can be fixed
// as constants, and linking writes the result as one block in the package format.
#include "Platform/Substance/SubstanceKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

using namespace SubstanceKit;

// Keeps one merged package per handle that grows with each push, and builds the written block anew
// from it on each link. Callers work by id, while nodes, parameters and plain outputs refer to
// each other by position, so a push has to shift positions as well as rename colliding ids.
// Selections, constants and new shuffles look their ids up in the merged package, so they must
// come after the push that brings those ids. Linking works on a copy and leaves the merged package
// as it was, so a handle can be changed and linked again.
struct SubstanceLinkerContext
{
    SubstanceLinkerCollisionCallback collision = nullptr;
};

struct SubstanceLinkerHandle
{
    // Borrowed, not owned: releasing the handle leaves it alone, and a push reads it on a
    // collision, so the context must outlive the handle's last push.
    SubstanceLinkerContext* context = nullptr;
    Package merged;
    // Both id sets hold ids as they stand after renaming. An incoming id is checked against its
    // own kind only, so an input and an output may share one.
    std::set<uint32_t> usedOutputIds;
    std::set<uint32_t> usedInputIds;
    std::set<uint32_t> selected;
    // Keyed by the input's id in the merged package, which differs from the pushed id after a
    // collision.
    std::map<uint32_t, std::array<int32_t, 4>> constants;
    // Backs the pointer that linking hands out, so that pointer lasts until the next link rewrites
    // it or the handle is released.
    std::vector<uint8_t> linked;
    uint32_t nextId = 1;
};

namespace
{
// Gives the first id from nextId on that neither inputs nor outputs use. Zero is passed over, also
// when the counter wraps around. The id is not recorded here: the caller must add it to its own
// set.
uint32_t FreshId(SubstanceLinkerHandle* h)
{
    while (h->usedOutputIds.count(h->nextId) != 0 || h->usedInputIds.count(h->nextId) != 0 || h->nextId == 0)
        ++h->nextId;
    return h->nextId++;
}

Output* FindOutput(Package& package, uint32_t id)
{
    for (Output& output : package.outputs)
        if (output.id == id)
            return &output;
    return nullptr;
}
} // namespace

unsigned substanceLinkerContextInit(SubstanceLinkerContext** out, unsigned version, unsigned platform)
{
    if (out == nullptr)
        return kSubstanceInvalidArgument;
    *out = nullptr;
    if (version != 0x10001 || platform != 19)
        return kSubstanceInvalidArgument;
    *out = new SubstanceLinkerContext();
    return kSubstanceOk;
}

unsigned substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    delete context;
    return kSubstanceOk;
}

// A null callback is accepted and turns the reports off, because a push tests the pointer before
// calling it.
unsigned substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned kind, void* callback)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDCollision)
        return kSubstanceInvalidArgument;
    context->collision = reinterpret_cast<SubstanceLinkerCollisionCallback>(callback);
    return kSubstanceOk;
}

unsigned substanceLinkerHandleInit(SubstanceLinkerHandle** out, SubstanceLinkerContext* context)
{
    if (out == nullptr || context == nullptr)
        return kSubstanceInvalidArgument;
    *out = new SubstanceLinkerHandle();
    (*out)->context = context;
    return kSubstanceOk;
}

unsigned substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    delete handle;
    return kSubstanceOk;
}

// Parses into a local package first, so malformed data or a package over the limits returns before
// the handle is touched.
unsigned substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* h, const void* bytes, size_t size)
{
    if (h == nullptr || bytes == nullptr)
        return kSubstanceInvalidArgument;
    Package package;
    if (!ReadPackage(static_cast<const uint8_t*>(bytes), size, package))
        return kSubstanceInvalidData;
    Package& m = h->merged;
    // Compares against the room left. The subtraction cannot wrap, because this check and the one
    // for new shuffles keep the merged counts within the limits.
    if (package.inputs.size() > kMaxInputs - m.inputs.size() || package.nodes.size() > kMaxNodes - m.nodes.size() ||
        package.outputs.size() > kMaxOutputs - m.outputs.size())
        return kSubstanceLimitReached;
    const uint32_t inputOffset = uint32_t(m.inputs.size());
    const uint32_t nodeOffset = uint32_t(m.nodes.size());

    // Ids first: every colliding id gets a fresh one before anything is merged.
    std::map<uint32_t, uint32_t> outputRemap;
    for (Input& input : package.inputs)
    {
        if (h->usedInputIds.count(input.id) != 0)
        {
            const uint32_t fresh = FreshId(h);
            if (h->context->collision != nullptr)
                h->context->collision(1, input.id, fresh);
            input.id = fresh;
        }
        h->usedInputIds.insert(input.id);
    }
    // A fresh id may equal the id of a later output in the same package, which then collides in
    // turn. With output 1 merged, no inputs and nextId 1, pushing outputs 1 and 2 renames 1 to 2
    // and then 2 to 3.
    for (Output& output : package.outputs)
    {
        const uint32_t old = output.id;
        if (h->usedOutputIds.count(old) != 0)
        {
            output.id = FreshId(h);
            if (h->context->collision != nullptr)
                h->context->collision(0, old, output.id);
        }
        // Entered for unrenamed outputs too, because the shuffles below look up each of their
        // sources here by its old id.
        outputRemap[old] = output.id;
        h->usedOutputIds.insert(output.id);
    }
    for (Input& input : package.inputs)
        m.inputs.push_back(input);
    for (Node& node : package.nodes)
    {
        // Only the arguments the op uses are node positions; the others stay as they were read.
        // With 10 nodes already merged, argument 2 becomes 12.
        for (unsigned a = 0; a < OpArgCount(node.op); ++a)
            node.args[a] += nodeOffset;
        // The sum is clamped so it cannot wrap to a wrong low input. It reaches 0xffff only when
        // the merged inputs number more than 0xffff, which the check at the end refuses.
        for (Param& p : node.params)
            if (p.fromInput)
                p.input = uint16_t(std::min<uint32_t>(p.input + inputOffset, 0xffff));
        // An image node keeps its input position as a float in the first parameter's value, so the
        // loop above does not shift it.
        if (node.op == kOpImage)
            node.params[0].value += float(inputOffset);
        m.nodes.push_back(node);
    }
    for (Output& output : package.outputs)
    {
        // Shuffles name their sources by id and follow the renames; plain outputs name a node by
        // position and follow the offset.
        if (output.shuffled)
            for (SubstanceShuffleChannel& c : output.shuffle.channels)
                c.outputId = outputRemap[c.outputId];
        else
            output.node += nodeOffset;
        m.outputs.push_back(output);
    }
    // Parameters address inputs with 16 bits.
    if (m.inputs.size() > 0xffff)
        return kSubstanceLimitReached;
    return kSubstanceOk;
}

unsigned substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* h, unsigned mode, uint32_t outputId)
{
    if (h == nullptr)
        return kSubstanceInvalidArgument;
    if (mode == Substance_Linker_Select_UnselectAll)
    {
        h->selected.clear();
        return kSubstanceOk;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceInvalidArgument;
    if (FindOutput(h->merged, outputId) == nullptr)
        return kSubstanceNotFound;
    h->selected.insert(outputId);
    return kSubstanceOk;
}

unsigned substanceLinkerHandleCreateOutputCompShuffle(SubstanceLinkerHandle* h, uint32_t* newId, unsigned pixelFormat,
                                                      unsigned mipmaps, unsigned version,
                                                      const SubstanceShuffleBlock* block)
{
    if (h == nullptr || newId == nullptr || block == nullptr || version != 2)
        return kSubstanceInvalidArgument;
    if (pixelFormat != kSubstancePixelRGBA8 && pixelFormat != kSubstancePixelRGBA8ToCompress)
        return kSubstanceInvalidArgument;
    if (mipmaps > kMaxSizeLog2 + 1 || (block->useLevels != 0 && block->useLevels != 1))
        return kSubstanceInvalidArgument;
    if (h->merged.outputs.size() >= kMaxOutputs)
        return kSubstanceLimitReached;
    for (const SubstanceShuffleChannel& c : block->channels)
    {
        // Sources must be plain outputs, so a shuffle never reads another shuffle. The package
        // reader insists on the same.
        const Output* source = FindOutput(h->merged, c.outputId);
        if (source == nullptr || source->shuffled)
            return kSubstanceNotFound;
        if (c.channel > 3)
            return kSubstanceInvalidArgument;
    }
    Output output;
    output.id = FreshId(h);
    output.shuffled = true;
    output.pixelFormat = uint8_t(pixelFormat);
    output.mipmaps = uint8_t(mipmaps);
    output.shuffle = *block;
    // Without levels, whatever the caller left in scale and offset is replaced by values that
    // change nothing.
    if (block->useLevels == 0)
        for (SubstanceShuffleChannel& c : output.shuffle.channels)
        {
            c.scale = 1.0f;
            c.offset = 0.0f;
        }
    h->usedOutputIds.insert(output.id);
    h->merged.outputs.push_back(output);
    *newId = output.id;
    return kSubstanceOk;
}

// Takes integer inputs only and answers a type mismatch for others. The values wait in the handle
// until linking, and a later call for the same input replaces them.
unsigned substanceLinkerHandleSetInputConstant(SubstanceLinkerHandle* h, uint32_t inputId, const int32_t values[4])
{
    if (h == nullptr || values == nullptr)
        return kSubstanceInvalidArgument;
    for (const Input& input : h->merged.inputs)
        if (input.id == inputId)
        {
            if (input.type != kSubstanceInputInt1 && (input.type < kSubstanceInputInt2 || input.type > kSubstanceInputInt4))
                return kSubstanceTypeMismatch;
            h->constants[inputId] = {values[0], values[1], values[2], values[3]};
            return kSubstanceOk;
        }
    return kSubstanceNotFound;
}

unsigned substanceLinkerHandleLink(SubstanceLinkerHandle* h, const uint8_t** out, size_t* size)
{
    if (h == nullptr || out == nullptr || size == nullptr)
        return kSubstanceInvalidArgument;
    *out = nullptr;
    *size = 0;
    if (h->selected.empty())
        return kSubstanceNotFound;
    Package linked;
    linked.inputs = h->merged.inputs;
    for (Input& input : linked.inputs)
    {
        auto constant = h->constants.find(input.id);
        if (constant == h->constants.end())
            continue;
        // The integers are copied bit for bit into the default words, in place of the defaults the
        // package came with.
        input.constant = true;
        for (int i = 0; i < 4; ++i)
            std::memcpy(&input.defaults[i], &constant->second[size_t(i)], 4);
    }
    // All nodes and inputs are copied, even those no kept output needs, so that every stored
    // position stays valid.
    linked.nodes = h->merged.nodes;
    // Kept: the selected plain outputs, the shuffled outputs whose red channel comes from one of them, and
    // the plain outputs those shuffles read. Plain outputs go first, as the format asks.
    std::set<uint32_t> keepPlain = h->selected;
    std::vector<const Output*> keptShuffles;
    // With plain outputs 10 and 11 and a shuffle 12 taking red from 10 and alpha from 11,
    // selecting 10 writes 10, 11 and 12, while selecting 11 writes 11 alone.
    for (const Output& output : h->merged.outputs)
        if (output.shuffled && h->selected.count(output.shuffle.channels[0].outputId) != 0)
        {
            keptShuffles.push_back(&output);
            for (const SubstanceShuffleChannel& c : output.shuffle.channels)
                keepPlain.insert(c.outputId);
        }
    for (const Output& output : h->merged.outputs)
        if (!output.shuffled && keepPlain.count(output.id) != 0)
            linked.outputs.push_back(output);
    for (const Output* output : keptShuffles)
        linked.outputs.push_back(*output);
    h->linked = WritePackage(linked);
    *out = h->linked.data();
    *size = h->linked.size();
    return kSubstanceOk;
}
