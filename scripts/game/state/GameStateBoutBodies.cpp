// The game state's auto-battle settings, the timed mode's saved bout score and the heroes' win and opening lines.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using game::Text;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace roles = game::roles;

namespace
{
int32_t ReadSavedInt(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String(Text(key)); }
void WriteSavedInt(const char* key, int32_t value) { VornaEngine::PlayerPrefs::SetInt(Text(key), value); }
// An empty line reads as the default line, which is kept from then on: the text of its key in the game's language
// (a German game's hero speaks German), the fixed line where the language's table has no text for the key.
ManagedString* LineOrDefault(ManagedString*& line, const char* key, const char* fallback)
{
    if (!System::String::IsNullOrEmpty(line))
        return line;
    // Read from the loaded table without the manager's missing-key warning: a table without the line is not a
    // fault, the fixed line is its text.
    Game::LocalizationManager* manager = Game::LocalizationManager::Instance();
    if (Statics_Game_LocalizationManager()->s_Texts == nullptr)
        manager->LoadLanguageTable();
    ManagedString* text = nullptr;
    const bool found = Statics_Game_LocalizationManager()->s_Texts != nullptr &&
                       Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(
                           Statics_Game_LocalizationManager()->s_Texts, Text(key), &text);
    line = found && !System::String::IsNullOrEmpty(text) ? text : Text(fallback);
    return line;
}
} // namespace

int32_t Game_GameState_get_AutoBattle(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_AutoBattle = ReadSavedInt(roles::kAutoBattleKey);
}
void Game_GameState_set_AutoBattle_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_AutoBattle = value_;
    WriteSavedInt(roles::kAutoBattleKey, value_);
}
int32_t Game_GameState_get_AutoSkills(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_AutoSkills = ReadSavedInt(roles::kAutoSkillsKey);
}
void Game_GameState_set_AutoSkills_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_AutoSkills = value_;
    WriteSavedInt(roles::kAutoSkillsKey, value_);
}

// The bout score is progress: saved with its checksum, so a count edited outside the game reads as 0.
int32_t Game_GameState_get_HeroBoutWins(const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetInt_String(Text(roles::kHeroBoutWinsKey));
}
void Game_GameState_set_HeroBoutWins_Int32(int32_t value_, const ZentuMethod*)
{
    Game::CheckedPrefs::SetInt(Text(roles::kHeroBoutWinsKey), value_);
}
int32_t Game_GameState_get_TimedHeroBoutWins(const ZentuMethod*)
{
    return Call_Game_CheckedPrefs_GetInt_String(Text(roles::kTimedHeroBoutWinsKey));
}
void Game_GameState_set_TimedHeroBoutWins_Int32(int32_t value_, const ZentuMethod*)
{
    Game::CheckedPrefs::SetInt(Text(roles::kTimedHeroBoutWinsKey), value_);
}

ManagedString* Game_GameState_get_HeroWinLine(const ZentuMethod*)
{
    return LineOrDefault(Statics_Game_GameState()->s_HeroWinLine, "versus.line.hero_win", roles::kHeroWinLineDefault);
}
void Game_GameState_set_HeroWinLine_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_HeroWinLine = value_;
}
ManagedString* Game_GameState_get_TimedHeroWinLine(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_TimedHeroWinLine;
}
void Game_GameState_set_TimedHeroWinLine_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_TimedHeroWinLine = value_;
}

// The bout is recorded before the coroutine's first yield, so a screen torn down in the same frame keeps it.
bool Game_GameState_U3CRecordBoutU3Ec_Iterator_MoveNext(Game_GameState_U3CRecordBoutU3Ec_Iterator_t* it,
                                                        const ZentuMethod*)
{
    if (it->m_State == 0)
    {
        if (it->heroWon == 1)
            Game::GameState::set_HeroBoutWins(Game::GameState::HeroBoutWins() + 1);
        else if (it->heroWon == 0)
            Game::GameState::set_TimedHeroBoutWins(Game::GameState::TimedHeroBoutWins() + 1);
        return zentu::gen::Yield(it, 1, nullptr);
    }
    return zentu::gen::Finish(it);
}

// The opening lines, each with its default as the player's hero's win line.
ManagedString* Game_GameState_get_HeroIntroLine(const ZentuMethod*)
{
    return LineOrDefault(Statics_Game_GameState()->s_HeroIntroLine, "versus.line.hero_intro",
                         roles::kHeroIntroLineDefault);
}
void Game_GameState_set_HeroIntroLine_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_HeroIntroLine = value_;
}
ManagedString* Game_GameState_get_TimedHeroIntroLine(const ZentuMethod*)
{
    return LineOrDefault(Statics_Game_GameState()->s_TimedHeroIntroLine, "versus.line.timed_intro",
                         roles::kTimedHeroIntroLineDefault);
}
void Game_GameState_set_TimedHeroIntroLine_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_TimedHeroIntroLine = value_;
}

int32_t Game_GameState_get_BoutSeriesLeft(const ZentuMethod*) { return Statics_Game_GameState()->s_BoutSeriesLeft; }
void Game_GameState_set_BoutSeriesLeft_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_BoutSeriesLeft = value_ < 0 ? 0 : value_;
}

// The tier endings seen: progress, saved with their checksums like the bout score.
int32_t Game_GameState_get_EndingFlag1(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_EndingFlag1 = Call_Game_CheckedPrefs_GetInt_String(Text(roles::kEndingFlag1Key));
}
void Game_GameState_set_EndingFlag1_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_EndingFlag1 = value_;
    Game::CheckedPrefs::SetInt(Text(roles::kEndingFlag1Key), value_);
}
int32_t Game_GameState_get_EndingFlag2(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_EndingFlag2 = Call_Game_CheckedPrefs_GetInt_String(Text(roles::kEndingFlag2Key));
}
void Game_GameState_set_EndingFlag2_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_EndingFlag2 = value_;
    Game::CheckedPrefs::SetInt(Text(roles::kEndingFlag2Key), value_);
}

// The effect colour, read afresh from the save each time (each part 1 until saved).
VornaEngine::Color Game_GameState_GetSkillColor(const ZentuMethod*)
{
    Game_GameState_StaticFields* s = Statics_Game_GameState();
    s->s_SkillColorR = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillColorRKey), 1);
    s->s_SkillColorG = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillColorGKey), 1);
    s->s_SkillColorB = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillColorBKey), 1);
    s->s_SkillColorA = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillColorAKey), 1);
    return VornaEngine::Color{static_cast<float>(s->s_SkillColorR), static_cast<float>(s->s_SkillColorG),
                              static_cast<float>(s->s_SkillColorB), static_cast<float>(s->s_SkillColorA)};
}
void Game_GameState_SetSkillColor_Int32_Int32_Int32_Int32(int32_t red_, int32_t green_, int32_t blue_, int32_t alpha_,
                                                          const ZentuMethod*)
{
    WriteSavedInt(roles::kSkillColorRKey, red_);
    WriteSavedInt(roles::kSkillColorGKey, green_);
    WriteSavedInt(roles::kSkillColorBKey, blue_);
    WriteSavedInt(roles::kSkillColorAKey, alpha_);
    Game::GameState::GetSkillColor();
}
