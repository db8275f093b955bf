// Binding a clip set to the transforms and properties of a hierarchy, and the per-frame writes.
#include "Runtime/Animator/SceneBindings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Animator/ClipSetBindings.h"
#include "Runtime/Animator/PropertyBinding.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarMotion.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Transform/Transform.h"

using kinetra::math::float4;

namespace
{
// Connects a clip set's merged value numbering to a scene hierarchy or an avatar skeleton, then
// writes evaluated values into it. `BindScene` hashes the paths below the root, matches the
// bindings to transforms and properties, and records the scene's current values as defaults. Per
// frame, the transform writers store values and collect change flags, which `SendTransformChanges`
// or `SendSkeletonChanges` must then flush from the root. `BindTransforms` builds a separate set
// for writing skeleton poses to transforms. Both sets register destroy callbacks that null their
// pointers, so they must be released through their destroy functions.
constexpr int kRectTransformClassID = 224;
// Bits of a transform's pending changes, combined with OR: 3 is position and rotation, 11 adds
// scale.
constexpr int kPositionChanged = 1, kRotationChanged = 2, kScaleChanged = 8;
// An absolute limit per component, for positions, rotations and scales alike.
constexpr float kConstantTolerance = 0.00001f;

struct PathEntry
{
    // The finished hash, comparable with a binding's path; the running state is only passed down
    // while collecting.
    uint32_t hash;
    Transform* transform;
};

// Depth first from the root (path hash 0); a child continues its parent's state with "/" and its name.
void CollectPaths(Transform& transform, uint32_t state, std::vector<PathEntry>& paths)
{
    // A parent is entered before its children, and the root's empty path gives hash 0. Searches
    // take the first match, so among siblings of the same name the earlier one wins.
    paths.push_back({state ^ 0xFFFFFFFFu, &transform});
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
        {
            const GameObject* owner = child->GetGameObjectPtr();
            // A transform without a game object adds an empty name, so its children are still
            // collected.
            const char* name = owner != nullptr ? owner->GetName() : "";
            CollectPaths(*child, kinetra::AppendPathHash(state, name), paths);
        }
}

Transform* FindPath(const std::vector<PathEntry>& paths, uint32_t hash)
{
    for (const PathEntry& entry : paths)
        if (entry.hash == hash)
            return entry.transform;
    return nullptr;
}

// The transform's current value of a channel as four floats (position and scale carry w = 0).
float4 CurrentValue(const Transform& t, uint32_t attribute)
{
    if (attribute == kChannelPosition)
        return float4(t.GetLocalPosition().x, t.GetLocalPosition().y, t.GetLocalPosition().z, 0.0f);
    if (attribute == kChannelRotation)
    {
        const Quaternionf& q = t.GetLocalRotation();
        return float4(q.x, q.y, q.z, q.w);
    }
    return float4(t.GetLocalScale().x, t.GetLocalScale().y, t.GetLocalScale().z, 0.0f);
}

float4 PoseValue(const kinetra::math::xform& x, uint32_t attribute)
{
    return attribute == kChannelPosition ? x.t : attribute == kChannelRotation ? x.q : x.s;
}

// The pose that stands for the scene's transforms of an optimized hierarchy, when it fits the skeleton.
const kinetra::skeleton::SkeletonPose* DefaultPoseOf(const kinetra::AvatarConstant* avatar)
{
    // Equal counts guarantee that a node index found in the skeleton is also valid in the pose.
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull() || avatar->m_DefaultPose.IsNull() ||
        avatar->m_DefaultPose->m_Count != avatar->m_AvatarSkeleton->m_Count)
        return nullptr;
    return avatar->m_DefaultPose.Get();
}

// Also the step through the packed constant values: a position followed by a rotation takes 3 + 4
// = 7 floats.
uint32_t ChannelWidth(uint32_t attribute) { return attribute == kChannelRotation ? 4 : 3; }

float4* KindArray(kinetra::ValueArray& values, uint32_t attribute)
{
    return attribute == kChannelPosition   ? values.m_PositionValues.Get()
           : attribute == kChannelRotation ? values.m_QuaternionValues.Get()
                                           : values.m_ScaleValues.Get();
}

void OnTargetEvent(void* userData, Object* object, int eventKind)
{
    // Other events are ignored. On destruction every copy of the pointer must go, as one target
    // can be held by a channel, a kind list, a pair and several property records at once.
    if (eventKind != kObjectEventWillDestroy)
        return;
    auto* set = static_cast<SceneBindingSet*>(userData);
    for (TransformChannelRecord& channel : set->channels)
        if (channel.target == object)
            channel.target = nullptr;
    // Entries are nulled and not erased, because an entry's place is the index of its value.
    for (std::vector<Transform*>& targets : set->kindTargets)
        for (Transform*& target : targets)
            if (target == object)
                target = nullptr;
    for (SceneBindingSet::PositionRotation& pair : set->pairs)
        if (pair.target == object)
            pair.target = nullptr;
    // The reset also sets the kind to `kBoundNothing`, which makes the write loops pass over the
    // record.
    for (auto* list : {&set->floats, &set->objects})
        for (BoundGenericValue& value : *list)
            if (value.target == object)
                value = BoundGenericValue();
    if (set->root == object)
        set->root = nullptr;
}

void Watch(SceneBindingSet& set, Object* target)
{
    // One transform usually has several channels; the check keeps it to a single registration per
    // set.
    if (target != nullptr && !target->HasEventCallback(&OnTargetEvent, &set))
        target->AddEventCallback(&OnTargetEvent, &set);
}

void Unwatch(SceneBindingSet& set, Object* target)
{
    if (target != nullptr)
        target->RemoveEventCallback(&OnTargetEvent, &set);
}

// Visits the root, the channel targets and the property targets. The kind lists and pairs hold
// only transforms that are also in `channels`, so they need no visit. `each` must accept null and
// the same object more than once.
template <class Each>
void ForEachTarget(SceneBindingSet& set, Each each)
{
    each(static_cast<Object*>(set.root));
    for (const TransformChannelRecord& channel : set.channels)
        each(static_cast<Object*>(channel.target));
    for (auto* list : {&set.floats, &set.objects})
        for (const BoundGenericValue& value : *list)
            each(value.target);
}

// A sampled rotation as it is written: of unit length, the identity where it has no finite length.
[[gnu::always_inline]] inline Quaternionf ChannelRotation(const float4& v)
{
#ifdef KINETRA_HAVE_SSE
    // The same operations lane by lane (the squares summed x, y, z, w in that order, each lane divided by the
    // length), so the same bits, in a quarter of the instructions.
    const __m128 x = _mm_loadu_ps(&v.x);
    const __m128 squares = _mm_mul_ps(x, x);
    // Lane 0 gathers the sum: this line adds y to x, the next adds z (moved down from the upper
    // half) and the one after adds w.
    __m128 sum = _mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1)));
    sum = _mm_add_ss(sum, _mm_movehl_ps(squares, squares));
    sum = _mm_add_ss(sum, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128 root = _mm_sqrt_ss(sum);
    const float length = _mm_cvtss_f32(root);
    // Written as a negation so that a NaN length, for which both tests fail, gives the identity
    // too, as do zero and infinity.
    if (!(length > 0.0f && std::isfinite(length)))
        return Quaternionf();
    Quaternionf q;
    // The length sits in lane 0 only and is copied to all four before the division: (0, 0, 3, 4)
    // with length 5 becomes (0, 0, 0.6, 0.8).
    _mm_storeu_ps(&q.x, _mm_div_ps(x, _mm_shuffle_ps(root, root, _MM_SHUFFLE(0, 0, 0, 0))));
    return q;
#else
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    return length > 0.0f && std::isfinite(length) ? Quaternionf(v.x / length, v.y / length, v.z / length, v.w / length)
                                                  : Quaternionf();
#endif
}

#ifdef KINETRA_HAVE_SSE
// ChannelRotation of four values at once, lane by lane the same operations (each lane's squares summed x, y,
// z, w in that order, its square root, each value divided by its own length), so the same bits; false, with
// `out` left as it was, when some value has no finite length (ChannelRotation then takes each alone).
[[gnu::always_inline]] inline bool ChannelRotationsOfFour(const float4* a, const float4* b, const float4* c,
                                                          const float4* d, Quaternionf out[4])
{
    const __m128 va = _mm_loadu_ps(&a->x), vb = _mm_loadu_ps(&b->x), vc = _mm_loadu_ps(&c->x),
                 vd = _mm_loadu_ps(&d->x);
    // Lane k of xs, ys, zs, ws: the components of value k.
    const __m128 ab0 = _mm_unpacklo_ps(va, vb), ab1 = _mm_unpackhi_ps(va, vb);
    const __m128 cd0 = _mm_unpacklo_ps(vc, vd), cd1 = _mm_unpackhi_ps(vc, vd);
    // A 4x4 transpose: `ab0` is (ax, bx, ay, by) and `cd0` is (cx, dx, cy, dy), so the low halves
    // join to xs. `_mm_movehl_ps` puts the upper half of its second argument first, hence the
    // swapped order that gives ys as (ay, by, cy, dy).
    const __m128 xs = _mm_movelh_ps(ab0, cd0), ys = _mm_movehl_ps(cd0, ab0);
    const __m128 zs = _mm_movelh_ps(ab1, cd1), ws = _mm_movehl_ps(cd1, ab1);
    __m128 sum = _mm_add_ps(_mm_mul_ps(xs, xs), _mm_mul_ps(ys, ys));
    sum = _mm_add_ps(sum, _mm_mul_ps(zs, zs));
    sum = _mm_add_ps(sum, _mm_mul_ps(ws, ws));
    const __m128 root = _mm_sqrt_ps(sum);
    // Above zero and below infinity (a NaN is neither): a finite length.
    const __m128 finite = _mm_and_ps(_mm_cmpgt_ps(root, _mm_setzero_ps()),
                                     _mm_cmplt_ps(root, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    // The mask has one bit per lane, so 15 means that all four lengths are usable. The test comes
    // before the first store, which keeps `out` untouched on failure.
    if (_mm_movemask_ps(finite) != 15)
        return false;
    // The division uses the original, untransposed values, each with its own lane of `root`, so
    // the results need no transpose back.
    _mm_storeu_ps(&out[0].x, _mm_div_ps(va, _mm_shuffle_ps(root, root, _MM_SHUFFLE(0, 0, 0, 0))));
    _mm_storeu_ps(&out[1].x, _mm_div_ps(vb, _mm_shuffle_ps(root, root, _MM_SHUFFLE(1, 1, 1, 1))));
    _mm_storeu_ps(&out[2].x, _mm_div_ps(vc, _mm_shuffle_ps(root, root, _MM_SHUFFLE(2, 2, 2, 2))));
    _mm_storeu_ps(&out[3].x, _mm_div_ps(vd, _mm_shuffle_ps(root, root, _MM_SHUFFLE(3, 3, 3, 3))));
    return true;
}
#endif

// With `throughSetters` the transform's normal setters do the whole job. Without it the value is
// stored silently and a change bit is added, and the caller must flush the pending changes
// afterwards.
[[gnu::always_inline]] inline void WriteChannel(Transform& t, int32_t kind, const float4& v, bool throughSetters)
{
    if (kind == kChannelRotation)
    {
        const Quaternionf q = ChannelRotation(v);
        if (throughSetters)
            t.SetLocalRotation(q);
        else
        {
            t.SetLocalRotationWithoutNotification(q);
            t.AddPendingChange(kRotationChanged);
        }
        return;
    }
    const Vector3f p(v.x, v.y, v.z);
    if (kind == kChannelPosition)
    {
        if (throughSetters)
            t.SetLocalPosition(p);
        else
        {
            t.SetLocalPositionWithoutNotification(p);
            t.AddPendingChange(kPositionChanged);
        }
    }
    else if (throughSetters)
        t.SetLocalScale(p);
    else
    {
        t.SetLocalScaleWithoutNotification(p);
        t.AddPendingChange(kScaleChanged);
        // The silent scale store needs this extra step to bring the scale kind in line with the
        // new value; positions and rotations have no such step.
        t.RecomputeScaleKind();
    }
}

const float4* ChannelValues(const kinetra::ValueArray& values, int32_t kind)
{
    return kind == kChannelPosition   ? values.m_PositionValues.Get()
           : kind == kChannelRotation ? values.m_QuaternionValues.Get()
                                      : values.m_ScaleValues.Get();
}

template <class Write>
void WriteBoundValues(const std::vector<BoundGenericValue>& records, Write write)
{
    // The last target whose field changed but which is not yet notified. Neighbouring records of
    // one target share a notification: changes on A, A, B, A notify A, B, A, the last one after
    // the loop.
    Object* pending = nullptr;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const BoundGenericValue& record = records[i];
        // Unbound records are skipped but still count in `i`, so record i stays paired with value
        // i.
        if (record.kind == kBoundNothing)
            continue;
        // `write` stands first in the condition because it must run for every bound kind. Only
        // changed float and bool fields lead to a notification; an object reference does not, even
        // when its write reports true.
        if (write(record, i) && (record.kind == kBoundFloatField || record.kind == kBoundBoolField))
        {
            if (pending != nullptr && pending != record.target)
                NotifyBoundTargetWritten(*pending);
            pending = record.target;
        }
    }
    if (pending != nullptr)
        NotifyBoundTargetWritten(*pending);
}
} // namespace

namespace
{
// Moves the position and rotation channels of each transform that has exactly one of each from the kind
// lists into `pairs` (in the order of the positions).
void PairPositionsWithRotations(SceneBindingSet& set)
{
    std::vector<Transform*>& positions = set.kindTargets[kChannelPosition];
    std::vector<Transform*>& rotations = set.kindTargets[kChannelRotation];
    // Per target its channel's index in each of the two kinds: -1 none, -2 more than one.
    std::vector<std::pair<Transform*, std::pair<int64_t, int64_t>>> seen;
    // Finds or inserts a transform in `seen`, which is kept sorted by address. An insertion can
    // move the elements, so the returned reference may be used only until the next call.
    auto find = [&seen](Transform* t) -> std::pair<int64_t, int64_t>&
    {
        auto at = std::lower_bound(seen.begin(), seen.end(), t,
                                   [](const auto& entry, const Transform* key) { return entry.first < key; });
        if (at == seen.end() || at->first != t)
            at = seen.insert(at, {t, {-1, -1}});
        return at->second;
    };
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] != nullptr)
        {
            int64_t& slot = find(positions[i]).first;
            // The first channel stores its index, and a second one turns it into -2, which stays
            // for any further ones.
            slot = slot == -1 ? int64_t(i) : -2;
        }
    for (size_t i = 0; i < rotations.size(); ++i)
        if (rotations[i] != nullptr)
        {
            int64_t& slot = find(rotations[i]).second;
            slot = slot == -1 ? int64_t(i) : -2;
        }
    for (size_t i = 0; i < positions.size(); ++i)
    {
        Transform* t = positions[i];
        if (t == nullptr)
            continue;
        const std::pair<int64_t, int64_t> indices = find(t);
        // A transform with a missing or repeated channel stays in the kind lists, where repeated
        // channels are written in order and the last one wins.
        if (indices.first < 0 || indices.second < 0)
            continue;
        set.pairs.push_back({t, uint32_t(indices.first), uint32_t(indices.second)});
        // Both entries are nulled so that the kind loops do not write the pair a second time.
        positions[i] = nullptr;
        rotations[size_t(indices.second)] = nullptr;
    }
    // The kind loops pass over what is left (an entry's place is its value's index: only the tail goes).
    for (std::vector<Transform*>* list : {&positions, &rotations})
        while (!list->empty() && list->back() == nullptr)
            list->pop_back();
}
} // namespace

// Returns null when the clip set has no value constant or the default values cannot be allocated.
// The result must go to `DestroyScene` with the same allocator, which owns the defaults. `clips`
// is read only during the call.
SceneBindingSet* BindScene(const ClipSetBindings& clips, Transform& root, const kinetra::AvatarConstant* avatar,
                           bool optimizeConstants, kinetra::memory::Allocator& allocator, SceneBindingVariant variant)
{
    if (clips.animationSet == nullptr || clips.animationSet->m_ClipValueConstant == nullptr)
        return nullptr;
    const bool hierarchy = variant == kBindHierarchy;
    const kinetra::skeleton::Skeleton* skeleton =
        avatar != nullptr && !avatar->m_AvatarSkeleton.IsNull() ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const kinetra::skeleton::SkeletonPose* defaultPose = DefaultPoseOf(avatar);
    // Gives -1 for every path when there is no skeleton, so the later node tests need no separate
    // check.
    auto NodeOf = [skeleton](uint32_t pathHash)
    { return skeleton != nullptr ? kinetra::skeleton::LookupBoneById(*skeleton, pathHash) : -1; };

    std::vector<PathEntry> paths;
    // Collected for both variants: without hierarchy binding the paths still serve to find the
    // owners of float and object properties.
    CollectPaths(root, kinetra::kEmptyPathState, paths);
    auto* set = new SceneBindingSet();
    set->root = &root;
    set->defaults = kinetra::BuildValueArray(*clips.animationSet->m_ClipValueConstant, allocator);
    if (set->defaults == nullptr)
    {
        delete set;
        return nullptr;
    }

    // Which transform each channel reaches (hierarchy) or which skeleton node it animates (both), and how
    // many channels are written.
    std::vector<Transform*> matched(size_t(clips.transformBindingCount), nullptr);
    std::vector<int32_t> nodes(size_t(clips.transformBindingCount), -1);
    for (uint64_t b = 0; b < clips.transformBindingCount; ++b)
    {
        if (hierarchy)
            matched[b] = FindPath(paths, clips.transformBindings[b].path);
        nodes[b] = NodeOf(clips.transformBindings[b].path);
    }
    // The number of leading channels that will be written; bindings from here on are left as the
    // scene has them.
    uint64_t written = clips.transformBindingCount;
    if (optimizeConstants)
    {
        // Constant channels come last, so only a tail can be dropped. With 10 animated of 14
        // bindings and a difference at binding 12 alone, `written` becomes 13: bindings 10 and 11
        // are written as well, and only 13 is dropped.
        written = clips.animatedTransformCount;
        const float* constants = clips.constantValues;
        for (uint64_t b = clips.animatedTransformCount; b < clips.transformBindingCount; ++b)
        {
            const uint32_t attribute = clips.transformBindings[b].attribute;
            const uint32_t width = ChannelWidth(attribute);
            // A channel that reaches nothing cannot differ and so does not extend the range.
            const bool bound = hierarchy ? matched[b] != nullptr : nodes[b] >= 0 && defaultPose != nullptr;
            if (bound)
            {
                const float4 current = hierarchy ? CurrentValue(*matched[b], attribute)
                                                 : PoseValue(defaultPose->m_X[uint32_t(nodes[b])], attribute);
                const float* now = &current.x;
                for (uint32_t k = 0; k < width; ++k)
                    if (std::fabs(now[k] - constants[k]) >= kConstantTolerance)
                        written = b + 1;
            }
            // Advances for unbound channels too, since the packed values cover all constant
            // bindings.
            constants += width;
        }
        // True when no constant raised the count, which means that every bound constant already
        // matches the scene or the default pose.
        set->constantsUnchanged = written == clips.animatedTransformCount;
    }

    // Channel records (hierarchy only), numbered within their kind; the node binding table; the scene's
    // values as defaults.
    int32_t perKind[4] = {0, 0, 0, 0};
    // Three slots per node for position, rotation and scale, with -1 for not animated. The
    // rotation of node 5 is at 5 * 3 + 2 - 1 = 16.
    if (skeleton != nullptr)
        set->nodeBindings.assign(size_t(skeleton->m_Count) * 3, -1);
    if (hierarchy)
        set->channels.resize(size_t(written));
    for (uint64_t b = 0; b < clips.transformBindingCount; ++b)
    {
        const uint32_t attribute = clips.transformBindings[b].attribute;
        // Attributes outside 1 to 3 take no index, and the bound also protects the four-entry
        // counter array.
        if (attribute < kChannelPosition || attribute > kChannelScale)
            continue;
        // Counted for each valid binding, even an unbound or unwritten one, because the value
        // arrays are numbered over all of them.
        const int32_t index = perKind[attribute]++;
        if (b < written && nodes[b] >= 0)
            set->nodeBindings[size_t(nodes[b]) * 3 + attribute - 1] = index;
        if (!hierarchy)
            continue;
        Transform* target = matched[b];
        // Done before the `written` test below, so that constants left out of the writes still get
        // the scene's value as their default.
        if (target != nullptr)
            KindArray(*set->defaults, attribute)[index] = CurrentValue(*target, attribute);
        if (b >= written)
            continue;
        // Unbound channels keep their kind so that the running index of each kind stays aligned.
        set->channels[b] = {int32_t(attribute), target};
        std::vector<Transform*>& targets = set->kindTargets[attribute];
        // Places the target at its value's index; skipped places in between are filled with null.
        if (targets.size() <= size_t(index))
            targets.resize(size_t(index) + 1, nullptr);
        targets[size_t(index)] = target;
        if (target == nullptr)
            continue;
        // 11 has the bits 1, 2 and 8, and 3 has 1 and 2. `SendTransformChanges` needs only to know
        // that the result is not zero.
        set->channelFlags |= attribute == kChannelScale ? 11 : 3;
        // One rect transform switches the whole set to the setters, in channel order.
        if (IsDerivedFrom(target->GetClassID(), kRectTransformClassID))
            set->hasRectTransform = true;
        // Remembers the value index of the root's channels for `WriteRootChannels`; if there are
        // several of one kind, the last is kept.
        if (target == &root)
            (attribute == kChannelPosition ? set->rootPosition
             : attribute == kChannelRotation ? set->rootRotation
                                              : set->rootScale) = index;
    }
    // With no scene transforms to read, the defaults come from the avatar's pose through the node
    // table filled above.
    if (!hierarchy && skeleton != nullptr && defaultPose != nullptr)
        kinetra::SkeletonPoseToValues(*skeleton, *defaultPose, set->nodeBindings.data(), *set->defaults);
    // Sets with a rect transform are written from `channels`, so pairs would go unused there.
    if (hierarchy && !set->hasRectTransform)
        PairPositionsWithRotations(*set);
    // Determined after the pairing, which may have emptied the position and rotation lists.
    for (const std::vector<Transform*>& targets : set->kindTargets)
        set->hasKindTargets = set->hasKindTargets || !targets.empty();

    // Float and object values, bound on the game object their path reaches (skeleton-only: the transform
    // whose own node is the node of the binding's path).
    auto FindTarget = [&](uint32_t pathHash) -> GameObject*
    {
        Transform* t = nullptr;
        if (hierarchy)
            t = FindPath(paths, pathHash);
        else if (const int32_t node = NodeOf(pathHash); node >= 0)
            for (const PathEntry& entry : paths)
                if (NodeOf(entry.hash) == node)
                {
                    t = entry.transform;
                    break;
                }
        return t != nullptr ? t->GetGameObjectPtr() : nullptr;
    };
    // Sized for all bindings, with unresolved ones left empty, so that a record's index is also
    // its value's index.
    set->floats.resize(size_t(clips.floatBindingCount));
    // The kind test leaves out animator parameters: they resolve to a valid type but have nothing
    // in the scene to read, so their default stays as built.
    for (uint64_t f = 0; f < clips.floatBindingCount; ++f)
        if (GameObject* owner = FindTarget(clips.floatBindings[f].path))
            if (BindFloat(clips.floatBindings[f], *owner, set->floats[f]) >= 0 && set->floats[f].kind != 0)
                set->defaults->m_FloatValues[f] = GetBoundFloat(set->floats[f]);
    set->objects.resize(size_t(clips.objectBindingCount));
    for (uint64_t o = 0; o < clips.objectBindingCount; ++o)
        if (GameObject* owner = FindTarget(clips.objectBindings[o].path))
            if (BindObjectReference(clips.objectBindings[o], *owner, set->objects[o]) >= 0)
                set->defaults->m_IntValues[o] = GetBoundObjectReference(set->objects[o]);

    // Runs last, when all targets are known. The callbacks hold the set's address, so the set must
    // stay where it is until `DestroyScene`.
    ForEachTarget(*set, [set](Object* target) { Watch(*set, target); });
    return set;
}

void DestroyScene(SceneBindingSet* set, kinetra::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The callbacks have to go before the set is deleted, or a later destruction of a target would
    // write into freed memory.
    ForEachTarget(*set, [set](Object* target) { Unwatch(*set, target); });
    kinetra::FreeValueArray(set->defaults, allocator);
    delete set;
}

namespace
{
// The channels in order, each kind's values taken one after the other; `throughSetters` a constant of
// each instance, so that the plain transforms' loop is the stores and the flags alone.
template <bool throughSetters>
void WriteChannelsInOrder(const std::vector<TransformChannelRecord>& channels, const kinetra::ValueArray& values,
                          const Transform* skip)
{
    // The three running positions kept apart (in registers): as an array indexed by kind, each channel's
    // position was a load of what the channel before of its kind had just stored.
    const float4* position = ChannelValues(values, kChannelPosition);
    const float4* rotation = ChannelValues(values, kChannelRotation);
    const float4* scale = ChannelValues(values, kChannelScale);
    for (const TransformChannelRecord& channel : channels)
    {
        const float4* value;
        switch (channel.kind)
        {
        case kChannelPosition:
            // The position moves on even if the target is null or skipped. This repeats the
            // numbering of `BindScene`, where unbound channels took an index as well.
            value = position++;
            break;
        case kChannelRotation:
            value = rotation++;
            break;
        case kChannelScale:
            value = scale++;
            break;
        default:
            continue;
        }
        if (channel.target != nullptr && channel.target != skip)
            WriteChannel(*channel.target, channel.kind, *value, throughSetters);
    }
}
} // namespace

namespace
{
// Plain transforms: each kind's targets with their values one after the other. The stores and flags of
// one channel touch nothing another channel reads, so the order of the kinds is free (within a kind it is
// the channels' own).
template <int32_t kind>
void WriteKind(const std::vector<Transform*>& targets, const float4* values, const Transform* skip)
{
    // The place in the list is the value's index, so null entries are passed over without shifting
    // the values after them.
    const size_t n = targets.size();
    Transform* const* target = targets.data();
    for (size_t i = 0; i < n; ++i)
    {
        Transform* t = target[i];
        if (t != nullptr && t != skip)
            WriteChannel(*t, kind, values[i], false);
    }
}
} // namespace

// Writes the bound transforms except `skip`, which may be null. Sets without a rect transform get
// silent stores, so `SendTransformChanges` must follow once the writes are done.
void WriteTransformChannels(const SceneBindingSet& set, const kinetra::ValueArray& values, const Transform* skip)
{
    if (set.hasRectTransform)
    {
        // Their setters notify at once: the channels' own order.
        WriteChannelsInOrder<true>(set.channels, values, skip);
        return;
    }
    const float4* positions = ChannelValues(values, kChannelPosition);
    const float4* rotations = ChannelValues(values, kChannelRotation);
    const SceneBindingSet::PositionRotation* pairs = set.pairs.data();
    const size_t pairCount = set.pairs.size();
    // Stores both channels and then flags them in a single call with bits 1 | 2 = 3. The rotation
    // arrives already normalised, and it is simply dropped when the target is gone or skipped.
    const auto writePair = [&](const SceneBindingSet::PositionRotation& pair, const Quaternionf& q)
    {
        Transform* t = pair.target;
        if (t == nullptr || t == skip)
            return;
        const float4& p = positions[pair.position];
        t->SetLocalPositionWithoutNotification(Vector3f(p.x, p.y, p.z));
        t->SetLocalRotationWithoutNotification(q);
        t->AddPendingChange(::kPositionChanged | ::kRotationChanged);
    };
    // Shared by both loops: with 10 pairs the SSE loop handles 0 to 3 and 4 to 7, and the plain
    // loop takes 8 and 9. Without SSE the plain loop does them all.
    size_t i = 0;
#ifdef KINETRA_HAVE_SSE
    // Four pairs at a time: their rotations' lengths in one square root (ChannelRotationsOfFour).
    for (; i + 4 <= pairCount; i += 4)
    {
        Quaternionf q[4];
        // One unusable length in the group sends all four through the single version, which gives
        // the identity to the bad one and the same bits as before to the others.
        if (!ChannelRotationsOfFour(rotations + pairs[i].rotation, rotations + pairs[i + 1].rotation,
                                    rotations + pairs[i + 2].rotation, rotations + pairs[i + 3].rotation, q))
            for (size_t k = 0; k < 4; ++k)
                q[k] = ChannelRotation(rotations[pairs[i + k].rotation]);
        for (size_t k = 0; k < 4; ++k)
            writePair(pairs[i + k], q[k]);
    }
#endif
    for (; i < pairCount; ++i)
        writePair(pairs[i], ChannelRotation(rotations[pairs[i].rotation]));
    // Pairing often leaves nothing over, and this saves the three loops.
    if (!set.hasKindTargets)
        return;
    WriteKind<kChannelPosition>(set.kindTargets[kChannelPosition], positions, skip);
    WriteKind<kChannelRotation>(set.kindTargets[kChannelRotation], rotations, skip);
    WriteKind<kChannelScale>(set.kindTargets[kChannelScale], ChannelValues(values, kChannelScale), skip);
}

// Writes only the root's own channels and flushes at once. It complements
// `WriteTransformChannels`, which can leave out the root through `skip`.
void WriteRootChannels(const SceneBindingSet& set, const kinetra::ValueArray& values)
{
    if (set.root == nullptr)
        return;
    // Ordered by kind, so kind k is at k - 1; a negative index means that the root has no such
    // channel.
    const int32_t indices[3] = {set.rootPosition, set.rootRotation, set.rootScale};
    for (int32_t kind = kChannelPosition; kind <= kChannelScale; ++kind)
        if (indices[kind - 1] >= 0)
            WriteChannel(*set.root, kind, ChannelValues(values, kind)[indices[kind - 1]], set.hasRectTransform);
    set.root->FlushPendingChanges();
}

// Animator parameters keep kind `kBoundNothing` and so do not count as property writes.
bool WritesTransformsOnly(const SceneBindingSet& set)
{
    for (const std::vector<BoundGenericValue>* list : {&set.floats, &set.objects})
        for (const BoundGenericValue& record : *list)
            if (record.kind != kBoundNothing)
                return false;
    return true;
}

void SendTransformChanges(const SceneBindingSet& set)
{
    // The flags are zero when no written channel found a transform, and then there is nothing to
    // send. One call on the root covers the changes gathered by all the silent stores.
    if (set.root != nullptr && set.channelFlags != 0)
        set.root->FlushPendingChanges();
}

void WriteFloatValues(const SceneBindingSet& set, const kinetra::ValueArray& values)
{
    // Record i takes float value i, an order fixed by `BindScene`.
    WriteBoundValues(set.floats, [&values](const BoundGenericValue& record, size_t i)
                     { return SetBoundFloat(record, values.m_FloatValues[i]); });
}

void WriteObjectValues(const SceneBindingSet& set, const kinetra::ValueArray& values)
{
    // The integer values are instance ids of the referenced objects.
    WriteBoundValues(set.objects, [&values](const BoundGenericValue& record, size_t i)
                     { return SetBoundObjectReference(record, values.m_IntValues[i]); });
}

// ---- The skeleton-only variant's placed transforms ----

namespace
{
void OnPairTargetEvent(void* userData, Object* object, int eventKind)
{
    if (eventKind != kObjectEventWillDestroy)
        return;
    auto* set = static_cast<TransformBindingSet*>(userData);
    // Pairs and node slots are both searched, although `BindTransforms` fills only one of them for
    // a given variant. Cleared slots stay in place because a slot's index is its node.
    for (SkeletonRootPair& pair : set->pairs)
        if (pair.transform == object)
            pair.transform = nullptr;
    for (Transform*& node : set->nodes)
        if (node == object)
            node = nullptr;
}

// The node slots the avatar's human needs: the node carrying the human root with its ancestors, and every
// other human node's avatar node alone.
std::vector<bool> RequiredNodes(const kinetra::AvatarConstant& avatar, const kinetra::skeleton::Skeleton& skeleton)
{
    std::vector<bool> required(skeleton.m_Count, false);
    const int32_t* list = avatar.m_HumanSkeletonIndexArray.Get();
    // For an avatar that is not human no node is required, so the hierarchy variant binds no
    // transforms.
    if (list == nullptr || !kinetra::IsHuman(&avatar))
        return required;
    for (uint32_t k = 0; k < avatar.m_HumanSkeletonIndexCount; ++k)
    {
        const int32_t node = list[k];
        // Entries that are negative or past the skeleton are ignored, which keeps the subscripts
        // below in range.
        if (node < 0 || uint32_t(node) >= skeleton.m_Count)
            continue;
        // Only entry 0 brings its ancestors along. If its node is 7 with parents 3 and 0, then 7,
        // 3 and 0 are marked.
        if (k != 0)
        {
            required[uint32_t(node)] = true;
            continue;
        }
        // Up the parents, at most once per node (a damaged parent chain cannot loop).
        int32_t at = node;
        for (uint32_t steps = 0; at >= 0 && uint32_t(at) < skeleton.m_Count && steps < skeleton.m_Count; ++steps)
        {
            required[uint32_t(at)] = true;
            at = skeleton.m_Node[uint32_t(at)].m_ParentId;
        }
    }
    return required;
}
} // namespace

// Returns a set in all cases, empty but for the root if the avatar has no skeleton. The hierarchy
// variant fills `nodes`, the other one `pairs` from the root's direct children.
TransformBindingSet* BindTransforms(Transform& root, const kinetra::AvatarConstant& avatar, SceneBindingVariant variant)
{
    auto* set = new TransformBindingSet();
    set->root = &root;
    if (avatar.m_AvatarSkeleton.IsNull())
        return set;
    const kinetra::skeleton::Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    if (variant == kBindHierarchy)
    {
        // One slot per skeleton node, so that the index matches the pose given to `WriteSkeleton`.
        set->nodes.assign(skeleton.m_Count, nullptr);
        const std::vector<bool> required = RequiredNodes(avatar, skeleton);
        std::vector<PathEntry> paths;
        CollectPaths(root, kinetra::kEmptyPathState, paths);
        for (const PathEntry& entry : paths)
        {
            const int32_t node = kinetra::skeleton::LookupBoneById(skeleton, entry.hash);
            // The first transform that reaches a node keeps it, so later paths leading to the same
            // node are ignored.
            if (node < 0 || !required[uint32_t(node)] || set->nodes[uint32_t(node)] != nullptr)
                continue;
            set->nodes[uint32_t(node)] = entry.transform;
            // Position and rotation, the two channels `WriteSkeleton` stores; a non-zero value
            // also lets `SendSkeletonChanges` flush.
            set->boundFlags = 3;
            if (!entry.transform->HasEventCallback(&OnPairTargetEvent, set))
                entry.transform->AddEventCallback(&OnPairTargetEvent, set);
        }
        return set;
    }
    for (int i = 0; i < root.GetChildrenCount(); ++i)
    {
        Transform* child = root.GetChild(i);
        GameObject* owner = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (owner == nullptr)
            continue;
        // The hash of a path of one name, computed as `CollectPaths` does for a direct child of
        // the root.
        const uint32_t hash = kinetra::AppendPathHash(kinetra::kEmptyPathState, owner->GetName()) ^ 0xFFFFFFFFu;
        SkeletonRootPair pair{child, kinetra::skeleton::LookupBoneById(skeleton, hash), -1};
        // The child's own node is the starting value; a root bone found for its mesh replaces it,
        // while `pathIndex` keeps the original.
        pair.node = pair.pathIndex;
        // A skinned mesh below the animator is placed by its mesh's root bone.
        if (auto* skin = static_cast<SkinnedMeshRenderer*>(owner->QueryComponentByClassID(SkinnedMeshRenderer::kClassID)))
            if (Mesh* mesh = skin->GetMesh(); mesh != nullptr && mesh->GetRootBoneNameHash() != 0)
                if (const int32_t node = kinetra::skeleton::LookupBoneById(skeleton, mesh->GetRootBoneNameHash()); node >= 0)
                    pair.node = node;
        // A child is dropped only when neither its name nor its mesh's root bone leads to a node.
        if (pair.node == -1)
            continue;
        // The callback gets the set and searches it by object, so it does not matter that the
        // pairs move as the vector grows.
        set->pairs.push_back(pair);
        if (!child->HasEventCallback(&OnPairTargetEvent, set))
            child->AddEventCallback(&OnPairTargetEvent, set);
    }
    return set;
}

// Removes the callbacks before deleting the set they point to. Transforms destroyed earlier are
// already null in both lists.
void DestroyTransforms(TransformBindingSet* set)
{
    if (set == nullptr)
        return;
    for (const SkeletonRootPair& pair : set->pairs)
        if (pair.transform != nullptr)
            pair.transform->RemoveEventCallback(&OnPairTargetEvent, set);
    for (Transform* node : set->nodes)
        if (node != nullptr && node->HasEventCallback(&OnPairTargetEvent, set))
            node->RemoveEventCallback(&OnPairTargetEvent, set);
    delete set;
}

void WriteSkeletonRoots(const TransformBindingSet& set, const kinetra::skeleton::SkeletonPose& globalPose)
{
    for (const SkeletonRootPair& pair : set.pairs)
    {
        // The cast turns a negative node into a huge number, so one comparison rejects both
        // negative and too large indices.
        if (pair.transform == nullptr || uint32_t(pair.node) >= globalPose.m_Count)
            continue;
        const kinetra::math::xform& x = globalPose.m_X[uint32_t(pair.node)];
        const float4 q = kinetra::math::NormalizeQuaternion(x.q);
        // Places the child from the global pose by position and rotation alone; the pose's scale
        // is not applied.
        pair.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w));
    }
}

void WriteSkeleton(const TransformBindingSet& set, const kinetra::skeleton::SkeletonPose& localPose)
{
    // The shorter of the two lengths bounds the loop, so a pose of another size cannot be read
    // past its end.
    const size_t count = std::min<size_t>(set.nodes.size(), localPose.m_Count);
    // Starts at 1, so the transform bound to node 0 is left as it is.
    for (size_t i = 1; i < count; ++i)
        if (Transform* t = set.nodes[i])
        {
            const kinetra::math::xform& x = localPose.m_X[uint32_t(i)];
            // Local values are stored silently and only flagged, so `SendSkeletonChanges` has to
            // follow. `WriteChannel` normalises the rotation, and scale is not written.
            WriteChannel(*t, kChannelPosition, x.t, false);
            WriteChannel(*t, kChannelRotation, x.q, false);
        }
}

void SendSkeletonChanges(const TransformBindingSet& set)
{
    // `boundFlags` is set only by the hierarchy variant when a node was bound, so other sets flush
    // nothing.
    if (set.root != nullptr && set.boundFlags != 0)
        set.root->FlushPendingChanges();
}
