// The package format: reading (bounded, every count and reference checked) and writing.
#include "Platform/Substance/SubstanceKit.h"

#include <cmath>
#include <cstring>
#include <set>

namespace SubstanceKit
{
namespace
{
// Turns a package into one little-endian block and back: a 12-byte header with magic, version and
// total size, then inputs, nodes and outputs, each list led by its count. The reader takes the
// fields in exactly the order the writer emits them, so a change to one side needs the same change
// on the other and in the size constants. Writing checks nothing beyond the length of names,
// whereas reading refuses a block at the first broken rule. References point backwards, nodes to
// earlier nodes and shuffles to earlier plain outputs, so one pass can check them.
constexpr uint8_t kMagic[4] = {'V', 'S', 'B', 'S'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 12;
// Id, four single bytes and four default words, 24 bytes in all; the name follows and is not
// counted.
constexpr size_t kInputFixedSize = 4 + 4 + 16;
// Op with three padding bytes, three arguments, and four parameters of 8 bytes each, 48 in all.
constexpr size_t kNodeSize = 4 + 12 + 4 * 8;
constexpr size_t kOutputFixedSize = 12;
constexpr size_t kShuffleSize = 4 * 16 + 4;

// Little-endian reader over untrusted bytes with a sticky failure flag.
class Reader
{
public:
    Reader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    bool Failed() const { return m_Failed; }
    // Zero after a failure, so a later nonzero count is refused by its range check.
    size_t Remaining() const { return m_Failed ? 0 : m_Size - m_Position; }
    bool Take(void* out, size_t count)
    {
        // The position never passes the size, so the subtraction cannot wrap, whereas adding count
        // to the position could.
        if (m_Failed || count > m_Size - m_Position)
        {
            m_Failed = true;
            // Zeroed so that the readers below return 0 and not uninitialized bytes. This lets the
            // parser read several fields and test for failure once.
            std::memset(out, 0, count);
            return false;
        }
        std::memcpy(out, m_Bytes + m_Position, count);
        m_Position += count;
        return true;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Take(&value, 1);
        return value;
    }
    uint16_t U16()
    {
        uint8_t b[2];
        Take(b, 2);
        return uint16_t(b[0] | (b[1] << 8));
    }
    uint32_t U32()
    {
        uint8_t b[4];
        Take(b, 4);
        // Each byte is widened before the shift; as a plain int, a high byte moved up by 24 could
        // run into the sign bit.
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    float F32()
    {
        // Copies the bits unchanged, so infinities and NaN come through and the caller has to test
        // for them.
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};

class Writer
{
public:
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
};

// Types 6 and 7 fall in the gap between the two ranges and are refused.
bool IsInputType(uint8_t type)
{
    return type <= 5 || (type >= 8 && type <= 10);
}

// Returns false so that a check can report and leave in one statement. The error string is
// optional.
bool Fail(std::string* error, const char* reason)
{
    if (error != nullptr)
        *error = reason;
    return false;
}
} // namespace

// Tells both the reader and the linker how many arguments are node positions. A new op that takes
// arguments needs a case here, or its arguments would go unchecked on reading and unshifted on
// merging.
unsigned OpArgCount(uint8_t op)
{
    switch (op)
    {
    case kOpBlend:
        return 3;
    case kOpLevels:
    case kOpHeightToNormal:
    case kOpTile:
    case kOpHueShift:
        return 1;
    default:
        return 0;
    }
}

// An empty package takes 24 bytes, the header and three zero counts. An input named "ab" adds 26,
// its fixed 24 and the two letters.
std::vector<uint8_t> WritePackage(const Package& package)
{
    Writer w;
    for (uint8_t b : kMagic)
        w.U8(b);
    w.U32(kVersion);
    w.U32(0); // total size, patched below
    w.U32(uint32_t(package.inputs.size()));
    for (const Input& input : package.inputs)
    {
        w.U32(input.id);
        w.U8(input.type);
        w.U8(input.constant ? 1 : 0);
        // The length is stored in a single byte and the name is cut to it, so the bytes written
        // agree with the stored length.
        const size_t length = input.name.size() > kMaxNameLength ? kMaxNameLength : input.name.size();
        w.U8(uint8_t(length));
        w.U8(0);
        for (uint32_t d : input.defaults)
            w.U32(d);
        w.bytes.insert(w.bytes.end(), input.name.begin(), input.name.begin() + long(length));
    }
    w.U32(uint32_t(package.nodes.size()));
    for (const Node& node : package.nodes)
    {
        w.U8(node.op);
        w.U8(0);
        w.U8(0);
        w.U8(0);
        for (uint32_t a : node.args)
            w.U32(a);
        for (const Param& p : node.params)
        {
            w.U8(p.fromInput ? 1 : 0);
            w.U8(p.component);
            w.U16(p.input);
            w.F32(p.value);
        }
    }
    w.U32(uint32_t(package.outputs.size()));
    for (const Output& output : package.outputs)
    {
        w.U32(output.id);
        w.U8(output.shuffled ? 1 : 0);
        w.U8(output.pixelFormat);
        w.U8(output.mipmaps);
        w.U8(0);
        // Written for shuffled outputs as well, to keep the fixed part one size; the reader checks
        // it for plain outputs only.
        w.U32(output.node);
        if (output.shuffled)
        {
            for (const SubstanceShuffleChannel& c : output.shuffle.channels)
            {
                w.U32(c.outputId);
                w.U32(c.channel);
                w.F32(c.scale);
                w.F32(c.offset);
            }
            w.U32(uint32_t(output.shuffle.useLevels));
        }
    }
    const uint32_t total = uint32_t(w.bytes.size());
    // The size sits after magic and version, lowest byte first: a total of 300 is stored as 44, 1,
    // 0, 0.
    for (int i = 0; i < 4; ++i)
        w.bytes[8 + i] = uint8_t(total >> (8 * i));
    return w.bytes;
}

// Finds how long a block is when it sits at the start of a larger buffer. It looks at magic and
// size alone, and 0 means no complete block, so the contents still have to go through ReadPackage.
size_t PackageByteSize(const uint8_t* bytes, size_t available)
{
    if (bytes == nullptr || available < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0)
        return 0;
    Reader r(bytes + 8, 4);
    const uint32_t total = r.U32();
    return total < kHeaderSize || total > available ? 0 : total;
}

// The result is reset first and filled while checking, so after a false return it may hold part of
// a package and must not be used.
bool ReadPackage(const uint8_t* bytes, size_t size, Package& out, std::string* error)
{
    out = Package();
    if (bytes == nullptr || size < kHeaderSize)
        return Fail(error, "too short");
    Reader r(bytes, size);
    uint8_t magic[4];
    r.Take(magic, 4);
    if (std::memcmp(magic, kMagic, 4) != 0)
        return Fail(error, "not a package");
    if (r.U32() != kVersion)
        return Fail(error, "unknown version");
    if (r.U32() != size)
        return Fail(error, "size differs from its header");

    const uint32_t inputCount = r.U32();
    // Dividing the bytes left by the smallest entry size bounds the count before memory is set
    // aside: 100 bytes left allow at most 4 inputs.
    if (inputCount > kMaxInputs || inputCount > r.Remaining() / kInputFixedSize)
        return Fail(error, "input count out of range");
    out.inputs.resize(inputCount);
    std::set<uint32_t> inputIds;
    for (Input& input : out.inputs)
    {
        input.id = r.U32();
        input.type = r.U8();
        const uint8_t constant = r.U8();
        const uint8_t length = r.U8();
        r.U8();
        for (uint32_t& d : input.defaults)
            d = r.U32();
        // The name length is tested before the string is resized and filled, and this also catches
        // a cut in the fixed fields above.
        if (r.Failed() || length > r.Remaining())
            return Fail(error, "truncated input");
        input.name.resize(length);
        r.Take(input.name.data(), length);
        if (!IsInputType(input.type) || constant > 1)
            return Fail(error, "bad input type");
        input.constant = constant == 1;
        if (!inputIds.insert(input.id).second)
            return Fail(error, "duplicate input id");
        // Float types store their defaults as raw bits, so these are tested as floats; integer
        // defaults may have any bit pattern.
        if (input.type <= kSubstanceInputFloat4)
            for (uint32_t d : input.defaults)
            {
                float f;
                std::memcpy(&f, &d, 4);
                if (!std::isfinite(f))
                    return Fail(error, "non-finite input default");
            }
    }

    const uint32_t nodeCount = r.U32();
    if (nodeCount > kMaxNodes || nodeCount > r.Remaining() / kNodeSize)
        return Fail(error, "node count out of range");
    out.nodes.resize(nodeCount);
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        Node& node = out.nodes[n];
        node.op = r.U8();
        r.U8();
        r.U8();
        r.U8();
        for (uint32_t& a : node.args)
            a = r.U32();
        for (Param& p : node.params)
        {
            const uint8_t fromInput = r.U8();
            p.component = r.U8();
            p.input = r.U16();
            p.value = r.F32();
            if (fromInput > 1 || !std::isfinite(p.value))
                return Fail(error, "bad node parameter");
            p.fromInput = fromInput == 1;
            // Position and component matter only when the value comes from an input. The order
            // counts too: the position is checked before it indexes the inputs.
            if (p.fromInput && (p.input >= inputCount || p.component > 3 ||
                                out.inputs[p.input].type == kSubstanceInputImage))
                return Fail(error, "node parameter names no value input");
        }
        if (node.op >= kOpCount)
            return Fail(error, "unknown node op");
        // Arguments must point to earlier nodes, which rules out cycles and lets nodes be
        // evaluated in list order. Node 0 can therefore only be an op without arguments.
        for (unsigned a = 0; a < OpArgCount(node.op); ++a)
            if (node.args[a] >= n)
                return Fail(error, "node argument names no earlier node");
        if (node.op == kOpImage)
        {
            const Param& p = node.params[0];
            const float index = p.value;
            // The position is stored as a float, so it must be a whole number in range before the
            // cast and lookup: 1.5 is refused, and so is 2 with two inputs.
            if (p.fromInput || index < 0.0f || index >= float(inputCount) || index != std::floor(index) ||
                out.inputs[uint32_t(index)].type != kSubstanceInputImage)
                return Fail(error, "image node names no image input");
        }
    }

    const uint32_t outputCount = r.U32();
    if (outputCount > kMaxOutputs || outputCount > r.Remaining() / kOutputFixedSize)
        return Fail(error, "output count out of range");
    out.outputs.resize(outputCount);
    std::set<uint32_t> outputIds;
    for (uint32_t o = 0; o < outputCount; ++o)
    {
        Output& output = out.outputs[o];
        output.id = r.U32();
        const uint8_t shuffled = r.U8();
        output.pixelFormat = r.U8();
        output.mipmaps = r.U8();
        r.U8();
        output.node = r.U32();
        if (shuffled > 1 || (output.pixelFormat != kSubstancePixelRGBA8 &&
                             output.pixelFormat != kSubstancePixelRGBA8ToCompress) ||
            output.mipmaps > kMaxSizeLog2 + 1)
            return Fail(error, "bad output");
        output.shuffled = shuffled == 1;
        if (output.shuffled)
        {
            for (SubstanceShuffleChannel& c : output.shuffle.channels)
            {
                c.outputId = r.U32();
                c.channel = r.U32();
                c.scale = r.F32();
                c.offset = r.F32();
                if (c.channel > 3 || !std::isfinite(c.scale) || !std::isfinite(c.offset))
                    return Fail(error, "bad shuffle channel");
                bool found = false;
                // Looks only at outputs already read, which is why the linker writes plain outputs
                // ahead of shuffles.
                for (uint32_t k = 0; k < o && !found; ++k)
                    found = !out.outputs[k].shuffled && out.outputs[k].id == c.outputId;
                if (!found)
                    return Fail(error, "shuffle channel names no earlier plain output");
            }
            output.shuffle.useLevels = int32_t(r.U32());
            if (output.shuffle.useLevels != 0 && output.shuffle.useLevels != 1)
                return Fail(error, "bad shuffle flag");
        }
        else if (output.node >= nodeCount)
        {
            return Fail(error, "output names no node");
        }
        if (!outputIds.insert(output.id).second)
            return Fail(error, "duplicate output id");
        if (r.Failed())
            return Fail(error, "truncated output");
    }
    // Catches a block that ends before its last count: the count then reads as 0 and passes the
    // range check.
    if (r.Failed())
        return Fail(error, "truncated");
    // The lists must fill the block exactly, so stray bytes after the last output are an error.
    if (r.Remaining() != 0)
        return Fail(error, "bytes left over");
    return true;
}
} // namespace SubstanceKit
