// The menu controller's messages as the scene flow reaches them (the sub-panels' closes, the top bar's
// and the item list's refreshes).
#include <cstdio>

#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace flow_stand_ins
{

void Note(System::Collections::ArrayList*& received, const char* name)
{
    if (received == nullptr)
        received = New_System_Collections_ArrayList();
    received->Add(zentu::gen::Upcast<ManagedObject>(Text(name)));
}

void HideIfSet(VornaEngine::GameObject* panel)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(panel))
        panel->SetActive(false);
}

} // namespace flow_stand_ins

using namespace flow_stand_ins;

void Game_MenuScreenControllerB_CloseSubPanelA(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    HideIfSet(self->subPanelA);
    Note(self->received, "CloseSubPanelA");
}
void Game_MenuScreenControllerB_CloseSubPanelB(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    HideIfSet(self->subPanelB);
    Note(self->received, "CloseSubPanelB");
}
void Game_MenuScreenControllerB_CloseSubPanelC(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    // The hub's third sub-panel is its inventory: it closes as its own close button does (the character panel
    // back in place, the shop panel shown again), not by hiding the panel alone.
    if (self->inventoryOpen && self->subPanelC == self->inventoryPanel)
        self->CloseInventory();
    else
        HideIfSet(self->subPanelC);
    Note(self->received, "CloseSubPanelC");
}
// The gem-change and gold-change messages: the top bar's labels rewritten (when the menu has its top bar).
void Game_MenuScreenControllerB_RefreshGems(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    Note(self->received, "RefreshGems");
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->topBar))
        self->RefreshGemsLabel();
}
void Game_MenuScreenControllerB_RefreshGold(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    Note(self->received, "RefreshGold");
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->topBar))
        self->RefreshGoldLabel();
}
// The first of the two inventory messages the shop and the scene flow send after an item changed: the list's
// entries go, so that the second ("RefreshItemList") builds it once, not beside the old entries. A hub
// without its inventory panel has no list to clear.
void Game_MenuScreenControllerB_RefreshItems(Game::MenuScreenControllerB* self, const ZentuMethod*)
{
    Note(self->received, "RefreshItems");
    if (self->inventoryPanel != nullptr)
        self->ClearItemList();
}
