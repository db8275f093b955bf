// The battle screen's start-up step that wires the HUD's buttons to the hero commands
// (heroes/HeroCommandBodies.cpp): the attack button's press, hold and release, the press of the two action
// buttons, the four skill buttons and the two message buttons. Each handler joins what the event holds; a
// button the scene does not set is passed by.
#include "scripts/game/battle/ControlSupport.h"
#include "scripts/game/services/EventChains.h"

using zentu::vm::ZentuMethod;

namespace
{
using Screen = Game::BattleScreenController;
using Handler = Game::VCButtonHandler;

void Join(Handler*& event, Screen* screen, uint32_t token)
{
    Handler* added = New_Game_VCButtonHandler_Object_IntPtr(game::AsObject(screen), game::MethodOfToken(token));
    event = Cast_Game_VCButtonHandler(System::Delegate::Combine(game::AsDelegate(event), game::AsDelegate(added)));
}
void OnPress(Game::VCButtonBase* button, Screen* screen, uint32_t token)
{
    if (button != nullptr)
        Join(button->onPress, screen, token);
}
} // namespace

void Game_BattleScreenController_SubscribeButtons(Screen* self, const ZentuMethod*)
{
    using namespace zentu::gen;
    if (Game::VCButtonBase* attack = self->attackButton; attack != nullptr)
    {
        Join(attack->onHold, self, kToken_Game_BattleScreenController_OnAttackHold_Game_VCButtonBase);
        Join(attack->onPress, self, kToken_Game_BattleScreenController_OnAttackPress_Game_VCButtonBase);
        Join(attack->onRelease, self, kToken_Game_BattleScreenController_OnAttackRelease_Game_VCButtonBase);
    }
    OnPress(self->actionButtonA, self, kToken_Game_BattleScreenController_OnActionA_Game_VCButtonBase);
    OnPress(self->skillButton1, self, kToken_Game_BattleScreenController_OnSkill1_Game_VCButtonBase);
    OnPress(self->skillButton2, self, kToken_Game_BattleScreenController_OnSkill2_Game_VCButtonBase);
    OnPress(self->skillButton3, self, kToken_Game_BattleScreenController_OnSkill3_Game_VCButtonBase);
    OnPress(self->skillButton4, self, kToken_Game_BattleScreenController_OnSkill4_Game_VCButtonBase);
    OnPress(self->messageButtonA, self, kToken_Game_BattleScreenController_SendMessageA_Game_VCButtonBase);
    OnPress(self->messageButtonB, self, kToken_Game_BattleScreenController_SendMessageB_Game_VCButtonBase);
    OnPress(self->actionButtonB, self, kToken_Game_BattleScreenController_OnActionB_Game_VCButtonBase);
}
