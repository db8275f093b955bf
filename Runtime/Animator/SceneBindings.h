// The animator's scene bindings: the values of a controller's clip set bindings connected to the
// transforms and properties below the animator's game object, found by path hash; the scene's values read
// as the evaluation's defaults; the evaluated values written back each frame. Two variants: the hierarchy
// one binds every transform channel by path; the skeleton-only one (an optimized hierarchy) binds no
// transform channels, takes the transform defaults from the avatar's default pose and places only the
// animator's first-level children, from the evaluated skeleton pose. Targets destroyed meanwhile are
// dropped from their records by destruction callbacks. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/GenericBindingRegistry.h"

class Transform;
class Object;
struct ClipSetBindings;
namespace kinetra
{
struct AvatarConstant;
struct ValueArray;
namespace skeleton
{
struct SkeletonPose;
}
namespace memory
{
class Allocator;
}
} // namespace kinetra

enum TransformChannelKind
{
    kChannelNone = 0,
    kChannelPosition = 1,
    kChannelRotation = 2,
    kChannelScale = 3,
};

struct TransformChannelRecord
{
    int32_t kind = kChannelNone;
    Transform* target = nullptr;
};

struct SceneBindingSet
{
    // Plain transforms with exactly one position and one rotation channel: both written with one change
    // mark, from their values' indices within the two kinds.
    struct PositionRotation
    {
        Transform* target;
        uint32_t position;
        uint32_t rotation;
    };
    // What every frame's writes, notification and root-motion step read comes first, in one or two cache
    // lines: the pairs, the root and the flags before the wider lists.
    std::vector<PositionRotation> pairs;
    Transform* root = nullptr;
    int32_t channelFlags = 0; // 3 position or rotation bound, 11 scale bound
    bool hasRectTransform = false;
    bool constantsUnchanged = false;
    // Some kind list below holds a target (set when the bindings are made; a destroyed target is nulled in
    // place): without one the writes pass over the lists without reading them.
    bool hasKindTargets = false;
    int32_t rootPosition = -1, rootRotation = -1, rootScale = -1; // within their kind
    // The channels written every frame: the animated ones, then the constant ones up to the last whose
    // constant differs from the scene.
    std::vector<TransformChannelRecord> channels;
    // The same targets by kind (1 position, 2 rotation, 3 scale), each at its value's index within the kind;
    // null where `pairs` writes the channel.
    std::vector<Transform*> kindTargets[4];
    std::vector<BoundGenericValue> floats;  // one per float binding of the clip set
    std::vector<BoundGenericValue> objects; // one per object-reference binding
    kinetra::ValueArray* defaults = nullptr; // of the clip set's value constant
    // Per avatar skeleton node the position, rotation and scale value that animates it, -1 for none.
    std::vector<int32_t> nodeBindings;
};

enum SceneBindingVariant
{
    kBindHierarchy = 0,
    kBindSkeletonOnly = 1,
};

// The bindings of `clips` below `root`; null when an allocation fails. With `optimizeConstants`,
// constant transform channels that already hold their constant value are not written. `avatar` may be
// null (no skeleton: no node is animated).
SceneBindingSet* BindScene(const ClipSetBindings& clips, Transform& root, const kinetra::AvatarConstant* avatar,
                           bool optimizeConstants, kinetra::memory::Allocator& allocator,
                           SceneBindingVariant variant = kBindHierarchy);
void DestroyScene(SceneBindingSet* set, kinetra::memory::Allocator& allocator);

// Per frame, from the evaluated values (laid out as the clip set's value constant).
void WriteTransformChannels(const SceneBindingSet& set, const kinetra::ValueArray& values, const Transform* skip);
void WriteRootChannels(const SceneBindingSet& set, const kinetra::ValueArray& values);
inline bool HasRootChannels(const SceneBindingSet& set)
{
    return set.rootPosition >= 0 || set.rootRotation >= 0 || set.rootScale >= 0;
}
// True when the set binds no float and no object reference: its frame's writes after the transforms' end
// with their notifications, which reach native handlers alone (a bound field or property may wake a script).
bool WritesTransformsOnly(const SceneBindingSet& set);
void SendTransformChanges(const SceneBindingSet& set);
void WriteFloatValues(const SceneBindingSet& set, const kinetra::ValueArray& values);
void WriteObjectValues(const SceneBindingSet& set, const kinetra::ValueArray& values);

// The skeleton-only variant's placed transforms: the animator's first-level children whose path the
// avatar skeleton knows (or whose skinned mesh names a root bone it knows), each with its skeleton node.
struct SkeletonRootPair
{
    Transform* transform = nullptr;
    int32_t pathIndex = -1; // the child's own node in the avatar's path table
    int32_t node = -1;      // the node whose pose places it
};
// The hierarchy variant's node slots: one transform per avatar skeleton node, bound for the nodes the avatar's
// human needs (the node carrying the human skeleton's root with all its ancestors, and each human bone's
// node), null elsewhere.
struct TransformBindingSet
{
    std::vector<SkeletonRootPair> pairs;
    std::vector<Transform*> nodes;
    int32_t boundFlags = 0; // 3 when a node slot is bound
    Transform* root = nullptr;
};
TransformBindingSet* BindTransforms(Transform& root, const kinetra::AvatarConstant& avatar,
                                    SceneBindingVariant variant = kBindSkeletonOnly);
void DestroyTransforms(TransformBindingSet* set);
// Every pair's world position and rotation from the global pose of its node.
void WriteSkeletonRoots(const TransformBindingSet& set, const kinetra::skeleton::SkeletonPose& globalPose);
// Every bound node slot but node 0: its local position and normalised rotation from the local pose, marked
// changed (not notified; scale is not written).
void WriteSkeleton(const TransformBindingSet& set, const kinetra::skeleton::SkeletonPose& localPose);
// The pending change notifications of the hierarchy when a node slot is bound.
void SendSkeletonChanges(const TransformBindingSet& set);
