// The toolkit's localization on the sample data's language texts (content/languages): the key-value
// reader by a table of lines, languages loaded by asset name with the choice kept in the preferences, the
// first asset when nothing matches, the key-suffix and missing-key lookups, the instance made on demand,
// and a language switch that relabels every localized label under the UI roots, fills an input field's
// placeholder and renames a localized sprite, applied once per language.
#include <string>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Input/InputManager.h"
#include "UILanguageFixture.h"
#include "UIToolkitFixture.h"
#include "tests/support/TestFolders.h"

namespace ui_test
{
namespace
{

using Loc = Game_Localization_t;
using Dict = System_Collections_Generic_Dictionary_2_String_String_t;

class UILocalizationTest : public WithLanguages<UIToolkitTest>
{
protected:
    void RegisterExtraClasses() override
    {
        WithLanguages::RegisterExtraClasses();
        RegisterClass_InputManager();
    }
    void SetUp() override
    {
        EmptySave::Use();
        UIToolkitTest::SetUp();
        // An input field's placeholder reads the keyboard's composition string.
        m_Input = static_cast<InputManager*>(CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
    }
    void TearDown() override
    {
        WithLanguages::TearDown();
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
    }
    // A language of the sample data, as the content builder ships it.
    VornaEngine_TextAsset_t* Shipped(const std::string& language)
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/languages/" + language + ".txt")) << language;
        return Language(language, text);
    }
    static std::string Get(Loc* loc, const char* key) { return Text(Call_Game_Localization_Get_String(loc, Str(key))); }
    static std::string Lookup(Dict* d, const char* key)
    {
        zentu::vm::ManagedString* v = nullptr;
        return Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(d, Str(key), &v) ? Text(v) : "<none>";
    }

    InputManager* m_Input = nullptr;
};

TEST_F(UILocalizationTest, TheReaderSkipsControlCharactersBlankAndMalformedLinesAndSplitsAtTheFirstEquals)
{
    auto* reader = New_Game_LineReader_VornaEngine_TextAsset(Language("x", "\tone\r\n\r\n  two \nlast"));
    std::vector<std::string> lines;
    while (zentu::vm::ManagedString* line = Call_Game_LineReader_ReadLine(reader))
        lines.push_back(Text(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "  two ", "last"})) << "leading tabs dropped, leading spaces kept";
    EXPECT_FALSE(Call_Game_LineReader_get_canRead(reader));

    Dict* d = Call_Game_LineReader_ReadDictionary(New_Game_LineReader_VornaEngine_TextAsset(
        Language("y", "a=b=c\r\n=b\nc=\n// k = comment\n\x01\x02\n key = two\\nlines \nnone\nd=1\nd=2\n")));
    EXPECT_EQ(Call_System_Collections_Generic_Dictionary_2_String_String_get_Count(d), 3);
    EXPECT_EQ(Lookup(d, "a"), "b=c");
    EXPECT_EQ(Lookup(d, "key"), "two\nlines") << "trimmed, the escape made a line break";
    EXPECT_EQ(Lookup(d, "d"), "2") << "a later duplicate wins";
    EXPECT_EQ(Lookup(d, "c"), "<none>");
    EXPECT_EQ(Lookup(d, "// k"), "<none>");
    // No bytes at all: nothing to read.
    auto* empty = New_Game_LineReader_ByteArray(nullptr);
    EXPECT_EQ(Call_Game_LineReader_ReadLine(empty), nullptr);
}

TEST_F(UILocalizationTest, TheSampleLanguagesLoadByNameTheChoiceIsRememberedAndMissingKeysComeBackAsKeys)
{
    Loc* loc = NewLocalization({Shipped("English"), Shipped("Deutsch")});
    EXPECT_EQ(Statics_Game_Localization()->current, loc);
    EXPECT_EQ(Text(Call_Game_Localization_get_language(loc)), "English") << "the default language";
    EXPECT_EQ(Get(loc, "Start"), "Start");
    EXPECT_EQ(Get(loc, "Prompt"), "Tap to start") << "the key with the suffix is looked up first";
    EXPECT_EQ(Get(loc, "Greeting"), "Welcome back,\nhero!");
    EXPECT_EQ(Get(loc, "No Such Key"), "No Such Key");

    Call_Game_Localization_set_language_String(loc, Str("Deutsch"));
    EXPECT_EQ(Get(loc, "Start"), "Spielen");
    EXPECT_EQ(Get(loc, "Sound Volume"), "Lautst\xC3\xA4rke");
    EXPECT_EQ(Text(Call_VornaEngine_PlayerPrefs_GetString_String(Str("Mivu Language"))), "Deutsch");

    // A language without an asset: the table is emptied, the choice forgotten, the language name kept.
    Call_Game_Localization_set_language_String(loc, Str("Klingon"));
    EXPECT_EQ(Get(loc, "Start"), "Start");
    EXPECT_EQ(Text(Call_Game_Localization_get_language(loc)), "Deutsch");
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("Mivu Language")));
}

TEST_F(UILocalizationTest, AStoredChoiceWinsAtWakeAndWithoutAMatchTheFirstAssetIsLoaded)
{
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("Mivu Language"), Str("Deutsch"));
    Loc* loc = NewLocalization({Shipped("English"), Shipped("Deutsch")});
    EXPECT_EQ(Get(loc, "Options"), "Optionen");
    Statics_Game_Localization()->current = nullptr; // as if that one were gone

    // No stored choice, the default "English" not among the assets: the first one.
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("Mivu Language"));
    loc = NewLocalization({Language("Français", "Start = Jouer\n"), Shipped("Deutsch")});
    EXPECT_EQ(Text(Call_Game_Localization_get_language(loc)), "Français");
    EXPECT_EQ(Get(loc, "Start"), "Jouer");

    // A second instance gives way to the live one.
    Loc* extra = NewLocalization({Shipped("English")});
    Frame();
    EXPECT_EQ(Statics_Game_Localization()->current, loc);
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(extra)) << "destroyed at the end of the frame";
}

TEST_F(UILocalizationTest, TheStaticLookupMakesTheInstanceOnFirstUse)
{
    EXPECT_FALSE(Call_Game_Localization_get_exists());
    EXPECT_EQ(Text(Call_Game_Localization_Localize_String(Str("Title"))), "Title") << "no languages: the key";
    EXPECT_TRUE(Call_Game_Localization_get_exists());
    EXPECT_NE(Call_VornaEngine_GameObject_Find_String(Str("Localization")), nullptr);
}

TEST_F(UILocalizationTest, ASwitchOfLanguageRelabelsEveryLocalizedLabelUnderTheRootsOnce)
{
    Loc* loc = NewLocalization({Shipped("English"), Shipped("Deutsch")});
    GameObject& root = Child(nullptr);
    Add<Game_Root_t>(root, "Root");
    Add<Game_Panel_t>(root, "Panel");
    auto label = [&](const char* designText, const char* key) {
        auto* l = Add<Game_UILabel_t>(Child(&root), "UILabel");
        Call_Game_UILabel_set_text_String(l, Str(designText));
        auto* localize = Add<Game_Localize_t>(ObjectOf(l), "Localize");
        if (key != nullptr)
            localize->key = Str(key);
        return l;
    };
    auto* start = label("Start", nullptr);    // its design-time text is its key
    auto* options = label("xx", "Options");
    auto* empty = label("", nullptr);         // no key at all
    // A label inside an input field gets the text as the field's placeholder.
    GameObject& field = Child(&root);
    auto* fieldLabel = Add<Game_UILabel_t>(Child(&field), "UILabel");
    auto* input = Add<Game_UIInput_t>(field, "UIInput");
    input->label = fieldLabel;
    Add<Game_Localize_t>(ObjectOf(fieldLabel), "Localize")->key = Str("Player Name");
    Frame();
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(start)), "Start");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(options)), "Options");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(empty)), "");
    EXPECT_EQ(Text(Call_Game_UIInput_get_placeholderText(input)), "Enter your name");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(fieldLabel)), "Enter your name") << "shown while the field is empty";
    EXPECT_EQ(Text(Call_Game_UIInput_get_value(input)), "<null>") << "not its value: none was set";

    Call_Game_Localization_set_language_String(loc, Str("Deutsch"));
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(start)), "Spielen");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(options)), "Optionen");
    EXPECT_EQ(Text(Call_Game_UIInput_get_placeholderText(input)), "Dein Name");
    EXPECT_EQ(Text(Statics_Game_Localization()->current->activeLanguage), "Deutsch");

    // The same language announced again applies nothing: a hand-set text stays.
    Call_Game_UILabel_set_text_String(options, Str("changed"));
    Call_Game_Root_Broadcast_String_Object(Str("OnLocalize"), reinterpret_cast<zentu::vm::ManagedObject*>(loc));
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(options)), "changed");

    // A disabled one misses the change and catches up when enabled again.
    auto* localizeStart = reinterpret_cast<Game_Localize_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(start)),
        tween::TypeObject(zentu::gen::kType_Game_Localize)));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(localizeStart), false);
    Call_Game_Localization_set_language_String(loc, Str("English"));
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(start)), "Spielen");
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(options)), "Options");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(localizeStart), true);
    EXPECT_EQ(Text(Call_Game_UILabel_get_text(start)), "Start");
}

} // namespace
} // namespace ui_test
