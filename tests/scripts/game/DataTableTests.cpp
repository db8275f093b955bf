// The data tables' own records on the shipped tables (content/tables) and on small texts: the item table's
// localised names and short rows, the option ranges, the enemy level's 64-bit bases, the player level
// clamp, empty skill texts, the pick table's count and the reward pool's missing rows.
#include "CsvTableFixture.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{

class DataTableTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        CsvTableTest::SetUp();
        // The item table takes its names from the current language while it loads, so the language
        // has to be fixed before a test calls its first Load.
        Call_Game_GameState_set_Language_String(Str("English"));
    }
};

TEST_F(DataTableTest, ItemsTakeTheirNamesFromTheCurrentLanguage)
{
    PutShippedTable("texts_en");
    PutShippedTable("texts_de");
    PutShippedTable("items");
    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    // The names are looked up during this load, so the texts have to be in place before it; for
    // English the test makes no language load of its own.
    ASSERT_EQ(Raised([&] { Call_Game_ItemTable_Load(items); }), "");
    const Game_ItemRecord_t sword = Call_Game_ItemTable_GetRecord_Int32(items, 2);
    EXPECT_EQ(Text(sword.name), "Long Sword");
    EXPECT_EQ(sword.optionCount, 3);
    EXPECT_EQ(sword.tier, 2);
    EXPECT_EQ(sword.grade, 2);
    EXPECT_EQ(sword.spriteNumber, 103); // the water stone's id, its element
    EXPECT_EQ(sword.value6, 2.25f);
    EXPECT_EQ(sword.categoryCode, 2);
    EXPECT_EQ(sword.tableKind, 1);
    EXPECT_EQ(sword.valuePerTier, 55);
    EXPECT_EQ(sword.valuePerLevel, 18);
    EXPECT_EQ(Text(sword.icon), "icon_sword_2");
    EXPECT_EQ(Text(sword.text17), "weapons");
    EXPECT_EQ(Text(sword.text23), "none");
    EXPECT_EQ(sword.panelNumber, 6);
    EXPECT_EQ(Text(sword.text25), "x");
    EXPECT_EQ(Text(Call_Game_ItemTable_GetRecord_Int32(items, 202).text17), "");

    // A language change shows in the names once the item table is loaded again.
    Call_Game_GameState_set_Language_String(Str("German"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    // Neither the new language nor its loaded texts reach the record: it holds the name that was
    // found when the item table was loaded.
    EXPECT_EQ(Text(Call_Game_ItemTable_GetRecord_Int32(items, 2).name), "Long Sword");
    Call_Game_ItemTable_Load(items);
    EXPECT_EQ(Text(Call_Game_ItemTable_GetRecord_Int32(items, 2).name), "Langschwert");
}

TEST_F(DataTableTest, AMissingItemHasNoCategoryAndNoTier)
{
    PutShippedTable("texts_en");
    PutShippedTable("items");
    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    Call_Game_ItemTable_Load(items);
    const Game_ItemRecord_t missing = Call_Game_ItemTable_GetRecord_Int32(items, 555);
    EXPECT_EQ(missing.itemId, 0);
    EXPECT_EQ(missing.categoryCode, 0);
    EXPECT_EQ(missing.tier, 0);
    EXPECT_EQ(missing.name, nullptr);
}

TEST_F(DataTableTest, AShortItemRowStopsTheLoadAndUnknownNamesGetTheFallback)
{
    PutShippedTable("texts_en");
    // Twenty-six columns, with the name key as the eighth. Row 101 has a key without a text, row
    // 103 an empty key.
    const std::string full = "101,2,1,1,0,3,1.5,item.no_such_name,0,0,0,1,1,40,0,12,icon,a,b,c,d,e,f,g,5,x";
    const std::string empty = "103,2,1,1,0,3,1.5,,0,0,0,1,1,40,0,12,icon,a,b,c,d,e,f,g,5,x";
    // 25 columns: the last one is missing.
    const std::string shortRow = "102,2,1,1,0,3,1.5,item.potion,0,0,0,1,1,40,0,12,icon,a,b,c,d,e,f,g,5";
    // The short row stands last because the load ends there and keeps the rows before it; placed
    // first, it would leave the table empty.
    PutText("tables/items", "header\n" + full + "\n" + empty + "\n" + shortRow + "\n");
    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    // The lines are logged while the table loads, so the capture has to begin before that.
    LogCapture log;
    EXPECT_EQ(RaisedClass([&] { Call_Game_ItemTable_Load(items); }), "IndexOutOfRangeException");
    EXPECT_EQ(Text(Call_Game_ItemTable_GetRecord_Int32(items, 101).name), "???");
    EXPECT_EQ(Text(Call_Game_ItemTable_GetRecord_Int32(items, 103).name), "???");
    EXPECT_EQ(Call_Game_ItemTable_GetRecord_Int32(items, 2).itemId, 0);
    // One line, although the name is read again after the load: GetRecord returns the stored name
    // and does not look the key up a second time.
    EXPECT_EQ(log.Count("No text for the key: item.no_such_name"), 1);
    EXPECT_EQ(log.Count("Text asked for with an empty key: "), 1);
}

TEST_F(DataTableTest, OptionRangesFollowTheirColumnLayouts)
{
    PutShippedTable("item_options2");
    PutShippedTable("item_options3");
    PutShippedTable("item_options4");
    Game_ItemOptionTable2_t* two = Call_Game_ItemOptionTable2_get_Instance();
    Game_ItemOptionTable3_t* three = Call_Game_ItemOptionTable3_get_Instance();
    Game_ItemOptionTable4_t* four = Call_Game_ItemOptionTable4_get_Instance();
    Call_Game_ItemOptionTable2_Load(two);
    Call_Game_ItemOptionTable3_Load(three);
    Call_Game_ItemOptionTable4_Load(four);

    // The checks take fields from several places in each record, since a column read one place off
    // would shift the values after it.
    const Game_ItemOptionRecord2_t r2 = Call_Game_ItemOptionTable2_GetRecord_Int32(two, 2);
    EXPECT_EQ(r2.tier, 2);
    EXPECT_EQ(r2.min1, 10);
    EXPECT_EQ(r2.max4, 45);
    EXPECT_EQ(r2.floatMin1, 1.5f);
    // 0.1 has no exact float, so the equality needs the parser to arrive at the same nearest float
    // as the compiler does for the literal.
    EXPECT_EQ(r2.floatMax5, 0.1f);
    const Game_ItemOptionRecord3_t r3 = Call_Game_ItemOptionTable3_GetRecord_Int32(three, 3);
    EXPECT_EQ(r3.max1, 24);
    EXPECT_EQ(r3.floatMin1, 2.25f);
    EXPECT_EQ(r3.floatMax5, 2.0f);
    const Game_ItemOptionRecord4_t r4 = Call_Game_ItemOptionTable4_GetRecord_Int32(four, 2);
    EXPECT_EQ(r4.max4, 18);
    EXPECT_EQ(r4.floatMin1, 1.5f);
    EXPECT_EQ(r4.floatMax4, 5.0f);
    EXPECT_EQ(r4.min5, 30);
    EXPECT_EQ(r4.max11, 43);
    EXPECT_EQ(r4.floatMin5, 0.25f);
    EXPECT_EQ(r4.floatMax5, 0.5f);
    EXPECT_EQ(Call_Game_ItemOptionTable4_GetRecord_Int32(four, 9).tier, 0);
}

TEST_F(DataTableTest, FloatColumnsParseNarrowAndRefuseWhatIsNoFloat)
{
    // Blanks around a number and exponents are accepted. 1e39 fits a double but exceeds the
    // largest float, about 3.4e38, so it raises an error instead of being stored as infinity. An
    // empty column is an error too, and not 0.
    const struct
    {
        const char* column;
        float value;
        const char* raised;
    } cases[] = {
        {"1.5", 1.5f, ""},        {" -2.25 ", -2.25f, ""}, {"1e3", 1000.0f, ""},
        {"1e39", 0, "OverflowException"}, {"abc", 0, "FormatException"}, {"", 0, "FormatException"},
    };
    for (const auto& c : cases)
    {
        // Column 3 of the enemy level table is a float.
        PutText("tables/enemy_levels", std::string("h\n1,10,20,") + c.column + ",0,0,0\n");
        // The passes share one instance, and each Load replaces the earlier content, so using id 1
        // again does not raise the duplicate-key error.
        Game_EnemyLevelTable_t* levels = Call_Game_EnemyLevelTable_get_Instance();
        EXPECT_EQ(RaisedClass([&] { Call_Game_EnemyLevelTable_Load(levels); }), c.raised) << c.column;
        // The record is compared only after a load that raised nothing; the zeros given for the
        // failing cases are not used.
        if (*c.raised == '\0')
        {
            EXPECT_EQ(Call_Game_EnemyLevelTable_GetRecord_Int32(levels, 1).baseC, c.value) << c.column;
        }
    }
}

// The tables ship in one format: a German current culture (',' decimal, '.' grouping) reads them alike,
// and so does a comma-decimal process locale.
TEST_F(DataTableTest, FloatColumnsReadTheShippedFormatInEveryCulture)
{
    CommaDecimalLocale locale;
    // Ends the test if the process locale could not be switched, since the reads below would then
    // prove nothing about it.
    ASSERT_TRUE(locale.Active());
    CurrentCultureScope german("de-DE");
    // Confirms that the German culture is in force before anything is read: with no culture given,
    // 2.5 comes out with a comma.
    ASSERT_EQ(Text(Call_System_Globalization_CultureFormat_FormatDouble_Double_String_System_Globalization_CultureInfo(
                  2.5, Str("F1"), nullptr)),
              "2,5");
    PutShippedTable("item_options3");
    Game_ItemOptionTable3_t* three = Call_Game_ItemOptionTable3_get_Instance();
    Call_Game_ItemOptionTable3_Load(three);
    // A German reading would take the dot in 2.25 as grouping and give 225.
    EXPECT_EQ(Call_Game_ItemOptionTable3_GetRecord_Int32(three, 3).floatMin1, 2.25f);
    // Under German rules "-0.5" would likewise become -5; 1e3 has neither separator and checks the
    // exponent.
    for (const auto& [column, value] : {std::pair<const char*, float>{"2.25", 2.25f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}})
    {
        PutText("tables/enemy_levels", std::string("h\n1,10,20,") + column + ",0,0,0\n");
        Game_EnemyLevelTable_t* levels = Call_Game_EnemyLevelTable_get_Instance();
        EXPECT_EQ(RaisedClass([&] { Call_Game_EnemyLevelTable_Load(levels); }), "") << column;
        EXPECT_EQ(Call_Game_EnemyLevelTable_GetRecord_Int32(levels, 1).baseC, value) << column;
    }
}

TEST_F(DataTableTest, EnemyLevelBasesHold64BitNumbers)
{
    PutShippedTable("enemy_levels");
    PutShippedTable("enemies");
    Game_EnemyLevelTable_t* levels = Call_Game_EnemyLevelTable_get_Instance();
    Game_EnemyTable_t* enemies = Call_Game_EnemyTable_get_Instance();
    Call_Game_EnemyLevelTable_Load(levels);
    Call_Game_EnemyTable_Load(enemies);
    // Level 50 of the shipped table (tools/enemy-levels writes it).
    const Game_EnemyLevelRecord_t fifty = Call_Game_EnemyLevelTable_GetRecord_Int32(levels, 50);
    EXPECT_EQ(fifty.baseA, 489);
    EXPECT_EQ(fifty.baseB, 54);
    EXPECT_EQ(fifty.baseE, 0.549f);
    EXPECT_EQ(fifty.baseF, 91);
    const Game_EnemyRecord_t golem = Call_Game_EnemyTable_GetRecord_Int32(enemies, 3);
    EXPECT_EQ(Text(golem.text1), "golem");
    EXPECT_EQ(golem.factorA, 10.0f);
    EXPECT_EQ(golem.factorF, 8);
    EXPECT_EQ(golem.factorC, 1.5f);
    EXPECT_EQ(Text(golem.text19), "EnemyAttack");
    EXPECT_EQ(golem.value20, 4.0f);
    // The two bases take numbers beyond 32 bits whole.
    PutText("tables/enemy_levels", "h\n1,5000000000,3000000007,0,0,0,0\n");
    ASSERT_EQ(RaisedClass([&] { Call_Game_EnemyLevelTable_Load(levels); }), "");
    // Cut to 32 bits, 5000000000 would read 705032704.
    EXPECT_EQ(Call_Game_EnemyLevelTable_GetRecord_Int32(levels, 1).baseA, 5000000000LL);
    // 3000000007 still fits 32 unsigned bits but not signed ones, where it would turn into
    // -1294967289.
    EXPECT_EQ(Call_Game_EnemyLevelTable_GetRecord_Int32(levels, 1).baseB, 3000000007LL);
    // A 64-bit column beyond its range overflows.
    PutText("tables/enemy_levels", "h\n1,9223372036854775808,0,0,0,0,0\n");
    // The column holds 2 to the power of 63, one more than a signed 64-bit number can take.
    EXPECT_EQ(RaisedClass([&] { Call_Game_EnemyLevelTable_Load(levels); }), "OverflowException");
}

TEST_F(DataTableTest, PlayerLevelsAboveTheTopReadTheTopRow)
{
    PutShippedTable("levels");
    Game_LevelTable_t* levels = Call_Game_LevelTable_get_Instance();
    Call_Game_LevelTable_Load(levels);
    // The rows checked here have the threshold level * level * 100, so 139 gives 1932100. Ids 140
    // and 200 are read as 139, while 138 checks that the clamp does not start too early. The top
    // does not follow the loaded rows: in ABadRowStopsTheLoadAndKeepsTheRowsBeforeIt, asking for 2
    // where only row 1 was loaded gives the all-zero record and not row 1. A negative id gives
    // level 0 and no error.
    const struct
    {
        int32_t asked;
        int32_t level;
        int32_t threshold;
    } cases[] = {{200, 139, 139 * 139 * 100}, {140, 139, 139 * 139 * 100}, {139, 139, 139 * 139 * 100},
                 {138, 138, 138 * 138 * 100}, {10, 10, 10000}, {7, 7, 4900}, {0, 0, 0}, {-5, 0, 0}};
    for (const auto& c : cases)
    {
        const Game_LevelRecord_t record = Call_Game_LevelTable_GetRecord_Int32(levels, c.asked);
        EXPECT_EQ(record.level, c.level) << c.asked;
        EXPECT_EQ(record.threshold, c.threshold) << c.asked;
    }
}

TEST_F(DataTableTest, SkillRowsWithEmptyTextsLoad)
{
    PutShippedTable("skills");
    Game_SkillTable_t* skills = Call_Game_SkillTable_get_Instance();
    Call_Game_SkillTable_Load(skills);
    // Row 3 has empty text columns. They load as empty strings, which tells this record from a
    // missing one, whose texts are null; an empty number column would raise a FormatException
    // instead.
    const Game_SkillRecord_t blank = Call_Game_SkillTable_GetRecord_Int32(skills, 3);
    EXPECT_EQ(blank.skillId, 3);
    EXPECT_EQ(Text(blank.text1), "");
    EXPECT_EQ(Text(blank.icon), "");
    EXPECT_EQ(Text(blank.text6), "");
    EXPECT_EQ(blank.value2, 40);
    EXPECT_EQ(blank.coolDown, 8);
    EXPECT_EQ(Text(Call_Game_SkillTable_GetRecord_Int32(skills, 2).icon), "icon_guard");
}

TEST_F(DataTableTest, ThePickTableCountsItsRecords)
{
    Game_RandomPickTable_t* picks = Call_Game_RandomPickTable_get_Instance();
    // Counting needs the dictionary that Load makes, so before the first load it raises, as a
    // lookup does, and does not give 0.
    EXPECT_EQ(RaisedClass([&] { Call_Game_RandomPickTable_GetCount(picks); }), "NullReferenceException");
    PutShippedTable("random_picks");
    Call_Game_RandomPickTable_Load(picks);
    EXPECT_EQ(Call_Game_RandomPickTable_GetCount(picks), 8);
    const Game_RandomPickRecord_t fourth = Call_Game_RandomPickTable_GetRecord_Int32(picks, 4);
    EXPECT_EQ(fourth.category, 2);
    EXPECT_EQ(fourth.group, 2);
    EXPECT_EQ(Text(fourth.payload4), "red");
    EXPECT_EQ(fourth.payload7, 3);
    EXPECT_EQ(fourth.weight, 55);

    // Without id 3: four records, and a walk of ids 1 to 4 meets the all-zero record at 3.
    PutText("tables/random_picks", "h\n1,0,1,a,b,0,c,1,1,d,e,40\n2,0,1,a,b,0,c,1,1,d,e,70\n"
                                   "4,2,2,a,b,0,c,1,1,d,e,55\n5,1,2,a,b,0,c,1,1,d,e,90\n");
    Call_Game_RandomPickTable_Load(picks);
    // The count is the number of records and not the highest id. With ids 1, 2, 4 and 5 it is 4,
    // so a loop from 1 to the count meets the gap at 3 and does not get to id 5.
    EXPECT_EQ(Call_Game_RandomPickTable_GetCount(picks), 4);
    const Game_RandomPickRecord_t gap = Call_Game_RandomPickTable_GetRecord_Int32(picks, 3);
    EXPECT_EQ(gap.group, 0);
    EXPECT_EQ(gap.category, 0);
    EXPECT_EQ(gap.weight, 0);
}

TEST_F(DataTableTest, RewardPoolRowsAndTheGapsBetweenThem)
{
    PutShippedTable("reward_pool");
    Game_RewardPoolTable_t* pool = Call_Game_RewardPoolTable_get_Instance();
    Call_Game_RewardPoolTable_Load(pool);
    const Game_RewardPoolRecord_t top = Call_Game_RewardPoolTable_GetRecord_Int32(pool, 77);
    EXPECT_EQ(top.itemId, 302);
    EXPECT_EQ(top.grade, 6);
    EXPECT_EQ(top.itemClass, 5);
    EXPECT_EQ(top.flag, 1);
    // The ids are not continuous: 50 lies below 77 and has no row. A caller learns this from the
    // zero fields and not from an error.
    const Game_RewardPoolRecord_t gap = Call_Game_RewardPoolTable_GetRecord_Int32(pool, 50);
    EXPECT_EQ(gap.itemId + gap.rewardGroup + gap.grade + gap.itemType + gap.itemClass + gap.flag, 0);
}

TEST_F(DataTableTest, ListLabelsShowTheirLocalisedTexts)
{
    PutShippedTable("texts_en");
    PutShippedTable("list_labels");
    Game_ListLabelTable_t* labels = Call_Game_ListLabelTable_get_Instance();
    Call_Game_ListLabelTable_Load(labels);
    Game_LocalizationManager_t* texts = Call_Game_LocalizationManager_get_Instance();
    // Unlike an item record, which stores the finished name, this one stores a key. The text is
    // looked up at the time of use, so a language change needs no reload of the label table.
    EXPECT_EQ(Text(Call_Game_LocalizationManager_GetText_String(
                  texts, Call_Game_ListLabelTable_GetRecord_Int32(labels, 101 + 1).labelKey)),
              "Guard charm");
    // No row 101 + 5: an absent key, the fallback text and an empty-key line.
    LogCapture log;
    EXPECT_EQ(Text(Call_Game_LocalizationManager_GetText_String(
                  texts, Call_Game_ListLabelTable_GetRecord_Int32(labels, 101 + 5).labelKey)),
              "???");
    EXPECT_EQ(log.Count("Text asked for with an empty key: "), 1);
}

// A language of the list whose table is not shipped reads the fallback language's table, as a name outside
// the list does; a shipped one reads its own. The loaded table's name and a text show which was read.
TEST_F(DataTableTest, LanguagesWithoutAShippedTableReadTheFallbackTable)
{
    PutShippedTable("texts_en");
    PutShippedTable("texts_de");
    // German stands between languages that expect en, so the loaded table has to change to de and
    // then back.
    struct Case
    {
        const char* language;
        const char* table;
        const char* startPrompt;
    } const cases[] = {
        {"French", "en", "Tap START to play"},   {"Japanese", "en", "Tap START to play"},
        {"Spanish", "en", "Tap START to play"},  {"Klingon", "en", "Tap START to play"},
        {"German", "de", "Tippe START zum Spielen"}, {"English", "en", "Tap START to play"},
    };
    Game_LocalizationManager_t* texts = Call_Game_LocalizationManager_get_Instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        Call_Game_GameState_set_Language_String(Str(c.language));
        // This call reads the table for the language set just above, so the order of the two
        // matters.
        ASSERT_EQ(Raised([&] { Call_Game_LocalizationManager_LoadLanguageTable(texts); }), "");
        EXPECT_EQ(Text(Call_Game_LocalizationManager_get_CurrentTableName()), c.table);
        EXPECT_EQ(Text(Call_Game_LocalizationManager_GetText_String(texts, Str("title.start_prompt"))), c.startPrompt);
    }
}

} // namespace
