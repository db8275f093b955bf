// The font from the script API over the engine's Font: glyph queries of a static font (case mapping,
// kerning, the override error) and of a dynamic font's sized and styled glyphs, the font's names, size and
// material, and the texture-rebuild notification reaching the scripts' event handlers and the font's own
// callback, in that order.
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LiveObjects.h"

namespace
{
using Info = VornaEngine_CharacterInfo_t;
using FontRef = VornaEngine_Font_t;

constexpr char kOverrideError[] = "Font size and style overrides are only supported for dynamic fonts.";

CharacterInfo Glyph(uint32_t index, Rectf uv, Rectf vert, float width, bool flipped, int32_t size = 0,
                    int32_t style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.uv = uv;
    info.vert = vert;
    info.width = width;
    info.flipped = flipped;
    info.size = size;
    info.style = style;
    return info;
}

class FontScriptTest : public GameObjectScriptTest
{
protected:
    // As the start-up of a program that carries the engine assembly does.
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        RegisterModuleScriptCalls();
    }
    void RegisterExtraClasses() override
    {
        GameObjectScriptTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Font();
        RegisterClass_Material();
    }
    void TearDown() override
    {
        for (auto it = m_Fonts.rbegin(); it != m_Fonts.rend(); ++it)
            if (IsLiveObject(*it))
                DeleteObject(*it);
        m_Fonts.clear();
        Statics_VornaEngine_Font()->s_TextureRebuilt = nullptr;
        GameObjectScriptTest::TearDown();
    }

    Font& NewFont(const char* name)
    {
        auto* font = static_cast<Font*>(
            CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        font->Reset();
        font->SetName(name);
        m_Fonts.push_back(font);
        return *font;
    }
    // A static font of size 12 with the lower-case mapping and kerning 1.5: 'q' (flipped) and 'a'.
    Font& PixelFont()
    {
        Font& font = NewFont("Pixel");
        font.m_FontSize = 12;
        font.m_Kerning = 1.5f;
        font.m_ConvertCase = 2;
        font.m_CharacterRects = {
            Glyph('q', Rectf(0.5f, 0.25f, 0.125f, 0.25f), Rectf(1.0f, -9.0f, 6.0f, -8.0f), 7.0f, true),
            Glyph('a', Rectf(0.0f, 0.0f, 0.25f, 0.5f), Rectf(0.0f, -10.0f, 8.0f, -10.0f), 9.0f, false)};
        font.RebuildCharacterLookup();
        return font;
    }
    // A dynamic font of size 16 whose texture holds 'A' at its own size, 'A' at 24 plain and italic, and a
    // CJK glyph (index 256 or more: the sorted lookup).
    Font& DynamicFont()
    {
        Font& font = NewFont("Dynamic");
        font.m_ConvertCase = Font::kDynamicConvertCase;
        font.m_FontSize = 16;
        const Rectf uv(0.0f, 0.5f, 0.0625f, -0.0625f);
        font.m_CharacterRects = {Glyph('A', uv, Rectf(0.0f, -12.0f, 10.0f, -12.0f), 10.0f, false),
                                 Glyph('A', uv, Rectf(0.0f, -18.0f, 15.0f, -18.0f), 15.0f, false, 24, 0),
                                 Glyph('A', uv, Rectf(1.0f, -18.0f, 15.0f, -18.0f), 16.0f, false, 24, 2),
                                 Glyph(0x4E2D, uv, Rectf(0.0f, -14.0f, 16.0f, -16.0f), 16.0f, false)};
        font.RebuildCharacterLookup();
        return font;
    }
    static FontRef* Script(Font& font) { return Wrap<FontRef>(&font); }

    // What GetCharacterInfo answered, and the record it filled (a marked record when it filled nothing).
    struct Answer
    {
        bool found;
        Info info;
    };
    static Answer Query(Font& font, char16_t ch, int32_t size, int32_t style)
    {
        Answer answer{};
        answer.info.index = -7;
        answer.found = Call_VornaEngine_Font_GetCharacterInfo_Char_VornaEngine_CharacterInfoRef_Int32_VornaEngine_FontStyle(
            Script(font), ch, &answer.info, size, style);
        return answer;
    }
    static std::vector<float> Floats(const VornaEngine_Rect_t& r) { return {r.m_XMin, r.m_YMin, r.m_Width, r.m_Height}; }

    static System_Action_1_VornaEngine_Font_t* Handler(uint32_t token)
    {
        return New_System_Action_1_VornaEngine_Font_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)));
    }
    static void AddHandler(uint32_t token) { Call_VornaEngine_Font_add_textureRebuilt_System_Action_1_VornaEngine_Font(Handler(token)); }

    // The class of what the call raised (the text before the message).
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }

    std::vector<Font*> m_Fonts;
};

TEST_F(FontScriptTest, StaticGlyphsAnswerThroughTheCaseMappingWithKerning)
{
    Font& font = PixelFont();
    struct Case
    {
        const char* what;
        char16_t ch;
        int32_t size;
        int32_t style;
        bool found;
        std::vector<float> uv;
        std::vector<float> vert;
        float width;
        bool flipped;
        bool overrideError;
    };
    const std::vector<float> qUV{0.5f, 0.25f, 0.125f, 0.25f}, qVert{1.0f, -9.0f, 6.0f, -8.0f};
    const std::vector<float> aUV{0.0f, 0.0f, 0.25f, 0.5f}, aVert{0.0f, -10.0f, 8.0f, -10.0f};
    const Case cases[] = {
        {"own glyph", u'q', 0, 0, true, qUV, qVert, 10.5f, true, false},
        {"upper case maps to lower", u'Q', 0, 0, true, qUV, qVert, 10.5f, true, false},
        {"only the low byte is mapped (321 is 'A')", u'\u0141', 0, 0, true, aUV, aVert, 13.5f, false, false},
        {"the font's own size is no override", u'a', 12, 0, true, aUV, aVert, 13.5f, false, false},
        {"a size override falls back to the plain glyph", u'a', 20, 0, true, aUV, aVert, 13.5f, false, true},
        {"a style override falls back to the plain glyph", u'q', 0, 1, true, qUV, qVert, 10.5f, true, true},
        {"absent glyph", u'z', 0, 0, false, {}, {}, 0.0f, false, false},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        const Answer answer = Query(font, c.ch, c.size, c.style);
        EXPECT_EQ(answer.found, c.found) << c.what;
        EXPECT_EQ(log.Contains(kOverrideError), c.overrideError) << c.what;
        if (!c.found)
        {
            EXPECT_EQ(answer.info.index, -7) << c.what << ": nothing is written for an absent glyph";
            continue;
        }
        // The record names the character, size and style as asked.
        EXPECT_EQ(answer.info.index, static_cast<int32_t>(c.ch)) << c.what;
        EXPECT_EQ(answer.info.size, c.size) << c.what;
        EXPECT_EQ(answer.info.style, c.style) << c.what;
        EXPECT_EQ(Floats(answer.info.uv), c.uv) << c.what;
        EXPECT_EQ(Floats(answer.info.vert), c.vert) << c.what;
        EXPECT_FLOAT_EQ(answer.info.width, c.width) << c.what;
        EXPECT_EQ(answer.info.flipped, c.flipped) << c.what;
    }
    // Finding a glyph stamps its record with the frame, which the texture rebuild keeps glyphs by.
    m_Time->AdvanceFrame();
    Query(font, u'a', 0, 0);
    EXPECT_EQ(font.m_CharacterRects[1].lastUsedFrame, m_Time->GetFrameCount());
    EXPECT_NE(font.m_CharacterRects[0].lastUsedFrame, m_Time->GetFrameCount());

    EXPECT_TRUE(Call_VornaEngine_Font_HasCharacter_Char(Script(font), u'A'));
    EXPECT_FALSE(Call_VornaEngine_Font_HasCharacter_Char(Script(font), u'z'));
    EXPECT_FALSE(Call_VornaEngine_Font_get_dynamic(Script(font)));
    EXPECT_EQ(Call_VornaEngine_Font_get_fontSize(Script(font)), 12);
}

TEST_F(FontScriptTest, DynamicGlyphsAreFoundBySizeAndStyle)
{
    Font& font = DynamicFont();
    struct Case
    {
        const char* what;
        char16_t ch;
        int32_t size;
        int32_t style;
        bool found;
        float width;
        float vertX;
    };
    const Case cases[] = {
        {"own size", u'A', 0, 0, true, 10.0f, 0.0f},
        {"the font's size stands for its own", u'A', 16, 0, true, 10.0f, 0.0f},
        {"another size", u'A', 24, 0, true, 15.0f, 0.0f},
        {"another size, italic", u'A', 24, 2, true, 16.0f, 1.0f},
        {"a style not rendered", u'A', 24, 1, false, 0.0f, 0.0f},
        {"a size not rendered", u'A', 30, 0, false, 0.0f, 0.0f},
        {"a glyph of the sorted lookup", u'\u4E2D', 0, 0, true, 16.0f, 0.0f},
        {"a character not rendered", u'B', 0, 0, false, 0.0f, 0.0f},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        const Answer answer = Query(font, c.ch, c.size, c.style);
        EXPECT_EQ(answer.found, c.found) << c.what;
        if (!c.found)
            continue;
        EXPECT_FLOAT_EQ(answer.info.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(answer.info.vert.m_XMin, c.vertX) << c.what;
        EXPECT_EQ(answer.info.size, c.size) << c.what;
        EXPECT_EQ(answer.info.style, c.style) << c.what;
    }
    EXPECT_FALSE(log.Contains(kOverrideError));
    // A dynamic font has every printable character, rendered or not; control characters never.
    EXPECT_TRUE(Call_VornaEngine_Font_HasCharacter_Char(Script(font), u'B'));
    EXPECT_TRUE(Call_VornaEngine_Font_HasCharacter_Char(Script(font), u' '));
    EXPECT_FALSE(Call_VornaEngine_Font_HasCharacter_Char(Script(font), u'\x1f'));
    EXPECT_TRUE(Call_VornaEngine_Font_get_dynamic(Script(font)));
    EXPECT_EQ(Call_VornaEngine_Font_get_fontSize(Script(font)), 16);
}

TEST_F(FontScriptTest, FontNamesComeAsANewArrayInOrder)
{
    Font& font = NewFont("Names");
    font.m_FontNames = {"Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"};
    zentu::vm::ManagedArray* first = Call_VornaEngine_Font_get_fontNames(Script(font));
    zentu::vm::ManagedArray* second = Call_VornaEngine_Font_get_fontNames(Script(font));
    ASSERT_EQ(zentu::vm::ZentuApiArrayLength(first), 3u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsArrayOf(first, zentu::gen::kType_System_String));
    std::vector<std::string> names;
    for (int32_t i = 0; i < 3; ++i)
        names.push_back(Text(*static_cast<zentu::vm::ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(first, sizeof(void*), i))));
    EXPECT_EQ(names, (std::vector<std::string>{"Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"}));

    Font& unnamed = NewFont("Unnamed");
    zentu::vm::ManagedArray* none = Call_VornaEngine_Font_get_fontNames(Script(unnamed));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(none), 0u);
}

// The material is the material the font's reference names, or null when it names nothing, a destroyed
// one or an object that is no material.
TEST_F(FontScriptTest, TheMaterialIsTheReferencedMaterialOrNull)
{
    Font& font = NewFont("Textured");
    EXPECT_EQ(Call_VornaEngine_Font_get_material(Script(font)), nullptr);
    Font& notAMaterial = NewFont("Not a material");
    font.m_DefaultMaterial.SetInstanceID(notAMaterial.GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_Font_get_material(Script(font)), nullptr);
    Object* material = CreateObjectOfClass(Material::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    material->Reset();
    font.m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    EXPECT_EQ(ID(Call_VornaEngine_Font_get_material(Script(font))), material->GetInstanceID());
    DeleteObject(material);
    EXPECT_EQ(Call_VornaEngine_Font_get_material(Script(font)), nullptr);
}

// The request reaches the glyph cache: a static font has nothing to render and keeps its glyphs; a
// dynamic font without a texture cannot set one up and starts from an empty glyph table.
TEST_F(FontScriptTest, RequestingCharactersReachesTheGlyphCache)
{
    Font& pixel = PixelFont();
    Call_VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(Script(pixel), Str("qa"), 0, 0);
    EXPECT_EQ(pixel.m_CharacterRects.size(), 2u);
    EXPECT_TRUE(Query(pixel, u'q', 0, 0).found);

    Font& dynamic = DynamicFont();
    Call_VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(Script(dynamic), nullptr, 24, 0);
    EXPECT_TRUE(dynamic.m_CharacterRects.empty());
    EXPECT_FALSE(Query(dynamic, u'A', 0, 0).found);
}

TEST_F(FontScriptTest, CallsOnADestroyedFontRaise)
{
    Font& font = NewFont("Gone");
    FontRef* wrapper = Script(font);
    DeleteObject(&font);
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_Font_get_fontSize(wrapper); })), "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_Font_HasCharacter_Char(wrapper, u'a'); })),
              "NullReferenceException");
}

// A rebuilt texture tells the event's handlers, in the order they were added, then the font's own callback;
// a removed handler hears nothing more.
TEST_F(FontScriptTest, ATextureRebuildTellsTheHandlersThenTheFontsCallback)
{
    Font& font = NewFont("Rebuilt");
    Font& other = NewFont("Other");
    AddHandler(zentu::gen::kToken_Scripts_FontRebuildWatcher_First_VornaEngine_Font);
    AddHandler(zentu::gen::kToken_Scripts_FontRebuildWatcher_Second_VornaEngine_Font);
    Call_VornaEngine_Font_set_textureRebuildCallback_VornaEngine_Font_FontTextureRebuildCallback(
        Script(font), New_VornaEngine_Font_FontTextureRebuildCallback_Object_IntPtr(
                          nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                                       zentu::gen::kToken_Scripts_FontRebuildWatcher_Callback))));

    ScriptCallRecord().clear();
    font.InvokeTextureRebuiltCallback();
    EXPECT_EQ(TakeCalls(), (Calls{"first Rebuilt", "second Rebuilt", "callback"}));
    // The other font has no callback of its own: only the handlers hear of it.
    other.InvokeTextureRebuiltCallback();
    EXPECT_EQ(TakeCalls(), (Calls{"first Other", "second Other"}));

    Call_VornaEngine_Font_remove_textureRebuilt_System_Action_1_VornaEngine_Font(
        Handler(zentu::gen::kToken_Scripts_FontRebuildWatcher_First_VornaEngine_Font));
    font.InvokeTextureRebuiltCallback();
    EXPECT_EQ(TakeCalls(), (Calls{"second Rebuilt", "callback"}));
}

// The scripts hear of a rebuilt texture only through the registration of the modules' script sides.
TEST_F(FontScriptTest, TheRegistrationConnectsTheRebuildToTheScripts)
{
    Font& font = NewFont("Plain");
    AddHandler(zentu::gen::kToken_Scripts_FontRebuildWatcher_First_VornaEngine_Font);
    SetFontTextureRebuiltCall(nullptr);
    ScriptCallRecord().clear();
    font.InvokeTextureRebuiltCallback();
    EXPECT_EQ(TakeCalls(), Calls{});
    RegisterModuleScriptCalls();
    font.InvokeTextureRebuiltCallback();
    EXPECT_EQ(TakeCalls(), Calls{"first Plain"});
}

// A handler that throws is logged against the font and does not reach the engine; a null font reaches the
// handlers and raises only where its callback is read.
TEST_F(FontScriptTest, AThrowingHandlerIsLoggedAndANullFontRaisesAfterTheHandlers)
{
    Font& font = NewFont("Fragile");
    AddHandler(zentu::gen::kToken_Scripts_FontRebuildWatcher_Throwing_VornaEngine_Font);
    {
        LogCapture log;
        ScriptCallRecord().clear();
        font.InvokeTextureRebuiltCallback();
        EXPECT_EQ(TakeCalls(), Calls{"throwing Fragile"});
        EXPECT_TRUE(log.Contains("the watcher refuses"));
    }
    Statics_VornaEngine_Font()->s_TextureRebuilt = nullptr;
    AddHandler(zentu::gen::kToken_Scripts_FontRebuildWatcher_First_VornaEngine_Font);
    ScriptCallRecord().clear();
    EXPECT_EQ(Kind(Raised([] { Call_VornaEngine_Font_InvokeTextureRebuilt_Internal_VornaEngine_Font(nullptr); })),
              "NullReferenceException");
    EXPECT_EQ(TakeCalls(), Calls{"first null"});
}

// With no device the glyphs go into the texture's own pixels.
class FontTextureScriptTest : public FontScriptTest
{
protected:
    void SetUp() override
    {
        FontScriptTest::SetUp();
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        gGraphicsCaps.updateFontTextureOnCpu = true;
    }
    void TearDown() override
    {
        FontScriptTest::TearDown();
        if (m_Texture != nullptr)
            DeleteObject(m_Texture);
        gGraphicsCaps = m_SavedCaps;
    }
    // A dynamic font of size 16 over Liberation Sans (the curated system fonts) with its own texture.
    Font& SansFont()
    {
        Font& font = NewFont("Sans");
        font.m_ConvertCase = Font::kDynamicConvertCase;
        font.m_FontSize = 16;
        font.m_FontNames = {"Liberation Sans"};
        m_Texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Texture->Reset();
        font.m_Texture.SetInstanceID(m_Texture->GetInstanceID());
        font.AwakeAfterLoad(0);
        return font;
    }
    static const CharacterInfo* Record(const Font& font, char16_t code, int32_t size, int32_t style)
    {
        for (const CharacterInfo& info : font.m_CharacterRects)
            if (info.index == code && info.size == size && info.style == style)
                return &info;
        return nullptr;
    }

    Texture2D* m_Texture = nullptr;
    GraphicsCaps m_SavedCaps;
};

// The script's request renders its characters at the size and style it names, and the glyph query finds
// exactly those.
TEST_F(FontTextureScriptTest, RequestedCharactersAreRenderedAtTheirSizeAndStyle)
{
    Font& font = SansFont();
    Call_VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(Script(font), Str("Hi"), 20, 1);
    ASSERT_EQ(font.m_CharacterRects.size(), 2u);
    const CharacterInfo* h = Record(font, u'H', 20, 1);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(Record(font, u'i', 20, 1), nullptr);

    const Answer bold = Query(font, u'H', 20, 1);
    ASSERT_TRUE(bold.found);
    EXPECT_EQ(Floats(bold.info.uv), (std::vector<float>{h->uv.x, h->uv.y, h->uv.width, h->uv.height}));
    EXPECT_LT(bold.info.uv.m_Height, 0.0f) << "dynamic glyphs lie upside down in the texture";
    EXPECT_FLOAT_EQ(bold.info.width, h->width);
    EXPECT_GT(bold.info.width, 0.0f);
    EXPECT_FALSE(Query(font, u'H', 20, 0).found) << "not rendered plain";
    EXPECT_FALSE(Query(font, u'H', 16, 1).found) << "not rendered at the font's own size";
    // The font's own size is asked for as 0 and stored as 0.
    Call_VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(Script(font), Str("H"), 0, 0);
    EXPECT_NE(Record(font, u'H', 0, 0), nullptr);
    EXPECT_TRUE(Query(font, u'H', 16, 0).found);
}

} // namespace
