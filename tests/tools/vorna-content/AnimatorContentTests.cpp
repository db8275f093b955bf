// The builder's animator assets written and read back: a generic clip's samples and bindings, a controller's
// states, transitions, blend tree and parameters, a generic avatar's skeleton and the animator's references;
// and the declarations it refuses.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
// CRC-32 (reflected 0xEDB88320, initial and final complement) bit by bit, apart from the runtime's table.
uint32_t BitwiseCrc32(const std::string& text)
{
    // An empty text skips the loop, and the complement of the all-ones start is 0. That is the id
    // the avatar's root is expected to have further down, its path being empty.
    uint32_t crc = 0xFFFFFFFFu;
    // The unsigned type matters for bytes above 127: a signed char would be sign-extended and the
    // XOR would flip the upper 24 bits as well.
    for (unsigned char c : text)
    {
        crc ^= c;
        // Subtracting the low bit from 0 gives a mask, all ones when the bit is 1 and 0 when it is
        // 0, so the polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

using AnimatorContentTest = BuiltContentTest;

// Two clips of one joint and its tip, a controller over them and an avatar of the hierarchy.
const char* const kArmDeclaration =
    "file scene\n"
    " object 1 GameObject Root\n"
    " object 2 Transform\n  gameObject 1\n"
    " object 3 GameObject Joint\n"
    " object 4 Transform\n  gameObject 3\n  parent 2\n  position 1 2 3\n"
    " object 5 GameObject Tip\n"
    " object 6 Transform\n  gameObject 5\n  parent 4\n  scale 2 2 2\n"
    " object 7 Animator\n  gameObject 1\n  controller 3 assets\n  avatar 4 assets\n  applyRootMotion 0\n"
    "  cullingMode 1\n"
    "file assets\n"
    " object 1 AnimationClip Reach\n  length 1\n  sampleRate 2\n  loop 0\n"
    "  position Joint 0 0 0 0.5 1 1.5 1 2 3\n  rotation Joint/Tip 0 0 0 0 45 0 0 90 0\n"
    " object 2 AnimationClip Lift\n  length 0.5\n  sampleRate 2\n  scale Joint 1 1 1 2 2 2\n"
    " object 3 AnimatorController Arm\n"
    "  parameter bool Go\n  parameter trigger Kick\n  parameter float Mix 0.25\n  parameter int Count 3\n"
    "  state Rest 1 1\n  blendState Move 2 Mix\n  blendChild 0 1\n  blendChild 1 2\n"
    "  transition Rest Move 0.1 0.2 0.9 if Go\n  transition Move Rest 0.3 0 -1 ifnot Go greater Count 2\n"
    "  transition any Rest 0 0 -1 if Kick\n  defaultState Move\n"
    " object 4 Avatar Arm\n  root 2 scene\n";

TEST_F(AnimatorContentTest, WritesClipsControllersAvatarsAndAnimatorsThatReadBack)
{
    std::string error;
    // Everything below loads from the two built files, so a failed build ends the test here and
    // prints the builder's message.
    ASSERT_TRUE(Build(kArmDeclaration, error)) << error;

    // The clip: three frames of seven dense curves, the position then the rotation's quaternion (about y by
    // half the angle's sine and cosine), bound to the paths' CRC-32 with Transform's class id.
    AnimationClip* reach = Load<AnimationClip>("assets", 1);
    // Load's number is the object's number in the declaration, so this is Reach. The pointer is
    // followed from here on, hence an ASSERT, which leaves the test, rather than an EXPECT.
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->m_AnimationType, AnimationClip::kGeneric);
    const kinetra::animation::ClipMuscleConstant* muscle = reach->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_FLOAT_EQ(muscle->m_StopTime - muscle->m_StartTime, 1.0f);
    EXPECT_FALSE(muscle->m_LoopTime);
    const kinetra::animation::DenseClip& dense = muscle->m_Clip->m_DenseClip;
    // Seven curves come from two declared lines: three for the position and four for the rotation,
    // whose three angles a key are stored as a quaternion.
    ASSERT_EQ(dense.m_CurveCount, 7u);
    // Both ends of the clip have a frame: length 1 at 2 samples a second makes 1 * 2 + 1 = 3,
    // which is why each curve in the declaration lists nine numbers.
    ASSERT_EQ(dense.m_FrameCount, 3);
    EXPECT_FLOAT_EQ(dense.m_SampleRate, 2.0f);
    const float* samples = dense.m_SampleArray.Get();
    for (int f = 0; f < 3; ++f)
    {
        // The declared angles are 0, 45 and 90 degrees, or f * 45. Dividing by 360 instead of 180
        // halves the angle while turning it into radians: frame 2 gives pi / 4, so its y and w are
        // both about 0.7071.
        const double half = f * 45.0 * M_PI / 360.0;
        const double expected[7] = {0.5 * f, 1.0 * f, 1.5 * f, 0.0, std::sin(half), 0.0, std::cos(half)};
        // Samples are stored frame by frame, all seven curves of one frame side by side, so curve
        // 4 of frame 2 is at 2 * 7 + 4 = 18.
        for (int c = 0; c < 7; ++c)
            EXPECT_NEAR(samples[f * 7 + c], expected[c], 1e-6) << "frame " << f << " curve " << c;
    }
    const std::vector<GenericBinding>& bindings = reach->m_ClipBindingConstant.genericBindings;
    // A binding stands for a whole property rather than for one curve: the first covers the three
    // position curves, the second the four rotation curves. Their order must match the order of
    // the curves in the samples.
    ASSERT_EQ(bindings.size(), 2u);
    // Paths start below the root, so the root's own name "Root" is not part of the hashed text.
    EXPECT_EQ(bindings[0].path, BitwiseCrc32("Joint"));
    EXPECT_EQ(bindings[0].attribute, 1u);
    EXPECT_EQ(bindings[1].path, BitwiseCrc32("Joint/Tip"));
    EXPECT_EQ(bindings[1].attribute, 2u);
    EXPECT_EQ(bindings[1].classID, 4);
    ASSERT_NE(Load<AnimationClip>("assets", 2), nullptr);
    // Lift animates only a scale, so its first binding shows the third attribute number, after 1
    // for position and 2 for rotation.
    EXPECT_EQ(Load<AnimationClip>("assets", 2)->m_ClipBindingConstant.genericBindings[0].attribute, 3u);

    // The controller: one layer, the two states, their transitions in declared order, the any-state one.
    AnimatorController* controller = Load<AnimatorController>("assets", 3);
    ASSERT_NE(controller, nullptr);
    const kinetra::ControllerConstant* c = controller->GetControllerConstant();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_LayerCount, 1u);
    EXPECT_FLOAT_EQ(c->m_LayerArray[0]->m_DefaultWeight, 1.0f);
    ASSERT_EQ(c->m_StateMachineCount, 1u);
    const kinetra::StateMachineConstant& machine = *c->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    // States are referred to by their index in declared order. Move is declared second and named
    // by defaultState, so 1 also shows that the first state is not simply taken.
    EXPECT_EQ(machine.m_DefaultState, 1u);
    const kinetra::StateConstant& rest = *machine.m_StateConstantArray[0];
    const kinetra::StateConstant& move = *machine.m_StateConstantArray[1];
    EXPECT_EQ(rest.m_NameID, BitwiseCrc32("Rest"));
    EXPECT_EQ(move.m_NameID, BitwiseCrc32("Move"));
    EXPECT_FLOAT_EQ(move.m_Speed, 2.0f);
    ASSERT_EQ(rest.m_TransitionConstantCount, 1u);
    // Declared as "Rest Move 0.1 0.2 0.9 if Go": the numbers after the two states are the
    // duration, the offset and the exit time.
    const kinetra::TransitionConstant& go = *rest.m_TransitionConstantArray[0];
    EXPECT_EQ(go.m_DestinationState, 1u);
    EXPECT_FLOAT_EQ(go.m_TransitionDuration, 0.1f);
    EXPECT_FLOAT_EQ(go.m_TransitionOffset, 0.2f);
    // Only one condition is written out, "if Go". The exit time 0.9 becomes a second one, placed
    // after it with mode 5 and no parameter to check.
    ASSERT_EQ(go.m_ConditionConstantCount, 2u);
    EXPECT_EQ(go.m_ConditionConstantArray[0]->m_ConditionMode, 1u);
    EXPECT_EQ(go.m_ConditionConstantArray[0]->m_EventID, BitwiseCrc32("Go"));
    EXPECT_EQ(go.m_ConditionConstantArray[1]->m_ConditionMode, 5u);
    EXPECT_FLOAT_EQ(go.m_ConditionConstantArray[1]->m_ExitTime, 0.9f);
    ASSERT_EQ(move.m_TransitionConstantCount, 1u);
    const kinetra::TransitionConstant& back = *move.m_TransitionConstantArray[0];
    // The exit time here is -1, which adds no condition, so the two are just the written ones:
    // "ifnot Go" with mode 2 and "greater Count 2" with mode 3.
    ASSERT_EQ(back.m_ConditionConstantCount, 2u);
    EXPECT_EQ(back.m_ConditionConstantArray[0]->m_ConditionMode, 2u);
    EXPECT_EQ(back.m_ConditionConstantArray[1]->m_ConditionMode, 3u);
    EXPECT_EQ(back.m_ConditionConstantArray[1]->m_EventID, BitwiseCrc32("Count"));
    EXPECT_FLOAT_EQ(back.m_ConditionConstantArray[1]->m_EventThreshold, 2.0f);
    // A transition declared from "any" belongs to the state machine and not to a state, so Rest
    // and Move still have one transition each. Its destination 0 is Rest.
    ASSERT_EQ(machine.m_AnyStateTransitionConstantCount, 1u);
    EXPECT_EQ(machine.m_AnyStateTransitionConstantArray[0]->m_DestinationState, 0u);
    EXPECT_EQ(machine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventID,
              BitwiseCrc32("Kick"));

    // The blend state's tree: a 1D root on "Mix" over two leaves after it; the leaves of all states are the
    // controller's clip list in order (Rest's one clip, then Move's two).
    ASSERT_EQ(move.m_BlendTreeConstantCount, 1u);
    const kinetra::BlendTreeConstant& tree = *move.m_BlendTreeConstantArray[0];
    ASSERT_EQ(tree.m_NodeCount, 3u);
    const kinetra::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    EXPECT_EQ(root.m_BlendType, 0u);
    EXPECT_EQ(root.m_BlendEventID, BitwiseCrc32("Mix"));
    ASSERT_EQ(root.m_ChildCount, 2u);
    // Child indices point into the tree's own node array, where the root is node 0 and the leaves
    // are nodes 1 and 2.
    EXPECT_EQ(root.m_ChildIndices[0], 1u);
    EXPECT_EQ(root.m_ChildIndices[1], 2u);
    EXPECT_FLOAT_EQ(root.m_Blend1dData->m_ChildThresholdArray[0], 0.0f);
    EXPECT_FLOAT_EQ(root.m_Blend1dData->m_ChildThresholdArray[1], 1.0f);
    // The offset counts the clips of the states before this one: Rest uses entry 0, so Move's two
    // leaves start at entry 1.
    EXPECT_EQ(move.m_LeafInfoArray[0].m_IndexOffset, 1u);
    EXPECT_EQ(move.m_LeafInfoArray[0].m_Count, 2u);
    const std::vector<PPtr<AnimationClip>>& clips = controller->GetAnimationClips();
    // A clip used by several leaves is listed once for each: Reach appears for Rest and again for
    // Move's first child, giving three entries for two clips. The leaf offsets above rely on this.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].Get(), reach);
    EXPECT_EQ(clips[1].Get(), reach);
    EXPECT_EQ(clips[2].Get(), Load<AnimationClip>("assets", 2));

    // The parameters: bools and triggers numbered together, the int and the float in slots of their own, with
    // their declared defaults.
    ASSERT_EQ(c->m_Values->m_Count, 4u);
    const kinetra::ValueConstant* v = c->m_Values->m_ValueArray.Get();
    // The three arrays below run in the order the parameters are declared: Go, Kick, Mix, Count.
    const uint32_t types[4] = {kinetra::kBoolType, kinetra::kTriggerType, kinetra::kFloatType, kinetra::kIntType};
    // An index is a position among the default values of its own kind. Go and Kick share the bools
    // and get 0 and 1, while Mix and Count are each first among the floats and the ints, so 0
    // occurs three times.
    const uint32_t slots[4] = {0, 1, 0, 0};
    const char* names[4] = {"Go", "Kick", "Mix", "Count"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v[i].m_ID, BitwiseCrc32(names[i])) << names[i];
        EXPECT_EQ(v[i].m_Type, types[i]) << names[i];
        EXPECT_EQ(v[i].m_Index, slots[i]) << names[i];
    }
    const kinetra::ValueArray& defaults = *c->m_DefaultValues;
    // Two bools for one declared bool: the trigger Kick takes the other place.
    ASSERT_EQ(defaults.m_BoolCount, 2u);
    EXPECT_FALSE(defaults.m_BoolValues[0]);
    ASSERT_EQ(defaults.m_FloatCount, 1u);
    EXPECT_FLOAT_EQ(defaults.m_FloatValues[0], 0.25f);
    ASSERT_EQ(defaults.m_IntCount, 1u);
    EXPECT_EQ(defaults.m_IntValues[0], 3);

    // The avatar: the hierarchy depth first, ids the paths' CRC-32 (the root's 0), the local poses.
    Avatar* avatar = Load<Avatar>("assets", 4);
    ASSERT_NE(avatar, nullptr);
    const kinetra::AvatarConstant* a = avatar->GetAsset();
    ASSERT_NE(a, nullptr);
    const kinetra::skeleton::Skeleton& skeleton = *a->m_AvatarSkeleton;
    ASSERT_EQ(skeleton.m_Count, 3u);
    const uint32_t ids[3] = {0, BitwiseCrc32("Joint"), BitwiseCrc32("Joint/Tip")};
    // Each entry is the parent's index in the same array, -1 for the root. Depth-first order puts
    // a parent before its children.
    const int32_t parents[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(skeleton.m_ID[i], ids[i]);
        EXPECT_EQ(skeleton.m_Node[i].m_ParentId, parents[i]);
    }
    // This array hashes the node's name alone, "Tip", where m_ID hashes the whole path
    // "Joint/Tip".
    EXPECT_EQ(a->m_SkeletonNameIDArray[2], BitwiseCrc32("Tip"));
    const kinetra::skeleton::SkeletonPose& pose = *a->m_DefaultPose;
    // Node 1 is Joint, declared at position 1 2 3, so y is 2. Node 2 is Tip, with scale 2 2 2.
    EXPECT_FLOAT_EQ(pose.m_X[1].t.y, 2.0f);
    EXPECT_FLOAT_EQ(pose.m_X[2].s.x, 2.0f);
    EXPECT_FALSE(avatar->IsHuman());

    Animator* animator = Load<Animator>("scene", 7);
    ASSERT_NE(animator, nullptr);
    // The animator is in the file "scene" and names its controller and avatar in "assets".
    // Comparing pointers shows that these references across files lead to the very objects loaded
    // above, not to equal copies.
    EXPECT_EQ(animator->m_Controller.Get(), controller);
    EXPECT_EQ(animator->m_Avatar.Get(), avatar);
    EXPECT_FALSE(animator->m_ApplyRootMotion);
    EXPECT_EQ(animator->m_CullingMode, 1);
}

TEST_F(AnimatorContentTest, RefusesDeclarationsItCannotMakeIntoAssets)
{
    const std::string scene = "file s\n object 1 GameObject R\n object 2 Transform\n  gameObject 1\n"
                              " object 3 AnimationClip C\n  length 1\n  sampleRate 1\n  position A 0 0 0 1 1 1\n";
    // Two kinds of refusal are listed. A value that cannot be accepted when it is set gives "line
    // N: cannot set ...", with N the line of the object's declaration, not of the property. What
    // can be judged only on the whole object, such as unknown states, a state without motion or a
    // wrong number of frames, gives a message with the object's name. For example, length 1 at 2
    // samples a second needs 3 frames, but six numbers hold only 2, and length 0.3 at 1 sample a
    // second gives no whole number of frames.
    const std::pair<std::string, std::string> cases[] = {
        {"file a\nobject 1 AnimationClip C\nposition A 0 0 0 1\n", "line 2: cannot set position to 'A 0 0 0 1' on AnimationClip"},
        {"file a\nobject 1 AnimationClip C\nrotation /A 0 0 0\n", "line 2: cannot set rotation to '/A 0 0 0' on AnimationClip"},
        {"file a\nobject 1 AnimationClip C\nsampleRate 0\n", "line 2: cannot set sampleRate to '0' on AnimationClip"},
        {"file a\nobject 1 AnimationClip C\nlength 1\nsampleRate 2\nposition A 0 0 0 1 1 1\n",
         "the animation clip 'C': the curve of A needs 3 frames of 3 numbers"},
        {"file a\nobject 1 AnimationClip C\nlength 1\nposition A 0 0 0 1 1 1\n",
         "the animation clip 'C': it has no length or no sampleRate"},
        {"file a\nobject 1 AnimationClip C\nlength 0.3\nsampleRate 1\nposition A 0 0 0 1 1 1\n",
         "the animation clip 'C': its length times its sampleRate is not a whole number of frames (at most 100000)"},
        {"file a\nobject 1 AnimatorController K\nparameter vector P\n",
         "line 2: cannot set parameter to 'vector P' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  parameter bool P\n  parameter float P\n",
         "line 9: cannot set parameter to 'float P' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  state A 1 2\n", "line 9: cannot set state to 'A 1 2' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  blendChild 0 3\n",
         "line 9: cannot set blendChild to '0 3' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  parameter float F\n  blendState B 1 F\n  blendChild 1 3\n  blendChild 0.5 3\n",
         "line 9: cannot set blendChild to '0.5 3' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  state A 1 3\n  transition A A 0 0 -1\n",
         "line 9: cannot set transition to 'A A 0 0 -1' on AnimatorController"},
        {scene + " object 4 AnimatorController K\n  state A 1 3\n  transition A Q 0 0 0.5\n",
         "the animator controller 'K': a transition goes to the unknown state Q"},
        {scene + " object 4 AnimatorController K\n  state A 1 3\n  transition Q A 0 0 0.5\n",
         "the animator controller 'K': a transition leaves the unknown state Q"},
        {scene + " object 4 AnimatorController K\n  parameter bool P\n  state A 1 3\n  transition A A 0 0 -1 greater P 1\n",
         "the animator controller 'K': a transition tests P in a way its type does not allow"},
        {scene + " object 4 AnimatorController K\n  state A 1 3\n  transition A A 0 0 -1 if P\n",
         "the animator controller 'K': a transition tests the unknown parameter P"},
        {scene + " object 4 AnimatorController K\n  parameter bool P\n  blendState B 1 P\n  blendChild 0 3\n",
         "the animator controller 'K': the blend state B needs a float parameter"},
        {scene + " object 4 AnimatorController K\n  parameter float P\n  blendState B 1 P\n",
         "the animator controller 'K': the state B has no motion"},
        {scene + " object 4 AnimatorController K\n  state A 1 3\n  defaultState Z\n",
         "the animator controller 'K': the default state Z is not declared"},
        {scene + " object 4 AnimatorController K\n  parameter bool P\n", "the animator controller 'K': it has no states"},
        {scene + " object 4 Avatar V\n  root 1\n", "line 9: cannot set root to '1' on Avatar"},
        {scene + " object 4 Animator\n  controller 3\n", "line 9: cannot set controller to '3' on Animator"},
        {scene + " object 4 Animator\n  updateMode 3\n", "line 9: cannot set updateMode to '3' on Animator"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        // EXPECT rather than ASSERT, so one failing case does not hide the rest; the declaration
        // is printed to tell which one it was.
        EXPECT_FALSE(Build(text, error)) << text;
        // The whole message is compared, so a change of wording in the builder has to be made in
        // the list above too.
        EXPECT_EQ(error, message) << text;
    }
}
} // namespace
