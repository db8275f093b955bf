// GUI styles and rectangle offsets as script fields, and the style natives that need engine objects: a
// script with an offset, a style, arrays and lists of both goes through the engine's writer and the
// serialized-file loader field by field (null fields and elements as new default objects, the style's
// font and backgrounds by reference, the fields after a style in place); its type tree; the remap of a
// style's references; the refresh of what a managed style caches after a read; line heights from the
// style's or the default font.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/SerializedFileRoundTrip.h"
#include "tests/support/LiveObjects.h"

using namespace zentu::vm;

namespace
{
using Style = VornaEngine_GUIStyle_t;
using Offset = VornaEngine_RectOffset_t;
using Fields = Scripts_StyleFields_t;

// The elements lie directly behind the array header, so the address is the header size plus index
// times the size of T. T must be the stored element type, which for arrays of classes is a pointer
// such as Style*. Nothing checks the index against the length. The result is a reference into the
// array, so assigning to it fills the slot.
template <class T>
T& Element(ManagedArray* array, uint32_t index)
{
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(array) + sizeof(ManagedArray))[index];
}

// The handle of the managed object holds the address of its native record, so the reference is to
// the live data. A write through it goes past the managed setters and leaves managed fields such
// as cachedFont as they were.
GUIStyle& Record(Style* style) { return *reinterpret_cast<GUIStyle*>(style->handle); }
RectOffset& Record(Offset* offset) { return *reinterpret_cast<RectOffset*>(offset->handle); }

// A wrong path fails the test without ending it and yields an empty node, so the caller can go on
// reading m_Type or m_Children without a null check. A node that is found belongs to root and
// lives only as long as root does.
const TypeTree& Node(const TypeTree& root, const char* path)
{
    const TypeTree* node = TypeTree::FindChildByPath(root, path);
    EXPECT_NE(node, nullptr) << path;
    static const TypeTree kMissing;
    return node != nullptr ? *node : kMissing;
}

// Maps one instance id to another and notes every id it is handed.
class MapOneID : public GenerateIDFunctor
{
public:
    MapOneID(int32_t from, int32_t to) : m_From(from), m_To(to) {}
    // The second argument plays no part in the mapping. An id other than m_From comes back
    // unchanged, so unrelated references survive the remap.
    int32_t GenerateInstanceID(int32_t instanceID, int32_t) override
    {
        // Noted before the mapping, so the list holds the ids as they were stored, in the order
        // the transfer visits them.
        seen.push_back(instanceID);
        return instanceID == m_From ? m_To : instanceID;
    }
    std::vector<int32_t> seen;

private:
    int32_t m_From, m_To;
};
} // namespace

// Builds scripts with the StyleFields class, plus the fonts and textures their styles refer to,
// and sends them through a serialized file. The fixture owns each object made by NewFont and
// NewTexture until TearDown; tests hold plain references.
class GUIStyleFieldTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Font();
    }
    // The default font is set outside the fixture and would carry over into the next test, so it
    // goes back to none, and does so before the font it may name is deleted. The base fixture is
    // torn down last, after the objects made on top of it.
    void TearDown() override
    {
        SetGUIStyleDefaultFont(0);
        m_Files.reset();
        // Deletes in the reverse of the creation order. The live check skips an object that
        // something else has already destroyed, which would otherwise be deleted twice.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (IsLiveObject(*it))
                DeleteObject(*it);
        m_Objects.clear();
        GameObjectScriptTest::TearDown();
    }
    Font& NewFont(float lineSpacing, int32_t fontSize)
    {
        auto* font = static_cast<Font*>(
            CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        // Reset comes before the two metrics so that it cannot overwrite them.
        font->Reset();
        font->m_LineSpacing = lineSpacing;
        font->m_FontSize = fontSize;
        m_Objects.push_back(font);
        return *font;
    }
    Object& NewTexture()
    {
        Object* texture = CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        m_Objects.push_back(texture);
        return *texture;
    }
    // Writes the script and returns the copy read back. The file helper is made at the first call
    // and kept until TearDown, so a test that never calls this makes none.
    MonoBehaviour* ThroughFile(MonoBehaviour& source, int32_t instanceID)
    {
        if (!m_Files)
            m_Files = std::make_unique<SerializedFileRoundTrip>("style-fields");
        return static_cast<MonoBehaviour*>(
            m_Files->ThroughFile(source, MonoBehaviour::kClassID, instanceID, "sharedassets0.assets"));
    }
    // The cast is unchecked: the behaviour must run the StyleFields script. The pointer is to the
    // live instance, so what a test stores here is what the writer sees.
    static Fields* Of(MonoBehaviour* behaviour) { return reinterpret_cast<Fields*>(behaviour->GetInstance()); }
    // The slots start out null, and the tests leave some of them so on purpose. The name is looked
    // up in the VornaEngine namespace.
    static ManagedArray* NewArray(const char* name, uint32_t length)
    {
        return ZentuApiArrayNew(ScriptingFindClass("", "VornaEngine", name), length);
    }
    // A new list for the named field of the script, holding the given elements.
    template <class List>
    static List* NewList(MonoBehaviour* behaviour, const char* field, const char* elementClass,
                         std::initializer_list<ManagedObject*> elements)
    {
        // The class comes from the declared type of the field, so the list gets the right generic
        // type without the test spelling it out. The field must exist under this name.
        auto* list = reinterpret_cast<List*>(NewDefaultConstructedObject(ZentuApiClassFromType(ZentuApiFieldGetType(
            ZentuApiClassGetFieldFromName(ZentuApiObjectGetClass(behaviour->GetInstance()), field)))));
        // The capacity is fixed at 4, so at most four elements may be passed.
        list->_items = NewArray(elementClass, 4);
        uint32_t i = 0;
        for (ManagedObject* element : elements)
            Element<ManagedObject*>(list->_items, i++) = element;
        // Only _size tells how many slots count. With two elements the backing array still has
        // length 4, and the loaded list must report 2.
        list->_size = static_cast<int32_t>(elements.size());
        return list;
    }

    std::unique_ptr<SerializedFileRoundTrip> m_Files;
    std::vector<Object*> m_Objects;
};

// Fills the source with a mix of set, null and shared values, then compares the loaded copy with
// what was stored and checks what the write itself changed in the source.
TEST_F(GUIStyleFieldTest, StyleAndOffsetFieldsSurviveTheWriterAndTheLoader)
{
    Font& font = NewFont(10, 10);
    Object& texture = NewTexture();
    GameObject& holder = NewGameObject();
    MonoBehaviour* source = AddScript(holder, "StyleFields");
    ASSERT_NE(source, nullptr);
    Fields* f = Of(source);
    f->m_Offset = nullptr; // written as a new zero offset, which stays in the field
    f->m_Style = New_VornaEngine_GUIStyle();
    Style* style = f->m_Style;
    Call_VornaEngine_GUIStyle_set_name_String(style, ZentuApiStringNew("box"));
    Call_VornaEngine_GUIStyleState_set_textColor_VornaEngine_Color(Call_VornaEngine_GUIStyle_get_hover(style),
                                                                   VornaEngine_Color_t{1, 0.5f, 0.25f, 0.75f});
    Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(
        Call_VornaEngine_GUIStyle_get_onActive(style), reinterpret_cast<VornaEngine_Texture2D_t*>(GetOrCreateManagedWrapper(&texture)));
    // The margin object edits the style's own record, not a copy. Offsets list left, right, top,
    // bottom, so right 6 and bottom -8 must read back as {0, 6, 0, -8}.
    Offset* margin = Call_VornaEngine_GUIStyle_get_margin(style);
    Call_VornaEngine_RectOffset_set_right_Int32(margin, 6);
    Call_VornaEngine_RectOffset_set_bottom_Int32(margin, -8);
    // Set in the record by instance id, unlike the background above, which goes in through its
    // managed wrapper.
    Record(style).m_Font = font.GetInstanceID();
    Call_VornaEngine_GUIStyle_set_fontSize_Int32(style, 15);
    Call_VornaEngine_GUIStyle_set_wordWrap_Boolean(style, true);
    Call_VornaEngine_GUIStyle_set_stretchHeight_Boolean(style, true);
    f->m_After = 0x5A5A1234;
    // Slot 0 stays null to cover the null element.
    f->m_Offsets = NewArray("RectOffset", 2);
    Element<Offset*>(f->m_Offsets, 1) = New_VornaEngine_RectOffset_Int32_Int32_Int32_Int32(1, 2, 3, 4);
    f->m_Styles = NewArray("GUIStyle", 3);
    Element<Style*>(f->m_Styles, 0) = New_VornaEngine_GUIStyle();
    Record(Element<Style*>(f->m_Styles, 0)).m_Name = "first";
    Record(Element<Style*>(f->m_Styles, 0)).m_Font = font.GetInstanceID();
    // The same object as m_Style, now reachable from two places. After the load the two are
    // compared by value only. Slot 1 stays null.
    Element<Style*>(f->m_Styles, 2) = style;
    f->m_OffsetList = NewList<std::remove_pointer_t<decltype(f->m_OffsetList)>>(
        source, "m_OffsetList", "RectOffset",
        {nullptr, reinterpret_cast<ManagedObject*>(New_VornaEngine_RectOffset_Int32_Int32_Int32_Int32(9, 8, 7, 6))});
    f->m_StyleList = nullptr;

    MonoBehaviour* loaded = ThroughFile(*source, 900101);
    ASSERT_NE(loaded, nullptr);
    Fields* g = Of(loaded);
    // The copy must be a different instance, or the checks below would compare the source with
    // itself.
    ASSERT_NE(g, f);
    // The null offset field gained a wrapper when written and was read as zeros.
    ASSERT_NE(f->m_Offset, nullptr);
    ASSERT_NE(g->m_Offset, nullptr);
    EXPECT_EQ(Record(g->m_Offset), (RectOffset{0, 0, 0, 0}));
    EXPECT_EQ(g->m_Offset->ownerStyle, nullptr);

    ASSERT_NE(g->m_Style, nullptr);
    ASSERT_NE(g->m_Style, style);
    const GUIStyle& read = Record(g->m_Style);
    EXPECT_EQ(read.m_Name, "box");
    EXPECT_EQ(read.GetState(kGUIStyleHover).textColor, ColorRGBAf(1, 0.5f, 0.25f, 0.75f));
    // No text colour was set for this state, so opaque black is the default coming through the
    // file.
    EXPECT_EQ(read.GetState(kGUIStyleNormal).textColor, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(read.GetState(kGUIStyleOnActive).background, texture.GetInstanceID());
    EXPECT_EQ(read.GetState(kGUIStyleActive).background, 0);
    EXPECT_EQ(read.GetOffset(kGUIStyleMargin), (RectOffset{0, 6, 0, -8}));
    EXPECT_EQ(read.m_Font, font.GetInstanceID());
    EXPECT_EQ(read.m_FontSize, 15);
    EXPECT_TRUE(read.m_WordWrap);
    EXPECT_TRUE(read.m_StretchHeight);
    // Never set above: the default of true must survive too.
    EXPECT_TRUE(read.m_StretchWidth);
    // The loader told the new style: its font and every state's background are cached.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(g->m_Style->cachedFont), GetOrCreateManagedWrapper(&font));
    // Reads the field and not the getter, so the check sees what the load left behind and not
    // something a getter call might have made.
    ASSERT_NE(g->m_Style->m_OnActive, nullptr);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(g->m_Style->m_OnActive->cachedBackground),
              GetOrCreateManagedWrapper(&texture));
    ASSERT_NE(g->m_Style->m_Normal, nullptr);
    EXPECT_EQ(g->m_Style->m_Normal->cachedBackground, nullptr);
    // The field after the style is read from its own place.
    EXPECT_EQ(g->m_After, 0x5A5A1234);

    ASSERT_NE(g->m_Offsets, nullptr);
    ASSERT_EQ(g->m_Offsets->length, 2u);
    // A null element is written as zeros (the live element stays null) and read as a new offset.
    EXPECT_EQ(Element<Offset*>(f->m_Offsets, 0), nullptr);
    ASSERT_NE(Element<Offset*>(g->m_Offsets, 0), nullptr);
    EXPECT_EQ(Record(Element<Offset*>(g->m_Offsets, 0)), (RectOffset{0, 0, 0, 0}));
    EXPECT_EQ(Record(Element<Offset*>(g->m_Offsets, 1)), (RectOffset{1, 2, 3, 4}));

    ASSERT_NE(g->m_Styles, nullptr);
    ASSERT_EQ(g->m_Styles->length, 3u);
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_NE(Element<Style*>(g->m_Styles, i), nullptr) << i;
    EXPECT_EQ(Record(Element<Style*>(g->m_Styles, 0)).m_Name, "first");
    // The null slot 1 comes back equal to a default-constructed record.
    EXPECT_EQ(Record(Element<Style*>(g->m_Styles, 1)), GUIStyle());
    EXPECT_EQ(Record(Element<Style*>(g->m_Styles, 2)), read);
    // Every element was told, in the array as in the field.
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(Element<Style*>(g->m_Styles, 0)->cachedFont),
              GetOrCreateManagedWrapper(&font));
    EXPECT_NE(Element<Style*>(g->m_Styles, 1)->m_Normal, nullptr);
    EXPECT_EQ(Element<Style*>(g->m_Styles, 1)->cachedFont, nullptr);

    ASSERT_NE(g->m_OffsetList, nullptr);
    ASSERT_EQ(g->m_OffsetList->_size, 2);
    EXPECT_EQ(Record(Element<Offset*>(g->m_OffsetList->_items, 0)), (RectOffset{0, 0, 0, 0}));
    EXPECT_EQ(Record(Element<Offset*>(g->m_OffsetList->_items, 1)), (RectOffset{9, 8, 7, 6}));
    // A null list is written as no elements and read as a new empty list.
    ASSERT_NE(g->m_StyleList, nullptr);
    EXPECT_EQ(g->m_StyleList->_size, 0);
}

TEST_F(GUIStyleFieldTest, TheTypeTreeDescribesOffsetsAndStylesInTheirOwnStoredForm)
{
    GameObject& holder = NewGameObject();
    TypeTree tree;
    // The test assigns no field first, so the element layouts under Array.data must come from the
    // declared types and not from existing elements.
    GenerateTypeTree(*AddScript(holder, "StyleFields"), tree);
    // Paths name the children from the script's root, joined by dots. Arrays, lists and strings
    // hold their elements one level down, under Array.data.
    const struct
    {
        const char* path;
        const char* type;
    } rows[] = {
        {"m_Offset", "RectOffset"},
        {"m_Offset.m_Left", "int"},
        {"m_Offset.m_Bottom", "int"},
        {"m_Style", "GUIStyle"},
        {"m_Style.m_Name", "string"},
        {"m_Style.m_Name.Array.data", "char"},
        {"m_Style.m_OnFocused.m_Background", "PPtr<Texture2D>"},
        {"m_Style.m_Hover.m_TextColor.g", "float"},
        {"m_Style.m_Overflow.m_Top", "int"},
        {"m_Style.m_Font", "PPtr<Font>"},
        {"m_Style.m_ContentOffset", "Vector2f"},
        {"m_Style.m_StretchHeight", "bool"},
        {"m_After", "int"},
        {"m_Offsets", "vector"},
        {"m_Offsets.Array", "Array"},
        {"m_Offsets.Array.data", "RectOffset"},
        {"m_Offsets.Array.data.m_Right", "int"},
        {"m_Styles.Array.data", "GUIStyle"},
        {"m_Styles.Array.data.m_Padding.m_Left", "int"},
        {"m_OffsetList.Array.data", "RectOffset"},
        {"m_StyleList.Array.data.m_OnNormal", "GUIStyleState"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Node(tree, row.path).m_Type, row.type) << row.path;
    // The path checks above would pass over a surplus or missing child; the counts catch it.
    EXPECT_EQ(Node(tree, "m_Style").m_Children.size(), 26u);
    EXPECT_EQ(Node(tree, "m_Offset").m_Children.size(), 4u);
    // The flag marks a node that is followed by alignment padding. The name needs it because its
    // length varies. Of the two bools checked, m_RichText carries it and m_WordWrap does not; a
    // flag on the wrong one would shift every field stored after it.
    EXPECT_NE(Node(tree, "m_Style.m_Name").m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_NE(Node(tree, "m_Style.m_RichText").m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_EQ(Node(tree, "m_Style.m_WordWrap").m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_NE(Node(tree, "m_Style.m_ContentOffset").m_MetaFlag & 0x200000, 0);
}

TEST_F(GUIStyleFieldTest, TheRemapMapsTheBackgroundsThenTheFontAndTheStyleRefreshesItsCaches)
{
    Font& first = NewFont(10, 10);
    Font& second = NewFont(20, 10);
    Object& texture = NewTexture();
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddScript(holder, "StyleFields");
    Fields* f = Of(behaviour);
    f->m_Style = New_VornaEngine_GUIStyle();
    GUIStyle& record = Record(f->m_Style);
    // A distinct id for each state makes the visiting order visible. The focused state then gets a
    // real texture, which appears fourth in the expected run.
    for (int32_t i = 0; i < kGUIStyleStateCount; ++i)
        record.GetState(i).background = 5000 + i;
    record.GetState(kGUIStyleFocused).background = texture.GetInstanceID();
    record.m_Font = first.GetInstanceID();
    f->m_Styles = NewArray("GUIStyle", 1);
    Element<Style*>(f->m_Styles, 0) = New_VornaEngine_GUIStyle();
    Record(Element<Style*>(f->m_Styles, 0)).m_Font = first.GetInstanceID();

    MapOneID functor(first.GetInstanceID(), second.GetInstanceID());
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    // Visits the references of the whole script and writes the mapped ids back into the live
    // records. Only the first font's id changes.
    behaviour->VirtualRedirectTransfer(remap);
    // The field's style: eight backgrounds in state order, then its font.
    std::vector<int32_t> expected = {5000, 5001, 5002, texture.GetInstanceID(), 5004, 5005, 5006, 5007,
                                     first.GetInstanceID()};
    ASSERT_GE(functor.seen.size(), expected.size());
    // Looks for the nine ids as one unbroken run, since the script hands over other references as
    // well, such as the font of the element in m_Styles.
    auto at = std::search(functor.seen.begin(), functor.seen.end(), expected.begin(), expected.end());
    EXPECT_NE(at, functor.seen.end());
    // Fetches the record anew from the field instead of using the earlier reference, so the check
    // is on whatever style the field holds after the transfer.
    EXPECT_EQ(Record(f->m_Style).m_Font, second.GetInstanceID());
    EXPECT_EQ(Record(f->m_Style).GetState(kGUIStyleFocused).background, texture.GetInstanceID());
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(f->m_Style->cachedFont), GetOrCreateManagedWrapper(&second));
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(f->m_Style->m_Focused->cachedBackground),
              GetOrCreateManagedWrapper(&texture));
    Style* element = Element<Style*>(f->m_Styles, 0);
    EXPECT_EQ(Record(element).m_Font, second.GetInstanceID());
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(element->cachedFont), GetOrCreateManagedWrapper(&second));
}

// The height is the font's line spacing, scaled by style size over font size when the style sets a
// size, then rounded. 12.5 gives 12 but 13.5 gives 14; rounding halves up would give 13 for the
// first.
TEST_F(GUIStyleFieldTest, LineHeightsComeFromTheStylesFontOrTheDefaultFontRoundedHalfToEven)
{
    Style* style = New_VornaEngine_GUIStyle();
    const struct
    {
        float lineSpacing;
        int32_t fontSize;
        int32_t styleSize;
        float expected;
    } cases[] = {
        {12.5f, 10, 0, 12}, {13.5f, 10, 0, 14}, {12.4f, 10, 0, 12}, {12.6f, 10, 0, 13},
        // Scaled to the style's size: 6.25 * 20 / 10 = 12.5, 6.75 * 20 / 10 = 13.5.
        {6.25f, 10, 20, 12}, {6.75f, 10, 20, 14},
    };
    for (const auto& c : cases)
    {
        Font& font = NewFont(c.lineSpacing, c.fontSize);
        // Each case puts a new font into the same style through its record, so the height has to
        // follow the record's font and not one remembered from the case before.
        Record(style).m_Font = font.GetInstanceID();
        Call_VornaEngine_GUIStyle_set_fontSize_Int32(style, c.styleSize);
        EXPECT_EQ(Call_VornaEngine_GUIStyle_get_lineHeight(style), c.expected) << c.lineSpacing << " " << c.styleSize;
    }
    // Without a font of its own the style uses the default font.
    Font& fallback = NewFont(16.5f, 16);
    Record(style).m_Font = 0;
    Call_VornaEngine_GUIStyle_set_fontSize_Int32(style, 0);
    // With neither a font of its own nor a default font the height is 0. This holds only while no
    // default font is set, which is why TearDown clears it.
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_lineHeight(style), 0.0f);
    Call_VornaEngine_GUIStyle_SetDefaultFont_VornaEngine_Font(
        reinterpret_cast<VornaEngine_Font_t*>(GetOrCreateManagedWrapper(&fallback)));
    // Style size 0 leaves the spacing unscaled, and 16.5 rounds to the even 16.
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_lineHeight(style), 16.0f);
    // The style's own font reads back only when it names one.
    EXPECT_EQ(Call_VornaEngine_GUIStyle_GetFontInternal(style), nullptr);
    Record(style).m_Font = fallback.GetInstanceID();
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(Call_VornaEngine_GUIStyle_GetFontInternal(style)),
              GetOrCreateManagedWrapper(&fallback));
}

TEST_F(GUIStyleFieldTest, AStateReadsItsBackgroundWhenMadeAndCachesWhatIsSet)
{
    Object& texture = NewTexture();
    ManagedObject* wrapper = GetOrCreateManagedWrapper(&texture);
    Style* style = New_VornaEngine_GUIStyle();
    // Stored in the record before the getter is first called, so the state object has to pick the
    // texture up from the record.
    Record(style).GetState(kGUIStyleOnHover).background = texture.GetInstanceID();
    VornaEngine_GUIStyleState_t* onHover = Call_VornaEngine_GUIStyle_get_onHover(style);
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(onHover->cachedBackground), wrapper);
    VornaEngine_GUIStyleState_t* normal = Call_VornaEngine_GUIStyle_get_normal(style);
    // The setter must change both sides: the id in the record and the cached wrapper. Setting null
    // clears both again, to id 0 and a null cache.
    Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(normal,
                                                                      reinterpret_cast<VornaEngine_Texture2D_t*>(wrapper));
    EXPECT_EQ(Record(style).GetState(kGUIStyleNormal).background, texture.GetInstanceID());
    EXPECT_EQ(reinterpret_cast<ManagedObject*>(normal->cachedBackground), wrapper);
    Call_VornaEngine_GUIStyleState_set_background_VornaEngine_Texture2D(normal, nullptr);
    EXPECT_EQ(Record(style).GetState(kGUIStyleNormal).background, 0);
    EXPECT_EQ(normal->cachedBackground, nullptr);
    // A record naming an object that is no 2D texture reads back as no background.
    Record(style).GetState(kGUIStyleActive).background = NewFont(1, 12).GetInstanceID();
    // The font is a live object with a valid id, so it is the type check that must turn it away
    // and not a failed lookup.
    EXPECT_EQ(Call_VornaEngine_GUIStyle_get_active(style)->cachedBackground, nullptr);
}
