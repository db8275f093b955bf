// Type trees built from transfer routines, their comparison and lookup, and the field rename registry.
#include <gtest/gtest.h>

#include "Runtime/Serialize/TypeTree.h"
#include "SerializeTestClasses.h"

namespace
{
// The fields serialize to 4 + 1 = 5 bytes, although the struct itself is usually padded to 8 in
// memory, so the test can tell the two sizes apart.
struct IntAndBool
{
    int32_t number = 0;
    bool flag = false;
    static const char* GetTypeString() { return "IntAndBool"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(number, "number");
        transfer.Transfer(flag, "flag");
        // Aligning after the bool puts the mark on the flag node, the last one transferred, and
        // not on number.
        transfer.Align();
    }
};

// The version is a runtime member, so two instances of this one type can yield trees that differ
// only in version.
struct WithArray
{
    std::vector<int32_t> values;
    float after = 0;
    int version = 1;
    static const char* GetTypeString() { return "WithArray"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(values, "values");
        transfer.Transfer(after, "after");
        // The size stays zero, so the null data pointer below describes no bytes while the node
        // still enters the tree.
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "bytes");
        transfer.TransferTypelessData(size, nullptr);
    }
};

struct Flagged
{
    int32_t a = 0, b = 0;
    static const char* GetTypeString() { return "Flagged"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(a, "a", kIgnoreIndexFlag);
        transfer.Transfer(b, "b");
    }
};

// Builds the tree by running the value's own transfer under a root named Base. Nodes keep direct
// pointers into the value, so it must outlive any use of m_DirectPtr.
template <class T>
TypeTree Build(T& value, uint32_t options = 0)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, options, &value, sizeof(T));
    transfer.Transfer(value, "Base");
    return tree;
}
}

TEST(TypeTree, FixedLayoutSizesAndAlignmentMarks)
{
    IntAndBool value;
    TypeTree tree = Build(value);
    EXPECT_EQ(tree.m_Type, "IntAndBool");
    EXPECT_EQ(tree.m_ByteSize, 5);
    // Stops the test here on a wrong count, because front() and back() on an empty list are
    // undefined.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& number = tree.m_Children.front();
    const TypeTree& flag = tree.m_Children.back();
    EXPECT_EQ(number.m_Type, "int");
    EXPECT_EQ(number.m_ByteSize, 4);
    EXPECT_EQ(number.m_Index, 1);
    EXPECT_EQ(number.m_ByteOffset, 0);
    EXPECT_EQ(number.m_DirectPtr, &value.number);
    EXPECT_EQ(flag.m_Type, "bool");
    EXPECT_EQ(flag.m_ByteOffset, 4);
    EXPECT_NE(flag.m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_EQ(number.m_MetaFlag & kAlignBytesFlag, 0);
    // The root carries a separate flag saying that something below it aligns.
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0);
    EXPECT_EQ(flag.m_Father, &tree);
}

TEST(TypeTree, ArraysStringsAndTypelessDataVary)
{
    WithArray value;
    TypeTree tree = Build(value);
    // One variable-sized child is enough to make the parent's size -1, even though after has a
    // fixed 4 bytes.
    EXPECT_EQ(tree.m_ByteSize, -1);
    const TypeTree* values = TypeTree::FindChildByPath(tree, "values");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->m_Type, "vector");
    EXPECT_EQ(values->m_ByteSize, -1);
    const TypeTree& array = values->m_Children.front();
    EXPECT_EQ(array.m_IsArray, 1);
    ASSERT_EQ(array.m_Children.size(), 2u);
    EXPECT_EQ(array.m_Children.front().m_Name, "size");
    EXPECT_EQ(array.m_Children.front().m_Type, "int");
    EXPECT_EQ(array.m_Children.front().m_ByteSize, 4);
    EXPECT_EQ(array.m_Children.back().m_Name, "data");
    // The data node describes the element type, not a stored element, so it has no address.
    EXPECT_EQ(array.m_Children.back().m_DirectPtr, nullptr);
    const TypeTree* after = TypeTree::FindChildByPath(tree, "after");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->m_ByteSize, 4);
    const TypeTree* bytes = TypeTree::FindChildByPath(tree, "bytes");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->m_Type, "TypelessData");
    // The typeless node is itself the array, so its path is bytes.data, whereas the string below
    // needs an Array step in between.
    EXPECT_EQ(bytes->m_IsArray, 1);
    EXPECT_EQ(bytes->m_ByteSize, -1);
    EXPECT_NE(bytes->m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "bytes.data")->m_Type, "UInt8");

    std::string text;
    TypeTree stringTree = Build(text);
    EXPECT_EQ(stringTree.m_Type, "string");
    EXPECT_EQ(stringTree.m_ByteSize, -1);
    EXPECT_EQ(TypeTree::FindChildByPath(stringTree, "Array.data")->m_Type, "char");
}

TEST(TypeTree, EqualityIgnoresIndexAndOffsetButNotVersion)
{
    WithArray a, b;
    TypeTree treeA = Build(a);
    TypeTree treeB = Build(b);
    // Both edits touch values that depend on position, which the comparison must disregard.
    treeB.m_Children.back().m_Index = 99;
    treeB.m_Children.front().m_ByteOffset = 12;
    EXPECT_TRUE(TypeTree::IsEqual(treeA, treeB));
    // treeB was built earlier and keeps the old version; only a rebuild picks up the change.
    b.version = 2;
    TypeTree treeC = Build(b);
    EXPECT_FALSE(TypeTree::IsEqual(treeA, treeC));
    TypeTree copy = treeA;
    EXPECT_TRUE(TypeTree::IsEqual(copy, treeA));
    // A copy has to point its children at the new parent, or they would still refer to treeA.
    EXPECT_EQ(copy.m_Children.front().m_Father, &copy);
    copy = TypeTree();
    EXPECT_TRUE(copy.m_Children.empty());
}

TEST(TypeTree, IgnoredIndexWithOption)
{
    Flagged value;
    TypeTree with = Build(value, kIgnoreTypeTreeIndexFlags);
    // An ignored field gets -1 and uses up no number, so b moves from 2 to 1.
    EXPECT_EQ(with.m_Children.front().m_Index, -1);
    EXPECT_EQ(with.m_Children.back().m_Index, 1);
    TypeTree without = Build(value);
    // Without the option the field's flag has no effect and numbering runs 1, 2.
    EXPECT_EQ(without.m_Children.front().m_Index, 1);
    EXPECT_EQ(without.m_Children.back().m_Index, 2);
}

class GenerateTypeTreeTest : public SerializeFixture
{
};

TEST_F(GenerateTypeTreeTest, TransformTreeAndPathLookup)
{
    TestTransform* transform = Create<TestTransform>();
    TypeTree tree;
    GenerateTypeTree(*transform, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Transform");
    EXPECT_EQ(tree.m_ByteSize, 8 + 12 + 4);
    const TypeTree* x = TypeTree::FindChildByPath(tree, "m_LocalPosition.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "float");
    // The offset is measured from the start of the Object base, not from the enclosing
    // m_LocalPosition field.
    EXPECT_EQ(x->m_ByteOffset, static_cast<int32_t>(reinterpret_cast<uint8_t*>(&transform->m_LocalPosition.x) -
                                                    reinterpret_cast<uint8_t*>(static_cast<Object*>(transform))));
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_LocalPosition.w"), nullptr);
    // A mere prefix of a field name must not match; each path step needs the whole name.
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_LocalPos"), nullptr);
    const TypeTree* owner = TypeTree::FindChildByPath(tree, "m_GameObject");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_Type, "PPtr<Object>");
    EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_GameObject.m_PathID")->m_Type, "int");

    TypeTree skipping;
    GenerateTypeTree(*transform, skipping, kSkipOwnerReference);
    EXPECT_EQ(TypeTree::FindChildByPath(skipping, "m_GameObject"), nullptr);
}

TEST(FieldRenameRegistry, EngineRenamesAndDuplicates)
{
    // The registry is shared state, so it is set up before registration and emptied at the end.
    InitializeFieldRenameRegistry();
    RegisterEngineFieldRenames();
    // The count is exact, so adding or removing an engine rename means updating it.
    EXPECT_EQ(GetFieldRenameEntryCount(), 25u);
    EXPECT_TRUE(IsFormerFieldName("Camera", "orthographic", "is ortho graphic"));
    EXPECT_TRUE(IsFormerFieldName("PhysicsManager", "m_BounceThreshold", "m_BounceTreshold"));
    // Renames are kept per class: the same pair of names is unknown under Camera.
    EXPECT_FALSE(IsFormerFieldName("Camera", "m_BounceThreshold", "m_BounceTreshold"));
    EXPECT_EQ(GetFieldRenameCount("Animation", "m_AnimatePhysics"), 1u);
    // Registration takes the old name before the new one, the reverse of IsFormerFieldName. This
    // entry already exists, so the count stays at 1.
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    EXPECT_EQ(GetFieldRenameCount("Animation", "m_AnimatePhysics"), 1u);
    // A second old name for the same field is a distinct entry, raising the count to 2.
    RegisterFieldRename("Animation", "m_OlderName", "m_AnimatePhysics");
    EXPECT_EQ(GetFieldRenameCount("Animation", "m_AnimatePhysics"), 2u);
    CleanupFieldRenameRegistry();
    EXPECT_EQ(GetFieldRenameEntryCount(), 0u);
}
