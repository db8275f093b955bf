// The script method cache on the fixture's script classes: classification, the built-in slots, the
// native message slots, the texts of refused methods and the shared registry entry.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

using namespace zentu::vm;

namespace
{

// Beside the engine's messages (OnLevelWasLoaded: an Int32; OnControllerColliderHit: any script object).
MessageIdentifier kTestSpin("OnSpin", kSendToScripts);
// Like kTestSpin, this identifier names no parameter type, which is why a script method OnPause
// that takes a parameter is refused.
MessageIdentifier kTestPause("OnPause", kSendToScripts);
// Mover does have an Awake method, but this identifier lacks kSendToScripts, so its native slot
// must stay empty while the built-in Awake slot is filled.
MessageIdentifier kTestNotForScripts("Awake", 0);

// Native messages take the slots after the built-in ones, in registration order: the message at
// index 3 of the list has slot kScriptBuiltInMessageCount + 3. The match is by address, so two
// identifiers with the same name stay apart. An unregistered message gives -1, which SlotOwner
// reads as an empty slot.
int NativeSlot(const MessageIdentifier& message)
{
    const auto& list = MessageIdentifier::GetRegisteredMessageIdentifiers();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &message)
            return kScriptBuiltInMessageCount + static_cast<int>(i);
    return -1;
}

// These tests use a plain ScriptingManager instead of the mono manager, so no wake-up fills its
// common classes and SetUp does that by hand.
class MonoScriptCacheTest : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        // The look-up needs the started runtime, and it has to be done before a cache is built,
        // since classification asks whether a class derives from MonoBehaviour or
        // ScriptableObject.
        LookupCommonScriptingClasses(m_Manager.GetCommonClasses());
    }

    static ScriptingClassRecord Script(const char* name) { return ScriptingFindClass("", "Scripts", name); }
    // The class declaring the slot's method, "" for an empty slot.
    static std::string SlotOwner(const MonoScriptCache& cache, int slot)
    {
        ScriptingMethod method = cache.GetMethod(slot);
        // The name is that of the declaring class, not of the class the cache was built for. An
        // Awake that FastMover inherits therefore reads "Mover", which is how the tests tell
        // inherited methods from overridden ones.
        return method.IsNull() ? "" : ZentuApiClassGetName(ZentuApiMethodGetClass(method.method));
    }

    ScriptingManager m_Manager{VORNA_MEMLABEL(BaseObject), kCreateObjectDefault};
};

TEST_F(MonoScriptCacheTest, ClassesAreClassifiedAndInvalidOnesGetNoMethods)
{
    ExpectLoggedError("Mover): OnDisable");
    ExpectLoggedError("Mover): OnEnable");
    ExpectLoggedError("Mover): OnRenderImage");
    ExpectLoggedError("Mover): OnSerializeNetworkView");
    ExpectLoggedError("Script error: OnSpin");
    LogCapture log; // Mover's refused methods are checked below
    struct Case
    {
        const char* name;
        // Classes with status 0 or 1 are accepted and get methods; the negative values are reasons
        // for refusal, worded by ScriptStatusMessage.
        int status;
        bool methods;
    };
    const Case cases[] = {
        {"Mover", 0, true}, {"Settings", 1, true}, {"Plain", -2, false}, {"AbstractScript", -4, false}};
    for (const Case& c : cases)
    {
        MonoScriptCache* cache = BuildScriptMethodCache(Script(c.name), 0);
        EXPECT_EQ(cache->GetStatus(), c.status) << c.name;
        EXPECT_EQ(cache->GetMethodCount() != 0, c.methods) << c.name;
        // A refused class still gets a real cache with a count of 1, so it has to be released like
        // the others.
        EXPECT_EQ(cache->GetRefCount(), 1);
        cache->Release();
    }
    // A null class does not give a null cache. It gets status -7 and is keyed under the fixed text
    // "ClassNotFound", so it can be hashed like a real class.
    MonoScriptCache* missing = BuildScriptMethodCache(nullptr, 0);
    EXPECT_EQ(missing->GetStatus(), -7);
    EXPECT_EQ(missing->GetKeyHash(), ScriptClassKeyHash(nullptr));
    EXPECT_EQ(ScriptClassKey(nullptr), "ClassNotFound");
    missing->Release();
    // The key joins assembly, namespace and class with colons, so classes of the same name in
    // different assemblies get different keys.
    EXPECT_EQ(ScriptClassKey(Script("Mover")), "ScriptFixtures.dll:Scripts:Mover");

    EXPECT_EQ(ScriptStatusMessage(-2, "Plain"),
              "The class named 'Plain' is not derived from MonoBehaviour or ScriptableObject!");
    // An empty class name is replaced by 'Unknown' in the text.
    EXPECT_EQ(ScriptStatusMessage(-4, ""),
              "The class named 'Unknown' is abstract. The script class can't be abstract!");
    EXPECT_EQ(ScriptStatusMessage(-6, "Box"),
              "The class named 'Box' is generic. Generic MonoBehaviours are not supported!");
    // This text has no place for a name, so the one passed in is left out.
    EXPECT_EQ(ScriptStatusMessage(-7, "Gone"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(ScriptStatusMessage(0, "Mover"), "");
    // -3 has no text of its own and gives an empty string, as the accepted status 0 does.
    EXPECT_EQ(ScriptStatusMessage(-3, "Mover"), "");
}

TEST_F(MonoScriptCacheTest, SlotsHoldTheMethodsTheirRulesAccept)
{
    ExpectLoggedError("FastMover): OnDisable");
    ExpectLoggedError("FastMover): OnEnable");
    ExpectLoggedError("FastMover): OnRenderImage");
    ExpectLoggedError("FastMover): OnSerializeNetworkView");
    ExpectLoggedError("Script error: OnSpin");
    LogCapture log;
    MonoScriptCache* mover = BuildScriptMethodCache(Script("Mover"), 0);
    // One expectation: the slot number and the class that declares its method, with "" for a slot
    // that must be empty.
    struct Slot
    {
        int slot;
        const char* owner;
    };
    // Start shows how one name serves two slots: because it returns IEnumerator, it is passed over
    // for kScriptStart and lands in kScriptCoroutineStart. The empty slots are either refused with
    // a logged text or, like LateUpdate, left empty in silence.
    const Slot moverSlots[] = {
        {kScriptUpdate, "Mover"},
        {kScriptLateUpdate, ""}, // static: never found
        {kScriptAwake, "Mover"},
        {kScriptStart, ""}, // returns IEnumerator
        {kScriptCoroutineStart, "Mover"},
        {kScriptOnEnable, ""}, // takes a parameter
        {kScriptOnDisable, ""},
        {kScriptAudioFilterRead, "Mover"},
        {kScriptRenderImageFilter, ""},
        {kScriptSerializeNetView, ""},
        {NativeSlot(kLevelWasLoaded), "Mover"},
        {NativeSlot(kControllerColliderHit), "Mover"},
        {NativeSlot(kTestSpin), ""},
        {NativeSlot(kTestNotForScripts), ""},
    };
    for (const Slot& s : moverSlots)
        EXPECT_EQ(SlotOwner(*mover, s.slot), s.owner) << "Mover slot " << s.slot;
    const char* const moverTexts[] = {
        "Script error (Mover): OnEnable() can not take parameters.",
        "Script error (Mover): OnDisable() can not be a coroutine.",
        "Script error(Mover): OnRenderImage.\nThe function parameters have to be of type: RenderTexture and "
        "RenderTexture.\nThe function will be ignored.",
        "Script error (Mover): OnSerializeNetworkView.\nThe function must have exactly 2 parameters.\nThe function "
        "will be ignored.",
        "Script error: OnSpin\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
    };
    // The count is exact, so a method that was refused twice for the same slot would fail here
    // too.
    for (const char* text : moverTexts)
        EXPECT_EQ(log.Count(text), 1) << text;
    // Neither case is an error: the coroutine Start found its own slot, and the static LateUpdate
    // was never found. The search is for a part of the text, so a mention anywhere in the log
    // would count.
    EXPECT_EQ(log.Count("Start"), 0);
    EXPECT_EQ(log.Count("LateUpdate"), 0);
    mover->Release();

    // The log is emptied so that the counts below start from zero and cover FastMover alone.
    log.Clear();
    MonoScriptCache* fast = BuildScriptMethodCache(Script("FastMover"), 0);
    // Update is overridden and Awake is inherited. OnAudioFilterRead and OnLevelWasLoaded filled
    // their slots for Mover, but FastMover's own versions have wrong parameters. They hide the
    // base methods, and the slots stay empty instead of falling back to Mover's.
    const Slot fastSlots[] = {
        {kScriptUpdate, "FastMover"}, {kScriptAwake, "Mover"},      {kScriptStart, ""},
        {kScriptCoroutineStart, ""},  {kScriptAudioFilterRead, ""}, {NativeSlot(kLevelWasLoaded), ""},
        {NativeSlot(kTestPause), ""},
    };
    for (const Slot& s : fastSlots)
        EXPECT_EQ(SlotOwner(*fast, s.slot), s.owner) << "FastMover slot " << s.slot;
    // The text comes twice because the plain and the coroutine slot each look at the same Start
    // method and each refuse it.
    EXPECT_EQ(log.Count("Script error (FastMover): Start() can not take parameters."), 2);
    EXPECT_EQ(log.Count("Script error(FastMover): OnAudioFilterRead.\nThe function parameters have to be of type: "
                        "Single[] and Int32.\nThe function will be ignored."),
              1);
    EXPECT_EQ(log.Count("Script error: OnLevelWasLoaded\nThis message parameter has to be of type: Int32\nThe message "
                        "will be ignored."),
              1);
    // A component argument is named by its class, registered in this process or not.
    EXPECT_EQ(log.Count("Script error: OnTriggerEnter\nThis message parameter has to be of type: Collider\nThe "
                        "message will be ignored."),
              1);
    // One parameter passes the limit of 0 or 1 that Mover's OnSpin broke, but the identifier
    // declares no parameter type, so the method is still refused.
    EXPECT_EQ(
        log.Count("Script error: OnPause\nThe message may not have any parameters.\nThe message will be ignored."), 1);
    // Looking up by name skips static methods as well, so Mover's LateUpdate is not found through
    // FastMover.
    EXPECT_EQ(fast->FindMethodByName("LateUpdate").IsNull(), true);
    // A slot number outside the range gives a null method instead of failing.
    EXPECT_EQ(SlotOwner(*fast, -1), "");
    fast->Release();
}

TEST_F(MonoScriptCacheTest, UsersOfOneClassShareTheRegisteredCacheUntilTheLastReleases)
{
    MonoScriptCache* first = BuildScriptMethodCache(Script("Settings"), 0);
    first->Retain();
    EXPECT_EQ(m_Manager.FindScriptCache(first->GetKeyHash()), first);
    MonoScriptCache* second = BuildScriptMethodCache(Script("Settings"), 0);
    // The second build finds the registered entry and returns the same object. The test stops here
    // if it does not, since the counts below rest on both pointers being one cache.
    ASSERT_EQ(second, first);
    second->Retain();
    // The first build starts the count at 1 and the two Retain calls bring it to 3. The second
    // build adds nothing, so a user who wants to keep a shared cache must call Retain.
    EXPECT_EQ(first->GetRefCount(), 3);
    first->Release();
    // One of the two retaining users is left, so the entry stays registered.
    EXPECT_EQ(m_Manager.GetScriptCacheCount(), 1u);
    second->Release();
    // With the second Retain answered the entry is gone, so the count that the build started with
    // does not keep it registered. After this both pointers must be left alone, which is why the
    // last check works out the key hash from the class again.
    EXPECT_EQ(m_Manager.GetScriptCacheCount(), 0u);
    EXPECT_EQ(m_Manager.FindScriptCache(ScriptClassKeyHash(Script("Settings"))), nullptr);
}

} // namespace
