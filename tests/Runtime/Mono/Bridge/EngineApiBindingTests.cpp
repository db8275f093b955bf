// The engine script API over real engine objects on the started runtime: the managed engine object's
// equality (a destroyed object equals null), the natives' unwrapping of wrappers, names and the object
// search, and the clocks a script reads in Update following the time manager at a fixed step.
#include <cstdio>
#include <cstring>
#include <limits>

#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "InternalCalls.gen.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/HostValues.h"
#include "libzentu/vm/InternalCalls.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Reflection.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/LoggedErrors.h"

namespace
{

using EngineObject = VornaEngine_Object_t;

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class EngineApiBindingTest : public ScriptComponentTest
{
protected:
    static EngineObject* Wrap(Object* object)
    {
        return reinterpret_cast<EngineObject*>(GetOrCreateManagedWrapper(object));
    }
    // A second managed object standing for the same native object, found by its instance id only.
    static EngineObject* ByID(int32_t instanceID)
    {
        EngineObject* other = New_VornaEngine_Object();
        other->instanceId = instanceID;
        return other;
    }
    static zentu::vm::ManagedObject* TypeOf(zentu::vm::ManagedClass* klass)
    {
        return zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuApiClassGetType(klass));
    }
    static bool Equal(EngineObject* a, EngineObject* b)
    {
        return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(a, b);
    }
    static bool Unequal(EngineObject* a, EngineObject* b)
    {
        return Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(a, b);
    }
    static bool Exists(EngineObject* a) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(a); }
};

TEST_F(EngineApiBindingTest, LiveObjectsCompareByInstanceID)
{
    GameObject& first = NewGameObject();
    GameObject& second = NewGameObject();
    EngineObject* a = Wrap(&first);
    EXPECT_TRUE(Exists(a));
    EXPECT_FALSE(Equal(a, nullptr));
    EXPECT_TRUE(Unequal(a, nullptr));
    EXPECT_FALSE(Equal(nullptr, a));
    EXPECT_TRUE(Equal(nullptr, nullptr));
    EXPECT_TRUE(Equal(a, a));
    EXPECT_FALSE(Unequal(a, a));
    // A wrapper without the native pointer finds the object through the registry.
    EXPECT_TRUE(Equal(a, ByID(first.GetInstanceID())));
    EXPECT_FALSE(Equal(a, Wrap(&second)));
    EXPECT_EQ(Call_VornaEngine_Object_GetInstanceID(a), first.GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_Object_GetHashCode(a), first.GetInstanceID());
    // Equals with another class counts the argument as null.
    auto* text = reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString("holder"));
    EXPECT_FALSE(Call_VornaEngine_Object_Equals_Object(a, text));
    EXPECT_TRUE(Call_VornaEngine_Object_Equals_Object(
        a, reinterpret_cast<zentu::vm::ManagedObject*>(ByID(first.GetInstanceID()))));
}

TEST_F(EngineApiBindingTest, DestroyedObjectsEqualNullAndEachOther)
{
    GameObject& first = NewGameObject();
    GameObject& second = NewGameObject();
    EngineObject* a = Wrap(&first);
    EngineObject* b = Wrap(&second);
    const int32_t id = first.GetInstanceID();
    DestroyGameObjectHierarchy(first);
    DestroyGameObjectHierarchy(second);
    EXPECT_TRUE(Equal(a, nullptr));
    EXPECT_FALSE(Unequal(a, nullptr));
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Equal(a, b));
    EXPECT_TRUE(Equal(a, a));
    // A live wrapper differs from a destroyed one, either way round.
    EngineObject* live = Wrap(&NewGameObject());
    EXPECT_FALSE(Equal(live, a));
    EXPECT_FALSE(Equal(a, live));
    EXPECT_TRUE(Unequal(live, b));
    // The managed object stays readable after its native object is gone.
    EXPECT_EQ(a->instanceId, id);
    auto* text = reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuStringNewFromCString("holder"));
    EXPECT_TRUE(Call_VornaEngine_Object_Equals_Object(a, text));
    // A gone object's name is refused by the engine side.
    const std::string raised = [&]
    {
        try
        {
            Call_VornaEngine_Object_get_name(a);
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex));
        }
        return std::string();
    }();
    EXPECT_EQ(raised, "NullReferenceException");
}

TEST_F(EngineApiBindingTest, UnwrappingFollowsTheBindingRules)
{
    GameObject& holder = NewGameObject();
    Transform* transform = holder.GetTransformPtr();
    ASSERT_NE(transform, nullptr);
    // Instance id 0 is null even with a cached pointer.
    EngineObject* unbound = New_VornaEngine_Object();
    unbound->cachedNativeObject = reinterpret_cast<intptr_t>(&holder);
    EXPECT_EQ(ScriptingObjectToNative(reinterpret_cast<ScriptingObjectPtr>(unbound), 0), nullptr);
    EXPECT_EQ(ScriptingObjectToNative(nullptr, 0), nullptr);
    // By id: the class must derive from the expected one.
    auto* byID = reinterpret_cast<ScriptingObjectPtr>(ByID(holder.GetInstanceID()));
    EXPECT_EQ(ScriptingObjectToNative(byID, GameObject::kClassID), &holder);
    EXPECT_EQ(ScriptingObjectToNative(byID, Transform::kClassID), nullptr);
    EXPECT_EQ(ScriptingObjectToNative(byID, 0), &holder);
    EXPECT_EQ(ScriptingObjectToInstanceID(byID), holder.GetInstanceID());
    EXPECT_EQ(ScriptingObjectToInstanceID(nullptr), 0);
    // A name registered without its parameter list is found by the full managed name with its signature.
    ScriptingAddInternalCall("VornaEngine.BindingProbe::INTERNAL_get_position",
                             reinterpret_cast<zentu::vm::ZentuMethodPointer>(&VirtualClock));
    EXPECT_EQ(zentu::vm::ZentuResolveInternalCall("VornaEngine.BindingProbe::INTERNAL_get_position(VornaEngine.Vector3&)"),
              reinterpret_cast<zentu::vm::ZentuMethodPointer>(&VirtualClock));
    // The engine's own transform call resolves to its native.
    EXPECT_EQ(zentu::vm::ZentuResolveInternalCall("VornaEngine.Transform::INTERNAL_get_position(VornaEngine.Vector3&)"),
              reinterpret_cast<zentu::vm::ZentuMethodPointer>(
                  &zentu::icall::VornaEngine_Transform_INTERNAL_get_position_VornaEngine_Vector3Ref));
}

TEST_F(EngineApiBindingTest, NamesInstantiateAndSearch)
{
    ExpectLoggedError("FindAllObjectsOfType: The type has to be derived from VornaEngine.Object. Type is Plain");
    GameObject& holder = NewGameObject();
    EngineObject* wrapper = Wrap(&holder);
    auto text = [](zentu::vm::ManagedString* s) { return zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length); };
    EXPECT_EQ(text(Call_VornaEngine_Object_get_name(wrapper)), "holder");
    Call_VornaEngine_Object_set_name_String(wrapper, zentu::vm::ZentuStringNewFromCString("renamed"));
    EXPECT_STREQ(holder.GetName(), "renamed");
    // ToString is the engine's description: the name, then the managed class of the engine class.
    EXPECT_EQ(text(Call_VornaEngine_Object_ToString(wrapper)), "renamed (VornaEngine.GameObject)");
    // DontDestroyOnLoad marks the object for the next level load; null does nothing and raises nothing.
    EXPECT_FALSE(IsKeptAcrossLevelLoads(holder));
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(nullptr);
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(wrapper);
    EXPECT_TRUE(IsKeptAcrossLevelLoads(holder));

    auto raisedClass = [](auto call)
    {
        try
        {
            call();
        }
        catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
        {
            return std::string(zentu::vm::ZentuExceptionGetClassName(wrapper.ex));
        }
        return std::string();
    };
    EXPECT_EQ(raisedClass([] { Call_VornaEngine_Object_Instantiate_VornaEngine_Object(nullptr); }),
              "ArgumentException");
    EXPECT_EQ(raisedClass(
                  []
                  {
                      Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                          nullptr, VornaEngine_Vector3_t{0, 0, 0}, VornaEngine_Quaternion_t{0, 0, 0, 1});
                  }),
              "ArgumentException");

    // No instance of a class that is no engine class: null.
    auto* plain =
        reinterpret_cast<System_Type_t*>(TypeOf(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Scripts_Plain)));
    EXPECT_EQ(Call_VornaEngine_Object_FindObjectOfType_System_Type(plain), nullptr);
    // The transform of the holder is found by the managed Transform class.
    auto* transformType = reinterpret_cast<System_Type_t*>(
        TypeOf(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Transform)));
    EngineObject* found = Call_VornaEngine_Object_FindObjectOfType_System_Type(transformType);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->instanceId, holder.GetTransformPtr()->GetInstanceID());
    // The generic form searches by its type argument and returns the object as that class.
    const zentu::vm::ZentuMethod* generic =
        zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_VornaEngine_Object_FindObjectOfType_VornaEngine_Transform);
    zentu::vm::ManagedObject* exception = nullptr;
    zentu::vm::ManagedObject* typed = zentu::vm::ZentuRuntimeInvoke(generic, nullptr, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(typed, reinterpret_cast<zentu::vm::ManagedObject*>(found));
}

std::string ClockRecord(float time, float delta, float unscaled, int frame)
{
    char text[128];
    std::snprintf(text, sizeof text, "Clock.Update time=%08x delta=%08x unscaled=%08x frame=%d", Bits(time),
                  Bits(delta), Bits(unscaled), frame);
    return text;
}

TEST_F(EngineApiBindingTest, ScriptUpdateReadsTheTimeManagersClocks)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "Clock");
    Frame(); // the first frame runs Start
    for (int i = 0; i < 5; ++i)
    {
        // What the script reads during this frame's Update: the manager's values, as floats.
        const std::string expected =
            ClockRecord(static_cast<float>(m_Time->GetCurTime()), m_Time->GetDeltaTime(),
                        static_cast<float>(m_Time->GetUnscaledDeltaTime()), m_Time->GetFrameCount());
        EXPECT_EQ(Frame(), Calls{expected});
        // The virtual clock moves 0.02 s a frame, so every frame's delta is that step.
        EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.02f);
    }
    const Calls later = Frame();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0], ClockRecord(0, 0, 0, 0));
}

// Once the engine has answered the frame count, scripts read it in place: at every moment the count of the
// manager the table holds, moving only when a frame starts or the clocks restart, and no answer (the
// reader asks the engine) while the slot is empty.
TEST_F(EngineApiBindingTest, TheFrameCountReadInPlaceIsTheEnginesAtEveryMoment)
{
    // The fixture started two frames.
    ASSERT_EQ(Call_VornaEngine_Time_get_frameCount(), 2);
    int32_t read = -1;
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 2);
    // A whole frame of the player loop's passes ends by starting the next: one more.
    EXPECT_TRUE(Frame().empty());
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 3);
    // Within a frame nothing else moves it (the other clocks' changes, a fixed step).
    Call_VornaEngine_Time_set_timeScale_Single(0.5f);
    while (m_Time->NextFixedStep())
    {
    }
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 3);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
    m_Time->AdvanceFrame();
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 4);
    EXPECT_EQ(Call_VornaEngine_Time_get_frameCount(), 4);
    m_Time->RestartClocks();
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 0);

    // Another manager in the slot: its count, as the engine's call answers.
    auto* other = static_cast<TimeManager*>(
        CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    for (int i = 0; i < 5; ++i)
        other->AdvanceFrame();
    SetManagerInTable(kTimeManager, other);
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 5);
    EXPECT_EQ(Call_VornaEngine_Time_get_frameCount(), 5);
    SetManagerInTable(kTimeManager, nullptr);
    EXPECT_FALSE(zentu::vm::ZentuReadFrameCounter(read));
    SetManagerInTable(kTimeManager, m_Time);
    DeleteObject(other);
    ASSERT_TRUE(zentu::vm::ZentuReadFrameCounter(read));
    EXPECT_EQ(read, 0);
}

TEST_F(EngineApiBindingTest, TimeScaleAndTheSmoothingFormsUseTheManager)
{
    LogCapture log;
    Call_VornaEngine_Time_set_timeScale_Single(0.5f);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.5f);
    Call_VornaEngine_Time_set_timeScale_Single(150.0f);
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.5f);
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 1);
    Call_VornaEngine_Time_set_timeScale_Single(0.0f);
    EXPECT_EQ(m_Time->GetTimeScale(), 0.0f);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);

    // The short smoothing form takes the frame's delta time from the manager.
    float shortVelocity = 0.0f, fullVelocity = 0.0f;
    const float shortForm =
        Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single(0.0f, 10.0f, &shortVelocity, 0.3f);
    const float fullForm = Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(
        0.0f, 10.0f, &fullVelocity, 0.3f, std::numeric_limits<float>::infinity(), m_Time->GetDeltaTime());
    EXPECT_EQ(Bits(shortForm), Bits(fullForm));
    EXPECT_EQ(Bits(shortVelocity), Bits(fullVelocity));
}

} // namespace
