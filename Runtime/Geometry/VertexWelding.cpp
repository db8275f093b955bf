// Vertex welding with a chained hash table over the exact float bit patterns of the positions.
#include "Runtime/Geometry/VertexWelding.h"

#include <cstring>
#include <string>

#include "Runtime/Log/Log.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// Goes through memcpy because reading a float through an int32_t pointer would break the
// language's aliasing rules.
int32_t FloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Rounds up: 0 and 1 both give 1, and 5 gives 8. The caller's limit of 0x10000 vertices keeps the
// shift from overflowing.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t n = 1;
    while (n < value)
        n <<= 1;
    return n;
}

// Equal as floats: +0 equals -0, a NaN never matches.
bool SamePosition(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}

bool WeldVertexPositions(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    const size_t vertexCount = positions.size();
    remap.resize(vertexCount);
    // Filled before the checks, so returning on a bad index or with nothing merged leaves the
    // identity.
    for (size_t i = 0; i < vertexCount; ++i)
        remap[i] = static_cast<uint16_t>(i);

    // 16-bit indices cannot name more vertices than this; an index past the array would read past the remap.
    if (vertexCount > 0x10000)
    {
        ErrorString("WeldVertexPositions: " + std::to_string(vertexCount) + " vertices do not fit 16-bit indices");
        return false;
    }
    for (uint16_t index : indices)
    {
        if (index >= vertexCount)
        {
            ErrorString("WeldVertexPositions: index " + std::to_string(index) + " is out of range of " +
                        std::to_string(vertexCount) + " vertices");
            return false;
        }
    }

    const uint32_t n = NextPowerOfTwo(static_cast<uint32_t>(vertexCount));
    const uint32_t mask = n - 1;
    // n bucket heads followed by one chain link per kept vertex.
    int32_t* table = new int32_t[n + vertexCount];
    int32_t* heads = table;
    int32_t* links = table + n;
    for (uint32_t i = 0; i < n; ++i)
        heads[i] = -1;

    uint32_t kept = 0;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f p = positions[i];
        // The multipliers are odd, so flipping a sign bit changes only bit 31 of the sum, which
        // the mask drops. +0 and -0 therefore share a bucket, as SamePosition needs.
        const uint32_t e = (static_cast<uint32_t>(FloatBits(p.x)) + 11u * static_cast<uint32_t>(FloatBits(p.y)) -
                            17u * static_cast<uint32_t>(FloatBits(p.z))) &
                           0x7FFFFFFFu;
        // Folds the high bits down, because simple floats have zero low bits: 1.0 is 0x3F800000,
        // so (1, 0, 0) with eight buckets lands in 6 instead of 0.
        const uint32_t bucket = (e ^ (e >> 12) ^ (e >> 22)) & mask;

        int32_t match = -1;
        for (int32_t k = heads[bucket]; k != -1; k = links[k])
        {
            if (SamePosition(positions[k], p))
            {
                match = k;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = static_cast<uint16_t>(match);
            continue;
        }
        // kept never exceeds i, so compacting in place overwrites no position that is still to be
        // read.
        positions[kept] = p;
        remap[i] = static_cast<uint16_t>(kept);
        links[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    delete[] table;

    if (kept == vertexCount)
        return false;
    positions.resize(kept);
    // Each index was checked against the input count, which is also the size of remap.
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
