// The stage, chapter level, stage information, wave, enemy pool and challenge tables, option range table 1
// and the small lookup tables: keys, derived arrays, the reset values of missing and loaded records, short
// lines, 64-bit references, the challenge count and exact text keys, on small texts and the shipped tables.
#include <set>
#include <functional>

#include "CsvTableFixture.h"

namespace
{

// Every test follows one path: a CSV text, handwritten or shipped, is put under a table's path,
// the table's single instance loads it, and records are then read back by key. The put has to come
// before the load, because the load reads whatever text stands under the path at that moment. A
// lookup that finds nothing returns a zeroed record rather than raising, so the tests tell a
// missing record by a zero field or a null array. Handwritten texts pin which column feeds which
// field; shipped ones are checked for gaps across stages, tiers and languages.
class StageTableTest : public CsvTableTest
{
protected:
    // Copies a managed array whose elements must be int32_t into a vector that can be compared and
    // printed. Null and zero-length arrays both come back empty, so tests for an absent array
    // compare the pointer itself with nullptr.
    static std::vector<int32_t> Ints(zentu::vm::ManagedArray* array)
    {
        std::vector<int32_t> values;
        if (array == nullptr)
            return values;
        const auto* at = static_cast<const int32_t*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(int32_t), 0));
        values.assign(at, at + array->length);
        return values;
    }
};

// The enemy level of a stage: the chapter's record at chapter + tier x 10, column by the stage id's last
// digit (0 takes the tenth level).
TEST_F(StageTableTest, StageAndChapterLevelsLookUpByChapterAndTier)
{
    // The first line is a header and yields no record. The third column's "x" reaches none of the
    // fields checked below, so the scene name has to come from the fourth column.
    PutText("tables/stages", "id,chapter,extra,scene,title,desc\n101,2,x,forest,t.101,d.101\n110,2,x,forest,t.110,d.110\n");
    // Keys 12 and 32 are chapter 2 at tiers 1 and 3 (2 + 1 x 10 and 2 + 3 x 10). The level values
    // all differ, so a shifted column would show up as a wrong number.
    PutText("tables/stage_levels", "key,factor,group,l1,l2,l3,l4,l5,l6,l7,l8,l9,l10\n"
                                   "12,3,7,11,12,13,14,15,16,17,18,19,20\n32,5,8,41,42,43,44,45,46,47,48,49,50\n");
    Game_StageTable_t* stages = Call_Game_StageTable_get_Instance();
    Game_StageLevelTable_t* levels = Call_Game_StageLevelTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_StageTable_Load(stages); }), "");
    ASSERT_EQ(Raised([&] { Call_Game_StageLevelTable_Load(levels); }), "");

    const Game_StageRecord_t first = Call_Game_StageTable_GetRecord_Int32(stages, 101);
    EXPECT_EQ(first.Chapter, 2);
    EXPECT_EQ(Text(first.SceneName), "forest");
    EXPECT_EQ(Text(first.TitleKey), "t.101");
    EXPECT_EQ(Text(first.DescriptionKey), "d.101");
    const Game_StageLevelRecord_t tier1 = Call_Game_StageLevelTable_GetRecord_Int32(levels, 2 + 1 * 10);
    EXPECT_EQ(tier1.RewardFactor, 3);
    EXPECT_EQ(tier1.RewardPoolGroup, 7);
    EXPECT_EQ(tier1.EnemyLevel1, 11);
    EXPECT_EQ(tier1.EnemyLevel10, 20);
    // The array repeats the ten level columns in order, with EnemyLevel1 at index 0, so level n
    // sits at index n - 1.
    EXPECT_EQ(Ints(tier1.EnemyLevels), (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Call_Game_StageLevelTable_GetRecord_Int32(levels, 2 + 3 * 10).EnemyLevel1, 41);

    // Missing keys: the all-zero record, texts and the array absent.
    const Game_StageRecord_t missing = Call_Game_StageTable_GetRecord_Int32(stages, 150);
    EXPECT_EQ(missing.Chapter, 0);
    EXPECT_EQ(missing.SceneName, nullptr);
    // The pointer is compared directly here: Ints would turn the null into an empty vector and
    // hide the difference from an array without elements.
    EXPECT_EQ(Call_Game_StageLevelTable_GetRecord_Int32(levels, 99).EnemyLevels, nullptr);
}

// A line short of a column stops the load with IndexOutOfRangeException; the lines before it stay.
TEST_F(StageTableTest, ShortLinesStopTheLoad)
{
    struct Case
    {
        const char* path;
        std::string text;
        // Held as a function so that the load runs inside the loop, after its own text has been
        // put in place.
        std::function<void()> load;
    };
    // Most rows end exactly one column early: the wave row has 22 of 23 fields, the option row 18
    // of 19. The enemy pool row is far shorter, with 4 of 29. Only the stages text has a complete
    // line before the short one, which the checks after the loop rely on.
    const std::vector<Case> cases = {
        {"tables/stages", "h\n101,1,x,a,t,d\n102,1,x,a,t\n", [] { Call_Game_StageTable_Load(Call_Game_StageTable_get_Instance()); }},
        {"tables/stage_levels", "h\n11,1,1,1,2,3,4,5,6,7,8,9\n", [] { Call_Game_StageLevelTable_Load(Call_Game_StageLevelTable_get_Instance()); }},
        {"tables/stage_info", "h\n1011,0,info\n", [] { Call_Game_StageInfoTable_Load(Call_Game_StageInfoTable_get_Instance()); }},
        {"tables/waves", "h\n1011,1,100,4,1,2,1,2,0,0,0,0,0,0,0,0,1,2,60,180,0,100\n", [] { Call_Game_WaveTable_Load(Call_Game_WaveTable_get_Instance()); }},
        {"tables/enemy_pools", "h\n1,1,2,3\n", [] { Call_Game_EnemyPoolTable_Load(Call_Game_EnemyPoolTable_get_Instance()); }},
        {"tables/challenges", "h\n1,0,1,2,3,4,5,6,7,8,9,10,11\n", [] { Call_Game_ChallengeTable_Load(Call_Game_ChallengeTable_get_Instance()); }},
        {"tables/item_options1", "h\n1,1,2,3,4,5,6,7,8,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9\n", [] { Call_Game_ItemOptionTable1_Load(Call_Game_ItemOptionTable1_get_Instance()); }},
        {"tables/text_sequences", "h\n1\n", [] { Call_Game_TextSequenceTable_Load(Call_Game_TextSequenceTable_get_Instance()); }},
        {"tables/upgrade_steps", "h\n1,1,100\n", [] { Call_Game_UpgradeStepTable_Load(Call_Game_UpgradeStepTable_get_Instance()); }},
        {"tables/scale_factors", "h\n1,a,2\n", [] { Call_Game_ScaleFactorTable_Load(Call_Game_ScaleFactorTable_get_Instance()); }},
        {"tables/keyed_values", "h\nk,1,2,3,4,5,6,7\n", [] { Call_Game_KeyedValuesTable_Load(Call_Game_KeyedValuesTable_get_Instance()); }},
    };
    for (const Case& c : cases)
    {
        PutText(c.path, c.text);
        EXPECT_EQ(RaisedClass(c.load), "IndexOutOfRangeException") << c.path;
    }
    // Records are stored line by line, so a failed load leaves a partly filled table, not an empty
    // one.
    EXPECT_EQ(Call_Game_StageTable_GetRecord_Int32(Call_Game_StageTable_get_Instance(), 101).Chapter, 1);
    // StageId 0 is the missing record's value: stage 102 was not stored half filled, although five
    // of its six columns could be read.
    EXPECT_EQ(Call_Game_StageTable_GetRecord_Int32(Call_Game_StageTable_get_Instance(), 102).StageId, 0);
}

TEST_F(StageTableTest, WaveRecordsKeepTheirModeTagCandidatesAndWideReferences)
{
    // After the key come wave count, length, slots, minimum and maximum, ten enemy ids, two pool
    // enemies, two times, the mode tag and two references. Both references in the first row are
    // too large for 32 bits.
    PutText("tables/waves", "h\n"
                            "1011,3,140,6,2,5,1,2,3,0,-1,0,0,0,0,9,1,3,61.5,180.25,0,8589934592,12345678901\n"
                            "100002,1,100,4,4,4,1,1,1,1,0,0,0,0,0,0,0,0,90,120,7,1,2\n");
    Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_WaveTable_Load(waves); }), "");
    // The key is stage x 10 + tier, so stage 101 at tier 1 gives 1011.
    const Game_WaveRecord_t r = Call_Game_WaveTable_GetRecord_Int32(waves, 101 * 10 + 1);
    EXPECT_EQ(r.WaveCount, 3);
    EXPECT_EQ(r.StageLength, 140);
    EXPECT_EQ(r.SlotCount, 6);
    EXPECT_EQ(r.MinEnemies, 2);
    EXPECT_EQ(r.MaxEnemies, 5);
    // Zeros and the -1 stay in place, so an index in the array still names its column; dropping
    // the empty slots would move the 9 away from index 9.
    EXPECT_EQ(Ints(r.EnemyIds), (std::vector<int32_t>{1, 2, 3, 0, -1, 0, 0, 0, 0, 9}));
    EXPECT_EQ(r.EnemyId10, 9);
    EXPECT_EQ(r.PoolEnemyA, 1);
    EXPECT_EQ(r.PoolEnemyB, 3);
    // 61.5 and 180.25 have exact binary forms, so plain equality holds without a tolerance.
    EXPECT_EQ(r.TargetTime, 61.5f);
    EXPECT_EQ(r.TimeLimit, 180.25f);
    EXPECT_EQ(r.ModeTag, 0);
    // The low 32 bits of 2^33 are all zero, so a read cut to 32 bits would give 0 here.
    EXPECT_EQ(r.PowerReference, int64_t{1} << 33);
    EXPECT_EQ(r.HealthReference, 12345678901);
    EXPECT_EQ(Call_Game_WaveTable_GetRecord_Int32(waves, 100000 + 2).ModeTag, 7);
    // A missing key: mode tag 0 (not the reset value -1) and no array; a reset record: -1 and ten zeros.
    const Game_WaveRecord_t missing = Call_Game_WaveTable_GetRecord_Int32(waves, 1012);
    // A lookup does not run Reset on what it returns for an absent key, so a mode tag of -1 cannot
    // serve as the sign of a missing wave record; the null array can.
    EXPECT_EQ(missing.ModeTag, 0);
    EXPECT_EQ(missing.EnemyIds, nullptr);
    Game_WaveRecord_t reset{};
    // The record starts zeroed, so both the -1 and the ten-element array seen below come from this
    // call.
    Call_Game_WaveRecord_Reset(&reset);
    EXPECT_EQ(reset.ModeTag, -1);
    EXPECT_EQ(Ints(reset.EnemyIds), std::vector<int32_t>(10, 0));
}

TEST_F(StageTableTest, PoolsChallengesAndTheirCounts)
{
    // Builds key 1 followed by ids 101 to 128. The offset of 100 keeps an id from being mistaken
    // for its position or for the key.
    std::string pool = "h\n1";
    for (int32_t i = 1; i <= 28; ++i)
        pool += "," + std::to_string(100 + i);
    PutText("tables/enemy_pools", pool + "\n");
    Game_EnemyPoolTable_t* pools = Call_Game_EnemyPoolTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_EnemyPoolTable_Load(pools); }), "");
    const std::vector<int32_t> ids = Ints(Call_Game_EnemyPoolTable_GetRecord_Int32(pools, 1).PoolEnemyIds);
    // Has to stop the test on a mismatch, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(ids.size(), 28u);
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids.back(), 128);

    PutShippedTable("challenges");
    Game_ChallengeTable_t* challenges = Call_Game_ChallengeTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_ChallengeTable_Load(challenges); }), "");
    EXPECT_EQ(Call_Game_ChallengeTable_GetCount(challenges), 7);
    PutText("tables/challenges", "h\n4,40,5,6,0,0,0,0,0,0,0,0,0,3\n");
    Call_Game_ChallengeTable_Load(challenges);
    // The second load replaces the seven shipped records instead of adding to them.
    EXPECT_EQ(Call_Game_ChallengeTable_GetCount(challenges), 1);
    const Game_ChallengeRecord_t c = Call_Game_ChallengeTable_GetRecord_Int32(challenges, 4);
    EXPECT_EQ(c.ChallengeValue, 40);
    EXPECT_EQ(Ints(c.ChallengeEnemyIds), (std::vector<int32_t>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    // A repeated key: the dictionary's duplicate-key error.
    PutText("tables/challenges", "h\n4,40,5,6,0,0,0,0,0,0,0,0,0,3\n4,1,1,1,1,1,1,1,1,1,1,1,1,1\n");
    // Loading key 4 again in a new load was fine above, since each load starts empty; only a
    // repeat within one text clashes.
    EXPECT_EQ(RaisedClass([&] { Call_Game_ChallengeTable_Load(challenges); }), "ArgumentException");
}

TEST_F(StageTableTest, OptionRangesAndSmallLookups)
{
    // One key, eight whole numbers, then ten fractions: 1 and 5 in columns two and three become
    // min1 and max1, while 0.01 and 0.05 in columns ten and eleven become floatMin1 and floatMax1.
    PutText("tables/item_options1", "h\n3,1,5,0,0,0,0,0,0,0.01,0.05,0,0,0,0,0,0,0,0\n");
    Game_ItemOptionTable1_t* options = Call_Game_ItemOptionTable1_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_ItemOptionTable1_Load(options); }), "");
    const Game_ItemOptionRecord1_t r = Call_Game_ItemOptionTable1_GetRecord_Int32(options, 3);
    EXPECT_EQ(r.min1, 1);
    EXPECT_EQ(r.max1, 5);
    EXPECT_EQ(r.floatMin1, 0.01f);
    EXPECT_EQ(r.floatMax1, 0.05f);
    EXPECT_EQ(Call_Game_ItemOptionTable1_GetRecord_Int32(options, 4).max1, 0);

    // Upgrade steps answer the default record before any load.
    Game_UpgradeStepTable_t* steps = Call_Game_UpgradeStepTable_get_Instance();
    // Must stay ahead of the load below, which gives key 1 the cost kind 5.
    EXPECT_EQ(Call_Game_UpgradeStepTable_GetRecord_Int32(steps, 1).CostKind, 0);
    PutText("tables/upgrade_steps", "h\n1,5,10,90\n");
    Call_Game_UpgradeStepTable_Load(steps);
    const Game_UpgradeStepRecord_t step = Call_Game_UpgradeStepTable_GetRecord_Int32(steps, 1);
    EXPECT_EQ(step.CostKind, 5);
    EXPECT_EQ(step.CostAmount, 10);
    EXPECT_EQ(step.DurationMinutes, 90);

    // The two keys differ only by a trailing space. If the load trimmed its keys, both rows would
    // compete for "daily" and the checks for 1 and 9 could not both hold.
    PutText("tables/keyed_values", "h\ndaily,1,2,3,4,5,6,7,8\ndaily ,9,9,9,9,9,9,9,9\n");
    Game_KeyedValuesTable_t* keyed = Call_Game_KeyedValuesTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_KeyedValuesTable_Load(keyed); }), "");
    const Game_KeyedValuesRecord_t daily = Call_Game_KeyedValuesTable_GetRecord_String(keyed, Str("daily"));
    EXPECT_EQ(Ints(daily.Values), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(daily.Value8, 8);
    EXPECT_EQ(Call_Game_KeyedValuesTable_GetRecord_String(keyed, Str("daily ")).Value1, 9);
    // Case counts as well: "Daily" matches neither row and gets the missing record with its null
    // array.
    EXPECT_EQ(Call_Game_KeyedValuesTable_GetRecord_String(keyed, Str("Daily")).Values, nullptr);

    // The factor is the fourth column; the 7 before it is there to show that the third is not
    // taken instead.
    PutText("tables/scale_factors", "h\n2,defence,7,3\n");
    Game_ScaleFactorTable_t* factors = Call_Game_ScaleFactorTable_get_Instance();
    Call_Game_ScaleFactorTable_Load(factors);
    EXPECT_EQ(Call_Game_ScaleFactorTable_GetRecord_Int32(factors, 2).Factor, 3);
    EXPECT_EQ(Text(Call_Game_ScaleFactorTable_GetRecord_Int32(factors, 2).FactorName), "defence");
    PutText("tables/text_sequences", "h\n5,3\n");
    Game_TextSequenceTable_t* sequences = Call_Game_TextSequenceTable_get_Instance();
    Call_Game_TextSequenceTable_Load(sequences);
    EXPECT_EQ(Call_Game_TextSequenceTable_GetRecord_Int32(sequences, 5).TextCount, 3);
}

// The shipped tables load whole and answer every lookup the battle and menus make: each stage of 101 to 200
// has a chapter with levels at every tier, stage information and a wave record at every tier; the
// challenge stage and the four stages of the second pool mode have their waves; localisation keys exist.
TEST_F(StageTableTest, ShippedStageTablesCoverEveryStageAndTier)
{
    for (const char* name : {"stages", "stage_levels", "stage_info", "waves", "enemy_pools", "challenges", "texts_en",
                             "item_options1", "text_sequences", "upgrade_steps", "scale_factors", "keyed_values"})
        PutShippedTable(name);
    Game_StageTable_t* stages = Call_Game_StageTable_get_Instance();
    Game_StageLevelTable_t* levels = Call_Game_StageLevelTable_get_Instance();
    Game_StageInfoTable_t* info = Call_Game_StageInfoTable_get_Instance();
    Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
    // All loads share one call, so the first exception ends the sequence and its text appears in
    // the failure. Only English texts were put in place, so the language load relies on English
    // being the current language.
    ASSERT_EQ(Raised([&] {
                  Call_Game_StageTable_Load(stages);
                  Call_Game_StageLevelTable_Load(levels);
                  Call_Game_StageInfoTable_Load(info);
                  Call_Game_WaveTable_Load(waves);
                  Call_Game_EnemyPoolTable_Load(Call_Game_EnemyPoolTable_get_Instance());
                  Call_Game_ChallengeTable_Load(Call_Game_ChallengeTable_get_Instance());
                  Call_Game_ItemOptionTable1_Load(Call_Game_ItemOptionTable1_get_Instance());
                  Call_Game_TextSequenceTable_Load(Call_Game_TextSequenceTable_get_Instance());
                  Call_Game_UpgradeStepTable_Load(Call_Game_UpgradeStepTable_get_Instance());
                  Call_Game_ScaleFactorTable_Load(Call_Game_ScaleFactorTable_get_Instance());
                  Call_Game_KeyedValuesTable_Load(Call_Game_KeyedValuesTable_get_Instance());
                  Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
              }),
              "");
    Game_LocalizationManager_t* texts = Call_Game_LocalizationManager_get_Instance();
    for (int32_t stage = 101; stage <= 200; ++stage)
    {
        const Game_StageRecord_t s = Call_Game_StageTable_GetRecord_Int32(stages, stage);
        // Stops at once for a missing stage: its chapter 0 would otherwise form level keys such as
        // 0 + 1 x 10 and put the blame on the wrong table.
        ASSERT_GE(s.Chapter, 1) << stage;
        EXPECT_NE(Text(Call_Game_LocalizationManager_GetText_String(texts, s.TitleKey)), "???") << stage;
        EXPECT_NE(Text(Call_Game_LocalizationManager_GetText_String(texts, s.DescriptionKey)), "???") << stage;
        for (int32_t tier = 1; tier <= 5; ++tier)
        {
            // The sum is unique only while chapters run from 1 to 10: chapter 11 at tier 1 would
            // give 21, the key of chapter 1 at tier 2.
            const Game_StageLevelRecord_t level = Call_Game_StageLevelTable_GetRecord_Int32(levels, s.Chapter + tier * 10);
            // Guards the index below, since Ints returns an empty vector for a null array.
            ASSERT_NE(level.EnemyLevels, nullptr) << stage << " " << tier;
            // Stage 101 reads index 0, stage 109 index 8, and stage 110, whose last digit is 0,
            // index 9.
            EXPECT_GT(Ints(level.EnemyLevels)[stage % 10 == 0 ? 9 : stage % 10 - 1], 0);
            const Game_StageInfoRecord_t i = Call_Game_StageInfoTable_GetRecord_Int32(info, stage * 10 + tier);
            EXPECT_NE(Text(Call_Game_LocalizationManager_GetText_String(texts, i.InfoTextKey)), "???");
            // Line texts are numbered from 1 under the stage and tier key, as in "1011_1"; a count
            // of 0 checks none.
            for (int32_t n = 1; n <= i.TextCount; ++n)
                EXPECT_NE(Text(Call_Game_LocalizationManager_GetText_String(
                              texts, Str(std::to_string(stage * 10 + tier) + "_" + std::to_string(n)))),
                          "???");
            const Game_WaveRecord_t w = Call_Game_WaveTable_GetRecord_Int32(waves, stage * 10 + tier);
            // This is the check that catches an absent wave record; the two comparisons after it
            // would also pass on all zeros.
            EXPECT_GT(w.SlotCount, 0) << stage << " " << tier;
            EXPECT_LE(w.MinEnemies, w.MaxEnemies);
            EXPECT_LE(w.MaxEnemies, w.SlotCount);
        }
    }
    // 100001 to 100005 follow the stage x 10 + tier rule for stage 10000, whose own record is
    // checked below.
    for (int32_t key : {100001, 100002, 100003, 100004, 100005, 20001, 20002, 20003, 20004})
        EXPECT_GT(Call_Game_WaveTable_GetRecord_Int32(waves, key).SlotCount, 0) << key;
    EXPECT_EQ(Call_Game_StageTable_GetRecord_Int32(stages, 10000).StageId, 10000);
    EXPECT_GT(Ints(Call_Game_EnemyPoolTable_GetRecord_Int32(Call_Game_EnemyPoolTable_get_Instance(), 1).PoolEnemyIds)[0], 0);
    for (int32_t step = 1; step <= 30; ++step)
        EXPECT_GT(Call_Game_UpgradeStepTable_GetRecord_Int32(Call_Game_UpgradeStepTable_get_Instance(), step).CostAmount, 0);
}

// The ready panel shows a stage's title ("Stage 1-1") over its name: in both shipped languages each stage's
// name is a text of its own, neither its title nor holding it (the name key once was the title's, so the
// panel named "Stufe 1-1" twice).
TEST_F(StageTableTest, EveryStageHasANameApartFromItsTitleInEachLanguage)
{
    for (const char* name : {"stages", "texts_en", "texts_de"})
        PutShippedTable(name);
    Game_StageTable_t* stages = Call_Game_StageTable_get_Instance();
    Call_Game_StageTable_Load(stages);
    Game_LocalizationManager_t* texts = Call_Game_LocalizationManager_get_Instance();
    for (const char* language : {"English", "German"})
    {
        // The language has to be set before the load, which picks its text table by it.
        Call_Game_GameState_set_Language_String(Str(language));
        Call_Game_LocalizationManager_LoadLanguageTable(texts);
        // Declared per language, so a name spelled alike in English and German does not count as a
        // repeat.
        std::set<std::string> names;
        for (int32_t stage = 101; stage <= 200; ++stage)
        {
            const Game_StageRecord_t s = Call_Game_StageTable_GetRecord_Int32(stages, stage);
            const std::string title =
                Text(Call_Game_LocalizationManager_GetText_String(texts, Str("stage.title." + std::to_string(stage))));
            // Despite its name, TitleKey leads to the stage's name; the title is reached through
            // the "stage.title." key built from the number above.
            const std::string shown = Text(Call_Game_LocalizationManager_GetText_String(texts, s.TitleKey));
            ASSERT_NE(title, "???") << language << " " << stage;
            EXPECT_NE(shown, "???") << language << " " << stage;
            // Covers equality too, since a string contains itself.
            EXPECT_EQ(shown.find(title), std::string::npos) << language << " " << stage << ": " << shown;
            // Catches a title's number even when the words around it differ: stage 101 looks for
            // "1-", stage 137 for "4-" and stage 200 for "10-".
            EXPECT_EQ(shown.find(std::to_string((stage - 101) / 10 + 1) + "-"), std::string::npos) << language << " " << shown;
            names.insert(shown);
        }
        EXPECT_EQ(names.size(), 100u) << language << ": two stages share a name";
    }
    // The loop ends on German, and the language and its loaded texts are shared state, so both are
    // put back.
    Call_Game_GameState_set_Language_String(Str("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(texts);
}

} // namespace
