// The localisation manager: the table a language name selects (and the fallback table for any other name),
// the load on first use, the escape replacement, texts cut at a comma, duplicate keys, and the lookups'
// fallback text with their log lines.
#include "CsvTableFixture.h"

namespace
{

class LocalizationManagerTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        CsvTableTest::SetUp();
        PutShippedTable("texts_en");
        PutShippedTable("texts_de");
    }
    static Game_LocalizationManager_t* Manager() { return Call_Game_LocalizationManager_get_Instance(); }
    static std::string Get(const char* key)
    {
        return Text(Call_Game_LocalizationManager_GetText_String(Manager(), key ? Str(key) : nullptr));
    }
    static void UseLanguage(const char* language)
    {
        Call_Game_GameState_set_Language_String(Str(language));
        Call_Game_LocalizationManager_LoadLanguageTable(Manager());
    }
};

TEST_F(LocalizationManagerTest, EachLanguageReadsItsOwnTable)
{
    UseLanguage("German");
    EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), "de");
    EXPECT_EQ(Get("item.potion"), "Trank");
    EXPECT_EQ(Get("label.items"), "Gegenst\xC3\xA4nde");
    UseLanguage("English");
    EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), "en");
    EXPECT_EQ(Get("item.potion"), "Potion");
    EXPECT_EQ(Text(Call_Game_LocalizationManager_GetTextAlt_String(Manager(), Str("label.items"))), "Items");
}

TEST_F(LocalizationManagerTest, LanguagesTheGameDoesNotOfferGetTheFallbackTable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Korean", "ko"},  {"Japanese", "ja"}, {"ChineseSimplified", "zhs"}, {"ChineseTraditional", "zht"},
        {"English", "en"}, {"German", "de"},   {"French", "fr"},             {"Spanish", "es"},
        {"Italian", "it"}, {"Portuguese", "pt"}, {"Russian", "ru"},          {"Thai", "th"},
        {"Klingon", "en"}, {"german", "en"},   {"", "en"},
    };
    for (const auto& [language, table] : cases)
        EXPECT_EQ(Text(Call_Game_LocalizationManager_TableNameFor_String(Str(language))), table) << language;
    UseLanguage("Klingon");
    EXPECT_EQ(Get("item.ruby_ring"), "Ruby Ring");
}

TEST_F(LocalizationManagerTest, TheFirstLookupLoadsTheCurrentLanguage)
{
    Call_Game_GameState_set_Language_String(Str("German"));
    ASSERT_EQ(Statics_Game_LocalizationManager()->s_Texts, nullptr);
    EXPECT_EQ(Get("item.ruby_ring"), "Rubinring");
    EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), "de");
}

TEST_F(LocalizationManagerTest, EscapesBecomeLineBreaks)
{
    UseLanguage("English");
    EXPECT_EQ(Get("menu.welcome"), "Welcome back!\nYour heroes await.");
}

TEST_F(LocalizationManagerTest, MissingAndEmptyKeysGiveTheFallbackWithTheirLogLines)
{
    UseLanguage("German");
    LogCapture log;
    // A key only the English table has.
    EXPECT_EQ(Get("menu.only_english"), "???");
    EXPECT_EQ(Get("menu.only_english"), "???");
    EXPECT_EQ(log.Count("No text for the key: menu.only_english"), 2);
    EXPECT_EQ(Text(Call_Game_LocalizationManager_get_MissingTextFallback()), "???");
}

TEST_F(LocalizationManagerTest, EmptyKeysNeverTouchTheTable)
{
    Call_Game_GameState_set_Language_String(Str("German"));
    LogCapture log;
    EXPECT_EQ(Get(""), "???");
    EXPECT_EQ(Get(nullptr), "???");
    EXPECT_EQ(log.Count("Text asked for with an empty key: "), 2);
    EXPECT_EQ(Statics_Game_LocalizationManager()->s_Texts, nullptr);
}

TEST_F(LocalizationManagerTest, TextsEndAtTheFirstCommaAndDuplicatesKeepTheFirst)
{
    PutText("tables/texts_fr", "key,text\nhello,Bonjour, monde\nhello,Salut\nbye,Au revoir,extra\n");
    LogCapture log;
    UseLanguage("French");
    EXPECT_EQ(Get("hello"), "Bonjour");
    EXPECT_EQ(Get("bye"), "Au revoir");
    EXPECT_EQ(log.Count("Duplicate text key in table fr: hello"), 1);
}

// A language of the list whose table is not there reads the fallback table (and says so); a short row ends
// the load of a table that is there with what was read.
TEST_F(LocalizationManagerTest, AMissingTableReadsTheFallbackAndAShortRowEndsTheLoadWithWhatWasRead)
{
    {
        LogCapture log;
        EXPECT_EQ(RaisedClass([] { UseLanguage("Thai"); }), "");
        EXPECT_EQ(log.Count("The game has no text table th; it reads the table en instead."), 1);
    }
    EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), "en");
    EXPECT_EQ(Get("item.potion"), "Potion");
    LogCapture quiet;
    PutText("tables/texts_es", "key,text\nuno,Uno\ndos\ntres,Tres\n");
    EXPECT_EQ(RaisedClass([] { UseLanguage("Spanish"); }), "IndexOutOfRangeException");
    EXPECT_EQ(Get("uno"), "Uno");
    EXPECT_EQ(Get("tres"), "???");
}

TEST_F(LocalizationManagerTest, ReloadingStartsFromANewTable)
{
    UseLanguage("English");
    LogCapture log;
    UseLanguage("English");
    EXPECT_EQ(log.Count("Duplicate"), 0);
    EXPECT_EQ(Get("item.potion"), "Potion");
}

// The heroes' default lines (the opening lines and the win line, while no line is set) speak the game's
// language from the shipped tables, and fall back to the fixed English line where a table has no text for them.
TEST_F(LocalizationManagerTest, TheHerosDefaultLinesSpeakTheGamesLanguage)
{
    using Getter = zentu::vm::ManagedString* (*)(const zentu::vm::ZentuMethod*);
    using Setter = void (*)(zentu::vm::ManagedString*, const zentu::vm::ZentuMethod*);
    struct Line
    {
        Getter get;
        Setter set;
        const char* english;
        const char* german;
    };
    const Line lines[] = {
        {Game_GameState_get_HeroWinLine, Game_GameState_set_HeroWinLine_String, "I win this one!",
         "Diese Runde geh\xC3\xB6rt mir!"},
        {Game_GameState_get_HeroIntroLine, Game_GameState_set_HeroIntroLine_String, "Let's settle this!",
         "Bringen wir es zu Ende!"},
        {Game_GameState_get_TimedHeroIntroLine, Game_GameState_set_TimedHeroIntroLine_String,
         "You won't last a minute.", "Du h\xC3\xA4ltst keine Minute durch."},
    };
    for (const Line& line : lines)
    {
        SCOPED_TRACE(line.english);
        UseLanguage("German");
        line.set(nullptr, nullptr);
        EXPECT_EQ(Text(line.get(nullptr)), line.german);
        UseLanguage("English");
        line.set(nullptr, nullptr);
        EXPECT_EQ(Text(line.get(nullptr)), line.english);
        line.set(Str("Next!"), nullptr);
        EXPECT_EQ(Text(line.get(nullptr)), "Next!") << "a set line is the line";
        line.set(nullptr, nullptr);
    }
    // A table without the lines' keys: the fixed lines.
    PutText("tables/texts_de", "key,text\nitem.potion,Trank\n");
    UseLanguage("German");
    for (const Line& line : lines)
    {
        line.set(nullptr, nullptr);
        EXPECT_EQ(Text(line.get(nullptr)), line.english);
        line.set(nullptr, nullptr);
    }
}
} // namespace
