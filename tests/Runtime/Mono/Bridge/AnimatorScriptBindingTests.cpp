// The animator's bindings of script fields on the started runtime: floats and bools of the script's
// managed instance by their dotted paths (nested struct fields included), engine-object references by
// their top-level field, one field table per script class, the script component's enabled flag through its
// custom binding, and what cannot bind.
#include <gtest/gtest.h>

#include "Runtime/Animator/PropertyBinding.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoBehaviourPropertyBinding.h"
#include "ScriptFixtures.gen.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{
// The tests build a binding from a field name, bind it against a game object and then read or
// write through the bound value, checking the script's managed instance directly.
class AnimatorScriptBindingTest : public ScriptComponentTest
{
protected:
    // Field tables outlive a single test, so they are released here as well as in TearDown and
    // each test starts by building its own. The registration puts in place the custom binding that
    // the m_Enabled test asks for.
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        ReleaseScriptFieldBindingTables();
        RegisterMonoBehaviourPropertyBinding();
    }
    // The tables go before the base fixture is taken down, so none built from this test's script
    // classes stays behind.
    void TearDown() override
    {
        ReleaseScriptFieldBindingTables();
        ScriptComponentTest::TearDown();
    }
    // A binding carries no text: the whole dotted path, such as "m_Grip.m_A", is hashed as one
    // name. Mind the order: the struct takes customType before isPPtrCurve, the reverse of the
    // parameters here.
    static GenericBinding ScriptBinding(MonoBehaviour& script, const char* attribute, uint8_t isPPtrCurve = 0,
                                        uint8_t customType = 0)
    {
        return {1, kinetra::HashName(attribute), script.GetScriptInstanceID(), 114, customType, isPPtrCurve};
    }
    // Views the managed instance as the generated layout of Rig. The cast is unchecked, so pass a
    // Rig script only.
    static Scripts_Rig_t& Fields(MonoBehaviour& script) { return *reinterpret_cast<Scripts_Rig_t*>(script.GetInstance()); }
};
} // namespace

TEST_F(AnimatorScriptBindingTest, FloatAndBoolFieldsOfTheInstanceBind)
{
    GameObject& holder = NewGameObject();
    // Dancer is added first, so the binder has to pick the component by its script id and cannot
    // simply take the first script on the object.
    AddScript(holder, "Dancer");
    MonoBehaviour* rig = AddScript(holder, "Rig");
    Fields(*rig).m_Reach = 1.5f;
    Fields(*rig).m_Grip.m_A = -2.0f;

    BoundGenericValue value;
    ASSERT_EQ(BindFloat(ScriptBinding(*rig, "m_Reach"), holder, value), kBindingValueFloat);
    EXPECT_EQ(value.target, rig);
    // The bound address points straight into the managed instance, so a later write reaches the
    // field without another lookup.
    EXPECT_EQ(value.address, &Fields(*rig).m_Reach);
    EXPECT_EQ(GetBoundFloat(value), 1.5f);
    EXPECT_TRUE(SetBoundFloat(value, 4.0f));
    EXPECT_EQ(Fields(*rig).m_Reach, 4.0f);

    // The nested struct lies inline in the instance, so its float is bound by address just like a
    // top-level one.
    ASSERT_EQ(BindFloat(ScriptBinding(*rig, "m_Grip.m_A"), holder, value), kBindingValueFloat);
    EXPECT_EQ(GetBoundFloat(value), -2.0f);
    SetBoundFloat(value, 0.25f);
    EXPECT_EQ(Fields(*rig).m_Grip.m_A, 0.25f);

    ASSERT_EQ(BindFloat(ScriptBinding(*rig, "m_Armed"), holder, value), kBindingValueBool);
    EXPECT_EQ(GetBoundFloat(value), 0.0f);
    // A bool field takes any value but 0 as true, negative ones included; it reads back as 0 or 1.
    EXPECT_TRUE(SetBoundFloat(value, -1.0f));
    EXPECT_TRUE(Fields(*rig).m_Armed);
}

TEST_F(AnimatorScriptBindingTest, ObjectReferenceFieldsBindAtTheTopLevel)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* rig = AddScript(holder, "Rig");
    GameObject& prop = NewGameObject();

    BoundGenericValue value;
    // For a reference the result is the class id of the field's engine type, 4 here and 1 for the
    // game object below, not one of the value kinds used for floats and bools.
    ASSERT_EQ(BindObjectReference(ScriptBinding(*rig, "m_Aim", 1), holder, value), 4); // Transform
    // A null field reads as instance id 0, and writing 0 further down stores null again.
    EXPECT_EQ(GetBoundObjectReference(value), 0);
    const int32_t aim = prop.GetTransform().GetInstanceID();
    // The curve side deals in instance ids while the field holds a managed wrapper, so a write
    // looks up the object's wrapper and a read turns it back into the id.
    EXPECT_TRUE(SetBoundObjectReference(value, aim));
    EXPECT_EQ(Fields(*rig).m_Aim, reinterpret_cast<VornaEngine_Transform_t*>(GetOrCreateManagedWrapper(&prop.GetTransform())));
    EXPECT_EQ(GetBoundObjectReference(value), aim);
    EXPECT_FALSE(SetBoundObjectReference(value, aim)); // the same wrapper again
    EXPECT_TRUE(SetBoundObjectReference(value, 0));
    EXPECT_EQ(Fields(*rig).m_Aim, nullptr);

    ASSERT_EQ(BindObjectReference(ScriptBinding(*rig, "m_Prop", 1), holder, value), 1); // GameObject
    EXPECT_TRUE(SetBoundObjectReference(value, prop.GetInstanceID()));
    EXPECT_EQ(GetBoundObjectReference(value), prop.GetInstanceID());
}

TEST_F(AnimatorScriptBindingTest, WhatCannotBindIsLeftUnbound)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* rig = AddScript(holder, "Rig");
    MonoBehaviour* dancer = AddScript(holder, "Dancer");
    // A field that exists, under a script id that no component on the holder has: only the search
    // for the component can fail here.
    GenericBinding otherScript = ScriptBinding(*rig, "m_Reach");
    otherScript.script = dancer->GetScriptInstanceID() + 1000;
    struct Case
    {
        const char* what;
        GenericBinding binding;
    };
    // Each row breaks one condition only. m_Reach and m_Aim bind in the tests above, so it is the
    // wrong curve kind or the wrong script that stops them here.
    const Case cases[] = {
        {"an int field", ScriptBinding(*rig, "m_Count")},
        {"a byte of a struct is no bool", ScriptBinding(*rig, "m_Grip.m_B")},
        {"a missing field", ScriptBinding(*rig, "m_Missing")},
        {"a field of another script", ScriptBinding(*dancer, "m_Reach")},
        {"no component runs the script", otherScript},
        {"a float curve on a reference", ScriptBinding(*rig, "m_Aim")},
        {"a reference curve on a float", ScriptBinding(*rig, "m_Reach", 1)},
        {"a plain class maps to no engine class", ScriptBinding(*rig, "m_Inner", 1)},
        {"a script reference is no engine object", ScriptBinding(*rig, "m_Friend", 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new value for each row, so nothing bound by an earlier row can show up in the checks.
        BoundGenericValue value;
        // The curve kind chooses the entry point, as float and reference curves are bound by
        // separate functions.
        const int type = c.binding.isPPtrCurve != 0 ? BindObjectReference(c.binding, holder, value)
                                                    : BindFloat(c.binding, holder, value);
        EXPECT_EQ(type, -1);
        EXPECT_EQ(value.kind, 0);
        EXPECT_EQ(value.address, nullptr);
    }
}

TEST_F(AnimatorScriptBindingTest, ScriptsOfOneClassShareTheirTable)
{
    GameObject& first = NewGameObject();
    GameObject& second = NewGameObject();
    MonoBehaviour* a = AddScript(first, "Rig");
    MonoBehaviour* b = AddScript(second, "Rig");
    // Only the second instance gets 9, so reading 9 proves that the value does not come from the
    // first.
    Fields(*b).m_Reach = 9.0f;
    BoundGenericValue value;
    // This first bind fills the table for Rig; the next one uses it with another instance. The
    // table can therefore hold offsets only, never addresses of one instance.
    ASSERT_EQ(BindFloat(ScriptBinding(*a, "m_Reach"), first, value), kBindingValueFloat);
    // The second instance's field sits at the same offset of its own instance.
    ASSERT_EQ(BindFloat(ScriptBinding(*b, "m_Reach"), second, value), kBindingValueFloat);
    EXPECT_EQ(value.address, &Fields(*b).m_Reach);
    EXPECT_EQ(GetBoundFloat(value), 9.0f);
}

TEST_F(AnimatorScriptBindingTest, TheEnabledFlagGoesThroughTheCustomBinding)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* rig = AddScript(holder, "Rig");
    BoundGenericValue value;
    // The custom index makes the bind go to the registered binding instead of the field table,
    // since m_Enabled belongs to the native component and is not a field of the script class.
    ASSERT_EQ(BindFloat(ScriptBinding(*rig, "m_Enabled", 0, kMonoBehaviourBindingIndex), holder, value),
              kBindingValueBool);
    // For a custom binding the kind holds its index, which later reads and writes use to find it
    // again; the target is the component itself.
    EXPECT_EQ(value.kind, kMonoBehaviourBindingIndex);
    EXPECT_EQ(value.target, rig);
    EXPECT_EQ(GetBoundFloat(value), 1.0f);
    EXPECT_FALSE(SetBoundFloat(value, 0.0f)); // custom bindings never report a change
    EXPECT_FALSE(rig->GetEnabled());
    // Another attribute of the custom binding, or a custom index nothing is registered at, binds nothing.
    EXPECT_EQ(BindFloat(ScriptBinding(*rig, "m_Reach", 0, kMonoBehaviourBindingIndex), holder, value), -1);
    EXPECT_EQ(BindFloat(ScriptBinding(*rig, "m_Enabled", 0, 3), holder, value), -1);
    // The value was bound at the start of this test, so 0 shows that a failed bind clears the old
    // one.
    EXPECT_EQ(value.kind, 0);
}
