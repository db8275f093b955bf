// The stored forms of the canvas classes: rectangle transforms, canvases, canvas groups and canvas renderers
// written against bytes laid out by hand (little-endian, the base classes' parts first), hand-written bytes
// read back into fresh objects, and the type trees' names, types and flags.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/UI/UITestWorld.h"
#include "tests/support/ObjectBytes.h"

using namespace ui_test;

namespace
{
// Bytes in the order a test lays them out; numbers little-endian as the machine's own.
struct HandBytes
{
    std::vector<uint8_t> bytes;
    HandBytes& Int(int32_t v) { return Raw(&v, 4); }
    HandBytes& Float(float v) { return Raw(&v, 4); }
    HandBytes& Short(int16_t v) { return Raw(&v, 2); }
    HandBytes& Byte(uint8_t v) { return Raw(&v, 1); }
    HandBytes& Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            Float(v);
        return *this;
    }
    // A reference outside a file: the instance id, then path id 0.
    HandBytes& Reference(int32_t instanceID) { return Int(instanceID).Int(0); }
    HandBytes& Raw(const void* data, size_t size)
    {
        const auto* b = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), b, b + size);
        return *this;
    }
};

// The names, types and meta flags of a type tree's direct children, in order.
struct NodeRow
{
    std::string name;
    std::string type;
    int metaFlags;
};
std::vector<NodeRow> OwnNodes(const TypeTree& root, size_t skip)
{
    std::vector<NodeRow> rows;
    size_t i = 0;
    for (const TypeTree& child : root.m_Children)
        if (i++ >= skip)
            rows.push_back({child.m_Name, child.m_Type, child.m_MetaFlag});
    return rows;
}
void ExpectNodes(const std::vector<NodeRow>& actual, const std::vector<NodeRow>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].name, expected[i].name) << what << " node " << i;
        EXPECT_EQ(actual[i].type, expected[i].type) << what << " " << expected[i].name;
        EXPECT_EQ(actual[i].metaFlags, expected[i].metaFlags) << what << " " << expected[i].name;
    }
}
} // namespace

// A root rectangle with one child: the component's game object, the pose (rotation, position, scale), the
// children and the father, then ten floats: anchors, anchored position, size delta and pivot, unpadded.
TEST_F(UIWorldTest, RectTransformStoredBytes)
{
    RectTransform* rect = NewRect(nullptr, "stored");
    RectTransform* child = NewRect(rect, "child");
    rect->SetAnchorMin(Vector2f(0.25f, 0));
    rect->SetAnchorMax(Vector2f(0.75f, 1));
    rect->SetSizeDelta(Vector2f(10, 20));
    rect->SetPivot(Vector2f(0, 1));
    rect->SetAnchoredVector(Vector2f(3, -4));
    // No parent rectangle: the rectangle is (3, -24, 10, 20) and its pivot, the local position, (3, -4).
    HandBytes expected;
    expected.Reference(rect->GetGameObjectPtr()->GetInstanceID())
        .Floats({0, 0, 0, 1})
        .Floats({3, -4, 0})
        .Floats({1, 1, 1})
        .Int(1)
        .Reference(child->GetInstanceID())
        .Reference(0)
        .Floats({0.25f, 0, 0.75f, 1, 3, -4, 10, 20, 0, 1});
    EXPECT_EQ(WriteObjectBytes(*rect), expected.bytes);
}

TEST_F(UIWorldTest, RectTransformReadsHandWrittenBytes)
{
    HandBytes stored;
    stored.Reference(0)
        .Floats({0, 0, 0, 1})
        .Floats({5, 6, 7})
        .Floats({2, 2, 2})
        .Int(0)
        .Reference(0)
        .Floats({0, 0.5f, 1, 0.5f, -8, 9, 30, 40, 0.25f, 0.75f});
    auto* rect = Create<RectTransform>();
    ReadObjectBytes(*rect, stored.bytes);
    EXPECT_EQ(rect->GetAnchorMin(), Vector2f(0, 0.5f));
    EXPECT_EQ(rect->GetAnchorMax(), Vector2f(1, 0.5f));
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(-8, 9));
    EXPECT_EQ(rect->GetSizeDelta(), Vector2f(30, 40));
    EXPECT_EQ(rect->GetPivot(), Vector2f(0.25f, 0.75f));
    ExpectVector(rect->GetLocalPosition(), Vector3f(5, 6, 7), "stored local position");
    // The cached rectangle is not stored: the first look works it out, (-8 - 30 x 0.25, 9 - 40 x 0.75) less
    // the pivot's place, the pivot sitting at the local position it moves to.
    ExpectRect(rect->GetRect(), Rectf(-7.5f, -30, 30, 40), "rectangle from the stored vectors");
}

TEST_F(UIWorldTest, RectTransformTypeTree)
{
    RectTransform* rect = NewRect();
    TypeTree root;
    GenerateTypeTree(*rect, root);
    EXPECT_EQ(root.m_Type, "RectTransform");
    EXPECT_EQ(root.m_Name, "Base");
    constexpr int kVector = 0x200000;
    std::vector<NodeRow> nodes = OwnNodes(root, 6);
    ExpectNodes(nodes,
                {{"m_AnchorMin", "Vector2f", kVector},
                 {"m_AnchorMax", "Vector2f", kVector},
                 {"m_AnchoredPosition", "Vector2f", kVector},
                 {"m_SizeDelta", "Vector2f", kVector},
                 {"m_Pivot", "Vector2f", kVector}},
                "rectangle transform");
    const TypeTree* y = TypeTree::FindChildByPath(root, "m_Pivot.y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->m_Type, "float");
    EXPECT_EQ(y->m_ByteSize, 4);
    EXPECT_EQ(root.m_Children.front().m_Name, "m_GameObject") << "the transform's part comes first";
}

// The behaviour's part (game object and enabled byte, padded to 4), then mode, camera reference, plane
// distance, four flags, the sorting layer and a 2-byte sorting order with nothing after it.
TEST_F(UIWorldTest, CanvasStoredBytes)
{
    RectTransform* rect = NewRect(nullptr, "canvas");
    auto* canvas = AddTo<Canvas>(rect);
    RectTransform* eye = NewRect(nullptr, "eye");
    auto* camera = AddTo<Camera>(eye);
    canvas->SetRenderMode(1);
    canvas->SetCamera(camera);
    canvas->SetPlaneDistance(42.5f);
    canvas->SetPixelPerfect(true);
    canvas->SetOverrideSorting(true);
    canvas->SetOverridePixelPerfect(false);
    canvas->SetSortingOrder(-5);
    HandBytes expected;
    expected.Reference(rect->GetGameObjectPtr()->GetInstanceID())
        .Byte(canvas->GetEnabled() ? 1 : 0)
        .Byte(0)
        .Byte(0)
        .Byte(0)
        .Int(1)
        .Reference(camera->GetInstanceID())
        .Float(42.5f)
        .Byte(1)
        .Byte(canvas->GetReceivesEvents() ? 1 : 0)
        .Byte(1)
        .Byte(0)
        .Int(int32_t(canvas->GetSortingLayerID()))
        .Short(-5);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*canvas);
    EXPECT_EQ(bytes.size(), 38u);
    EXPECT_EQ(bytes, expected.bytes);
}

TEST_F(UIWorldTest, CanvasReadsHandWrittenBytes)
{
    HandBytes stored;
    stored.Reference(0).Byte(1).Byte(0).Byte(0).Byte(0);
    stored.Int(2).Reference(0).Float(7.25f).Byte(0).Byte(1).Byte(1).Byte(1).Int(3).Short(300);
    auto* canvas = Create<Canvas>();
    ReadObjectBytes(*canvas, stored.bytes);
    EXPECT_EQ(canvas->GetOwnRenderMode(), 2);
    EXPECT_EQ(canvas->GetPlaneDistance(), 7.25f);
    EXPECT_TRUE(canvas->GetReceivesEvents());
    EXPECT_TRUE(canvas->GetOverrideSorting());
    EXPECT_EQ(canvas->GetSortingLayerID(), 3u);
    EXPECT_EQ(canvas->GetSortingOrder(), 300);
    EXPECT_TRUE(canvas->GetEnabled());
}

TEST_F(UIWorldTest, CanvasTypeTree)
{
    RectTransform* rect = NewRect();
    auto* canvas = AddTo<Canvas>(rect);
    TypeTree root;
    GenerateTypeTree(*canvas, root);
    EXPECT_EQ(root.m_Type, "Canvas");
    EXPECT_EQ(root.m_Version, 2);
    ExpectNodes(OwnNodes(root, 2),
                {{"m_RenderMode", "int", 0},
                 {"m_Camera", "PPtr<Camera>", 0x800},
                 {"m_PlaneDistance", "float", 0},
                 {"m_PixelPerfect", "bool", 0},
                 {"m_ReceivesEvents", "bool", 0},
                 {"m_OverrideSorting", "bool", 0},
                 {"m_OverridePixelPerfect", "bool", kAlignBytesFlag},
                 {"m_SortingLayerID", "unsigned int", 1},
                 {"m_SortingOrder", "SInt16", 1}},
                "canvas");
    const TypeTree* pathID = TypeTree::FindChildByPath(root, "m_Camera.m_PathID");
    ASSERT_NE(pathID, nullptr);
    EXPECT_EQ(pathID->m_Type, "int");
    EXPECT_EQ(pathID->m_ByteSize, 4);
}

// The behaviour's part, the alpha, three flags and one byte of padding; the renderer stores only its
// component part.
TEST_F(UIWorldTest, CanvasGroupAndRendererStoredBytes)
{
    RectTransform* rect = NewRect(nullptr, "group");
    auto* group = AddTo<CanvasGroup>(rect);
    group->SetAlpha(0.375f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(true);
    group->SetIgnoreParentGroups(true);
    const int32_t gameObject = rect->GetGameObjectPtr()->GetInstanceID();
    HandBytes expected;
    expected.Reference(gameObject).Byte(group->GetEnabled() ? 1 : 0).Byte(0).Byte(0).Byte(0);
    expected.Float(0.375f).Byte(0).Byte(1).Byte(1).Byte(0);
    EXPECT_EQ(WriteObjectBytes(*group), expected.bytes);

    auto* renderer = AddTo<CanvasRenderer>(rect);
    EXPECT_EQ(WriteObjectBytes(*renderer), HandBytes().Reference(gameObject).bytes);

    HandBytes stored;
    stored.Reference(0).Byte(0).Byte(0).Byte(0).Byte(0).Float(0.5f).Byte(1).Byte(0).Byte(1).Byte(0);
    auto* read = Create<CanvasGroup>();
    ReadObjectBytes(*read, stored.bytes);
    EXPECT_EQ(read->GetAlpha(), 0.5f);
    EXPECT_TRUE(read->GetInteractable());
    EXPECT_FALSE(read->GetBlocksRaycasts());
    EXPECT_TRUE(read->GetIgnoreParentGroups());
    EXPECT_FALSE(read->GetEnabled());
}

TEST_F(UIWorldTest, CanvasGroupAndRendererTypeTrees)
{
    RectTransform* rect = NewRect();
    auto* group = AddTo<CanvasGroup>(rect);
    TypeTree root;
    GenerateTypeTree(*group, root);
    EXPECT_EQ(root.m_Type, "CanvasGroup");
    ExpectNodes(OwnNodes(root, 2),
                {{"m_Alpha", "float", 0x800},
                 {"m_Interactable", "bool", 0x800},
                 {"m_BlocksRaycasts", "bool", 0x800},
                 {"m_IgnoreParentGroups", "bool", 0x800 | kAlignBytesFlag}},
                "canvas group");

    auto* renderer = AddTo<CanvasRenderer>(rect);
    TypeTree rendererRoot;
    GenerateTypeTree(*renderer, rendererRoot);
    EXPECT_EQ(rendererRoot.m_Type, "CanvasRenderer");
    ASSERT_EQ(rendererRoot.m_Children.size(), 1u);
    EXPECT_EQ(rendererRoot.m_Children.front().m_Name, "m_GameObject");
}
