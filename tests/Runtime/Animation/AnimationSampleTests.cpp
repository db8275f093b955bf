// The legacy Animation component's sample: curves bound to transforms, component fields, active flags and
// material properties, blended by weight, layer, cross-fade and additive states into values worked out by
// hand, the fast and the per-target blend paths, and bindings rebuilt after a target is destroyed.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBlend.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
// A component with animatable fields; counts the set-up calls that follow field writes.
class AnimatedProbe : public Behaviour
{
public:
    static constexpr int kClassID = 199; // below the registry's 236 class ids, unused here
    AnimatedProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The names given here are the attribute names the float curves use to find a field, so
        // renaming one unbinds its curve. The alignment after the bool puts m_Count back on a
        // four-byte boundary in the stored form.
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Other, "m_Other");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Count, "m_Count");
    }
    void AwakeAfterLoad(int awakeMode) override
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        ++awakeCalls;
    }
    // The starting values differ from what the curves write, so a field that was skipped can be
    // told from one that was written.
    float m_Value = -1.0f;
    float m_Other = -1.0f;
    bool m_Flag = false;
    int32_t m_Count = 0;
    int awakeCalls = 0;
};
VORNA_IMPLEMENT_OBJECT_TRANSFERS(AnimatedProbe)

constexpr float kTolerance = 1e-5f;

// A key whose tangents make the segments straight lines when each key's slope is the segment's.
template <class T>
KeyframeTpl<T> LinearKey(float time, const T& value, const T& slope)
{
    // With both tangents equal to the slope of the segment, the cubic between two keys collapses
    // to a line. From 0 to 2 over one second the slope is 2, and the value at 0.25 is 0.5, which
    // lets the tests work out results by hand.
    KeyframeTpl<T> key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }

// Divides by the length, so the quaternion passed in must not be all zeros.
Quaternionf Normalized(const Quaternionf& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}
// A rotation about z by the angle in degrees.
Quaternionf AboutZ(float degrees)
{
    // A quaternion holds half the angle, hence 360 in place of 180: 90 degrees gives pi / 4, so z
    // and w are both about 0.7071.
    const double half = degrees * 3.14159265358979323846 / 360.0;
    return Quaternionf(0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half)));
}

void ExpectVector(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}
// q and -q are one rotation.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected)
{
    // For two unit quaternions the dot product is 1 when they are equal and -1 when they are
    // opposite, so its absolute value ignores the sign.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, kTolerance);
}
// Stricter than ExpectSameRotation: the sign has to match too, and a result that was not
// normalised fails.
void ExpectRotation(const Quaternionf& actual, const Quaternionf& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// A root object carrying one Animation component. A test adds clips and their curves, calls Build
// to load them and create the states, then either sets states with Pose and calls Sample, or plays
// them and moves time on with Step. Curve paths are relative to the root, and an empty path means
// the root itself.
class AnimationSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_Behaviour,
                     RegisterClass_NamedObject, RegisterClass_Material, RegisterClass_Renderer,
                     RegisterClass_MeshRenderer, RegisterClass_Motion, RegisterClass_AnimationClip,
                     RegisterClass_Animation})
            .Add<AnimatedProbe, Behaviour>("AnimatedProbe")
            .Build();
        root = &CreateGameObjectWithComponents("Root", {"Transform"});
        animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Keeps the component from starting a clip of its own, so the states that contribute are
        // the ones a test enables.
        animation->m_PlayAutomatically = false;
        root->AddComponentInternal(animation);
    }
    void TearDown() override
    {
        // The root goes first and takes the Animation component with it, because that component
        // still refers to the clips in the objects list. The class registry is torn down last,
        // after the objects that need it.
        DestroyObjectImmediate(root, true);
        for (Object* object : objects)
            DeleteObject(object);
        ClassRegistryBuilder::Teardown();
        SetAnimationStateNotifier(nullptr);
    }

    // A clip named `name`, listed on the component; its curves are added by the caller before the states
    // are built.
    AnimationClip* AddClip(const char* name, int wrapMode = kWrapRepeat)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        clip->SetName(name);
        clip->m_WrapMode = wrapMode;
        // The objects list makes the fixture delete the clip, while m_Animations is what the
        // states are built from. The clip's name becomes the name a state is looked up by.
        objects.push_back(clip);
        animation->m_Animations.emplace_back(clip);
        return clip;
    }
    // A straight position curve from `from` at 0 to `to` at `length`.
    static void AddPosition(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to,
                            float length = 1.0f)
    {
        Vector3Curve curve;
        curve.path = path;
        // The change per second: going from 0 to 4 over a length of 2 gives a slope of 2. The
        // length must not be 0.
        const Vector3f slope = (to - from) * (1.0f / length);
        curve.curve.AddKey(LinearKey(0.0f, from, slope));
        curve.curve.AddKey(LinearKey(length, to, slope));
        clip.m_PositionCurves.push_back(curve);
    }
    static void AddRotation(AnimationClip& clip, const char* path, const Quaternionf& from, const Quaternionf& to)
    {
        QuaternionCurve curve;
        curve.path = path;
        // The slope is taken component by component, so between the keys the curve passes through
        // quaternions shorter than 1. Tests that compare such a value have to normalise their
        // expectation.
        const Quaternionf slope = to - from;
        curve.curve.AddKey(LinearKey(0.0f, from, slope));
        curve.curve.AddKey(LinearKey(1.0f, to, slope));
        clip.m_RotationCurves.push_back(curve);
    }
    static void AddFloat(AnimationClip& clip, const char* path, int classID, const char* attribute, float from,
                         float to, int keys = 2)
    {
        FloatCurve curve;
        curve.path = path;
        curve.classID = classID;
        curve.attribute = attribute;
        curve.curve.AddKey(LinearKey(0.0f, from, to - from));
        // With keys set to 1 the curve holds a single key at 0 and the value of to is not stored.
        // The length is fixed at one second, which is why to - from serves as the slope.
        if (keys > 1)
            curve.curve.AddKey(LinearKey(1.0f, to, to - from));
        clip.m_FloatCurves.push_back(curve);
    }
    GameObject& AddChild(const char* name, GameObject& parent)
    {
        GameObject& child = CreateGameObjectWithComponents(name, {"Transform"});
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }
    // Loads the clips (their ranges) and builds the states.
    void Build()
    {
        // An unloaded clip reports the time range 0 to 0, so the loads have to come before the
        // states are built from the clips. Curves must be added before this point as well, since
        // loading caches the range.
        for (auto& reference : animation->m_Animations)
            reference.Get()->AwakeAfterLoad(0);
        animation->EnsureStates();
    }
    // Dereferences the lookup directly, so the name must belong to a clip that was added before
    // the states were built.
    AnimationState& State(const char* name) { return *animation->FindStateByName(name); }
    // Enables a state with a weight and a wrapped time, without a fade.
    void Pose(const char* name, float weight, float time, int layer = 0)
    {
        // The layer is set on each call, so leaving it out moves the state back to layer 0.
        // Nothing is written to the targets until Sample runs.
        AnimationState& state = State(name);
        state.SetEnabled(true);
        state.SetWeightImmediate(weight);
        state.SetTime(time);
        state.SetLayer(layer);
    }

    GameObject* root = nullptr;
    Animation* animation = nullptr;
    std::vector<Object*> objects;
};
} // namespace

TEST_F(AnimationSampleTest, TransformCurvesWriteThePoseAtTheStateTime)
{
    GameObject& arm = AddChild("Arm", *root);
    AnimationClip* clip = AddClip("Wave");
    AddPosition(*clip, "Arm", Vector3f(0, 0, 0), Vector3f(2, 4, -2));
    AddRotation(*clip, "", Quaternionf::identity(), AboutZ(90));
    Vector3Curve scale;
    scale.path = "Arm";
    scale.curve.AddKey(LinearKey(0.0f, Vector3f(1, 1, 1), Vector3f(1, 0, 0)));
    scale.curve.AddKey(LinearKey(1.0f, Vector3f(2, 1, 1), Vector3f(1, 0, 0)));
    clip->m_ScaleCurves.push_back(scale);
    Build();
    ASSERT_TRUE(animation->Play("Wave", 0));
    // Step advances a state by the time since its last update. Starting that at 0 makes the state
    // time equal to the value passed to Step.
    State("Wave").m_LastUpdateTime = 0.0;
    // Cleared after the set-up, so that the flag seen at the end was raised by the animation and
    // not by parenting the arm.
    arm.GetTransform().SetHasChanged(false);
    for (double now : {0.25, 0.5, 0.75})
    {
        SCOPED_TRACE(now);
        animation->Step(now);
        const float t = static_cast<float>(now);
        ExpectVector(arm.GetTransform().GetLocalPosition(), Lerp(Vector3f(0, 0, 0), Vector3f(2, 4, -2), t));
        ExpectVector(arm.GetTransform().GetLocalScale(), Vector3f(1 + t, 1, 1));
        // The components move in a straight line; the one state's value is normalised.
        const Quaternionf end = AboutZ(90);
        // At 0.5 the raw value is z = 0.3536, w = 0.8536 with length 0.9239, and dividing gives
        // 0.3827 and 0.9239, a turn of 45 degrees.
        ExpectRotation(root->GetTransform().GetLocalRotation(),
                       Normalized(Quaternionf(0, 0, end.z * t, 1 + (end.w - 1) * t)));
    }
    // Only the root is announced: the arm below it is reached through it.
    ASSERT_EQ(animation->m_TouchedTransforms.size(), 1u);
    EXPECT_EQ(animation->m_TouchedTransforms[0], &root->GetTransform());
    EXPECT_EQ(animation->m_TouchedChannels, kPositionChanged | kRotationChanged | kScaleChanged);
    EXPECT_TRUE(arm.GetTransform().GetHasChanged());
    // The last step was at 0.75, so the scale is 1.75 in x. The stored kind has to match it, which
    // shows that writing the scale also reclassifies it.
    EXPECT_EQ(arm.GetTransform().GetLocalScaleKind(), Transform::ClassifyScale(Vector3f(1.75f, 1, 1)));
}

TEST_F(AnimationSampleTest, WeightsAreSharedOutByLayer)
{
    // Constant positions: A at x = 1, B at x = 3, C at x = 5.
    for (auto [name, x] : {std::pair{"A", 1.0f}, std::pair{"B", 3.0f}, std::pair{"C", 5.0f}})
        AddPosition(*AddClip(name), "", Vector3f(x, 0, 0), Vector3f(x, 0, 0));
    Build();
    struct Weighted
    {
        const char* name;
        float weight;
        int layer;
    };
    struct Case
    {
        const char* what;
        std::vector<Weighted> poses;
        float x;
    };
    // Layers are worked through from the highest down, each passing on the weight it did not use.
    // B at 0.5 on layer 1 leaves 0.5 for A, giving 1.5 + 0.5 = 2. B and C at 0.8 add up to 1.6 and
    // are scaled to 0.5 each, giving 1.5 + 2.5 = 4 with nothing left for A.
    const std::vector<Case> cases = {
        {"one state of weight 0.3 is normalised to the whole pose", {{"A", 0.3f, 0}}, 1.0f},
        {"one layer mixes by weight", {{"A", 0.25f, 0}, {"B", 0.75f, 0}}, 0.25f * 1 + 0.75f * 3},
        {"a layer that adds up to less than 1 leaves the rest below", {{"B", 0.5f, 1}, {"A", 1.0f, 0}}, 0.5f * 3 + 0.5f * 1},
        {"a layer over 1 is scaled to 1 and leaves nothing below", {{"B", 0.8f, 1}, {"C", 0.8f, 1}, {"A", 1.0f, 0}}, 4.0f},
        {"weights at 0.0001 or less do not contribute", {{"A", 0.0001f, 0}, {"C", 1.0f, 0}}, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The states are shared by all the cases, so the ones enabled by the previous case are
        // stopped first; otherwise they would still take part in the mix.
        for (auto& state : animation->m_StateList)
        {
            state->Stop();
            state->SetLayer(0);
        }
        for (const Weighted& pose : c.poses)
            Pose(pose.name, pose.weight, 0.5f, pose.layer);
        animation->Sample();
        EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, c.x, kTolerance);
    }
}

TEST_F(AnimationSampleTest, ManyStatesBlendPerTargetAndFewerReturnToTheMasks)
{
    // 33 clips, clip i at constant x = i: equal weights mix to the mean.
    std::vector<std::string> names;
    for (int i = 0; i < 33; ++i)
        names.push_back("S" + std::to_string(100 + i));
    for (int i = 0; i < 33; ++i)
        AddPosition(*AddClip(names[i].c_str()), "", Vector3f(float(i), 0, 0), Vector3f(float(i), 0, 0));
    Build();
    for (const std::string& name : names)
        Pose(name.c_str(), 1.0f, 0.5f);
    animation->Sample();
    EXPECT_EQ(animation->m_BlendSetCount, 0) << "33 contributing states refuse the fast path";
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 16.0f, kTolerance); // (0 + ... + 32) / 33

    // One state fewer leaves 32, which is as many as a 32-bit mask has bits. That brings the fast
    // path back, and a mask with all its bits set reads as -1 in a signed integer. Both paths must
    // give the plain mean.
    State(names[32].c_str()).Stop();
    animation->Sample();
    EXPECT_EQ(animation->m_BlendSetCount, 32);
    EXPECT_EQ(animation->m_CurveTargets[0].stateMask, -1) << "every entry of the set drives the one target";
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 15.5f, kTolerance); // (0 + ... + 31) / 32
}

TEST_F(AnimationSampleTest, CrossFadeMixesByTheFadingWeights)
{
    AddPosition(*AddClip("Idle"), "", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AddPosition(*AddClip("Run"), "", Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    Build();
    animation->Play("Idle", 0);
    State("Idle").m_LastUpdateTime = 0.0;
    animation->CrossFade("Run", 1.0f, 0);
    // Each state keeps its own last update time, so Run needs the same start as Idle for the two
    // fades to move together.
    State("Run").m_LastUpdateTime = 0.0;
    animation->Step(0.25);
    // Idle fades to 0.75 and Run up to 0.25.
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 0.75f * 1 + 0.25f * 3, kTolerance);
    animation->Step(0.5);
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 2.0f, kTolerance);
    // The one-second fade is over by now, so Idle has been switched off. Its leftover weight
    // shifts the result by about 2 * 0.0001 = 0.0002, too much for kTolerance, hence the wider
    // limit below.
    animation->Step(1.5);
    EXPECT_FALSE(State("Idle").IsEnabled());
    // Idle's end pose rides along at weight 0.0001001: practically nothing next to Run.
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 3.0f, 1e-3f);
}

TEST_F(AnimationSampleTest, RotationsBlendTheShorterWayAndAZeroSumIsTheIdentity)
{
    const Quaternionf quarter = AboutZ(90);
    AnimationClip* a = AddClip("A");
    AddRotation(*a, "", Quaternionf::identity(), Quaternionf::identity());
    // Adding the values as stored would give z = -0.354, w = 0.146, a turn of -135 degrees. The
    // blend has to flip one of them to the same side before adding.
    AnimationClip* b = AddClip("B");
    // The quarter turn stored on the far hemisphere.
    AddRotation(*b, "", -quarter, -quarter);
    AnimationClip* zero = AddClip("Z");
    AddRotation(*zero, "", Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0));
    Build();
    Pose("A", 0.5f, 0.5f);
    Pose("B", 0.5f, 0.5f);
    animation->Sample();
    // Halfway between the identity and the quarter turn, not the long way round.
    ExpectSameRotation(root->GetTransform().GetLocalRotation(), AboutZ(45));

    State("A").Stop();
    State("B").Stop();
    // Puts a clearly different rotation on the root, so that finding the identity afterwards shows
    // it was written by the sample. A sum of length 0 cannot be normalised, which is why it needs
    // a fixed result.
    root->GetTransform().SetLocalRotation(quarter);
    Pose("Z", 1.0f, 0.5f);
    animation->Sample();
    ExpectRotation(root->GetTransform().GetLocalRotation(), Quaternionf::identity());
}

TEST_F(AnimationSampleTest, AdditiveStatesAddTheirChangeFromTheFirstKey)
{
    AnimationClip* base = AddClip("Base");
    AddPosition(*base, "", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AddRotation(*base, "", Quaternionf::identity(), Quaternionf::identity());
    AnimationClip* nod = AddClip("Nod");
    AddPosition(*nod, "", Vector3f(5, 0, 0), Vector3f(7, 0, 0));
    AddRotation(*nod, "", Quaternionf::identity(), AboutZ(90));
    Build();
    Pose("Base", 1.0f, 0.5f);
    Pose("Nod", 0.5f, 0.5f);
    // The blend mode belongs to the state and not to the clip, so it can be set only after Build
    // has created the states.
    State("Nod").m_BlendMode = AnimationState::kAdditive;
    animation->Sample();
    // 1 + 0.5 * (6 - 5): the change since Nod's first key, at half weight.
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 1.5f, kTolerance);

    // At the end a quarter turn at half weight: (0, 0, s, 1 + (c - 1) / 2) normalised is the eighth turn.
    State("Nod").SetTime(1.0f - 1e-6f);
    animation->Sample();
    const Quaternionf quarter = AboutZ(90);
    ExpectRotation(root->GetTransform().GetLocalRotation(),
                   Normalized(Quaternionf(0, 0, quarter.z * 0.5f, 1 + 0.5f * (quarter.w - 1))));
    ExpectRotation(root->GetTransform().GetLocalRotation(), AboutZ(45));
}

TEST_F(AnimationSampleTest, FieldCurvesWriteFloatsAndBoolsWithOneSetUpPerObject)
{
    auto* probe = static_cast<AnimatedProbe*>(
        CreateObjectOfClass(AnimatedProbe::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    root->AddComponentInternal(probe);
    AnimationClip* clip = AddClip("Fields");
    AddFloat(*clip, "", AnimatedProbe::kClassID, "m_Value", 2.0f, 4.0f);
    AddFloat(*clip, "", AnimatedProbe::kClassID, "m_Other", -1.0f, 1.0f);
    // Slightly above the 0.001 limit at which a float counts as true, and constant, so the sample
    // time does not matter.
    AddFloat(*clip, "", AnimatedProbe::kClassID, "m_Flag", 0.0011f, 0.0011f);
    // An int field and a missing field are not bound; a missing path neither.
    AddFloat(*clip, "", AnimatedProbe::kClassID, "m_Count", 7.0f, 7.0f);
    AddFloat(*clip, "", AnimatedProbe::kClassID, "m_Missing", 7.0f, 7.0f);
    AddFloat(*clip, "Nowhere", AnimatedProbe::kClassID, "m_Value", 7.0f, 7.0f);
    Build();
    Pose("Fields", 1.0f, 0.25f);
    // Reset right before sampling, so calls made while the probe was created and attached are not
    // counted.
    probe->awakeCalls = 0;
    animation->Sample();
    // Six curves were added, but the int field, the missing field and the missing path leave no
    // record behind. At 0.25 the two floats are 2 + 0.25 * 2 = 2.5 and -1 + 0.25 * 2 = -0.5.
    EXPECT_EQ(animation->m_CurveTargets.size(), 3u);
    EXPECT_NEAR(probe->m_Value, 2.5f, kTolerance);
    EXPECT_NEAR(probe->m_Other, -0.5f, kTolerance);
    EXPECT_TRUE(probe->m_Flag);
    EXPECT_EQ(probe->m_Count, 0);
    EXPECT_EQ(probe->awakeCalls, 1) << "three writes to one object, one set-up call";

    // 0.0009 is not above the bool threshold.
    clip->m_FloatCurves[2].curve.GetKeys()[0].value = 0.0009f;
    clip->m_FloatCurves[2].curve.GetKeys()[1].value = 0.0009f;
    // The keys were changed in place behind the curve's back, so its cached evaluation has to be
    // dropped or the old value could be used again. Index 2 is the m_Flag curve, third in the
    // order they were added.
    clip->m_FloatCurves[2].curve.ResetEvaluationCache();
    animation->Sample();
    EXPECT_FALSE(probe->m_Flag);
}

TEST_F(AnimationSampleTest, CurvesOfOneTargetShareABindingAndSingleKeysDriveNothing)
{
    GameObject& arm = AddChild("Arm", *root);
    AddPosition(*AddClip("A"), "Arm", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AddPosition(*AddClip("B"), "Arm", Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    // A position curve on a missing path binds nothing and moves nothing else.
    AddPosition(*AddClip("Lost"), "Arm/Hand", Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    AnimationClip* single = AddClip("Single");
    AddFloat(*single, "Arm", 1, "m_IsActive", 0.0f, 0.0f, 1);
    Build();
    Pose("A", 0.5f, 0.5f);
    Pose("B", 0.5f, 0.5f);
    // Full weight on a higher layer would leave nothing for A and B if it counted for the arm. The
    // arm still ends at (1 + 3) / 2 = 2, because this clip has no curve bound to it.
    Pose("Lost", 1.0f, 0.5f, 1);
    Pose("Single", 1.0f, 0.5f);
    animation->Sample();
    // One record for the arm's position, one for its active flag; none for the lost path.
    ASSERT_EQ(animation->m_CurveTargets.size(), 2u);
    EXPECT_NEAR(arm.GetTransform().GetLocalPosition().x, 2.0f, kTolerance);
    EXPECT_TRUE(arm.IsActive()) << "a curve with one key is bound but drives nothing";
    // No state's bit is set for the active flag, so the value 0 of the single key is not written
    // and the arm stays active.
    EXPECT_EQ(animation->m_CurveTargets[1].stateMask, 0);
}

TEST_F(AnimationSampleTest, ActiveFlagsFollowTheCurve)
{
    GameObject& arm = AddChild("Arm", *root);
    AnimationClip* clip = AddClip("Hide");
    AddFloat(*clip, "Arm", 1, "m_IsActive", 1.0f, 0.0f);
    Build();
    Pose("Hide", 1.0f, 0.5f);
    animation->Sample();
    EXPECT_TRUE(arm.IsActive()) << "0.5 is above 0.001";
    // The curve falls from 1 to 0, so here it is about 0.000001, below the limit that 0.5 passed.
    State("Hide").SetTime(1.0f - 1e-6f);
    animation->Sample();
    EXPECT_FALSE(arm.IsActive());
}

TEST_F(AnimationSampleTest, MaterialPropertiesBindByTheirSyntax)
{
    struct Case
    {
        const char* attribute;
        bool bound;
        int kind;
        int component;
        intptr_t material;
        const char* property;
    };
    // A leading index in brackets picks the material and defaults to 0. Colour components count r,
    // g, b, a from 0, while scale takes components 0 and 1 and offset 2 and 3. Whole words such as
    // red, or letters that name no component, must be refused.
    const std::vector<Case> cases = {
        {"[1]._Color.a", true, kBindMaterialColor, 3, 1, "_Color"},
        {"_Color.r", true, kBindMaterialColor, 0, 0, "_Color"},
        {"_Color.g", true, kBindMaterialColor, 1, 0, "_Color"},
        {"_Color.red", false, 0, 0, 0, ""},
        {"_MainTex.offset.x", true, kBindMaterialScaleOffset, 2, 0, "_MainTex"},
        {"_MainTex.offset.y", true, kBindMaterialScaleOffset, 3, 0, "_MainTex"},
        {"_MainTex.scale.x", true, kBindMaterialScaleOffset, 0, 0, "_MainTex"},
        {"[2]._Glow", true, kBindMaterialFloat, 0, 2, "_Glow"},
        {"_Glow.q", false, 0, 0, 0, ""},
    };
    // This renderer is never attached to a game object, so nothing else deletes it and the test
    // does so at the end.
    auto* renderer = static_cast<Renderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    renderer->Reset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const BindResult result = BindCurveTarget(21, *renderer, c.attribute);
        EXPECT_EQ(result.bound, c.bound);
        if (!c.bound)
            continue;
        // The bind type is a packed integer: the kind in bits 0 to 3, the property name's id in
        // bits 4 to 27 and the component in bits 28 and 29. The address does not point to anything
        // for materials but carries the material index. For [1]._Color.a that means component 3
        // and address 1.
        EXPECT_EQ(result.bindType & 0xF, c.kind);
        EXPECT_EQ((result.bindType >> 28) & 3, c.component);
        EXPECT_EQ(reinterpret_cast<intptr_t>(result.address), c.material);
        EXPECT_EQ((result.bindType >> 4) & 0xFFFFFF, InternShaderPropertyName(c.property) & 0xFFFFFF);
    }
    DeleteObject(renderer);
}

TEST_F(AnimationSampleTest, MaterialCurvesWriteTheRenderersOwnMaterials)
{
    const int32_t color = InternShaderPropertyName("_Color");
    const int32_t texture = InternShaderPropertyName("_MainTex");
    const int32_t glow = InternShaderPropertyName("_Glow");
    auto* shared = static_cast<Material*>(
        CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    shared->Reset();
    shared->SetName("Skin");
    shared->SetColor(color, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    // Without a shader only the saved texture entry takes scale and offset.
    shared->GetWritableSavedProperties().m_TexEnvs[FastPropertyName{texture}];
    shared->SetTextureOffset(texture, 0.0f, 0.0f);
    shared->SetTextureScale(texture, 1.0f, 1.0f);
    shared->SetFloat(glow, 0.0f);
    objects.push_back(shared);
    auto* renderer = static_cast<Renderer*>(
        CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    root->AddComponentInternal(renderer);
    // The same material sits in both slots, so a write that did not first make a separate copy for
    // the slot would show up in the other slot and in the shared material.
    renderer->SetSharedMaterial(0, shared);
    renderer->SetSharedMaterial(1, shared);
    AnimationClip* clip = AddClip("Glow");
    AddFloat(*clip, "", 21, "[1]._Color.a", 0.0f, 1.0f);
    AddFloat(*clip, "", 21, "_MainTex.offset.x", 0.0f, 2.0f);
    AddFloat(*clip, "", 21, "_Glow", 4.0f, 8.0f);
    // Material 3 does not exist: the value is ignored.
    AddFloat(*clip, "", 21, "[3]._Glow", 4.0f, 8.0f);
    Build();
    Pose("Glow", 1.0f, 0.5f);
    // Halfway through, the alpha is 0.5, the offset 1 and the glow 6. The copies are fetched again
    // below because sampling replaces the materials in the slots.
    animation->Sample();
    Material* first = renderer->GetSharedMaterial(0);
    Material* second = renderer->GetSharedMaterial(1);
    ASSERT_TRUE(renderer->IsOwnInstance(0));
    ASSERT_TRUE(renderer->IsOwnInstance(1));
    EXPECT_NEAR(second->GetColor(color).a, 0.5f, kTolerance);
    EXPECT_NEAR(first->GetColor(color).a, 0.4f, kTolerance) << "only material 1's colour is animated";
    float offset[2] = {};
    first->GetTextureOffset(texture, offset);
    EXPECT_NEAR(offset[0], 1.0f, kTolerance);
    EXPECT_NEAR(first->GetFloat(glow), 6.0f, kTolerance);
    EXPECT_NEAR(shared->GetFloat(glow), 0.0f, kTolerance) << "the shared material stays as it was";
    // The curve for index 3 must not make the list of materials grow.
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    // The copies made for the renderer are handed to the fixture, which deletes them after the
    // root and its renderer are gone.
    for (int i = 0; i < 2; ++i)
        objects.push_back(renderer->GetSharedMaterial(i));
}

TEST_F(AnimationSampleTest, ADestroyedTargetIsUnboundBeforeTheNextBlend)
{
    GameObject& arm = AddChild("Arm", *root);
    auto* probe = static_cast<AnimatedProbe*>(
        CreateObjectOfClass(AnimatedProbe::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    arm.AddComponentInternal(probe);
    AnimationClip* clip = AddClip("Both");
    AddFloat(*clip, "Arm", AnimatedProbe::kClassID, "m_Value", 2.0f, 4.0f);
    AddPosition(*clip, "", Vector3f(0, 0, 0), Vector3f(4, 0, 0));
    Build();
    Pose("Both", 1.0f, 0.5f);
    animation->Sample();
    EXPECT_EQ(animation->m_CurveTargets.size(), 2u);
    // The first sample left a record for the probe's field. The next one has to rebuild the
    // bindings before blending, or it would write into a destroyed object.
    DestroyObjectImmediate(probe, true);
    // A new time gives a new expected value, 0.75 * 4 = 3 where the first sample gave 2, so the
    // surviving curve must really have been evaluated again.
    State("Both").SetTime(0.75f);
    animation->Sample();
    ASSERT_EQ(animation->m_CurveTargets.size(), 1u);
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 3.0f, kTolerance);
}

TEST_F(AnimationSampleTest, AStateStoppedByItsEndFadeWritesItsLastPose)
{
    AddPosition(*AddClip("Once", kWrapClampStop), "", Vector3f(0, 0, 0), Vector3f(2, 0, 0));
    Build();
    animation->Play("Once", 0);
    State("Once").m_LastUpdateTime = 0.0;
    animation->Step(0.5);
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 1.0f, kTolerance);
    // This step jumps past the end of the one-second clip and stops the state in the same call.
    // Without a last write the root would stay at 1, where the previous step left it.
    animation->Step(1.25);
    EXPECT_FALSE(State("Once").IsEnabled());
    EXPECT_NEAR(root->GetTransform().GetLocalPosition().x, 2.0f, kTolerance);
}

TEST_F(AnimationSampleTest, NetworkRecordsCarryEnabledWeightAndTime)
{
    AddPosition(*AddClip("A"), "", Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    AddPosition(*AddClip("B"), "", Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    // The clips are loaded, but EnsureStates is not called here, unlike in Build.
    for (auto& reference : animation->m_Animations)
        reference.Get()->AwakeAfterLoad(0);
    EXPECT_EQ(provider->CountStates(*animation), 2);
    Pose("A", 0.75f, 0.5f);
    // Two records of 12 bytes: the enabled flag in byte 0, the weight as a float at byte 4 and the
    // time as a float at byte 8. The second record starts at byte 12. The 0xEE filler makes bytes
    // that were not written recognisable.
    uint8_t buffer[24];
    std::memset(buffer, 0xEE, sizeof buffer);
    provider->WriteStates(*animation, buffer, 2);
    float weight = 0, time = 0;
    std::memcpy(&weight, buffer + 4, 4);
    std::memcpy(&time, buffer + 8, 4);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0xEE) << "bytes 1 to 3 are not written";
    EXPECT_EQ(weight, 0.75f);
    EXPECT_EQ(time, 0.5f);
    EXPECT_EQ(buffer[12], 0);

    // Read back into the other order: B takes A's record.
    uint8_t incoming[12] = {1, 0, 0, 0};
    const float w = 0.25f, t = 0.125f;
    std::memcpy(incoming + 4, &w, 4);
    std::memcpy(incoming + 8, &t, 4);
    // A count of 1 applies the single record to the first entry of the state list. 0.25 and 0.125
    // are exact in binary, so they can be compared without a tolerance, even though the time is
    // compared as a double.
    provider->ReadStates(*animation, incoming, 1);
    AnimationState& first = *animation->m_StateList[0];
    EXPECT_TRUE(first.IsEnabled());
    EXPECT_EQ(first.GetWeight(), 0.25f);
    EXPECT_EQ(first.GetTime(), 0.125);
}
