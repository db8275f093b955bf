// Transform lookups by path id, and the search for the transform under an animator that best matches its
// avatar's skeleton (the binding root). Main thread: they read transforms.
#pragma once

#include <cstdint>
#include <vector>

class Transform;

namespace kinetra
{
namespace skeleton
{
struct Skeleton;
}
} // namespace kinetra

// Probes the parent's children from `start` round (start, start + 1, ... mod the child count) for the one
// whose path id (~AppendPathHash(parentState, its name)) is wantedId; stores its path state in outState.
// Null after a miss on every child, outState unchanged.
Transform* FindChildByPathHash(Transform& parent, uint32_t parentState, uint32_t wantedId, uint32_t start,
                               uint32_t& outState);
// Number of skeleton nodes below node k matched by transforms below the candidate, which stands for node k
// with path state `state`.
uint32_t MatchSkeletonHierarchy(Transform& candidate, const kinetra::skeleton::Skeleton& skeleton, uint32_t k,
                                uint32_t state);
// Number of (direct child, entry) pairs where the hash of the child's name equals ids[i], i < nodeCount.
uint32_t CountChildNameMatches(Transform& candidate, uint32_t nodeCount, const uint32_t* ids);
// Appends the transform and its descendants depth first, parent before children, children in order.
void CollectHierarchy(Transform& transform, std::vector<Transform*>& list);
// The best-matching transform in the animator's hierarchy (full relative paths with a transform hierarchy,
// direct children's names for an optimized one); the first in depth-first order among equals; null when
// none scores.
Transform* FindAvatarRoot(const kinetra::skeleton::Skeleton& skeleton, const uint32_t* nameIds,
                          Transform& animatorTransform, bool hasTransformHierarchy);
