// Game.HeroHealthB: the versus AI hero's hit points and gauge, and the opponent's values of the game state.
#include "Game.gen.h"

using zentu::vm::ZentuMethod;

// ---- The game state's opponent values (AiHeroSkills.decl)

int32_t Game_GameState_get_VersusHealth(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusHealth; }
void Game_GameState_set_VersusHealth_Int32(int32_t value, const ZentuMethod*) { Statics_Game_GameState()->s_VersusHealth = value; }
float Game_GameState_get_VersusDefense(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusDefense; }
void Game_GameState_set_VersusDefense_Single(float value, const ZentuMethod*) { Statics_Game_GameState()->s_VersusDefense = value; }
int32_t Game_GameState_get_VersusLevel(const ZentuMethod*) { return Statics_Game_GameState()->s_VersusLevel; }
void Game_GameState_set_VersusLevel_Int32(int32_t value, const ZentuMethod*) { Statics_Game_GameState()->s_VersusLevel = value; }
