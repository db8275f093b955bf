// One animator evaluation over its run-time records: the state machines advanced, each layer's active
// states sampled leaf by leaf into blending slots and blended into the layer's values and motion, and the
// layers laid over each other into the output (override layers by weight, additive layers by their
// difference, each through its masks). A human avatar's leaves are also sampled as human poses, blended
// per state and per layer through the body masks, and the feet speeds, the feet pivot and the moved avatar
// worked out. Runs as one job per animator; allocates nothing.
#pragma once

#include <cstdint>

namespace kinetra
{
struct AnimationSet;
struct AnimationSetClip;
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct HumanPoseMask;
struct MotionOutput;
struct ValueArray;
struct ValueArrayConstant;
struct ValueMask;
namespace animation
{
struct ClipMuscleConstant;
}
namespace human
{
struct Human;
struct HumanPose;
} // namespace human

// The constant inputs of one animator's evaluation, built with its bindings.
struct EvaluationConstants
{
    const ValueArrayConstant* m_ValueConstant = nullptr; // the output values (the set's clip values)
    const ValueArray* m_DefaultValues = nullptr;         // the bound properties' defaults
    const int32_t* m_NodeBindings = nullptr;             // per avatar node: position, rotation, scale value, -1
    const bool* m_LayerRootMotion = nullptr;             // per layer; null: every layer carries root motion
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

// Advances every state machine; consumed triggers are reset after all of them ran. Nothing happens without
// a controller constant.
void EvaluateStateMachines(const AvatarInput& input, AvatarMemory& memory, AvatarWorkspace& workspace,
                           const ControllerConstant* controller, const AnimationSet* set);

// Samples layer i's active states into the slots and blends them into the layer values and the
// workspace's layer motion; output is the avatar output for layer 0 and null for the others. Returns the
// number of slots filled; layerDone is set when one leaf of weight 1 was sampled straight into the output.
uint32_t EvaluateLayer(const EvaluationConstants& constants, const AvatarInput& input, uint32_t layer,
                       ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace, AvatarOutput* output,
                       AnimationSetMemory& setMemory, bool& layerDone);

// Every position, rotation, scale, float and integer value of target from the curve output through the
// clip's binding (a value the clip does not animate takes its default and is cleared in the mask).
void ApplyClipValues(const ValueArray& defaults, const float* curves, const AnimationSetClip& clip,
                     int32_t integerStride, ValueArray& target, ValueMask& clipMask);
// The start and stop values of what the clip animates, from its value deltas.
void ReadClipDeltaValues(const animation::ClipMuscleConstant& clip, const AnimationSetClip& binding,
                         const ValueMask& clipMask, ValueArray& start, ValueArray& stop);

// Generic avatar with a root-motion bone: for the motion's start, stop and current xforms with the start,
// stop and sampled values, the root-motion skeleton's pose from the values (or the avatar's pose), the
// motion xform put at its root, and the bone's local xform recomputed so the bone keeps its sampled world
// placement; the root-motion nodes are written back into the values.
void EvaluateRootMotionBones(const EvaluationConstants& constants, MotionOutput& motion, ValueArray& startValues,
                             ValueArray& stopValues, ValueArray& values, AvatarWorkspace& workspace);

// Lays the layers over each other into the output values and motion, fills what no layer wrote with its
// default and feeds animated values back into the parameters of the same id.
void EvaluateLayers(const EvaluationConstants& constants, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory);

// Layer 0 copies its motion whole; an override layer moves the output toward its own by the weight, an
// additive layer composes its weighted motion onto the output; a weight of 0 or less changes nothing.
void BlendLayerMotion(float weight, const MotionOutput& layerMotion, uint32_t layer, bool additive,
                      MotionOutput& output, bool rootMotion, bool human, const HumanPoseMask& bodyMask);

// Layer 0 copies its pose into both output poses through the body mask; another layer of weight above 0
// moves the output pose toward its own (override) or adds its weighted pose (additive) where the mask,
// without the hands the human lacks, lets it, and does the same to the base pose when the mask has the root.
void BlendLayerHumanPose(float weight, const human::Human& human, const human::HumanPose& layerPose,
                         const HumanPoseMask& bodyMask, uint32_t layer, bool additive, human::HumanPose& output,
                         human::HumanPose& baseOutput);

} // namespace kinetra
