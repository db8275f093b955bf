// The render engine: a handle over linked data keeps the input values, computes the pushed outputs node by
// node (each node one float RGBA image at the output size) and hands the 8-bit results over through the
// context's callbacks. Pure arithmetic on floats: the same inputs and seed give the same bytes.
#include "Platform/Substance/SubstanceKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <set>

using namespace SubstanceKit;

// Computes images from a graph of nodes and hands them over as 8-bit mip chains. A handle is
// opened on a context and parses its package; input values and output ids are then pushed, and
// substanceHandleStart finds the nodes those outputs need, evaluates them in package order into
// float images, converts the results and reports each finished one through the context's callback.
// substanceHandleGetOutputs passes a finished buffer to the caller; buffers not taken are freed at
// the next start, flush or release. Handles keep a bare pointer to their context, so it must
// outlive them.
struct SubstanceContext
{
    void* userData = nullptr;
    SubstanceOutputCompletedCallback outputCompleted = nullptr;
    SubstanceOverBudgetCallback overBudget = nullptr;
    // Set allocate and release as a pair before the first start: a buffer is freed through
    // whatever release is set at that time, or by the aligned operator delete when it is null.
    SubstanceMallocCallback allocate = nullptr;
    SubstanceFreeCallback release = nullptr;
    SubstanceInputImageCallback imageLock = nullptr;
    SubstanceInputImageCallback imageUnlock = nullptr;
};

namespace
{
// Working memory is bounded: nodes × pixels of one computation.
constexpr uint64_t kMaxPixelNodes = uint64_t(1) << 24;
// Image inputs larger than this on a side are read as black.
constexpr uint32_t kMaxImageInputSide = 8192;

// Row-major pixels of four floats. At does no range check, so x and y must lie inside the image;
// at width 256 the pixel (3, 2) starts at float (2 * 256 + 3) * 4 = 2060.
struct Image
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<float> pixels; // RGBA
    float* At(uint32_t x, uint32_t y) { return &pixels[(size_t(y) * width + x) * 4]; }
};
} // namespace

struct SubstanceHandle
{
    SubstanceContext* context = nullptr;
    Package package;
    // Indices of the non-constant inputs: the handle's input numbering.
    std::vector<uint32_t> visibleInputs;
    // Raw bits of four components for each package input, constant ones included; the input's type
    // says whether they are ints or floats. This and imageRecords go by package index, so a
    // caller's index must pass through visibleInputs first.
    std::vector<std::array<uint32_t, 4>> values;
    std::vector<SubstanceTextureInput> imageRecords;
    // A set, so an id pushed twice is computed once, and outputs are finished in ascending order
    // of id.
    std::set<uint32_t> pushedOutputs;
    // Finished buffers still owned by the handle; an entry leaves when the caller takes it.
    std::map<uint32_t, SubstanceTexture> results;
    // In bytes; 0 means no budget.
    uint64_t budget = 0;
    uint64_t lastWorkingMemory = 0;
};

namespace
{
// Unsigned arithmetic wraps by definition, so a seed and cell give the same bits on every
// platform. The shifts and multiplications spread a small change in a coordinate over the whole
// word.
uint32_t Hash(uint32_t seed, uint32_t x, uint32_t y)
{
    uint32_t h = seed * 0x9e3779b1u ^ (x * 0x85ebca6bu) ^ (y * 0xc2b2ae35u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1). Converting
// all 32 bits could round up to 1.
float Unit(uint32_t h) { return float(h >> 8) * (1.0f / 16777216.0f); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The remainder of a negative number is negative or zero in C++, hence the added n and the second
// remainder: Wrap(-1, 8) is 7 and Wrap(8, 8) is 0. n must not be 0.
uint32_t Wrap(int64_t v, uint32_t n) { return uint32_t(((v % int64_t(n)) + int64_t(n)) % int64_t(n)); }

bool IsIntegerType(uint8_t type)
{
    return type == kSubstanceInputInt1 || (type >= kSubstanceInputInt2 && type <= kSubstanceInputInt4);
}

// Reads the stored bits as the input's type demands; copying them with memcpy avoids reading one
// type through a pointer to another. The component must be below 4.
float ValueOf(const SubstanceHandle* h, uint32_t input, unsigned component)
{
    const uint32_t bits = h->values[input][component];
    if (IsIntegerType(h->package.inputs[input].type))
    {
        int32_t i;
        std::memcpy(&i, &bits, 4);
        return float(i);
    }
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Searches constant inputs too, so a package can fix such a value. An input with the right name
// but no integer type is passed over, and the fallback is returned if no other matches.
int32_t IntValueNamed(const SubstanceHandle* h, const char* name, unsigned component, int32_t fallback)
{
    for (uint32_t i = 0; i < h->package.inputs.size(); ++i)
        if (h->package.inputs[i].name == name && IsIntegerType(h->package.inputs[i].type))
        {
            int32_t v;
            std::memcpy(&v, &h->values[i][component], 4);
            return v;
        }
    return fallback;
}

// Parameters bound to an input are looked up at each evaluation, so a newly pushed value takes
// effect at the next start without changing the package.
float ParamValue(const SubstanceHandle* h, const Param& p)
{
    return p.fromInput ? ValueOf(h, p.input, p.component) : p.value;
}

int ClampInt(float v, int low, int high)
{
    // Written as a negation so that NaN also gives low. Both limits are checked before the cast
    // because converting a float outside the int range is undefined. With limits 1 and 256, 3.9
    // gives 3 and 1e9 gives 256.
    if (!(v >= float(low)))
        return low;
    if (v >= float(high))
        return high;
    return int(v);
}

// Hue comes out in turns, from 0 for red up to 1, not in degrees. Greys have no hue and get 0, and
// black gets saturation 0, which also avoids both divisions by zero.
void RgbToHsv(const float* c, float& hue, float& sat, float& val)
{
    const float mx = std::max(c[0], std::max(c[1], c[2]));
    const float mn = std::min(c[0], std::min(c[1], c[2]));
    const float d = mx - mn;
    val = mx;
    sat = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f)
        hue = 0.0f;
    else if (mx == c[0])
        hue = (c[1] - c[2]) / d;
    else if (mx == c[1])
        hue = 2.0f + (c[2] - c[0]) / d;
    else
        hue = 4.0f + (c[0] - c[1]) / d;
    hue /= 6.0f;
    // Reds leaning to blue come out negative and are brought round: (1, 0, 0.5) gives -0.5 / 6 =
    // -0.083, which becomes 0.917.
    hue -= std::floor(hue);
}

// Takes any finite hue, whole turns being dropped, and writes three channels; the caller sets
// alpha. Hue 0.5 with full saturation and value falls in sector 3 with f = 0 and gives (0, 1, 1).
void HsvToRgb(float hue, float sat, float val, float* c)
{
    const float h6 = (hue - std::floor(hue)) * 6.0f;
    // A tiny negative hue can round to exactly 1 after the floor is taken off, making h6 equal to
    // 6; the limit keeps the table index valid.
    const int sector = std::min(5, int(h6));
    const float f = h6 - float(sector);
    const float p = val * (1.0f - sat);
    const float q = val * (1.0f - sat * f);
    const float t = val * (1.0f - sat * (1.0f - f));
    const float table[6][3] = {{val, t, p}, {q, val, p}, {p, val, t}, {p, q, val}, {t, p, val}, {val, p, q}};
    c[0] = table[sector][0];
    c[1] = table[sector][1];
    c[2] = table[sector][2];
}

// Fills the whole image of one node. The images of its arguments must already be computed and have
// the size of out, as they are read at the same coordinates without a check.
void Evaluate(SubstanceHandle* h, const Node& node, std::vector<Image>& images, Image& out, int32_t seed)
{
    const uint32_t w = out.width, ht = out.height;
    float p[4];
    // Parameters are the same for the whole image, so they are resolved once before the pixel
    // loops.
    for (int i = 0; i < 4; ++i)
        p[i] = ParamValue(h, node.params[i]);
    for (uint32_t y = 0; y < ht; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            float* o = out.At(x, y);
            // Coordinates are taken at pixel centres: a width of 4 gives 0.125, 0.375, 0.625 and
            // 0.875.
            const float u = (float(x) + 0.5f) / float(w);
            const float v = (float(y) + 0.5f) / float(ht);
            switch (node.op)
            {
            case kOpConstant:
                for (int i = 0; i < 4; ++i)
                    o[i] = p[i];
                break;
            case kOpGradient:
            {
                const float g = p[0] >= 0.5f ? v : u;
                o[0] = o[1] = o[2] = g;
                o[3] = 1.0f;
                break;
            }
            case kOpNoise:
            {
                // Value noise on a grid of n by n cells: a random value at each corner, blended
                // across the cell.
                const uint32_t n = uint32_t(ClampInt(p[0], 1, 256));
                // Added as unsigned, since a signed sum could overflow. The node's own offset lets
                // two noise nodes in one graph differ under the same seed.
                const uint32_t s = uint32_t(seed) + uint32_t(ClampInt(p[1], -1000000, 1000000));
                const float fu = u * float(n), fv = v * float(n);
                const int64_t ix = int64_t(std::floor(fu)), iy = int64_t(std::floor(fv));
                float tx = fu - float(ix), ty = fv - float(iy);
                // Smoothstep has zero slope at 0 and 1, so no crease shows where cells meet; 0.25
                // becomes 0.156.
                tx = tx * tx * (3.0f - 2.0f * tx);
                ty = ty * ty * (3.0f - 2.0f * ty);
                // Corner indices wrap at n, so the image tiles: with n = 4 the right side of cell
                // 3 uses corner 0, the same as the left edge of the image.
                const float a = Unit(Hash(s, Wrap(ix, n), Wrap(iy, n)));
                const float b = Unit(Hash(s, Wrap(ix + 1, n), Wrap(iy, n)));
                const float c = Unit(Hash(s, Wrap(ix, n), Wrap(iy + 1, n)));
                const float d = Unit(Hash(s, Wrap(ix + 1, n), Wrap(iy + 1, n)));
                const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
                o[0] = o[1] = o[2] = top + (bottom - top) * ty;
                o[3] = 1.0f;
                break;
            }
            case kOpCells:
            {
                // The grey value is the distance, in cells, to the nearest of the random points,
                // one of which lies in each grid cell.
                const uint32_t n = uint32_t(ClampInt(p[0], 1, 256));
                const uint32_t s = uint32_t(seed) + uint32_t(ClampInt(p[1], -1000000, 1000000));
                const float fu = u * float(n), fv = v * float(n);
                const int64_t ix = int64_t(std::floor(fu)), iy = int64_t(std::floor(fv));
                // Distances are capped at 1. A point outside the 3×3 block around the pixel is at
                // least one cell away, so searching that block is enough.
                float best = 1.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        // The hash uses the wrapped cell so that the pattern tiles, while the
                        // position keeps the unwrapped one so that a neighbour across the border
                        // is measured at its near side.
                        const uint32_t cx = Wrap(ix + dx, n), cy = Wrap(iy + dy, n);
                        const float px = float(ix + dx) + Unit(Hash(s, cx, cy));
                        // The changed seed gives y its own random value; with the same hash the
                        // points would all lie on the diagonals of their cells.
                        const float py = float(iy + dy) + Unit(Hash(s ^ 0x5bd1e995u, cx, cy));
                        const float ex = px - fu, ey = py - fv;
                        best = std::min(best, std::sqrt(ex * ex + ey * ey));
                    }
                o[0] = o[1] = o[2] = best;
                o[3] = 1.0f;
                break;
            }
            case kOpBricks:
            {
                const int rows = ClampInt(p[0], 1, 1024), columns = ClampInt(p[1], 1, 1024);
                // p[2] is the whole joint as a share of a brick, at most 0.5, and half of it goes
                // on each side: 0.1 leaves the brick from 0.05 to 0.95.
                const float mortar = std::min(0.5f, std::max(0.0f, p[2])) * 0.5f;
                const float fr = v * float(rows);
                const float row = std::floor(fr);
                const float fy = fr - row;
                // Odd rows are shifted by half a brick. Just the fraction of fc is used
                // afterwards, so running past the last column does no harm.
                float fc = u * float(columns) + ((int64_t(row) & 1) != 0 ? 0.5f : 0.0f);
                const float fx = fc - std::floor(fc);
                const bool brick = fx >= mortar && fx < 1.0f - mortar && fy >= mortar && fy < 1.0f - mortar;
                o[0] = o[1] = o[2] = brick ? 1.0f : 0.0f;
                o[3] = 1.0f;
                break;
            }
            case kOpBlend:
            {
                const float* a = images[node.args[0]].At(x, y);
                const float* b = images[node.args[1]].At(x, y);
                const float mode = p[0];
                // The mode is a float parameter split at 0.5 and 1.5: about 0 mixes, about 1
                // multiplies and about 2 adds. Alpha is treated like the colours.
                if (mode >= 1.5f)
                    for (int i = 0; i < 4; ++i)
                        o[i] = std::min(1.0f, a[i] + b[i]);
                else if (mode >= 0.5f)
                    for (int i = 0; i < 4; ++i)
                        o[i] = a[i] * b[i];
                else
                {
                    float t = p[1];
                    // The third argument is read as a mask, from its red channel, when p[2] asks
                    // for it. The weight is not clamped, so values outside 0 to 1 go beyond a or
                    // b.
                    if (p[2] >= 0.5f)
                        t *= images[node.args[2]].At(x, y)[0];
                    for (int i = 0; i < 4; ++i)
                        o[i] = a[i] + (b[i] - a[i]) * t;
                }
                break;
            }
            case kOpLevels:
            {
                const float* a = images[node.args[0]].At(x, y);
                for (int i = 0; i < 3; ++i)
                {
                    // Maps p[0]..p[1] to 0..1; equal limits would divide by zero and become a step
                    // at p[0] instead. With 0.2 and 0.6 an input of 0.4 gives 0.5. Limits given in
                    // reverse order invert the ramp.
                    float t = p[1] != p[0] ? (a[i] - p[0]) / (p[1] - p[0]) : (a[i] >= p[0] ? 1.0f : 0.0f);
                    t = Clamp01(t);
                    o[i] = p[2] + t * (p[3] - p[2]);
                }
                o[3] = a[3];
                break;
            }
            case kOpHeightToNormal:
            {
                Image& a = images[node.args[0]];
                // The red channel is the height. Neighbours wrap round the borders so that the
                // normals of a tiling height map tile too.
                const float left = a.At(Wrap(int64_t(x) - 1, w), y)[0], right = a.At(Wrap(int64_t(x) + 1, w), y)[0];
                const float up = a.At(x, Wrap(int64_t(y) - 1, ht))[0], down = a.At(x, Wrap(int64_t(y) + 1, ht))[0];
                // The neighbours are two pixels apart, hence the half. The slope is per pixel, so
                // the same shape at a larger output size gives flatter normals.
                const float dx = (right - left) * 0.5f * p[0], dy = (down - up) * 0.5f * p[0];
                const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
                // Packs components of -1..1 into 0..1; level ground gives (0.5, 0.5, 1), in bytes
                // 128, 128, 255.
                o[0] = -dx / length * 0.5f + 0.5f;
                o[1] = -dy / length * 0.5f + 0.5f;
                o[2] = 1.0f / length * 0.5f + 0.5f;
                o[3] = 1.0f;
                break;
            }
            case kOpTile:
            {
                const uint32_t rx = uint32_t(ClampInt(p[0], 1, 64)), ry = uint32_t(ClampInt(p[1], 1, 64));
                // Repeats the image by stepping rx and ry pixels at a time, without filtering: at
                // width 256 and rx = 4, x = 1 reads column 4 and x = 64 reads column 0 again.
                const float* a = images[node.args[0]].At(uint32_t((uint64_t(x) * rx) % w), uint32_t((uint64_t(y) * ry) % ht));
                std::memcpy(o, a, sizeof(float) * 4);
                break;
            }
            case kOpHueShift:
            {
                const float* a = images[node.args[0]].At(x, y);
                float hue, sat, val;
                RgbToHsv(a, hue, sat, val);
                // The shift is in turns, so 0.5 gives the opposite hue; HsvToRgb wraps the sum.
                HsvToRgb(hue + p[0], sat, val, o);
                o[3] = a[3];
                break;
            }
            default:
                // The image keeps the zeros it was created with.
                break;
            }
        }
}

// Reads one image input through the lock callback into a float image at the output size.
void ReadImageInput(SubstanceHandle* h, uint32_t packageInput, Image& out)
{
    // An image that cannot be used stays at zero in all four channels, alpha included.
    std::fill(out.pixels.begin(), out.pixels.end(), 0.0f);
    unsigned handleIndex = 0;
    // The callbacks expect the handle's numbering, so the package index is translated back.
    for (unsigned i = 0; i < h->visibleInputs.size(); ++i)
        if (h->visibleInputs[i] == packageInput)
            handleIndex = i;
    SubstanceTextureInput& record = h->imageRecords[packageInput];
    // The callback may fill in the record, so its fields are read after this call. It gets the
    // stored record itself, and what it writes there is still present at the next start.
    if (h->context->imageLock != nullptr)
        h->context->imageLock(h, nullptr, handleIndex, nullptr, &record);
    const uint32_t iw = record.level0Width, ih = record.level0Height;
    const uint8_t* pixels = static_cast<const uint8_t*>(record.mTexture.buffer);
    const uint8_t format = record.pixelFormat;
    // Other formats, empty images and oversized sides are left black. The buffer is read as
    // tightly packed rows of iw pixels and must hold all ih of them.
    if (pixels != nullptr && iw != 0 && ih != 0 && iw <= kMaxImageInputSide && ih <= kMaxImageInputSide &&
        (format == kSubstancePixelRGBA8 || format == kSubstancePixelRGBA16 || format == kSubstancePixelL8))
        for (uint32_t y = 0; y < out.height; ++y)
            for (uint32_t x = 0; x < out.width; ++x)
            {
                // Nearest pixel to the lower side, with a 64-bit product. It stays inside the
                // source: for 100 pixels read into 256, x = 255 gives 25500 / 256 = 99.
                const size_t sx = size_t(uint64_t(x) * iw / out.width), sy = size_t(uint64_t(y) * ih / out.height);
                const size_t index = sy * iw + sx;
                float* o = out.At(x, y);
                if (format == kSubstancePixelRGBA8)
                    for (int c = 0; c < 4; ++c)
                        o[c] = float(pixels[index * 4 + size_t(c)]) / 255.0f;
                else if (format == kSubstancePixelL8)
                {
                    o[0] = o[1] = o[2] = float(pixels[index]) / 255.0f;
                    o[3] = 1.0f;
                }
                else
                    for (int c = 0; c < 4; ++c)
                    {
                        uint16_t s;
                        // The buffer need not be aligned for 16-bit reads; the samples are taken
                        // in the machine's byte order.
                        std::memcpy(&s, pixels + (index * 4 + size_t(c)) * 2, 2);
                        o[c] = float(s) / 65535.0f;
                    }
            }
    // Called even when the pixels were not usable, so that a lock taken above is given back.
    if (h->context->imageUnlock != nullptr)
        h->context->imageUnlock(h, nullptr, handleIndex, nullptr, &record);
}

// Rounds to the nearest step: 0.5 gives 128, and values outside 0 to 1 end at 0 or 255.
uint8_t ToByte(float v) { return uint8_t(std::floor(Clamp01(v) * 255.0f + 0.5f)); }

// Counts the levels down to 1×1, the shorter side staying at 1 once it gets there: 8×2, 4×1, 2×1,
// 1×1 make 4.
unsigned FullChain(uint32_t w, uint32_t h)
{
    unsigned levels = 1;
    while (w > 1 || h > 1)
    {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++levels;
    }
    return levels;
}

// The default path returns null on failure instead of throwing, which the start turns into an
// error code. Its alignment of 16 must match the one in Release.
void* Allocate(SubstanceContext* context, size_t size)
{
    if (context->allocate != nullptr)
        return context->allocate(size, 16);
    return ::operator new(size, std::align_val_t(16), std::nothrow);
}

void Release(SubstanceContext* context, void* pointer)
{
    if (pointer == nullptr)
        return;
    if (context->release != nullptr)
        context->release(pointer);
    else
        ::operator delete(pointer, std::align_val_t(16));
}

// Buffers the caller has taken are no longer in the map and are not touched.
void DropResults(SubstanceHandle* h)
{
    for (auto& entry : h->results)
        Release(h->context, entry.second.buffer);
    h->results.clear();
}

// Returns -1 for an unknown id. The start uses the result as an index directly, relying on
// substanceHandlePushOutputs having checked the pushed ids.
int FindOutputIndex(const SubstanceHandle* h, uint32_t id)
{
    for (size_t i = 0; i < h->package.outputs.size(); ++i)
        if (h->package.outputs[i].id == id)
            return int(i);
    return -1;
}
} // namespace

unsigned substanceContextInit(SubstanceContext** out, void* userData, unsigned version, unsigned)
{
    if (out == nullptr)
        return kSubstanceInvalidArgument;
    *out = nullptr;
    // *out is already null here, so a refused call leaves no stale pointer with the caller.
    if (version != 0x10003)
        return kSubstanceInvalidArgument;
    *out = new SubstanceContext();
    (*out)->userData = userData;
    return kSubstanceOk;
}

// Release the context's handles first: freeing their results goes through the context.
unsigned substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    delete context;
    return kSubstanceOk;
}

// The kind decides which function type the pointer is cast back to, so the two must match. Null
// removes a callback.
unsigned substanceContextSetCallback(SubstanceContext* context, unsigned kind, void* callback)
{
    if (context == nullptr)
        return kSubstanceInvalidArgument;
    switch (kind)
    {
    case kSubstanceCallbackOutputCompleted:
        context->outputCompleted = reinterpret_cast<SubstanceOutputCompletedCallback>(callback);
        return kSubstanceOk;
    case kSubstanceCallbackOverBudget:
        context->overBudget = reinterpret_cast<SubstanceOverBudgetCallback>(callback);
        return kSubstanceOk;
    case kSubstanceCallbackMalloc:
        context->allocate = reinterpret_cast<SubstanceMallocCallback>(callback);
        return kSubstanceOk;
    case kSubstanceCallbackFree:
        context->release = reinterpret_cast<SubstanceFreeCallback>(callback);
        return kSubstanceOk;
    case kSubstanceCallbackInputImageLock:
        context->imageLock = reinterpret_cast<SubstanceInputImageCallback>(callback);
        return kSubstanceOk;
    case kSubstanceCallbackInputImageUnlock:
        context->imageUnlock = reinterpret_cast<SubstanceInputImageCallback>(callback);
        return kSubstanceOk;
    default:
        return kSubstanceInvalidArgument;
    }
}

void* substanceContextGetUserData(SubstanceContext* context) { return context != nullptr ? context->userData : nullptr; }

unsigned substanceHandleInit(SubstanceHandle** out, SubstanceContext* context, const void* linkedData, size_t size, void*)
{
    if (out == nullptr || context == nullptr || linkedData == nullptr)
        return kSubstanceInvalidArgument;
    *out = nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(linkedData);
    if (size == 0)
    {
        // Data kept elsewhere (a block linked earlier): its header gives its size.
        if (std::memcmp(bytes, "VSBS", 4) != 0)
            return kSubstanceInvalidData;
        // The total size is stored at byte 8 of the header, so a caller passing size 0 must supply
        // at least 12 readable bytes.
        uint32_t total;
        std::memcpy(&total, bytes + 8, 4);
        size = total;
    }
    auto* handle = new SubstanceHandle();
    // A header that states size 0 is refused as well.
    if (size == 0 || !ReadPackage(bytes, size, handle->package))
    {
        delete handle;
        return kSubstanceInvalidData;
    }
    handle->context = context;
    const size_t inputCount = handle->package.inputs.size();
    handle->values.resize(inputCount);
    handle->imageRecords.assign(inputCount, SubstanceTextureInput{});
    for (uint32_t i = 0; i < inputCount; ++i)
    {
        const Input& input = handle->package.inputs[i];
        // Starting from the package's defaults lets a handle run with no input pushed.
        for (int c = 0; c < 4; ++c)
            handle->values[i][size_t(c)] = input.defaults[c];
        // Callers see these inputs numbered without gaps: if input 0 of three is constant, the
        // caller's index 0 means package input 1.
        if (!input.constant)
            handle->visibleInputs.push_back(i);
    }
    *out = handle;
    return kSubstanceOk;
}

unsigned substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceInvalidArgument;
    DropResults(handle);
    delete handle;
    return kSubstanceOk;
}

SubstanceContext* substanceHandleGetContext(SubstanceHandle* handle) { return handle != nullptr ? handle->context : nullptr; }

unsigned substanceHandlePushSetInput(SubstanceHandle* h, unsigned flags, unsigned inputIndex, unsigned inputType,
                                     const void* value, void*)
{
    if (h == nullptr)
        return kSubstanceInvalidArgument;
    if (inputIndex >= h->visibleInputs.size())
        return kSubstanceIndexOutOfRange;
    const uint32_t input = h->visibleInputs[inputIndex];
    if (inputType != h->package.inputs[input].type)
        return kSubstanceTypeMismatch;
    // A hint is checked for index and type but stores nothing, and its value may be null.
    if (flags == kSubstanceInputHint)
        return kSubstanceOk;
    if (flags != kSubstanceInputValue || value == nullptr)
        return kSubstanceInvalidArgument;
    if (inputType == kSubstanceInputImage)
    {
        // Copies the record, not the pixels, so the buffer it points to must stay valid until a
        // start has read it, unless the lock callback supplies another.
        std::memcpy(&h->imageRecords[input], value, sizeof(SubstanceTextureInput));
        return kSubstanceOk;
    }
    uint32_t bits[4];
    // Sixteen bytes are read whatever the type, so the caller must supply four components even for
    // a scalar.
    std::memcpy(bits, value, sizeof(bits));
    if (inputType <= kSubstanceInputFloat4)
        for (uint32_t b : bits)
        {
            float f;
            std::memcpy(&f, &b, 4);
            // Checked before anything is stored, so a refused value leaves the former one in
            // place.
            if (!std::isfinite(f))
                return kSubstanceInvalidArgument;
        }
    for (int c = 0; c < 4; ++c)
        h->values[input][size_t(c)] = bits[c];
    return kSubstanceOk;
}

unsigned substanceHandlePushOutputs(SubstanceHandle* h, unsigned flags, const uint32_t* ids, unsigned count, void*)
{
    if (h == nullptr || (ids == nullptr && count != 0))
        return kSubstanceInvalidArgument;
    if (flags != kSubstanceOutputsCompute && flags != kSubstanceOutputsHint)
        return kSubstanceInvalidArgument;
    // All ids are checked before any is queued, so one unknown id queues none of them.
    for (unsigned i = 0; i < count; ++i)
        if (FindOutputIndex(h, ids[i]) < 0)
            return kSubstanceNotFound;
    if (flags == kSubstanceOutputsCompute)
        h->pushedOutputs.insert(ids, ids + count);
    return kSubstanceOk;
}

unsigned substanceHandleSpecifyDesc(SubstanceHandle* h, unsigned, const SubstanceHardResources* resources, void*, unsigned)
{
    if (h == nullptr || resources == nullptr)
        return kSubstanceInvalidArgument;
    uint64_t budget;
    // Copied out because the bytes need not be aligned for a 64-bit read.
    std::memcpy(&budget, resources->bytes + 72, 8);
    h->budget = budget;
    return kSubstanceOk;
}

// Set once the start has passed its size limit; a start that ends earlier leaves the former
// figure.
uint64_t substanceHandleGetLastWorkingMemory(SubstanceHandle* h) { return h != nullptr ? h->lastWorkingMemory : 0; }

// Runs to the end within the call, callbacks included. Results of an earlier start that were not
// taken are freed first, even when nothing is pushed.
unsigned substanceHandleStart(SubstanceHandle* h, unsigned)
{
    if (h == nullptr)
        return kSubstanceInvalidArgument;
    DropResults(h);
    if (h->pushedOutputs.empty())
        return kSubstanceOk;
    // The queue is emptied before the work, so a start that fails does not repeat it, and ids
    // pushed from a callback wait for the next start. A moved-from set has no specified content,
    // hence the clear.
    const std::set<uint32_t> pushed = std::move(h->pushedOutputs);
    h->pushedOutputs.clear();

    // Sizes are given as powers of two: 9 means 512 pixels and the fallback 8 means 256. The clamp
    // keeps the shift below in range; a negative value gives one pixel.
    const uint32_t widthLog2 = uint32_t(std::min<int32_t>(std::max<int32_t>(IntValueNamed(h, "$outputsize", 0, 8), 0), kMaxSizeLog2));
    const uint32_t heightLog2 = uint32_t(std::min<int32_t>(std::max<int32_t>(IntValueNamed(h, "$outputsize", 1, 8), 0), kMaxSizeLog2));
    const uint32_t width = 1u << widthLog2, height = 1u << heightLog2;
    const int32_t seed = IntValueNamed(h, "$randomseed", 0, 0);

    // The nodes the pushed outputs need, with the plain outputs their shuffles read.
    const Package& package = h->package;
    std::vector<bool> needed(package.nodes.size(), false);
    std::vector<uint32_t> stack;
    auto needOutput = [&](const Output& output) {
        if (!output.shuffled)
            stack.push_back(output.node);
        else
            for (const SubstanceShuffleChannel& c : output.shuffle.channels)
                stack.push_back(package.outputs[size_t(FindOutputIndex(h, c.outputId))].node);
    };
    for (uint32_t id : pushed)
        needOutput(package.outputs[size_t(FindOutputIndex(h, id))]);
    // Walks back from the outputs to everything they depend on. A node reached by several paths is
    // expanded once, and an explicit stack keeps deep graphs off the call stack.
    while (!stack.empty())
    {
        const uint32_t n = stack.back();
        stack.pop_back();
        if (needed[n])
            continue;
        needed[n] = true;
        const Node& node = package.nodes[n];
        for (unsigned a = 0; a < OpArgCount(node.op); ++a)
            stack.push_back(node.args[a]);
    }
    uint64_t neededCount = 0;
    for (bool b : needed)
        neededCount += b ? 1 : 0;
    // Tested before any image is allocated. At 1024×1024 sixteen nodes just fit and seventeen do
    // not.
    if (neededCount * width * height > kMaxPixelNodes)
        return kSubstanceLimitReached;
    // Four floats make 16 bytes a pixel: three nodes at 256×256 take 3,145,728 bytes. The 8-bit
    // results are not counted.
    h->lastWorkingMemory = neededCount * width * height * 16;
    // The callback is a notice; the computation goes on whatever it does.
    if (h->budget != 0 && h->lastWorkingMemory > h->budget && h->context->overBudget != nullptr)
        h->context->overBudget(h);

    std::vector<Image> images(package.nodes.size());
    // Index order is the order of evaluation, so a node's arguments must have lower indices than
    // the node. All needed images stay alive until the end, as the outputs read them afterwards.
    for (size_t n = 0; n < package.nodes.size(); ++n)
    {
        if (!needed[n])
            continue;
        Image& image = images[n];
        image.width = width;
        image.height = height;
        image.pixels.assign(size_t(width) * height * 4, 0.0f);
        const Node& node = package.nodes[n];
        // Here the first parameter's plain value is itself the package index of the image input,
        // so it is not looked up through ParamValue.
        if (node.op == kOpImage)
            ReadImageInput(h, uint32_t(node.params[0].value), image);
        else
            Evaluate(h, node, images, image, seed);
    }

    // An output whose buffer cannot be allocated is skipped; the others are still delivered,
    // though the call then returns the error.
    unsigned result = kSubstanceOk;
    for (uint32_t id : pushed)
    {
        const int index = FindOutputIndex(h, id);
        const Output& output = package.outputs[size_t(index)];
        const unsigned fullChain = FullChain(width, height);
        // 0 asks for the full chain, and a larger count than the size allows is cut to it.
        const unsigned mips = output.mipmaps == 0 ? fullChain : std::min<unsigned>(output.mipmaps, fullChain);
        // One block holds the levels one after another: 4×2 with three levels takes 32 + 8 + 4 =
        // 44 bytes.
        size_t bytes = 0;
        for (unsigned level = 0; level < mips; ++level)
            bytes += size_t(std::max(1u, width >> level)) * std::max(1u, height >> level) * 4;
        uint8_t* pixels = static_cast<uint8_t*>(Allocate(h->context, bytes));
        if (pixels == nullptr)
        {
            result = kSubstanceOutOfMemory;
            continue;
        }
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                uint8_t* o = pixels + (size_t(y) * width + x) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    float v;
                    if (!output.shuffled)
                        v = images[output.node].At(x, y)[c];
                    else
                    {
                        const SubstanceShuffleChannel& ch = output.shuffle.channels[c];
                        const Output& source = package.outputs[size_t(FindOutputIndex(h, ch.outputId))];
                        // Each channel can come from a different output. Scale and offset apply
                        // before rounding to bytes, so scale -1 with offset 1 inverts: 0.25
                        // becomes 0.75.
                        v = images[source.node].At(x, y)[ch.channel] * ch.scale + ch.offset;
                    }
                    o[c] = ToByte(v);
                }
            }
        // Each further level is the 2×2 box average of the one above, rounded.
        uint8_t* previous = pixels;
        uint32_t pw = width, ph = height;
        for (unsigned level = 1; level < mips; ++level)
        {
            // Starts right behind the previous level, as the size sum above laid out.
            uint8_t* next = previous + size_t(pw) * ph * 4;
            const uint32_t nw = std::max(1u, pw / 2), nh = std::max(1u, ph / 2);
            for (uint32_t y = 0; y < nh; ++y)
                for (uint32_t x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        // Once a side is down to 1 there is no second pixel, so the limit takes
                        // the same one twice and the division by 4 still holds.
                        const uint32_t x0 = std::min(pw - 1, x * 2), x1 = std::min(pw - 1, x * 2 + 1);
                        const uint32_t y0 = std::min(ph - 1, y * 2), y1 = std::min(ph - 1, y * 2 + 1);
                        const unsigned sum = previous[(size_t(y0) * pw + x0) * 4 + size_t(c)] +
                                             previous[(size_t(y0) * pw + x1) * 4 + size_t(c)] +
                                             previous[(size_t(y1) * pw + x0) * 4 + size_t(c)] +
                                             previous[(size_t(y1) * pw + x1) * 4 + size_t(c)];
                        // Adding 2 rounds to the nearest: 10, 11, 11, 11 sum to 43 and give 11.
                        next[(size_t(y) * nw + x) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
                    }
            previous = next;
            pw = nw;
            ph = nh;
        }
        SubstanceTexture texture{};
        texture.buffer = pixels;
        texture.level0Width = uint16_t(width);
        texture.level0Height = uint16_t(height);
        texture.pixelFormat = output.pixelFormat;
        texture.channelsOrder = 0;
        texture.mipmapCount = uint8_t(mips);
        // Stored before the callback runs, so the callback can take the texture at once. It gets
        // the output's index, not its id.
        h->results[id] = texture;
        if (h->context->outputCompleted != nullptr)
            h->context->outputCompleted(h, unsigned(index), nullptr);
    }
    return result;
}

// Drops queued outputs and results not yet taken; the input values stay.
unsigned substanceHandleFlush(SubstanceHandle* h)
{
    if (h == nullptr)
        return kSubstanceInvalidArgument;
    DropResults(h);
    h->pushedOutputs.clear();
    return kSubstanceOk;
}

unsigned substanceHandleGetOutputDesc(SubstanceHandle* h, unsigned outputIndex, SubstanceOutputDesc* out)
{
    if (h == nullptr || out == nullptr)
        return kSubstanceInvalidArgument;
    if (outputIndex >= h->package.outputs.size())
        return kSubstanceIndexOutOfRange;
    const Output& output = h->package.outputs[outputIndex];
    *out = SubstanceOutputDesc{};
    out->outputId = output.id;
    out->pixelFormat = output.pixelFormat;
    // The count as the package declares it, so 0 stands for a full chain here; the finished
    // texture carries the real number.
    out->mipmapCount = output.mipmaps;
    return kSubstanceOk;
}

// Hands over one finished output, found by id or by index.
unsigned substanceHandleGetOutputs(SubstanceHandle* h, unsigned mode, uint32_t idOrIndex, unsigned count, SubstanceTexture* out)
{
    if (h == nullptr || out == nullptr || count != 1)
        return kSubstanceInvalidArgument;
    uint32_t id = idOrIndex;
    if (mode == kSubstanceOutputsByIndex)
    {
        if (idOrIndex >= h->package.outputs.size())
            return kSubstanceIndexOutOfRange;
        id = h->package.outputs[idOrIndex].id;
    }
    else if (mode != kSubstanceOutputsById)
        return kSubstanceInvalidArgument;
    auto found = h->results.find(id);
    if (found == h->results.end())
        return kSubstanceNotFound;
    *out = found->second;
    // The buffer now belongs to the caller, who must free it by the means matching the context's
    // allocator. Asking again for the same output gives not found until another start computes it.
    h->results.erase(found);
    return kSubstanceOk;
}

unsigned substanceHandleGetInputDesc(SubstanceHandle* h, unsigned inputIndex, SubstanceInputDesc* out)
{
    if (h == nullptr || out == nullptr)
        return kSubstanceInvalidArgument;
    if (inputIndex >= h->visibleInputs.size())
        return kSubstanceIndexOutOfRange;
    const Input& input = h->package.inputs[h->visibleInputs[inputIndex]];
    out->inputId = input.id;
    out->inputType = input.type;
    // Points into the handle's package, so the name is valid until the handle is released.
    out->identifier = input.name.c_str();
    return kSubstanceOk;
}
