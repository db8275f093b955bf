// BattleLoadingScreen: one of 25 tips drawn at random, then, 2 s later, the level the game state names as
// the next one. IntroLogoScreen: the device locale asked for, the logo faded in, held and out, then the
// title. Neither waits for the level load it asks for.
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace game::menu_screens;
using zentu::vm::ZentuMethod;

namespace loading_battle_screens
{

// Game data: the tip label the battle-loading screen finds, the prefix of the tips' keys (followed by the
// tip's number), the logo the intro finds and the scene it goes on to.
constexpr const char* kBattleTipLabelName = "BattleTipLabel";
constexpr const char* kBattleTipPrefix = "loading.battle_tip";
constexpr int32_t kBattleTipCount = 25;
constexpr float kBattleLoadingSeconds = 2.0f;
constexpr const char* kIntroLogoName = roles::kIntroLogoObject;
constexpr const char* kIntroNextScene = roles::kTitleScene;
constexpr float kLogoFadeSeconds = 1.0f;
constexpr float kLogoHoldSeconds = 2.0f;
constexpr float kLogoDarkSeconds = 1.0f;

} // namespace loading_battle_screens

using namespace loading_battle_screens;

// The battle-loading screen: 25 tips, drawn from a generator of the game's random sources.
void Game_BattleLoadingScreen_ctor(Game::BattleLoadingScreen* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->tipCount = kBattleTipCount;
    self->random = Game::RandomSources::NewGenerator();
}

// A tip number from 1 to the tip count; a count under 1 gives tip 1.
int32_t Game_BattleLoadingScreen_PickTipNumber(Game::BattleLoadingScreen* self, const ZentuMethod*)
{
    const int32_t count = self->tipCount < 1 ? 1 : self->tipCount;
    return CallVirtual_System_Random_Next_Int32_Int32(zentu::gen::NotNull(self->random), 1, count + 1);
}

void Game_BattleLoadingScreen_Awake(Game::BattleLoadingScreen* self, const ZentuMethod*)
{
    self->tipLabel = LabelOn(VornaEngine::GameObject::Find(Text(kBattleTipLabelName)));
    const int32_t tip = self->PickTipNumber();
    zentu::gen::NotNull(self->tipLabel)->set_text(Localized(Concat({Text(kBattleTipPrefix), Decimal(tip)})));
}

bool Game_BattleLoadingScreen_U3CStartU3Ec_Iterator_MoveNext(Game_BattleLoadingScreen_U3CStartU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(kBattleLoadingSeconds));
    // An empty name goes to the engine as it is: the engine reports the missing level.
    Call_VornaEngine_Application_LoadLevelAsync_String(Game::GameState::NextScene());
    ZENTU_ITERATOR_END();
}

void Game_IntroLogoScreen_ctor(Game::IntroLogoScreen* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_IntroLogoScreen_Awake(Game::IntroLogoScreen* self, const ZentuMethod*)
{
    self->logo = VornaEngine::GameObject::Find(Text(kIntroLogoName));
}

bool Game_IntroLogoScreen_U3CStartU3Ec_Iterator_MoveNext(Game_IntroLogoScreen_U3CStartU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Game::IntroLogoScreen* self = it->m_This;
    ZENTU_ITERATOR(it);
    // The answer arrives later; the locale's own class keeps it.
    Game::LocaleInfo::RequestLocale();
    FadeTo(self->logo, kLogoFadeSeconds, 1.0f);
    ZENTU_YIELD(Wait(kLogoHoldSeconds));
    FadeTo(self->logo, kLogoFadeSeconds, 0.0f);
    ZENTU_YIELD(Wait(kLogoDarkSeconds));
    LoadScene(kIntroNextScene);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
