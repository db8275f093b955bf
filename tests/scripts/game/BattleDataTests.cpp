// The battle's data tables against each other (content/tables): every enemy id the waves, the enemy pools
// and the challenges name has an enemy row whose model the sample data lists; every stage has its chapter
// rows and wave rows at every tier, and every level those rows ask has an enemy level row; the bosses sit
// in wave rows with room for their slot; every skill a socket can hold has a skill row with its slot and
// texts in both languages; and a new game's weapon holds a skill.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameStartFixture.h"
#include "scripts/game/tables/TableSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{

using Row = std::vector<std::string>;

// The rows of content/tables/<name>.csv after its header line, split at every comma.
std::vector<Row> Rows(const std::string& name)
{
    std::ifstream in(std::string(VORNA_GAME_CONTENT_DIR) + "/tables/" + name + ".csv");
    EXPECT_TRUE(in.good()) << name;
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        Row row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

int Int(const std::string& text) { return std::stoi(text); }

std::set<int> Keys(const std::string& name)
{
    std::set<int> keys;
    for (const Row& row : Rows(name))
        keys.insert(Int(row.at(0)));
    return keys;
}

constexpr int kBossThreshold = 1000;

TEST(BattleDataTest, EveryEnemyIdTheWavesPoolsAndChallengesNameHasAnEnemyRow)
{
    const std::set<int> enemies = Keys("enemies");
    auto check = [&](const std::string& table, const Row& row, size_t first, size_t last) {
        for (size_t i = first; i <= last && i < row.size(); ++i)
            if (Int(row[i]) != 0)
                EXPECT_TRUE(enemies.count(Int(row[i]))) << table << " row " << row[0] << " names enemy " << row[i];
    };
    for (const Row& row : Rows("waves"))
        check("waves", row, 6, 17);  // the ten candidates and the two pooled kinds
    for (const Row& row : Rows("enemy_pools"))
        check("enemy_pools", row, 1, 28);
    for (const Row& row : Rows("challenges"))
        check("challenges", row, 2, 13);
}

// Every enemy's model path (the third column) is a resource of the sample data (as the content builder reads it).
TEST(BattleDataTest, EveryEnemysModelIsAResourceOfTheSampleData)
{
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/data.txt"));
    ContentDeclaration declaration;
    declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
    std::string error;
    ASSERT_TRUE(ParseContentDeclaration(text, declaration, error)) << error;
    std::set<std::string> resources;
    for (const DeclaredFile& file : declaration.files)
        for (const DeclaredObject& object : file.objects)
            for (const auto& [key, value] : object.values)
                if (object.className == "ResourceManager" && key == "resource")
                {
                    std::istringstream words(value);
                    std::string id, inFile, path;
                    words >> id >> inFile;
                    std::getline(words >> std::ws, path);
                    resources.insert(path);
                }
    for (const Row& row : Rows("enemies"))
        EXPECT_TRUE(resources.count(row.at(2))) << "enemy " << row[0] << " has the model " << row[2];
}

// Stages 101 to 200: a chapter row (chapter + tier x 10) and a wave row (stage x 10 + tier) at tiers 1 to 5;
// every level of a chapter row has an enemy level row.
TEST(BattleDataTest, EveryStageHasItsChapterAndWaveRowsAndEveryLevelTheyAskExists)
{
    std::map<int, int> chapterOf;
    for (const Row& row : Rows("stages"))
        chapterOf[Int(row.at(0))] = Int(row.at(1));
    const std::set<int> waves = Keys("waves");
    std::map<int, Row> chapterRows;
    for (const Row& row : Rows("stage_levels"))
        chapterRows[Int(row.at(0))] = row;
    const std::set<int> levels = Keys("enemy_levels");
    for (int stage = 101; stage <= 200; ++stage)
    {
        ASSERT_TRUE(chapterOf.count(stage)) << stage;
        for (int tier = 1; tier <= 5; ++tier)
        {
            EXPECT_TRUE(waves.count(stage * 10 + tier)) << "no wave row for stage " << stage << " tier " << tier;
            EXPECT_TRUE(chapterRows.count(chapterOf[stage] + tier * 10)) << "no chapter row for stage " << stage;
        }
    }
    for (const auto& [key, row] : chapterRows)
        for (size_t i = 3; i <= 12; ++i)
            EXPECT_TRUE(levels.count(Int(row.at(i)))) << "chapter row " << key << " asks enemy level " << row[i];
    // The levels the player's level sets (the top level 139 plus one, plus seven) are there as well.
    for (int level = 1; level <= 147; ++level)
        EXPECT_TRUE(levels.count(level)) << level;
}

// Each chapter's tenth stage (and the first stage) ends on a boss: a candidate above the threshold that the
// enemy table holds, in a row of at least three slots (the boss's slot between empty ones).
TEST(BattleDataTest, BossesAreCandidatesOfTheLastStagesOfEachChapterWithRoomForTheirSlot)
{
    const std::set<int> enemies = Keys("enemies");
    std::set<int> bossStages;
    for (const Row& row : Rows("waves"))
    {
        int boss = 0;
        for (size_t i = 6; i <= 15; ++i)
            if (Int(row.at(i)) > kBossThreshold)
                boss = Int(row[i]);
        if (boss == 0)
            continue;
        EXPECT_TRUE(enemies.count(boss)) << row[0];
        EXPECT_GE(Int(row.at(3)), 3) << "wave row " << row[0] << " has a boss and " << row[3] << " slots";
        EXPECT_GE(Int(row.at(1)), 1) << row[0];
        bossStages.insert(Int(row[0]) / 10);
    }
    for (int stage : {101, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200})
        EXPECT_TRUE(bossStages.count(stage)) << "stage " << stage << " has no boss";
}

// The skills a rolled socket can hold (101-108, 201-204) have rows with a slot of 1 to 4 and their name and
// description in both shipped languages.
TEST(BattleDataTest, EverySkillASocketCanHoldHasARowASlotAndItsTexts)
{
    std::map<int, Row> skills;
    for (const Row& row : Rows("skills"))
        skills[Int(row.at(0))] = row;
    std::set<std::string> english, german;
    for (const Row& row : Rows("texts_en"))
        english.insert(row.at(0));
    for (const Row& row : Rows("texts_de"))
        german.insert(row.at(0));
    for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 201, 202, 203, 204})
    {
        ASSERT_TRUE(skills.count(id)) << id;
        const int slot = Int(skills[id].at(5));
        EXPECT_TRUE(slot >= 1 && slot <= 4) << id;
        EXPECT_GT(Int(skills[id].at(4)), 0) << "skill " << id << " has no cool-down";
        for (const char* prefix : {"skill.name.", "skill.info."})
        {
            EXPECT_TRUE(english.count(prefix + std::to_string(id))) << prefix << id;
            EXPECT_TRUE(german.count(prefix + std::to_string(id))) << prefix << id;
        }
    }
}

class NewGameSkillTest : public GameStartTest
{
};

// A new game's weapon (item 101, serial 1) holds skill 101 in its first socket, so the hero has a skill.
TEST_F(NewGameSkillTest, ANewGamesWeaponHoldsASkillInItsFirstSocket)
{
    ASSERT_NE(State(), nullptr);
    zentu::vm::ManagedArray* sockets = Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(101, 1);
    ASSERT_EQ(sockets->length, 4u);
    const int32_t* skill = game::tables::IntElements(sockets);
    EXPECT_EQ(skill[0], 101);
    EXPECT_EQ(skill[1], 0);
    EXPECT_EQ(skill[2], 0);
    EXPECT_EQ(skill[3], 0);
    const Game_SkillRecord_t record = Call_Game_SkillTable_GetRecord_Int32(Call_Game_SkillTable_get_Instance(), 101);
    EXPECT_EQ(record.skillId, 101);
    EXPECT_EQ(record.value5, 1);
}

} // namespace
