// Skeletons and skeleton poses: the node tree of an avatar (parents before children) and one xform per
// node, with the local/global conversions of whole poses and of chains, lookups by id and index maps.
// The pose operations check nothing: indices and counts are validated when a blob is loaded.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/OffsetPtr.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}

namespace skeleton
{

// One skeleton node: its parent's index (-1 for a root) and its index into the axes array (-1 for none).
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;

    static const char* TypeName() { return "Node"; }
    template <class B>
    void Transfer(B& blob);
};

struct Limit
{
    math::float4 m_Min = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    math::float4 m_Max = math::float4(-1.0f, -1.0f, -1.0f, -1.0f);

    static const char* TypeName() { return "Limit"; }
    template <class B>
    void Transfer(B& blob);
};

// The rotation frame and limits of one bone.
struct Axes
{
    math::float4 m_PreQ = math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    math::float4 m_PostQ = math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    math::float4 m_Sgn = math::float4(1.0f, 1.0f, 1.0f, 1.0f);
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;

    static const char* TypeName() { return "Axes"; }
    template <class B>
    void Transfer(B& blob);
};

// m_Node and m_ID share m_Count. Invariant (checked on load): node 0 is the root and every other node's
// parent index is below its own index.
struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    static const char* TypeName() { return "Skeleton"; }
    template <class B>
    void Transfer(B& blob);
};

// One local or global xform per skeleton node, in node order.
struct alignas(16) SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<math::xform> m_X;

    static const char* TypeName() { return "SkeletonPose"; }
    template <class B>
    void Transfer(B& blob);
};

// Child C under parent P: t = P.t + rotate(P.q, P.s * C.t), q = normalise(P.q C.q), s = P.s * C.s.
math::xform Compose(const math::xform& parent, const math::xform& child);
// G expressed in P's frame (the inverse of Compose); a zero scale component gives a large finite factor.
math::xform Relative(const math::xform& parent, const math::xform& global);
// Rotates the x, y, z part of v by the unit quaternion q; v's w is kept.
math::float4 Rotate(const math::float4& q, const math::float4& v);

// A new pose of one identity xform per node, or null when an allocation fails.
SkeletonPose* BuildSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void FreeSkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// Copies the first min(counts) xforms.
void AssignSkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[map[i]] = source[i] for i < n.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* map);

// Index of the first node with that id, or -1.
int32_t LookupBoneById(const Skeleton& skeleton, uint32_t id);
// map[i] (one per node of a) = the first node of b with the id of a's node i, or -1.
void MatchBonesById(int32_t* map, const Skeleton& a, const Skeleton& b);
// The map from b to a of a map from a to b: -1 where nothing maps; the later node of a wins.
void InvertBoneMap(int32_t* result, const int32_t* map, const Skeleton& a, const Skeleton& b);

// Global xform of every node; local and global may be the same pose.
void PoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// Globals of node and its ancestors up to the stop node (or the root when the stop node is not an
// ancestor); the global of the stop node's parent must already be valid.
void ChainLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop);
void ChainLocalToGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stop);
// Locals of node and its ancestors up to the stop node (or the root); global and local may be the same pose.
void ChainGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop);
void ChainGlobalToLocalRotation(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                int32_t stop);

// Null when the skeleton is well formed (root first, parents before children, axes indices in range,
// nodes and ids present), else what is wrong.
const char* CheckSkeleton(const Skeleton& skeleton);

} // namespace skeleton
} // namespace kinetra
