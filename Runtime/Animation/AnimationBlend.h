// Legacy animation blending: the contributing states' weights shared out by layer and normalised, their
// curves mixed into every bound target (a fast path with per-target state masks for up to 32 states, a
// per-target path beyond), then the additive states applied on top. Main thread only.
#pragma once

class Animation;
class AnimationState;

// Fills the blend set; true when the fast path may be used.
bool BuildBlendSet(Animation& animation);
// The layer weight sharing over `count` states in sorted order (highest layer first): `takesPart[i]` says
// whether state i takes part; `out[i]` receives its normalised weight (0 for the others).
void LayerWeights(AnimationState* const* states, int count, const bool* takesPart, float* out);
void BlendWithMasks(Animation& animation);
void BlendPerTarget(Animation& animation);
void ApplyAdditive(Animation& animation);
// The whole blend of one sample: BuildBlendSet, the fast or per-target path, then the additive pass.
void BlendAnimationStates(Animation& animation);
