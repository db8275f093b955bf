// The fixed texts by role (content/roles.txt): the table's rows are well formed, the generated header the
// bodies include holds the same texts, and every object, path, prefab, tag, state, parameter, sound and
// scene a script looks up is declared in the sample data (content/data.txt). Rows whose content is not
// built yet are marked "pending" in the table; the test lists them all, so none passes unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Files/FileSystem.h"
#include "scripts/game/GameRoles.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{

// One line of the table split at its '|' marks. ReadRoleTable fills it by position, so the string
// members must stay in the column order: name, kind, text, content, role, parts. Swapping two
// would still compile and silently mix the columns.
struct RoleRow
{
    int line = 0;
    std::string name, kind, text, content, role, parts;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    // A blank text must leave here, because substr with npos as its start would throw.
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower on a negative char is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Rereads the file on each call. Failures here are non-fatal, so an unreadable file gives an empty
// list and a malformed row is reported and dropped; callers therefore see complete rows but must
// check for themselves that there are enough of them.
std::vector<RoleRow> ReadRoleTable()
{
    std::ifstream in(std::string(VORNA_GAME_CONTENT_DIR) + "/roles.txt");
    EXPECT_TRUE(in.good()) << "content/roles.txt cannot be read";
    std::vector<RoleRow> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Counted before blank and comment lines are skipped, so the number in a failure message
        // is the real line in the file.
        ++number;
        const std::string stripped = Trimmed(line);
        if (stripped.empty() || stripped[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(stripped);
        std::string cell;
        // An empty cell in the middle is kept as "", but nothing is read after a final '|':
        // "a|b|c|d|e|" gives five cells and fails the count below.
        while (std::getline(cellsIn, cell, '|'))
            cells.push_back(Trimmed(cell));
        EXPECT_EQ(cells.size(), 6u) << "content/roles.txt:" << number << ": " << stripped;
        // The expectation above does not stop the test, so this keeps cells[5] from being read out
        // of range.
        if (cells.size() != 6)
            continue;
        rows.push_back({number, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]});
    }
    return rows;
}

// What the sample data declares, as far as the role table asks: game objects with their names and
// parents, resource paths, scenes, tags, animator states and parameters.
struct SampleData
{
    // The maps are keyed by file and id together, so equal ids in two files stay apart.
    std::map<std::pair<std::string, int>, int> gameObjectOfTransform;  // (file, transform id) -> object id
    std::map<std::pair<std::string, int>, int> parentOfTransform;       // (file, transform id) -> parent id
    std::map<std::pair<std::string, int>, std::string> objectNames;     // (file, object id) -> name
    std::set<std::string> resources;                                    // lower case
    std::set<std::string> scenes;
    // These names are present before the sample data is read, so a row using one of them is held
    // without a declaration.
    std::set<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "GameController", "Player"};
    // States and parameters of all animator controllers share one set each, so a hit does not tell
    // which controller declares the name.
    std::set<std::string> states;
    std::set<std::string> parameters;

    // A path "A/B/C" is there when an object named C has a parent named B whose parent is named A.
    bool HasPath(const std::string& path) const
    {
        std::vector<std::string> segments;
        std::stringstream in(path);
        std::string segment;
        while (std::getline(in, segment, '/'))
            segments.push_back(segment);
        // Without this, an empty path would skip the climb below and match the first transform
        // tried.
        if (segments.empty())
            return false;
        // Each transform is tried as the last segment, then the climb goes up through its parents.
        // For "A/B/C" i runs 2, 1, 0 and checks C, B, A. Nothing is asked above the first segment,
        // so "B/C" is also found when B itself lies under A.
        for (const auto& [transform, object] : gameObjectOfTransform)
        {
            std::pair<std::string, int> at = transform;
            bool matches = true;
            for (size_t i = segments.size(); i-- > 0;)
            {
                auto owner = gameObjectOfTransform.find(at);
                // A transform without a known object ends up as objectNames.end() too, so one test
                // below covers both a missing object and a missing name.
                auto name = owner == gameObjectOfTransform.end() ? objectNames.end()
                                                                 : objectNames.find({at.first, owner->second});
                if (name == objectNames.end() || name->second != segments[i])
                {
                    matches = false;
                    break;
                }
                // A parent is needed only while segments remain; asking for one at i == 0 would
                // reject paths that begin at a root object.
                if (i > 0)
                {
                    auto parent = parentOfTransform.find(at);
                    if (parent == parentOfTransform.end())
                    {
                        matches = false;
                        break;
                    }
                    // The parent id is looked up in the same file, so a path cannot cross from one
                    // file into another.
                    at = {at.first, parent->second};
                }
            }
            if (matches)
                return true;
        }
        return false;
    }
};

// The sample data as the content builder reads it (its includes and templates expanded).
SampleData ReadSampleData()
{
    SampleData data;
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/data.txt")) << "content/data.txt cannot be read";
    ContentDeclaration declaration;
    declaration.sourceFolder = VORNA_GAME_CONTENT_DIR;
    std::string error;
    EXPECT_TRUE(ParseContentDeclaration(text, declaration, error)) << error;
    // Objects may come in any order, because names and parents are joined later, in HasPath.
    for (const DeclaredFile& file : declaration.files)
        for (const DeclaredObject& object : file.objects)
        {
            const std::string& file_ = file.pathName;
            const int32_t id = object.localID;
            if (object.className == "GameObject")
                data.objectNames[{file_, id}] = Trimmed(object.name);
            for (const auto& [key, value] : object.values)
            {
                std::istringstream words(value);
                // The index operator creates the entry as 0 before the number is read, so a value
                // with no number leaves id 0.
                if (object.className == "Transform" && key == "gameObject")
                    words >> data.gameObjectOfTransform[{file_, id}];
                else if (object.className == "Transform" && key == "parent")
                    words >> data.parentOfTransform[{file_, id}];
                else if (object.className == "ResourceManager" && key == "resource")
                {
                    std::string resourceId, inFile, path;
                    words >> resourceId >> inFile;
                    // The path is the whole rest of the value, so it may contain spaces: "5 main
                    // Prefabs/Big Orc" is stored as "prefabs/big orc".
                    std::getline(words >> std::ws, path);
                    data.resources.insert(Lower(Trimmed(path)));
                }
                else if (object.className == "BuildSettings" && key == "level")
                {
                    std::string path = Trimmed(value);
                    const size_t slash = path.rfind('/');
                    // For "Scenes/Hub.scene" the slash is at 6, from is 7 and dot is 10, so
                    // substr(7, 3) gives "Hub".
                    const size_t from = slash == std::string::npos ? 0 : slash + 1;
                    const size_t dot = path.rfind(".scene");
                    // With ".scene" only in a folder name, dot lies before from and the length dot
                    // - from would wrap round; such a level is left out, as is one without the
                    // extension.
                    if (dot != std::string::npos && dot >= from)
                        data.scenes.insert(path.substr(from, dot - from));
                }
                else if (object.className == "TagManager" && key == "tag")
                {
                    // "tag <name>" or "tag <number> <name>".
                    std::string first, second;
                    // Whether a second word can be read decides between the two forms: "8 Boss"
                    // and "Boss" both give "Boss".
                    words >> first;
                    data.tags.insert(words >> second ? second : first);
                }
                else if (object.className == "AnimatorController" && (key == "state" || key == "blendState"))
                {
                    std::string name;
                    words >> name;
                    data.states.insert(name);
                }
                else if (object.className == "AnimatorController" && key == "parameter")
                {
                    // The first word is read just to step over it; the name is the second.
                    std::string kind, name;
                    words >> kind >> name;
                    data.parameters.insert(name);
                }
            }
        }
    return data;
}

// The two sets decide which content mark a row needs: "now" or "pending" for kinds looked up in
// the sample data, "-" for plain texts. A new kind must join one of them or its rows fail as
// unknown.
const std::set<std::string> kLookupKinds{"scene", "object", "path", "prefab", "tag", "layer", "state", "parameter", "sound"};
const std::set<std::string> kTextKinds{"coroutine", "message", "hit", "key", "tween", "ease", "made"};

// A name that the scripts complete with a number ("... appended", "... followed by 1 to 5") is held when its
// first numbered name is; a suffix row completes the prefix row before it ("Skills/Skill" + "1" + "/Icon").
bool NumberedPrefix(const RoleRow& row)
{
    // The wording of the role cell drives this, so rewording a role can change how its row is
    // looked up.
    return row.role.find("appended") != std::string::npos || row.role.find("followed by") != std::string::npos;
}

// The numbered and suffix cases must come before the plain object and path cases, which would look
// for the incomplete text as it stands. The previous row is the one directly above in the table,
// or null for the first.
bool SampleDataHolds(const SampleData& data, const RoleRow& row, const RoleRow* previous = nullptr)
{
    if ((row.kind == "object" || row.kind == "path") && NumberedPrefix(row))
        return data.HasPath(row.text + "1");
    if (row.kind == "path" && row.role.find("suffix") != std::string::npos && previous != nullptr && NumberedPrefix(*previous))
    {
        const std::string path = previous->text + "1" + row.text;
        // A leading '/' would give HasPath an empty first segment, which would ask for a parent
        // with an empty name.
        return data.HasPath(path.front() == '/' ? path.substr(1) : path);
    }
    if (row.kind == "scene")
        return data.scenes.count(row.text) != 0;
    if (row.kind == "object")
        return data.HasPath(row.text);
    if (row.kind == "path")
        return data.HasPath(row.text);
    if (row.kind == "prefab")
        return data.resources.count(Lower(row.text)) != 0;
    // Sounds are resources under "sounds/", so "coin" is looked up as "sounds/coin". Both sides
    // are in lower case, unlike scenes, tags, states and parameters, which must match exactly.
    if (row.kind == "sound")
        return data.resources.count(Lower("sounds/" + row.text)) != 0;
    if (row.kind == "tag")
        return data.tags.count(row.text) != 0;
    if (row.kind == "state")
        return data.states.count(row.text) != 0;
    if (row.kind == "parameter")
        return data.parameters.count(row.text) != 0;
    // A kind with no case above counts as not held, so its rows cannot be marked "now" without
    // failing.
    return false;
}

TEST(RoleTableTest, RowsHaveOneNameEachAKnownKindAndAContentMark)
{
    const std::vector<RoleRow> rows = ReadRoleTable();
    // Stops an empty or cut-off table from passing because the loop had little to check.
    ASSERT_GT(rows.size(), 100u);
    std::set<std::string> names;
    for (const RoleRow& row : rows)
    {
        SCOPED_TRACE("content/roles.txt:" + std::to_string(row.line));
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is given twice";
        EXPECT_FALSE(row.text.empty());
        EXPECT_FALSE(row.role.empty());
        EXPECT_FALSE(row.parts.empty());
        if (kLookupKinds.count(row.kind))
            EXPECT_TRUE(row.content == "now" || row.content == "pending") << row.name << ": " << row.content;
        else if (kTextKinds.count(row.kind))
            EXPECT_EQ(row.content, "-") << row.name;
        else
            ADD_FAILURE() << row.name << " has the unknown kind " << row.kind;
    }
}

// One role, one text: a role wording appears in one row only.
TEST(RoleTableTest, EveryRoleWordingIsInOneRow)
{
    std::map<std::string, std::string> rowOfRole;
    for (const RoleRow& row : ReadRoleTable())
    {
        std::stringstream roles(row.role);
        std::string role;
        while (std::getline(roles, role, ';'))
        {
            // The kind is part of the key, so two rows of different kinds may share a wording. A
            // cell can list several roles separated by ';', and each is checked alone.
            const std::string key = row.kind + ":" + Trimmed(role);
            // emplace leaves an existing entry as it is, so on a clash at->second still names the
            // earlier row.
            auto [at, added] = rowOfRole.emplace(key, row.name);
            EXPECT_TRUE(added) << "\"" << Trimmed(role) << "\" is the role of " << at->second << " and " << row.name;
        }
    }
}

// The texts the scripts were built before this table with keep their values.
TEST(RoleTableTest, TextsOfTheEarlierScriptsAreKept)
{
    // The expected texts are written out here, so changing the table and the header together still
    // fails.
    EXPECT_STREQ(game::roles::kPersistentManagerObject, "Game Data");
    EXPECT_STREQ(game::roles::kPlayerTag, "Player");
    EXPECT_STREQ(game::roles::kStageObject, "Stage");
    EXPECT_STREQ(game::roles::kDropSound, "coin");
    EXPECT_STREQ(game::roles::kClickSound, "button_click");
    EXPECT_STREQ(game::roles::kMenuScene, "Hub");
    EXPECT_STREQ(game::roles::kBattleScene, "Battle");
    EXPECT_STREQ(game::roles::kMainCameraObject, "BattleCamera");
    EXPECT_STREQ(game::roles::kFarCameraObject, "BattleFarCamera");
}

TEST(RoleTableTest, TheHeaderHoldsTheTableTexts)
{
    const std::map<std::string, const char*> header{
        {"PersistentManagerObject", game::roles::kPersistentManagerObject},
        {"BattleManagerObject", game::roles::kBattleManagerObject},
        {"EnemyKilledCoroutine", game::roles::kEnemyKilledCoroutine},
        {"SkillSequencePrefix", game::roles::kSkillSequencePrefix},
        {"BossTag", game::roles::kBossTag},
    };
    // Counts the matches, since a renamed or removed row would otherwise skip its comparison
    // unnoticed.
    int seen = 0;
    for (const RoleRow& row : ReadRoleTable())
        if (auto at = header.find(row.name); at != header.end())
        {
            EXPECT_EQ(row.text, at->second) << row.name;
            ++seen;
        }
    EXPECT_EQ(seen, int(header.size()));
}

// Every row marked "now" is declared in the sample data; the pending rows are listed here, and a pending
// row the sample data already holds is named so its mark can change.
TEST(RoleTableTest, TheSampleDataHoldsEveryRowMarkedNowAndThePendingRowsAreListed)
{
    const SampleData data = ReadSampleData();
    // Both checks are fatal, because with nothing read each "now" row would fail and bury the real
    // cause.
    ASSERT_FALSE(data.objectNames.empty());
    ASSERT_FALSE(data.resources.empty());
    int now = 0;
    std::ostringstream pending, arrived;
    int pendingCount = 0;
    // Held in a variable because the lookup takes a pointer to the row before.
    const std::vector<RoleRow> rows = ReadRoleTable();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const RoleRow& row = rows[i];
        if (!kLookupKinds.count(row.kind))
            continue;
        // The row above is passed whatever its kind, so a suffix row has to follow its prefix row
        // directly.
        const bool held = SampleDataHolds(data, row, i > 0 ? &rows[i - 1] : nullptr);
        if (row.content == "now")
        {
            ++now;
            EXPECT_TRUE(held) << "content/roles.txt:" << row.line << ": the sample data has no " << row.kind
                              << " \"" << row.text << "\" (" << row.role << ")";
        }
        else if (row.content == "pending")
        {
            ++pendingCount;
            pending << "  " << row.kind << " \"" << row.text << "\" (" << row.role << ")\n";
            // A pending row that is already held is reported but does not fail the test.
            if (held)
                arrived << "  " << row.name << "\n";
        }
    }
    // Guards against the check losing its force by most rows being marked pending.
    EXPECT_GT(now, 20);
    std::cout << "[ pending  ] " << pendingCount << " roles whose content the sample data does not hold yet:\n"
              << pending.str();
    if (!arrived.str().empty())
        std::cout << "[ arrived  ] pending rows the sample data now holds (mark them \"now\"):\n" << arrived.str();
    ::testing::Test::RecordProperty("pending_roles", pendingCount);
}

} // namespace
