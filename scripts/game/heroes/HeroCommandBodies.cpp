// Game.BattleScreenController's hero commands: the handlers of the on-screen buttons forward to the hero on
// the same object. The attack button by the hero kind: instant (the press and the hold fire, at most once per
// latch period) or charge (a hold builds power at 10 a second, the release fires it); the action buttons
// jump and dash, the skill buttons use their slot, the two message buttons slide the skill panel.
#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{
using CommandScreen = Game::BattleScreenController;

bool AutoMode(CommandScreen* self) { return self->autoBattle != nullptr && self->autoBattle->autoMode; }
Game::HeroBase* HeroOf(CommandScreen* self) { return zentu::gen::NotNull(self->hero); }
void FireAttack(CommandScreen* self, float power)
{
    game::StartCoroutineNamed(HeroOf(self), roles::kAttackInputCoroutine, BoxFloat(power));
}
void SendToOwnObject(CommandScreen* self, const char* message)
{
    Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(game::GameObjectOf(self),
                                                                                  Text(message), 0);
}
} // namespace

namespace
{
// The instant style's attack, once per latch period.
void FireInstantAttack(CommandScreen* self)
{
    if (self->heroKind == 0 && !self->attackLatched)
    {
        FireAttack(self, 0.0f);
        self->attackLatched = true;
    }
}
} // namespace

void Game_BattleScreenController_OnAttackHold_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                                const ZentuMethod*)
{
    if (Game::GameState::FlagC() || AutoMode(self))
        return;
    if (self->heroKind == 1)
        self->chargePower += 10.0f * VornaEngine::Time::deltaTime();
    else
        FireInstantAttack(self);
}

// The press attacks at once in the instant style: a tap seen down for a single frame is released in the next
// one before any hold is raised, and attacked not at all while only the hold fired.
void Game_BattleScreenController_OnAttackPress_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                                 const ZentuMethod*)
{
    if (Game::GameState::FlagC() || AutoMode(self))
        return;
    FireInstantAttack(self);
}

// A release fires a charge attack in every mode (power 0 when nothing was charged), once per latch period.
void Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                                   const ZentuMethod*)
{
    if (self->heroKind != 1 || self->attackLatched)
        return;
    FireAttack(self, self->chargePower);
    self->chargePower = 0.0f;
    self->attackLatched = true;
}

void Game_BattleScreenController_OnActionA_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                             const ZentuMethod*)
{
    if (!Game::GameState::FlagC())
        HeroOf(self)->StartActionA();
}
void Game_BattleScreenController_OnActionB_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                             const ZentuMethod*)
{
    HeroOf(self)->StartActionB();
}
void Game_BattleScreenController_OnSkill1_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                            const ZentuMethod*)
{
    HeroOf(self)->UseSkill1();
}
void Game_BattleScreenController_OnSkill2_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                            const ZentuMethod*)
{
    HeroOf(self)->UseSkill2();
}
void Game_BattleScreenController_OnSkill3_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                            const ZentuMethod*)
{
    HeroOf(self)->UseSkill3();
}
void Game_BattleScreenController_OnSkill4_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                            const ZentuMethod*)
{
    HeroOf(self)->UseSkill4();
}
void Game_BattleScreenController_SendMessageA_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                                const ZentuMethod*)
{
    SendToOwnObject(self, roles::kSkillPanelHideMessage);
}
void Game_BattleScreenController_SendMessageB_Game_VCButtonBase(CommandScreen* self, Game::VCButtonBase*,
                                                                const ZentuMethod*)
{
    SendToOwnObject(self, roles::kSkillPanelShowMessage);
}
