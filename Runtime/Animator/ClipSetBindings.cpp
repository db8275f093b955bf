// Merging the bindings of a controller's clips into one numbering of values and the animation set.
//
// Rules kept: a clip whose curves do not match its bindings (more bound curves than it has, damaged streams, muscle
// indices outside its curves, more curves than 16-bit indices reach) is left out with "The animation clip '<name>'
// cannot be bound: <reason>.".
#include "Runtime/Animator/ClipSetBindings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/PlugNames.h"
#include "Runtime/Log/Log.h"

using namespace kinetra;

namespace
{
// Turns the separate curve lists of a controller's clips into one shared set of numbered values,
// with a table per clip that says which curve feeds which value. CreateClipSetBindings drops
// unusable clips, merges the bindings of the others into an ordered map, numbers the entries, and
// then fills the binding lists, the clip tables, the value layout and the layer masks. Numbering
// has to wait until the last clip is merged, because a later clip can still turn a constant
// channel into an animated one. The later steps walk the same ordered list, which keeps their
// indices in agreement.
constexpr uint16_t kTransformClassID = 4;
constexpr uint16_t kAnimatorClassID = 95;
constexpr uint8_t kAnimatorParameterCustomType = 8;

bool IsTransform(const GenericBinding& b) { return b.classID == kTransformClassID; }
bool IsAnimatorType8(const GenericBinding& b)
{
    return b.classID == kAnimatorClassID && b.customType == kAnimatorParameterCustomType;
}

// Curves a binding takes in its clip.
uint32_t CurvesOf(const GenericBinding& b)
{
    // The loops over a clip's bindings advance their curve position by this count, so it decides
    // where each following binding starts. A transform attribute outside 1 to 3 still takes one
    // curve, although NumberValues gives it no value.
    if (!IsTransform(b))
        return 1;
    return b.attribute == 1 || b.attribute == 3 ? 3 : b.attribute == 2 ? 4 : 1;
}

// Transform bindings first (class id 4 counts as -1), those by attribute then path; the rest by class id,
// object-reference flag, custom type, path, script, attribute.
struct BindingOrder
{
    // Bindings that compare equal share one map entry and therefore one value. Between two
    // transform bindings only attribute and path count, so attribute 1 with path 50 sorts before
    // attribute 2 with path 10, and a different script or custom type does not separate them.
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        if (IsTransform(a) && IsTransform(b))
            return std::tie(a.attribute, a.path) < std::tie(b.attribute, b.path);
        const int32_t classA = IsTransform(a) ? -1 : a.classID, classB = IsTransform(b) ? -1 : b.classID;
        return std::tie(classA, a.isPPtrCurve, a.customType, a.path, a.script, a.attribute) <
               std::tie(classB, b.isPPtrCurve, b.customType, b.path, b.script, b.attribute);
    }
};

// A state only moves forward: from unseen to constant or animated, and from constant to animated.
enum BindingState
{
    kUnseen = 0,
    kConstant = 2, // a transform channel holding the same values in every clip that has it
    kAnimated = 3,
};

struct BindingValue
{
    // kLastType marks a binding that takes curves in its clip but gets no value.
    uint32_t kind = kLastType;
    // Position among the values of the same kind, not in the whole layout.
    int32_t index = -1;
    uint32_t curveCount = 1;
    int state = kUnseen;
    float constants[4] = {};
};

using BindingMap = std::map<GenericBinding, BindingValue, BindingOrder>;

// The clip's muscle clip when its curves can be read as its bindings say, else null (with the reason logged
// for a clip that has a muscle clip).
const animation::ClipMuscleConstant* UsableMuscleClip(AnimationClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    const animation::ClipMuscleConstant* muscle = clip->GetLoadedMuscleClip();
    if (muscle == nullptr)
        return nullptr;
    // The checks run in order and the first reason found is the one logged.
    const char* why = nullptr;
    const animation::Clip* curves = muscle->m_Clip.Get();
    const uint64_t total = curves == nullptr ? 0 : GetClipCurveCount(*curves);
    // Summed in 64 bits. A clip without curves has a total of 0, so it passes only when it has no
    // bindings either.
    uint64_t bound = 0;
    for (const GenericBinding& b : clip->m_ClipBindingConstant.genericBindings)
        bound += CurvesOf(b);
    if (curves != nullptr)
        why = CheckClip(*curves);
    if (why == nullptr && bound > total)
        why = "its bindings name more curves than it has";
    // FillClipEntry stores curve positions as int16_t. At the limit of 32767 curves the highest
    // position is 32766, which still fits.
    if (why == nullptr && total > uint64_t(INT16_MAX))
        why = "it has more curves than can be indexed";
    // An index of -1 is accepted and refers to no curve; with a total of 0 any index from 0 up is
    // refused.
    for (int32_t index : muscle->m_IndexArray)
        if (why == nullptr && (index < -1 || (index >= 0 && uint64_t(index) >= total)))
            why = "its muscle curve index lies outside its curves";
    if (why != nullptr)
    {
        ErrorString(std::string("The animation clip '") + clip->GetName() + "' cannot be bound: " + why + ".",
                    clip->GetInstanceID());
        return nullptr;
    }
    return muscle;
}

// Enters one clip's bindings into the map and marks which transform channels are constant.
void MergeClip(const AnimationClip& clip, const animation::Clip& curves, BindingMap& map)
{
    // Curves are numbered streamed first, then dense, then constant. With 10 streamed and 4 dense
    // curves this is 14, and a position binding that starts at curve 15 reads constants[1] to
    // constants[3].
    const uint32_t firstConstant = curves.m_StreamedClip.curveCount + curves.m_DenseClip.m_CurveCount;
    const float* constants = curves.m_ConstantClip.data.Get();
    uint32_t curve = 0;
    for (const GenericBinding& b : clip.m_ClipBindingConstant.genericBindings)
    {
        const uint32_t n = CurvesOf(b);
        // Returns the entry an earlier clip made for the same binding, or a new unseen one, so the
        // state gathers over the clips.
        BindingValue& value = map.try_emplace(b).first->second;
        if (!IsTransform(b) || curve < firstConstant)
            value.state = kAnimated;
        else if (value.state == kUnseen)
        {
            // The first clip to hold the channel as constant sets the reference values; later
            // clips are compared with them bit by bit, so 0.0 against -0.0 already makes the
            // channel animated. A clip that lacks the channel does not change its state.
            value.state = kConstant;
            std::memcpy(value.constants, constants + (curve - firstConstant), sizeof(float) * n);
        }
        else if (value.state == kConstant &&
                 std::memcmp(value.constants, constants + (curve - firstConstant), sizeof(float) * n) != 0)
            value.state = kAnimated;
        // Advances for bindings of every kind, including those that get no value, to stay in step
        // with the clip's curves.
        curve += n;
    }
}

struct Counts
{
    // While numbering, each field is the next free index of its kind; afterwards it is the length
    // of that kind's index array in a clip entry.
    uint32_t positions = 0, rotations = 0, scales = 0, floats = 0, objects = 0;
};

// Numbers the values, animated ones first, each group in map order.
Counts NumberValues(BindingMap& map, std::vector<BindingMap::value_type*>& order)
{
    // Two passes put the animated entries in front. Positions A (animated), B (constant) and C
    // (animated) get the indices A = 0, C = 1 and B = 2. The list points into the map, whose nodes
    // stay in place.
    for (int state : {kAnimated, kConstant})
        for (auto& entry : map)
            if (entry.second.state == state)
                order.push_back(&entry);
    Counts c;
    for (BindingMap::value_type* entry : order)
    {
        const GenericBinding& b = entry->first;
        BindingValue& v = entry->second;
        v.curveCount = CurvesOf(b);
        // Two sorts of binding keep kLastType: a transform attribute outside 1 to 3, and an
        // animator binding of custom type 8 that is not an object reference.
        if (IsTransform(b))
        {
            if (b.attribute == 1)
                v.kind = kPositionType, v.index = int32_t(c.positions++);
            else if (b.attribute == 2)
                v.kind = kQuaternionType, v.index = int32_t(c.rotations++);
            else if (b.attribute == 3)
                v.kind = kScaleType, v.index = int32_t(c.scales++);
        }
        else if (b.isPPtrCurve != 0)
            v.kind = kIntType, v.index = int32_t(c.objects++);
        else if (!IsAnimatorType8(b))
            v.kind = kFloatType, v.index = int32_t(c.floats++);
    }
    return c;
}

template <class T>
T* FilledArray(memory::Allocator& allocator, uint64_t n, T value, bool& failed)
{
    // The flag is set on failure and never cleared, so a caller can make several arrays and test
    // it once. A null array for n = 0 is no failure.
    T* array = memory::NewArray<T>(allocator, size_t(n));
    if (n != 0 && array == nullptr)
        failed = true;
    if (array != nullptr)
        std::fill_n(array, size_t(n), value);
    return array;
}

// The clip's five index arrays and the number of curves its bindings read.
bool FillClipEntry(const AnimationClip& clip, const animation::ClipMuscleConstant& muscle, const BindingMap& map,
                   const Counts& c, AnimationSetClip& entry, memory::Allocator& allocator)
{
    // The arrays cover the values of the whole set; a slot left at -1 means that this clip has no
    // curve for that value.
    bool failed = false;
    entry.m_PositionIndex = FilledArray<int16_t>(allocator, c.positions, -1, failed);
    entry.m_QuaternionIndex = FilledArray<int16_t>(allocator, c.rotations, -1, failed);
    entry.m_ScaleIndex = FilledArray<int16_t>(allocator, c.scales, -1, failed);
    entry.m_FloatIndex = FilledArray<int16_t>(allocator, c.floats, -1, failed);
    entry.m_IntIndex = FilledArray<int16_t>(allocator, c.objects, -1, failed);
    if (failed)
        return false;
    uint32_t curve = 0, animatedEnd = 0;
    for (const GenericBinding& b : clip.m_ClipBindingConstant.genericBindings)
    {
        // The lookup cannot miss: a clip with bindings has curves, so MergeClip has entered each
        // of its bindings.
        const BindingValue& v = map.at(b);
        int16_t* slots = v.kind == kFloatType        ? entry.m_FloatIndex
                         : v.kind == kIntType        ? entry.m_IntIndex
                         : v.kind == kPositionType   ? entry.m_PositionIndex
                         : v.kind == kQuaternionType ? entry.m_QuaternionIndex
                         : v.kind == kScaleType      ? entry.m_ScaleIndex
                                                     : nullptr;
        // Stores the first curve of the binding; a position or scale continues over the next two
        // curves, a rotation over the next three.
        if (slots != nullptr)
            slots[v.index] = int16_t(curve);
        curve += v.curveCount;
        // The merged state counts here, so a channel constant in this clip but animated through
        // another one still extends the range. An animated position followed by a constant
        // rotation ends at 3; with an animated float after them it ends at 8.
        if (v.state == kAnimated)
            animatedEnd = curve;
    }
    int32_t largest = -1;
    for (int32_t index : muscle.m_IndexArray)
        largest = std::max(largest, index);
    // Muscle curves may lie beyond the bound ones: with animatedEnd 3 and a largest muscle index
    // of 9, 10 curves are needed. Without any muscle index, largest + 1 is 0 and animatedEnd
    // decides.
    entry.m_NeededCurveCount = std::max<uint32_t>(animatedEnd, uint32_t(largest + 1));
    return true;
}

// Per layer: every value when the layer masks nothing; otherwise floats always, and the others when the
// layer's skeleton mask gives their identifier a weight above 0.
bool BuildLayerMasks(const ControllerConstant& controller, AnimationSet& set, memory::Allocator& allocator)
{
    const ValueArrayConstant& values = *set.m_ClipValueConstant;
    for (uint32_t l = 0; l < set.m_LayerCount; ++l)
    {
        ValueMask* mask = BuildValueMask(values, allocator);
        if (mask == nullptr)
            return false;
        set.m_LayerMasks[l] = mask;
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        const SkeletonMask* skeleton = layer == nullptr ? nullptr : layer->m_SkeletonMask.Get();
        // A missing or empty skeleton mask restricts nothing.
        if (skeleton == nullptr || skeleton->m_Count == 0)
        {
            FillValueMask(*mask, true);
            continue;
        }
        for (uint32_t v = 0; v < values.m_Count; ++v)
        {
            const ValueConstant& value = values.m_ValueArray[v];
            bool on = value.m_Type == kFloatType;
            // Stops at the first entry that matches with a weight above 0; a matching entry with
            // weight 0 does not end the search, so a later duplicate can still switch the value
            // on.
            for (uint32_t e = 0; !on && e < skeleton->m_Count; ++e)
                on = skeleton->m_Data[e].m_PathHash == value.m_ID && skeleton->m_Data[e].m_Weight > 0.0f;
            bool* slots = value.m_Type == kFloatType        ? mask->m_FloatValues.Get()
                          : value.m_Type == kIntType        ? mask->m_IntValues.Get()
                          : value.m_Type == kPositionType   ? mask->m_PositionValues.Get()
                          : value.m_Type == kQuaternionType ? mask->m_QuaternionValues.Get()
                                                            : mask->m_ScaleValues.Get();
            slots[value.m_Index] = on;
        }
    }
    return true;
}
} // namespace

// Everything is built from the given allocator, and the result goes back through
// DestroyClipSetBindings with the same one. Null comes back for a null controller or when an
// allocation fails along the way.
ClipSetBindings* CreateClipSetBindings(const ControllerConstant* controller,
                                       const std::vector<PPtr<AnimationClip>>& clips, memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    ClipSetBindings* result = memory::New<ClipSetBindings>(allocator);
    if (result == nullptr)
        return nullptr;
    AnimationSet* set = CreateAnimationSet(*controller, uint32_t(clips.size()), allocator);
    result->animationSet = set;
    if (set == nullptr)
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    set->m_IntegerValueStride = 4;

    // 1-2: the entries and the merge.
    std::vector<AnimationClip*> bound(clips.size(), nullptr);
    BindingMap map;
    for (size_t i = 0; i < clips.size(); ++i)
    {
        AnimationClip* clip = clips[i].Get();
        const animation::ClipMuscleConstant* muscle = UsableMuscleClip(clip);
        // A clip left out keeps its place in m_ClipArray, so entry i still belongs to clips[i];
        // its null in `bound` makes step 5 pass over it.
        if (muscle == nullptr)
            continue;
        AnimationSetClip& entry = set->m_ClipArray[i];
        entry.m_Clip = muscle;
        entry.m_ClipId = int32_t(i);
        // Points into the clip's own vector, so the clip must stay loaded and its mapping
        // unchanged while the set is in use.
        entry.m_IntegerTable = clip->m_ClipBindingConstant.pptrCurveMapping.data();
        entry.m_IntegerCount = uint32_t(clip->m_ClipBindingConstant.pptrCurveMapping.size());
        bound[i] = clip;
        if (const animation::Clip* curves = muscle->m_Clip.Get())
            MergeClip(*clip, *curves, map);
    }

    // 3-4: numbering and the binding lists.
    std::vector<BindingMap::value_type*> order;
    const Counts c = NumberValues(map, order);
    bool failed = false;
    result->floatBindings = FilledArray(allocator, c.floats, GenericBinding(), failed);
    result->objectBindings = FilledArray(allocator, c.objects, GenericBinding(), failed);
    const uint64_t transforms = uint64_t(c.positions) + c.rotations + c.scales;
    result->transformBindings = FilledArray(allocator, transforms, TransformBinding(), failed);
    // Counts floats, not channels: one constant position and one constant rotation need 3 + 4 = 7.
    uint64_t constantValues = 0;
    for (BindingMap::value_type* entry : order)
        if (entry->second.state == kConstant && entry->second.kind != kLastType)
            constantValues += entry->second.curveCount;
    result->constantValues = FilledArray(allocator, constantValues, 0.0f, failed);
    set->m_ClipValueConstant = memory::New<ValueArrayConstant>(allocator);
    const uint32_t valueCount = c.floats + c.objects + uint32_t(transforms);
    ValueConstant* layout = AllocValueConstants(allocator, valueCount, 4);
    if (failed || set->m_ClipValueConstant == nullptr || (valueCount != 0 && layout == nullptr))
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    set->m_ClipValueConstant->m_Count = valueCount;
    set->m_ClipValueConstant->m_ValueArray.Set(layout);
    // This is the order NumberValues used, so a float or object binding lands in its list at
    // exactly its value index.
    for (BindingMap::value_type* entry : order)
    {
        const GenericBinding& b = entry->first;
        const BindingValue& v = entry->second;
        if (v.kind == kFloatType)
            result->floatBindings[result->floatBindingCount++] = b;
        else if (v.kind == kIntType)
            result->objectBindings[result->objectBindingCount++] = b;
        else if (v.kind != kLastType)
        {
            // Positions, rotations and scales share this list. The first animatedTransformCount
            // entries are animated; the rest are constant, and their values lie packed in
            // constantValues in the same order.
            result->transformBindings[result->transformBindingCount++] = {b.path, b.attribute};
            if (v.state == kAnimated)
                ++result->animatedTransformCount;
            else
                for (uint32_t k = 0; k < v.curveCount; ++k)
                    result->constantValues[result->constantValueCount++] = v.constants[k];
        }
    }

    // 5: where each clip's curves land.
    for (size_t i = 0; i < clips.size(); ++i)
        if (bound[i] != nullptr &&
            !FillClipEntry(*bound[i], *set->m_ClipArray[i].m_Clip, map, c, set->m_ClipArray[i], allocator))
        {
            DestroyClipSetBindings(result, allocator);
            return nullptr;
        }

    // 6: the value layout, floats, object references, then transform channels.
    uint32_t v = 0;
    for (uint64_t f = 0; f < result->floatBindingCount; ++f)
        layout[v++] = {result->floatBindings[f].attribute, 0, kFloatType, uint32_t(f)};
    for (uint64_t o = 0; o < result->objectBindingCount; ++o)
        layout[v++] = {result->objectBindings[o].attribute, 0, kIntType, uint32_t(o)};
    // Counting again per kind gives the indices NumberValues assigned, because transformBindings
    // kept its order.
    uint32_t perKind[3] = {0, 0, 0};
    for (uint64_t t = 0; t < result->transformBindingCount; ++t)
    {
        const TransformBinding& binding = result->transformBindings[t];
        // Attributes here are 1 to 3, since others were left out as kLastType; the mapping relies
        // on the position, quaternion and scale kinds being consecutive. Attribute 2 gives
        // kPositionType + 1 and counts in perKind[1].
        layout[v++] = {binding.path, 0, kPositionType + (binding.attribute - 1), perKind[binding.attribute - 1]++};
    }

    // 7-9: layer masks, the parameter map and the gravity weight.
    if (!BuildLayerMasks(*controller, *set, allocator))
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    // Links a controller value to the float value that clips animate under the same id. When
    // several float bindings name the same value, the last one stays.
    for (uint64_t f = 0; f < result->floatBindingCount; ++f)
        if (result->floatBindings[f].classID == kAnimatorClassID)
        {
            const int32_t k = LookupValueById(controller->m_Values.Get(), result->floatBindings[f].attribute);
            if (k >= 0 && uint32_t(k) < set->m_ValueCount)
                set->m_ValueSources[k] = int32_t(f);
        }
    const int32_t gravity = LookupValueById(set->m_ClipValueConstant, GetPlugNameId(kGravityWeightPlug));
    // The lookup gives a position in the whole layout, while the set stores the index within the
    // value's kind; -1 means that no bound clip supplies the value.
    set->m_GravityWeightIndex = gravity < 0 ? -1 : int32_t(layout[gravity].m_Index);
    return result;
}

void DestroyClipSetBindings(ClipSetBindings* bindings, memory::Allocator& allocator)
{
    // Also accepts a partly built result, as the failure paths above pass one; arrays that are
    // still null are skipped.
    if (bindings == nullptr)
        return;
    for (void* array : {static_cast<void*>(bindings->floatBindings), static_cast<void*>(bindings->objectBindings),
                        static_cast<void*>(bindings->transformBindings), static_cast<void*>(bindings->constantValues)})
        if (array != nullptr)
            allocator.Deallocate(array);
    DestroyAnimationSet(bindings->animationSet, allocator);
    // Goes last, because the pointers to the arrays and the set are read from it.
    allocator.Deallocate(bindings);
}
