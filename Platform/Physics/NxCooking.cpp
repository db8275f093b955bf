// Cooking triangle and convex meshes into a stream, and the SDK's meshes made from such streams. The cooked
// form is this layer's own: a tag, the counts, the points and the triangles' 32-bit indices. Both the
// cooker and the reader check every count and index, so a damaged stream gives an error, not a mesh.
//
// Rules kept: a cooked stream cut short reads as zeros (the stream interface has no end test); counts are bounded,
// so it gives a mesh of zeros at worst, never an out-of-bounds read. Convex shapes are hulls of the cooked points
// with no margin; triangle meshes are Bullet's static BVH meshes and add no mass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics/NxBullet.h"

namespace
{
constexpr NxU32 kTriangleMeshTag = 0x49525456; // "VTRI"
constexpr NxU32 kConvexMeshTag = 0x58564356;   // "VCVX"
// Far above any mesh the engine cooks (16-bit indices); a count beyond these is a damaged stream.
constexpr NxU32 kMaxCookedPoints = 1u << 20;
// Bounds the index arithmetic as well as the allocation: at this limit the largest t * 3 + k is
// 12,582,911, which fits easily in 32 bits.
constexpr NxU32 kMaxCookedTriangles = 1u << 22;

// Borrowed, not owned: the object must stay alive until NxCloseCooking or another NxInitCooking
// replaces it. Only the cooking functions report here; the SDK's create methods report to
// m_Output.
NxUserOutputStream* gCookingOutput = nullptr;

// Returns false in every case, so a cooker can report and give up in one return statement. With a
// null output the message is dropped but the call still fails.
bool Fail(NxUserOutputStream* output, const char* message)
{
    if (output != nullptr)
        output->reportError(NXE_INVALID_PARAMETER, message, "", 0);
    return false;
}

// Gathers points laid out stride bytes apart into a packed array. The caller has already checked
// the pointer, the count and the stride. On false, out is partly filled and must not be used.
bool ReadPoints(const void* points, NxU32 count, NxU32 stride, std::vector<NxVec3>& out)
{
    out.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(points);
    for (NxU32 i = 0; i < count; ++i)
    {
        // The offset is widened before multiplying because a large stride could wrap 32 bits:
        // point 1,000,000 at stride 5,000 lies 5,000,000,000 bytes in. Copying bytes also puts no
        // alignment demand on the caller's buffer.
        std::memcpy(&out[i], bytes + static_cast<size_t>(i) * stride, sizeof(NxVec3));
        if (!std::isfinite(out[i].x) || !std::isfinite(out[i].y) || !std::isfinite(out[i].z))
            return false;
    }
    return true;
}

// Writes no count of its own, so the caller must store it first. LoadPoints depends on the same x,
// y, z order.
void StorePoints(NxStream& stream, const std::vector<NxVec3>& points)
{
    for (const NxVec3& p : points)
        stream.storeFloat(p.x).storeFloat(p.y).storeFloat(p.z);
}

// Allocates for count before reading anything, so callers must check it against kMaxCookedPoints
// first.
bool LoadPoints(const NxStream& stream, NxU32 count, std::vector<NxVec3>& points)
{
    points.resize(count);
    for (NxVec3& p : points)
    {
        p.x = stream.readFloat();
        p.y = stream.readFloat();
        p.z = stream.readFloat();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}
} // namespace

bool NxInitCooking(NxUserOutputStream* output)
{
    gCookingOutput = output;
    return true;
}

void NxCloseCooking() { gCookingOutput = nullptr; }

// Null before NxInitCooking and after NxCloseCooking, so the result needs a check before use.
NxUserOutputStream* NxCookingOutput() { return gCookingOutput; }

// Everything is checked and gathered before the first store, so a refused mesh leaves the stream
// untouched.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    const bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    const NxU32 indexSize = sixteenBit ? 2 : 4;
    if (desc.numVertices == 0 || desc.points == nullptr || desc.pointStrideBytes < sizeof(NxVec3))
        return Fail(gCookingOutput, "Cooking: a triangle mesh needs points");
    // A triangle takes three packed indices, so the smallest stride is 6 bytes with 16-bit indices
    // and 12 with 32-bit ones.
    if (desc.numTriangles == 0 || desc.triangles == nullptr || desc.triangleStrideBytes < 3 * indexSize)
        return Fail(gCookingOutput, "Cooking: a triangle mesh needs triangles");
    if (desc.numVertices > kMaxCookedPoints || desc.numTriangles > kMaxCookedTriangles)
        return Fail(gCookingOutput, "Cooking: the triangle mesh is too large");
    std::vector<NxVec3> points;
    if (!ReadPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points))
        return Fail(gCookingOutput, "Cooking: a point of the triangle mesh is not finite");
    std::vector<NxU32> triangles(static_cast<size_t>(desc.numTriangles) * 3);
    const auto* bytes = static_cast<const uint8_t*>(desc.triangles);
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
    {
        const uint8_t* triangle = bytes + static_cast<size_t>(t) * desc.triangleStrideBytes;
        for (int k = 0; k < 3; ++k)
        {
            NxU32 index;
            if (sixteenBit)
            {
                uint16_t small;
                std::memcpy(&small, triangle + k * 2, 2);
                index = small;
            }
            else
                std::memcpy(&index, triangle + k * 4, 4);
            // Every stored index must name a stored point: with 8 points, 7 passes and 8 is
            // refused.
            if (index >= desc.numVertices)
                return Fail(gCookingOutput, "Cooking: a triangle index is outside the points");
            triangles[t * 3 + k] = index;
        }
        // Swapping two corners reverses the winding, (0, 1, 2) becoming (0, 2, 1), which turns the
        // face normal round. It has to happen here because the flag itself is not stored.
        if ((desc.flags & NX_MF_FLIPNORMALS) != 0)
            std::swap(triangles[t * 3 + 1], triangles[t * 3 + 2]);
    }
    // createTriangleMesh reads tag, point count, triangle count, points and indices in exactly
    // this order; a change to either side needs the same change in the other.
    stream.storeDword(kTriangleMeshTag).storeDword(desc.numVertices).storeDword(desc.numTriangles);
    StorePoints(stream, points);
    for (NxU32 index : triangles)
        stream.storeDword(index);
    return true;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    // Four points are the fewest that can enclose a volume.
    if (desc.numVertices < 4 || desc.points == nullptr || desc.pointStrideBytes < sizeof(NxVec3))
        return Fail(gCookingOutput, "Cooking: a convex mesh needs at least four points");
    if (desc.numVertices > kMaxCookedPoints)
        return Fail(gCookingOutput, "Cooking: the convex mesh is too large");
    std::vector<NxVec3> points;
    if (!ReadPoints(desc.points, desc.numVertices, desc.pointStrideBytes, points))
        return Fail(gCookingOutput, "Cooking: a point of the convex mesh is not finite");
    // Only the points are stored, with a single count after the tag; no faces go into the stream.
    stream.storeDword(kConvexMeshTag).storeDword(desc.numVertices);
    StorePoints(stream, points);
    return true;
}

NxTriangleMesh* NxPhysicsSDK::createTriangleMesh(const NxStream& stream)
{
    // Fail gives a bool, so the comma operator discards it and makes the returned value a null
    // pointer.
    if (stream.readDword() != kTriangleMeshTag)
        return Fail(m_Output, "The stream holds no cooked triangle mesh"), nullptr;
    const NxU32 pointCount = stream.readDword();
    const NxU32 triangleCount = stream.readDword();
    // Must come before any resize, so that a damaged count cannot ask for a huge allocation. A
    // stream that ends right after the tag reads both counts as 0 and is refused here.
    if (pointCount == 0 || triangleCount == 0 || pointCount > kMaxCookedPoints || triangleCount > kMaxCookedTriangles)
        return Fail(m_Output, "The cooked triangle mesh has invalid counts"), nullptr;
    // Held by a unique_ptr until it is complete, so each early return below frees the half-read
    // mesh.
    auto mesh = std::make_unique<NxTriangleMesh>();
    if (!LoadPoints(stream, pointCount, mesh->m_Points))
        return Fail(m_Output, "The cooked triangle mesh has a point that is not finite"), nullptr;
    mesh->m_Triangles.resize(static_cast<size_t>(triangleCount) * 3);
    for (NxU32& index : mesh->m_Triangles)
    {
        index = stream.readDword();
        // A stream cut short within the indices still passes, since the zeros it reads name point
        // 0 and pointCount is at least 1.
        if (index >= pointCount)
            return Fail(m_Output, "The cooked triangle mesh has an index outside its points"), nullptr;
    }
    // The SDK owns the mesh from here on. The returned pointer stays good when the vector grows,
    // because only the unique_ptrs move, not the meshes.
    m_TriangleMeshes.push_back(std::move(mesh));
    return m_TriangleMeshes.back().get();
}

void NxPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh)
{
    // Matches by address, so a mesh this SDK does not hold is ignored. Erasing the entry destroys
    // the mesh, and the caller's reference is dead afterwards.
    auto it = std::find_if(m_TriangleMeshes.begin(), m_TriangleMeshes.end(),
                           [&](const std::unique_ptr<NxTriangleMesh>& m) { return m.get() == &mesh; });
    if (it != m_TriangleMeshes.end())
        m_TriangleMeshes.erase(it);
}

NxConvexMesh* NxPhysicsSDK::createConvexMesh(const NxStream& stream)
{
    if (stream.readDword() != kConvexMeshTag)
        return Fail(m_Output, "The stream holds no cooked convex mesh"), nullptr;
    const NxU32 pointCount = stream.readDword();
    // Repeats the cooker's limits because the stream may not come intact from it; a count of 3 is
    // refused just as NxCookConvexMesh refuses it.
    if (pointCount < 4 || pointCount > kMaxCookedPoints)
        return Fail(m_Output, "The cooked convex mesh has invalid counts"), nullptr;
    auto mesh = std::make_unique<NxConvexMesh>();
    if (!LoadPoints(stream, pointCount, mesh->m_Points))
        return Fail(m_Output, "The cooked convex mesh has a point that is not finite"), nullptr;
    m_ConvexMeshes.push_back(std::move(mesh));
    return m_ConvexMeshes.back().get();
}

void NxPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh)
{
    // As with triangle meshes, the address identifies the entry, and erasing it destroys the mesh.
    auto it = std::find_if(m_ConvexMeshes.begin(), m_ConvexMeshes.end(),
                           [&](const std::unique_ptr<NxConvexMesh>& m) { return m.get() == &mesh; });
    if (it != m_ConvexMeshes.end())
        m_ConvexMeshes.erase(it);
}
