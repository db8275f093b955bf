// The saved game at start-up: the input is the preferences file a launch finds, and the game state starts
// on it as the first scene's data root starts it (data tables, salt table, a new game or the saved values
// with the upgrades of older saves, the saved tables, the energy timer). A damaged save must start: its
// damaged parts replaced and said, never a managed exception, a crash or a hang.
#include "tests/fuzz/SavedGame/SavedGameTarget.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/UserDefaultsPreferenceStore.h"
#include "Game.gen.h"
#include "Platform/Host/UserDefaults.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagedExceptions.h"

namespace
{
zentu::vm::ManagedString* SavedText(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

std::string Utf8Of(zentu::vm::ManagedString* text)
{
    if (text == nullptr)
        return "null";
    return zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length);
}

void DestroyNamed(const char* name)
{
    if (VornaEngine_GameObject_t* found = Call_VornaEngine_GameObject_Find_String(SavedText(name)))
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(found));
}

// The objects a start makes, put away so that the next start begins as a launch does.
void PutAwayTheStart()
{
    for (const char* name : {"GameState", "ClockService", "PopupController"})
        DestroyNamed(name);
}

// The class-wide values as a new process has them: the static constructor's (the player's name among
// them, which a new game leaves alone), and those a launch does not load.
void FreshProcessValues()
{
    Game_GameState_cctor(nullptr);
    Statics_Game_GameState()->s_ModeSlot = 0;
    Statics_Game_GameState()->s_StageTierMode0 = 1;
    Statics_Game_GameState()->s_StageTierMode1 = 1;
}

// The store reopened on the file's bytes, as a launch opens it.
void OpenStoreOn(const std::vector<uint8_t>& bytes)
{
    const std::string path = HostUserDefaults::Standard().Path();
    HostUserDefaults::ResetStandard();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()))
        std::abort();
    std::fclose(file);
    InstallUserDefaultsPreferenceStore();
}

std::string WhatTheGameShows(const char*& during)
{
    std::string shown = "name '" + Utf8Of(Call_Game_GameState_get_TextA()) + "'";
    const int64_t experience = Call_Game_GameState_get_Experience();
    during = "the level";
    shown += ", level " + std::to_string(Call_Game_PlayerStats_LevelFromExperience_Int64(
                             zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), experience));
    shown += ", experience " + std::to_string(experience);
    shown += ", gold " + std::to_string(Call_Game_GameState_get_Gold());
    shown += ", gems " + std::to_string(Call_Game_GameState_get_Gems());
    shown += ", energy " + std::to_string(Call_Game_GameState_get_Energy());
    shown += ", stage " + std::to_string(Call_Game_GameState_get_CurrentStage());
    during = "the stats";
    System_Collections_Generic_List_1_Int32_t* stats = Call_Game_DataHelper_LoadModeTable();
    shown += ", stats";
    for (int32_t i = 0; i < 8; ++i)
        shown += (i == 0 ? " " : ",") + std::to_string(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(zentu::gen::NotNull(stats), i));
    return shown;
}
std::string gLastRaised;
} // namespace

const std::string& SavedGameLastRaised() { return gLastRaised; }

std::string FuzzSavedGame(const uint8_t* data, size_t size)
{
    // A new game's working values first, on an emptied store.
    PutAwayTheStart();
    OpenStoreOn({});
    FreshProcessValues();
    std::string raised = test_support::RaisedBy([] { zentu::gen::NotNull(Call_Game_GameState_get_Instance()); });
    if (!raised.empty())
        std::abort(); // a new game always starts
    PutAwayTheStart();

    OpenStoreOn(std::vector<uint8_t>(data, data + size));
    FreshProcessValues();
    std::string shown;
    const char* during = "the start";
    raised = test_support::RaisedBy([&] {
        {
            // The state's wake-up runs as an engine message: what it raises is logged, not passed on.
            LogCapture start;
            zentu::gen::NotNull(Call_Game_GameState_get_Instance());
            for (const CapturedLine& line : start.Lines())
                if (line.text.find("Exception: ") != std::string::npos)
                {
                    const size_t end = line.text.find("Exception: ") + 9;
                    size_t begin = end;
                    while (begin > 0 && std::isalnum(static_cast<unsigned char>(line.text[begin - 1])))
                        --begin;
                    shown = line.text.substr(begin, end - begin);
                    return;
                }
        }
        during = "what the game shows";
        shown = WhatTheGameShows(during);
    });
    if (raised.empty() && std::string(during) == "the start")
        raised = shown + ": logged by the start";
    gLastRaised = raised;
    PutAwayTheStart();
    // Nothing the start wrote is kept for the next input.
    HostUserDefaults::Standard().RemoveAll();
    if (!raised.empty())
        return "raised " + raised.substr(0, raised.find(':')) + " in " + during;
    return "started: " + shown;
}

// ---- Seeds ----

namespace
{
std::vector<uint8_t> StoreBytes()
{
    Call_VornaEngine_PlayerPrefs_Save();
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(HostUserDefaults::Standard().Path().c_str(), "rb");
    if (file == nullptr)
        std::abort();
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// A save the game writes: a new game started, then `progress` made in it, and the store saved.
template <class Progress>
std::vector<uint8_t> SaveAfter(Progress progress)
{
    PutAwayTheStart();
    OpenStoreOn({});
    FreshProcessValues();
    zentu::gen::NotNull(Call_Game_GameState_get_Instance());
    progress();
    std::vector<uint8_t> bytes = StoreBytes();
    PutAwayTheStart();
    HostUserDefaults::Standard().RemoveAll();
    return bytes;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The line of `key` given a new value (the checksum line left as it was: the value fails its check).
std::vector<uint8_t> Edited(const std::vector<uint8_t>& save, const std::string& key, const std::string& value)
{
    std::string text = Text(save);
    const std::string marker = "\t" + key + "\t";
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        std::abort();
    const size_t start = at + marker.size(), end = text.find('\n', start);
    text.replace(start, end - start, value);
    return Bytes(text);
}

// The three lines of the player's name (its value, checksum and salt slot), as the game wrote them.
std::string NameAlone(const std::vector<uint8_t>& save)
{
    std::string text = Text(save), kept;
    for (size_t at = 0; at < text.size();)
    {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find("\tgs.PlayerName") != std::string::npos)
            kept += line;
        at = end;
    }
    return kept;
}

std::vector<uint8_t> WithoutLines(const std::vector<uint8_t>& save, const std::string& prefix)
{
    std::string text = Text(save), kept;
    for (size_t at = 0; at < text.size();)
    {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find(prefix) == std::string::npos)
            kept += line;
        at = end;
    }
    return Bytes(kept);
}
} // namespace

std::vector<SavedGameSeed> SavedGameSeeds()
{
    // A new game: 30 gems, energy at the stock's 30, stage 101, level 1, stats of the new game's table.
    const std::string newGame = "gold 0, gems 30, energy 30, stage 101";
    const std::vector<uint8_t> fresh = SaveAfter([] {});
    // Progress: a name, 500 gold, 45 gems, 12 energy, 450 experience (level 3: the shipped level table's
    // thresholds are 100, 400 and 900 for levels 1 to 3, and a threshold reached is the next level).
    const std::vector<uint8_t> played = SaveAfter([] {
        Call_Game_GameState_set_TextA_String(SavedText("Ada"));
        Call_Game_GameState_set_GoldMode0_Int32(500);
        Call_Game_GameState_set_Gems_Int32(45);
        Call_Game_GameState_set_EnergyMode0_Int32(12);
        Call_Game_GameState_set_Experience_Int64(450);
    });
    std::string crlf;
    for (char c : Text(played))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return {
        {"saved-new-game", fresh, "started: name '', level 1, experience 0, " + newGame},
        {"saved-progress", played, "started: name 'Ada', level 3, experience 450, gold 500, gems 45, energy 12, stage 101"},
        {"empty", {}, "started: name '', level 1, experience 0, " + newGame},
        // Read as it was: the line ends are the store's own concern.
        {"crafted-saved-progress-crlf", Bytes(crlf), "started: name 'Ada', level 3, experience 450, gold 500, gems 45, energy 12, stage 101"},
        // The gems edited outside the game: their checksum fails, the new game's 30 stay.
        {"crafted-saved-progress-gems-edited", Edited(played, "gs.Gems", "99999"),
         "started: name 'Ada', level 3, experience 450, gold 500, gems 30, energy 12, stage 101"},
        // The character's stat table edited outside the game: replaced by the new game's.
        {"crafted-saved-progress-stats-edited", Edited(played, "gs.Table100", "<Rows><Row"),
         "started: name 'Ada', level 3, experience 450, gold 500, gems 45, energy 12, stage 101"},
        // The energy timer's start dates gone: the time of the start replaces them.
        {"crafted-saved-progress-no-timer", WithoutLines(played, "\tregen.StartMode"),
         "started: name 'Ada', level 3, experience 450, gold 500, gems 45, energy 12, stage 101"},
        // The fuzzer's find: a save of the player's name alone (no tables, no upgrade marks). The upgrade of
        // older saves read the missing stage table and raised XmlException, which ended the start-up before
        // its saved tables and timers (the player logged it at launch); the missing tables are now the new
        // game's and the rest its working values.
        {"crafted-saved-name-alone", Bytes(NameAlone(played)),
         "started: name 'Ada', level 1, experience 0, gold 0, gems 30, energy 30, stage 101"},
        // Binary noise after a line's tab and a line of no tabs at all: damaged lines are passed by.
        {"crafted-saved-progress-noise", Bytes(Text(played) + "i\tnoise.Key\t\xff\xfe\x01\nno tabs here\n" + std::string(3, '\0')),
         "started: name 'Ada', level 3, experience 450, gold 500, gems 45, energy 12, stage 101"},
    };
}
