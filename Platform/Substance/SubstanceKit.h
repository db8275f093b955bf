// The procedural-texture kit: packages (small node graphs), the linker that turns pushed packages into linked
// data, and the render engine that computes outputs from linked data. Every call returns 0 on success.
// Pixels are a pure function of the linked data, the pushed input values and the seed input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Result codes.
enum SubstanceResult : unsigned
{
    kSubstanceOk = 0,
    kSubstanceInvalidArgument = 1,
    kSubstanceInvalidData = 2,
    kSubstanceIndexOutOfRange = 3,
    kSubstanceTypeMismatch = 4,
    kSubstanceOutOfMemory = 5,
    kSubstanceNotFound = 6,
    kSubstanceLimitReached = 7,
    kSubstanceBusy = 8,
};

// Kit pixel formats: 0 and 7 are 8-bit RGBA (7 is meant for compression by the caller), 16 is 16-bit RGBA.
enum SubstancePixelFormat : uint8_t
{
    kSubstancePixelRGBA8 = 0,
    kSubstancePixelL8 = 1,
    kSubstancePixelRGBA8ToCompress = 7,
    kSubstancePixelRGBA16 = 16,
};

// Input types of a package (the engine's internal types): 0-3 float1-4, 4 int1, 5 image, 8-10 int2-4.
enum SubstanceInputType : uint8_t
{
    kSubstanceInputFloat1 = 0,
    kSubstanceInputFloat2 = 1,
    kSubstanceInputFloat3 = 2,
    kSubstanceInputFloat4 = 3,
    kSubstanceInputInt1 = 4,
    kSubstanceInputImage = 5,
    kSubstanceInputInt2 = 8,
    kSubstanceInputInt3 = 9,
    kSubstanceInputInt4 = 10,
};

// One output image: pixels (owned by whoever got them), the top level's size, format, channel order and
// mip count (0 = full chain).
struct SubstanceTexture
{
    void* buffer;
    uint16_t level0Width;
    uint16_t level0Height;
    uint8_t pixelFormat;
    uint8_t channelsOrder;
    uint8_t mipmapCount;
    uint8_t spare;
};
static_assert(sizeof(SubstanceTexture) == 16, "the texture record is 16 bytes");

// An image input, filled by the caller in the input-image-lock callback.
struct SubstanceTextureInput
{
    SubstanceTexture mTexture;
    uint32_t level0Width;
    uint32_t level0Height;
    uint8_t pixelFormat;
    uint8_t mipmapCount;
    uint8_t pad[6];
};
static_assert(sizeof(SubstanceTextureInput) == 32, "the texture-input record is 32 bytes");

struct SubstanceOutputDesc
{
    uint32_t outputId;
    uint8_t pixelFormat;
    uint8_t mipmapCount;
    uint8_t pad[2];
};

struct SubstanceInputDesc
{
    uint32_t inputId;
    uint32_t inputType;
    // Valid while the handle lives.
    const char* identifier;
};

// The hardware-resources block (112 bytes): bytes 4-35 one use byte per processor, bytes 72-79 the memory
// budget in bytes (0 = no limit).
struct SubstanceHardResources
{
    uint8_t bytes[112];
};

struct SubstanceContext;
struct SubstanceHandle;
struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;

// Render-context callback kinds and their signatures.
enum SubstanceCallbackKind : unsigned
{
    kSubstanceCallbackOutputCompleted = 2, // void (SubstanceHandle*, unsigned outputIndex, void* jobUserData)
    kSubstanceCallbackOverBudget = 3,      // void (SubstanceHandle*)
    kSubstanceCallbackMalloc = 5,          // void* (size_t size, unsigned alignment)
    kSubstanceCallbackFree = 6,            // void (void* pointer)
    kSubstanceCallbackInputImageLock = 9,  // void (SubstanceHandle*, void*, unsigned inputIndex, void*, SubstanceTextureInput*)
    kSubstanceCallbackInputImageUnlock = 10, // void (SubstanceHandle*, void*, unsigned inputIndex, void*, SubstanceTextureInput*)
};
using SubstanceOutputCompletedCallback = void (*)(SubstanceHandle*, unsigned, void*);
using SubstanceOverBudgetCallback = void (*)(SubstanceHandle*);
using SubstanceMallocCallback = void* (*)(size_t, unsigned);
using SubstanceFreeCallback = void (*)(void*);
using SubstanceInputImageCallback = void (*)(SubstanceHandle*, void*, unsigned, void*, SubstanceTextureInput*);

// Render context. The version must be 0x10003.
unsigned substanceContextInit(SubstanceContext** out, void* userData, unsigned version, unsigned reserved);
unsigned substanceContextRelease(SubstanceContext* context);
unsigned substanceContextSetCallback(SubstanceContext* context, unsigned kind, void* callback);
void* substanceContextGetUserData(SubstanceContext* context);

// Handle over linked data; size 0 means the data is kept elsewhere and its size is read from the data itself.
unsigned substanceHandleInit(SubstanceHandle** out, SubstanceContext* context, const void* linkedData, size_t size,
                             void* reserved);
unsigned substanceHandleRelease(SubstanceHandle* handle);
SubstanceContext* substanceHandleGetContext(SubstanceHandle* handle);

enum : unsigned
{
    kSubstanceInputValue = 0,
    kSubstanceInputHint = 2048,
    kSubstanceOutputsCompute = 2,
    kSubstanceOutputsHint = 2050,
};
// Pushes an input value (flags 0) or a hint (2048, no value). Float types take floats, integer types int32,
// images a SubstanceTextureInput (its pixels are asked for through the lock callback during the start).
unsigned substanceHandlePushSetInput(SubstanceHandle* handle, unsigned flags, unsigned inputIndex, unsigned inputType,
                                     const void* value, void* reserved);
unsigned substanceHandlePushOutputs(SubstanceHandle* handle, unsigned flags, const uint32_t* outputIds, unsigned count,
                                    void* reserved);
// Computes the pushed outputs; returns after every output-completed callback has run.
unsigned substanceHandleStart(SubstanceHandle* handle, unsigned flags);
// Closes a start, or drops what was pushed when nothing is started.
unsigned substanceHandleFlush(SubstanceHandle* handle);
unsigned substanceHandleSpecifyDesc(SubstanceHandle* handle, unsigned flags, const SubstanceHardResources* resources,
                                    void* reserved, unsigned reserved2);
unsigned substanceHandleGetOutputDesc(SubstanceHandle* handle, unsigned outputIndex, SubstanceOutputDesc* out);
enum : unsigned
{
    kSubstanceOutputsByIndex = 1,
    kSubstanceOutputsById = 2,
};
// Hands over a computed output: the buffer comes from the malloc callback and belongs to the caller.
unsigned substanceHandleGetOutputs(SubstanceHandle* handle, unsigned mode, uint32_t idOrIndex, unsigned count,
                                   SubstanceTexture* out);
unsigned substanceHandleGetInputDesc(SubstanceHandle* handle, unsigned inputIndex, SubstanceInputDesc* out);
// The working memory the last start needed, in bytes.
uint64_t substanceHandleGetLastWorkingMemory(SubstanceHandle* handle);

// Linker. The version must be 0x10001, the platform 19.
enum : unsigned
{
    kSubstanceLinkerCallbackUIDCollision = 4, // void (unsigned kind 0 output / 1 input, uint32 oldId, uint32 newId)
};
using SubstanceLinkerCollisionCallback = void (*)(unsigned, uint32_t, uint32_t);
enum : unsigned
{
    Substance_Linker_Select_Select = 1,
    Substance_Linker_Select_UnselectAll = 2,
};
// A destination channel of a shuffled output: the source output (linked id), its channel (0-3) and, when
// the block's flag is 1, value = source × scale + offset.
struct SubstanceShuffleChannel
{
    uint32_t outputId;
    uint32_t channel;
    float scale;
    float offset;
};
struct SubstanceShuffleBlock
{
    SubstanceShuffleChannel channels[4];
    int32_t useLevels;
};
static_assert(sizeof(SubstanceShuffleBlock) == 68, "four 16-byte channel records and a flag");

unsigned substanceLinkerContextInit(SubstanceLinkerContext** out, unsigned version, unsigned platform);
unsigned substanceLinkerContextRelease(SubstanceLinkerContext* context);
unsigned substanceLinkerContextSetCallback(SubstanceLinkerContext* context, unsigned kind, void* callback);
unsigned substanceLinkerHandleInit(SubstanceLinkerHandle** out, SubstanceLinkerContext* context);
unsigned substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
unsigned substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* bytes, size_t size);
unsigned substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, unsigned mode, uint32_t outputId);
unsigned substanceLinkerHandleCreateOutputCompShuffle(SubstanceLinkerHandle* handle, uint32_t* newId,
                                                      unsigned pixelFormat, unsigned mipmaps, unsigned version,
                                                      const SubstanceShuffleBlock* block);
unsigned substanceLinkerHandleSetInputConstant(SubstanceLinkerHandle* handle, uint32_t inputId, const int32_t values[4]);
// The linked data stays owned by the linker handle until it is released.
unsigned substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** out, size_t* size);

// Package building (content tools and tests). A package is a list of inputs, nodes and outputs.
namespace SubstanceKit
{
enum NodeOp : uint8_t
{
    kOpConstant = 0,   // colour (p0, p1, p2, p3)
    kOpGradient = 1,   // v = (x + 0.5) / width, or (y + 0.5) / height when p0 = 1; grey v, alpha 1
    kOpNoise = 2,      // seeded value noise on a p0 x p0 lattice (wrapping); p1 is added to the seed
    kOpCells = 3,      // distance to the nearest seeded point of a p0 x p0 grid, in cells, capped at 1
    kOpBricks = 4,     // p0 rows, p1 bricks per row, mortar fraction p2: 1 on bricks, 0 in mortar
    kOpBlend = 5,      // a, b [, mask channel 0]: p0 mode (0 mix by p1 (× mask), 1 multiply, 2 add)
    kOpLevels = 6,     // a: RGB from [p0, p1] to [p2, p3], clamped; alpha kept
    kOpHeightToNormal = 7, // a: channel 0 as height, strength p0; tangent-space normal × 0.5 + 0.5, alpha 1
    kOpTile = 8,       // a repeated p0 × p1 times (nearest, wrapping)
    kOpHueShift = 9,   // a: hue turned by p0 turns; saturation and value kept
    kOpImage = 10,     // image input number p0 (package-local), nearest, wrapping; black when unset
    kOpCount = 11,
};

// A node parameter: a constant, or a component of an input.
struct Param
{
    bool fromInput = false;
    uint8_t component = 0;
    uint16_t input = 0;
    float value = 0.0f;
};

struct Input
{
    uint32_t id = 0;
    uint8_t type = kSubstanceInputFloat1;
    bool constant = false;
    // Floats for float types, int32 bits for integer types.
    uint32_t defaults[4] = {0, 0, 0, 0};
    std::string name;
};

struct Node
{
    uint8_t op = kOpConstant;
    uint32_t args[3] = {0, 0, 0};
    Param params[4];
};

struct Output
{
    uint32_t id = 0;
    bool shuffled = false;
    uint32_t node = 0;
    uint8_t pixelFormat = kSubstancePixelRGBA8;
    uint8_t mipmaps = 1;
    SubstanceShuffleBlock shuffle{};
};

struct Package
{
    std::vector<Input> inputs;
    std::vector<Node> nodes;
    std::vector<Output> outputs;
};

// Limits: every count read from bytes is checked against them before anything is allocated.
constexpr uint32_t kMaxInputs = 4096;
constexpr uint32_t kMaxNodes = 16384;
constexpr uint32_t kMaxOutputs = 4096;
constexpr uint32_t kMaxNameLength = 255;
constexpr uint32_t kMaxArgs = 3;
// Output sizes are 2^0 to 2^12 on each side.
constexpr uint32_t kMaxSizeLog2 = 12;

// The number of node arguments an op takes.
unsigned OpArgCount(uint8_t op);

std::vector<uint8_t> WritePackage(const Package& package);
// Reads and checks a package: magic, version, bounded counts, arguments naming earlier nodes, parameters
// naming existing inputs, image nodes naming image inputs, outputs naming nodes or earlier plain outputs,
// nothing left over. False (with the reason) on any fault.
bool ReadPackage(const uint8_t* bytes, size_t size, Package& out, std::string* error = nullptr);
// The byte count of a package or linked block whose header starts at bytes (0 when it is not one).
size_t PackageByteSize(const uint8_t* bytes, size_t available);
} // namespace SubstanceKit
