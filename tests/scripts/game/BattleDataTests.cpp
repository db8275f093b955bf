// The battle's data tables against each other (content/tables): every enemy id the waves, the enemy pools
// and the challenges name has an enemy row whose model the sample data lists; every stage has its chapter
// rows and wave rows at every tier, and every level those rows ask has an enemy level row; every item of the
// reward pool has an item row; the bosses sit in wave rows with room for their slot; every skill a socket
// can hold has a skill row with its slot and texts in both languages; and a new game's weapon holds a skill.
#include <cmath>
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

// Every item of the reward pool (the graded and stage drops of kills) has an item row.
TEST(BattleDataTest, EveryItemOfTheRewardPoolHasAnItemRow)
{
    const std::set<int> items = Keys("items");
    for (const Row& row : Rows("reward_pool"))
        EXPECT_TRUE(items.count(Int(row.at(1)))) << "reward_pool row " << row[0] << " names item " << row[1];
}

// Every enemy's model path (the fourth column) is a resource of the sample data (as the content builder reads it).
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
        EXPECT_TRUE(resources.count(row.at(3))) << "enemy " << row[0] << " has the model " << row[3];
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

// Every line of every stage's story dialog (the stage dialog table: stage, line count) has its text in both
// shipped languages, so the story screens never show a missing key's "???".
TEST(BattleDataTest, EveryStoryDialogLineHasItsTextInBothLanguages)
{
    std::set<std::string> english, german;
    for (const Row& row : Rows("texts_en"))
        english.insert(row.at(0));
    for (const Row& row : Rows("texts_de"))
        german.insert(row.at(0));
    int lines = 0;
    for (const Row& row : Rows("stage_dialogs"))
        for (int line = 1; line <= Int(row.at(1)); ++line, ++lines)
        {
            const std::string key = "story." + row.at(0) + "." + std::to_string(line);
            EXPECT_TRUE(english.count(key)) << key;
            EXPECT_TRUE(german.count(key)) << key;
        }
    EXPECT_GE(lines, 18) << "the first story's three lines and one for each of stages 101 to 115";
}

// Every weapon (category 1) of the item table has a base attack (column 9), since a weapon's first stat at
// level 0 is that base alone: with none the hero of a new game would strike for nothing.
TEST(BattleDataTest, EveryWeaponHasABaseAttack)
{
    for (const Row& row : Rows("items"))
        if (Int(row.at(11)) == 1)
            EXPECT_GT(Int(row.at(8)), 0) << "weapon " << row[0] << " has no base attack";
}

// The twelve-item draw raises one roll of grade 3 or lower to the item 100 ids higher: for every such item
// the reward table hands out, that item is a row of the item table (else the whole draw is refused).
TEST(BattleDataTest, EveryRewardItemOfGradeThreeOrLowerHasTheItemAHundredIdsHigher)
{
    std::map<int, int> grade; // item id -> grade
    for (const Row& row : Rows("items"))
        grade[Int(row.at(0))] = Int(row.at(3));
    int raised = 0;
    for (const Row& row : Rows("rewards"))
    {
        const int item = Int(row.at(1));
        ASSERT_EQ(grade.count(item), 1u) << "reward item " << item << " has no item row";
        if (grade[item] > 3)
            continue;
        ++raised;
        EXPECT_EQ(grade.count(item + 100), 1u) << "reward item " << item << " raised names no item";
    }
    EXPECT_GT(raised, 0);
}

class NewGameSkillTest : public GameStartTest
{
};

// A new game's weapon (the short sword 1 at level 0, its base attack 100, no option rolled) gives the
// battle an attack of at least that base: the bonuses only raise it.
TEST_F(NewGameSkillTest, ANewGamesHeroStrikesWithItsWeaponsBaseAttack)
{
    ASSERT_NE(State(), nullptr);
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    System_Collections_ArrayList_t* weapon = Call_Game_PlayerStats_GetItemStatList_Int32_Int32(stats, 1, 1);
    ASSERT_GE(CallVirtual_System_Collections_ArrayList_get_Count(weapon), 1);
    EXPECT_EQ(*static_cast<int32_t*>(zentu::vm::ZentuUnbox(CallVirtual_System_Collections_ArrayList_get_Item_Int32(weapon, 0))), 100);
    Call_Game_PlayerStats_RecalcAttack(stats);
    EXPECT_GE(Statics_Game_PlayerStats()->battleAttack, 100);
}

// The weapons' elements in the battle's attack, against the element of the day's stage: a new game's weapon,
// the short sword of light (attribute code 101, the light stone's id), strikes alike on a stage of every
// element, so the first stages play the same any day; the rune blade of thunder (104) takes 1.3 times its
// attack against a wind stage, 0.7 times against a water stage, 0.8 against a dark one, 1.1 against a light
// one and its own against a fire one (the weapons once held the star numbers 3 to 6, no element, and no
// matchup ever applied).
TEST_F(NewGameSkillTest, TheWeaponsElementsWeighInTheBattlesAttack)
{
    ASSERT_NE(State(), nullptr);
    Game_ItemTable_t* items = Call_Game_ItemTable_get_Instance();
    EXPECT_EQ(Call_Game_ItemTable_GetRecord_Int32(items, 1).spriteNumber, 101);
    EXPECT_EQ(Call_Game_ItemTable_GetRecord_Int32(items, 3).spriteNumber, 104);
    Game_PlayerStats_t* stats = Call_Game_PlayerStats_get_Instance();
    // The first stage whose element today is `element`, made the current one.
    auto goTo = [&](int32_t element) {
        int32_t stage = 101;
        while (Call_Game_PlayerStats_GetStageElement_Int32(stage) != element && stage < 120)
            ++stage;
        EXPECT_EQ(Call_Game_PlayerStats_GetStageElement_Int32(stage), element);
        Call_Game_GameState_set_CurrentStage_Int32(stage);
    };
    std::set<int64_t> attacks;
    for (int32_t element = 101; element <= 107; ++element)
    {
        goTo(element);
        Call_Game_PlayerStats_RecalcAttack(stats);
        attacks.insert(Statics_Game_PlayerStats()->battleAttack);
    }
    EXPECT_EQ(attacks.size(), 1u) << "the short sword's attack changed with the day's element";
    EXPECT_GE(*attacks.begin(), 100);
    const struct
    {
        int32_t element;
        float factor;
    } blade[] = {{105, 1.3f}, {103, 0.7f}, {107, 0.8f}, {101, 1.1f}, {102, 1.0f}};
    for (const auto& c : blade)
    {
        SCOPED_TRACE(c.element);
        goTo(c.element);
        EXPECT_NEAR(1.0f + Call_Game_PlayerStats_GetItemElementBonus_Int32(3), c.factor, 1e-6f);
    }
}

// A new game's weapon (item 1, serial 1) holds skill 101 in its first socket, so the hero has a skill.
TEST_F(NewGameSkillTest, ANewGamesWeaponHoldsASkillInItsFirstSocket)
{
    ASSERT_NE(State(), nullptr);
    zentu::vm::ManagedArray* sockets = Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(1, 1);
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

// ---- The enemy prefabs: their behaviours, rows and make-up ----

// The sample data as the content builder reads it (templates expanded), with the objects of each file by
// local id and the resource paths.
struct SampleData
{
    ContentDeclaration declaration;
    std::map<std::string, std::map<int, const DeclaredObject*>> byFile;
    std::map<std::string, int> resources;  // path -> local id in resources.assets

    SampleData()
    {
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/data.txt"));
        declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
        std::string error;
        EXPECT_TRUE(ParseContentDeclaration(text, declaration, error)) << error;
        for (const DeclaredFile& file : declaration.files)
            for (const DeclaredObject& object : file.objects)
            {
                byFile[file.pathName][object.localID] = &object;
                if (object.className != "ResourceManager")
                    continue;
                for (const auto& [key, value] : object.values)
                    if (key == "resource")
                    {
                        std::istringstream words(value);
                        std::string path;
                        int id = 0;
                        std::string inFile;
                        words >> id >> inFile;
                        std::getline(words >> std::ws, path);
                        resources[path] = id;
                    }
            }
    }
    const std::map<int, const DeclaredObject*>& Assets() { return byFile["resources.assets"]; }
    // The first value of a key, or "" when the object has none.
    static std::string Value(const DeclaredObject& object, const std::string& key)
    {
        for (const auto& [k, v] : object.values)
            if (k == key)
                return v;
        return "";
    }
    // A `set <field> <value>` line's value, or "".
    static std::string Set(const DeclaredObject& object, const std::string& field)
    {
        for (const auto& [k, v] : object.values)
            if (k == "set" && v.rfind(field + " ", 0) == 0)
                return v.substr(field.size() + 1);
        return "";
    }
    // The components on a game object (the objects whose "gameObject" names it).
    std::vector<const DeclaredObject*> Components(int gameObject)
    {
        std::vector<const DeclaredObject*> found;
        for (const auto& [id, object] : Assets())
            if (Value(*object, "gameObject") == std::to_string(gameObject))
                found.push_back(object);
        return found;
    }
    const DeclaredObject* Component(int gameObject, const std::string& className)
    {
        for (const DeclaredObject* c : Components(gameObject))
            if (c->className == className)
                return c;
        return nullptr;
    }
    // The game object's script component of that layout (or with a layout starting so).
    const DeclaredObject* Script(int gameObject, const std::string& layoutPrefix)
    {
        for (const DeclaredObject* c : Components(gameObject))
            if (c->className == "MonoBehaviour" && Value(*c, "layout").rfind(layoutPrefix, 0) == 0)
                return c;
        return nullptr;
    }
    // The game object of the transform's child of that name under a game object, or 0.
    int Child(int gameObject, const std::string& name)
    {
        const DeclaredObject* transform = Component(gameObject, "Transform");
        if (transform == nullptr)
            return 0;
        for (const auto& [id, object] : Assets())
            if (object->className == "Transform" && Value(*object, "parent") == std::to_string(transform->localID))
            {
                const int child = std::stoi(Value(*object, "gameObject"));
                if (Assets().count(child) && Assets().at(child)->name == name)
                    return child;
            }
        return 0;
    }
    int Path(int gameObject, const std::string& path)
    {
        std::istringstream parts(path);
        std::string part;
        while (gameObject != 0 && std::getline(parts, part, '/'))
            gameObject = Child(gameObject, part);
        return gameObject;
    }
};

bool IsEnemyBehaviour(const std::string& layout)
{
    return layout.rfind("Game.EnemyType", 0) == 0 || layout.rfind("Game.MinorEnemyType", 0) == 0;
}

// Every enemy behaviour the sample data holds names an enemy with an enemy row whose hit-point factor, with
// every enemy level's hit-point base, gives hit points: an enemy without them would be refused in battle.
// Every enemy row's model carries a behaviour.
TEST(BattleDataTest, EveryEnemyOfTheSampleDataHasItsEnemyRowAndHitPointsAtEveryLevel)
{
    SampleData data;
    std::map<int, Row> enemies;
    for (const Row& row : Rows("enemies"))
        enemies[Int(row.at(0))] = row;
    std::vector<Row> levels = Rows("enemy_levels");
    ASSERT_FALSE(levels.empty());
    int behaviours = 0;
    for (const DeclaredFile& file : data.declaration.files)
        for (const DeclaredObject& object : file.objects)
        {
            if (object.className != "MonoBehaviour" || !IsEnemyBehaviour(SampleData::Value(object, "layout")))
                continue;
            ++behaviours;
            const std::string id = SampleData::Set(object, "enemyId");
            ASSERT_FALSE(id.empty()) << object.where << ": an enemy without its id";
            ASSERT_TRUE(enemies.count(Int(id))) << object.where << ": enemy " << id << " has no enemy row";
            const float factor = std::stof(enemies[Int(id)].at(6));
            for (const Row& level : levels)
            {
                const double hp = std::nearbyint(static_cast<double>(static_cast<float>(std::stoll(level.at(1))) * factor));
                EXPECT_GE(hp, 1.0) << "enemy " << id << " at level " << level[0] << " has no hit points";
            }
        }
    EXPECT_GE(behaviours, 4);
    for (const auto& [id, row] : enemies)
    {
        ASSERT_TRUE(data.resources.count(row.at(3))) << row[3];
        EXPECT_NE(data.Script(data.resources[row[3]], "Game."), nullptr) << "enemy " << id << "'s model " << row[3] << " has no behaviour";
    }
}

// The enemy prefabs hold what their behaviours look up: the families' types as the sample enemies play
// them, the root in design units (a 25th of a stage unit on every axis, so that its colliders scale with it), "Body" with its animator and sprite rig, the bar
// "HpBar" on a panel of its own with its filled "Fill", the hidden "DeathEffect", the name label
// "NameLabel", the attack part (the body parts' element 0) a trigger on the enemies' attack layer, the stun
// anchor; family B's hidden "CoinDrop"; the boss's aim parts and the brute's damage anchor.
TEST(BattleDataTest, TheEnemyPrefabsHoldWhatTheirBehavioursLookUp)
{
    SampleData data;
    const struct
    {
        const char* path;
        const char* layout;
        int enemyId;
        std::vector<const char*> extra;
    } prefabs[] = {
        {"enemies/Slime", "Game.MinorEnemyType1", 1, {"CoinDrop", "DamageAnchor"}},
        {"enemies/Bat", "Game.MinorEnemyType2", 2, {"CoinDrop", "DamageAnchor"}},
        {"enemies/Brute", "Game.EnemyType1", 3, {"TopAnchor"}},
        {"enemies/Boss", "Game.EnemyType4", 1001, {"AimAnchor", "AimA", "AimB"}},
    };
    for (const auto& p : prefabs)
    {
        SCOPED_TRACE(p.path);
        ASSERT_TRUE(data.resources.count(p.path));
        const int root = data.resources[p.path];
        const DeclaredObject* behaviour = data.Script(root, p.layout);
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(SampleData::Set(*behaviour, "enemyId"), std::to_string(p.enemyId));
        EXPECT_EQ(SampleData::Value(*data.Assets().at(root), "layer"), "Enemy");
        EXPECT_EQ(SampleData::Value(*data.Component(root, "Transform"), "scale"), "0.04 0.04 0.04");
        const int body = data.Child(root, "Body");
        ASSERT_NE(body, 0);
        EXPECT_NE(data.Component(body, "Animator"), nullptr);
        EXPECT_NE(data.Script(body, "Game.SpriteRigController"), nullptr);
        const int bar = data.Child(root, "HpBar");
        ASSERT_NE(bar, 0);
        EXPECT_NE(data.Script(bar, "Game.Panel"), nullptr);
        const DeclaredObject* fill = data.Script(data.Path(root, "HpBar/Fill"), "Game.AtlasSprite");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(SampleData::Set(*fill, "kindField"), "3") << "a filled sprite";
        const int death = data.Child(root, "DeathEffect");
        ASSERT_NE(death, 0);
        EXPECT_EQ(SampleData::Value(*data.Assets().at(death), "active"), "0");
        EXPECT_NE(data.Script(data.Child(root, "NameLabel"), "Game.UILabel"), nullptr);
        for (const char* extra : p.extra)
            EXPECT_NE(data.Path(root, extra), 0) << extra;
        const std::string part = SampleData::Set(*behaviour, "bodyParts");
        ASSERT_FALSE(part.empty());
        const int attack = std::stoi(part);
        EXPECT_EQ(SampleData::Value(*data.Assets().at(attack), "layer"), "EnemyHit");
        const DeclaredObject* box = data.Component(attack, "BoxCollider");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(SampleData::Value(*box, "trigger"), "1");
        EXPECT_EQ(SampleData::Set(*behaviour, "stunAnchor"), std::to_string(data.Component(body, "Transform")->localID));
    }
    EXPECT_EQ(SampleData::Value(*data.Assets().at(data.Path(data.resources["enemies/Slime"], "CoinDrop")), "active"), "0");
}

// The versus AI hero's prefab: found by the path the stage director loads, tagged "VersusHero" on the
// enemies' layer and unturned (its sprite rig's flag alone faces it); its body carries the sprite rig and
// the relay of its clips' events to the AI hero, and its Animator plays the controller whose strikes raise
// no events (the attack clip's events start the AI hero's skill animation, so only its skill state has
// them); its strike box is "Body/Hitbox" on the enemies' strike layer.
TEST(BattleDataTest, TheVersusHerosPrefabCarriesItsRigRelayAndOwnController)
{
    SampleData data;
    ASSERT_EQ(data.resources.count("characters/VersusHero"), 1u);
    const int root = data.resources.at("characters/VersusHero");
    ASSERT_EQ(data.Assets().count(root), 1u);
    EXPECT_EQ(SampleData::Value(*data.Assets().at(root), "tag"), "VersusHero");
    EXPECT_EQ(SampleData::Value(*data.Assets().at(root), "layer"), "Enemy");
    EXPECT_EQ(SampleData::Value(*data.Component(root, "Transform"), "scale"), "1 1 1");
    const int body = data.Child(root, "Body");
    ASSERT_NE(body, 0);
    EXPECT_NE(data.Script(body, "Game.SpriteRigController"), nullptr);
    EXPECT_NE(data.Script(body, "Game.AiHeroEventRelay"), nullptr);
    EXPECT_EQ(data.Script(body, "Game.AnimationEventRelay"), nullptr); // that one reaches the player's hero
    const DeclaredObject* animator = data.Component(body, "Animator");
    ASSERT_NE(animator, nullptr);
    const int controller = std::stoi(SampleData::Value(*animator, "controller"));
    ASSERT_EQ(data.Assets().count(controller), 1u);
    const DeclaredObject& states = *data.Assets().at(controller);
    EXPECT_EQ(states.name, "RivalBody");
    // The clip of each state by name, and whether the clip raises events.
    auto clipOf = [&](const std::string& state) {
        for (const auto& [k, v] : states.values)
            if (k == "state" && v.rfind(state + " ", 0) == 0)
                return std::stoi(v.substr(v.rfind(' ') + 1));
        return 0;
    };
    auto raisesEvents = [&](int clip) {
        for (const auto& [k, v] : data.Assets().at(clip)->values)
            if (k == "event")
                return true;
        return false;
    };
    for (const char* strike : {"Attack1", "Attack2", "Attack3", "RunAttack", "AirAttack", "AirFollowUp"})
    {
        ASSERT_NE(clipOf(strike), 0) << strike;
        EXPECT_FALSE(raisesEvents(clipOf(strike))) << strike;
    }
    ASSERT_NE(clipOf("Skill"), 0);
    EXPECT_TRUE(raisesEvents(clipOf("Skill")));
    const int hitbox = data.Path(root, "Body/Hitbox");
    ASSERT_NE(hitbox, 0);
    EXPECT_EQ(SampleData::Value(*data.Assets().at(hitbox), "layer"), "EnemyHit");
}
