// Legacy animation blending: layer weights, the fast path over the blend set's masks, the per-target path,
// and the additive pass.
#include "Runtime/Animation/AnimationBlend.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// At or below this total, LayerWeights gives out zeros instead of dividing by almost nothing.
constexpr float kMinimumWeightSum = 0.0001f;
constexpr float kMinimumQuaternionLength = 0.00001f;
// Scratch arrays under 2000 bytes (one float, one int and one group float per state) live on the stack.
constexpr int kStackStates = 2000 / 12 - 1;

// Per-call scratch: on the stack for small counts, on the heap beyond.
template <class T>
class Scratch
{
public:
    // The limit is 2000 / 12 = 166, less 1, so up to 165 states use the stack and 166 go to the
    // heap. Elements start zeroed either way.
    explicit Scratch(int count)
    {
        if (count > kStackStates)
        {
            m_Heap = std::make_unique<T[]>(static_cast<size_t>(count));
            m_Data = m_Heap.get();
        }
    }
    T& operator[](int i) { return m_Data[i]; }
    T* data() { return m_Data; }

private:
    T m_Stack[kStackStates] = {};
    std::unique_ptr<T[]> m_Heap;
    // Points into this same object by default, so a moved Scratch would still refer to the old
    // one's array. Use it only as a plain local.
    T* m_Data = m_Stack;
};

// Additive states are left out because ApplyAdditive handles them after the blend; counting them
// here would take weight from the blended states.
bool ContributesToBlend(const AnimationState& state)
{
    return state.Contributes() && state.m_BlendMode == AnimationState::kBlend;
}

// The state's curve for the bound target, or null.
const void* CurveFor(const AnimationState& state, size_t target)
{
    // The size check covers a state whose curve array is shorter than the target list.
    return static_cast<int>(target) < state.GetCurveArraySize() ? state.GetCurvesByTarget()[target] : nullptr;
}

// Calls visit(curve, state, weight clamped to 0..1) for each additive state with a curve for the target;
// returns whether any did.
template <class Curve, class Visit>
bool ForEachAdditiveCurve(const std::vector<AnimationState*>& additive, size_t target, Visit visit)
{
    bool any = false;
    for (AnimationState* state : additive)
        if (auto* curve = static_cast<Curve*>(const_cast<void*>(CurveFor(*state, target))))
        {
            // The curve was cast to Curve without a check, so the caller must choose the type that
            // fits the target's kind. The weight is limited to 1 so that the offset is not
            // exaggerated.
            visit(*curve, *state, std::clamp(state->GetWeight(), 0.0f, 1.0f));
            any = true;
        }
    return any;
}

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    // Opposed rotations can cancel to almost zero length, and dividing by that would give a
    // meaningless rotation.
    const float length = std::sqrt(Dot(q, q));
    if (length < kMinimumQuaternionLength)
        return Quaternionf::identity();
    return q / length;
}

// The curve arrays are untyped, so these three evaluators trust the caller to pick by the target's
// kind. A wrong choice would read the curve as another type.
float EvaluateFloat(const AnimationState& state, const void* curve)
{
    return static_cast<AnimationCurve*>(const_cast<void*>(curve))->Evaluate(state.m_WrappedTime);
}
Vector3f EvaluateVector(const AnimationState& state, const void* curve)
{
    return static_cast<AnimationCurveVec3*>(const_cast<void*>(curve))->Evaluate(state.m_WrappedTime);
}
Quaternionf EvaluateRotation(const AnimationState& state, const void* curve)
{
    return static_cast<AnimationCurveQuat*>(const_cast<void*>(curve))->Evaluate(state.m_WrappedTime);
}

// Field writes announce themselves once per run of bound curves on the same object.
class FieldAwakeBatch
{
public:
    // A change of object triggers the call for the previous one, whose run of writes is over by
    // then. Targets on A, A, B, A give three calls: A, B, A. Targets of other kinds neither count
    // nor break a run.
    void Wrote(const BoundCurve& bound)
    {
        const int kind = bound.Kind();
        if (kind != kBindFloat && kind != kBindFloatToBool)
            return;
        if (m_Object != nullptr && m_Object != bound.targetObject)
            Flush();
        m_Object = bound.targetObject;
    }
    // Must be called once after the last target, or the final object's field writes go
    // unannounced.
    void Flush()
    {
        if (m_Object != nullptr)
            m_Object->AwakeAfterLoad(0);
        m_Object = nullptr;
    }

private:
    Object* m_Object = nullptr;
};

// Mixes the states' values for one target: `weightOf(i)` and `curveOf(i)` for the `count` candidates; only
// candidates with a curve and a weight above `minimum` take part. Returns whether a value was written.
template <class WeightOf, class CurveOf>
bool MixTarget(const BoundCurve& bound, AnimationState* const* states, int count, WeightOf weightOf, CurveOf curveOf,
               float minimum)
{
    // Adds up value times weight without dividing, so the weights should already sum to 1, as
    // LayerWeights arranges. Positions 2 and 6 at 0.75 and 0.25 give 3.
    const int kind = bound.Kind();
    bool any = false;
    if (kind == kBindTransformPosition || kind == kBindTransformScale)
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            const void* curve = curveOf(i);
            const float w = weightOf(i);
            // Written as a negated comparison so that a NaN weight is skipped too.
            if (curve == nullptr || !(w > minimum))
                continue;
            sum = sum + EvaluateVector(*states[i], curve) * w;
            any = true;
        }
        if (!any)
            return false;
        auto* transform = static_cast<Transform*>(bound.targetObject);
        if (kind == kBindTransformPosition)
            transform->SetLocalPositionWithoutNotification(sum);
        else
        {
            transform->SetLocalScaleWithoutNotification(sum);
            // The scale has just changed, so its kind is recomputed at once; ApplyAdditive does
            // the same.
            transform->RecomputeScaleKind();
        }
        return true;
    }
    if (kind == kBindTransformRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            const void* curve = curveOf(i);
            const float w = weightOf(i);
            if (curve == nullptr || !(w > minimum))
                continue;
            Quaternionf q = EvaluateRotation(*states[i], curve);
            // q and -q are the same rotation, so each sample is flipped to the side of the running
            // sum. Otherwise q and -q at 0.5 each would cancel instead of giving q. For the first
            // sample the sum is zero and nothing flips.
            if (Dot(q, sum) < 0.0f)
                q = -q;
            sum = sum + q * w;
            any = true;
        }
        if (!any)
            return false;
        // A weighted sum of unit quaternions is generally shorter than 1, so it must be normalized
        // before it is used as a rotation.
        static_cast<Transform*>(bound.targetObject)->SetLocalRotationWithoutNotification(NormalizeOrIdentity(sum));
        return true;
    }
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const void* curve = curveOf(i);
        const float w = weightOf(i);
        if (curve == nullptr || !(w > minimum))
            continue;
        sum += EvaluateFloat(*states[i], curve) * w;
        any = true;
    }
    if (!any)
        return false;
    // Switches are decided after mixing: on at 0.3 and off at 0.7 gives 0.3, which is on. The
    // result of ApplyFloat is ignored, so true here means that a curve took part.
    ApplyFloat(bound, sum);
    return true;
}
} // namespace

// Collects the contributing blend states in list order and refreshes each target's mask only when
// the set has changed. False means that they do not fit and the caller must blend per target.
bool BuildBlendSet(Animation& animation)
{
    int count = 0;
    bool changed = false;
    bool leftOver = false;
    for (auto& state : animation.m_StateList)
    {
        if (!ContributesToBlend(*state))
            continue;
        if (count == Animation::kBlendSetSize)
        {
            leftOver = true;
            break;
        }
        if (animation.m_BlendSet[count] != state.get())
            changed = true;
        animation.m_BlendSet[count++] = state.get();
    }
    if (leftOver)
    {
        // Entries have already been overwritten, so the count is dropped to zero. That forces new
        // masks once the states fit again, even if each slot then compares equal.
        animation.m_BlendSetCount = 0;
        return false;
    }
    // The masks stay valid only while both the states and the targets are the same. A shorter set
    // can match in every slot, hence the extra count test.
    if (!changed && count == animation.m_BlendSetCount)
        return true;
    animation.m_BlendSetCount = count;
    for (size_t target = 0; target < animation.m_CurveTargets.size(); ++target)
    {
        int32_t mask = 0;
        for (int k = 0; k < count; ++k)
        {
            // Bit k stands for blend set entry k, so kBlendSetSize must not exceed the 32 bits of
            // the mask.
            if (CurveFor(*animation.m_BlendSet[k], target) != nullptr)
                mask |= 1 << k;
        }
        animation.m_CurveTargets[target].stateMask = mask;
    }
    return true;
}

// States of one layer must be adjacent, and the layers that come first claim their weight first.
// Weight 0.6 in the first layer leaves 0.4; two states of weight 1 in the next then get 0.2 each.
void LayerWeights(AnimationState* const* states, int count, const bool* takesPart, float* out)
{
    float remaining = 1.0f;
    float total = 0.0f;
    for (int begin = 0; begin < count;)
    {
        int end = begin;
        float sum = 0.0f;
        while (end < count && states[end]->GetLayer() == states[begin]->GetLayer())
        {
            out[end] = takesPart[end] ? states[end]->GetWeight() : 0.0f;
            sum += out[end];
            ++end;
        }
        // Dividing by at least 1 shrinks a layer whose weights exceed 1 in sum, but does not
        // inflate a weaker one. What a weak layer leaves over passes to the next.
        const float scale = remaining / std::max(sum, 1.0f);
        remaining -= remaining * sum;
        // A layer sum above 1 drives the remainder negative, which would give later layers
        // negative weights.
        if (!(remaining > 0.0f))
            remaining = 0.0f;
        for (int i = begin; i < end; ++i)
        {
            out[i] *= scale;
            total += out[i];
        }
        begin = end;
    }
    // Scales the shares to a sum of 1, so a lone state of weight 0.25 drives its target fully.
    for (int i = 0; i < count; ++i)
        out[i] = total > kMinimumWeightSum ? out[i] / total : 0.0f;
}

void BlendWithMasks(Animation& animation)
{
    const int count = animation.m_BlendSetCount;
    AnimationState* const* states = animation.m_BlendSet;
    float weights[Animation::kBlendSetSize] = {};
    bool takesPart[Animation::kBlendSetSize] = {};
    bool haveWeights = false;
    int32_t weightsMask = 0;
    FieldAwakeBatch awake;
    for (size_t target = 0; target < animation.m_CurveTargets.size(); ++target)
    {
        const BoundCurve& bound = animation.m_CurveTargets[target];
        if (bound.stateMask == 0)
            continue;
        // Weights depend on the mask alone during this pass, so neighbouring targets with equal
        // masks reuse them.
        if (!haveWeights || bound.stateMask != weightsMask)
        {
            // A state without a curve for this target is left out, and its share goes to the
            // others. With two states at 0.5, a target that only one of them animates gets that
            // one at 1.
            for (int k = 0; k < count; ++k)
                takesPart[k] = (bound.stateMask & (1 << k)) != 0;
            LayerWeights(states, count, takesPart, weights);
            weightsMask = bound.stateMask;
            haveWeights = true;
        }
        const int32_t mask = bound.stateMask;
        // Can come before the write because the -1 minimum lets states of weight zero take part
        // too, so a target with a nonempty mask is mixed regardless of small weights.
        awake.Wrote(bound);
        MixTarget(
            bound, states, count, [&](int k) { return weights[k]; },
            [&](int k) { return (mask & (1 << k)) != 0 ? states[k]->GetCurvesByTarget()[target] : nullptr; },
            -1.0f);
    }
    awake.Flush();
}

// Serves any number of states, at the price of computing the layer weights anew for every target.
// The masks are not read here, as they may be stale after BuildBlendSet gives up.
void BlendPerTarget(Animation& animation)
{
    const int count = static_cast<int>(animation.m_StateList.size());
    Scratch<AnimationState*> states(count);
    Scratch<bool> takesPart(count);
    Scratch<float> weights(count);
    for (int i = 0; i < count; ++i)
        states[i] = animation.m_StateList[static_cast<size_t>(i)].get();
    FieldAwakeBatch awake;
    for (size_t target = 0; target < animation.m_CurveTargets.size(); ++target)
    {
        const BoundCurve& bound = animation.m_CurveTargets[target];
        auto curveOf = [&](int i) { return CurveFor(*states[i], target); };
        // States that do not take part get weight 0 from LayerWeights, including additive ones
        // that do have a curve for this target.
        for (int i = 0; i < count; ++i)
            takesPart[i] = ContributesToBlend(*states[i]) && curveOf(i) != nullptr;
        LayerWeights(states.data(), count, takesPart.data(), weights.data());
        // When no state has enough weight, the target keeps its present value and no field write
        // is announced.
        if (MixTarget(bound, states.data(), count, [&](int i) { return weights[i]; }, curveOf,
                      AnimationState::kContributingWeight))
            awake.Wrote(bound);
    }
    awake.Flush();
}

// Adds each state's change since its first key on top of the current local pose, so it has to run
// after the blend has written that pose.
void ApplyAdditive(Animation& animation)
{
    std::vector<AnimationState*> additive;
    for (auto& state : animation.m_StateList)
        if (state->Contributes() && state->m_BlendMode == AnimationState::kAdditive)
            additive.push_back(state.get());
    if (additive.empty())
        return;
    for (size_t target = 0; target < animation.m_CurveTargets.size(); ++target)
    {
        const BoundCurve& bound = animation.m_CurveTargets[target];
        const int kind = bound.Kind();
        // Additive states affect positions, rotations and scales only; their field and material
        // curves are skipped.
        if (kind < kBindTransformPosition || kind > kBindTransformScale)
            continue;
        auto* transform = static_cast<Transform*>(bound.targetObject);
        if (kind == kBindTransformRotation)
        {
            Quaternionf rotation = transform->GetLocalRotation();
            const bool any = ForEachAdditiveCurve<AnimationCurveQuat>(
                additive, target,
                [&](AnimationCurveQuat& curve, const AnimationState& state, float w)
                {
                    // The inverse of the first key times the current sample is the rotation made
                    // since the start of the curve. Key 0 exists because RebindCurves drops curves
                    // with fewer than two keys.
                    Quaternionf d = Conjugate(curve.GetKey(0).value) * curve.Evaluate(state.m_WrappedTime);
                    // Picks the sign nearer to identity, so that weighting follows the shorter
                    // arc.
                    if (d.w < 0.0f)
                        d = -d;
                    // Interpolates from identity to d and normalizes. For d = (0.8, 0, 0, 0.6) and
                    // w = 0.5 it gives (0.4, 0, 0, 0.8), then about (0.447, 0, 0, 0.894), which is
                    // half the turn.
                    d = NormalizeOrIdentity(Quaternionf(d.x * w, d.y * w, d.z * w, 1.0f + w * (d.w - 1.0f)));
                    // Rotations do not commute, so the order of the states in the list affects the
                    // result.
                    rotation = rotation * d;
                });
            if (any)
                transform->SetLocalRotationWithoutNotification(NormalizeOrIdentity(rotation));
            continue;
        }
        // Scale is offset by addition, just like position: a base of 2 and a curve that went from
        // 1 to 1.5 give 2.5 at full weight.
        Vector3f value = kind == kBindTransformPosition ? transform->GetLocalPosition() : transform->GetLocalScale();
        const bool any = ForEachAdditiveCurve<AnimationCurveVec3>(
            additive, target, [&](AnimationCurveVec3& curve, const AnimationState& state, float w)
            { value = value + (curve.Evaluate(state.m_WrappedTime) - curve.GetKey(0).value) * w; });
        if (!any)
            continue;
        if (kind == kBindTransformPosition)
            transform->SetLocalPositionWithoutNotification(value);
        else
        {
            transform->SetLocalScaleWithoutNotification(value);
            transform->RecomputeScaleKind();
        }
    }
}

void BlendAnimationStates(Animation& animation)
{
    if (BuildBlendSet(animation))
    {
        // An empty set is still a success and leaves the pose as it is, so additive states can act
        // on it below.
        if (animation.m_BlendSetCount != 0)
            BlendWithMasks(animation);
    }
    else
        BlendPerTarget(animation);
    ApplyAdditive(animation);
}
