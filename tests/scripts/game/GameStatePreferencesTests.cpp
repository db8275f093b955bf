// The game state's plain preference values: numbers with and without a static copy, flags stored as text
// (written as false on the first read of an empty key, any letter case read back, anything else a format
// error), dates stored as ISO 8601 text (read back in either that or the current culture's form; an empty
// or unreadable key replaced by the game's current time, with a warning) and the language with its
// unwritten fallback.
#include "Classes/TrustedClock.h"
#include "CsvTableFixture.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{

class GameStatePreferencesTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        // A date that cannot be read is replaced by the game clock's time.
        InstallTrustedClockServices();
        CsvTableTest::SetUp();
        for (const char* key : {"SoundOffA", "CounterF", "RollNumber", "UpgradeDoneD", "SettingA", "SettingB", "DateA",
                                "DateB", "DateE", "Language"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str(key));
    }
    // The game clock that a replaced date made.
    void TearDown() override
    {
        game_test::DestroyNamedObject("ClockService");
        CsvTableTest::TearDown();
    }
    static std::string Stored(const char* key) { return Text(Call_VornaEngine_PlayerPrefs_GetString_String(Str(key))); }
    static int32_t StoredInt(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String(Str(key)); }
    static System_DateTime_t Date(int year, int month, int day, int hour, int minute, int second)
    {
        System_DateTime_t date{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&date, year, month, day, hour, minute, second);
        return date;
    }
    static int64_t Ticks(System_DateTime_t date) { return Call_System_DateTime_get_Ticks(&date); }
};

TEST_F(GameStatePreferencesTest, CachedNumbersFollowOtherWritersOfTheirKey)
{
    EXPECT_EQ(Call_Game_GameState_get_PrefsIntA(), 0);
    Call_Game_GameState_set_PrefsIntA_Int32(1);
    EXPECT_EQ(StoredInt("SoundOffA"), 1);
    EXPECT_EQ(Statics_Game_GameState()->s_PrefsIntA, 1);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Str("SoundOffA"), 7);
    EXPECT_EQ(Statics_Game_GameState()->s_PrefsIntA, 1);
    EXPECT_EQ(Call_Game_GameState_get_PrefsIntA(), 7);
    EXPECT_EQ(Statics_Game_GameState()->s_PrefsIntA, 7);

    Call_Game_GameState_set_PrefsCountF_Int32(42);
    EXPECT_EQ(StoredInt("CounterF"), 42);
    EXPECT_EQ(Call_Game_GameState_get_PrefsCountF(), 42);
}

TEST_F(GameStatePreferencesTest, PlainNumbersReadStraightThrough)
{
    EXPECT_EQ(Call_Game_GameState_get_PrefsIntE(), 0);
    Call_Game_GameState_set_PrefsIntE_Int32(4);
    EXPECT_EQ(StoredInt("RollNumber"), 4);
    Call_Game_GameState_set_UpgradeFlagD_Int32(1);
    EXPECT_EQ(StoredInt("UpgradeDoneD"), 1);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Str("UpgradeDoneD"), 0);
    EXPECT_EQ(Call_Game_GameState_get_UpgradeFlagD(), 0);
}

TEST_F(GameStatePreferencesTest, AnUnsetFlagIsWrittenAsFalseOnItsFirstRead)
{
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("SettingA")));
    EXPECT_FALSE(Call_Game_GameState_get_BoolTextA());
    EXPECT_EQ(Stored("SettingA"), "false");
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("SettingB"), Str(""));
    EXPECT_FALSE(Call_Game_GameState_get_BoolTextB());
    EXPECT_EQ(Stored("SettingB"), "false");

    Call_Game_GameState_set_BoolTextA_Boolean(true);
    EXPECT_EQ(Stored("SettingA"), "True");
    EXPECT_TRUE(Call_Game_GameState_get_BoolTextA());
    Call_Game_GameState_set_BoolTextA_Boolean(false);
    EXPECT_EQ(Stored("SettingA"), "False");
}

TEST_F(GameStatePreferencesTest, FlagTextsAreTrueOrFalseInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"True", "true"}, {"FALSE", "false"}, {"  tRuE \t", "true"}, {"\nfalse\r", "false"},
        {"yes", "FormatException"}, {"1", "FormatException"}, {"truex", "FormatException"}, {"t rue", "FormatException"},
    };
    for (const auto& [stored, expected] : cases)
    {
        Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("SettingA"), Str(stored));
        bool value = false;
        const std::string raised = RaisedClass([&] { value = Call_Game_GameState_get_BoolTextA(); });
        EXPECT_EQ(raised.empty() ? (value ? "true" : "false") : raised, expected) << stored;
    }
    EXPECT_FALSE(Call_Game_GameState_ParseFlagText_String(nullptr));
}

TEST_F(GameStatePreferencesTest, DatesAreStoredAsIsoTextWithWholeSeconds)
{
    const System_DateTime_t date = Date(2026, 3, 4, 17, 6, 7);
    Call_Game_GameState_set_StampA_System_DateTime(date);
    EXPECT_EQ(Stored("DateA"), "2026-03-04T17:06:07");
    EXPECT_EQ(Ticks(Call_Game_GameState_get_StampA()), Ticks(date));
    EXPECT_EQ(Ticks(Statics_Game_GameState()->s_StampA), Ticks(date));
    // The current culture's own general form is read too.
    zentu::vm::ManagedString* local = Call_System_Globalization_CultureFormat_FormatDateTime_System_DateTime_String_System_Globalization_CultureInfo(
        Date(2025, 12, 31, 23, 59, 58), Str("G"), nullptr);
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("DateE"), local);
    EXPECT_EQ(Ticks(Call_Game_GameState_get_StampE()), Ticks(Date(2025, 12, 31, 23, 59, 58)));
}

// A save holds either the ISO text or, written before it, the device's own general form: each reads back
// as the day it was written on, under the culture that wrote it, and the ISO text under every culture.
TEST_F(GameStatePreferencesTest, SavedDatesKeepTheirDayInEveryCulture)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    struct Case
    {
        const char* culture;
        const char* stored;
        int month, day;
    };
    const Case cases[] = {
        {"en-GB", "04/03/2026 10:20:30", 3, 4}, {"en-US", "4/3/2026 10:20:30 AM", 4, 3},
        {"de-DE", "04.03.2026 10:20:30", 3, 4}, {"en-GB", "2026-04-03T10:20:30", 4, 3},
        {"en-US", "2026-03-04T10:20:30", 3, 4}, {"de-DE", "2026-03-04T10:20:30", 3, 4},
    };
    for (const Case& c : cases)
    {
        CurrentCultureScope culture(c.culture);
        Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("DateB"), Str(c.stored));
        EXPECT_EQ(Ticks(Call_Game_GameState_get_StampB()), Ticks(Date(2026, c.month, c.day, 10, 20, 30)))
            << c.culture << " " << c.stored;
        // Written again, it is the ISO text whatever the culture.
        Call_Game_GameState_set_StampB_System_DateTime(Date(2026, c.month, c.day, 10, 20, 30));
        EXPECT_EQ(Stored("DateB"), c.month == 3 ? "2026-03-04T10:20:30" : "2026-04-03T10:20:30") << c.culture;
    }
    // An ISO-shaped text that is no date is unreadable, not another culture's reading: the current time
    // replaces it.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("DateB"), Str("2026-13-04T10:20:30"));
    LogCapture log;
    Call_Game_GameState_get_StampB();
    EXPECT_EQ(log.Count("GameState: the saved date \"DateB\" is missing or unreadable (\"2026-13-04T10:20:30\"); "
                        "the current time replaces it."),
              1)
        << log.Text();
    EXPECT_NE(Stored("DateB"), "2026-13-04T10:20:30");
}

// A damaged save would make every reader of the date fail (the title's start among them): an empty,
// unreadable or missing date is replaced by the game's current time, written back, and named in a warning.
TEST_F(GameStatePreferencesTest, AKeyWithoutADateGetsTheCurrentTimeWithAWarning)
{
    const System_DateTime_t date = Date(2024, 2, 29, 1, 2, 3);
    Call_Game_GameState_set_StampA_System_DateTime(date);
    const char* const storedTexts[] = {"", "not a date", nullptr};
    for (const char* stored : storedTexts)
    {
        if (stored != nullptr)
            Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("DateA"), Str(stored));
        else
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(Str("DateA"));
        LogCapture log;
        const int64_t before = Ticks(Call_Game_GameState_GameNow());
        const int64_t read = Ticks(Call_Game_GameState_get_StampA());
        const int64_t after = Ticks(Call_Game_GameState_GameNow());
        EXPECT_LE(before, read);
        EXPECT_LE(read, after);
        EXPECT_EQ(Ticks(Statics_Game_GameState()->s_StampA), read);
        EXPECT_EQ(log.Count(std::string("GameState: the saved date \"DateA\" is missing or unreadable (\"") +
                            (stored != nullptr ? stored : "") + "\"); the current time replaces it."),
                  1)
            << log.Text();
        // Written back in the save's form: the next read finds it, to the second, and says nothing.
        const std::string written = Stored("DateA");
        EXPECT_EQ(written.size(), 19u) << written;
        LogCapture quiet;
        EXPECT_EQ(Ticks(Call_Game_GameState_get_StampA()) / 10000000, read / 10000000);
        EXPECT_EQ(quiet.Count("GameState: the saved date"), 0);
    }
}

TEST_F(GameStatePreferencesTest, WithoutAChoiceTheLanguageIsTheDevicesAndStaysUnwritten)
{
    const std::string device = Text(Call_Game_GameState_get_Language());
    EXPECT_EQ(device, "English");
    EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Call_Game_GameState_get_LanguageKey()));

    Call_Game_GameState_set_Language_String(Str("German"));
    EXPECT_EQ(Stored("Language"), "German");
    EXPECT_EQ(Text(Call_Game_GameState_get_Language()), "German");
    // Another writer of the shared key (the UI toolkit's language choice) is seen by the next read.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("Language"), Str("Japanese"));
    EXPECT_EQ(Text(Call_Game_GameState_get_Language()), "Japanese");
    Call_VornaEngine_PlayerPrefs_SetString_String_String(Str("Language"), Str(""));
    EXPECT_EQ(Text(Call_Game_GameState_get_Language()), device);
}

// The device's language number names the language, and the localisation manager picks that language's
// texts; a language the game has no texts for gets the English ones.
TEST_F(GameStatePreferencesTest, TheDeviceLanguageChoosesTheTexts)
{
    PutShippedTable("texts_en");
    PutShippedTable("texts_de");
    struct Case
    {
        int number;
        const char* language;
        const char* table;
        const char* potion;
    };
    const Case cases[] = {
        {15, "German", "de", "Trank"},
        {10, "English", "en", "Potion"},
        {9, "Dutch", "en", "Potion"},
        {40, "Unknown", "en", "Potion"},
    };
    for (const Case& c : cases)
    {
        GameTestDevice::Language() = c.number;
        EXPECT_EQ(Text(Call_Game_GameState_get_Language()), c.language) << c.number;
        Game_LocalizationManager_t* manager = Call_Game_LocalizationManager_get_Instance();
        Call_Game_LocalizationManager_LoadLanguageTable(manager);
        EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), c.table) << c.number;
        EXPECT_EQ(Text(Call_Game_LocalizationManager_GetText_String(manager, Str("item.potion"))), c.potion) << c.number;
        EXPECT_FALSE(Call_VornaEngine_PlayerPrefs_HasKey_String(Str("Language"))) << c.number;
    }
    // A stored choice wins over the device.
    GameTestDevice::Language() = 15;
    Call_Game_GameState_set_Language_String(Str("English"));
    EXPECT_EQ(Text(Call_Game_GameState_get_Language()), "English");
}

} // namespace
