// The enabled flag's animation binding on the started runtime: registered by the script component class,
// reading and switching a script component's enabled flag (with its OnEnable and OnDisable calls), the
// attributes it takes, and its withdrawal.
#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Animation/GenericBindingRegistry.h"
#include "Runtime/Mono/Bridge/MonoBehaviourPropertyBinding.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

using MonoBehaviourPropertyBindingTest = ScriptComponentTest;

// Looks the binding up afresh on each call, so it gives null while nothing is registered under
// index 24.
IAnimationBinding* ScriptBinding() { return GetGenericBindingRegistry().GetCustomBinding(24); }

TEST_F(MonoBehaviourPropertyBindingTest, TheScriptComponentClassRegistersItUnderIndex24)
{
    ASSERT_NE(ScriptBinding(), nullptr);
    const auto& registrations = GetGenericBindingRegistry().GetRegistrations();
    // A registration pairs the class ID, 114 for the script component, with the index of its
    // binding.
    EXPECT_NE(std::find(registrations.begin(), registrations.end(), std::make_pair(114, 24)), registrations.end());
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(114, "m_Enabled", false), 24);
    // The last argument asks for an object reference curve, which the flag does not take. A failed
    // lookup answers -1, not 0.
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(114, "m_Enabled", true), -1);

    UnregisterMonoBehaviourPropertyBinding();
    EXPECT_EQ(ScriptBinding(), nullptr);
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(114, "m_Enabled", false), -1);
    // The registry is global, so the binding has to be put back for the tests that follow. The
    // checks between removal and return are EXPECTs, which cannot leave the test early.
    RegisterMonoBehaviourPropertyBinding();
    EXPECT_NE(ScriptBinding(), nullptr);
    EXPECT_EQ(GetGenericBindingRegistry().FindCustomBinding(114, "m_Enabled", false), 24);
}

TEST_F(MonoBehaviourPropertyBindingTest, ReadsTheEnabledFlag)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "LifeCycle");
    BoundGenericValue bound;
    bound.kind = 24;
    // The bound value is filled in by hand: the binding finds the component through target,
    // without an animation being involved.
    bound.customBinding = ScriptBinding();
    bound.target = behaviour;
    ASSERT_NE(bound.customBinding, nullptr);
    EXPECT_EQ(bound.customBinding->GetFloatValue(bound), 1.0f);
    behaviour->SetEnabled(false);
    EXPECT_EQ(bound.customBinding->GetFloatValue(bound), 0.0f);
}

TEST_F(MonoBehaviourPropertyBindingTest, AValueFartherThanAThousandthFromZeroEnables)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "LifeCycle");
    // Drops the Awake and OnEnable calls made when the script was added.
    TakeCalls();
    BoundGenericValue bound;
    bound.customBinding = ScriptBinding();
    bound.target = behaviour;
    ASSERT_NE(bound.customBinding, nullptr);

    struct Case
    {
        float value;
        bool enabled;
    };
    // The comparison is on the magnitude and is strict: 0.0011 and -0.0011 enable, while exactly
    // 0.001 and -0.001 still disable. Negative values therefore switch the component on as well.
    const Case cases[] = {{1.0f, true},     {-1.0f, true},     {0.0011f, true},  {-0.0011f, true},
                          {0.0005f, false}, {-0.0005f, false}, {0.001f, false},  {-0.001f, false},
                          {0.0f, false},    {250.0f, true}};
    for (const Case& c : cases)
    {
        // From the other state, so that each case must switch the component through SetEnabled.
        behaviour->SetEnabled(!c.enabled);
        // Throws away the call made by the switch to the opposite state, leaving just the one
        // caused by the binding.
        TakeCalls();
        bound.customBinding->SetFloatValue(bound, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled) << c.value;
        EXPECT_EQ(TakeCalls(), Calls{c.enabled ? "LifeCycle.OnEnable" : "LifeCycle.OnDisable"}) << c.value;
        EXPECT_EQ(bound.customBinding->GetFloatValue(bound), c.enabled ? 1.0f : 0.0f) << c.value;
    }
    // The same state again calls nothing.
    bound.customBinding->SetFloatValue(bound, 0.5f);
    // The last case, 250, left the component enabled, and 0.5 and 0.7 both mean enabled too, so
    // neither OnEnable nor OnDisable may run.
    bound.customBinding->SetFloatValue(bound, 0.7f);
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(MonoBehaviourPropertyBindingTest, TakesOnlyTheEnabledFlagOfAValueCurve)
{
    IAnimationBinding* binding = ScriptBinding();
    ASSERT_NE(binding, nullptr);
    struct Case
    {
        const char* attribute;
        bool objectReference;
        bool binds;
    };
    // The name must match exactly, with its case and without a sub-path, and the curve must hold
    // values, not object references.
    const Case cases[] = {{"m_Enabled", false, true}, {"m_Enabled", true, false}, {"m_enabled", false, false},
                          {"enabled", false, false},  {"m_Enabled.x", false, false}, {"", false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(binding->BindsProperty(c.attribute, c.objectReference), c.binds) << c.attribute;

    EXPECT_EQ(binding->GetValueType(), 100001);
    // A bound value without a target is enough here, because these answers do not depend on a
    // component.
    BoundGenericValue bound;
    EXPECT_EQ(binding->GetObjectReferenceValue(bound), 0);
    EXPECT_EQ(binding->PropertyPathToAttribute(nullptr, "m_Enabled"), "");
    EXPECT_EQ(binding->BoundCurveToPropertyPath(bound), "");
}

} // namespace
