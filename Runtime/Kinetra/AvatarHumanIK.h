// The human avatar's steps after the layer blend: the blended human pose turned into a world-space pose and
// the human skeleton's local pose, the feet goals weighted, steadied and spaced, the look-at and limb goals
// solved on the skeleton pose, and the result written into the avatar skeleton pose with the hips kept in
// place relative to the avatar. One animator's records per call; allocates nothing.
#pragma once

#include <cstdint>

namespace kinetra
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;

constexpr int32_t kRightFootSide = 0;
constexpr int32_t kLeftFootSide = 1;

// The base pose (with the output pose's goals and, for two layers or more, its limb muscles) into the
// workspace's first human skeleton pose at the avatar's xform; the output pose is left in world space.
// Then the feet IK of both feet when a state asked for it. Nothing without a controller or a human.
void PrepareHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace, const ControllerConstant* controller);
// One foot goal (side kLeftFootSide or kRightFootSide) at full weight, held near the stored foot when the
// feet are stabilized (its steps limited by the body's and the foot's speeds), then moved sideways by the
// human's feet spacing.
void EvaluateFeetIK(int32_t side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output);
// The look-at and limb goals solved on the human skeleton pose when any of them has weight; the feet
// goals stored; every IK weight cleared so a request lasts one pass.
void EvaluateHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                     AvatarWorkspace& workspace, const ControllerConstant* controller);
// The human skeleton pose, its limb twists spread, written into the avatar skeleton pose (the avatar's
// default pose elsewhere, node 0 at the avatar's xform) so the hips keep their placement relative to the
// avatar whatever nodes lie between its root and the human skeleton.
void RetargetHumanToAvatar(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                           AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

} // namespace kinetra
