// The legacy Animation component: states built from the legacy clips, plays, cross-fades and queued plays
// stepped over time, queued clones removed once they stop, and the update lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationClipTestSupport.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/LogCapture.h"

namespace
{
// Adds to the clip fixture a way to build a component on a live game object. Tests drive it with
// their own global times, starting near 0.
class AnimationTest : public ClipTest
{
protected:
    // A legacy clip over (0, length) with the wrap mode.
    AnimationClip* MakeLegacyClip(const char* name, float length, int wrapMode)
    {
        AnimationClip* clip = Make(name);
        FloatCurve curve;
        curve.attribute = "m_Value";
        curve.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 0.0f));
        curve.curve.AddKey(AnimationCurve::KeyframeType(length, 1.0f));
        clip->m_FloatCurves.push_back(curve);
        // kWrapDefault leaves the choice to the component's own wrap mode.
        clip->m_WrapMode = wrapMode;
        clip->AwakeAfterLoad(0);
        return clip;
    }
    Animation& MakeAnimation(const std::vector<AnimationClip*>& clips)
    {
        auto* holder = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        holder->Reset();
        holder->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        holder->Activate();
        auto* animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        for (AnimationClip* clip : clips)
            animation->m_Animations.emplace_back(clip);
        // Switched off before the component joins the active game object, so nothing plays until a
        // test asks for it.
        animation->m_PlayAutomatically = false;
        holder->AddComponentInternal(animation);
        m_Holders.push_back(holder);
        return *animation;
    }
};
} // namespace

TEST_F(AnimationTest, BuildsStatesFromLegacyClipsOnly)
{
    AnimationClip* walk = MakeLegacyClip("Walk", 1.0f, kWrapDefault);
    AnimationClip* generic = MakeLegacyClip("Pose", 1.0f, kWrapRepeat);
    // Changed after the helper has finished the clip, so the two clips differ in animation type
    // and not in how they were made.
    generic->m_AnimationType = AnimationClip::kGeneric;
    LogCapture log;
    Animation& animation = MakeAnimation({walk, generic});
    // Still in time although the component exists already: the states are built at first use, here
    // by GetStateCount.
    animation.m_WrapMode = kWrapClampHold;
    ASSERT_EQ(animation.GetStateCount(), 1);
    EXPECT_EQ(log.Count("The AnimationClip 'Pose' used by the Animation component"), 1);
    AnimationState* state = animation.GetStateAtIndex(0);
    EXPECT_EQ(state->GetName(), "Walk");
    // The clip's wrap mode 0 gives way to the component's.
    EXPECT_EQ(state->GetWrapMode(), kWrapClampHold);
    EXPECT_EQ(animation.FindStateByClip(walk), state);
    // Names are compared whole; "Walk" is no match for a longer name.
    EXPECT_EQ(animation.FindStateByName("Walking"), nullptr);
}

TEST_F(AnimationTest, PlayStopsTheOtherStatesOfTheLayer)
{
    Animation& animation = MakeAnimation({MakeLegacyClip("Walk", 1.0f, kWrapRepeat), MakeLegacyClip("Run", 1.0f, kWrapRepeat)});
    EXPECT_TRUE(animation.Play("Walk", 0));
    AnimationState* walk = animation.FindStateByName("Walk");
    AnimationState* run = animation.FindStateByName("Run");
    EXPECT_TRUE(walk->IsEnabled());
    EXPECT_EQ(walk->GetWeight(), 1.0f);
    EXPECT_TRUE(animation.IsPlaying("Walk"));
    // Both states are on layer 0 here, so starting one stops the other and takes its weight to 0.
    animation.Play("Run", 0);
    EXPECT_FALSE(walk->IsEnabled());
    EXPECT_EQ(walk->GetWeight(), 0.0f);
    EXPECT_TRUE(run->IsEnabled());

    // Another layer is left alone unless every layer is asked for.
    walk->SetLayer(1);
    // Walk is now on layer 1 and Run on layer 0, so this call finds nothing else to stop on its
    // own layer.
    animation.Play("Walk", 0);
    EXPECT_TRUE(run->IsEnabled());
    animation.Play("Run", Animation::kPlayAllLayers);
    EXPECT_FALSE(walk->IsEnabled());

    LogCapture log;
    // The result is true even for a name that isn't found, so a caller can't use it to tell
    // whether anything started; the log is the only sign.
    EXPECT_TRUE(animation.Play("Jump", 0));
    EXPECT_EQ(log.Count("The animation state Jump could not be played because it couldn't be found!\nPlease attach "
                        "an animation clip with the name 'Jump' or call this function only for existing animations."),
              1);
}

TEST_F(AnimationTest, CrossFadesOverTheFadeLength)
{
    Animation& animation = MakeAnimation({MakeLegacyClip("Walk", 4.0f, kWrapRepeat), MakeLegacyClip("Run", 4.0f, kWrapRepeat)});
    animation.Play("Walk", 0);
    AnimationState* walk = animation.FindStateByName("Walk");
    AnimationState* run = animation.FindStateByName("Run");
    // Step takes a global time and the states advance by the difference to their last one. Play
    // may have left another time there, so it is put to 0 to make the first step exactly 0.25 s.
    walk->m_LastUpdateTime = run->m_LastUpdateTime = 0.0;
    animation.CrossFade("Run", 0.5f, 0);
    // Repeated because CrossFade starts Run and may set its last time again.
    run->m_LastUpdateTime = 0.0;
    animation.Step(0.25);
    // A fade over 0.5 s runs at 2 per second, so after 0.25 s one weight has fallen by 0.5 and the
    // other has risen by 0.5.
    EXPECT_FLOAT_EQ(walk->GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(run->GetWeight(), 0.5f);
    // This is a step of 0.35 s, not 0.6. It would move the weights by 0.7, past their targets, so
    // they are held at 0 and 1, and the faded-out state stops.
    animation.Step(0.6);
    EXPECT_FALSE(walk->IsEnabled());
    EXPECT_EQ(walk->GetWeight(), 0.0f);
    EXPECT_EQ(run->GetWeight(), 1.0f);
    EXPECT_TRUE(run->IsEnabled());
}

TEST_F(AnimationTest, QueuedPlaysStartWhenTheLayerEnds)
{
    Animation& animation =
        MakeAnimation({MakeLegacyClip("Walk", 1.0f, kWrapClampStop), MakeLegacyClip("Run", 1.0f, kWrapRepeat)});
    animation.Play("Walk", 0);
    AnimationState* walk = animation.FindStateByName("Walk");
    walk->m_LastUpdateTime = 0.0;
    animation.Play("Run", Animation::kQueuePlay);
    // The clone is made when the play is queued, not when it starts: Walk, Run and the waiting
    // clone.
    ASSERT_EQ(animation.m_StateList.size(), 3u);
    AnimationState* clone = animation.FindStateByName("Run - Queued Clone");
    ASSERT_NE(clone, nullptr);
    // The clone has a name of its own and remembers the state it was made from, which is how
    // questions about "Run" can find it.
    EXPECT_EQ(clone->m_ParentName, "Run");
    EXPECT_FALSE(animation.IsPlaying("Run"));

    // Walk has 0.5 s left: the entry (fade 0) waits; at the end it starts.
    animation.Step(0.5);
    EXPECT_FALSE(clone->IsEnabled());
    // Walk reaches its end at 1.0 and stops, which frees the layer within the same step.
    animation.Step(1.0);
    EXPECT_TRUE(clone->IsEnabled());
    // True through the clone's parent name, as the state called "Run" stays disabled.
    EXPECT_TRUE(animation.IsPlaying("Run"));
    EXPECT_FALSE(animation.FindStateByName("Run")->IsEnabled());
    EXPECT_TRUE(animation.m_PlayQueue.empty());

    // The clone loops; a queued play after it never starts, and a stopped clone is removed.
    animation.Play("Walk", Animation::kQueuePlay);
    // Makes the next step exactly one second long for the clone, whatever time its start has left
    // there.
    clone->m_LastUpdateTime = 1.0;
    for (double now : {2.0, 3.0, 4.0})
        animation.Step(now);
    // A looping state never comes to an end, so the entry behind it keeps waiting however often
    // the component is stepped.
    EXPECT_EQ(animation.m_PlayQueue.size(), 1u);
    // A direct play stops the looping clone and does away with the queue. The check for removed
    // clones follows a step, since a stopped clone is only marked and is taken out later.
    animation.Play("Walk", 0);
    animation.Step(5.0);
    EXPECT_EQ(animation.FindStateByName("Run - Queued Clone"), nullptr);
    // The clone that was still waiting goes too, although it never played. What remains are the
    // two states built from the clips.
    EXPECT_EQ(animation.FindStateByName("Walk - Queued Clone"), nullptr);
    EXPECT_EQ(animation.m_StateList.size(), 2u);
}

TEST_F(AnimationTest, StatesSortByLayerThenNameDescending)
{
    Animation& animation = MakeAnimation({MakeLegacyClip("B", 1, 2), MakeLegacyClip("A", 1, 2), MakeLegacyClip("C", 1, 2)});
    animation.FindStateByName("A")->SetLayer(1);
    animation.SortStates();
    std::vector<std::string> names;
    for (auto& state : animation.m_StateList)
        names.push_back(state->GetName());
    // The layer descends as well: A on layer 1 comes before the two on layer 0, and there C comes
    // before B.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(AnimationTest, UpdateListsStepTheirComponents)
{
    ASSERT_NE(GetAnimationUpdateLists(), nullptr);
    Animation& animation = MakeAnimation({MakeLegacyClip("Walk", 4.0f, kWrapRepeat)});
    // The flag selects one of two lists, and this component belongs to the one for false. It is
    // listed only once it has states, which the first Play builds.
    EXPECT_EQ(GetAnimationUpdateLists()->Count(false), 0); // no states yet
    animation.Play("Walk", 0);
    EXPECT_EQ(GetAnimationUpdateLists()->Count(false), 1);
    AnimationState* walk = animation.FindStateByName("Walk");
    walk->m_LastUpdateTime = 0.0;
    // Stepping the other list must leave both the time and the last update time alone, so that the
    // next call still advances by the full 1.5.
    StepAnimationUpdateLists(true, 1.0);
    EXPECT_EQ(walk->GetTime(), 0.0);
    StepAnimationUpdateLists(false, 1.5);
    EXPECT_DOUBLE_EQ(walk->GetTime(), 1.5);
    animation.RemoveFromManager();
    // Off the list the component gets no more steps, and the time stays at 1.5.
    StepAnimationUpdateLists(false, 2.0);
    EXPECT_DOUBLE_EQ(walk->GetTime(), 1.5);
}

namespace
{
// A game object with a transform (under `parent` when given) and, when asked, a mesh renderer.
struct Node
{
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Renderer* renderer = nullptr;
};

// Pass an existing game object to equip one that has none of these components yet, such as the
// holder of an Animation; with null a new active one is made. New game objects are not added to
// m_Holders, so the test has to destroy them.
Node MakeNode(GameObject* existing, Transform* parent, bool withRenderer)
{
    Node node;
    node.gameObject = existing;
    if (node.gameObject == nullptr)
    {
        node.gameObject = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        node.gameObject->Reset();
        node.gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        node.gameObject->Activate();
    }
    node.transform = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    node.transform->Reset();
    // The transform joins its game object before it is given a parent, so the hierarchy never
    // holds a transform without an owner.
    node.gameObject->AddComponentInternal(node.transform);
    if (parent != nullptr)
        node.transform->SetParent(parent);
    if (withRenderer)
    {
        node.renderer = static_cast<Renderer*>(
            CreateObjectOfClass(MeshRenderer::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        node.renderer->Reset();
        node.gameObject->AddComponentInternal(node.renderer);
    }
    return node;
}
} // namespace

// With culling type 1 a component animates only while a renderer at or below its game object is seen: it
// joins the update list when one becomes visible (and is stepped to the current time at once), stays while
// another is still visible, leaves when the last one becomes invisible, and stops watching a destroyed one.
TEST_F(AnimationTest, CulledComponentsAnimateOnlyWhileARendererBelowThemIsSeen)
{
    Animation& animation = MakeAnimation({MakeLegacyClip("Walk", 4.0f, kWrapRepeat)});
    GameObject* holder = animation.GetGameObjectPtr();
    const Node root = MakeNode(holder, nullptr, true);
    const Node child = MakeNode(nullptr, root.transform, true);
    const Node grandchild = MakeNode(nullptr, child.transform, true);
    animation.m_CullingType = 1;
    // Called again once the culling type is set and the renderers exist, because the component was
    // added before either and has to look for renderers below it now.
    animation.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(animation.Play("Walk", 0));
    AnimationState* walk = animation.FindStateByName("Walk");
    ASSERT_NE(walk, nullptr);
    const auto listed = [] { return GetAnimationUpdateLists()->Count(false); };
    EXPECT_EQ(listed(), 0) << "nothing seen yet";
    walk->m_LastUpdateTime = 0.0;
    StepAnimationUpdateLists(false, 1.0);
    EXPECT_EQ(walk->GetTime(), 0.0) << "a culled component is not stepped";

    // A renderer two levels down counts, not just one on the component's own game object.
    grandchild.renderer->RendererBecameVisible();
    EXPECT_EQ(listed(), 1);
    child.renderer->RendererBecameVisible();
    // A second visible renderer must not list the component twice, or it would be stepped twice.
    EXPECT_EQ(listed(), 1);
    grandchild.renderer->RendererBecameInvisible();
    EXPECT_EQ(listed(), 1) << "the child's renderer is still visible";
    StepAnimationUpdateLists(false, 2.0);
    // The culled second is not lost: the last update time stayed at 0, so play catches up to 2.0
    // instead of covering only the time since it was seen.
    EXPECT_DOUBLE_EQ(walk->GetTime(), 2.0);
    child.renderer->RendererBecameInvisible();
    EXPECT_EQ(listed(), 0);
    StepAnimationUpdateLists(false, 3.0);
    EXPECT_DOUBLE_EQ(walk->GetTime(), 2.0);

    // A destroyed visible renderer: the component recomputes from the others (none seen) and never calls
    // back into the freed one.
    root.renderer->RendererBecameVisible();
    EXPECT_EQ(listed(), 1);
    // This was the only visible renderer, and it sends no notice of becoming invisible first. Its
    // destruction alone has to take the component off the list.
    DestroyObjectImmediate(root.renderer, true);
    EXPECT_EQ(listed(), 0);
    // The remaining renderers are still watched after one of them is gone.
    grandchild.renderer->RendererBecameVisible();
    EXPECT_EQ(listed(), 1);
    // The update lists are global, so the component leaves them before the objects it watches are
    // destroyed and before the next test counts entries.
    animation.RemoveFromManager();
    DestroyObjectImmediate(child.gameObject, true);
}

// Culling type 0 animates whatever the renderers do.
TEST_F(AnimationTest, AlwaysAnimatingComponentsIgnoreTheirRenderers)
{
    Animation& animation = MakeAnimation({MakeLegacyClip("Walk", 4.0f, kWrapRepeat)});
    const Node root = MakeNode(animation.GetGameObjectPtr(), nullptr, true);
    // The culling type is left as it was created. The component is awakened with a renderer in
    // place, so a wrongly watched renderer would show in the counts below.
    animation.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_TRUE(animation.Play("Walk", 0));
    // Listed although no renderer has been seen yet.
    EXPECT_EQ(GetAnimationUpdateLists()->Count(false), 1);
    root.renderer->RendererBecameVisible();
    root.renderer->RendererBecameInvisible();
    // Going from visible to invisible is the change that would take a culled component off the
    // list.
    EXPECT_EQ(GetAnimationUpdateLists()->Count(false), 1);
    animation.RemoveFromManager();
}
