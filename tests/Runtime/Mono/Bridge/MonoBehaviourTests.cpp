// The script component on the started runtime: binding a script and making its managed instance, the
// stored form (hand-written bytes), and the life cycle over frames run in the player loop's order (the
// deferred Start, the per-frame messages, disabling, destruction, throwing scripts).
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Serialize/TypeTree.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// Adds nothing to the base. It gives these tests a suite of their own and ImageFilterScriptTest
// something to extend.
class MonoBehaviourTest : public ScriptComponentTest
{
};

TEST_F(MonoBehaviourTest, AScriptBindsItsClassAndAManagedInstance)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "LifeCycle");
    ASSERT_NE(behaviour, nullptr);
    // The binding is looked up by namespace and name, with an empty assembly name. Status 0 below
    // stands for a class usable as a component; other tests here show 1 for a scriptable object
    // and -7 for a missing class.
    EXPECT_EQ(behaviour->GetScriptClass(), ScriptingFindClass("", "Scripts", "LifeCycle"));
    EXPECT_EQ(behaviour->GetScriptStatus(), 0);
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Scripts.LifeCycle");
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    // The two objects refer to each other: the component holds its instance, and the instance
    // caches the native pointer and the instance ID.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), behaviour);
    EXPECT_EQ(ScriptingObjectGetInstanceID(instance), behaviour->GetInstanceID());
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(instance), behaviour->GetScriptClass());
    EXPECT_TRUE(behaviour->IsScriptBacked());
    EXPECT_EQ(GetScriptExecutionOrderOfObject(behaviour), 0);

    // Destroying the component unbinds the managed object.
    DestroyObjectImmediate(behaviour, false);
    // The managed object can outlive the component, so its cached pointer must be cleared, or
    // script code could reach freed native memory through it.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
}

TEST_F(MonoBehaviourTest, RunsItsLifeCycleOverFrames)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "LifeCycle");
    // Awake and OnEnable run while the script is being added to an active game object, before any
    // frame. Start waits for the first frame.
    EXPECT_EQ(TakeCalls(), (Calls{"LifeCycle.Awake", "LifeCycle.OnEnable"}));
    const Calls frame = {"LifeCycle.FixedUpdate", "LifeCycle.Update", "LifeCycle.LateUpdate"};
    Calls first = {"LifeCycle.Start"};
    // The first frame is Start followed by the three messages of an ordinary frame, so Start comes
    // ahead even of FixedUpdate.
    first.insert(first.end(), frame.begin(), frame.end());
    EXPECT_EQ(Frame(), first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(), frame) << "frame " << i + 2;

    behaviour->SetEnabled(false);
    EXPECT_EQ(TakeCalls(), (Calls{"LifeCycle.OnDisable"}));
    EXPECT_EQ(Frame(), Calls{});
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeCalls(), (Calls{"LifeCycle.OnEnable"}));
    // Enabling again brings OnEnable but no second Start, so this frame equals the ordinary one.
    EXPECT_EQ(Frame(), frame);

    DestroyGameObjectHierarchy(holder);
    // An enabled component is disabled before it is destroyed, so OnDisable precedes OnDestroy.
    EXPECT_EQ(TakeCalls(), (Calls{"LifeCycle.OnDisable", "LifeCycle.OnDestroy"}));
    EXPECT_EQ(Frame(), Calls{});
}

// A script with "OnRenderObject" joins the render manager's receivers while it is enabled; a camera's render
// calls them (here the render manager's pass alone), a script without the method never.
TEST_F(MonoBehaviourTest, OnRenderObjectIsCalledByTheRenderManagerWhileTheComponentIsEnabled)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* receiver = AddScript(holder, "RenderObjectReceiver");
    // StartOnly has no OnRenderObject. It stands beside the receiver to show that the pass does
    // not pick up such a script.
    AddScript(holder, "StartOnly");
    TakeCalls();
    const Calls once = {"RenderObjectReceiver.OnRenderObject"};
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeCalls(), once);
    receiver->SetEnabled(false);
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeCalls(), Calls{});
    receiver->SetEnabled(true);
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeCalls(), once);
    DestroyGameObjectHierarchy(holder);
    // Run once more after destruction: a receiver left in the manager's list would now be a
    // dangling pointer.
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_EQ(TakeCalls(), Calls{});
}

// Adds the classes that the image filter tests create by class ID, which the base fixture does not
// need. The hook is a virtual of the fixture, so the tests find them already registered.
class ImageFilterScriptTest : public MonoBehaviourTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_Texture();
        RegisterClass_RenderTexture();
        RegisterClass_Camera();
    }
};

// A script with "OnRenderImage" on a game object with a camera is one of the camera's final image filters
// while it is enabled (a script without the method is not); the camera's call runs the deferred Start once,
// then OnRenderImage with the wrappers of source and destination (null for the back buffer).
TEST_F(ImageFilterScriptTest, OnRenderImageIsACameraFilterWhileTheComponentIsEnabled)
{
    GameObject& holder = NewGameObject();
    std::string error;
    // The camera is added ahead of the scripts, so that it is there when the filter script is
    // enabled and joins its list.
    auto* camera = static_cast<Camera*>(AddComponentUnchecked(holder, Camera::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(camera, nullptr) << error;
    AddScript(holder, "StartOnly");
    MonoBehaviour* filter = AddScript(holder, "ImageFilterScript");
    const std::vector<ImageFilter>& filters = camera->GetImageFilters().GetFinalFilters();
    // One filter although two scripts were added: StartOnly has no OnRenderImage and stays out.
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_TRUE(camera->GetImageFilters().GetOpaqueFilters().empty());
    EXPECT_EQ(filters[0].behaviour, filter);
    EXPECT_FALSE(filters[0].transformsToLDR);
    TakeCalls();

    auto* source = static_cast<RenderTexture*>(
        CreateObjectOfClass(RenderTexture::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // Calls the filter the way the camera would, with a null destination. No frame has run yet, so
    // the callback itself must run the pending Start before the first image; the second call shows
    // that it does not repeat it.
    filters[0].callback(*filters[0].behaviour, source, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"ImageFilterScript.Start", "ImageFilterScript.OnRenderImage(texture, null)"}));
    filters[0].callback(*filters[0].behaviour, source, nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"ImageFilterScript.OnRenderImage(texture, null)"}));

    filter->SetEnabled(false);
    EXPECT_TRUE(camera->GetImageFilters().GetFinalFilters().empty());
    filter->SetEnabled(true);
    EXPECT_EQ(camera->GetImageFilters().GetFinalFilters().size(), 1u);
    // Destroying the enabled component must take it out of the camera's list as disabling did, or
    // the next render would call a deleted object.
    DestroyObjectImmediate(filter, false);
    EXPECT_TRUE(camera->GetImageFilters().GetFinalFilters().empty());
    // The texture was created directly and belongs to no game object, so the test deletes it
    // itself.
    DeleteObject(source);
}

// The marks on OnRenderImage: ImageEffectOpaque puts the filter in the opaque list, ImageEffectTransformsToLDR
// sets its to-LDR flag; each leaves the other setting alone.
TEST_F(ImageFilterScriptTest, TheFilterMarksOnOnRenderImagePickTheListAndTheToLDRFlag)
{
    GameObject& holder = NewGameObject();
    std::string error;
    auto* camera = static_cast<Camera*>(AddComponentUnchecked(holder, Camera::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(camera, nullptr) << error;
    MonoBehaviour* opaque = AddScript(holder, "OpaqueImageFilter");
    MonoBehaviour* toLDR = AddScript(holder, "ToLDRImageFilter");
    // Both lists are fetched as references, after both scripts have joined, and each is expected
    // to hold just its own script.
    const std::vector<ImageFilter>& opaqueFilters = camera->GetImageFilters().GetOpaqueFilters();
    const std::vector<ImageFilter>& finalFilters = camera->GetImageFilters().GetFinalFilters();
    ASSERT_EQ(opaqueFilters.size(), 1u);
    ASSERT_EQ(finalFilters.size(), 1u);
    EXPECT_EQ(opaqueFilters[0].behaviour, opaque);
    EXPECT_TRUE(opaqueFilters[0].afterOpaque);
    EXPECT_FALSE(opaqueFilters[0].transformsToLDR);
    EXPECT_EQ(finalFilters[0].behaviour, toLDR);
    EXPECT_FALSE(finalFilters[0].afterOpaque);
    EXPECT_TRUE(finalFilters[0].transformsToLDR);

    opaque->SetEnabled(false);
    EXPECT_TRUE(camera->GetImageFilters().GetOpaqueFilters().empty());
    // Leaving the opaque list must not disturb the final one, where the other filter is still
    // enabled.
    EXPECT_EQ(camera->GetImageFilters().GetFinalFilters().size(), 1u);
}

TEST_F(MonoBehaviourTest, ADisabledComponentAwakesAtLoadAndStartsOnlyOnceEnabled)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "StartOnly");
    // The object is active, so the component has awoken by now, but its Start is still pending.
    // Disabling it holds Start back without losing it: the frame after the next enabling runs it.
    behaviour->SetEnabled(false);
    EXPECT_EQ(Frame(), Calls{}) << "disabled before its first frame: no Start yet";
    behaviour->SetEnabled(true);
    EXPECT_EQ(Frame(), (Calls{"StartOnly.Start"}));
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    EXPECT_EQ(Frame(), Calls{}) << "Start runs once";
}

TEST_F(MonoBehaviourTest, AnInactiveGameObjectDefersAwakeUntilActivation)
{
    // The argument false creates the game object inactive.
    GameObject& holder = NewGameObject(false);
    MonoBehaviour* behaviour = AddScript(holder, "LifeCycle");
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(behaviour->GetDidAwake());
    EXPECT_EQ(Frame(), Calls{});
    holder.Activate();
    // Activation itself runs both messages, without waiting for a frame.
    EXPECT_EQ(TakeCalls(), (Calls{"LifeCycle.Awake", "LifeCycle.OnEnable"}));
    EXPECT_EQ(Frame().front(), "LifeCycle.Start");
    // Destroying a component whose Awake never ran gives it no OnDestroy.
    GameObject& sleeper = NewGameObject(false);
    MonoBehaviour* never = AddScript(sleeper, "LifeCycle");
    // The count of calls stays empty because OnDestroy is paired with Awake, and this component
    // never had one.
    DestroyObjectImmediate(never, false);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(MonoBehaviourTest, AnAwakeThatThrowsDisablesTheComponent)
{
    GameObject& holder = NewGameObject();
    LogCapture log;
    MonoBehaviour* behaviour = AddScript(holder, "AwakeThrower");
    // OnEnable is missing because the exception ends the awakening. The component is then
    // disabled, and OnDisable is called although OnEnable never was.
    EXPECT_EQ(TakeCalls(), (Calls{"AwakeThrower.Awake", "AwakeThrower.OnDisable"}));
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(log.Count("ArgumentException: thrown in Awake\n"), 1) << log.Text();
    // With the component disabled, neither Start nor a per-frame message may follow.
    EXPECT_EQ(Frame(), Calls{}) << "the pending Start was cancelled";
}

TEST_F(MonoBehaviourTest, AnUpdateThatThrowsIsLoggedEachFrameAndTheFrameGoesOn)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "UpdateThrower");
    LogCapture log;
    for (int frame = 1; frame <= 3; ++frame)
    {
        // The exception ends Update alone: LateUpdate of the same component still runs in that
        // frame.
        EXPECT_EQ(Frame(), (Calls{"UpdateThrower.Update", "UpdateThrower.LateUpdate"})) << "frame " << frame;
        // The capture spans the whole loop, so the expected count equals the frame number.
        EXPECT_EQ(log.Count("ArgumentException: thrown in Update\n"), frame) << log.Text();
        EXPECT_EQ(log.Count("(Filename: currently not available on zentu Line: -1)"), frame) << log.Text();
    }
    // Unlike a throw in Awake, one in Update leaves the component enabled, which is why it is
    // logged again in the next frame.
    EXPECT_TRUE(behaviour->GetEnabled());
}

// Update and LateUpdate of UpdateCounter are plain instance methods, which the update passes call through
// their code directly: each component's own instance is reached, once per pass, an inactive holder's never,
// and the throw of every LateUpdate is caught and logged without stopping the pass.
TEST_F(MonoBehaviourTest, DirectUpdateCallsReachEachInstanceOncePerPass)
{
    std::vector<MonoBehaviour*> counters;
    // Three separate holders, so that reaching the wrong instance would show as uneven counts.
    for (int i = 0; i < 3; ++i)
        counters.push_back(AddScript(NewGameObject(), "UpdateCounter"));
    MonoBehaviour* idle = AddScript(NewGameObject(false), "UpdateCounter");
    // Reads the script's counter straight from the managed object's memory through its generated
    // layout. The cast is valid only for an instance of UpdateCounter.
    auto calls = [](MonoBehaviour* behaviour)
    { return reinterpret_cast<Scripts_UpdateCounter_t*>(behaviour->GetInstance())->m_Calls; };
    LogCapture log;
    for (int frame = 1; frame <= 4; ++frame)
    {
        Frame();
        // Update and LateUpdate both count, so after frame 4 each counter stands at 8.
        for (MonoBehaviour* counter : counters)
            EXPECT_EQ(calls(counter), 2 * frame) << "frame " << frame;
        // Three enabled counters throw once per frame in LateUpdate, which makes 3 after the first
        // frame and 12 after the fourth. The inactive one adds nothing.
        EXPECT_EQ(log.Count("ArgumentException: late\n"), 3 * frame) << log.Text();
    }
    EXPECT_EQ(calls(idle), 0);
    for (MonoBehaviour* counter : counters)
        EXPECT_TRUE(counter->GetEnabled());
}

// After its first call a pass calls such a method straight from its list: what changes the component between
// passes still counts at the next one. Disabled, it is not called; enabled again, it is called once a pass; with
// another script, only the new instance is called (the old one, kept alive here, counts no further); destroyed,
// it is not called and the others go on.
TEST_F(MonoBehaviourTest, ThePassesOwnCallsFollowDisablingANewScriptAndDestruction)
{
    ExpectLoggedError("ArgumentException: late");
    MonoBehaviour* counter = AddScript(NewGameObject(), "UpdateCounter");
    MonoBehaviour* other = AddScript(NewGameObject(), "UpdateCounter");
    MonoBehaviour* doomed = AddScript(NewGameObject(), "UpdateCounter");
    // Takes the instance and not the component, because the test goes on reading the old instance
    // after the component has moved to another script.
    auto calls = [](ScriptingObjectPtr instance) { return reinterpret_cast<Scripts_UpdateCounter_t*>(instance)->m_Calls; };
    LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(calls(counter->GetInstance()), 4) << "Update and LateUpdate in each of two frames";
    counter->SetEnabled(false);
    Frame();
    EXPECT_EQ(calls(counter->GetInstance()), 4) << "a disabled component is not called";
    // The other component ran in all three frames so far, twice in each: 6.
    EXPECT_EQ(calls(other->GetInstance()), 6);
    counter->SetEnabled(true);
    Frame();
    Frame();
    // The count stood at 4 and grows by 2 in each of two frames. The frame spent disabled is not
    // made up for.
    EXPECT_EQ(calls(counter->GetInstance()), 8);

    ScriptingObjectPtr old = counter->GetInstance();
    // The component lets go of its instance when the script changes. The pinned handle keeps the
    // old object alive and at the same address, so that the raw pointer can still be read below.
    const uint32_t keep = ScriptingGCHandleNewPinned(old);
    counter->SetScript(Script("LifeCycle")->GetInstanceID(), nullptr);
    ASSERT_NE(counter->GetInstance(), old);
    // Drops whatever the change of script itself recorded, leaving the frames' own messages to
    // compare.
    TakeCalls();
    // The component has started already: the new script's messages come without a Start.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(Frame(), (Calls{"LifeCycle.FixedUpdate", "LifeCycle.Update", "LifeCycle.LateUpdate"}));
    EXPECT_EQ(calls(old), 8) << "the released instance is not called";
    // Freed only after the last read of the old instance, which nothing else needs to keep alive
    // from here on.
    ScriptingGCHandleFree(keep);

    // The destroyed component must also leave the list that the passes call from, or the next pass
    // would call into an instance whose component is gone.
    DestroyObjectImmediate(doomed, false);
    Frame();
    EXPECT_EQ(calls(other->GetInstance()), 16) << "called in each of the eight frames";
    // Every LateUpdate of a counting script throws: three of them in frames 1, 2, 4 and 5, two in frames 3
    // (one disabled), 6 and 7 (one a LifeCycle), one in frame 8 (one destroyed).
    EXPECT_EQ(log.Count("ArgumentException: late\n"), 4 * 3 + 3 * 2 + 1) << log.Text();
}

TEST_F(MonoBehaviourTest, AMissingScriptWarnsAndLeavesNoInstance)
{
    GameObject& holder = NewGameObject();
    MonoScript* script = Script("NoSuchClass");
    LogCapture log;
    std::string error;
    auto* behaviour =
        static_cast<MonoBehaviour*>(AddComponentUnchecked(holder, MonoBehaviour::kClassID, nullptr, script, &error));
    // Adding succeeds even though the class cannot be found. The component exists without an
    // instance, and the failure shows in its status and in the warning.
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(behaviour->GetScriptStatus(), -7);
    const char* const kMissing = "The referenced script on this Behaviour is missing!\n \n(Filename:  Line: 0)";
    EXPECT_EQ(log.Count(kMissing), 1) << log.Text();
    // Without an instance there is nothing to call, and the frame must pass over the component.
    EXPECT_EQ(Frame(), Calls{});
    // Setting the same script again rebuilds nothing and only checks that it is there.
    log.Clear();
    // The log was cleared before this, so a count of 1 means one new warning from this call and
    // not the earlier one.
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    EXPECT_EQ(log.Count(kMissing), 1) << log.Text();
    EXPECT_EQ(behaviour->GetScriptStatus(), -7);
}

TEST_F(MonoBehaviourTest, StoresTheScriptReferenceAndTheName)
{
    // The script has to exist before the bytes are read, because its instance ID is written into
    // them and has to resolve to it.
    MonoScript* script = Script("LifeCycle");
    auto* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    const int32_t id = script->GetInstanceID();
    // Picks one byte of the ID, lowest first. The cast to unsigned makes the shift well defined
    // for a negative ID too. An ID of 0x1234 gives 0x34, 0x12, 0, 0.
    const auto b = [](int32_t v, int shift) { return static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift); };
    // m_GameObject (0, 0), m_Enabled 1 + padding, m_Script (id, 0), m_Name "so" + padding.
    const std::vector<uint8_t> bytes = {0,         0,         0, 0, 0, 0, 0, 0, 1, 0, 0,   0,   b(id, 0), b(id, 8),
                                        b(id, 16), b(id, 24), 0, 0, 0, 0, 2, 0, 0, 0, 's', 'o', 0,        0};
    ReadObjectBytes(*behaviour, bytes);
    EXPECT_EQ(behaviour->GetScriptInstanceID(), id);
    EXPECT_STREQ(behaviour->GetName(), "so");
    EXPECT_EQ(behaviour->GetScriptClass(), script->GetClass()) << "reading the reference binds the script";
    EXPECT_NE(behaviour->GetInstance(), nullptr);
    // Writing must give back the same bytes, padding included, so that a stored component does not
    // change by being loaded and saved.
    EXPECT_EQ(WriteObjectBytes(*behaviour), bytes);
    DeleteObject(behaviour);
}

TEST_F(MonoBehaviourTest, UpdateListsFollowTheScriptsExecutionOrder)
{
    ExpectLoggedError("ArgumentException: thrown in Update");
    GameObject& holder = NewGameObject();
    // Added before the script that has to run ahead of it, so that plain insertion order would
    // fail the test.
    MonoBehaviour* late = AddScript(holder, "LifeCycle", 5);
    AddScript(holder, "UpdateThrower", -5);
    EXPECT_EQ(GetScriptExecutionOrderOfObject(late), 5);
    // An object that is not a script component, and null as well, answer with the default order 0.
    EXPECT_EQ(GetScriptExecutionOrderOfObject(&holder), 0);
    EXPECT_EQ(GetScriptExecutionOrderOfObject(nullptr), 0);
    // Run for its effect alone: it uses up LifeCycle's Start, so that the frame compared below has
    // just the recurring messages.
    Frame();
    LogCapture quiet;
    // The order holds inside each pass, not across them: all Update calls, with -5 before 5, come
    // before the first LateUpdate. UpdateThrower records no FixedUpdate, so LifeCycle's stands
    // alone.
    EXPECT_EQ(Frame(), (Calls{"LifeCycle.FixedUpdate", "UpdateThrower.Update", "LifeCycle.Update",
                              "UpdateThrower.LateUpdate", "LifeCycle.LateUpdate"}));
}

TEST_F(MonoBehaviourTest, ScriptsMadeFromAClass)
{
    ExpectLoggedError("Instance of Plain couldn");
    // Makes a component that belongs to no game object, as the binding of a class does not need
    // one. Each one made here is deleted at the end of the test.
    auto make = []
    {
        return static_cast<MonoBehaviour*>(
            CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    };
    // A class with a known script takes that script.
    MonoScript* script = Script("LifeCycle");
    MonoBehaviour* known = make();
    // Given a class, the component looks for a script that stands for it and stores that script's
    // ID. The Script call above is what makes LifeCycle known.
    known->SetScriptClass(script->GetClass(), nullptr);
    EXPECT_EQ(known->GetScriptInstanceID(), script->GetInstanceID());
    EXPECT_NE(known->GetInstance(), nullptr);

    // A class without one is set up from the class alone.
    ScriptingClassRecord startOnly = ScriptingFindClass("", "Scripts", "StartOnly");
    MonoBehaviour* unknown = make();
    unknown->SetScriptClass(startOnly, nullptr);
    // An ID of 0 means no script asset. The component still has its class, and that is enough for
    // an instance.
    EXPECT_EQ(unknown->GetScriptInstanceID(), 0);
    EXPECT_EQ(unknown->GetScriptClass(), startOnly);
    EXPECT_EQ(unknown->GetScriptFullClassName(), "Scripts.StartOnly");
    EXPECT_NE(unknown->GetInstance(), nullptr);

    // A known script whose class derives from neither script base: the error, then no instance.
    MonoScript* plain = Script("Plain");
    LogCapture log;
    MonoBehaviour* refused = make();
    // The script itself is known, so the reference can be taken. It is the base class that rules
    // out an instance, and both messages must appear once.
    refused->SetScriptClass(plain->GetClass(), nullptr);
    EXPECT_EQ(log.Count("Instance of Plain couldn't be created. The the script class needs to derive from "
                        "ScriptableObject.\n \n(Filename:  Line: 0)"),
              1)
        << log.Text();
    EXPECT_EQ(log.Count("The class named 'Scripts.Plain' is not derived from MonoBehaviour or ScriptableObject!"), 1)
        << log.Text();
    EXPECT_EQ(refused->GetInstance(), nullptr);

    // Copying takes the source's script, or its class when it has none.
    MonoBehaviour* copy = make();
    // Takes the binding and not the instance data. The second copy's source has no script ID, so
    // the class has to be carried over instead.
    copy->CopyScriptFrom(*known);
    EXPECT_EQ(copy->GetScriptInstanceID(), script->GetInstanceID());
    MonoBehaviour* classCopy = make();
    classCopy->CopyScriptFrom(*unknown);
    EXPECT_EQ(classCopy->GetScriptClass(), startOnly);
    for (MonoBehaviour* behaviour : {known, unknown, refused, copy, classCopy})
        DeleteObject(behaviour);
}

TEST_F(MonoBehaviourTest, TheBridgeTableAnswersFromTheManagerScriptsAndComponents)
{
    MonoScript* script = Script("LifeCycle");
    // An arbitrary value, set by hand so that the lookup below can be seen to return this script's
    // own hash.
    script->m_PropertiesHash = 0x1234;
    uint32_t hash = 0;
    std::string fullName;
    EXPECT_TRUE(
        MonoManagerFindLoadedScriptPropertiesHash("LifeCycle", "Scripts", "ScriptFixtures.dll", hash, fullName));
    EXPECT_EQ(hash, 0x1234u);
    EXPECT_EQ(fullName, "Scripts.LifeCycle");
    // The assembly name is part of the key: the same class and namespace under another file name
    // find nothing.
    EXPECT_FALSE(MonoManagerFindLoadedScriptPropertiesHash("LifeCycle", "Scripts", "Other.dll", hash, fullName));
    EXPECT_EQ(MonoManagerFindScriptByClassName("LifeCycle"), script);
    EXPECT_EQ(MonoManagerFindScriptForClass(MonoScriptGetScriptClass(*script)), script);
    EXPECT_EQ(MonoScriptGetClassStatus(*script), 0);

    const CommonScriptingClasses& classes = m_Manager->GetCommonClasses();
    // Class ID 0 maps to the common object class, and the component's own class ID to
    // MonoBehaviour. The casts merely bring the bridge's return type to the one the manager
    // stores.
    EXPECT_EQ(reinterpret_cast<ScriptingClassRecord>(MonoManagerGetClassForClassID(0)), classes.object);
    EXPECT_EQ(reinterpret_cast<ScriptingClassRecord>(MonoManagerGetClassForClassID(MonoBehaviour::kClassID)),
              classes.monoBehaviour);
    EXPECT_TRUE(ScriptingClassIsSubclassOf(MonoScriptGetScriptClass(*script), MonoManagerGetClassForClassID(0)));
    EXPECT_EQ(ScriptingClassGetName(MonoScriptGetScriptClass(*script)), "LifeCycle");
    EXPECT_EQ(ScriptingClassGetNamespace(MonoScriptGetScriptClass(*script)), "Scripts");

    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "Caller");
    // The bridge functions must answer the same as the component's own methods. The short name
    // lacks the namespace, and the full name joins the two with a dot.
    EXPECT_EQ(MonoBehaviourGetScriptClassName(*behaviour), "Caller");
    EXPECT_EQ(MonoBehaviourGetScriptFullClassName(*behaviour), "Scripts.Caller");
    EXPECT_EQ(MonoBehaviourGetScriptInstanceID(*behaviour), behaviour->GetScriptInstanceID());
    EXPECT_EQ(ScriptingObjectGetClass(behaviour->GetInstance()), MonoBehaviourGetScriptClass(*behaviour));
    EXPECT_EQ(ScriptingObjectGetInstanceID(behaviour->GetInstance()), behaviour->GetInstanceID());
    EXPECT_EQ(ScriptBehaviourFromComponent(behaviour), behaviour);
    // The flag is false for a component that nobody is destroying.
    EXPECT_FALSE(MonoBehaviourIsWillDestroy(*behaviour));
    // The bytes C3 AF are one character, U+00EF, which the managed string holds as a single UTF-16
    // unit. The way back must yield both bytes again.
    EXPECT_EQ(ScriptingStringToUTF8(zentu::vm::ZentuApiStringNew("na\xC3\xAFve")), "na\xC3\xAFve");
    // The cast gives the null a pointer type to choose the overload by. A null string comes out
    // empty.
    EXPECT_EQ(ScriptingStringToUTF8(static_cast<void*>(nullptr)), "");
}

TEST_F(MonoBehaviourTest, EngineObjectsGetOneWrapperOfTheirNearestManagedClass)
{
    GameObject& holder = NewGameObject();
    Transform* transform = holder.GetTransformPtr();
    ScriptingObjectPtr wrapper = GetOrCreateManagedWrapper(transform);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(wrapper), ScriptingFindClass("", "VornaEngine", "Transform"));
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), transform);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), transform->GetInstanceID());
    // A second request must return the same object: script code compares wrappers by reference,
    // and two for one engine object would look like two objects.
    EXPECT_EQ(GetOrCreateManagedWrapper(transform), wrapper);
    EXPECT_EQ(InstanceIDToManagedObject(transform->GetInstanceID()), wrapper);
    EXPECT_EQ(InstanceIDToManagedObjectForTransfer(transform->GetInstanceID(), 0x800000), wrapper);
    // Instance ID 0 refers to no object and gives null, as does a null pointer below.
    EXPECT_EQ(InstanceIDToManagedObjectForTransfer(0, 0x800000), nullptr);
    EXPECT_EQ(GetOrCreateManagedWrapper(nullptr), nullptr);
    // A class with a managed class of its own gets it; one without takes its nearest base's (Object's).
    ScriptingObjectPtr holderObject = NewManagedObjectForClassID(GameObject::kClassID);
    ASSERT_NE(holderObject, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(holderObject), ScriptingFindClass("", "VornaEngine", "GameObject"));
    ScriptingObjectPtr object = NewManagedObjectForClassID(EditorExtension::kClassID);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(object), ScriptingFindClass("", "VornaEngine", "Object"));
    // A script component without an instance has no wrapper.
    auto* bare = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // A script component's wrapper is its script instance. None is made up from a base class here,
    // unlike for the engine classes above.
    EXPECT_EQ(GetOrCreateManagedWrapper(bare), nullptr);
    DeleteObject(bare);
    // The core library's list and its element array.
    ScriptingClassRecord list = ScriptingFindClass("", "System.Collections.Generic", "List`1");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(ScriptingIsGenericList(list));
    EXPECT_FALSE(ScriptingIsGenericList(ScriptingFindClass("", "VornaEngine", "Object")));
    EXPECT_EQ(ScriptingGetListItemsField(ScriptingFindClass("", "VornaEngine", "Object")), nullptr);
    // Asserted first because the name is read through this pointer. The field is the list's
    // backing array, while a class that is no list has given null.
    ASSERT_NE(ScriptingGetListItemsField(list), nullptr);
    EXPECT_STREQ(
        zentu::vm::ZentuApiFieldGetName(static_cast<const zentu::vm::ZentuField*>(ScriptingGetListItemsField(list))),
        "_items");
    // The message of an enum field whose underlying type the serialization does not take.
    ScriptingClassRecord tuned = ScriptingFindClass("", "Scripts", "Tuned");
    ASSERT_NE(tuned, nullptr);
    // The message names the enum's underlying type, Int64, and not the enum itself.
    EXPECT_EQ(FormatUnsupportedEnumFieldMessage(zentu::vm::ZentuApiClassGetFieldFromName(tuned, "m_Wide")),
              "Unsupported enum type 'Int64' used for field 'm_Wide' in class 'Tuned'");
}

TEST_F(MonoBehaviourTest, AScriptableObjectAwakesAtCreationAndIsDisabledWhenDestroyed)
{
    MonoScript* script = Script("Profile");
    auto* profile = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    profile->SetScript(script->GetInstanceID(), nullptr);
    // Status 1 marks a class derived from ScriptableObject, which needs no game object, whereas a
    // component script has 0.
    EXPECT_EQ(profile->GetScriptStatus(), 1);
    profile->RunCreationSteps();
    EXPECT_EQ(TakeCalls(), (Calls{"Profile.Awake", "Profile.OnEnable"}));
    // Calls OnDisable ahead of an unload but does not record the object as disabled, so the
    // destruction below calls OnDisable a second time.
    EXPECT_TRUE(profile->CallDisableBeforeUnload());
    EXPECT_EQ(TakeCalls(), (Calls{"Profile.OnDisable"}));

    profile->WillDestroyComponent();
    EXPECT_EQ(TakeCalls(), (Calls{"Profile.OnDisable", "Profile.OnDestroy"}));
    LogCapture log;
    ExpectLoggedError("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
    // Repeated on purpose: the second call must log the error and must not run OnDisable or
    // OnDestroy again.
    profile->WillDestroyComponent();
    EXPECT_EQ(log.Count("DestroyImmediate should not be called on the same game object when destroying a "
                        "MonoBehaviour\n \n(Filename:  Line: 0)"),
              1)
        << log.Text();
    EXPECT_EQ(TakeCalls(), Calls{});
    DeleteObject(profile);
}

TEST_F(MonoBehaviourTest, ThePostLoadQueueAwakesScriptComponentsInExecutionOrder)
{
    ExpectLoggedError("ArgumentException: thrown in Awake");
    GameObject& holder = NewGameObject();
    MonoBehaviour* normal = LoadedScript(&holder, "LifeCycle", 0);
    // Made without a game object, being a scriptable object, so the test has to delete it itself
    // at the end.
    MonoBehaviour* late = LoadedScript(nullptr, "Profile", 50);
    MonoBehaviour* early = LoadedScript(&holder, "AwakeThrower", -100);
    PostLoadQueue queue(VORNA_MEMLABEL(Serialization));
    // Added in the sequence 50, 0, -100, the reverse of the expected one, so that a queue that
    // ignored the order would fail.
    for (Object* object : std::vector<Object*>{late, normal, early})
        queue.Add(object);
    EXPECT_EQ(TakeCalls(), Calls{}) << "nothing awakes before the queue runs";
    EXPECT_EQ(GetScriptExecutionOrderOfObject(early), -100);
    LogCapture quiet; // AwakeThrower's exception
    // Awakes the object with -100 first, then 0, then 50, whatever the order of adding. The
    // exception in the first must not keep the other two from their Awake and OnEnable.
    queue.AwakeAllInScriptOrder(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(TakeCalls(), (Calls{"AwakeThrower.Awake", "AwakeThrower.OnDisable", "LifeCycle.Awake",
                                  "LifeCycle.OnEnable", "Profile.Awake", "Profile.OnEnable"}));
    DeleteObject(late);
}

TEST_F(MonoBehaviourTest, TheGameObjectIsToldWhichNativeMessagesTheScriptWants)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* notified = AddScript(holder, "Notified");
    EXPECT_EQ(notified->GetWantedNotifications(), 16 | 64);
    // Masked to the two bits in question, because the holder's value also combines what its other
    // components want.
    EXPECT_EQ(holder.GetWantedNotifications() & (16 | 64), 16 | 64);
    MonoBehaviour* plain = AddScript(holder, "StartOnly");
    // Start is not among the notifications a game object sends, so a script with nothing else asks
    // for none.
    EXPECT_EQ(plain->GetWantedNotifications(), 0);
}

// The stored shapes of the script component and the mono manager, as their type trees name them.
TEST_F(MonoBehaviourTest, TypeTreesOfTheComponentAndTheManager)
{
    // Lists the root's type first and then name:type for the direct children alone. Nested fields
    // are left out and are looked up by path where needed.
    auto fields = [](Object& object)
    {
        TypeTree root;
        GenerateTypeTree(object, root);
        std::vector<std::string> names{root.m_Type};
        for (const TypeTree& child : root.m_Children)
            names.push_back(child.m_Name + ":" + child.m_Type);
        return names;
    };
    auto* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectOfClass(MonoBehaviour::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    EXPECT_EQ(fields(*behaviour),
              (std::vector<std::string>{"MonoBehaviour", "m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8",
                                        "m_Script:PPtr<MonoScript>", "m_Name:string"}));
    TypeTree root;
    GenerateTypeTree(*behaviour, root);
    // The reference is two 4-byte integers, which matches the 8 bytes that m_Script takes in the
    // hand-written form above.
    for (const char* path : {"m_Script.m_FileID", "m_Script.m_PathID"})
    {
        const TypeTree* id = TypeTree::FindChildByPath(root, path);
        // Ends the test on a missing path, as the checks below read through the pointer.
        ASSERT_NE(id, nullptr) << path;
        EXPECT_EQ(id->m_Type, "int") << path;
        EXPECT_EQ(id->m_ByteSize, 4) << path;
    }
    DeleteObject(behaviour);

    EXPECT_EQ(fields(*m_Manager), (std::vector<std::string>{"MonoManager", "m_Scripts:set", "m_AssemblyNames:vector"}));
    TypeTree manager;
    GenerateTypeTree(*m_Manager, manager);
    EXPECT_EQ(manager.m_Version, 2);
    // A container is stored as an Array node whose data child describes one element, hence the two
    // extra steps in the path.
    const TypeTree* element = TypeTree::FindChildByPath(manager, "m_Scripts.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<MonoScript>");
}

} // namespace
