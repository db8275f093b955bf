// The Metal-shaped device layer: object creation with the checks a real device makes, and the recording
// of command buffers.
#include "Platform/Metal/MetalKit.h"

#include "Platform/Metal/MetalGL.h"

#include <algorithm>
#include <cstring>

namespace mtl
{
// Creates GPU-style objects after validating their descriptors, and records encoder calls into
// command buffers. Refused requests return null or do nothing, and are mostly reported through the
// device. Pipelines, textures and buffers come from the device; a queue hands out command buffers,
// which own their passes and encoders. When the device has a GL executor, passes, draws and blits
// run on it while they are being encoded, so commit only moves status along, completes earlier
// buffers and releases presented drawables. One encoder may be open per command buffer, and it
// must be ended before the next encoder or the commit.
uint32_t PixelFormatBytesPerPixel(uint64_t format)
{
    switch (format)
    {
    case 1:
    case 10:
    case 11:
    case 253:
        return 1;
    case 20:
    case 25:
    case 40:
    case 41:
    case 42:
        return 2;
    case 53:
    case 55:
    case 65:
    case 70:
    case 71:
    case 80:
    case 81:
    case 90:
    case 92:
    case 252:
        return 4;
    case 103:
    case 105:
    case 115:
        return 8;
    case 123:
    case 125:
        return 16;
    default:
        // Zero stands for both compressed and unlisted formats; IsKnownPixelFormat tells them
        // apart. The texture code takes 0 to mean that no texel bytes are kept, so a new format
        // needs its size here before the CPU can read or write it.
        return 0;
    }
}

bool IsCompressedPixelFormat(uint64_t format) { return format >= 160 && format <= 183; }
// Compressed formats count as known although their size per pixel is 0, so textures can be created
// with them.
bool IsKnownPixelFormat(uint64_t format)
{
    return PixelFormatBytesPerPixel(format) != 0 || IsCompressedPixelFormat(format);
}
bool IsDepthOrStencilPixelFormat(uint64_t format) { return format == 252 || format == 253; }

// Sizes are tightly packed, without padding: three halves take 6 bytes and three floats 12. An
// unlisted format gives 0, and the stride check in pipeline creation then compares the offset
// alone.
uint32_t VertexFormatSize(uint64_t format)
{
    switch (format)
    {
    case kVertexFormatUChar2:
        return 2;
    case kVertexFormatUChar3:
        return 3;
    case kVertexFormatUChar4:
    case kVertexFormatUChar4Normalized:
        return 4;
    case kVertexFormatHalf2:
        return 4;
    case kVertexFormatHalf3:
        return 6;
    case kVertexFormatHalf4:
        return 8;
    case kVertexFormatFloat:
        return 4;
    case kVertexFormatFloat2:
        return 8;
    case kVertexFormatFloat3:
        return 12;
    case kVertexFormatFloat4:
        return 16;
    default:
        return 0;
    }
}

// ---- textures

Ref<TextureDescriptor> TextureDescriptor::texture2DDescriptorWithPixelFormat(uint64_t format, uint64_t width,
                                                                             uint64_t height, bool mipmapped)
{
    auto d = std::make_shared<TextureDescriptor>();
    d->pixelFormat = format;
    d->width = width;
    d->height = height;
    // The full chain halves the longer edge until it reaches 1. For 5x3, s goes 5, 2, 1, which
    // gives 3 levels; 1024x512 gives 11. This matches the limit newTextureWithDescriptor computes
    // for a 2D texture.
    uint64_t levels = 1;
    if (mipmapped)
        for (uint64_t s = std::max(width, height); s > 1; s >>= 1)
            ++levels;
    d->mipmapLevelCount = levels;
    return d;
}

// Halving rounds down and stops at 1, so the short edge of an oblong texture stays at 1 while the
// long one keeps shrinking: 5 is 2 at level 1 and 1 at level 3.
static uint64_t LevelSize(uint64_t size, uint64_t level) { return std::max<uint64_t>(1, size >> level); }

// A cube has six slices per array element. Level storage is laid out slice by slice, at slice *
// mipmapLevelCount + level: in a cube with 3 levels, face 2 level 1 is entry 7 of 18.
static uint64_t SliceCount(const TextureDescriptor& d)
{
    return d.textureType == kTextureTypeCube ? 6 * d.arrayLength : d.arrayLength;
}

// Copies a box of texels into the CPU store of one level. The whole request is checked before any
// texel changes, so a refused call leaves the contents as they were.
void Texture::replaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                            uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    auto refuse = [&](const char* why)
    {
        // A texture without a device refuses just the same, only silently.
        if (m_Device)
            m_Device->ReportValidationError(std::string("replaceRegion: ") + why);
    };
    if (m_Desc.sampleCount > 1)
        return refuse("multisample textures cannot be written by the CPU");
    if (level >= m_Desc.mipmapLevelCount)
        return refuse("level out of range");
    if (slice >= SliceCount(m_Desc))
        return refuse("slice out of range");
    const uint64_t w = LevelSize(m_Desc.width, level), h = LevelSize(m_Desc.height, level);
    // Only a 3D texture has depth that shrinks with the level; for the other types the region must
    // have z 0 and depth 1.
    const uint64_t d = m_Desc.textureType == kTextureType3D ? LevelSize(m_Desc.depth, level) : 1;
    // Empty regions are refused too. The limits are those of the chosen level, not of level 0: a
    // 64-wide texture accepts at most 16 texels across at level 2.
    if (region.size.width == 0 || region.size.height == 0 || region.size.depth == 0 ||
        region.origin.x + region.size.width > w || region.origin.y + region.size.height > h ||
        region.origin.z + region.size.depth > d)
        return refuse("region outside the level");
    if (!bytes)
        return refuse("no bytes");
    // This has to come before the copy: syncing afterwards could put GL's older texels over the
    // ones just written.
    SyncFromGL(); // what GL drew stays around the region
    const uint32_t bpp = PixelFormatBytesPerPixel(m_Desc.pixelFormat);
    // Counted before the compressed exit, so a compressed write counts as a replacement even
    // though its bytes are dropped.
    ++m_ReplaceCount;
    if (bpp == 0)
        return; // compressed contents are accepted but not kept
    // The row length can only be judged once the texel size is known to be nonzero. The comma
    // expression takes back the count made above, so a refused call leaves it unchanged.
    if (bytesPerRow < region.size.width * bpp)
        return refuse("bytesPerRow smaller than a row"), void(--m_ReplaceCount);
    std::vector<uint8_t>& store = m_Levels[slice * m_Desc.mipmapLevelCount + level];
    const uint64_t rowBytes = w * bpp;
    // Storage is allocated on the first write to a level and zero-filled, so texels outside the
    // region read as 0 until something writes them.
    if (store.empty())
        store.assign(rowBytes * h * d, 0);
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    // The store is packed with no row padding, while the source steps by the caller's bytesPerRow
    // and bytesPerImage; the latter matters only when the depth exceeds 1. With 4-byte texels in
    // an 8x8 level, origin (2, 3) lands at 3 * 32 + 2 * 4 = byte 104.
    for (uint64_t z = 0; z < region.size.depth; ++z)
        for (uint64_t y = 0; y < region.size.height; ++y)
            std::memcpy(&store[((region.origin.z + z) * h + region.origin.y + y) * rowBytes + region.origin.x * bpp],
                        src + z * bytesPerImage + y * bytesPerRow, region.size.width * bpp);
}

// Reads from slice 0 only, since the store is indexed by the level alone. The caller's buffer must
// hold bytesPerRow for each row before the last, plus one row of texels.
void Texture::getBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const
{
    const uint32_t bpp = PixelFormatBytesPerPixel(m_Desc.pixelFormat);
    const uint64_t w = LevelSize(m_Desc.width, level), h = LevelSize(m_Desc.height, level);
    // Formats with no kept bytes are refused here along with bad regions, under the same message.
    // The output buffer is left untouched in that case.
    if (bpp == 0 || level >= m_Desc.mipmapLevelCount || region.origin.x + region.size.width > w ||
        region.origin.y + region.size.height > h)
    {
        if (m_Device)
            m_Device->ReportValidationError("getBytes: region outside the level");
        return;
    }
    // Synced before the store is tested for being empty, so that contents drawn by GL count as
    // well.
    SyncFromGL();
    const std::vector<uint8_t>& store = m_Levels[level];
    uint8_t* out = static_cast<uint8_t*>(bytes);
    for (uint64_t y = 0; y < region.size.height; ++y)
    {
        // A level without storage reads as zeros, the same value that replaceRegion gives to
        // unwritten texels.
        if (store.empty())
            std::memset(out + y * bytesPerRow, 0, region.size.width * bpp);
        else
            std::memcpy(out + y * bytesPerRow, &store[((region.origin.y + y) * w + region.origin.x) * bpp],
                        region.size.width * bpp);
    }
}

// Returns a reference into the texture, so it must not outlive the texture, and a later write can
// change what it shows. An index past the stored levels gives a shared empty vector, as does, in
// effect, a level that has no contents yet.
const std::vector<uint8_t>& Texture::LevelBytes(uint64_t slice, uint64_t level) const
{
    static const std::vector<uint8_t> kNone;
    SyncFromGL();
    const uint64_t i = slice * m_Desc.mipmapLevelCount + level;
    return i < m_Levels.size() ? m_Levels[i] : kNone;
}

// ---- libraries

Ref<Function> Library::newFunctionWithName(const std::string& name) const
{
    // The first match wins. Functions are listed with all vertex functions ahead of the fragment
    // ones, so a name used by both kinds finds the vertex function.
    for (const Ref<Function>& f : m_Functions)
        if (f->name() == name)
            return f;
    return nullptr;
}

static bool IsIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads "<kind> <type> <name>(" at position p (p at the keyword); returns the name or "".
static std::string FunctionNameAt(const std::string& s, size_t p, size_t keywordLength)
{
    // For "vertex VOut vmain(" the scan skips the blanks after the keyword, passes over VOut and
    // returns "vmain". A word such as "vertexCount" fails at once because no blank follows the
    // keyword.
    size_t i = p + keywordLength;
    if (i >= s.size() || (s[i] != ' ' && s[i] != '\t'))
        return "";
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (i < s.size() && IsIdentChar(s[i]))
        ++i; // the return type
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const size_t nameStart = i;
    while (i < s.size() && IsIdentChar(s[i]))
        ++i;
    const size_t nameEnd = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    // The opening parenthesis is what marks a function; without it the text is some other use of
    // the word, and the caller moves on.
    if (nameEnd == nameStart || i >= s.size() || s[i] != '(')
        return "";
    return s.substr(nameStart, nameEnd - nameStart);
}

// ---- device

Ref<Device> Device::CreateSystemDefaultDevice(const std::string& name)
{
    auto d = std::make_shared<Device>();
    d->m_Name = name;
    return d;
}

Ref<CommandQueue> Device::newCommandQueue()
{
    auto q = std::make_shared<CommandQueue>();
    // A plain pointer, not a reference: the device must outlive the queue and the command buffers
    // that get the pointer from it.
    q->m_Device = this;
    return q;
}

// The contents start as zeros. A length of 0 is reported and gives null, so callers have to test
// the result.
Ref<Buffer> Device::newBufferWithLength(uint64_t length, uint64_t options)
{
    if (length == 0)
    {
        ReportValidationError("newBufferWithLength: length 0");
        return nullptr;
    }
    auto b = std::make_shared<Buffer>();
    b->m_Bytes.assign(length, 0);
    // The device keeps a weak reference only, so this list never extends a buffer's life;
    // LiveBufferCount relies on that.
    m_Buffers.push_back(b);
    ++m_BuffersCreated;
    (void)options;
    return b;
}

Ref<Buffer> Device::newBufferWithBytes(const void* bytes, uint64_t length, uint64_t options)
{
    Ref<Buffer> b = newBufferWithLength(length, options);
    // Null bytes are allowed and leave the buffer zero-filled. A zero length has already been
    // reported by newBufferWithLength, which returned null.
    if (b && bytes)
        std::memcpy(b->contents(), bytes, length);
    return b;
}

int Device::LiveBufferCount() const
{
    int n = 0;
    // Entries whose buffer has been released stay in the list but are expired, so they add nothing
    // to the count.
    for (const auto& w : m_Buffers)
        n += w.expired() ? 0 : 1;
    return n;
}

// Checks the descriptor in full, then makes the texture with empty level stores. Later code counts
// on what is established here: level and slice numbers within the descriptor's counts always have
// an entry in m_Levels.
Ref<Texture> Device::newTextureWithDescriptor(const TextureDescriptor& d)
{
    auto refuse = [&](const std::string& why) -> Ref<Texture>
    {
        ReportValidationError("newTextureWithDescriptor: " + why);
        return nullptr;
    };
    if (!IsKnownPixelFormat(d.pixelFormat))
        return refuse("invalid pixel format " + std::to_string(d.pixelFormat));
    if (d.width == 0 || d.height == 0 || d.depth == 0 || d.width > kMaxTextureSize || d.height > kMaxTextureSize)
        return refuse("size out of range");
    if (d.textureType != kTextureType2D && d.textureType != kTextureType2DMultisample &&
        d.textureType != kTextureTypeCube && d.textureType != kTextureType3D)
        return refuse("unknown texture type");
    if (d.textureType == kTextureTypeCube && d.width != d.height)
        return refuse("cube faces must be square");
    if (d.textureType != kTextureType3D && d.depth != 1)
        return refuse("depth must be 1");
    const bool multisample = d.textureType == kTextureType2DMultisample;
    // Leaves 1, 2 and 4 samples. The last test requires the type and the count to agree both ways:
    // a multisample texture needs more than one sample, and the other types need exactly one.
    if (d.sampleCount < 1 || d.sampleCount > 4 || d.sampleCount == 3 || (multisample != (d.sampleCount > 1)))
        return refuse("sample count does not match the texture type");
    uint64_t maxLevels = 1;
    // The longest edge decides the chain length, with depth counted for 3D textures only. A
    // 16x16x64 volume may have 7 levels, and a 16x16 2D texture 5.
    for (uint64_t s = std::max({d.width, d.height, d.textureType == kTextureType3D ? d.depth : 1}); s > 1; s >>= 1)
        ++maxLevels;
    if (d.mipmapLevelCount < 1 || d.mipmapLevelCount > maxLevels || (multisample && d.mipmapLevelCount != 1))
        return refuse("mipmap level count out of range");
    auto t = std::make_shared<Texture>();
    t->m_Desc = d;
    t->m_Device = this;
    // One empty vector per slice and level; texel memory is allocated only when a level is first
    // written, so textures that are merely rendered to need none at this point.
    t->m_Levels.resize(SliceCount(d) * d.mipmapLevelCount);
    return t;
}

// Finds the entry points by scanning the text, with no real parse. It checks bracket balance,
// collects the vertex attribute indices, then looks for the vertex and fragment keywords. Failures
// go to outError alone and are not reported as validation errors, unlike those of pipeline
// creation.
Ref<Library> Device::newLibraryWithSource(const std::string& source, Error* outError)
{
    int braces = 0, parens = 0, brackets = 0;
    for (char c : source)
    {
        braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        parens += c == '(' ? 1 : c == ')' ? -1 : 0;
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        // A closer ahead of its opener ends the scan with a negative count, which the nonzero test
        // below rejects. Without the break, "}{" would sum to zero and pass.
        if (braces < 0 || parens < 0 || brackets < 0)
            break;
    }
    auto fail = [&](const char* reason) -> Ref<Library>
    {
        if (outError)
            *outError = Error{"Compilation failed", reason};
        return nullptr;
    };
    if (braces != 0 || parens != 0 || brackets != 0)
        return fail("unbalanced braces, brackets or parentheses");
    auto lib = std::make_shared<Library>();
    lib->m_Source = source;
    // One copy of the source is shared by the functions, so a function can still reach its text
    // after the library is gone.
    auto shared = std::make_shared<const std::string>(source);
    std::vector<uint32_t> attributes;
    for (size_t p = source.find("[[attribute("); p != std::string::npos; p = source.find("[[attribute(", p + 1))
    {
        uint32_t n = 0;
        // The search text is 12 characters long, so i starts at the first digit:
        // "[[attribute(3)]]" yields 3.
        size_t i = p + 12;
        while (i < source.size() && source[i] >= '0' && source[i] <= '9')
            n = n * 10 + uint32_t(source[i++] - '0');
        // The bound matters beyond this call, because pipeline creation uses these numbers
        // directly to index the vertex descriptor's attributes.
        if (n >= kMaxVertexAttributes)
            return fail("attribute index out of range");
        attributes.push_back(n);
    }
    // Relies on the two kinds having consecutive values. Vertex functions are therefore added to
    // the library first.
    for (int kind = Function::kVertex; kind <= Function::kFragment; ++kind)
    {
        const char* keyword = kind == Function::kVertex ? "vertex" : "fragment";
        const size_t len = std::strlen(keyword);
        for (size_t p = source.find(keyword); p != std::string::npos; p = source.find(keyword, p + 1))
        {
            // Skips the keyword where it is the tail of a longer identifier, such as "myvertex";
            // FunctionNameAt rejects the cases where it is only the beginning of one.
            if (p > 0 && IsIdentChar(source[p - 1]))
                continue;
            std::string name = FunctionNameAt(source, p, len);
            if (name.empty())
                continue;
            auto f = std::make_shared<Function>();
            f->m_Name = name;
            f->m_Kind = kind;
            f->m_Source = shared;
            // The indices are gathered from the whole source, so each vertex function of a library
            // gets the same list, whichever input struct it uses.
            if (kind == Function::kVertex)
                f->m_Attributes = attributes;
            lib->m_Functions.push_back(f);
        }
    }
    ++m_LibrariesCompiled;
    return lib;
}

// Rejects descriptors that would fail at draw time. Errors go both to outError, when given, and to
// the device's validation report.
Ref<RenderPipelineState> Device::newRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& d,
                                                                      Error* outError)
{
    auto fail = [&](const std::string& reason) -> Ref<RenderPipelineState>
    {
        if (outError)
            *outError = Error{"Invalid pipeline descriptor", reason};
        ReportValidationError("newRenderPipelineState: " + reason);
        return nullptr;
    };
    if (!d.vertexFunction || d.vertexFunction->functionType() != Function::kVertex)
        return fail("no vertex function");
    // A missing fragment function is accepted, which allows passes that write depth only.
    if (d.fragmentFunction && d.fragmentFunction->functionType() != Function::kFragment)
        return fail("fragment function is not a fragment function");
    if (d.sampleCount < 1 || d.sampleCount > 4 || d.sampleCount == 3)
        return fail("sample count out of range");
    // Format 0 marks a colour slot as unused, so gaps between attachments are fine. Depth and
    // stencil formats are not accepted as colour.
    for (const auto& c : d.colorAttachments)
        if (c.pixelFormat != 0 && (!IsKnownPixelFormat(c.pixelFormat) || IsDepthOrStencilPixelFormat(c.pixelFormat)))
            return fail("color attachment format not renderable");
    if (d.depthAttachmentPixelFormat != 0 && d.depthAttachmentPixelFormat != kPixelFormatDepth32Float)
        return fail("depth attachment format not a depth format");
    if (d.stencilAttachmentPixelFormat != 0 && d.stencilAttachmentPixelFormat != kPixelFormatStencil8)
        return fail("stencil attachment format not a stencil format");
    const std::vector<uint32_t>& attrs = d.vertexFunction->attributes();
    // After this test the loop below may dereference the descriptor: it runs only when there are
    // attributes, and then a descriptor exists.
    if (!attrs.empty() && !d.vertexDescriptor)
        return fail("the vertex function declares attributes but there is no vertex descriptor");
    for (uint32_t a : attrs)
    {
        const VertexAttributeDescriptor& ad = d.vertexDescriptor->attributes[a];
        if (ad.format == kVertexFormatInvalid)
            return fail("attribute " + std::to_string(a) + " has no format in the vertex descriptor");
        // CheckDraw indexes the bound vertex buffers with this number and does no range check of
        // its own, so the limit has to be enforced here.
        if (ad.bufferIndex >= kMaxBufferBindings)
            return fail("attribute " + std::to_string(a) + " buffer index out of range");
        const VertexBufferLayoutDescriptor& l = d.vertexDescriptor->layouts[ad.bufferIndex];
        // A stride of 0 is allowed only with step function 0; otherwise the buffer could not
        // advance from one element to the next.
        if (l.stepFunction != 0 && l.stride == 0)
            return fail("attribute " + std::to_string(a) + " reads a buffer without a layout");
        // With a stride of 24, a Float3 at offset 12 ends at 24 and fits, while at offset 16 it
        // ends at 28 and is refused.
        if (l.stride != 0 && ad.offset + VertexFormatSize(ad.format) > l.stride)
            return fail("attribute " + std::to_string(a) + " lies outside its stride");
    }
    auto s = std::make_shared<RenderPipelineState>();
    // The descriptor is copied, so the caller may reuse or change its own struct for the next
    // pipeline.
    s->m_Desc = d;
    ++m_PipelinesCreated;
    return s;
}

Ref<DepthStencilState> Device::newDepthStencilStateWithDescriptor(const DepthStencilDescriptor& d)
{
    // Compare functions are numbered 0 to 7, and samplers use the same range below.
    if (d.depthCompareFunction > 7)
    {
        ReportValidationError("newDepthStencilState: compare function out of range");
        return nullptr;
    }
    auto s = std::make_shared<DepthStencilState>();
    s->m_Desc = d;
    ++m_DepthStencilStatesCreated;
    return s;
}

Ref<SamplerState> Device::newSamplerStateWithDescriptor(const SamplerDescriptor& d)
{
    // An anisotropy of 1 is the lowest accepted value; 0 is an error rather than a way to turn
    // filtering off.
    if (d.maxAnisotropy < 1 || d.maxAnisotropy > 16)
    {
        ReportValidationError("newSamplerState: anisotropy out of range");
        return nullptr;
    }
    if (d.compareFunction > 7)
    {
        ReportValidationError("newSamplerState: compare function out of range");
        return nullptr;
    }
    auto s = std::make_shared<SamplerState>();
    s->m_Desc = d;
    ++m_SamplersCreated;
    return s;
}

// ---- command buffers and encoders

Ref<CommandBuffer> CommandQueue::commandBuffer()
{
    // The recording keeps the latest buffers; older completed ones are dropped (a long run would grow).
    while (m_Buffers.size() >= kKeptBuffers && m_Buffers.front()->status() == CommandBuffer::kCompleted)
        m_Buffers.erase(m_Buffers.begin());
    auto b = std::make_shared<CommandBuffer>();
    b->m_Device = m_Device;
    b->m_Queue = this;
    // The queue holds a strong reference, so a buffer that the caller lets go of after commit is
    // still completed, and its handlers called, by a later commit. Trimming stops at the first
    // buffer not yet completed, so the list can grow past kKeptBuffers.
    m_Buffers.push_back(b);
    return b;
}

// A pass holds either a render or a blit encoder, and ended ones stay in the list as part of the
// recording. This guards both encoder creation and commit.
bool CommandBuffer::OpenEncoderExists() const
{
    for (const auto& p : m_Passes)
        if ((p->render && !p->render->IsEnded()) || (p->blit && !p->blit->m_Ended))
            return true;
    return false;
}

// Starts a render pass and returns a pointer the command buffer owns; the caller must not delete
// it or use it after the buffer is gone. Null means the pass was refused and nothing was recorded.
RenderCommandEncoder* CommandBuffer::renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass)
{
    if (m_Status != kNotEnqueued || OpenEncoderExists())
    {
        m_Device->ReportValidationError("renderCommandEncoder: buffer committed or an encoder is open");
        return nullptr;
    }
    bool any = pass.depthAttachment.texture || pass.stencilAttachment.texture;
    for (const auto& c : pass.colorAttachments)
    {
        any = any || c.texture;
        // Store action 2 resolves, which needs a multisample source and a texture to resolve into.
        // Slots without a texture are not examined.
        if (c.texture && c.storeAction == 2 && (!c.resolveTexture || c.texture->sampleCount() < 2))
        {
            m_Device->ReportValidationError(
                "renderCommandEncoder: resolve without a multisample texture and resolve texture");
            return nullptr;
        }
    }
    if (!any)
    {
        m_Device->ReportValidationError("renderCommandEncoder: no attachments");
        return nullptr;
    }
    auto p = std::make_unique<Pass>();
    // The pass keeps its own copy of the descriptor and the encoder points at that copy. Since
    // each Pass is allocated separately, the address stays valid while m_Passes grows.
    p->descriptor = pass;
    p->render = std::make_unique<RenderCommandEncoder>();
    p->render->m_Owner = this;
    p->render->m_Device = m_Device;
    p->render->m_Pass = &p->descriptor;
    m_Passes.push_back(std::move(p));
    RenderCommandEncoder* encoder = m_Passes.back()->render.get();
    // Called last, when the encoder is fully set up, because GL starts the pass right now and not
    // at commit.
    if (m_Device->m_GL)
        m_Device->m_GL->BeginPass(*encoder);
    return encoder;
}

// Follows the same one-open-encoder rule as render passes. GL needs no begin call here, as each
// blit command runs by itself.
BlitCommandEncoder* CommandBuffer::blitCommandEncoder()
{
    if (m_Status != kNotEnqueued || OpenEncoderExists())
    {
        m_Device->ReportValidationError("blitCommandEncoder: buffer committed or an encoder is open");
        return nullptr;
    }
    auto p = std::make_unique<Pass>();
    p->isBlit = true;
    p->blit = std::make_unique<BlitCommandEncoder>();
    p->blit->m_Device = m_Device;
    m_Passes.push_back(std::move(p));
    return m_Passes.back()->blit.get();
}

// A bare texture is not a layer's drawable: there is nothing on screen to present it to.
void CommandBuffer::presentDrawable(const Ref<Texture>&) {}

void CommandBuffer::presentDrawable(const Ref<Drawable>& drawable)
{
    if (!drawable)
        return;
    // Holding the reference keeps the drawable out of the layer's rotation until Complete lets go
    // of it. Null drawables are ignored, so a failed nextDrawable can be passed straight on.
    m_Presented.push_back(drawable);
}

void CommandBuffer::addCompletedHandler(std::function<void(CommandBuffer*)> handler)
{
    // An empty function is dropped here, since calling it in Complete would throw.
    if (handler)
        m_Handlers.push_back(std::move(handler));
}

// Acts only on a committed buffer, so it can be called freely on new or finished ones; that is
// what lets CompleteCommittedBefore walk over buffers in any state.
void CommandBuffer::Complete()
{
    if (m_Status != kCommitted)
        return;
    // Set before the handlers run: a handler that waits on this same buffer then returns at once
    // instead of completing it again.
    m_Status = kCompleted;
    for (Ref<Drawable>& d : m_Presented)
        ++d->m_Presented;
    m_PresentedCount += int(m_Presented.size());
    m_Presented.clear(); // the layer may hand the drawables out again
    std::vector<std::function<void(CommandBuffer*)>> handlers;
    // The handlers are moved to a local list first, so one that adds another handler does not
    // change the vector being iterated.
    handlers.swap(m_Handlers);
    for (auto& h : handlers)
        h(this);
}

// Completes in creation order and stops at upTo, leaving that one to the caller. Buffers that were
// never committed are passed over by Complete.
void CommandQueue::CompleteCommittedBefore(const CommandBuffer* upTo)
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        // A handler may make new buffers: index, not iterators.
        CommandBuffer* b = m_Buffers[i].get();
        if (b == upTo)
            return;
        b->Complete();
    }
}

// Committing finishes the earlier buffers but not this one. With A and then B committed, A
// completes during B's commit, and B completes at the next commit or at waitUntilCompleted.
void CommandBuffer::commit()
{
    if (m_Status != kNotEnqueued || OpenEncoderExists())
    {
        m_Device->ReportValidationError("commit: already committed or an encoder is open");
        return;
    }
    if (m_Queue)
        m_Queue->CompleteCommittedBefore(this);
    m_Status = kCommitted;
}

void CommandBuffer::waitUntilCompleted()
{
    // Waiting on a buffer that was not committed returns immediately instead of blocking forever.
    if (m_Status != kCommitted)
        return;
    // Earlier buffers go first, so completion handlers run in queue order even if only the last
    // buffer is waited on.
    if (m_Queue)
        m_Queue->CompleteCommittedBefore(this);
    Complete();
}

// Hands out one of three pooled drawables, or null when there is no device, the size is zero,
// texture creation fails or all three are still in use. It never waits for one to come free, so
// the caller must cope with null.
Ref<Drawable> MetalLayer::nextDrawable()
{
    if (!device || drawableWidth == 0 || drawableHeight == 0)
        return nullptr;
    // Comparing the first entry is enough because the pool is filled in one go with equal
    // textures. After a resize, drawables still held elsewhere live on until their holders release
    // them.
    if (!m_Pool.empty() && (m_Pool[0]->m_Texture->width() != drawableWidth ||
                            m_Pool[0]->m_Texture->height() != drawableHeight ||
                            m_Pool[0]->m_Texture->pixelFormat() != pixelFormat))
        m_Pool.clear();
    if (m_Pool.empty())
        for (int i = 0; i < 3; ++i)
        {
            TextureDescriptor d;
            d.pixelFormat = pixelFormat;
            d.width = drawableWidth;
            d.height = drawableHeight;
            auto drawable = std::make_shared<Drawable>();
            drawable->m_Texture = device->newTextureWithDescriptor(d);
            if (!drawable->m_Texture)
                return nullptr;
            m_Pool.push_back(drawable);
        }
    // A use count of 1 means that only the pool refers to the drawable: neither the caller nor an
    // uncompleted command buffer holds it. The loop takes a reference, since a copy would raise
    // the count to 2.
    for (Ref<Drawable>& d : m_Pool)
        if (d.use_count() == 1)
        {
            // Rotated to the back, so drawables go round in turn.
            Ref<Drawable> chosen = d;
            // The copy made above keeps the drawable alive here, and d must not be used after the
            // erase. With all free, successive calls give A, B, C and then A again.
            m_Pool.erase(std::find(m_Pool.begin(), m_Pool.end(), chosen));
            m_Pool.push_back(chosen);
            return chosen;
        }
    return nullptr;
}

// Reports a failed condition and passes the result through, so that it can sit inside an if. A
// refused call leaves the encoder usable, with its previous state in force.
bool RenderCommandEncoder::Check(bool ok, const char* what)
{
    if (!ok)
        m_Device->ReportValidationError(what);
    return ok;
}

void RenderCommandEncoder::setRenderPipelineState(const Ref<RenderPipelineState>& state)
{
    if (!Check(!m_Ended && state != nullptr, "setRenderPipelineState: null state or ended encoder"))
        return;
    // The encoder's member keeps the state alive for later draws; the pointer put in the recorded
    // command identifies the object and owns nothing. The other setters work the same way.
    m_Pipeline = state;
    m_Commands.push_back({"setRenderPipelineState", {}, state.get()});
}

void RenderCommandEncoder::setDepthStencilState(const Ref<DepthStencilState>& state)
{
    if (!Check(!m_Ended, "setDepthStencilState: ended encoder"))
        return;
    // Null is accepted here, unlike for the pipeline, and clears the current state.
    m_DepthStencil = state;
    m_Commands.push_back({"setDepthStencilState", {}, state.get()});
}

void RenderCommandEncoder::setStencilReferenceValue(uint32_t value)
{
    m_StencilRef = value;
    m_Commands.push_back({"setStencilReferenceValue", {int64_t(value)}});
}
void RenderCommandEncoder::setCullMode(uint64_t mode)
{
    // The comma joins both assignments under the condition, so the state and the recording change
    // together or not at all.
    if (Check(mode <= 2, "setCullMode: mode out of range"))
        m_CullMode = mode, m_Commands.push_back({"setCullMode", {int64_t(mode)}});
}
void RenderCommandEncoder::setFrontFacingWinding(uint64_t winding)
{
    if (Check(winding <= 1, "setFrontFacingWinding: out of range"))
        m_Winding = winding, m_Commands.push_back({"setFrontFacingWinding", {int64_t(winding)}});
}
void RenderCommandEncoder::setDepthBias(float bias, float slopeScale, float clamp)
{
    m_DepthBias[0] = bias, m_DepthBias[1] = slopeScale;
    // The recording holds integers, so fractions are cut off: a bias of 0.5 is recorded as 0,
    // while m_DepthBias keeps the exact value for drawing.
    m_Commands.push_back({"setDepthBias", {int64_t(bias), int64_t(slopeScale), int64_t(clamp)}});
}
void RenderCommandEncoder::setTriangleFillMode(uint64_t mode)
{
    if (Check(mode <= 1, "setTriangleFillMode: out of range"))
        m_FillMode = mode, m_Commands.push_back({"setTriangleFillMode", {int64_t(mode)}});
}
void RenderCommandEncoder::setViewport(double x, double y, double width, double height, double znear, double zfar)
{
    const double v[6] = {x, y, width, height, znear, zfar};
    std::copy(v, v + 6, m_Viewport);
    // The flag tells a viewport that was set from one left at its initial values. As with the
    // depth bias, the recording truncates and the member array stays exact.
    m_ViewportSet = true;
    m_Commands.push_back(
        {"setViewport", {int64_t(x), int64_t(y), int64_t(width), int64_t(height), int64_t(znear), int64_t(zfar)}});
}
void RenderCommandEncoder::setScissorRect(uint64_t x, uint64_t y, uint64_t width, uint64_t height)
{
    m_Scissor[0] = x, m_Scissor[1] = y, m_Scissor[2] = width, m_Scissor[3] = height;
    m_ScissorSet = true;
    m_Commands.push_back({"setScissorRect", {int64_t(x), int64_t(y), int64_t(width), int64_t(height)}});
}

void RenderCommandEncoder::setVertexBuffer(const Ref<Buffer>& buffer, uint64_t offset, uint64_t index)
{
    if (!Check(!m_Ended && index < kMaxBufferBindings, "setVertexBuffer: index out of range"))
        return;
    // The offset must lie strictly inside: a 256-byte buffer takes 255 but not 256. A null buffer
    // unbinds the slot, and its offset is then not checked.
    if (!Check(!buffer || offset < buffer->length(), "setVertexBuffer: offset beyond the buffer"))
        return;
    m_VertexBuffers[index] = buffer;
    m_VertexOffsets[index] = offset;
    m_Commands.push_back({"setVertexBuffer", {int64_t(offset), int64_t(index)}, buffer.get()});
}

void RenderCommandEncoder::setFragmentBuffer(const Ref<Buffer>& buffer, uint64_t offset, uint64_t index)
{
    if (!Check(!m_Ended && index < kMaxBufferBindings, "setFragmentBuffer: index out of range"))
        return;
    // The same rule as for vertex buffers, but with separate slots: index 0 here and index 0 there
    // are independent bindings.
    if (!Check(!buffer || offset < buffer->length(), "setFragmentBuffer: offset beyond the buffer"))
        return;
    m_FragmentBuffers[index] = buffer;
    m_FragmentOffsets[index] = offset;
    m_Commands.push_back({"setFragmentBuffer", {int64_t(offset), int64_t(index)}, buffer.get()});
}

void RenderCommandEncoder::setVertexTexture(const Ref<Texture>& texture, uint64_t index)
{
    // Row 0 of the texture and sampler tables belongs to the vertex stage and row 1 to the
    // fragment stage.
    if (Check(!m_Ended && index < kMaxTextureBindings, "setVertexTexture: index out of range"))
        m_Textures[0][index] = texture, m_Commands.push_back({"setVertexTexture", {int64_t(index)}, texture.get()});
}
void RenderCommandEncoder::setFragmentTexture(const Ref<Texture>& texture, uint64_t index)
{
    if (Check(!m_Ended && index < kMaxTextureBindings, "setFragmentTexture: index out of range"))
        m_Textures[1][index] = texture, m_Commands.push_back({"setFragmentTexture", {int64_t(index)}, texture.get()});
}
void RenderCommandEncoder::setVertexSamplerState(const Ref<SamplerState>& sampler, uint64_t index)
{
    if (Check(!m_Ended && index < kMaxSamplerBindings, "setVertexSamplerState: index out of range"))
        m_Samplers[0][index] = sampler, m_Commands.push_back({"setVertexSamplerState", {int64_t(index)}, sampler.get()});
}
void RenderCommandEncoder::setFragmentSamplerState(const Ref<SamplerState>& sampler, uint64_t index)
{
    if (Check(!m_Ended && index < kMaxSamplerBindings, "setFragmentSamplerState: index out of range"))
        m_Samplers[1][index] = sampler, m_Commands.push_back({"setFragmentSamplerState", {int64_t(index)}, sampler.get()});
}

// A draw needs a pipeline, and every buffer its vertex descriptor reads bound.
bool RenderCommandEncoder::CheckDraw()
{
    if (!Check(!m_Ended, "draw: ended encoder") || !Check(m_Pipeline != nullptr, "draw: no pipeline state set"))
        return false;
    const RenderPipelineDescriptor& d = m_Pipeline->descriptor();
    // Without a vertex descriptor the function has no attributes, as pipeline creation made sure,
    // so there is nothing to test.
    if (d.vertexDescriptor)
        for (uint32_t a : d.vertexFunction->attributes())
        {
            const uint64_t b = d.vertexDescriptor->attributes[a].bufferIndex;
            if (!Check(m_VertexBuffers[b] != nullptr, "draw: a vertex buffer the pipeline reads is not bound"))
                return false;
        }
    return true;
}

void RenderCommandEncoder::drawPrimitives(uint64_t primitive, uint64_t vertexStart, uint64_t vertexCount)
{
    // The tests short-circuit, so a bad draw reports one error and is neither recorded nor
    // executed.
    if (!Check(primitive <= kPrimitiveTriangleStrip, "drawPrimitives: primitive out of range") || !CheckDraw())
        return;
    m_Commands.push_back({"drawPrimitives", {int64_t(primitive), int64_t(vertexStart), int64_t(vertexCount)}});
    // GL draws immediately with the encoder's current state, so pipeline, buffers and textures
    // must be set before this call; later setters affect later draws only.
    if (m_Device->m_GL)
        m_Device->m_GL->Draw(*this, primitive, vertexStart, vertexCount, nullptr, 0, 0);
}

void RenderCommandEncoder::drawIndexedPrimitives(uint64_t primitive, uint64_t indexCount, uint64_t indexType,
                                                 const Ref<Buffer>& indexBuffer, uint64_t indexBufferOffset)
{
    if (!Check(primitive <= kPrimitiveTriangleStrip, "drawIndexedPrimitives: primitive out of range") ||
        !Check(indexBuffer != nullptr, "drawIndexedPrimitives: no index buffer") ||
        !Check(indexType <= 1, "drawIndexedPrimitives: index type out of range"))
        return;
    // Index type 0 is 16-bit and 1 is 32-bit. For 36 indices of type 0 at offset 24, the buffer
    // needs 24 + 72 = 96 bytes. The type was range-checked above, so no other value reaches this
    // line.
    const uint64_t size = indexType == 0 ? 2 : 4;
    if (!Check(indexBufferOffset % size == 0, "drawIndexedPrimitives: misaligned index offset") ||
        !Check(indexBufferOffset + indexCount * size <= indexBuffer->length(),
               "drawIndexedPrimitives: indices beyond the index buffer") ||
        !CheckDraw())
        return;
    // The index buffer goes into the second object slot and the first stays null, which sets it
    // apart from the single object that the setters record.
    m_Commands.push_back({"drawIndexedPrimitives",
                          {int64_t(primitive), int64_t(indexCount), int64_t(indexType), int64_t(indexBufferOffset)},
                          nullptr,
                          indexBuffer.get()});
    if (m_Device->m_GL)
        m_Device->m_GL->Draw(*this, primitive, 0, indexCount, indexBuffer.get(), indexType, indexBufferOffset);
}

void RenderCommandEncoder::endEncoding()
{
    if (!Check(!m_Ended, "endEncoding: already ended"))
        return;
    // From here on draws are refused, and the command buffer can open another encoder or be
    // committed. EndPass then closes the pass that BeginPass started.
    m_Ended = true;
    if (m_Device->m_GL)
        m_Device->m_GL->EndPass(*this);
}

const Buffer* RenderCommandEncoder::BoundVertexBuffer(uint64_t index, uint64_t* outOffset) const
{
    // Null means either an empty slot or an index out of range. In the second case outOffset is
    // not written, so callers should not read it without a buffer.
    if (index >= kMaxBufferBindings)
        return nullptr;
    if (outOffset)
        *outOffset = m_VertexOffsets[index];
    return m_VertexBuffers[index].get();
}

const Buffer* RenderCommandEncoder::BoundFragmentBuffer(uint64_t index, uint64_t* outOffset) const
{
    if (index >= kMaxBufferBindings)
        return nullptr;
    if (outOffset)
        *outOffset = m_FragmentOffsets[index];
    return m_FragmentBuffers[index].get();
}

void BlitCommandEncoder::generateMipmapsForTexture(const Ref<Texture>& texture)
{
    // A single level leaves nothing to generate, so it is reported as an error instead of being
    // quietly skipped.
    if (!texture || texture->mipmapLevelCount() < 2)
    {
        m_Device->ReportValidationError("generateMipmapsForTexture: texture without mipmaps");
        return;
    }
    m_Commands.push_back({"generateMipmapsForTexture", {}, texture.get()});
    // Without a GL executor the command is only recorded, and the smaller levels keep their
    // contents.
    if (m_Device->m_GL)
        m_Device->m_GL->GenerateMipmaps(*texture);
}

void BlitCommandEncoder::copyFromTexture(const Ref<Texture>& source, uint64_t sourceSlice, uint64_t sourceLevel,
                                         Origin sourceOrigin, Size sourceSize, const Ref<Texture>& destination,
                                         uint64_t destinationSlice, uint64_t destinationLevel, Origin destinationOrigin)
{
    // There is no conversion between formats: both textures must have the same one. Null textures
    // are caught first, before their properties are read.
    if (!source || !destination || source->pixelFormat() != destination->pixelFormat() ||
        sourceOrigin.x + sourceSize.width > source->width() || sourceOrigin.y + sourceSize.height > source->height() ||
        destinationOrigin.x + sourceSize.width > destination->width() ||
        destinationOrigin.y + sourceSize.height > destination->height())
    {
        m_Device->ReportValidationError("copyFromTexture: formats differ or region out of range");
        return;
    }
    // Source and destination fill the two object slots in that order. The record omits the
    // destination origin, which only the GL call below receives.
    m_Commands.push_back(
        {"copyFromTexture",
         {int64_t(sourceSlice), int64_t(sourceLevel), int64_t(sourceOrigin.x), int64_t(sourceOrigin.y),
          int64_t(sourceSize.width), int64_t(sourceSize.height), int64_t(destinationSlice), int64_t(destinationLevel)},
         source.get(),
         destination.get()});
    if (m_Device->m_GL)
        m_Device->m_GL->CopyTexture(*source, sourceSlice, sourceLevel, sourceOrigin, sourceSize, *destination,
                                   destinationSlice, destinationLevel, destinationOrigin);
}

// There is no GL work to finish, since each blit ran when it was encoded. The flag is what allows
// the next encoder or the commit.
void BlitCommandEncoder::endEncoding() { m_Ended = true; }
} // namespace mtl
