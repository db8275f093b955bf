// The native style records: rectangle offsets shrinking rectangles (worked by hand), the stored form of a
// style byte by byte (members in stored order, aligns after the name, the text flags and the stretch
// flags), a read of those bytes giving the style back, its type tree, the order in which a remap visits
// its references, and the font a style draws with.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::vector<uint8_t> Write(GUIStyle& style)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCursor().Init(&writer);
    style.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCursor().CompleteWriting());
    return bytes;
}

// A style whose every member differs from the defaults.
GUIStyle Sample()
{
    GUIStyle style;
    style.m_Name = "abcde";
    for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
    {
        style.m_States[i].background = 100 + i;
        style.m_States[i].textColor = ColorRGBAf(0.25f * i, 0.5f, 0.75f, 1.0f - 0.125f * i);
    }
    for (int32_t i = 0; i < kGUIStyleOffsetCount; ++i)
        style.m_Offsets[i] = RectOffset{10 * i + 1, 10 * i + 2, 10 * i + 3, 10 * i + 4};
    style.m_Font = 77;
    style.m_FontSize = 14;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f(1.5f, -2.5f);
    style.m_FixedWidth = 32.0f;
    style.m_FixedHeight = 20.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

TEST(RectOffset, RemoveShrinksTheRectangleByEachSide)
{
    const struct
    {
        RectOffset offsets;
        Rectf rect;
        Rectf expected;
        int32_t horizontal;
        int32_t vertical;
    } cases[] = {
        {{0, 0, 0, 0}, {5, 6, 7, 8}, {5, 6, 7, 8}, 0, 0},
        {{1, 2, 3, 4}, {10, 20, 100, 50}, {11, 23, 97, 43}, 3, 7},
        // Negative offsets grow the rectangle outwards.
        {{-2, -3, -4, -5}, {0, 0, 10, 10}, {-2, -4, 15, 19}, -5, -9},
        // Offsets wider than the rectangle leave a negative size.
        {{6, 6, 0, 0}, {0, 0, 10, 4}, {6, 0, -2, 4}, 12, 0},
    };
    for (const auto& c : cases)
    {
        const Rectf r = c.offsets.Remove(c.rect);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(c.offsets.GetHorizontal(), c.horizontal);
        EXPECT_EQ(c.offsets.GetVertical(), c.vertical);
    }
}

TEST(GUIStyle, ANewStyleDrawsBlackTextWithoutBackgroundsAndStretchesInWidthOnly)
{
    GUIStyle style;
    for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
    {
        EXPECT_EQ(style.GetState(i).background, 0);
        EXPECT_EQ(style.GetState(i).textColor, ColorRGBAf(0, 0, 0, 1));
    }
    for (int32_t i = 0; i < kGUIStyleOffsetCount; ++i)
        EXPECT_EQ(style.GetOffset(i), (RectOffset{0, 0, 0, 0}));
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_EQ(style.m_Font, 0);
    EXPECT_EQ(style.m_FontSize, 0);
}

TEST(GUIStyle, TheStoredFormHoldsTheMembersInStoredOrderWithItsAligns)
{
    GUIStyle style = Sample();
    const std::vector<uint8_t> bytes = Write(style);
    // Name: count 5, five bytes, three zero bytes to 12.
    ASSERT_EQ(bytes.size(), 320u);
    EXPECT_EQ(At<int32_t>(bytes, 0), 5);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "abcde", 5), 0);
    EXPECT_EQ(bytes[9] | bytes[10] | bytes[11], 0);
    // Eight states of 24 bytes from 12: background (id, 0) then r, g, b, a.
    for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
    {
        const size_t at = 12 + 24 * static_cast<size_t>(i);
        EXPECT_EQ(At<int32_t>(bytes, at), 100 + i) << i;
        EXPECT_EQ(At<int32_t>(bytes, at + 4), 0) << i;
        EXPECT_EQ(At<float>(bytes, at + 8), 0.25f * i) << i;
        EXPECT_EQ(At<float>(bytes, at + 20), 1.0f - 0.125f * i) << i;
    }
    // Border, margin, padding, overflow from 204: left, right, top, bottom.
    EXPECT_EQ(At<int32_t>(bytes, 204), 1);
    EXPECT_EQ(At<int32_t>(bytes, 216), 4);
    EXPECT_EQ(At<int32_t>(bytes, 220), 11);
    EXPECT_EQ(At<int32_t>(bytes, 252), 31);
    EXPECT_EQ(At<int32_t>(bytes, 264), 34);
    // The font, then size and style before alignment.
    EXPECT_EQ(At<int32_t>(bytes, 268), 77);
    EXPECT_EQ(At<int32_t>(bytes, 276), 14);
    EXPECT_EQ(At<int32_t>(bytes, 280), 2);
    EXPECT_EQ(At<int32_t>(bytes, 284), 4);
    // Word wrap and rich text, two bytes to the next multiple of 4.
    EXPECT_EQ(bytes[288], 1);
    EXPECT_EQ(bytes[289], 0);
    EXPECT_EQ(bytes[290] | bytes[291], 0);
    EXPECT_EQ(At<int32_t>(bytes, 292), 1);
    EXPECT_EQ(At<int32_t>(bytes, 296), 3);
    EXPECT_EQ(At<float>(bytes, 300), 1.5f);
    EXPECT_EQ(At<float>(bytes, 304), -2.5f);
    EXPECT_EQ(At<float>(bytes, 308), 32.0f);
    EXPECT_EQ(At<float>(bytes, 312), 20.0f);
    EXPECT_EQ(bytes[316], 0);
    EXPECT_EQ(bytes[317], 1);
    EXPECT_EQ(bytes[318] | bytes[319], 0);

    // A name of 4 bytes needs no padding: the style is 4 bytes shorter.
    style.m_Name = "four";
    EXPECT_EQ(Write(style).size(), 316u);
}

TEST(GUIStyle, ReadingTheStoredFormGivesTheStyleBack)
{
    GUIStyle style = Sample();
    std::vector<uint8_t> bytes = Write(style);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    GUIStyle read;
    read.Transfer(transfer);
    EXPECT_EQ(transfer.GetCursor().End(), bytes.size());
    EXPECT_EQ(read, style);
    EXPECT_EQ(read.m_Name, "abcde");
    EXPECT_EQ(read.GetOffset(kGUIStylePadding), (RectOffset{21, 22, 23, 24}));
    EXPECT_EQ(read.GetState(kGUIStyleOnFocused).background, 107);
}

TEST(GUIStyle, TheTypeTreeNamesEveryStoredMemberWithTheAligns)
{
    GUIStyle style;
    TypeTree root;
    TypeTreeTransfer tree(root, 0, nullptr, 0);
    tree.BeginNode("Base", "GUIStyle", nullptr, 0);
    style.Transfer(tree);
    tree.EndNode();

    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {
        "m_Name",     "m_Normal",      "m_Hover",         "m_Active",      "m_Focused",     "m_OnNormal",
        "m_OnHover",  "m_OnActive",    "m_OnFocused",     "m_Border",      "m_Margin",      "m_Padding",
        "m_Overflow", "m_Font",        "m_FontSize",      "m_FontStyle",   "m_Alignment",   "m_WordWrap",
        "m_RichText", "m_TextClipping", "m_ImagePosition", "m_ContentOffset", "m_FixedWidth", "m_FixedHeight",
        "m_StretchWidth", "m_StretchHeight"};
    EXPECT_EQ(names, expected);

    auto node = [&](const char* path) -> const TypeTree&
    {
        const TypeTree* found = TypeTree::FindChildByPath(root, path);
        EXPECT_NE(found, nullptr) << path;
        static const TypeTree kMissing;
        return found != nullptr ? *found : kMissing;
    };
    const struct
    {
        const char* path;
        const char* type;
        int32_t byteSize; // -1: not checked
        bool aligns;
    } rows[] = {
        {"m_Name", "string", -1, true},
        {"m_Name.Array", "Array", -1, true},
        {"m_Name.Array.data", "char", 1, false},
        {"m_Normal", "GUIStyleState", -1, false},
        {"m_Normal.m_Background", "PPtr<Texture2D>", -1, false},
        {"m_Normal.m_Background.m_PathID", "int", 4, false},
        {"m_OnFocused.m_TextColor", "ColorRGBA", -1, false},
        {"m_OnFocused.m_TextColor.a", "float", 4, false},
        {"m_Overflow", "RectOffset", -1, false},
        {"m_Overflow.m_Bottom", "int", 4, false},
        {"m_Font", "PPtr<Font>", -1, false},
        {"m_Font.m_FileID", "int", 4, false},
        {"m_Alignment", "int", 4, false},
        {"m_WordWrap", "bool", 1, false},
        {"m_RichText", "bool", 1, true},
        {"m_ContentOffset", "Vector2f", -1, false},
        {"m_ContentOffset.y", "float", 4, false},
        {"m_StretchWidth", "bool", 1, false},
        {"m_StretchHeight", "bool", 1, true},
    };
    for (const auto& row : rows)
    {
        const TypeTree& n = node(row.path);
        EXPECT_EQ(n.m_Type, row.type) << row.path;
        if (row.byteSize >= 0) {
            EXPECT_EQ(n.m_ByteSize, row.byteSize) << row.path;
        }
        EXPECT_EQ((n.m_MetaFlag & kAlignBytesFlag) != 0, row.aligns) << row.path;
    }
    EXPECT_EQ(node("m_Name.Array").m_MetaFlag & 1, 1);
    EXPECT_EQ(node("m_ContentOffset").m_MetaFlag & 0x200000, 0x200000);
    EXPECT_EQ(node("m_Normal.m_TextColor").m_Children.size(), 4u);
}

// Records every id the remap hands it and answers id + 1000.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, int32_t metaFlags) override
    {
        ids.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID + 1000;
    }
    std::vector<int32_t> ids;
    std::vector<int32_t> flags;
};

TEST(GUIStyle, ARemapVisitsTheEightBackgroundsInStateOrderThenTheFont)
{
    GUIStyle style = Sample();
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.PushMetaFlags(0x40);
    style.Transfer(transfer);
    transfer.PopMetaFlags();
    EXPECT_EQ(functor.ids, (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 106, 107, 77}));
    for (int32_t flag : functor.flags)
        EXPECT_EQ(flag, 0x40);
    EXPECT_EQ(style.GetState(kGUIStyleNormal).background, 1100);
    EXPECT_EQ(style.GetState(kGUIStyleOnFocused).background, 1107);
    EXPECT_EQ(style.m_Font, 1077);
    // Nothing else moves.
    EXPECT_EQ(style.m_FontSize, 14);
    EXPECT_EQ(style.GetOffset(kGUIStyleBorder), (RectOffset{1, 2, 3, 4}));
}

TEST(GUIStyle, AStyleWithoutAFontDrawsWithTheDefaultFont)
{
    GUIStyle plain;
    GUIStyle own;
    own.m_Font = 42;
    SetGUIStyleDefaultFont(9);
    EXPECT_EQ(GetGUIStyleFont(plain), 9);
    EXPECT_EQ(GetGUIStyleFont(own), 42);
    SetGUIStyleDefaultFont(0);
    EXPECT_EQ(GetGUIStyleFont(plain), 0);
}

} // namespace
