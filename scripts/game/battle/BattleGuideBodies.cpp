// Game.BattleScreenController: the tutorial guide's steps after the opening (boxes C and D, then E, F and G,
// then the guide closed and the battle started) and the two cut-ins that interrupt a battle: the stage
// dialogue the player pages through and the camera's pan to the stage director's focus.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_screen
{
using Screen = Game::BattleScreenController;

// A box's collider; a box without one is the runtime's null reference.
static VornaEngine::Collider* BoxCollider(GameObject* box)
{
    return zentu::gen::NotNull(Component<VornaEngine::Collider>(box));
}
// A box shown untappable fades in over the second it stays so (its back and labels from clear), so that it looks
// ready when a tap is taken: shown whole at once, its "Tap here" was tapped at once, and that first tap was lost.
static void FadeInBox(GameObject* box)
{
    VornaEngine::Transform* at = box->transform();
    for (int32_t i = 0, count = at->childCount(); i < count; ++i)
    {
        GameObject* part = at->GetChild(i)->gameObject();
        SetPanelAlpha(part, 0.0f);
        Fade(part, kGuideUntappableSeconds, 1.0f);
    }
}
void SetBoxTappable(GameObject* box, bool tappable)
{
    BoxCollider(box)->set_enabled(tappable);
    if (!tappable)
        FadeInBox(box);
}

// The label at the path under the box set to the localised text of the key; a missing label is a null reference.
static void SetBoxLabel(GameObject* box, const char* path, ManagedString* text)
{
    LabelAt(zentu::gen::NotNull(box), path)->set_text(text);
}
void PrepareGuideBox(GameObject* box, const char* key) { SetBoxLabel(box, roles::kGuideBoxTextChild, Localised(key)); }

static GameObject* FindGuide(Screen* self)
{
    self->guidePopup = zentu::gen::NotNull(FindChild(self->uiRoot, roles::kGuidePopupChild));
    return self->guidePopup;
}
static GameObject* GuideBox(Screen* self, const char* path)
{
    return zentu::gen::NotNull(FindChild(self->guidePopup, path));
}
static void HideGuideBox(Screen* self, const char* path) { SetShown(GuideBox(self, path), false); }

// What one of the single-box steps hides and shows, and the key of the box it shows.
struct GuideStep
{
    const char* hides[2];
    const char* shows;
    const char* key;
};
constexpr GuideStep kStep3 = {
    {roles::kGuideBoxDChild, roles::kGuideBoxCChild}, roles::kGuideBoxEChild, roles::kGuideKey7};
constexpr GuideStep kStep4 = {{roles::kGuideBoxEChild, nullptr}, roles::kGuideBoxFChild, roles::kGuideKey8};
constexpr GuideStep kStep5 = {{roles::kGuideBoxFChild, nullptr}, roles::kGuideBoxGChild, roles::kGuideKey9};

// The steps' shared course (states): 0 the click and the previous boxes hidden, 1 (0.4 s later) the next
// box shown untappable, 2 (1.0 s later) its collider on, then one frame.
template <typename Iterator>
bool RunGuideStep(Iterator* it, const GuideStep& step)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    FindGuide(self);
    for (const char* path : step.hides)
        if (path != nullptr)
            HideGuideBox(self, path);
    ZENTU_YIELD(Wait(0.4f));
    {
        GameObject* box = GuideBox(self, step.shows);
        PrepareGuideBox(box, step.key);
        SetBoxTappable(box, false);
        SetShown(box, true);
    }
    ZENTU_YIELD(Wait(kGuideUntappableSeconds));
    SetBoxTappable(GuideBox(self, step.shows), true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The stage dialogue is the story's: it shows the first time the player reaches a story stage and tier.
// An event battle is no step of that story (its stage id is never unlocked, so the frontier test would pass
// for every event battle, and the stage information has no dialogue of an event stage), nor are the
// challenge's arena and the timed bouts.
bool StageDialogueBattle()
{
    return !Game::GameState::FlagA() && !Game::GameState::FlagB() && !Game::GameState::FlagC();
}

// The stage key (stage x 10 + tier) and its dialogue record; no table is the runtime's null reference.
static int32_t StageKey() { return Game::GameState::CurrentStage() * 10 + Game::GameState::StageTier(); }
static Game::StageInfoRecord DialogueRecord()
{
    return zentu::gen::NotNull(Game::StageInfoTable::Instance())->GetRecord(StageKey());
}
// The localised text of line n: the stage key, the separator, n.
static ManagedString* DialogueLineText(int32_t line)
{
    const std::string key = std::to_string(StageKey()) + roles::kDialogueKeySeparator + std::to_string(line);
    return Localised(key.c_str());
}
static GameObject* NoticeChild(Screen* self, const char* path)
{
    return zentu::gen::NotNull(FindChild(zentu::gen::NotNull(self->noticePanel), path));
}
static Game::UILabel* NoticeLabel(Screen* self, const char* path)
{
    return zentu::gen::NotNull(ComponentIfAny<Game::UILabel>(NoticeChild(self, path)));
}
static void ResetHeroOffset(Screen* self)
{
    // A hero without an offset object has nothing to reset.
    Place(zentu::gen::NotNull(self->hero)->offsetObject, V3{0.0f, 0.0f, 0.0f});
}
// The line label hidden, given the text and faded in over 0.6 s.
static void FadeInLine(Screen* self, ManagedString* text)
{
    Game::UILabel* label = NoticeLabel(self, roles::kDialogueTextChild);
    label->set_alpha(0.0f);
    label->set_text(text);
    Fade(label->gameObject(), 0.6f, 1.0f);
}
static void SetPlayerCollider(Screen* self, bool enabled)
{
    auto* collider = zentu::gen::NotNull(Component<VornaEngine::Collider>(self->playerObject));
    collider->set_enabled(enabled);
}
} // namespace battle_screen

using namespace battle_screen;

// Boxes A and B give way to C (never tappable) and D (tappable after a second, with the potion count).
bool Game_BattleScreenController_U3CShowGuideStep2U3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowGuideStep2U3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    FindGuide(self);
    HideGuideBox(self, roles::kGuideBoxAChild);
    HideGuideBox(self, roles::kGuideBoxBChild);
    ZENTU_YIELD(Wait(0.4f));
    {
        GameObject* c = GuideBox(self, roles::kGuideBoxCChild);
        PrepareGuideBox(c, roles::kGuideKey3);
        SetBoxLabel(c, roles::kGuideBoxCFirstExtraChild, Localised(roles::kGuideKey4));
        SetBoxLabel(c, roles::kGuideBoxCSecondExtraChild, Localised(roles::kGuideKey5));
        SetBoxTappable(c, false);
        SetShown(c, true);
        GameObject* d = GuideBox(self, roles::kGuideBoxDChild);
        PrepareGuideBox(d, roles::kGuideKey6);
        SetBoxLabel(d, roles::kGuideBoxDCountChild, Decimal(Game::GameState::RewardType10Count()));
        SetBoxTappable(d, false);
        SetShown(d, true);
    }
    ZENTU_YIELD(Wait(kGuideUntappableSeconds));
    SetBoxTappable(GuideBox(self, roles::kGuideBoxDChild), true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CShowGuideStep3U3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowGuideStep3U3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunGuideStep(it, kStep3);
}
bool Game_BattleScreenController_U3CShowGuideStep4U3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowGuideStep4U3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunGuideStep(it, kStep4);
}
bool Game_BattleScreenController_U3CShowGuideStep5U3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowGuideStep5U3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunGuideStep(it, kStep5);
}

// The guide away, the controls on and the clock going; half a second later the tutorial is recorded as done
// and the battle goes on.
bool Game_BattleScreenController_U3CCloseGuideU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CCloseGuideU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    FindGuide(self);
    HideGuideBox(self, roles::kGuideBoxGChild);
    ZENTU_YIELD(Wait(0.3f));
    SetShown(zentu::gen::NotNull(self->guidePopup), false);
    // A clear that came meanwhile has hidden the controls for good.
    if (StageClearedDuringOpening(self))
        ZENTU_YIELD_BREAK();
    SetTouchControls(self, true);
    self->clockPaused = false;
    ZENTU_YIELD(Wait(0.5f));
    VornaEngine::PlayerPrefs::SetInt(Text(roles::kTutorialDoneKey), 1);
    self->autoSuspended = false;
    self->enemiesActive = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The dialogue plays in a story battle at the player's frontier only: line 1 in, the next button after it,
// then polls until the last line has been paged past.
bool Game_BattleScreenController_U3CShowStageDialogueU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowStageDialogueU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (!StageDialogueBattle() || Game::GameState::StageTier() < Game::GameState::TierLimit() ||
            Game::GameState::CurrentStage() < Game::GameState::UnlockedStage())
            ZENTU_YIELD_BREAK();
        self->dialogueLine = 1;
        self->clockPaused = true;
        self->autoSuspended = true;
        ShowIfAny(self->hudPanel, false);
        ResetHeroOffset(self);
        Game::UILabel* text = NoticeLabel(self, roles::kDialogueTextChild);
        Game::UILabel* speaker = NoticeLabel(self, roles::kSpeakerNameChild);
        Game::AtlasSprite* portrait =
            zentu::gen::NotNull(ComponentIfAny<Game::AtlasSprite>(NoticeChild(self, roles::kSpeakerPortraitChild)));
        SetShown(NoticeChild(self, roles::kDialogueNextChild), false);
        const Game::StageInfoRecord record = DialogueRecord();
        text->set_text(DialogueLineText(self->dialogueLine));
        speaker->set_text(Game::LocalizationManager::Instance()->GetText(record.InfoTextKey));
        portrait->set_spriteName(record.InfoTextKey);
        text->set_alpha(0.0f);
        SetShown(self->noticePanel, true);
        self->noticeAcknowledged = false;
        Fade(self->noticePanel, 0.6f, 1.0f);
    }
    ZENTU_YIELD(Wait(1.0f));
    Fade(NoticeLabel(self, roles::kDialogueTextChild)->gameObject(), 0.6f, 1.0f);
    ZENTU_YIELD(Wait(0.5f));
    SetShown(NoticeChild(self, roles::kDialogueNextChild), true);
    for (;;)
    {
        // A stage cleared while the dialogue still shows (its enemies struck down from the keyboard, which the
        // dialogue does not hold) closes the dialogue at the next poll: the clear's banner and the results come
        // next, and the HUD, the clock and the auto battle stay as the clear leaves them.
        if (self->stageDirector != nullptr && self->stageDirector->stageCleared)
        {
            SetShown(self->noticePanel, false);
            ZENTU_YIELD(nullptr);
            ZENTU_YIELD_BREAK();
        }
        if (self->noticeAcknowledged)
            break;
        ZENTU_YIELD(zentu::gen::Upcast<ManagedObject>(
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kPauseBrieflyCoroutine))));
    }
    SetShown(self->noticePanel, false);
    self->autoSuspended = false;
    self->clockPaused = false;
    ShowIfAny(self->hudPanel, true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// One line on, or the dialogue finished after the last line (the panel closes at the next poll).
bool Game_BattleScreenController_U3CShowNextDialogueLineU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CShowNextDialogueLineU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    SetShown(NoticeChild(self, roles::kDialogueNextChild), false);
    self->dialogueLine += 1;
    if (self->dialogueLine > DialogueRecord().TextCount)
    {
        self->noticeAcknowledged = true;
        ZENTU_YIELD_BREAK();
    }
    FadeInLine(self, DialogueLineText(self->dialogueLine));
    ZENTU_YIELD(Wait(0.5f));
    SetShown(NoticeChild(self, roles::kDialogueNextChild), true);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3CPauseBrieflyU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPauseBrieflyU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(0.2f));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The camera held and glided to the focus (the battle camera 3 units short of it at height 1, the second
// view to it), 3 s there, then the camera's follow back and the battle handed back in two beats.
bool Game_BattleScreenController_U3CPanToFocusU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPanToFocusU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        self->clockPaused = true;
        self->autoSuspended = true;
        ShowIfAny(self->hudPanel, false);
        ResetHeroOffset(self);
        SetPlayerCollider(self, false);
        self->enemiesActive = false;
        self->cameraHold = true;
        const V3 focus = zentu::gen::NotNull(self->stageDirector)->focusPosition;
        MoveLocalTo(self->battleCamera, {{roles::kTweenXKey, focus.x - 3.0f}, {roles::kTweenYKey, 1.0f}}, 1.5f,
                    roles::kEaseB);
        MoveLocal(self->secondaryView, roles::kTweenXKey, focus.x, 1.5f, roles::kEaseB);
    }
    ZENTU_YIELD(Wait(3.0f));
    self->cameraHold = false;
    ZENTU_YIELD(Wait(0.8f));
    self->clockPaused = false;
    ShowIfAny(self->hudPanel, true);
    ZENTU_YIELD(Wait(0.5f));
    SetPlayerCollider(self, true);
    self->autoSuspended = false;
    self->enemiesActive = true;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
