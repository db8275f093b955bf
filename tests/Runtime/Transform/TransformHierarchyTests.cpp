// The Transform hierarchy: re-parenting and its messages, sibling order, removal, path lookups,
// consistency repair and the serialized form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "TransformTestEnvironment.h"
#include "tests/support/LogCapture.h"

namespace
{
using Lines = std::vector<std::string>;

// Appends the value's bytes as they lie in memory, so the expected data has the byte order of the
// host. T must be trivially copyable and have no padding.
template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

class TransformHierarchyTest : public TransformTestBase
{
protected:
    // Takes a snapshot in sibling order, turning each link into a plain pointer, so that a whole
    // list can be compared in one check.
    static std::vector<Transform*> Children(Transform* t)
    {
        std::vector<Transform*> out;
        for (Transform* c : t->GetChildren())
            out.push_back(c);
        return out;
    }
};

TEST_F(TransformHierarchyTest, SetParentToADescendantIsRefusedSilently)
{
    GameObject* a = Root("A", true);
    GameObject* b = MakeObject("B", a->GetTransformPtr(), true);
    GameObject* c = MakeObject("C", b->GetTransformPtr(), true);
    // Building the objects may already have sent messages; clearing here leaves only those that
    // the calls below cause.
    Heard().clear();
    LogCapture capture;
    // C lies below A, so accepting this would close a loop from A through B and C back to A. The
    // next line covers the shortest loop, an object as its own parent.
    EXPECT_FALSE(a->GetTransformPtr()->SetParent(c->GetTransformPtr()));
    EXPECT_FALSE(a->GetTransformPtr()->SetParent(a->GetTransformPtr()));
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(a->GetTransformPtr()->GetParent(), nullptr);
}

TEST_F(TransformHierarchyTest, SetParentToTheCurrentParentMovesToTheEndAndSendsEverything)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    GameObject* b = MakeObject("B", p->GetTransformPtr());
    Heard().clear();
    ASSERT_TRUE(a->GetTransformPtr()->SetParent(p->GetTransformPtr()));
    EXPECT_EQ(Children(p->GetTransformPtr()), (std::vector<Transform*>{b->GetTransformPtr(), a->GetTransformPtr()}));
    // P is told twice because it is both the old parent that loses the child and the new one that
    // gains it. B was made without the third argument and does not show up in the list.
    EXPECT_EQ(Heard(),
              (Lines{"A OnBeforeTransformParentChanged", "A OnTransformChanged 32", "A OnTransformParentChanged",
                     "P OnTransformChildrenChanged", "P OnTransformChildrenChanged"}));
}

TEST_F(TransformHierarchyTest, KeepingTheWorldPoseUnderAScaledParent)
{
    GameObject* parent = Root("P");
    parent->GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    parent->GetTransformPtr()->SetLocalPosition(Vector3f(4, 0, 0));
    GameObject* child = Root("C", true);
    child->GetTransformPtr()->SetLocalPosition(Vector3f(6, 2, 0));
    // The parent sits at (4, 0, 0) with scale 2, so keeping the world pose needs the local
    // position ((6 - 4) / 2, 2 / 2, 0) = (1, 1, 0) and the local scale 1 / 2.
    ASSERT_TRUE(child->GetTransformPtr()->SetParent(parent->GetTransformPtr(), kWorldPositionStays));
    ExpectNear(child->GetTransformPtr()->GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f));
    ExpectNear(child->GetTransformPtr()->GetLocalPosition(), Vector3f(1, 1, 0));
    ExpectNear(child->GetTransformPtr()->GetPosition(), Vector3f(6, 2, 0));
    EXPECT_EQ(child->GetTransformPtr()->GetLocalScaleKind(), kUniformScale);

    Heard().clear();
    GameObject* other = Root("O");
    other->GetTransformPtr()->SetLocalScale(Vector3f(3, 3, 3));
    // In this mode the local values are carried over untouched, so the world pose changes with the
    // new parent's scale of 3.
    ASSERT_TRUE(child->GetTransformPtr()->SetParent(other->GetTransformPtr(), kLocalPositionStays));
    ExpectNear(child->GetTransformPtr()->GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f));
    ExpectNear(child->GetTransformPtr()->GetLocalPosition(), Vector3f(1, 1, 0));
    EXPECT_EQ(Heard(),
              (Lines{"C OnBeforeTransformParentChanged", "C OnTransformChanged 43", "C OnTransformParentChanged"}));
}

TEST_F(TransformHierarchyTest, NonUniformParentWithARotatedChildDropsTheShear)
{
    GameObject* parent = Root("P");
    parent->GetTransformPtr()->SetLocalScale(Vector3f(1, 4, 1));
    GameObject* child = Root("C");
    // A quaternion holds the sine and cosine of half the angle, so 45 degrees needs 22.5 degrees,
    // which is 0.3926991 radians.
    const float s = std::sin(0.3926991f), c = std::cos(0.3926991f); // 45 degrees about z
    child->GetTransformPtr()->SetLocalRotation(Quaternionf(0, 0, s, c));
    // Recorded before the parent changes, because the expected scale is derived from the old world
    // matrix.
    const Matrix3x3f before = child->GetTransformPtr()->GetWorldRotationAndScale();
    ASSERT_TRUE(child->GetTransformPtr()->SetParent(parent->GetTransformPtr()));
    Transform* t = child->GetTransformPtr();
    // The local scale is the diagonal of inverse(parent world RS x local rotation) x recorded matrix.
    Matrix3x3f withUnitScale = parent->GetTransformPtr()->GetWorldRotationAndScale();
    Matrix3x3f rotation;
    Matrix3x3FromQuaternion(t->GetLocalRotation(), rotation);
    // The order matters: parent matrix times rotation, inverted, then times the recorded matrix.
    // What remains is the scale the child would need, and its off-diagonal part cannot be stored
    // in a scale vector.
    withUnitScale *= rotation;
    withUnitScale.Invert();
    withUnitScale *= before;
    ExpectNear(t->GetLocalScale(), Vector3f(withUnitScale.Get(0, 0), withUnitScale.Get(1, 1), withUnitScale.Get(2, 2)));
    EXPECT_GT(std::fabs(withUnitScale.Get(0, 1)), 0.1f); // the shear that cannot be kept
    // The kind is tested as flag bits, so other bits may be set beside this one.
    EXPECT_EQ(t->GetLocalScaleKind() & kNonUniformScale, kNonUniformScale);
}

TEST_F(TransformHierarchyTest, RectTransformRecordsAndRestoresItsRectangleWhenKeepingTheWorldPose)
{
    GameObject* parent = Root("P");
    GameObject* rect = MakeRectObject("R");
    roots.push_back(rect);
    auto* t = static_cast<TestRectTransform*>(rect->GetTransformPtr());
    t->SetLocalPosition(Vector3f(1, 2, 3));
    // Called without a mode, which keeps the world pose and therefore both records and restores
    // the rectangle.
    ASSERT_TRUE(t->SetParent(parent->GetTransformPtr()));
    EXPECT_EQ(t->records, 1);
    EXPECT_EQ(t->restores, 1);
    EXPECT_EQ(t->restoredState.x, 7.0f);
    ExpectNear(t->restoredPosition, Vector3f(1, 2, 3));
    // Keeping the local pose still records the rectangle but does not restore it, so only the
    // first counter moves.
    ASSERT_TRUE(t->SetParent(nullptr, kLocalPositionStays));
    EXPECT_EQ(t->records, 2);
    EXPECT_EQ(t->restores, 1);
}

TEST_F(TransformHierarchyTest, ReparentingIsRefusedWhileTheNewParentDeactivates)
{
    GameObject* parent = Root("P");
    GameObject* child = MakeObject("C", parent->GetTransformPtr());
    GameObject* stray = Root("S");
    bool refused = false;
    std::string error;
    // The cast is valid because the component is created with the same class id.
    auto* hook = static_cast<ListenerComponent*>(
        AddComponentUnchecked(*child, ListenerComponent::kClassID, nullptr, nullptr, &error));
    // A component of the child re-parents a stray Transform under the parent during the walk.
    hook->onDeactivate = [&] { refused = !stray->GetTransformPtr()->SetParent(parent->GetTransformPtr()); };
    LogCapture capture;
    // The walk goes from the parent down to the child, whose hook then runs while the parent is
    // still in the middle of deactivating.
    parent->SetActive(false);
    EXPECT_TRUE(refused);
    // This refusal is logged, unlike the refusal to attach an object below itself.
    EXPECT_EQ(capture.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1);
    EXPECT_EQ(stray->GetTransformPtr()->GetParent(), nullptr);
    // The hook refers to locals of this test by reference. Left in place, a deactivation after the
    // test ended would use variables that no longer exist.
    hook->onDeactivate = nullptr;
}

TEST_F(TransformHierarchyTest, SetAsFirstSibling)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    GameObject* b = MakeObject("B", p->GetTransformPtr(), true);
    GameObject* c = MakeObject("C", p->GetTransformPtr(), true);
    Heard().clear();
    // A is the first child already, so nothing moves and no message is sent.
    a->GetTransformPtr()->SetAsFirstSibling();
    EXPECT_TRUE(Heard().empty());
    c->GetTransformPtr()->SetAsFirstSibling();
    EXPECT_EQ(Children(p->GetTransformPtr()),
              (std::vector<Transform*>{c->GetTransformPtr(), a->GetTransformPtr(), b->GetTransformPtr()}));
    // Sibling order rechecks activation like a parent change; no children-changed message.
    EXPECT_EQ(Heard(), (Lines{"C OnTransformChanged 128", "C OnTransformParentChanged"}));
    p->GetTransformPtr()->SetAsFirstSibling(); // a root: nothing
    // Still the two messages from moving C.
    EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(TransformHierarchyTest, RemoveFromParentNotifiesButKeepsTheParentLink)
{
    GameObject* p = Root("P", true);
    GameObject* a = MakeObject("A", p->GetTransformPtr(), true);
    MakeObject("B", p->GetTransformPtr());
    Heard().clear();
    // Takes the child out of the parent's list but leaves the child's own link alone, so for now
    // the two sides disagree. P is told once, since no new parent takes part.
    a->GetTransformPtr()->RemoveFromParent(true);
    EXPECT_EQ(p->GetTransformPtr()->GetChildrenCount(), 1);
    EXPECT_EQ(a->GetTransformPtr()->GetParent(), p->GetTransformPtr());
    EXPECT_EQ(Heard(), (Lines{"A OnBeforeTransformParentChanged", "A OnTransformChanged 32",
                              "A OnTransformParentChanged", "P OnTransformChildrenChanged"}));
    // The caller has to clear the remaining link. P no longer lists A, so the test enters it among
    // the roots by itself.
    a->GetTransformPtr()->SetParentLinkInternal(nullptr);
    roots.push_back(a);
}

TEST_F(TransformHierarchyTest, IsChildOfDepthAndChildEntries)
{
    GameObject* a = Root("A");
    GameObject* b = MakeObject("B", a->GetTransformPtr());
    GameObject* c = MakeObject("C", b->GetTransformPtr());
    EXPECT_TRUE(c->GetTransformPtr()->IsChildOf(a->GetTransformPtr()));
    // A Transform counts as a child of itself.
    EXPECT_TRUE(c->GetTransformPtr()->IsChildOf(c->GetTransformPtr()));
    EXPECT_FALSE(a->GetTransformPtr()->IsChildOf(c->GetTransformPtr()));
    // Depth is the number of ancestors: C has B and A, a root has none.
    EXPECT_EQ(c->GetTransformPtr()->GetDepth(), 2);
    EXPECT_EQ(a->GetTransformPtr()->FindChildEntry(b->GetTransformPtr()), 0);
    // C is a grandchild, not a direct child. A missing entry is answered with the number of
    // children, here 1, and not with a negative value, so callers have to compare against the
    // count.
    EXPECT_EQ(a->GetTransformPtr()->FindChildEntry(c->GetTransformPtr()), 1);
}

TEST_F(TransformHierarchyTest, RelativeFind)
{
    GameObject* root = Root("Root");
    Transform* r = root->GetTransformPtr();
    GameObject* firstA = MakeObject("A", r);
    GameObject* secondA = MakeObject("A", r);
    GameObject* b = MakeObject("B", secondA->GetTransformPtr());
    MakeObject(".hidden", r);
    MakeObject("AB", r);
    EXPECT_EQ(r->Find(""), r);
    EXPECT_EQ(firstA->GetTransformPtr()->Find(".."), r);
    EXPECT_EQ(r->Find(".."), nullptr);
    EXPECT_EQ(r->Find("A"), firstA->GetTransformPtr());
    // Two children are called A, and the first has no B. The search must go back and try the
    // second one instead of giving up at the first match.
    EXPECT_EQ(r->Find("A/B"), b->GetTransformPtr());
    EXPECT_EQ(firstA->GetTransformPtr()->Find("../A/B"), b->GetTransformPtr());
    // A leading dot does not make a name special; only ".." as a path part means the parent.
    EXPECT_EQ(r->Find(".hidden")->GetGameObjectPtr()->GetName(), std::string(".hidden"));
    EXPECT_EQ(r->Find("A/C"), nullptr);
    EXPECT_EQ(r->Find("X"), nullptr);
    // After the slash the rest of the path is empty, and an empty path gives the Transform it is
    // applied to.
    EXPECT_EQ(r->Find("A/"), firstA->GetTransformPtr());
}

TEST_F(TransformHierarchyTest, AbsoluteFindMatchesWholeNamesOfActiveObjects)
{
    GameObject* root = Root("Stage");
    GameObject* child = MakeObject("Stage", MakeObject("Holder", root->GetTransformPtr())->GetTransformPtr());
    Root("Stage2");
    // A leading slash ties the first name to a root. That is why "/Holder" finds nothing below,
    // while "Holder" without the slash is found beneath its parent.
    EXPECT_EQ(FindTransformByPath("/Stage"), root->GetTransformPtr());
    // A prefix of "Stage" and "Stage2" must not match either of them.
    EXPECT_EQ(FindTransformByPath("/Stag"), nullptr);
    EXPECT_EQ(FindTransformByPath("Stage/Holder/Stage"), child->GetTransformPtr());
    EXPECT_EQ(FindTransformByPath("/Holder"), nullptr);
    EXPECT_EQ(FindTransformByPath("Holder")->GetGameObjectPtr()->GetName(), std::string("Holder"));
    EXPECT_EQ(FindTransformByPath("/"), nullptr);
    // Here an empty path finds nothing, since there is no starting Transform to answer with,
    // unlike in the relative search.
    EXPECT_EQ(FindTransformByPath(""), nullptr);
    root->SetActive(false);
    EXPECT_NE(FindTransformByPath("/Stage"), root->GetTransformPtr());
    // Holder was not switched off itself; it drops out because its root is inactive.
    EXPECT_EQ(FindTransformByPath("Holder"), nullptr);
    root->SetActive(true);
}

TEST_F(TransformHierarchyTest, CheckConsistencyRepairsValuesAndLinks)
{
    GameObject* p = Root("P");
    GameObject* a = MakeObject("A", p->GetTransformPtr());
    GameObject* other = Root("O");
    GameObject* b = MakeObject("B", other->GetTransformPtr());
    Transform* t = p->GetTransformPtr();
    // Only the infinite component is repaired, to 0, and the other two are kept. A rotation with a
    // NaN is replaced as a whole by the identity.
    t->SetLocalPositionWithoutNotification(Vector3f(std::numeric_limits<float>::infinity(), 1, 2));
    t->SetLocalRotationWithoutNotification(Quaternionf(0, 0, 0, std::numeric_limits<float>::quiet_NaN()));
    // Edits the raw list, which bypasses SetParent and its checks. The list becomes A, A, B, an
    // unknown id, the id of a GameObject, A, and only the first A may stay.
    auto& children = t->GetChildrenInternal();
    children.push_back(a->GetTransformPtr());                              // a twice
    children.push_back(b->GetTransformPtr());                              // b belongs to O
    children.push_back(TransformLink::FromInstanceID(987654));             // cannot be loaded
    children.push_back(TransformLink::FromInstanceID(p->GetInstanceID())); // not a Transform
    children.push_back(a->GetTransformPtr());
    LogCapture capture;
    t->CheckConsistency();
    EXPECT_EQ(t->GetLocalPosition(), Vector3f(0, 1, 2));
    EXPECT_EQ(t->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(Children(t), std::vector<Transform*>{a->GetTransformPtr()});
    // Two entries count as not loadable: the unknown id, and the id that belongs to an object of
    // another type.
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child can't be loaded"), 2);
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child has another parent"), 1);
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child is linked multiple times to parent; removed "
                            "extraneous links from parent"),
              1);

    // A parent that does not list its child gets it back.
    children.clear();
    // This time the check runs on the child. Its parent link is intact, and from that it puts
    // itself back into the parent's list.
    a->GetTransformPtr()->CheckConsistency();
    EXPECT_EQ(Children(t), std::vector<Transform*>{a->GetTransformPtr()});
}

TEST_F(TransformHierarchyTest, SerializedFormAndLazyLinks)
{
    GameObject* p = Root("P");
    GameObject* a = MakeObject("A", p->GetTransformPtr());
    Transform* t = p->GetTransformPtr();
    t->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(4, 5, 6));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*t, bytes, 0);
    std::vector<uint8_t> expected;
    // A link takes two 32-bit integers, the instance id and a second one that is 0 here.
    Append<int32_t>(expected, p->GetInstanceID());
    Append<int32_t>(expected, 0);
    // Rotation x, y, z, w, then position, then scale.
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        Append<float>(expected, f);
    // The child count comes before the child's link. The last two zeros are the link to the
    // parent, which is empty for a root. Together that is 17 values of 4 bytes, 68 bytes.
    Append<int32_t>(expected, 1);
    Append<int32_t>(expected, a->GetTransformPtr()->GetInstanceID());
    Append<int32_t>(expected, 0);
    Append<int32_t>(expected, 0);
    Append<int32_t>(expected, 0);
    EXPECT_EQ(bytes, expected);

    // Read into a loose Transform: the links stay ids until first used.
    Transform* copy = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ReadObjectFromVector(*copy, bytes, 0);
    // The scale kind is not among the bytes; it is worked out again from the scale (4, 5, 6) on
    // reading.
    EXPECT_EQ(copy->GetLocalScaleKind(), kNonUniformScale);
    ASSERT_EQ(copy->GetChildrenCount(), 1);
    // This accessor only looks and does not load, so it can show that the link is still a bare id.
    // GetChild on the next line resolves it, and the link keeps the pointer from then on.
    EXPECT_EQ(copy->GetChildrenInternal()[0].GetIfResolved(), nullptr);
    EXPECT_EQ(copy->GetChild(0), a->GetTransformPtr());
    EXPECT_EQ(copy->GetChildrenInternal()[0].GetIfResolved(), a->GetTransformPtr());
    // A still belongs to P, so the copy gives up its link to A before it is deleted.
    copy->GetChildrenInternal().clear();
    DeleteObject(copy);

    TypeTree tree;
    GenerateTypeTree(*t, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Transform");
    std::vector<std::string> names;
    for (const TypeTree& node : tree.m_Children)
        names.push_back(node.m_Name + ":" + node.m_Type);
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_LocalRotation:Quaternionf",
                                               "m_LocalPosition:Vector3f", "m_LocalScale:Vector3f", "m_Children:vector",
                                               "m_Father:PPtr<Transform>"}));
    const TypeTree* data = TypeTree::FindChildByPath(tree, "m_Children.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "PPtr<Transform>");
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_LocalRotation")->m_MetaFlag & 0x200800, 0x200800);

    // Under the cloning option only the pose is written.
    WriteObjectToVector(*t, bytes, 0x4000);
    // Ten floats of 4 bytes: four for the rotation, three for the position and three for the
    // scale. The links to the GameObject, the children and the parent are left out.
    EXPECT_EQ(bytes.size(), 40u);
}
}
