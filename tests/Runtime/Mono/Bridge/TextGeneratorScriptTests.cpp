// The canvas UI text generator from the script API: the native record made by Init and released by
// Dispose_cpp (a second dispose is harmless), the population's arguments reaching the generator in their
// order (colour, scale, line spacing), the counts of a failed population, the lists refilled whole and the arrays
// cut to the counts, and the errors of a generator without its record and of a null list.
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
using Generator = VornaEngine_TextGenerator_t;
using VertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;

CharacterInfo Box(char16_t code, float advance)
{
    CharacterInfo info;
    info.index = code;
    info.width = advance;
    info.vert = Rectf(0.0f, 0.0f, advance, -10.0f);
    return info;
}

class TextGeneratorScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Font();
    }
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        // A static font of size 10: 'A' 10 and 'B' 6 pixels wide, lines 12 high; glyphs scale with the size.
        m_Font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Font->Reset();
        m_Font->m_CharacterRects = {Box(u'A', 10), Box(u'B', 6)};
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = 12;
        m_Font->AwakeAfterLoad(0);
    }
    void TearDown() override
    {
        DeleteObject(m_Font);
        GameObjectScriptTest::TearDown();
    }

    static Generator* NewGenerator()
    {
        auto* generator = reinterpret_cast<Generator*>(
            zentu::vm::ZentuApiObjectNew(ScriptingFindClass("VornaEngine.dll", "VornaEngine", "TextGenerator")));
        return generator;
    }
    bool Populate(Generator* g, const char* text, Font* font, VornaEngine_Color_t color, float scale,
                  float lineSpacing = 1.0f)
    {
        return Call_VornaEngine_TextGenerator_INTERNAL_CALL_Populate_Internal_cpp_VornaEngine_TextGenerator_String_VornaEngine_Font_VornaEngine_ColorRef_Int32_Single_Single_VornaEngine_FontStyle_Boolean_Boolean_Int32_Int32_Int32_Int32_Boolean_VornaEngine_TextAnchor_Single_Single_Single_Single_Boolean(
            g, Str(text), font != nullptr ? Wrap<VornaEngine_Font_t>(font) : nullptr, &color, 10, scale, lineSpacing, 0,
            true, false, 0, 0, 0, 0, false, 0, 100.0f, 50.0f, 0.0f, 1.0f, false);
    }

    Font* m_Font = nullptr;

    // ---- for the TextGeneratorCacheTest tests ----
    VornaEngine_TextGenerationSettings_t Plain() const
    {
        VornaEngine_TextGenerationSettings_t s{};
        s.font = Wrap<VornaEngine_Font_t>(m_Font);
        s.color = VornaEngine_Color_t{1, 1, 1, 1};
        s.lineSpacing = 1;
        s.scaleFactor = 1;
        s.generationExtents = VornaEngine_Vector2_t{100, 50};
        s.pivot = VornaEngine_Vector2_t{0, 1};
        return s;
    }
    static bool Populate(Generator* g, const char* text, const VornaEngine_TextGenerationSettings_t& s)
    {
        return Call_VornaEngine_TextGenerator_Populate_String_VornaEngine_TextGenerationSettings(g, text != nullptr ? Str(text) : nullptr, s);
    }
    // Reads the vertex list, so that a later generation is seen by its flag going back to false.
    static void ReadVertices(Generator* g) { Call_VornaEngine_TextGenerator_get_verts(g); }
};
} // namespace

TEST_F(TextGeneratorScriptTest, PopulationReachesTheGeneratorAndTheReadOutsCopyItsRecords)
{
    ExpectLoggedError("Font size and style overrides are only supported for dynamic fonts");
    Generator* g = NewGenerator();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_TextGenerator_get_vertexCount(g); }), "NullReferenceException: GetRef");
    Call_VornaEngine_TextGenerator_Init(g);

    // "AB" at the font's own size 10: 'A' 10 and 'B' 6 wide from the box's top left; a quad per character
    // and one more, as the layout writes them.
    ASSERT_TRUE(Populate(g, "AB", m_Font, VornaEngine_Color_t{2.0f, -1.0f, 0.5f, 1.0f}, 1.0f));
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_vertexCount(g), 12);
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_characterCount(g), 3);
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_lineCount(g), 1);
    zentu::vm::ManagedArray* characters = Call_VornaEngine_TextGenerator_GetCharactersArray(g);
    ASSERT_EQ(characters->length, 3u);
    const auto* infos = static_cast<const VornaEngine_UICharInfo_t*>(
        zentu::vm::ZentuArrayGetElementAddress(characters, sizeof(VornaEngine_UICharInfo_t), 0));
    EXPECT_FLOAT_EQ(infos[0].cursorPos.x, 0.0f);
    EXPECT_FLOAT_EQ(infos[1].cursorPos.x, 10.0f);
    EXPECT_FLOAT_EQ(infos[2].cursorPos.x, 16.0f);
    EXPECT_FLOAT_EQ(infos[1].charWidth, 6.0f);
    zentu::vm::ManagedArray* vertices = Call_VornaEngine_TextGenerator_GetVerticesArray(g);
    ASSERT_EQ(vertices->length, 12u);
    const auto* first = static_cast<const VornaEngine_UIVertex_t*>(
        zentu::vm::ZentuArrayGetElementAddress(vertices, sizeof(VornaEngine_UIVertex_t), 0));
    // Each channel clamped to 0..1, times 255, plus 0.5, truncated.
    EXPECT_EQ(first->color.r, 255);
    EXPECT_EQ(first->color.g, 0);
    EXPECT_EQ(first->color.b, 128);
    EXPECT_EQ(first->color.a, 255);
    // The second float is the line spacing: lines 12 high twice apart put the second line 24 down.
    ASSERT_TRUE(Populate(g, "A\nB", m_Font, VornaEngine_Color_t{1, 1, 1, 1}, 1.0f, 2.0f));
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_lineCount(g), 2);
    characters = Call_VornaEngine_TextGenerator_GetCharactersArray(g);
    ASSERT_EQ(characters->length, 4u);
    infos = static_cast<const VornaEngine_UICharInfo_t*>(
        zentu::vm::ZentuArrayGetElementAddress(characters, sizeof(VornaEngine_UICharInfo_t), 0));
    EXPECT_FLOAT_EQ(infos[2].cursorPos.y, -24.0f);
    // The first float is the scale factor: the 100 x 50 box becomes 200 x 100 (the static font keeps its size
    // and says so).
    {
        LogCapture log;
        ASSERT_TRUE(Populate(g, "AB", m_Font, VornaEngine_Color_t{1, 1, 1, 1}, 2.0f));
    }
    VornaEngine_Rect_t extents{};
    Call_VornaEngine_TextGenerator_INTERNAL_get_rectExtents_VornaEngine_RectRef(g, &extents);
    EXPECT_NEAR(extents.m_Width, 200.0f, 1e-3f);
    EXPECT_NEAR(extents.m_Height, 100.0f, 1e-3f);
    ASSERT_TRUE(Populate(g, "AB", m_Font, VornaEngine_Color_t{1, 1, 1, 1}, 1.0f));

    // A failed population (no font) answers 0 vertices, while the list still receives the whole record.
    EXPECT_FALSE(Populate(g, "AB", nullptr, VornaEngine_Color_t{1, 1, 1, 1}, 1.0f));
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_vertexCount(g), 0);
    EXPECT_EQ(Call_VornaEngine_TextGenerator_GetVerticesArray(g)->length, 0u);
    VertexList* list = New_System_Collections_Generic_List_1_VornaEngine_UIVertex();
    Call_VornaEngine_TextGenerator_GetVerticesInternal_Object(g, reinterpret_cast<zentu::vm::ManagedObject*>(list));
    EXPECT_EQ(list->_size, 12);
    EXPECT_EQ(list->_version, 1);
    EXPECT_GE(list->_items->length, 12u);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_TextGenerator_GetLinesInternal_Object(g, nullptr); }),
              "ArgumentException: The results list cannot be null");
    // Records go only into a list of their own type.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_TextGenerator_GetLinesInternal_Object(g, reinterpret_cast<zentu::vm::ManagedObject*>(list)); }),
              "ArgumentException: The results list is no List<UILineInfo>");

    Call_VornaEngine_TextGenerator_Dispose_cpp(g);
    Call_VornaEngine_TextGenerator_Dispose_cpp(g);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_TextGenerator_get_lineCount(g); }), "NullReferenceException: GetRef");
}

// ---- The managed generator: its cache, validation and preferred sizes ----

namespace textgeneratorcache
{
using Settings = VornaEngine_TextGenerationSettings_t;

using TextGeneratorCacheTest = TextGeneratorScriptTest;

TEST_F(TextGeneratorCacheTest, EqualTextAndSettingsDoNotGenerateAgain)
{
    Generator* g = New_VornaEngine_TextGenerator();
    const Settings base = Plain();
    ASSERT_TRUE(Populate(g, "AB", base));
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_verts(g)->_size, 12);
    struct Case
    {
        const char* what;
        const char* text;
        void (*change)(Settings&);
        bool generates;
    };
    const std::vector<Case> cases = {
        {"only generateOutOfBounds", "AB", [](Settings& s) { s.generateOutOfBounds = true; }, false},
        {"colours of the same Color32 (0.5 and 0.501 give 127)", "AB",
         [](Settings& s) { s.color = VornaEngine_Color_t{1, 0.501f, 1, 1}; }, false},
        {"a scale factor within Approximately", "AB", [](Settings& s) { s.scaleFactor = 1.0000005f; }, false},
        {"another text", "BA", [](Settings&) {}, true},
        {"another size", "AB", [](Settings& s) { s.fontSize = 12; }, true},
        {"another anchor", "AB", [](Settings& s) { s.textAnchor = 4; }, true},
        {"another pivot", "AB", [](Settings& s) { s.pivot.x = 0.5f; }, true},
    };
    for (const Case& c : cases)
    {
        Settings s = base;
        s.color.g = 0.5f;
        ASSERT_TRUE(Populate(g, "AB", s)) << "back to the base";
        ReadVertices(g);
        c.change(s);
        LogCapture log;
        Populate(g, c.text, s);
        EXPECT_EQ(!g->m_CachedVerts, c.generates) << c.what;
    }
    ReadVertices(g);
    Call_VornaEngine_TextGenerator_Invalidate(g);
    Populate(g, "AB", base);
    Populate(g, "AB", base);
    EXPECT_FALSE(g->m_CachedVerts) << "Invalidate forces one generation";
    Call_VornaEngine_TextGenerator_Dispose(g);
}

TEST_F(TextGeneratorCacheTest, AStaticFontDropsTheOverridesWithWarningsButTheCacheKeepsThem)
{
    Generator* g = New_VornaEngine_TextGenerator();
    Settings s = Plain();
    s.fontSize = 14;
    s.bestFit = true;
    s.bestFitMinSize = 5;
    s.bestFitMaxSize = 20;
    {
        LogCapture log;
        ASSERT_TRUE(Populate(g, "AB", s));
        EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
        EXPECT_TRUE(log.Contains("dynamic fonts")) << log.Text();
    }
    EXPECT_EQ(g->lastSettings.fontSize, 14);
    EXPECT_TRUE(g->lastSettings.bestFit);
    Call_VornaEngine_TextGenerator_Dispose(g);
}

TEST_F(TextGeneratorCacheTest, PreferredSizesAndVisibleCharacters)
{
    Generator* g = New_VornaEngine_TextGenerator();
    const Settings s = Plain();
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_characterCountVisible(g), 0) << "nothing generated";
    EXPECT_FLOAT_EQ(Call_VornaEngine_TextGenerator_GetPreferredWidth_String_VornaEngine_TextGenerationSettings(g, Str("AB"), s), 16)
        << "'A' 10 and 'B' 6 wide without the box's limit";
    ReadVertices(g);
    Populate(g, "AB", s);
    EXPECT_FALSE(g->m_CachedVerts) << "the preferred size's settings differ from the caller's";
    EXPECT_NEAR(Call_VornaEngine_TextGenerator_get_rectExtents(g).m_Width, 100, 1e-3f) << "the box again";
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_characterCountVisible(g), 2) << "12 vertices: (12 - 4) / 4";
    Populate(g, "A", s);
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_characterCountVisible(g), 1);
    Populate(g, "", s);
    EXPECT_EQ(Call_VornaEngine_TextGenerator_get_characterCountVisible(g), 0);
    EXPECT_FLOAT_EQ(Call_VornaEngine_TextGenerator_GetPreferredHeight_String_VornaEngine_TextGenerationSettings(g, Str("A\nB"), s), 24)
        << "two lines 12 high";
    Call_VornaEngine_TextGenerator_Dispose(g);
}
} // namespace textgeneratorcache

// A generator made for n characters has room for n + 1 quads' vertices, n + 1 character records and 20 lines
// before it generates; the parameterless one is made for 50.
TEST_F(TextGeneratorScriptTest, ListsStartWithRoomForTheExpectedCharacters)
{
    struct Row
    {
        int32_t characters; // -1: the parameterless constructor
        int32_t vertices, records, lines;
    } rows[] = {{-1, 204, 51, 20}, {0, 4, 1, 20}, {9, 40, 10, 20}};
    for (const Row& row : rows)
    {
        Generator* g = NewGenerator();
        if (row.characters < 0)
            Call_VornaEngine_TextGenerator_ctor(g);
        else
            Call_VornaEngine_TextGenerator_ctor_Int32(g, row.characters);
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Capacity(g->m_Verts), row.vertices)
            << row.characters;
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UICharInfo_get_Capacity(g->m_Characters),
                  row.records)
            << row.characters;
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UILineInfo_get_Capacity(g->m_Lines), row.lines)
            << row.characters;
        EXPECT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(g->m_Verts), 0);
        Call_VornaEngine_TextGenerator_Dispose(g);
    }
}

// The vertex record's defaults, set once by its class initialiser: white, the tangent (1, 0, 0, -1), and the
// vertex at the origin facing -z with zero texture coordinates.
TEST_F(TextGeneratorScriptTest, TheVertexRecordsDefaults)
{
    const VornaEngine_UIVertex_t& v = Statics_VornaEngine_UIVertex()->simpleVert;
    EXPECT_EQ(std::vector<float>({v.position.x, v.position.y, v.position.z}), std::vector<float>({0, 0, 0}));
    EXPECT_EQ(std::vector<float>({v.normal.x, v.normal.y, v.normal.z}), std::vector<float>({0, 0, -1}));
    EXPECT_EQ(std::vector<int>({v.color.r, v.color.g, v.color.b, v.color.a}), std::vector<int>({255, 255, 255, 255}));
    EXPECT_EQ(std::vector<float>({v.uv0.x, v.uv0.y, v.uv1.x, v.uv1.y}), std::vector<float>({0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>({v.tangent.x, v.tangent.y, v.tangent.z, v.tangent.w}),
              std::vector<float>({1, 0, 0, -1}));
    EXPECT_EQ(sizeof(VornaEngine_UIVertex_t), 60u) << "the record the engine copies";
}
