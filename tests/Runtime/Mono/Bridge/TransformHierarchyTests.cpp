// VornaEngine.Transform's hierarchy over real engine transforms: the parent with and without keeping the
// world pose, the children by index and their bounds, detaching, sibling order, the search by relative
// path, the changed flag and the enumeration of the children.
#include "tests/Runtime/Mono/Bridge/TransformTestSupport.h"
#include "libzentu/vm/HostValues.h"

namespace
{

class TransformHierarchyTest : public TransformScriptTest
{
protected:
    static int32_t Count(ManagedTransform* t) { return Call_VornaEngine_Transform_get_childCount(t); }
    static ManagedTransform* Child(ManagedTransform* t, int32_t i)
    {
        return Call_VornaEngine_Transform_GetChild_Int32(t, i);
    }
    static std::string Name(ManagedTransform* t)
    {
        return t != nullptr ? Text(Call_VornaEngine_Object_get_name(t)) : std::string("<null>");
    }
    static ManagedTransform* Find(ManagedTransform* t, const char* path)
    {
        return Call_VornaEngine_Transform_Find_String(t, zentu::vm::ZentuStringNewFromCString(path));
    }
    // The children's names in order, through the managed enumeration.
    static std::string Enumerate(ManagedTransform* t)
    {
        zentu::vm::ManagedObject* walk = Call_VornaEngine_Transform_GetEnumerator(t);
        std::string names;
        while (CallInterface_System_Collections_IEnumerator_MoveNext(walk))
        {
            auto* child = Cast_VornaEngine_Transform(CallInterface_System_Collections_IEnumerator_get_Current(walk));
            names += (names.empty() ? "" : ",") + Name(child);
        }
        return names;
    }
};

TEST_F(TransformHierarchyTest, ParentKeepsTheWorldPoseOrTheLocalOne)
{
    ManagedTransform* root = Managed(Named("root"));
    ManagedTransform* mover = Managed(Named("mover"));
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(root, V3{1, 0, 0});
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(root, V3{2, 2, 2});
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(mover, V3{5, 0, 0});

    // The parent setter and the one-argument SetParent keep the world position: local (5 - 1) / 2.
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(mover, root);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(mover), root);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(mover), 5, 0, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(mover), 2, 0, 0);
    EXPECT_EQ(Count(root), 1);

    // A null parent makes it a root again, where it stood.
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(mover, nullptr);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(mover), nullptr);
    EXPECT_EQ(Count(root), 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(mover), 5, 0, 0);

    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform(mover, root);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(mover), 5, 0, 0);
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(mover, nullptr, true);

    // Without keeping the world pose the local position stays: the world one is 1 + 2 * 5.
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(mover, root, false);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(mover), 5, 0, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(mover), 11, 0, 0);

    // A destroyed parent counts as null.
    GameObject& doomed = Named("doomed");
    ManagedTransform* gone = Managed(doomed);
    DestroyGameObjectHierarchy(doomed);
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(mover, gone);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(mover), nullptr);
}

TEST_F(TransformHierarchyTest, ChildrenByIndexWithinBounds)
{
    GameObject& rootObject = Named("root");
    Named("a", &rootObject);
    Named("b", &rootObject);
    ManagedTransform* root = Managed(rootObject);
    EXPECT_EQ(Count(root), 2);
    EXPECT_EQ(Name(Child(root, 0)), "a");
    EXPECT_EQ(Name(Child(root, 1)), "b");
    // Both ends are refused, the count itself included.
    for (int32_t index : {2, -1, 100})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(Raised([&] { Child(root, index); }), "VornaException: Transform child out of bounds");
    }
    EXPECT_EQ(Raised([&] { Child(Managed(Named("leaf")), 0); }), "VornaException: Transform child out of bounds");
}

TEST_F(TransformHierarchyTest, DetachChildrenMakesEachARootWhereItStood)
{
    GameObject& rootObject = Named("root");
    GameObject& a = Named("a", &rootObject);
    GameObject& b = Named("b", &rootObject);
    ManagedTransform* root = Managed(rootObject);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(root, V3{0, 3, 0});
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Managed(a), V3{1, 0, 0});
    Call_VornaEngine_Transform_DetachChildren(root);
    EXPECT_EQ(Count(root), 0);
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(b.GetTransform().GetParent(), nullptr);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(Managed(a)), 1, 3, 0);
    // Nothing to detach is nothing to do.
    Call_VornaEngine_Transform_DetachChildren(root);
    EXPECT_EQ(Count(root), 0);
}

TEST_F(TransformHierarchyTest, DetachChildrenStopsAtAChildTheEngineKeeps)
{
    // The first child is being destroyed when its script detaches its parent's children: the engine
    // refuses to re-parent it, so it stays, and so does every child after it.
    GameObject& rootObject = Named("root");
    GameObject& arm = Named("arm", &rootObject);
    Named("leg", &rootObject);
    ManagedTransform* root = Managed(rootObject);
    AddScript(arm, "Detacher");
    Statics_Scripts_Detacher()->s_Target = root;
    TakeCalls();
    DestroyGameObjectHierarchy(arm);
    Statics_Scripts_Detacher()->s_Target = nullptr;
    EXPECT_EQ(TakeCalls(), Calls{"Detacher.OnDestroy"});
    EXPECT_EQ(Enumerate(root), "leg");
}

TEST_F(TransformHierarchyTest, SetAsFirstSiblingMovesToTheFront)
{
    GameObject& rootObject = Named("root");
    Named("a", &rootObject);
    Named("b", &rootObject);
    GameObject& c = Named("c", &rootObject);
    ManagedTransform* root = Managed(rootObject);
    Call_VornaEngine_Transform_SetAsFirstSibling(Managed(c));
    EXPECT_EQ(Enumerate(root), "c,a,b");
    Call_VornaEngine_Transform_SetAsFirstSibling(Managed(c));
    EXPECT_EQ(Enumerate(root), "c,a,b");
    // A root has no siblings to pass.
    Call_VornaEngine_Transform_SetAsFirstSibling(root);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(root), nullptr);
}

TEST_F(TransformHierarchyTest, FindByRelativePath)
{
    GameObject& rootObject = Named("root");
    GameObject& arm = Named("arm", &rootObject);
    Named("hand", &arm);
    ManagedTransform* root = Managed(rootObject);
    EXPECT_EQ(Name(Find(root, "arm")), "arm");
    EXPECT_EQ(Name(Find(root, "arm/hand")), "hand");
    EXPECT_EQ(Find(root, "hand"), nullptr) << "only direct children by a single name";
    EXPECT_EQ(Find(root, "arm/finger"), nullptr);
    EXPECT_EQ(Name(Find(Managed(arm), "../arm/hand")), "hand");
    EXPECT_EQ(Name(Call_VornaEngine_Transform_FindChild_String(root, zentu::vm::ZentuStringNewFromCString("arm/hand"))),
              "hand");
}

TEST_F(TransformHierarchyTest, HasChangedIsSetByChangesAndClearedByScripts)
{
    ManagedTransform* t = Managed(Named("root"));
    Call_VornaEngine_Transform_set_hasChanged_Boolean(t, false);
    EXPECT_FALSE(Call_VornaEngine_Transform_get_hasChanged(t));
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(t, V3{0, 1, 0});
    EXPECT_TRUE(Call_VornaEngine_Transform_get_hasChanged(t));
    Call_VornaEngine_Transform_set_hasChanged_Boolean(t, false);
    EXPECT_FALSE(Call_VornaEngine_Transform_get_hasChanged(t));
    Call_VornaEngine_Transform_Rotate_VornaEngine_Vector3_VornaEngine_TransformSpace(t, V3{0, 10, 0}, 1);
    EXPECT_TRUE(Call_VornaEngine_Transform_get_hasChanged(t));
}

// What a script reads in place once the engine has answered a flag: the byte of the native object the
// wrapper caches, at the offset the engine published. Empty when the wrapper holds no object (destroyed).
std::string ReadInPlace(ManagedTransform* t)
{
    if (t->cachedNativeObject == 0)
        return "no object";
    bool changed = false;
    if (!zentu::vm::ZentuReadTransformChanged(reinterpret_cast<const void*>(t->cachedNativeObject), changed))
        return "not published";
    return changed ? "changed" : "unchanged";
}

// The flag read in place is the engine's at every moment: set by a native move, cleared natively or by a
// script, each transform its own, a child set by its parent's move; a destroyed transform's wrapper leaves
// the place (its readers ask the engine, which raises).
TEST_F(TransformHierarchyTest, TheChangedFlagReadInPlaceIsTheEngines)
{
    GameObject& rootObject = Named("root");
    GameObject& childObject = Named("child", &rootObject);
    GameObject& otherObject = Named("other");
    ManagedTransform* root = Managed(rootObject);
    ManagedTransform* child = Managed(childObject);
    ManagedTransform* other = Managed(otherObject);
    Call_VornaEngine_Transform_get_hasChanged(root); // the engine's first answer says where the flag lies
    for (Transform* t : {&rootObject.GetTransform(), &childObject.GetTransform(), &otherObject.GetTransform()})
        t->SetHasChanged(false);
    EXPECT_EQ(ReadInPlace(root), "unchanged");
    EXPECT_EQ(ReadInPlace(child), "unchanged");

    // A native move sets the mover's flag and its child's, not the other transform's.
    rootObject.GetTransform().SetLocalPosition(Vector3f(0, 2, 0));
    EXPECT_EQ(ReadInPlace(root), "changed");
    EXPECT_EQ(ReadInPlace(child), "changed");
    EXPECT_EQ(ReadInPlace(other), "unchanged");
    // A native clear and a script's clear are seen at once; a script's set likewise.
    rootObject.GetTransform().SetHasChanged(false);
    EXPECT_EQ(ReadInPlace(root), "unchanged");
    EXPECT_EQ(ReadInPlace(child), "changed");
    Call_VornaEngine_Transform_set_hasChanged_Boolean(child, false);
    EXPECT_EQ(ReadInPlace(child), "unchanged");
    EXPECT_FALSE(childObject.GetTransform().GetHasChanged());
    Call_VornaEngine_Transform_set_hasChanged_Boolean(other, true);
    EXPECT_EQ(ReadInPlace(other), "changed");
    // A script's move of the child alone.
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(child, V3{1, 0, 0});
    EXPECT_EQ(ReadInPlace(child), "changed");
    EXPECT_EQ(ReadInPlace(root), "unchanged");

    DestroyGameObjectHierarchy(otherObject);
    EXPECT_EQ(ReadInPlace(other), "no object");
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Transform_get_hasChanged(other); }), "NullReferenceException: ");
}

TEST_F(TransformHierarchyTest, EnumerationWalksTheChildrenByIndex)
{
    GameObject& rootObject = Named("root");
    Named("a", &rootObject);
    GameObject& b = Named("b", &rootObject);
    ManagedTransform* root = Managed(rootObject);
    EXPECT_EQ(Enumerate(root), "a,b");
    EXPECT_EQ(Enumerate(Managed(Named("leaf"))), "");

    // Before the first advance the current child is asked for at index -1.
    zentu::vm::ManagedObject* walk = Call_VornaEngine_Transform_GetEnumerator(root);
    EXPECT_EQ(Raised([&] { CallInterface_System_Collections_IEnumerator_get_Current(walk); }),
              "VornaException: Transform child out of bounds");
    // No snapshot: a child taken away while walking shifts the indices.
    ASSERT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(Managed(b), nullptr);
    EXPECT_FALSE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    CallInterface_System_Collections_IEnumerator_Reset(walk);
    ASSERT_TRUE(CallInterface_System_Collections_IEnumerator_MoveNext(walk));
    EXPECT_EQ(Name(Cast_VornaEngine_Transform(CallInterface_System_Collections_IEnumerator_get_Current(walk))), "a");

    // An enumerator of no transform raises on advance and on reading.
    zentu::vm::ManagedObject* orphan = New_VornaEngine_TransformChildEnumerator_VornaEngine_Transform(nullptr);
    EXPECT_EQ(Raised([&] { CallInterface_System_Collections_IEnumerator_MoveNext(orphan); })
                  .rfind("NullReferenceException", 0),
              0u);
    EXPECT_EQ(Raised([&] { CallInterface_System_Collections_IEnumerator_get_Current(orphan); })
                  .rfind("NullReferenceException", 0),
              0u);
}

} // namespace
