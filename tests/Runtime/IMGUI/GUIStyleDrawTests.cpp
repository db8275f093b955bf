// GUI styles drawn and measured over a static font whose advances and line spacing the tests know: the
// state each flag combination draws, what reaches the two drawing primitives (background rectangles grown
// by the overflow with the borders, text and image placed by alignment and image position, clipping,
// culling, disabled alpha), and CalcSize, CalcHeight and CalcMinMaxWidth by sums of advances and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{
// One record per call to the texture primitive. Backgrounds and content images both land here in
// drawing order, so a count of one also shows that the other kind was not drawn.
struct DrawnTexture
{
    Rectf rect;
    int32_t texture;
    ColorRGBAf color;
    RectOffset border;
};
// Keeps the placed rectangle, the final colour and the width of the text mesh's bounds. The style
// passed to the primitive is not recorded.
struct DrawnText
{
    Rectf rect;
    ColorRGBAf color;
    float width;
};
// These lists sit at namespace scope because the recorder's lambdas capture nothing. They grow
// with each draw until Begin clears them, so a test that draws twice without Begin counts both
// draws together.
std::vector<DrawnTexture> gTextures;
std::vector<DrawnText> gTexts;

// Takes the place of real drawing: the first function receives textured rectangles, the second
// text. The two are told apart by position, so their order must match the fields of
// GUIDrawBackend.
const GUIDrawBackend kRecorder = {
    [](const Rectf& rect, int32_t texture, const ColorRGBAf& color, const RectOffset& border)
    { gTextures.push_back({rect, texture, color, border}); },
    [](const GUIStyle&, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf& color)
    { gTexts.push_back({rect, color, entry.bounds.width}); },
};

// The length is passed explicitly and counts UTF-16 code units, so an empty literal gives a length
// of 0 and no terminator is relied on.
UTF16String Text(const std::u16string& text)
{
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()));
}

// Describes one glyph whose width serves both as its advance and as the width of its quad. Every
// glyph gets the same uv rectangle, because the tests look at sizes and positions and not at
// pixels.
CharacterInfo Advance(char16_t code, float width)
{
    CharacterInfo info;
    info.index = code;
    info.width = width;
    info.vert = Rectf(0.0f, 0.0f, width, -10.0f);
    info.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
    return info;
}

// The advances differ so that a sum shows which glyphs were counted: "AB" is 16 and "A BA" is 10 +
// 4 + 6 + 10 = 30. The line spacing of 12 differs from the font size of 10, so using one for the
// other would fail.
constexpr float kA = 10.0f, kB = 6.0f, kSpace = 4.0f, kLine = 12.0f;

// Compares field by field with non-fatal checks, so a misplaced rectangle reports each wrong field
// at once, labelled with the caller's text.
void ExpectRect(const Rectf& r, const Rectf& want, const std::string& what)
{
    EXPECT_FLOAT_EQ(r.x, want.x) << what;
    EXPECT_FLOAT_EQ(r.y, want.y) << what;
    EXPECT_FLOAT_EQ(r.width, want.width) << what;
    EXPECT_FLOAT_EQ(r.height, want.height) << what;
}

// The classes a static font and its text meshes need, and objects made and deleted through the registry.
class StyleObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The graphics caps are a global, so they are copied before the test runs and written back
        // in TearDown to keep one test's changes out of the next.
        m_SavedCaps = gGraphicsCaps;
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                     RegisterClass_Mesh, RegisterClass_Texture, RegisterClass_Texture2D, RegisterClass_Font})
            .Build();
    }
    void TearDown() override
    {
        // Cached text meshes go first, while the objects and the class registry still exist.
        // Objects are deleted next and the registry is torn down after them, so no object outlives
        // its class.
        CachedTextMesh::Flush();
        // Deletion runs against the order of creation, so objects made later, which may refer to
        // earlier ones, go first.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Objects.clear();
        ClassRegistryBuilder::Teardown();
        gGraphicsCaps = m_SavedCaps;
    }

    // Creates an object by the class id of T, which is what makes the static_cast at the end
    // valid. The object is listed for deletion before Reset runs, and callers do any further
    // setup, such as AwakeAfterLoad for the font.
    template <class T>
    T* Make()
    {
        Object* object = CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        m_Objects.push_back(object);
        object->Reset();
        return static_cast<T*>(object);
    }

    // Owns what Make returns. Tests and derived fixtures hold plain pointers and must not delete
    // them, or TearDown would delete them a second time.
    std::vector<Object*> m_Objects;
    GraphicsCaps m_SavedCaps;
};

// Adds a font with known metrics, three textures, a GUI state and the recording backend, so a
// style's draw calls can be compared with numbers worked out by hand.
class GUIStyleDrawTest : public StyleObjectsTest
{
protected:
    void SetUp() override
    {
        // The base class must run first, since Make needs the registered classes.
        StyleObjectsTest::SetUp();
        m_Time = Make<TimeManager>();
        // The table holds a plain pointer to an object owned by m_Objects, so TearDown clears the
        // entry before the base class deletes the object.
        SetManagerInTable(kTimeManager, m_Time);
        m_Font = Make<Font>();
        // Only these three characters have rectangles, so texts that are drawn or measured must be
        // built from A, B and space for the expected sums to hold.
        m_Font->m_CharacterRects = {Advance(u'A', kA), Advance(u'B', kB), Advance(u' ', kSpace)};
        m_Font->AwakeAfterLoad(0);
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = kLine;
        // The styles in these tests name no font of their own and so measure and draw with this
        // default.
        SetGUIStyleDefaultFont(m_Font->GetInstanceID());
        m_Background = MakeTexture(8, 8);
        m_Hover = MakeTexture(8, 8);
        m_Image = MakeTexture(64, 64);
        CreateGUIState();
        SetGUIDrawBackend(&kRecorder);
        gTextures.clear();
        gTexts.clear();
        // Starts with the mouse far from every control. This needs the GUI state created above,
        // because Begin fetches it.
        Begin(Vector2f(-100, -100));
    }
    void TearDown() override
    {
        // The backend and the hot control are reset before the GUI state is destroyed, and the
        // default font is unset before the base class deletes the font it refers to.
        SetGUIDrawBackend(nullptr);
        GetGUIState().SetHotControl(0);
        DestroyGUIState();
        SetGUIStyleDefaultFont(0);
        SetManagerInTable(kTimeManager, nullptr);
        StyleObjectsTest::TearDown();
    }

    Texture2D* MakeTexture(int w, int h)
    {
        Texture2D* texture = Make<Texture2D>();
        // A non-fatal check is required here, because a gtest ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(texture->InitTexture(w, h, kTexFormatRGBA32, 0u, 1, 0));
        return texture;
    }

    // A repaint with the mouse at `mouse`, the clip stack at its root or inside `area`.
    void Begin(Vector2f mouse, const Rectf* area = nullptr)
    {
        // Restarts only the event, the clip stack and the recorded draws. Tints, the enabled flag
        // and the hot control keep their values, so a test that changes them carries them across a
        // later Begin.
        GUIState& state = GetGUIState();
        GUIEvent& event = state.GetCurrentEvent();
        event.type = 7;
        event.mousePosition = mouse;
        state.m_ClipStack.BeginOnGUI(event);
        if (area != nullptr)
            state.m_ClipStack.Push(event, *area, Vector2f(0, 0), Vector2f(0, 0), false);
        gTextures.clear();
        gTexts.clear();
    }

    // An image id of 0 means no image, which makes a text-only content the default.
    GUIContentData Content(const std::u16string& text, int32_t image = 0)
    {
        GUIContentData content;
        content.text = Text(text);
        content.image = image;
        return content;
    }

    TimeManager* m_Time = nullptr;
    Font* m_Font = nullptr;
    Texture2D* m_Background = nullptr;
    Texture2D* m_Hover = nullptr;
    Texture2D* m_Image = nullptr;
};

TEST_F(GUIStyleDrawTest, TheStateDrawnForEachFlagCombination)
{
    GUIStyle style;
    const int32_t bg = m_Background->GetInstanceID(), hv = m_Hover->GetInstanceID();
    const int32_t ac = MakeTexture(2, 2)->GetInstanceID(), fo = MakeTexture(2, 2)->GetInstanceID();
    const int32_t on = MakeTexture(2, 2)->GetInstanceID(), onHover = MakeTexture(2, 2)->GetInstanceID();
    style.GetState(kGUIStyleNormal).background = bg;
    style.GetState(kGUIStyleHover).background = hv;
    style.GetState(kGUIStyleActive).background = ac;
    style.GetState(kGUIStyleOnNormal).background = on;
    style.GetState(kGUIStyleOnHover).background = onHover;
    // Copied after the shared looks are set, so the two styles differ in the focused background
    // alone and any difference in the results comes from it.
    GUIStyle focused = style;
    focused.GetState(kGUIStyleFocused).background = fo;
    GUIStyle bare;
    bare.GetState(kGUIStyleNormal).background = bg;
    bare.GetState(kGUIStyleHover).textColor = ColorRGBAf(1, 0, 0, 1); // a colour but no background
    struct Case
    {
        // The flags stand in the argument order of GetStateToDraw. The expected value is a
        // background id, so each look under test needs a texture of its own.
        const GUIStyle* style;
        bool enabled, hover, active, on, focus;
        int32_t drawn;
    };
    // The rows fix the precedence: pressed beats focused, focused beats hovered, and pressed
    // counts only together with hover. A look without a background is passed over for the next
    // one, as when on, hovered and pressed falls back to the on-hover look.
    const Case cases[] = {
        {&style, true, false, false, false, false, bg},
        {&style, true, true, false, false, false, hv},
        {&style, true, true, true, false, false, ac},
        {&style, true, false, true, false, false, bg},  // pressed but not hovered
        {&style, true, false, false, false, true, hv},  // focus without a focused look: the hover look
        {&focused, true, true, false, false, true, fo},
        {&focused, true, true, true, false, true, ac},
        {&style, false, true, true, false, false, bg},  // disabled: normal
        {&style, true, false, false, true, false, on},
        {&style, true, true, false, true, false, onHover},
        {&style, true, true, true, true, false, onHover}, // no on-active look
        {&style, false, true, false, true, false, on},
        {&bare, true, true, false, false, false, bg},
        {&bare, true, true, false, true, false, bg},    // on without an on-normal look: normal
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.style->GetStateToDraw(c.enabled, c.hover, c.active, c.on, c.focus).background, c.drawn)
            << "enabled " << c.enabled << " hover " << c.hover << " active " << c.active << " on " << c.on
            << " focus " << c.focus;
}

TEST_F(GUIStyleDrawTest, BackgroundsGrowByTheOverflowAndCarryTheBordersAndTints)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).background = m_Background->GetInstanceID();
    // The offsets are ordered left, right, top, bottom. Four different values make a swapped side
    // show up in the expected rectangle.
    style.GetOffset(kGUIStyleOverflow) = RectOffset{1, 2, 3, 4};
    style.GetOffset(kGUIStyleBorder) = RectOffset{5, 6, 7, 8};
    GUIState& state = GetGUIState();
    state.m_Color = ColorRGBAf(0.5f, 1.0f, 1.0f, 1.0f);
    state.m_BackgroundColor = ColorRGBAf(1.0f, 0.5f, 1.0f, 0.8f);
    // Rectangles snap to whole pixels: (10.4, 20.6) to (60.9, 40.2) -> (10, 21) to (61, 40).
    style.Draw(state, Rectf(10.4f, 20.6f, 50.5f, 19.6f), Content(u""), false, false, false, false);
    ASSERT_EQ(gTextures.size(), 1u);
    // Snapping gives a width of 61 - 10 = 51 and a height of 40 - 21 = 19. The overflow moves the
    // origin by left 1 and top 3 and adds 1 + 2 and 3 + 4 to the size, giving (9, 18, 54, 26).
    ExpectRect(gTextures[0].rect, Rectf(10 - 1, 21 - 3, 51 + 3, 19 + 7), "grown background");
    EXPECT_EQ(gTextures[0].border, (RectOffset{5, 6, 7, 8}));
    // The two tints multiply per channel: 0.5 * 1, 1 * 0.5, 1 * 1 and 1 * 0.8.
    EXPECT_EQ(gTextures[0].color, ColorRGBAf(0.5f, 0.5f, 1.0f, 0.8f));
    EXPECT_TRUE(gTexts.empty());

    // Disabled, hovered and pressed: the normal look at half alpha, text in the normal colour halved.
    style.GetState(kGUIStyleHover).background = m_Hover->GetInstanceID();
    style.GetState(kGUIStyleNormal).textColor = ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f);
    state.m_Enabled = 0;
    state.m_BackgroundColor = ColorRGBAf(1, 1, 1, 1);
    // Clears the first draw's record, without which the count of one below would fail. The GUI
    // colour (0.5, 1, 1, 1) set earlier stays in force.
    Begin(Vector2f(15, 25));
    style.Draw(state, Rectf(10, 20, 50, 20), Content(u"AB"), true, true, false, false);
    ASSERT_EQ(gTextures.size(), 1u);
    EXPECT_EQ(gTextures[0].texture, m_Background->GetInstanceID());
    EXPECT_FLOAT_EQ(gTextures[0].color.a, 0.5f);
    ASSERT_EQ(gTexts.size(), 1u);
    EXPECT_EQ(gTexts[0].color, ColorRGBAf(0.0f, 0.0f, 1.0f, 0.5f)) << "normal text colour times the GUI colour (0.5, 1, 1), alpha halved";
}

TEST_F(GUIStyleDrawTest, ANullContentWarnsAndDrawsOnlyTheBackground)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).background = m_Background->GetInstanceID();
    // Text and an image are supplied just before the null content is asked for. If any of them
    // carried over, the draw below would record a text or a second texture.
    GUIContentData::FromTexts(Text(u"AB"), Text(u"tip"), m_Image->GetInstanceID());
    // Created after the call above, so the count covers only the warning from FromNull.
    LogCapture log;
    const GUIContentData& none = GUIContentData::FromNull();
    EXPECT_EQ(log.Count("GUIContent is null. Use GUIContent.none."), 1);
    // The null content is the shared object itself and not a temporary, so the reference is still
    // valid when it is drawn.
    EXPECT_EQ(&none, &GUIContentData::Shared());
    style.Draw(GetGUIState(), Rectf(0, 0, 40, 20), none, false, false, false, false);
    ASSERT_EQ(gTextures.size(), 1u);
    EXPECT_EQ(gTextures[0].texture, m_Background->GetInstanceID());
    EXPECT_TRUE(gTexts.empty());
    // A content naming no loaded object carries no image.
    EXPECT_EQ(GUIContentData::FromTexts(Text(u"A"), Text(u""), 987654).image, 0);
}

TEST_F(GUIStyleDrawTest, HoverWithOnlyATextColourDrawsTheNormalColour)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).textColor = ColorRGBAf(0, 1, 0, 1);
    // A text colour alone does not make a hover look: without a background the whole state falls
    // back to normal, including its colour.
    style.GetState(kGUIStyleHover).textColor = ColorRGBAf(1, 0, 0, 1);
    style.Draw(GetGUIState(), Rectf(0, 0, 100, 20), Content(u"A"), true, false, false, false);
    ASSERT_EQ(gTexts.size(), 1u);
    EXPECT_EQ(gTexts[0].color, ColorRGBAf(0, 1, 0, 1));
}

TEST_F(GUIStyleDrawTest, TextAndImagePlacementByAlignmentAndImagePosition)
{
    // Text "AB": 16 wide and one line high. Padding 2, 4, 3, 5 inside (10, 20, 100, 40):
    // the padded rectangle is (12, 23, 94, 32).
    const float tw = kA + kB, th = kLine;
    const Rectf padded(12, 23, 94, 32);
    // A rectangle of zero width means that this part must not be drawn at all.
    struct Case
    {
        int alignment;
        int imagePosition;
        bool image;
        Rectf text;
        Rectf imageRect;
    };
    // The nine alignments form a grid read row by row: a % 3 picks left, centre or right and a / 3
    // picks top, middle or bottom.
    const float fx[3] = {0.0f, 0.5f, 1.0f};
    // Shares out the free room by the factor and rounds to a whole pixel. For alignment 4, x is 12
    // + 0.5 * (94 - 16) = 51 and y is 23 + 0.5 * (32 - 12) = 33.
    auto place = [&](float total, float room, float f, float origin) { return std::floor(origin + f * (room - total) + 0.5f); };
    std::vector<Case> cases;
    for (int a = 0; a < 9; ++a)
    {
        const float x = place(tw, padded.width, fx[a % 3], padded.x);
        const float y = place(th, padded.height, fx[a / 3], padded.y);
        cases.push_back({a, 3, false, Rectf(x, y, tw, th), Rectf()});
    }
    // Image left: the 64 x 64 image fits the 32-pixel height (scale 0.5) and the text sits one pixel right.
    {
        // The centred total is 32 + 16 = 48 and leaves out the one-pixel gap. The image starts at
        // 12 + 0.5 * (94 - 48) = 35, and the text at 35 + 32 + 1 = 68.
        const float iw = 32, total = iw + tw;
        const float x = place(total, padded.width, 0.5f, padded.x), y = place(32, padded.height, 0.5f, padded.y);
        cases.push_back({4, 0, true, Rectf(x + iw + 1, y + (32 - th) / 2, tw, th), Rectf(x, y, 32, 32)});
    }
    // Image above: scale min(94 / 64, (32 - 12) / 64) = 20/64; the image is 20 x 20, the text below it.
    {
        // The wider of text and image sets the block's width, here 20, and the narrower is centred
        // in it. The image lands at (12, 23) and the text at (14, 43).
        const float total = tw > 20 ? tw : 20;
        const float x = place(total, padded.width, 0.0f, padded.x), y = padded.y;
        cases.push_back({0, 1, true, Rectf(std::floor(x + (total - tw) / 2 + 0.5f), y + 20, tw, th),
                         Rectf(std::floor(x + (total - 20) / 2 + 0.5f), y, 20, 20)});
    }
    // Image only: no text drawn.
    cases.push_back({8, 2, true, Rectf(), Rectf(106 - 32, 23, 32, 32)});
    for (const Case& c : cases)
    {
        GUIStyle style;
        style.m_Alignment = c.alignment;
        style.m_ImagePosition = c.imagePosition;
        style.GetOffset(kGUIStylePadding) = RectOffset{2, 4, 3, 5};
        Begin(Vector2f(-100, -100));
        style.Draw(GetGUIState(), Rectf(10, 20, 100, 40), Content(u"AB", c.image ? m_Image->GetInstanceID() : 0),
                   false, false, false, false);
        const std::string what = "alignment " + std::to_string(c.alignment) + " image position " +
                                 std::to_string(c.imagePosition);
        if (c.text.width > 0)
        {
            // Fatal on purpose, since the next line indexes the vector and must not run when
            // nothing was recorded.
            ASSERT_EQ(gTexts.size(), 1u) << what;
            ExpectRect(gTexts[0].rect, c.text, what + " text");
        }
        else
            EXPECT_TRUE(gTexts.empty()) << what;
        if (c.imageRect.width > 0)
        {
            ASSERT_EQ(gTextures.size(), 1u) << what;
            ExpectRect(gTextures[0].rect, c.imageRect, what + " image");
            EXPECT_EQ(gTextures[0].texture, m_Image->GetInstanceID());
        }
        else
            EXPECT_TRUE(gTextures.empty()) << what;
    }
}

TEST_F(GUIStyleDrawTest, CullingClippingAndFixedSizes)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).background = m_Background->GetInstanceID();
    // The area lies away from the origin, so coordinates wrongly taken as absolute would give
    // different culling results.
    const Rectf area(100, 100, 50, 50);
    struct Case
    {
        Rectf rect;
        bool drawn;
    };
    // Local coordinates of the area: visible (0, 0, 50, 50).
    const Case cases[] = {
        {Rectf(0, -30, 20, 20), false}, // entirely above
        {Rectf(0, 60, 20, 20), false},  // entirely below
        {Rectf(-40, 10, 20, 20), true}, // entirely left: still drawn (the mask hides it)
        {Rectf(70, 10, 20, 20), true},
        {Rectf(0, -20, 20, 20), true},  // touching the top edge
    };
    // Only the vertical position decides whether a control is culled. A rectangle from -20 to 0
    // merely touches the visible range 0 to 50 and still counts as drawn.
    for (const Case& c : cases)
    {
        Begin(Vector2f(0, 0), &area);
        style.Draw(GetGUIState(), c.rect, Content(u"A"), false, false, false, false);
        EXPECT_EQ(!gTextures.empty(), c.drawn) << c.rect.x << ", " << c.rect.y;
    }

    // Clipping on, text wider than its padded room and the room outside the visible area: nothing but
    // the background; inside it, the text is drawn.
    GUIStyle clip;
    clip.m_TextClipping = 1;
    Begin(Vector2f(0, 0), &area);
    // The text is 40 wide in a room of 10, and the room begins at x = 60, past the area's right
    // edge at 50.
    clip.Draw(GetGUIState(), Rectf(60, 0, 10, 20), Content(u"AAAA"), false, false, false, false);
    EXPECT_TRUE(gTexts.empty());
    // No Begin comes between the two draws. The list was just found empty, so the single text
    // recorded is from this call.
    clip.Draw(GetGUIState(), Rectf(10, 0, 10, 20), Content(u"AAAA"), false, false, false, false);
    EXPECT_EQ(gTexts.size(), 1u);

    // A fixed width of 100 wins over the rectangle and the content.
    GUIStyle fixed;
    fixed.m_FixedWidth = 100;
    fixed.GetState(kGUIStyleNormal).background = m_Background->GetInstanceID();
    Begin(Vector2f(0, 0));
    fixed.Draw(GetGUIState(), Rectf(5, 5, 30, 20), Content(u"AB"), false, false, false, false);
    ASSERT_EQ(gTextures.size(), 1u);
    EXPECT_FLOAT_EQ(gTextures[0].rect.width, 100.0f);
    // The content "ABABAB" is 48 wide, yet the fixed width replaces it, and both the minimum and
    // the maximum width below follow suit.
    EXPECT_FLOAT_EQ(fixed.CalcSize(Content(u"ABABAB")).x, 100.0f);
    float minWidth = 0, maxWidth = 0;
    fixed.CalcMinMaxWidth(Content(u"AB"), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 100.0f);
    EXPECT_EQ(maxWidth, 100.0f);
}

TEST_F(GUIStyleDrawTest, MeasuringBySumsOfAdvancesAndLines)
{
    GUIStyle style;
    style.GetOffset(kGUIStylePadding) = RectOffset{2, 4, 3, 5};
    // The padding summed per axis: 2 + 4 across and 3 + 5 down. "AB" therefore measures 16 + 6 =
    // 22 by 12 + 8 = 20.
    const float ph = 6, pv = 8;
    EXPECT_EQ(style.CalcSize(Content(u"AB")), Vector2f(kA + kB + ph, kLine + pv));
    EXPECT_EQ(style.CalcSize(Content(u"A BA")), Vector2f(kA + kSpace + kB + kA + ph, kLine + pv));
    EXPECT_EQ(style.CalcSize(Content(u"")), Vector2f(ph, kLine + pv)) << "an empty content is one line high";
    EXPECT_FLOAT_EQ(style.GetLineHeight(), kLine);
    // Image left and above of the 64 x 64 image.
    EXPECT_EQ(style.CalcSize(Content(u"AB", m_Image->GetInstanceID())), Vector2f(kA + kB + 64 + ph, 64 + pv));
    // With the image above, the width is the larger of 16 and 64 and the heights add up: 70 by 12
    // + 64 + 8 = 84. Measuring uses the image's full size, unlike drawing, which scales it to fit.
    style.m_ImagePosition = 1;
    EXPECT_EQ(style.CalcSize(Content(u"AB", m_Image->GetInstanceID())), Vector2f(64 + ph, kLine + 64 + pv));
    style.m_ImagePosition = 2;
    EXPECT_EQ(style.CalcSize(Content(u"AB", m_Image->GetInstanceID())), Vector2f(64 + ph, 64 + pv));
    // Text only: the image is ignored although the content carries one, so the size is the same as
    // without it.
    style.m_ImagePosition = 3;
    EXPECT_EQ(style.CalcSize(Content(u"AB", m_Image->GetInstanceID())), Vector2f(kA + kB + ph, kLine + pv));

    // Heights for a width: wrapped at 20 pixels "AB AB" takes two lines.
    GUIStyle wrap;
    // "AB AB" is 16 + 4 + 16 = 36 wide, so it breaks at the space for a width of 20 and stays on
    // one line for 200. A fixed height then overrides the line count.
    wrap.m_WordWrap = true;
    EXPECT_FLOAT_EQ(wrap.CalcHeight(Content(u"AB AB"), 20), 2 * kLine);
    EXPECT_FLOAT_EQ(wrap.CalcHeight(Content(u"AB AB"), 200), kLine);
    wrap.m_FixedHeight = 33;
    EXPECT_FLOAT_EQ(wrap.CalcHeight(Content(u"AB AB"), 20), 33);

    // Minimum and maximum widths: the unwrapped width, the minimum at most 32 with wrapping.
    GUIStyle widths;
    float minWidth = 0, maxWidth = 0;
    widths.CalcMinMaxWidth(Content(u"ABABA"), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(maxWidth, 3 * kA + 2 * kB);
    EXPECT_FLOAT_EQ(minWidth, 3 * kA + 2 * kB);
    // The text is 42 wide. Wrapping lowers the minimum to 32 but leaves the maximum alone, and the
    // image's 64 is added to both, giving 96 and 106.
    widths.m_WordWrap = true;
    widths.CalcMinMaxWidth(Content(u"ABABA", m_Image->GetInstanceID()), minWidth, maxWidth);
    EXPECT_FLOAT_EQ(maxWidth, 3 * kA + 2 * kB + 64);
    EXPECT_FLOAT_EQ(minWidth, 32 + 64);
}

TEST_F(GUIStyleDrawTest, ControlIDsDrawHoverOnlyWhileTheMouseIsInsideTheClip)
{
    GUIStyle style;
    style.GetState(kGUIStyleNormal).background = m_Background->GetInstanceID();
    style.GetState(kGUIStyleHover).background = m_Hover->GetInstanceID();
    GUIState& state = GetGUIState();
    // The area is smaller than the 100 by 100 control drawn in it, so a mouse at x = 70 is over
    // the control but outside the clip.
    const Rectf area(0, 0, 50, 50);
    // Inside the control and the clip: hover, and the GUI has the mouse.
    Begin(Vector2f(10, 10), &area);
    // Cleared before each draw that checks it, so the value read afterwards comes from that draw
    // alone.
    state.m_MouseUsed = 0;
    style.DrawWithControlID(state, Rectf(0, 0, 100, 100), Content(u""), 5, false);
    EXPECT_EQ(gTextures.at(0).texture, m_Hover->GetInstanceID());
    EXPECT_EQ(state.m_MouseUsed, 1);
    // Inside the control's rectangle but outside the clip area.
    Begin(Vector2f(70, 10), &area);
    state.m_MouseUsed = 0;
    style.DrawWithControlID(state, Rectf(0, 0, 100, 100), Content(u""), 5, false);
    EXPECT_EQ(gTextures.at(0).texture, m_Background->GetInstanceID());
    EXPECT_EQ(state.m_MouseUsed, 0);
    // Another control is hot: no hover.
    Begin(Vector2f(10, 10), &area);
    // The control drawn has id 5, so a hot id of 9 belongs to some other control and suppresses
    // hover even with the mouse inside.
    state.SetHotControl(9);
    style.DrawWithControlID(state, Rectf(0, 0, 100, 100), Content(u""), 5, false);
    EXPECT_EQ(gTextures.at(0).texture, m_Background->GetInstanceID());
    // Hover switched off globally (a window covers the mouse).
    state.SetHotControl(0);
    // The hot control is released first, so only this flag can be what stops the hover look.
    state.GetGlobalState().hoverEnabled = false;
    Begin(Vector2f(10, 10), &area);
    style.DrawWithControlID(state, Rectf(0, 0, 100, 100), Content(u""), 5, false);
    EXPECT_EQ(gTextures.at(0).texture, m_Background->GetInstanceID());
    // Set back by hand, because TearDown resets the hot control but not this flag.
    state.GetGlobalState().hoverEnabled = true;
}
} // namespace
