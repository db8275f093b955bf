// Float bindings resolved on the scene's objects by path and attribute hash: component fields through the
// class's field table (floats, bools), a child's active flag, animator parameters, and what cannot bind.
#include "Runtime/Animator/PropertyBinding.h"
#include "tests/Runtime/Animator/AnimatorSceneFixture.h"

using namespace animator_scene;

namespace
{
// Checks the path from a binding's description to a live scene value: BindFloat fills a
// BoundGenericValue from a binding and an object, and GetBoundFloat and SetBoundFloat then read
// and write through it as floats, whatever the field's own type. The return of BindFloat is the
// value kind, or -1 when nothing fits. Each test starts from an empty value and uses the fixture's
// Arm, Hand and probe.
class PropertyBindingTest : public AnimatorSceneTest
{
};

// The object goes to BindFloat separately, so the default path 1 is not the hash of a real path;
// the active-flag cases pass their own, with 0 for the animator's own object.
GenericBinding Binding(const char* attribute, uint16_t classID, uint32_t path = 1, uint8_t isPPtrCurve = 0)
{
    return {path, kinetra::HashName(attribute), 0, classID, 0, isPPtrCurve};
}
} // namespace

TEST_F(PropertyBindingTest, FieldsBindByTheirHashedNames)
{
    BoundGenericValue value;
    ASSERT_EQ(BindFloat(Binding("m_Value", AnimatorProbe::kClassID), *hand, value), kBindingValueFloat);
    EXPECT_EQ(value.target, probe);
    EXPECT_EQ(value.address, &probe->m_Value);
    EXPECT_EQ(GetBoundFloat(value), 7.0f);
    // The result tells whether the stored value changed, not whether the write was possible.
    EXPECT_TRUE(SetBoundFloat(value, 2.5f));
    EXPECT_EQ(probe->m_Value, 2.5f);
    EXPECT_FALSE(SetBoundFloat(value, 2.5f)); // unchanged

    // A byte flagged as a boolean binds as a bool.
    ASSERT_EQ(BindFloat(Binding("m_Enabled", AnimatorProbe::kClassID), *hand, value), kBindingValueBool);
    EXPECT_EQ(GetBoundFloat(value), 1.0f);

    ASSERT_EQ(BindFloat(Binding("m_Flag", AnimatorProbe::kClassID), *hand, value), kBindingValueBool);
    EXPECT_EQ(GetBoundFloat(value), 0.0f);
    // Anything farther than 0.001 from 0 sets a bool.
    struct Case
    {
        float x;
        bool flag, changed;
    };
    // The order matters, as each case starts from the flag the last one left: false stays false at
    // 0.0005, -0.5 turns it true, 0.2 finds it already true, and 0 clears it.
    for (const Case& c : {Case{0.0005f, false, false}, Case{-0.5f, true, true}, Case{0.2f, true, false}, Case{0, false, true}})
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(SetBoundFloat(value, c.x), c.changed);
        EXPECT_EQ(probe->m_Flag, c.flag);
    }
}

TEST_F(PropertyBindingTest, WhatCannotBindIsLeftUnbound)
{
    BoundGenericValue value;
    struct Case
    {
        const char* what;
        GenericBinding binding;
        int expected;
    };
    const Case cases[] = {
        {"unknown field", Binding("m_Missing", AnimatorProbe::kClassID), -1},
        {"an int is no float", Binding("m_GameObject.m_FileID", AnimatorProbe::kClassID), -1},
        {"object-reference curve on a native field", Binding("m_Value", AnimatorProbe::kClassID, 1, 1), -1},
        {"no such component", Binding("m_Value", 198), -1},
        {"animator parameter", Binding("Speed", 95), kBindingValueFloat},
        {"active flag of the animator's own object", Binding("m_IsActive", 1, 0), -1},
        {"script field without a script", Binding("m_Value", 114), -1},
        {"custom binding without its component", {1, kinetra::HashName("blendShape.Smile"), 0, 137, 20, 0}, -1},
        {"custom index with no binding", {1, kinetra::HashName("m_Value"), 0, AnimatorProbe::kClassID, 7, 0}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The animator parameter is the odd case: it reports a float kind, yet value stays empty
        // like the refused ones.
        EXPECT_EQ(BindFloat(c.binding, *hand, value), c.expected);
        EXPECT_EQ(value.kind, 0);
        EXPECT_EQ(value.address, nullptr);
    }
}

TEST_F(PropertyBindingTest, ChildActiveFlagBindsAndSwitches)
{
    BoundGenericValue value;
    ASSERT_EQ(BindFloat(Binding("m_IsActive", 1, kinetra::HashName("Arm")), *arm, value), kBindingValueBool);
    EXPECT_EQ(GetBoundFloat(value), 1.0f);
    EXPECT_FALSE(SetBoundFloat(value, 0.0f)); // an active flag never reports a change
    EXPECT_FALSE(arm->IsSelfActive());
    // Hand's own flag was not written; it is inactive through its parent Arm, and comes back with
    // it below.
    EXPECT_FALSE(hand->IsActive());
    SetBoundFloat(value, 1.0f);
    EXPECT_TRUE(hand->IsActive());
}
