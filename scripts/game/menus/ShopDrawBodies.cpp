// Game.MenuPopupController's twelve-item draw: the grid prepared (every slot hidden above the panel, its
// texts unrevealed, its touch off, the grid's controls hidden), twelve items rolled (one of the low grades
// raised by 100 ids), owned and paid for together — the draw is refused, and nothing owned or paid, when
// the game state would refuse any of the items or the gems do not cover the price — then the slots flown
// into the grid one by one and revealed one by one with their grade; at the end the grid is touchable.
// A draw started while another runs does nothing.
#include "scripts/game/menus/ShopGridSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_grid;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace shop_draw
{

// Game data: the tween keys of the fly-in, the log lines' pieces (each roll, and the roll raised by 100
// ids), and the reveal's timing.
constexpr const char* kShopDrawDrawLogLabel = "Draw slot ";
constexpr const char* kShopDrawDrawLogMiddle = ": item ";
constexpr const char* kShopDrawRaisedLogMiddle = ": raised to item ";
constexpr const char* kShopDrawFlyName = "easetype";
constexpr const char* kShopDrawFlyNameValue = "CubicOut";
constexpr float kShopDrawFlyStartY = 350.0f;
constexpr float kShopDrawFlyTime = 0.3f;
constexpr float kShopDrawFlyStep = 0.2f;
constexpr float kShopDrawAfterFlyIn = 0.35f;
constexpr float kShopDrawRevealStep = 0.35f;
constexpr float kShopDrawAfterReveal = 1.0f;
constexpr int32_t kShopDrawSlots = 12;
// The sequence's states: 0 the set-up, roll and pay with the first slot's fly-in; 1..11 the next slots'
// fly-ins; 12 the pause after them; 20 + r the reveal of slot r; 40 the finish; 41 the end.
constexpr int32_t kShopDrawPauseState = 12;
constexpr int32_t kShopDrawRevealState = 20;
constexpr int32_t kShopDrawFinishState = 40;

ManagedObject* ShopDrawBoxFloat(float value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &value);
}

void ShopDrawSetSprite(Game::AtlasSprite* sprite, ManagedString* name) { sprite->set_spriteName(name); }

void ShopDrawShowControls(ShopPopup* self, bool shown)
{
    for (const char* path : {kShopGridCloseButton, kShopGridAgainButton, kShopGridMarkButton})
        SetShown(ChildAt(self->multiDrawPanel, path), shown);
}

void ShopDrawPrepareSlot(ShopPopup* self, int32_t i, ManagedString* badgeText)
{
    Game::UILabel* name = game::flow::LabelOn(ShopSlotPart(self, i, kShopNameSuffix));
    Game::AtlasSprite* icon = SpriteOn(ShopSlotPart(self, i, kShopIconSuffix));
    Game::UILabel* grade = game::flow::LabelOn(ShopSlotPart(self, i, kShopGradeSuffix));
    GameObject* frame = ShopSlotPart(self, i, kShopFrameSuffix);
    zentu::gen::NotNull(SpriteOn(frame));
    game::SetLabelText(name, self->hiddenSlotText);
    SetWidgetColor(name, 1.0f, 1.0f, 1.0f, 1.0f);
    ShopDrawSetSprite(icon, self->hiddenSlotSprite);
    game::SetLabelText(grade, self->hiddenSlotText2);
    SetWidgetColor(grade, 0.5f, 0.5f, 0.5f, 1.0f);
    SetShown(frame, false);
    for (const char* suffix : {kShopRevealedSuffix, kShopFlagBadgeSuffix, kShopMarkSuffix})
        SetShown(ShopSlotPart(self, i, suffix), false);
    GameObject* badge = ShopSlotPart(self, i, kShopEquippedBadgeSuffix);
    SetShown(badge, false);
    game::SetLabelText(game::flow::LabelOn(badge), badgeText);

    GameObject* slot = ShopSlotObject(self, i);
    slot->transform()->set_localPosition(VornaEngine::Vector3{0.0f, kShopDrawFlyStartY, 0.0f});
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::NotNull(zentu::gen::Upcast<Game::RectBase>(ShopPanelOn(slot))), 0.0f);
    auto* button = Component<Game::ButtonMessage>(slot);
    zentu::gen::NotNull(button)->intArg1 = i;
    ShopColliderOf(slot)->set_enabled(false);
}

// Twelve rolls, one of the grade-3-or-lower ones (chosen uniformly) raised by 100 ids.
ManagedArray* ShopDrawRollTwelve()
{
    ManagedArray* items = NewArray(zentu::gen::kType_System_Int32, kShopDrawSlots);
    SeedDrawFromSettings();
    for (int32_t i = 0; i < kShopDrawSlots; ++i)
    {
        At<int32_t>(items, i) = Game::RandomDropRoller::RollRewardItem();
        Log(Concat(
            {Text(kShopDrawDrawLogLabel), Decimal(i), Text(kShopDrawDrawLogMiddle), Decimal(At<int32_t>(items, i))}));
    }
    Game::ItemTable* table = zentu::gen::NotNull(Game::ItemTable::Instance());
    int32_t candidates[kShopDrawSlots];
    int32_t count = 0;
    for (int32_t i = 0; i < kShopDrawSlots; ++i)
        if (table->GetRecord(At<int32_t>(items, i)).grade <= 3)
            candidates[count++] = i;
    if (count > 0)
    {
        const int32_t raised = candidates[Call_VornaEngine_Random_Range_Int32_Int32(0, count)];
        At<int32_t>(items, raised) += 100;
        Log(Concat({Text(kShopDrawDrawLogLabel), Decimal(raised), Text(kShopDrawRaisedLogMiddle),
                    Decimal(At<int32_t>(items, raised))}));
    }
    return items;
}

void ShopDrawFlyIn(ShopPopup* self, int32_t m)
{
    GameObject* slot = ShopSlotObject(self, m);
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 10);
    At<ManagedObject*>(pairs, 0) = AsObject(Text("x"));
    At<ManagedObject*>(pairs, 1) = ShopDrawBoxFloat(kShopSlotTargetX[m]);
    At<ManagedObject*>(pairs, 2) = AsObject(Text("y"));
    At<ManagedObject*>(pairs, 3) = ShopDrawBoxFloat(kShopSlotTargetY[m]);
    At<ManagedObject*>(pairs, 4) = AsObject(Text("islocal"));
    At<ManagedObject*>(pairs, 5) = BoxBool(true);
    At<ManagedObject*>(pairs, 6) = AsObject(Text(kShopDrawFlyName));
    At<ManagedObject*>(pairs, 7) = AsObject(Text(kShopDrawFlyNameValue));
    At<ManagedObject*>(pairs, 8) = AsObject(Text("time"));
    At<ManagedObject*>(pairs, 9) = ShopDrawBoxFloat(kShopDrawFlyTime);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        slot, Game::TweenDriver::MakeTweenArgs(pairs));
    Game::TweenAlpha::Begin(slot, kShopDrawFlyTime, 1.0f);
}

void ShopDrawReveal(ShopPopup* self, int32_t r)
{
    const int32_t itemId = At<int32_t>(self->slotItemIds, r);
    const Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(itemId);
    const VornaEngine::Color colour = Game::PlayerStats::Instance()->GetItemGradeColor(itemId);
    Game::UILabel* name = game::flow::LabelOn(ShopSlotPart(self, r, kShopNameSuffix));
    game::menus::SetNameText(name, record.name);
    SetWidgetColor(name, colour);
    GameObject* iconObject = ShopSlotPart(self, r, kShopIconSuffix);
    ShopDrawSetSprite(SpriteOn(iconObject), record.icon);
    iconObject->transform()->set_localScale(VornaEngine::Vector3{1.0f, 1.0f, 0.0f});
    Game::UILabel* grade = game::flow::LabelOn(ShopSlotPart(self, r, kShopGradeSuffix));
    SetWidgetColor(grade, colour);
    SetShown(ShopSlotPart(self, r, kShopRevealedSuffix), true);
    game::flow::PlayEffect(kRevealSound);
    ShopShowGrade(grade, SpriteOn(ShopSlotPart(self, r, kShopFrameSuffix)), record.grade);
}

// Refused before anything is owned or paid: the grid closed again and the reason told.
bool ShopDrawRefuse(ShopPopup* self, Game_MenuPopupController_U3CDrawTwelveSequenceU3Ec_Iterator_t* it, const char* key)
{
    SetShown(self->multiDrawPanel, false);
    self->drawRunning = false;
    ShopTell(Localized(key));
    return zentu::gen::Finish(it);
}

} // namespace shop_draw

using namespace shop_draw;

namespace
{
bool DrawTwelveStep(Game_MenuPopupController_U3CDrawTwelveSequenceU3Ec_Iterator_t* it)
{
    ShopPopup* self = it->m_This;
    const int32_t state = it->m_State;
    if (state == 0)
    {
        if (self->drawRunning)
            return zentu::gen::Finish(it);
        self->drawRunning = true;
        self->markMode = false;
        SetShown(self->multiDrawPanel, true);
        // A grid drawn again after mark mode: its mark button no longer reads "Sell marked".
        game::SetLabelText(LabelAt(self->multiDrawPanel, kShopMarkButtonCaption), Localized(kShopMarkKey));
        SetShown(ChildAt(self->itemDetailPanel, kShopHintPath), false);
        ManagedString* badgeText = Localized(kShopEquippedBadgeKey);
        for (int32_t i = 0; i < kShopDrawSlots; ++i)
            ShopDrawPrepareSlot(self, i, badgeText);
        ShopDrawShowControls(self, false);

        ManagedArray* items = ShopDrawRollTwelve();
        Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
        if (Game::GameState::Gems() < self->pendingPrice)
            return ShopDrawRefuse(self, it, kShopGemsShortKey);
        if (!state->CanAddItems(items))
            return ShopDrawRefuse(self, it, kShopDrawRefusedKey);
        self->slotItemIds = items;
        self->slotRowIds = NewArray(zentu::gen::kType_System_Int32, kShopDrawSlots);
        for (int32_t i = 0; i < kShopDrawSlots; ++i)
            At<int32_t>(self->slotRowIds, i) = state->AddItem(At<int32_t>(items, i), false, 1);
        Game::GameState::set_Gems(Game::GameState::Gems() - self->pendingPrice);
        if (game::flow::InScene(kShopHubScene))
        {
            ShopToMenu(kShopGemsMessage);
            ShopToMenu(kShopItemsMessage);
            ShopToMenu(kShopItemListMessage, true);
        }
        ShopDrawFlyIn(self, 0);
        return zentu::gen::Yield(it, 1, game::flow::Wait(kShopDrawFlyStep));
    }
    if (state >= 1 && state < kShopDrawSlots)
    {
        ShopDrawFlyIn(self, state);
        return zentu::gen::Yield(it, state + 1, game::flow::Wait(kShopDrawFlyStep));
    }
    if (state == kShopDrawPauseState)
        return zentu::gen::Yield(it, kShopDrawRevealState, game::flow::Wait(kShopDrawAfterFlyIn));
    if (state >= kShopDrawRevealState && state < kShopDrawRevealState + kShopDrawSlots)
    {
        const int32_t r = state - kShopDrawRevealState;
        ShopDrawReveal(self, r);
        if (r < kShopDrawSlots - 1)
            return zentu::gen::Yield(it, state + 1, game::flow::Wait(kShopDrawRevealStep));
        self->drawKind = 0;
        return zentu::gen::Yield(it, kShopDrawFinishState, game::flow::Wait(kShopDrawAfterReveal));
    }
    if (state == kShopDrawFinishState)
    {
        game::SetLabelText(LabelAt(self->multiDrawPanel, kShopGridResultLabel), Localized(kShopDrawFinishedKey));
        for (int32_t i = 0; i < kShopDrawSlots; ++i)
            ShopColliderOf(ShopSlotObject(self, i))->set_enabled(true);
        ShopDrawShowControls(self, true);
        self->drawRunning = false;
        return zentu::gen::Yield(it, kShopDrawFinishState + 1, nullptr);
    }
    return zentu::gen::Finish(it);
}
} // namespace

bool Game_MenuPopupController_U3CDrawTwelveSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CDrawTwelveSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // A step that throws ends the draw: the guard is released with it, or every later draw would be refused
    // as one already running for the rest of the run (the popup lives on over every scene).
    try
    {
        return DrawTwelveStep(it);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        it->m_This->drawRunning = false;
        throw;
    }
}
