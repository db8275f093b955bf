// The occlusion kit: the engine hands it the baked visibility blob of a scene, byte for byte, and asks it which
// of the blob's static objects a camera can see and whether any other box may be visible behind them.
//
// A blob (little-endian) is "VOC1", then the counts of objects, gates and cells (u32 each), then per object its
// user index (u32), flags (u32, bit 0: it hides what is behind it) and box (minimum, maximum: 6 floats); per
// gate its user index and box; per cell (a view volume) its box, the count of its entries (u32) and per entry
// an object index (u32) and the gate it is seen through (i32, -1 for none). From a camera inside a cell the
// cell's objects are visible whose gate is open, within the camera's planes; the visible objects that hide
// what is behind them are drawn into a small depth buffer that other boxes are tested against. Anything
// malformed is refused at load. No allocation happens in a query. Any thread, one query per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace occlusion
{
struct Data;
struct Query;

// A null handle for bytes that are not a whole, consistent blob.
Data* LoadData(const uint8_t* bytes, size_t size);
// 0 when the data can be used; anything else (also for null) when it cannot.
int CheckData(const Data* data);
// The blob's length in bytes (0 for null), and its bytes.
size_t GetDataSize(const Data* data);
const uint8_t* GetDataBytes(const Data* data);
void ReleaseData(Data* data);

uint32_t GetObjectCount(const Data* data);
uint32_t GetGateCount(const Data* data);
uint32_t GetObjectUserIndex(const Data* data, uint32_t index);
uint32_t GetGateUserIndex(const Data* data, uint32_t index);
// (gate count + 31) / 32 words of 4 bytes.
size_t GetGateBitBufferSize(const Data* data);

constexpr size_t kQueryBufferSize = 102400;
// A query living in the caller's buffer of kQueryBufferSize bytes; null for a smaller buffer or null data.
Query* CreateQuery(void* buffer, size_t bufferSize, const Data* data);
// The query reads the gate states (bit i: gate i open) from the caller's buffer; null: every gate open.
void AttachGateBits(Query* query, const uint32_t* gateBits);
// Bits used instead of the attached ones for the next visibility queries; null removes the override.
void SetGateStateOverride(Query* query, const uint32_t* gateBits);
void DestroyQuery(Query* query);

struct Camera
{
    float worldToClip[16]; // column-major
    float position[3];
    float extraPlanes[16][4]; // planes beyond the view frustum (x, y, z, w; inside when dot >= 0)
    int extraPlaneCount = 0;
};
Camera SetupCamera(const float worldToClip[16], const float position[3], const float (*extraPlanes)[4],
                   int extraPlaneCount);

constexpr int kDepthBufferSize = 64;
// What one visibility query leaves: the visible object indices (in the caller's array) and the depth buffer.
struct Visibility
{
    int32_t* objectIndices = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    float worldToClip[16] = {};
    float depth[kDepthBufferSize * kDepthBufferSize] = {};
};

constexpr int kStatusOK = 0;
constexpr int kStatusOutsideData = 5;
// Fills the visibility for the camera: kStatusOutsideData when the camera is in no cell.
int QueryPortalVisibility(Query* query, uint32_t flags, Visibility& visibility, const Camera& camera);
// Non-zero when the box may be visible: some part of it on screen in front of the camera is not behind the
// depth buffer's occluders (boxes reaching behind the camera always may be).
int TestOcclusionBuffer(const Visibility& visibility, const float boxMin[3], const float boxMax[3]);

// Keeps in the index list (indices into `spheres`: centre x, y, z and radius) the spheres that may touch what
// the camera sees: their box passes the occlusion buffer. Indices outside the sphere array are dropped.
// Returns the new count, at most the capacity.
int QuerySphereVisibility(const Visibility& visibility, int32_t* indices, int count, int capacity,
                          const float (*spheres)[4], int sphereCount);

// The casters whose shadow, thrown away from a directional light, can fall on what the camera sees: the
// static objects the visibility lists and the camera-visible dynamic boxes are the receivers. A box casts
// onto a receiver when moving it along -toLight meets the receiver. Static results are object indices of the
// data, dynamic ones indices into `boxes` (minimum and maximum corners); both ascending, cut at capacity.
struct ShadowCasterResult
{
    int32_t* staticIndices = nullptr;
    int32_t staticCapacity = 0;
    int32_t staticCount = 0;
    int32_t* dynamicIndices = nullptr;
    int32_t dynamicCapacity = 0;
    int32_t dynamicCount = 0;
};
void QueryShadowCasters(const Query* query, const Visibility& visibility, const float toLight[3],
                        const float (*boxes)[2][3], int boxCount, const int32_t* visibleBoxes, int visibleBoxCount,
                        ShadowCasterResult& result);

// Writes a blob (the offline bake's output; tests and tools make data with it).
struct BakeObject
{
    uint32_t userIndex = 0;
    bool occluder = false;
    float min[3] = {}, max[3] = {};
};
struct BakeGate
{
    uint32_t userIndex = 0;
    float min[3] = {}, max[3] = {};
};
struct BakeEntry
{
    uint32_t object = 0;
    int32_t gate = -1;
};
struct BakeCell
{
    float min[3] = {}, max[3] = {};
    std::vector<BakeEntry> entries;
};
std::vector<uint8_t> WriteData(const std::vector<BakeObject>& objects, const std::vector<BakeGate>& gates,
                               const std::vector<BakeCell>& cells);
} // namespace occlusion
