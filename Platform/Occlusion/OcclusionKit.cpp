// The occlusion kit: blob reading and writing, queries, camera visibility and the occlusion buffer.
#include "Platform/Occlusion/OcclusionKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace occlusion
{
namespace
{
// The first four bytes of a blob. WriteData puts them first and LoadData refuses a blob that
// starts otherwise.
constexpr uint8_t kMagic[4] = {'V', 'O', 'C', '1'};
// The visited-object bits of a query live in its buffer beside it.
constexpr size_t kSeenBitsBytes = 65536;
// One bit per object: 65536 bytes give 524288 objects. LoadData refuses more, so a query's seen
// bits can be indexed by object without a further range check.
constexpr uint32_t kMaxObjects = kSeenBitsBytes * 8;
constexpr uint32_t kOccluderFlag = 1u;

// Axis-aligned bounds with both faces included. Boxes read from a blob are finite and have min <=
// max on each axis; a flat box with min equal to max is accepted.
struct Box
{
    float min[3], max[3];
};

// One object that a cell can see. gate is an index into the gate arrays, or -1 when the object is
// seen through no gate; LoadData checks both indices, so queries use them directly.
struct Entry
{
    uint32_t object;
    int32_t gate;
};

// A region of camera positions. Its entries are the entryCount consecutive elements of
// Data::entries starting at firstEntry.
struct Cell
{
    Box box;
    uint32_t firstEntry, entryCount;
};

// Forward-only cursor over little-endian bytes it doesn't own. A read returns false at the first
// shortfall or bad value, so calls can be chained with &&.
class Reader
{
public:
    Reader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    bool U32(uint32_t& out)
    {
        // m_At never passes m_Size, so the subtraction can't wrap, which a test such as m_At + 4 >
        // m_Size could do near the top of size_t.
        if (m_Size - m_At < 4)
            return false;
        out = uint32_t(m_Bytes[m_At]) | (uint32_t(m_Bytes[m_At + 1]) << 8) | (uint32_t(m_Bytes[m_At + 2]) << 16) |
              (uint32_t(m_Bytes[m_At + 3]) << 24);
        m_At += 4;
        return true;
    }
    bool F32(float& out)
    {
        // Reads the bit pattern first, then copies it into the float. Infinities and NaN count as
        // failures, which the min/max comparison in BoxOf depends on, since a comparison with NaN
        // is false and would let the box through.
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        std::memcpy(&out, &bits, 4);
        return std::isfinite(out);
    }
    bool BoxOf(Box& box)
    {
        for (float& v : box.min)
            if (!F32(v))
                return false;
        for (float& v : box.max)
            if (!F32(v))
                return false;
        for (int i = 0; i < 3; ++i)
            if (box.min[i] > box.max[i])
                return false;
        return true;
    }
    size_t Remaining() const { return m_Size - m_At; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_At = 0;
};

// Writes the low byte first whatever the machine's byte order, matching Reader::U32: 0x01020304
// becomes 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}
void PutBox(std::vector<uint8_t>& out, const float min[3], const float max[3])
{
    for (int i = 0; i < 3; ++i)
        PutF32(out, min[i]);
    for (int i = 0; i < 3; ++i)
        PutF32(out, max[i]);
}

// Points on a face count as inside, so a camera on the face shared by two cells lies in both;
// QueryPortalVisibility then takes the one stored first.
bool Contains(const Box& box, const float p[3])
{
    for (int i = 0; i < 3; ++i)
        if (p[i] < box.min[i] || p[i] > box.max[i])
            return false;
    return true;
}

// The clip-space planes of a column-major world-to-clip matrix: left, right, bottom, top, near, far.
void FrustumPlanes(const float m[16], float planes[6][4])
{
    // Each plane is the clip row w plus or minus the x, y or z row, so a point is inside when the
    // result is >= 0; the left plane is w + x >= 0. Near is w + z >= 0, for clip depth from -w to
    // w. The planes aren't normalised, because only the sign of the distance is used.
    const auto row = [&](int r, int c) { return m[c * 4 + r]; };
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            float* p = planes[axis * 2 + side];
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c)
                p[c] = row(3, c) + sign * row(axis, c);
        }
}

// False only when the whole box lies behind the plane, since the tested corner has the largest
// distance. With plane (1, 0, 0, -5) and a box spanning x 2 to 6, d is -5 + 6 = 1, so the box is
// kept. A box outside the frustum but behind no single plane also passes, which errs towards
// visible.
bool BoxInsidePlane(const Box& box, const float p[4])
{
    // The corner farthest along the normal.
    float d = p[3];
    for (int i = 0; i < 3; ++i)
        d += p[i] * (p[i] >= 0.0f ? box.max[i] : box.min[i]);
    return d >= 0.0f;
}

// Bits 0, 1 and 2 of the corner number choose max over min on x, y and z: corner 5 is (max x, min
// y, max z). The face table in RasterBox relies on this numbering.
void Corners(const Box& box, float out[8][3])
{
    for (int k = 0; k < 8; ++k)
    {
        out[k][0] = (k & 1) ? box.max[0] : box.min[0];
        out[k][1] = (k & 2) ? box.max[1] : box.min[1];
        out[k][2] = (k & 4) ? box.max[2] : box.min[2];
    }
}

void ToClip(const float m[16], const float p[3], float out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[0 * 4 + r] * p[0] + m[1 * 4 + r] * p[1] + m[2 * 4 + r] * p[2] + m[3 * 4 + r];
}

// Smallest clip w that may be divided by. Callers of ToScreen test each corner against it first.
constexpr float kMinW = 1e-5f;

// Screen position (pixels) and depth of a clip-space point.
struct ScreenPoint
{
    float x, y, z;
};
// Maps clip x and y from -w..w to 0..kDepthBufferSize, so the centre of the view lands at half the
// size; row 0 is at y = -w. Depth stays in -1..1, smaller being nearer.
ScreenPoint ToScreen(const float clip[4])
{
    const float n = float(kDepthBufferSize);
    return ScreenPoint{(clip[0] / clip[3] * 0.5f + 0.5f) * n, (clip[1] / clip[3] * 0.5f + 0.5f) * n, clip[2] / clip[3]};
}

// Writes the nearest depth of the triangle at every pixel whose centre it covers.
void RasterTriangle(float* depth, const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c)
{
    // Twice the signed area. The negated comparison drops degenerate triangles and also those
    // whose area is NaN, before anything is divided by it.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area) > 1e-12f))
        return;
    const int n = kDepthBufferSize;
    // The pixel range is clamped to the buffer, so a triangle wholly off screen gives an empty
    // loop.
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(n - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(n - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Barycentric weights. Dividing by the signed area makes them positive inside for
            // either winding, so faces need no consistent orientation. A weight of exactly 0
            // counts as covered, which leaves no gap along an edge shared by two triangles.
            const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f)
                continue;
            // Depth after the divide by w is linear across the screen, so plain interpolation is
            // exact here without perspective correction.
            const float z = w0 * a.z + w1 * b.z + w2 * c.z;
            float& stored = depth[y * n + x];
            stored = std::min(stored, z);
        }
}

// Draws a box's twelve triangles; a box reaching behind the camera is left out (it hides nothing for sure).
void RasterBox(float* depth, const float worldToClip[16], const Box& box)
{
    float corners[8][3];
    Corners(box, corners);
    ScreenPoint s[8];
    for (int k = 0; k < 8; ++k)
    {
        float clip[4];
        ToClip(worldToClip, corners[k], clip);
        // All corners are checked before any triangle is drawn, so a box is drawn whole or not at
        // all. Written as a negation, the test rejects NaN too.
        if (!(clip[3] > kMinW))
            return;
        s[k] = ToScreen(clip);
    }
    // Faces by corner bits: -x, +x, -y, +y, -z, +z.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Each face lists its corners around the perimeter, so the diagonal from the first to the
    // third splits it into two triangles that cover it once.
    for (const auto& f : kFaces)
    {
        RasterTriangle(depth, s[f[0]], s[f[1]], s[f[2]]);
        RasterTriangle(depth, s[f[0]], s[f[2]], s[f[3]]);
    }
}
} // namespace

// The decoded blob. The object arrays run in parallel by object index, as do the gate arrays, and
// bytes keeps a copy of the blob for GetDataBytes. LoadData fills it and nothing here changes it
// afterwards.
struct Data
{
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> objectUserIndices, objectFlags;
    std::vector<Box> objectBoxes;
    std::vector<uint32_t> gateUserIndices;
    std::vector<Box> gateBoxes;
    std::vector<Cell> cells;
    std::vector<Entry> entries;
};

// Lives in the caller's buffer and owns none of what it points to: the data and both bit arrays
// must outlive their use by a query. A null bit array means that none is set.
struct Query
{
    const Data* data = nullptr;
    const uint32_t* gateBits = nullptr;
    const uint32_t* overrideBits = nullptr;
    uint8_t* seen = nullptr; // kSeenBitsBytes, right after the query in its buffer
};

// Returns null unless the whole blob parses, so the other functions can trust the indices inside.
// The caller owns the result and frees it with ReleaseData; the input bytes are copied and needn't
// be kept.
Data* LoadData(const uint8_t* bytes, size_t size)
{
    // 16 bytes are the magic and the three counts, the smallest possible blob.
    if (bytes == nullptr || size < 16 || std::memcmp(bytes, kMagic, 4) != 0)
        return nullptr;
    Reader reader(bytes + 4, size - 4);
    uint32_t objects = 0, gates = 0, cells = 0;
    if (!reader.U32(objects) || !reader.U32(gates) || !reader.U32(cells))
        return nullptr;
    // Every record takes at least its fixed bytes: counts beyond what the blob can hold are refused before
    // anything is allocated for them.
    const uint64_t fixed = uint64_t(objects) * 32 + uint64_t(gates) * 28 + uint64_t(cells) * 28;
    // The sum is in 64 bits so that large counts can't wrap to a small one. Two objects, one gate
    // and one cell need 2 * 32 + 28 + 28 = 120 bytes after the counts.
    if (objects > kMaxObjects || fixed > reader.Remaining())
        return nullptr;
    Data* data = new (std::nothrow) Data;
    if (data == nullptr)
        return nullptr;
    bool ok = true;
    data->objectUserIndices.resize(objects);
    data->objectFlags.resize(objects);
    data->objectBoxes.resize(objects);
    for (uint32_t i = 0; ok && i < objects; ++i)
        ok = reader.U32(data->objectUserIndices[i]) && reader.U32(data->objectFlags[i]) &&
             reader.BoxOf(data->objectBoxes[i]);
    data->gateUserIndices.resize(gates);
    data->gateBoxes.resize(gates);
    for (uint32_t i = 0; ok && i < gates; ++i)
        ok = reader.U32(data->gateUserIndices[i]) && reader.BoxOf(data->gateBoxes[i]);
    data->cells.resize(cells);
    for (uint32_t i = 0; ok && i < cells; ++i)
    {
        Cell& cell = data->cells[i];
        uint32_t count = 0;
        // Entries take 8 bytes each and vary by cell, so the fixed-size check above couldn't
        // include them. Testing the count here bounds the loop and the growth of the entry list by
        // the blob's real size.
        ok = reader.BoxOf(cell.box) && reader.U32(count) && uint64_t(count) * 8 <= reader.Remaining();
        if (!ok)
            break;
        // Entries of all cells share one array. If the first cell has 3 entries and the second 2,
        // their firstEntry values are 0 and 3.
        cell.firstEntry = uint32_t(data->entries.size());
        cell.entryCount = count;
        for (uint32_t k = 0; ok && k < count; ++k)
        {
            Entry entry{};
            uint32_t gate = 0;
            // The gate is stored as unsigned, so 0xFFFFFFFF reads back as -1, no gate. Any other
            // negative value or an index past the gates fails the load.
            ok = reader.U32(entry.object) && reader.U32(gate);
            entry.gate = int32_t(gate);
            ok = ok && entry.object < objects && (entry.gate == -1 || (entry.gate >= 0 && uint32_t(entry.gate) < gates));
            data->entries.push_back(entry);
        }
    }
    // Left-over bytes are refused as well, so a blob's length must match its contents exactly.
    if (!ok || reader.Remaining() != 0)
    {
        delete data;
        return nullptr;
    }
    data->bytes.assign(bytes, bytes + size);
    return data;
}

// A non-null pointer is enough, because LoadData hands out only data that passed its checks.
int CheckData(const Data* data) { return data != nullptr ? 0 : 1; }
size_t GetDataSize(const Data* data) { return data != nullptr ? data->bytes.size() : 0; }
const uint8_t* GetDataBytes(const Data* data) { return data != nullptr ? data->bytes.data() : nullptr; }
void ReleaseData(Data* data) { delete data; }

uint32_t GetObjectCount(const Data* data) { return data != nullptr ? uint32_t(data->objectBoxes.size()) : 0; }
uint32_t GetGateCount(const Data* data) { return data != nullptr ? uint32_t(data->gateBoxes.size()) : 0; }
// Null data or an index out of range gives ~0u instead of reading past the array.
uint32_t GetObjectUserIndex(const Data* data, uint32_t index)
{
    return data != nullptr && index < data->objectUserIndices.size() ? data->objectUserIndices[index] : ~0u;
}
uint32_t GetGateUserIndex(const Data* data, uint32_t index)
{
    return data != nullptr && index < data->gateUserIndices.size() ? data->gateUserIndices[index] : ~0u;
}
// Whole 32-bit words, in bytes: 33 gates need (33 + 31) / 32 = 2 words, so 8 bytes. No gates or
// null data give 0.
size_t GetGateBitBufferSize(const Data* data) { return (size_t(GetGateCount(data)) + 31) / 32 * 4; }

// Builds the query inside the caller's buffer without allocating. Returns null for a null, short
// or misaligned buffer or null data. The seen bytes aren't cleared here; QueryPortalVisibility
// clears those it uses on each run. As it writes to them, one query can't serve two threads at
// once.
Query* CreateQuery(void* buffer, size_t bufferSize, const Data* data)
{
    static_assert(sizeof(Query) + kSeenBitsBytes <= kQueryBufferSize, "a query fits its buffer");
    if (buffer == nullptr || data == nullptr || bufferSize < kQueryBufferSize ||
        reinterpret_cast<uintptr_t>(buffer) % alignof(Query) != 0)
        return nullptr;
    Query* query = new (buffer) Query;
    query->data = data;
    query->seen = static_cast<uint8_t*>(buffer) + sizeof(Query);
    return query;
}

// Keeps the pointer, not a copy: later changes to the bits show in the next query. A set bit means
// the gate is open.
void AttachGateBits(Query* query, const uint32_t* gateBits)
{
    if (query != nullptr)
        query->gateBits = gateBits;
}

// While set, these bits replace the attached ones entirely rather than being merged with them;
// null goes back to the attached bits.
void SetGateStateOverride(Query* query, const uint32_t* gateBits)
{
    if (query != nullptr)
        query->overrideBits = gateBits;
}

// Only ends the object's lifetime. The memory belongs to the caller, who frees or reuses it.
void DestroyQuery(Query* query)
{
    if (query != nullptr)
        query->~Query();
}

// Copies everything, so the arguments needn't outlive the call. The plane count is clamped to
// 0..16, and extraPlanes isn't read when it is 0. Extra planes keep the side where the plane
// equation is >= 0, like the frustum's.
Camera SetupCamera(const float worldToClip[16], const float position[3], const float (*extraPlanes)[4],
                   int extraPlaneCount)
{
    Camera camera;
    std::memcpy(camera.worldToClip, worldToClip, sizeof(camera.worldToClip));
    std::memcpy(camera.position, position, sizeof(camera.position));
    camera.extraPlaneCount = std::clamp(extraPlaneCount, 0, 16);
    for (int i = 0; i < camera.extraPlaneCount; ++i)
        std::memcpy(camera.extraPlanes[i], extraPlanes[i], sizeof(camera.extraPlanes[i]));
    return camera;
}

// Lists the objects that the camera's cell can see through open gates and inside the frustum, and
// draws the occluders among them into the depth buffer. The list isn't thinned by that depth;
// callers do so with TestOcclusionBuffer.
int QueryPortalVisibility(Query* query, uint32_t, Visibility& visibility, const Camera& camera)
{
    // The result is reset before the early returns. Outside the data it therefore has no objects
    // and an infinitely far depth buffer that hides nothing.
    visibility.count = 0;
    std::memcpy(visibility.worldToClip, camera.worldToClip, sizeof(visibility.worldToClip));
    std::fill(std::begin(visibility.depth), std::end(visibility.depth), std::numeric_limits<float>::infinity());
    if (query == nullptr || query->data == nullptr)
        return kStatusOutsideData;
    const Data& data = *query->data;
    const Cell* cell = nullptr;
    for (const Cell& candidate : data.cells)
        if (Contains(candidate.box, camera.position))
        {
            cell = &candidate;
            break;
        }
    if (cell == nullptr)
        return kStatusOutsideData;
    float planes[6][4];
    FrustumPlanes(camera.worldToClip, planes);
    // With neither array set, bits is null and every gate counts as open.
    const uint32_t* bits = query->overrideBits != nullptr ? query->overrideBits : query->gateBits;
    const size_t objectCount = data.objectBoxes.size();
    // Only the bytes in use are cleared: 10 objects take 2 bytes. LoadData's object limit keeps
    // this within the buffer.
    std::memset(query->seen, 0, (objectCount + 7) / 8);
    for (uint32_t k = 0; k < cell->entryCount; ++k)
    {
        const Entry& entry = data.entries[cell->firstEntry + k];
        // Gate 37 is bit 5 of word 1. This test comes before the seen test, so an object listed
        // behind several gates is found as long as one of them is open.
        if (entry.gate >= 0 && bits != nullptr && (bits[entry.gate / 32] & (1u << (entry.gate % 32))) == 0)
            continue;
        uint8_t& seen = query->seen[entry.object / 8];
        const uint8_t bit = uint8_t(1u << (entry.object % 8));
        if ((seen & bit) != 0)
            continue;
        const Box& box = data.objectBoxes[entry.object];
        bool inside = true;
        for (int p = 0; inside && p < 6; ++p)
            inside = BoxInsidePlane(box, planes[p]);
        for (int p = 0; inside && p < camera.extraPlaneCount; ++p)
            inside = BoxInsidePlane(box, camera.extraPlanes[p]);
        if (!inside)
            continue;
        // Marked only once accepted, so a second entry for the same object neither lists nor draws
        // it again.
        seen |= bit;
        if ((data.objectFlags[entry.object] & kOccluderFlag) != 0)
            RasterBox(visibility.depth, camera.worldToClip, box);
        // Objects beyond the capacity are left out of the list, yet the loop goes on so that later
        // occluders still reach the depth buffer. A null list keeps count at 0.
        if (visibility.count < visibility.capacity && visibility.objectIndices != nullptr)
            visibility.objectIndices[visibility.count++] = int32_t(entry.object);
    }
    // Ascending object order, as the engine's node blocks are.
    std::sort(visibility.objectIndices, visibility.objectIndices + visibility.count);
    return kStatusOK;
}

// Returns 1 if the box may be visible, 0 if it is off screen or hidden at every pixel it might
// touch. The answer compares the box's nearest depth over its whole screen rectangle, so doubt
// falls on the side of visible.
int TestOcclusionBuffer(const Visibility& visibility, const float boxMin[3], const float boxMax[3])
{
    Box box;
    std::memcpy(box.min, boxMin, sizeof(box.min));
    std::memcpy(box.max, boxMax, sizeof(box.max));
    float corners[8][3];
    Corners(box, corners);
    float minX = std::numeric_limits<float>::infinity(), minY = minX, minZ = minX;
    float maxX = -minX, maxY = -minX;
    for (const auto& corner : corners)
    {
        float clip[4];
        ToClip(visibility.worldToClip, corner, clip);
        // A box that reaches the camera plane has no usable screen rectangle, so it is reported
        // visible.
        if (!(clip[3] > kMinW))
            return 1;
        const ScreenPoint s = ToScreen(clip);
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        minZ = std::min(minZ, s.z);
    }
    const int n = kDepthBufferSize;
    if (maxX < 0.0f || maxY < 0.0f || minX > float(n) || minY > float(n) || minZ > 1.0f)
        return 0;
    // Rounded outwards: 10.3 to 12.1 tests pixels 10 to 13. A box smaller than a pixel still tests
    // at least one.
    const int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(n - 1, int(std::ceil(maxX)));
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(n - 1, int(std::ceil(maxY)));
    // One pixel whose stored depth isn't nearer than the box is enough. Pixels no occluder covered
    // hold infinity and pass, and equality passes so that an occluder isn't hidden by its own
    // nearest face.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (visibility.depth[y * n + x] >= minZ)
                return 1;
    return 0;
}

// Field order and sizes must match LoadData exactly. One object, no gates and one cell with one
// entry make 16 + 32 + 28 + 8 = 84 bytes. Index and bounds checks happen on loading, not here.
std::vector<uint8_t> WriteData(const std::vector<BakeObject>& objects, const std::vector<BakeGate>& gates,
                               const std::vector<BakeCell>& cells)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, uint32_t(objects.size()));
    PutU32(out, uint32_t(gates.size()));
    PutU32(out, uint32_t(cells.size()));
    for (const BakeObject& object : objects)
    {
        PutU32(out, object.userIndex);
        PutU32(out, object.occluder ? kOccluderFlag : 0u);
        PutBox(out, object.min, object.max);
    }
    for (const BakeGate& gate : gates)
    {
        PutU32(out, gate.userIndex);
        PutBox(out, gate.min, gate.max);
    }
    for (const BakeCell& cell : cells)
    {
        PutBox(out, cell.min, cell.max);
        PutU32(out, uint32_t(cell.entries.size()));
        for (const BakeEntry& entry : cell.entries)
        {
            PutU32(out, entry.object);
            PutU32(out, uint32_t(entry.gate));
        }
    }
    return out;
}
// Filters the index list in place, keeping its order, and returns the new length. Indices {4, 7,
// 2} with sphere 7 hidden become {4, 2, ...} and 2 is returned. Indices outside the sphere array
// are dropped.
int QuerySphereVisibility(const Visibility& visibility, int32_t* indices, int count, int capacity,
                          const float (*spheres)[4], int sphereCount)
{
    if (indices == nullptr || spheres == nullptr)
        return 0;
    int kept = 0;
    // kept never exceeds k, so writing the kept index can't overwrite one that is still to be
    // read.
    for (int k = 0; k < count && kept < capacity; ++k)
    {
        const int32_t i = indices[k];
        if (i < 0 || i >= sphereCount)
            continue;
        // Tests the box around the sphere, which is larger than the sphere and so can only err
        // towards visible. A negative radius counts by its size.
        const float r = std::fabs(spheres[i][3]);
        const float lo[3] = {spheres[i][0] - r, spheres[i][1] - r, spheres[i][2] - r};
        const float hi[3] = {spheres[i][0] + r, spheres[i][1] + r, spheres[i][2] + r};
        if (TestOcclusionBuffer(visibility, lo, hi) != 0)
            indices[kept++] = i;
    }
    return kept;
}

namespace
{
// Whether box a moved by t * direction for some t >= 0 overlaps box b: the ray from the origin along the
// direction against the box b - a (the slab test).
bool SweepMeets(const Box& a, const float direction[3], const Box& b)
{
    // enter starts at 0 so that only movement forwards counts: a box lying behind the start gets a
    // negative leave and is rejected.
    float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        const float lo = b.min[axis] - a.max[axis], hi = b.max[axis] - a.min[axis];
        const float d = direction[axis];
        // No movement along this axis, so the boxes must already overlap or touch on it; dividing
        // by d would be meaningless.
        if (std::fabs(d) < 1e-12f)
        {
            if (lo > 0.0f || hi < 0.0f)
                return false;
            continue;
        }
        // Times at which the overlap starts and ends on this axis. With a at 0..1, b at 5..6 and d
        // = 1 they are 4 and 6; a negative d reverses them, hence the swap. The direction needn't
        // have unit length.
        float t0 = lo / d, t1 = hi / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

bool CastsOnAny(const Box& caster, const float direction[3], const std::vector<Box>& receivers)
{
    for (const Box& receiver : receivers)
        if (SweepMeets(caster, direction, receiver))
            return true;
    return false;
}
} // namespace

// Finds the objects and boxes whose shadow can fall on something visible, by sweeping each one
// away from the light against all visible bounds. A visible object overlaps itself at the start of
// the sweep, so it is listed too. The cost grows with casters times receivers.
void QueryShadowCasters(const Query* query, const Visibility& visibility, const float toLight[3],
                        const float (*boxes)[2][3], int boxCount, const int32_t* visibleBoxes, int visibleBoxCount,
                        ShadowCasterResult& result)
{
    result.staticCount = 0;
    result.dynamicCount = 0;
    const Data* data = query != nullptr ? query->data : nullptr;
    std::vector<Box> receivers;
    if (data != nullptr && visibility.objectIndices != nullptr)
        for (int k = 0; k < visibility.count; ++k)
        {
            const int32_t i = visibility.objectIndices[k];
            if (i >= 0 && size_t(i) < data->objectBoxes.size())
                receivers.push_back(data->objectBoxes[size_t(i)]);
        }
    const auto boxAt = [&](int i)
    {
        Box b;
        std::memcpy(b.min, boxes[i][0], sizeof(b.min));
        std::memcpy(b.max, boxes[i][1], sizeof(b.max));
        return b;
    };
    if (boxes != nullptr && visibleBoxes != nullptr)
        for (int k = 0; k < visibleBoxCount; ++k)
            if (visibleBoxes[k] >= 0 && visibleBoxes[k] < boxCount)
                receivers.push_back(boxAt(visibleBoxes[k]));
    // With nothing visible to receive a shadow, both counts stay 0.
    if (receivers.empty())
        return;
    const float away[3] = {-toLight[0], -toLight[1], -toLight[2]};
    // All objects of the data are candidates, not just the visible ones, since something out of
    // view can still cast into it. Indices come out ascending, and the search stops when the list
    // is full.
    if (data != nullptr && result.staticIndices != nullptr)
        for (size_t i = 0; i < data->objectBoxes.size() && result.staticCount < result.staticCapacity; ++i)
            if (CastsOnAny(data->objectBoxes[i], away, receivers))
                result.staticIndices[result.staticCount++] = int32_t(i);
    // The same search over the caller's boxes, with its own list and capacity, so a full static
    // list doesn't shorten this one.
    if (boxes != nullptr && result.dynamicIndices != nullptr)
        for (int i = 0; i < boxCount && result.dynamicCount < result.dynamicCapacity; ++i)
            if (CastsOnAny(boxAt(i), away, receivers))
                result.dynamicIndices[result.dynamicCount++] = i;
}

} // namespace occlusion
