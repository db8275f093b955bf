// Path-id lookups in the transform hierarchy and the avatar root search.
#include "Runtime/Animator/AvatarRoot.h"

#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Transform/Transform.h"

// Resolves transforms by hashed names and scores how well the transforms under an animator fit a
// skeleton. FindAvatarRoot flattens the hierarchy with CollectHierarchy, scores candidates in that
// order and keeps the highest score. With a transform hierarchy, MatchSkeletonHierarchy descends
// skeleton and transforms together, finding children through FindChildByPathHash; otherwise
// CountChildNameMatches compares hashes of bare child names. Path states pass uninverted from
// parent to child; an id is the complement of a state.
Transform* FindChildByPathHash(Transform& parent, uint32_t parentState, uint32_t wantedId, uint32_t start,
                               uint32_t& outState)
{
    const uint32_t n = static_cast<uint32_t>(parent.GetChildrenCount());
    for (uint32_t i = 0; i < n; ++i)
    {
        Transform* child = parent.GetChild(static_cast<int>((start + i) % n));
        if (child == nullptr)
            continue;
        const uint32_t state = kinetra::AppendPathHash(parentState, child->GetName());
        if (~state == wantedId)
        {
            outState = state;
            return child;
        }
    }
    return nullptr;
}

uint32_t MatchSkeletonHierarchy(Transform& candidate, const kinetra::skeleton::Skeleton& skeleton, uint32_t k,
                                uint32_t state)
{
    // Also the start of the next probe: with skeleton children A, B, C and transforms in the same
    // order, the probes start at 0, 1, 2 and each hits at once.
    uint32_t matched = 0;
    uint32_t total = 0;
    // A node's children always follow it.
    for (uint32_t j = k; j < skeleton.m_Count; ++j)
    {
        if (skeleton.m_Node[j].m_ParentId != static_cast<int32_t>(k))
            continue;
        uint32_t childState = state;
        if (Transform* child = FindChildByPathHash(candidate, state, skeleton.m_ID[j], matched, childState))
        {
            // Only a matched child is descended into, so a missing bone takes its whole subtree
            // out of the score.
            total += 1 + MatchSkeletonHierarchy(*child, skeleton, j, childState);
            ++matched;
        }
    }
    return total;
}

uint32_t CountChildNameMatches(Transform& candidate, uint32_t nodeCount, const uint32_t* ids)
{
    uint32_t count = 0;
    for (int c = 0; c < candidate.GetChildrenCount(); ++c)
    {
        Transform* child = candidate.GetChild(c);
        if (child == nullptr)
            continue;
        const uint32_t id = kinetra::HashName(child->GetName());
        for (uint32_t i = 0; i < nodeCount; ++i)
            if (ids[i] == id)
                ++count;
    }
    return count;
}

void CollectHierarchy(Transform& transform, std::vector<Transform*>& list)
{
    list.push_back(&transform);
    for (int c = 0; c < transform.GetChildrenCount(); ++c)
        if (Transform* child = transform.GetChild(c))
            CollectHierarchy(*child, list);
}

Transform* FindAvatarRoot(const kinetra::skeleton::Skeleton& skeleton, const uint32_t* nameIds,
                          Transform& animatorTransform, bool hasTransformHierarchy)
{
    std::vector<Transform*> candidates;
    candidates.reserve(size_t(skeleton.m_Count) * 2);
    CollectHierarchy(animatorTransform, candidates);
    // Depth-first order bounds later scores: with n = 10, i = 3 and best = 6, candidate 4 has at
    // most the 5 transforms 5 to 9 below it, so the search stops.
    const size_t n = candidates.size();
    uint32_t best = 0;
    Transform* result = nullptr;
    for (size_t i = 0; i < n; ++i)
    {
        // Node 0 stands for the candidate with the empty path, so the candidate's own name does
        // not affect the score.
        const uint32_t score = hasTransformHierarchy
                                   ? MatchSkeletonHierarchy(*candidates[i], skeleton, 0, kinetra::kEmptyPathState)
                                   : CountChildNameMatches(*candidates[i], skeleton.m_Count, nameIds);
        if (score > best)
        {
            best = score;
            result = candidates[i];
        }
        // No later candidate has that many transforms below it.
        if (best >= n - 1 - i)
            break;
    }
    return result;
}
