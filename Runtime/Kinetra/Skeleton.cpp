// Skeleton pose operations: creation, copies, id lookups and maps, local/global conversions.
//
// Rules kept: `Relative` clamps the reciprocal of a zero scale to the largest float, and its products too, so a zero
// scale gives large finite locals, never an infinity a later product with zero turns into NaN.
#include "Runtime/Kinetra/Skeleton.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <new>

#include "Runtime/Kinetra/Allocator.h"

namespace kinetra
{
namespace skeleton
{

using math::float4;
using math::xform;

// Expands q v q* into (2w² - 1) v + 2w (q × v) + 2 (q · v) q, which holds only for a unit q.
// Example: a quarter turn about z, q = (0, 0, 0.707, 0.707), takes (1, 0, 0) to (0, 1, 0): a and
// dot are 0, and b * cy is 1.414 * 0.707 = 1.
float4 Rotate(const float4& q, const float4& v)
{
    const float a = 2.0f * q.w * q.w - 1.0f;
    const float b = 2.0f * q.w;
    const float dot = q.x * v.x + q.y * v.y + q.z * v.z;
    const float cx = q.y * v.z - q.z * v.y;
    const float cy = q.z * v.x - q.x * v.z;
    const float cz = q.x * v.y - q.y * v.x;
    return float4(a * v.x + b * cx + 2.0f * q.x * dot, a * v.y + b * cy + 2.0f * q.y * dot,
                  a * v.z + b * cz + 2.0f * q.z * dot, v.w);
}

namespace
{
// 1 / x clamped to the largest finite float, so that a zero scale gives a large but finite factor.
float ClampedReciprocal(float x)
{
    // IEEE division gives +infinity for 0 and -infinity for -0, which the clamp turns into FLT_MAX
    // and -FLT_MAX.
    const float r = 1.0f / x;
    return std::clamp(r, -FLT_MAX, FLT_MAX);
}

float4 Reciprocal(const float4& v)
{
    return float4(ClampedReciprocal(v.x), ClampedReciprocal(v.y), ClampedReciprocal(v.z), ClampedReciprocal(v.w));
}

// The products with a clamped reciprocal are clamped too: a zero scale yields large finite locals, never an
// infinity that a later product with zero would turn into NaN.
float4 ClampFinite(const float4& v)
{
    return float4(std::clamp(v.x, -FLT_MAX, FLT_MAX), std::clamp(v.y, -FLT_MAX, FLT_MAX),
                  std::clamp(v.z, -FLT_MAX, FLT_MAX), std::clamp(v.w, -FLT_MAX, FLT_MAX));
}
} // namespace

xform Compose(const xform& parent, const xform& child)
{
    xform out;
    // The parent's scale applies along its own axes, so it must come before the rotation.
    out.t = parent.t + Rotate(parent.q, parent.s * child.t);
    // Normalising at each step stops rounding errors from building up along a deep chain.
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(parent.q, child.q));
    out.s = parent.s * child.s;
    return out;
}

// Undoes Compose in reverse order: subtract the translation, rotate back, then divide by the
// scale. With an unrotated parent at x = 1 with scale 2, a global x of 5 gives (5 - 1) / 2 = 2,
// and Compose returns 1 + 2 * 2 = 5.
xform Relative(const xform& parent, const xform& global)
{
    const float4 r = Reciprocal(parent.s);
    // For a unit quaternion the conjugate is the inverse.
    const float4 inverse = math::QuaternionConjugate(parent.q);
    xform out;
    out.t = ClampFinite(Rotate(inverse, global.t - parent.t) * r);
    out.q = math::NormalizeQuaternion(math::QuaternionMultiply(inverse, global.q));
    out.s = ClampFinite(global.s * r);
    return out;
}

SkeletonPose* BuildSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = memory::New<SkeletonPose>(allocator);
    // An empty skeleton gets a pose with count 0 and no array, which FreeSkeletonPose recognises
    // by the count.
    if (pose == nullptr || skeleton.m_Count == 0)
        return pose;
    xform* x = memory::NewArray<xform>(allocator, skeleton.m_Count);
    if (x == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    // The count is raised only once the array is in place, so a pose with a count above 0 has its
    // xforms.
    pose->m_X.Set(x);
    pose->m_Count = skeleton.m_Count;
    return pose;
}

void FreeSkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // Must come before the pose itself is released, since the offset to the array lives inside the
    // pose. Use the allocator that built it.
    if (pose->m_Count != 0)
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void AssignSkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // A shorter source leaves the rest of the destination as it was. memmove allows both poses to
    // share memory.
    const uint32_t n = std::min(source.m_Count, destination.m_Count);
    if (n != 0)
        std::memmove(destination.m_X.Get(), source.m_X.Get(), sizeof(xform) * n);
}

// No entry is skipped, so the first n entries of the map must all be valid destination indices. A
// map from MatchBonesById can hold -1 and doesn't qualify until those are dealt with. Nodes that
// no entry names keep their xform.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* map)
{
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < n; ++i)
        to[map[i]] = from[i];
}

int32_t LookupBoneById(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Runs one linear search of b per node of a, so the cost grows with the product of both counts.
// The map needs room for a.m_Count entries.
void MatchBonesById(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    const uint32_t* ids = a.m_ID.Get();
    for (uint32_t i = 0; i < a.m_Count; ++i)
        map[i] = LookupBoneById(b, ids[i]);
}

void InvertBoneMap(int32_t* result, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // Cleared first over all of b, because the second loop writes only the matched nodes. Example:
    // map {1, -1, 1} into a b of two nodes gives {-1, 2}.
    for (uint32_t i = 0; i < b.m_Count; ++i)
        result[i] = -1;
    for (uint32_t i = 0; i < a.m_Count; ++i)
        if (map[i] != -1)
            result[map[i]] = static_cast<int32_t>(i);
}

void PoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    const Node* nodes = skeleton.m_Node.Get();
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    // The root has no parent, so its local xform is already global.
    g[0] = l[0];
    // Works in one pass because parents precede children: g of the parent is final when node i
    // needs it. It also works in place, as l[i] is still local when it is read.
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        g[i] = Compose(g[nodes[i].m_ParentId], l[i]);
}

void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop)
{
    // Example: in the chain 0 - 1 - 3 with stop 1, the call for 3 recurses to 1, which composes
    // with the existing global of 0. Then 3 composes with the new global of 1.
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node] = local.m_X[node];
        return;
    }
    // The recursion comes before the composition so that ancestors are updated first. Its depth is
    // the length of the chain.
    if (node != stop)
        ChainLocalToGlobal(skeleton, local, global, parent, stop);
    global.m_X[node] = Compose(global.m_X[parent], local.m_X[node]);
}

// The same walk as ChainLocalToGlobal for q alone. Translations and scales in the global pose are
// left untouched, so they may no longer match the new rotations.
void ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stop)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[node].q = local.m_X[node].q;
        return;
    }
    if (node != stop)
        ChainLocalToGlobalRotation(skeleton, local, global, parent, stop);
    global.m_X[node].q = math::NormalizeQuaternion(math::QuaternionMultiply(global.m_X[parent].q, local.m_X[node].q));
}

void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop)
{
    // Walks from the child upwards, the reverse of ChainLocalToGlobal. In place, a node's parent
    // must still be global when the node is made relative to it, so the parent is converted only
    // in the next round.
    for (;;)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node] = global.m_X[node];
            return;
        }
        local.m_X[node] = Relative(global.m_X[parent], global.m_X[node]);
        if (node == stop)
            return;
        node = parent;
    }
}

void ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                int32_t stop)
{
    for (;;)
    {
        const int32_t parent = skeleton.m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local.m_X[node].q = global.m_X[node].q;
            return;
        }
        // Solves global = parent * local for local. Only q is written, and scale plays no part in
        // it.
        local.m_X[node].q = math::NormalizeQuaternion(
            math::QuaternionMultiply(math::QuaternionConjugate(global.m_X[parent].q), global.m_X[node].q));
        if (node == stop)
            return;
        node = parent;
    }
}

const char* CheckSkeleton(const Skeleton& skeleton)
{
    // An empty skeleton counts as well formed, even with null arrays.
    if (skeleton.m_Count == 0)
        return nullptr;
    if (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())
        return "a skeleton's nodes or ids are missing";
    const Node* nodes = skeleton.m_Node.Get();
    if (nodes[0].m_ParentId != -1)
        return "a skeleton's first node is not its root";
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        // The sign is tested before the cast, which would turn a negative index into a huge one. A
        // second root fails here too, since -1 is allowed for node 0 only. This order is what the
        // single pass of PoseLocalToGlobal depends on, and it rules out cycles in the chain walks.
        if (i != 0 && (nodes[i].m_ParentId < 0 || uint32_t(nodes[i].m_ParentId) >= i))
            return "a skeleton node's parent does not precede it";
        // -1 means no axes and is the one negative value accepted.
        if (nodes[i].m_AxesId != -1 && (nodes[i].m_AxesId < 0 || uint32_t(nodes[i].m_AxesId) >= skeleton.m_AxesCount))
            return "a skeleton node's axes index is out of range";
    }
    return nullptr;
}

} // namespace skeleton
} // namespace kinetra
