// Game.BattleScreenController: the battle screen's set-up (the hero by its kind, the screen's panels, the
// player object, the stage's clock limits), the battle clock and the per-frame timers, pause, resume and
// leaving for the menu, and the opening sequence that hands the battle to the player.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_screen
{
using Screen = Game::BattleScreenController;
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

// The object a demonstration that plays the battle keeps across its load: its caption.
constexpr const char* kDemonstrationCaptionObject = "Demo Caption";
// Game data: the clock's format (minutes and seconds), the warning prefix and the time-up text.
constexpr const char* kClockWarningPrefix = "! ";
constexpr const char* kTimeUpText = "TIME UP";

ManagedObject* ScreenComponent(GameObject* o, int32_t type)
{
    return o == nullptr ? nullptr : zentu::gen::Upcast<ManagedObject>(o->GetComponent(TypeObjectOf(type)));
}
void Place(GameObject* o, V3 at)
{
    if (o != nullptr)
        o->transform()->set_localPosition(at);
}
void ShowIfAny(GameObject* o, bool shown)
{
    if (o != nullptr)
        SetShown(o, shown);
}
void SetLabelIfAny(Game::UILabel* label, ManagedString* text)
{
    if (Alive(label))
        SetLabelText(label, text);
}
void Fade(GameObject* o, float seconds, float alpha)
{
    if (o != nullptr && ScreenComponent(o, zentu::gen::kType_Game_RectBase) != nullptr)
        Game::TweenAlpha::Begin(o, seconds, alpha);
}
void SetPanelAlpha(GameObject* o, float alpha)
{
    ManagedObject* rect = ScreenComponent(o, zentu::gen::kType_Game_RectBase);
    if (rect != nullptr)
        game::Cast<Game::RectBase>(rect)->set_alpha(alpha);
}
// Outside the timed and versus modes the HUD's centre captions (the clock's group) follow the second of their
// anchors, the story battles' (content/battle/scene.txt), in place of the first: on a screen narrower than
// 16:9 the first drops TIME and GOLD below the top row, which the versus gauge fills there, while a story
// battle's top row has room for them beside the hero's bars.
void UseStoryCaptionAnchor(Screen* self)
{
    if (!Alive(self->clockLabel))
        return;
    VornaEngine::Transform* group = TransformOf(self->clockLabel)->parent();
    if (!Alive(group))
        return;
    ManagedArray* anchors = group->gameObject()->GetComponentsInternal(TypeObjectOf(zentu::gen::kType_Game_Anchor),
                                                                       true, false, true, false);
    if (anchors == nullptr || anchors->length < 2)
        return;
    auto anchorAt = [&](uint64_t i)
    { return game::Cast<VornaEngine::Behaviour>(ElementsOf<VornaEngine::Component*>(anchors)[i]); };
    anchorAt(0)->set_enabled(false);
    anchorAt(1)->set_enabled(true);
}
float UnitsAcross(Screen* self, float screenWidth, float screenHeight)
{
    if (auto* root = ComponentIfAny<Game::Root>(self->uiRoot); root != nullptr && screenHeight > 0.0f)
        return static_cast<float>(root->effectiveHeight()) * screenWidth / screenHeight;
    return 1136.0f;
}
// The guide's place and size. The opening's layout offset drops it 156 units on a screen narrower than 1.34 : 1,
// which put its boxes over the skill slots and the jump button that its own texts describe; and on any screen
// narrower than 16:9 the controls, kept at the right edge, reach under its boxes' right ends. So the guide is
// shrunk to the screen's share of the UI's 1136 units (the battle's root keeps at least 852 of them across:
// three quarters at 4:3 and on portrait screens) and moved towards the left and up in step with the screen's
// narrowing, clear of the controls' column: 60 units left and 15 up at three quarters.
constexpr float kGuideWidthUnits = 1136.0f;
constexpr float kGuideShiftAtThreeQuarters[2] = {-60.0f, 15.0f};
void PlaceGuide(Screen* self, GameObject* guide)
{
    const float scale = std::min(1.0f, UnitsAcross(self, self->screenWidth, self->screenHeight) / kGuideWidthUnits);
    const float narrowing = (1.0f - scale) * 4.0f; // 1 at three quarters
    Place(guide, V3{kGuideShiftAtThreeQuarters[0] * narrowing, kGuideShiftAtThreeQuarters[1] * narrowing, 0.0f});
    guide->transform()->set_localScale(V3{scale, scale, 1.0f});
}
void SetTouchControls(Screen* self, bool enabled)
{
    if (self->touchControls != nullptr)
        self->touchControls->set_enabled(enabled);
}
void Click()
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(roles::kClickSound), false, 0.0f, kManagerDefault, kManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}
// A move of the tween engine to coordinates in local space over the seconds, with an ease when given.
void MoveLocalTo(GameObject* o, std::initializer_list<std::pair<const char*, float>> to, float seconds,
                 const char* ease)
{
    if (o == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(2 * to.size()) + (ease != nullptr ? 6 : 4);
    zentu::vm::ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, count);
    int32_t n = 0;
    for (const auto& [axis, value] : to)
    {
        At<ManagedObject*>(pairs, n++) = AsObject(Text(axis));
        At<ManagedObject*>(pairs, n++) = BoxFloat(value);
    }
    At<ManagedObject*>(pairs, n++) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, n++) = BoxBool(true);
    At<ManagedObject*>(pairs, n++) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, n++) = BoxFloat(seconds);
    if (ease != nullptr)
    {
        At<ManagedObject*>(pairs, n++) = AsObject(Text(roles::kTweenEaseKey));
        At<ManagedObject*>(pairs, n++) = AsObject(Text(ease));
    }
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        o, Game::TweenDriver::MakeTweenArgs(pairs));
}
void MoveLocal(GameObject* o, const char* axis, float value, float seconds, const char* ease)
{
    MoveLocalTo(o, {{axis, value}}, seconds, ease);
}
// Game data: the captions' child paths under their panels and their text keys; the hint's stage and its
// texts (the confirm and cancel keys are the screen's shared captions).
constexpr const char* kHudTimeCaption = "Centre/TimeCaption";
constexpr const char* kHudGoldCaption = "Centre/GoldCaption";
constexpr const char* kHudHpCaption = "HpCaption";
constexpr const char* kHudSpCaption = "SpCaption";
constexpr const char* kPauseTitle = "Title";
constexpr const char* kPauseNote = "Note";
// The revive offer's captions, on the revive panel under the banner: they go with the offer.
constexpr const char* kBannerCaption = "Revive/Caption";
constexpr const char* kBannerRevive = "Revive/ReviveCaption";
constexpr const char* kTimeKey = "battle.hud.time";
constexpr const char* kGoldKey = "battle.hud.gold";
constexpr const char* kHpKey = "battle.hud.hp";
constexpr const char* kSpKey = "battle.hud.sp";
constexpr const char* kPauseTitleKey = "battle.pause.title";
constexpr const char* kPauseNoteKey = "battle.pause.note";
// The note once the battle has ended (a pause over the results): nothing is lost by leaving then.
constexpr const char* kPauseNoteEndedKey = "battle.pause.note_ended";
// The note in a challenge, whose rounds grant their gems as each is cleared: leaving keeps them (the stage's
// note told of rewards lost).
constexpr const char* kPauseNoteChallengeKey = "battle.pause.note_challenge";
constexpr const char* kContinueKey = "battle.caption.continue";
constexpr const char* kReviveKey = "battle.banner.revive";
constexpr const char* kConfirmKey = "battle.caption.confirm";
constexpr const char* kCancelKey = "battle.caption.cancel";
constexpr const char* kHintMessageKey = "battle.hint.message";
constexpr int32_t kHintStage = 110;

Game::UILabel* LabelAt(GameObject* panel, const char* path)
{
    return ComponentIfAny<Game::UILabel>(FindChild(panel, path));
}
ManagedString* Localised(const char* key) { return Game::LocalizationManager::Instance()->GetText(Text(key)); }
int32_t PrefInt(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(key), 0); }

// "m:ss" of whole minutes and seconds.
ManagedString* ClockText(double seconds)
{
    if (seconds < 0)
        seconds = 0;
    const int64_t whole = static_cast<int64_t>(seconds);
    const int64_t m = whole / 60, s = whole % 60;
    return Text(std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s));
}

// The stage's own backdrop (the prefab of its scenery name, a stage without one the plain backdrop) laid out in
// the backdrop holder's space and shown; none when the data has no such prefab or the screen no holder.
GameObject* PlaceStageBackdrop(GameObject* holder, ManagedString* scenery)
{
    if (holder == nullptr)
        return nullptr;
    ManagedString* path = Concat({Text(roles::kStageBackdropPrefab), scenery == nullptr ? Text("") : scenery});
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(path);
    GameObject* backdrop =
        prefab == nullptr
            ? nullptr
            : IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab));
    if (backdrop == nullptr)
        return nullptr;
    Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(backdrop->transform(), holder->transform(),
                                                                       false);
    SetShown(backdrop, true);
    return backdrop;
}

// The number of dialogue lines the stage and tier being played have (none without the stage information, and
// none outside a story battle).
int32_t StageDialogueLines()
{
    if (!StageDialogueBattle())
        return 0;
    Game::StageInfoTable* table = Game::StageInfoTable::Instance();
    if (table == nullptr)
        return 0;
    const int32_t key = Game::GameState::CurrentStage() * 10 + Game::GameState::StageTier();
    return table->GetRecord(key).TextCount;
}

// The battle's position map starts once per battle, however many paths of the opening reach it.
void BeginPositionMap(Screen* self)
{
    if (self->positionMapBegun)
        return;
    self->positionMapBegun = true;
    Game::BattleRadar* radar = ComponentIfAny<Game::BattleRadar>(GameObjectOf(self));
    if (radar != nullptr)
        radar->Begin();
}
// A clear that came while the opening still ran (its enemies struck down during the stage's dialogue) ends the
// stage: the opening's later steps (the controls back, the position map, the count) must not follow it.
bool StageClearedDuringOpening(const Screen* self)
{
    return self->stageDirector != nullptr && self->stageDirector->stageCleared;
}
void CountBattleStarted()
{
    VornaEngine::PlayerPrefs::SetInt(Text(roles::kBattlesStartedKey), PrefInt(roles::kBattlesStartedKey) + 1);
}
} // namespace battle_screen

using namespace battle_screen;

void Game_BattleScreenController_ctor(Game::BattleScreenController* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->timedModeLimit = 60.0f;
    self->cameraHold = true;
}

void Game_BattleScreenController_Awake(Game::BattleScreenController* self, const ZentuMethod*)
{
    // The battle starts: the drops the last battle kept for its result are not this battle's (its result
    // would reveal and grant them again).
    Game::DropRoller::ClearHistory();
    GameObject* own = GameObjectOf(self);
    // 1. The hero by its kind; a kind the game does not know falls back to the first kind, so the battle
    // always has its hero.
    const int32_t kind = PrefInt(roles::kHeroKindKey);
    if (kind == 1)
    {
        Call_VornaEngine_GameObject_AddComponent_System_Type(own, TypeObjectOf(zentu::gen::kType_Game_HeroTypeB));
        self->heroKind = 1;
    }
    else
    {
        Call_VornaEngine_GameObject_AddComponent_System_Type(own, TypeObjectOf(zentu::gen::kType_Game_HeroTypeC));
        self->heroKind = 0;
    }
    // 2. The hero's attack for this battle, from the equipped weapon and the character's values.
    Game::PlayerStats::Instance()->RecalcAttack();
    // 3.-8. The scene's objects and the screen's panels.
    self->battleCamera = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
    self->secondaryView = VornaEngine::GameObject::Find(Text(roles::kFarCameraObject));
    self->uiRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    self->messageReceiver = VornaEngine::GameObject::Find(Text(roles::kSceneFlowObject));
    self->autoBattle = ComponentIfAny<Game::PlayerAutoPilot>(own);
    self->hudPanel = FindChild(self->uiRoot, roles::kHudPanelChild);
    self->bannerPanel = FindChild(self->uiRoot, roles::kBannerPanelChild);
    self->resultPanel = FindChild(self->uiRoot, roles::kResultPanelChild);
    self->resultRewardGroup = FindChild(self->resultPanel, roles::kDropRewardGroupChild);
    self->pickBoxPanel = FindChild(self->uiRoot, roles::kPickBoxPanelChild);
    self->pickConfirmPanel = FindChild(self->uiRoot, roles::kPickConfirmPanelChild);
    self->noticePanel = FindChild(self->uiRoot, roles::kNoticePanelChild);
    if (self->pausePanel == nullptr)
        self->pausePanel = FindChild(self->uiRoot, roles::kPausePanelChild);
    self->clockLabel = ComponentIfAny<Game::UILabel>(FindChild(self->hudPanel, roles::kClockLabelChild));
    self->goldLabel = ComponentIfAny<Game::UILabel>(FindChild(self->hudPanel, roles::kGoldLabelChild));
    self->centreTitle = FindChild(self->uiRoot, roles::kCentreTitleChild);
    GameObject* controls = FindChild(self->uiRoot, roles::kTouchTrackerObject);
    self->touchControls =
        IsInst_VornaEngine_Behaviour(ScreenComponent(controls, zentu::gen::kType_Game_VCTouchTracker));
    self->backdropHolder = FindChild(self->uiRoot, roles::kBackdropHolderChild);
    self->warningClockLabel = ComponentIfAny<Game::UILabel>(FindChild(self->uiRoot, roles::kWarningClockChild));
    // 9.-12. The player object and the start positions.
    if (self->playerObject == nullptr)
    {
        VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(roles::kPlayerPrefab));
        if (prefab != nullptr)
            self->playerObject = IsInst_VornaEngine_GameObject(
                zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab)));
    }
    if (self->player == nullptr)
        self->player = self->playerObject;
    Place(self->battleCamera, V3{4.2f, 10.0f, 0.0f});
    Place(self->secondaryView, V3{3.2f, -146.0f, -33.0f});
    SetPanelAlpha(self->hudPanel, 0.0f);
    Place(self->hudPanel, V3{-427.0f, 1000.0f, 0.0f});
    if (self->playerObject != nullptr)
        Call_VornaEngine_GameObject_AddComponent_System_Type(self->playerObject,
                                                             TypeObjectOf(zentu::gen::kType_Game_HeroHealth));
    self->hero = ComponentIfAny<Game::HeroBase>(own);
    self->stageDirector = ComponentIfAny<Game::StageDirector>(own);
    ShowIfAny(self->resultPanel, false);
    ShowIfAny(self->pickBoxPanel, false);
    ShowIfAny(self->pickConfirmPanel, false);
    // 15.-16. The stage's title and the wave row's clock limits (event stages by their own id).
    const int32_t stage = Game::GameState::CurrentStage();
    Game::StageRecord record = Game::StageTable::Instance()->GetRecord(stage);
    const int32_t key = Game::GameState::FlagB() ? stage : Game::GameState::GetStageKey(stage);
    const Game::WaveRecord wave = Game::WaveTable::Instance()->GetRecord(key);
    self->targetTime = wave.TargetTime;
    self->remainingTime = wave.TimeLimit;
    ManagedString* titleKey = record.TitleKey;
    if (Game::GameState::FlagC())
    {
        // The arena's own backdrop; the bout score panel waits hidden for the first bout's end. The player
        // stays on the heroes' layer rather than going to the default one: the opponent's strikes (the
        // enemies' hit layer) meet only that layer, so on the default one the player's hero could never
        // be hurt and a bout could only be lost by the clock.
        self->boutScorePanel = FindChild(self->uiRoot, roles::kBoutScorePanelChild);
        GameObject* backdrop = FindChild(self->backdropHolder, roles::kTimedBackdropChild);
        ShowIfAny(backdrop, true);
        self->activeBackdrop = backdrop;
        ShowIfAny(self->boutScorePanel, false);
        self->remainingTime = self->timedModeLimit;
    }
    else if (Game::GameState::FlagA())
        titleKey = Game::StageTable::Instance()->GetRecord(10000).TitleKey;
    else
    {
        // The stage's own music, the entry named after its scenery, kept through the battle; a stage without a
        // scenery's music (an event stage, or data without the entry) goes on with the battle scene's music
        // rather than asking for an entry that is not there.
        if (!IsNullOrEmpty(record.SceneName) && Game::SoundManager::GetMusicEntry(record.SceneName) != nullptr)
        {
            Game::SoundManager::SetKeepMusic(true);
            Game::SoundManager::PlayMusic(record.SceneName, false, 0);
        }
        self->activeBackdrop = PlaceStageBackdrop(self->backdropHolder, record.SceneName);
    }
    // The clock shows the whole limit from the start (its first write comes a second after the opening has
    // started it, and the opening with a first battle's guide lasts a while); the booster's line replaces it.
    SetLabelIfAny(self->clockLabel, ClockText(static_cast<double>(self->remainingTime)));
    // A challenge run has no time limit (nothing starts its clock): the label says so rather than show the
    // wave record's limit standing still.
    if (Game::GameState::FlagA() && !Game::GameState::FlagC())
        SetLabelIfAny(self->clockLabel, Localised(roles::kUnlimitedTimeKey));
    // 17. The mode's panels of the battle's end: the revive panel (not in challenge or timed mode), the
    // reward panel and the potions (not in timed mode).
    if (!Game::GameState::FlagC())
    {
        if (!Game::GameState::FlagA())
        {
            self->revivePanel = FindChild(self->bannerPanel, roles::kRevivePanelChild);
            ShowIfAny(self->revivePanel, false);
        }
        self->rewardPanel = FindChild(self->uiRoot, roles::kRewardPanelChild);
        self->SetupPotions();
    }
    // 18. The stage's name in the centre title.
    if (self->centreTitle != nullptr)
    {
        if (!IsNullOrEmpty(titleKey))
            SetLabelIfAny(ComponentIfAny<Game::UILabel>(self->centreTitle),
                          Game::LocalizationManager::Instance()->GetText(titleKey));
        SetShown(self->centreTitle, true);
    }
    self->FindRewardPanels();
}

void Game_BattleScreenController_Start(Game::BattleScreenController* self, const ZentuMethod*)
{
    self->SubscribeButtons();
    MoveLocal(self->secondaryView, roles::kTweenYKey, -152.0f, 1.5f, roles::kFirstEase);
    self->RefreshPlayerItemView();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kOpeningCoroutine));
    self->goldAtStart = Game::GameState::Gold();
    self->experienceAtStart = Game::GameState::Experience();
    SetLabelIfAny(self->goldLabel, Decimal(self->goldAtStart));
    // The timed-mode hero, which the stage director has made in its set-up, by its tag.
    if (Game::GameState::FlagC())
    {
        GameObject* rival = VornaEngine::GameObject::FindWithTag(Text(roles::kTimedModeHeroTag));
        self->timedModeHero = rival == nullptr ? nullptr : ComponentIfAny<Game::HeroTypeD>(rival);
    }
    Game::BattleExpGain::Reset();
    self->RefreshOptionalOverlay();
    self->LocaliseLabels();
}

// The player's figure in its equipped items, as the story screen dresses its character.
void Game_BattleScreenController_RefreshPlayerItemView(Game::BattleScreenController* self, const ZentuMethod*)
{
    Game::GameState::DressWithEquippedItems(self->playerObject);
}

// The fixed captions in the player's language, by their panels; a caption the screen lacks is passed by.
void Game_BattleScreenController_LocaliseLabels(Game::BattleScreenController* self, const ZentuMethod*)
{
    const struct
    {
        GameObject* panel;
        const char* path;
        const char* key;
    } captions[] = {
        {self->hudPanel, kHudTimeCaption, kTimeKey},       {self->hudPanel, kHudGoldCaption, kGoldKey},
        {self->hudPanel, kHudHpCaption, kHpKey},           {self->hudPanel, kHudSpCaption, kSpKey},
        {self->pausePanel, kPauseTitle, kPauseTitleKey},   {self->pausePanel, kPauseNote, kPauseNoteKey},
        {self->bannerPanel, kBannerCaption, kContinueKey}, {self->bannerPanel, kBannerRevive, kReviveKey},
    };
    for (const auto& caption : captions)
        SetLabelIfAny(LabelAt(caption.panel, caption.path), Localised(caption.key));
    self->FindRewardLabels();
}

// The overlay the menu's setting asks for: shown when the shared preference is exactly 1.
void Game_BattleScreenController_RefreshOptionalOverlay(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (PrefInt(roles::kOverlayKey) == 1)
        self->ShowOptionalOverlay();
    else
        self->HideOptionalOverlay();
}

void Game_BattleScreenController_ShowOptionalOverlay(Game::BattleScreenController* self, const ZentuMethod*)
{
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(roles::kOverlayPrefab));
    self->optionalOverlay =
        prefab == nullptr
            ? nullptr
            : IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab));
    Place(FindChild(self->optionalOverlay, roles::kOverlayMarkChild), V3{-40.0f, 35.0f, 0.0f});
}

void Game_BattleScreenController_HideOptionalOverlay(Game::BattleScreenController* self, const ZentuMethod*)
{
    ShowIfAny(self->optionalOverlay, false);
}

void Game_BattleScreenController_Update(Game::BattleScreenController* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    // A screen of another size while the tutorial guide shows (a window resized, turned to portrait): the guide
    // is placed again for it, as the opening placed it for the screen it had.
    if (Alive(self->guidePopup) && self->guidePopup->activeInHierarchy())
    {
        const float width = static_cast<float>(VornaEngine::Screen::width());
        const float height = static_cast<float>(VornaEngine::Screen::height());
        if (width != self->screenWidth || height != self->screenHeight)
        {
            self->screenWidth = width;
            self->screenHeight = height;
            PlaceGuide(self, self->guidePopup);
        }
    }
    // 1. The attack latch lets go 0.2 s after the last release.
    if (self->attackLatchTimer < 0.2f)
        self->attackLatchTimer += dt;
    else
    {
        self->attackLatched = false;
        self->attackLatchTimer = 0.0f;
    }
    // 2. The clock, written once a second; time-up is checked at a write.
    if (self->clockRunning && !self->clockPaused)
    {
        self->elapsedTime += dt;
        self->remainingTime -= dt;
        self->clockRefreshTimer += dt;
        const bool cleared = self->stageDirector != nullptr && self->stageDirector->stageCleared;
        if (self->clockRefreshTimer > 1.0f && !cleared && !self->unlimitedTime)
        {
            self->clockRefreshTimer = 0.0f;
            self->remainingSpan = System::TimeSpan::FromSeconds(static_cast<double>(self->remainingTime));
            ManagedString* text = ClockText(static_cast<double>(self->remainingTime));
            if (self->remainingTime < 11.0f)
            {
                SetLabelIfAny(self->clockLabel, Concat({Text(kClockWarningPrefix), text}));
                if (!Game::GameState::FlagC() && self->warningClockLabel != nullptr)
                {
                    SetShown(self->warningClockLabel->gameObject(), true);
                    SetLabelIfAny(self->warningClockLabel, Concat({Text(kClockWarningPrefix), text}));
                }
            }
            else
                SetLabelIfAny(self->clockLabel, text);
            // The coins picked up so far, with the clock: nothing else writes the HUD's gold in a battle.
            self->RefreshGoldLabel();
            if (self->remainingTime <= 0.0f)
            {
                self->clockRunning = false;
                self->timeUp = true;
                if (Game::GameState::FlagC())
                    self->StartTimedModeEnd();
                else
                {
                    SetLabelIfAny(ComponentIfAny<Game::UILabel>(FindChild(self->bannerPanel, roles::kTimeUpLabelChild)),
                                  Text(kTimeUpText));
                    if (!Game::GameState::FlagB())
                        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self,
                                                                             Text(roles::kRevivalCountdownCoroutine));
                    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kDefeatCoroutine));
                }
            }
        }
        else if (self->clockRefreshTimer > 1.0f && !cleared)
        {
            // No limit: the clock keeps its line, the gold is written as often.
            self->clockRefreshTimer = 0.0f;
            self->RefreshGoldLabel();
        }
    }
    // 3. The item toast goes after 0.3 s.
    if (self->itemToastShown)
    {
        self->itemToastTimer += dt;
        if (self->itemToastTimer > 0.3f)
        {
            ShowIfAny(self->itemToast, false);
            self->itemToastShown = false;
            self->itemToastTimer = 0.0f;
        }
    }
}

void Game_BattleScreenController_StartTimedModeEnd(Game::BattleScreenController* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kBoutLostCoroutine));
}

void Game_BattleScreenController_RefreshGoldLabel(Game::BattleScreenController* self, const ZentuMethod*)
{
    SetLabelIfAny(self->goldLabel, Decimal(static_cast<int64_t>(Game::GameState::Gold()) + self->goldEarned));
}

void Game_BattleScreenController_FadeSkillOverlay_Boolean(Game::BattleScreenController* self, bool release_,
                                                          const ZentuMethod*)
{
    GameObject* overlay = self->dimOverlaySprite == nullptr ? nullptr : self->dimOverlaySprite->gameObject();
    if (!release_)
    {
        Fade(overlay, 0.2f, 0.6f);
        return;
    }
    auto busy = [](auto* hero)
    { return hero != nullptr && (hero->skill1Busy || hero->skill2Busy || hero->skill3Busy || hero->skill4Busy); };
    if (busy(self->hero))
        return;
    if (Game::GameState::FlagC() && self->timedModeHero != nullptr && busy(self->timedModeHero))
        return;
    Fade(overlay, 0.3f, 0.0f);
}

namespace
{
// Whether the tutorial guide is shown (outside the challenge and timed modes), which no pause interrupts.
bool GuideShown(Game::BattleScreenController* self)
{
    if (Game::GameState::FlagA() || Game::GameState::FlagC())
        return false;
    GameObject* guide = FindChild(self->uiRoot, roles::kGuidePopupChild);
    return guide != nullptr && guide->activeInHierarchy();
}
// The pause panel in, its entrance played again, the touch controls off and time stopped (not after the
// battle's end).
// The stage hint, a window of its own drawn over the pause panel, is put away as its cancel does: left open,
// its OK button covered the panel's Resume and took its taps (the game's page opened and the battle stayed
// paused). It is shown once only, and its flag is saved when it shows.
void ShowPausePanel(Game::BattleScreenController* self)
{
    ShowIfAny(FindChild(self->uiRoot, roles::kHintPanelChild), false);
    ShowIfAny(self->pausePanel, true);
    const char* note = self->battleEnded            ? kPauseNoteEndedKey
                       : Game::GameState::FlagA() ? kPauseNoteChallengeKey
                                                  : kPauseNoteKey;
    SetLabelIfAny(LabelAt(self->pausePanel, kPauseNote), Localised(note));
    SetTouchControls(self, false);
    // The panel at its place: the last resume slid it 480 units up, out of the screen, and a second pause
    // showed it there (its window over the screen's top, its buttons out of reach) when no entrance brought it in.
    Place(self->pausePanel, V3{0.0f, 0.0f, 0.0f});
    // The panel's entrance plays again from its beginning.
    if (Game::Tweener* entrance = ComponentIfAny<Game::Tweener>(self->pausePanel))
    {
        entrance->set_enabled(true);
        entrance->ResetToStart();
    }
    if (!self->battleEnded)
        VornaEngine::Time::set_timeScale(0.0f);
}
} // namespace

// Pause: the pause panel in, the touch controls off and time stopped (not after the battle's end). Not while
// the tutorial guide is shown.
void Game_BattleScreenController_Pause(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (GuideShown(self))
        return;
    Click();
    if (VornaEngine::Time::timeScale() == 0.0f)
        return;
    ShowPausePanel(self);
}

// The application leaving for the background mid-battle pauses it as the pause button does (without the
// button's click), so that the player comes back to the pause panel and resumes with its button, instead of
// into a fight that went on; its return changes nothing. Not after the battle's end, nor under the guide.
void Game_BattleScreenController_OnApplicationPause_Boolean(Game::BattleScreenController* self, bool paused_,
                                                            const ZentuMethod*)
{
    if (!paused_ || self->battleEnded || GuideShown(self) || VornaEngine::Time::timeScale() == 0.0f)
        return;
    ShowPausePanel(self);
}

bool Game_BattleScreenController_U3CResumeFromPauseU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CResumeFromPauseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    ZENTU_ITERATOR(it);
    Click();
    VornaEngine::Time::set_timeScale(1.0f);
    SetTouchControls(self, true);
    MoveLocal(self->pausePanel, roles::kTweenYKey, 480.0f, 0.5f, nullptr);
    ZENTU_YIELD(Wait(0.5f));
    ShowIfAny(self->pausePanel, false);
    ZENTU_ITERATOR_END();
}

// Leaving for the menu: time at full speed, the menu scene's own music, and the battle's progress reported.
void Game_BattleScreenController_QuitToMenu(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    VornaEngine::Time::set_timeScale(1.0f);
    Game::SoundManager::SetKeepMusic(false);
    Call_VornaEngine_Application_LoadLevelAsync_String(Text(roles::kMenuScene));
    if (self->stageDirector != nullptr)
        Game::GameCenterLink::ReportValueProgress(self->stageDirector->progressValue);
}

// The one-time hint on its stage, shown at the first press there (the flag is saved when it shows), then the
// hint's sequence, which starts behind the panel in every case.
void Game_BattleScreenController_BeginWithStageHint(Game::BattleScreenController* self, const ZentuMethod*)
{
    if (Game::GameState::StageHintShown() == 0 && Game::GameState::CurrentStage() == kHintStage)
    {
        GameObject* hint = zentu::gen::NotNull(FindChild(self->uiRoot, roles::kHintPanelChild));
        SetLabelIfAny(LabelAt(hint, roles::kHintMessageChild), Localised(kHintMessageKey));
        SetLabelIfAny(LabelAt(hint, roles::kHintConfirmChild), Localised(kConfirmKey));
        SetLabelIfAny(LabelAt(hint, roles::kHintCancelChild), Localised(kCancelKey));
        SetShown(hint, true);
        Game::GameState::set_StageHintShown(1);
    }
    Click();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHintSequence));
}

void Game_BattleScreenController_CloseStageHint(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    ShowIfAny(FindChild(self->uiRoot, roles::kHintPanelChild), false);
}

void Game_BattleScreenController_OpenStageHintLink(Game::BattleScreenController* self, const ZentuMethod*)
{
    Click();
    VornaEngine::Application::OpenURL(Game::GameState::GetLinkAddress());
    ShowIfAny(FindChild(self->uiRoot, roles::kHintPanelChild), false);
}

// Two scene objects slide to x 0 two seconds in; the sequence reads nothing of the screen.
bool Game_BattleScreenController_U3CSlideInSceneObjectsU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CSlideInSceneObjectsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(2.0f));
    for (const char* name : {roles::kSlideInObjectA, roles::kSlideInObjectB})
        MoveLocal(VornaEngine::GameObject::Find(Text(name)), roles::kTweenXKey, 0.0f, 1.5f, roles::kFirstEase);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_BattleScreenController_U3COpeningHandOverU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3COpeningHandOverU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    // A stage with dialogue lines plays them first (at the player's frontier only; the dialogue itself
    // decides), the enemies held and the camera still, and the opening waits for the last tap.
    if (StageDialogueLines() > 0)
        ZENTU_YIELD(zentu::gen::Upcast<ManagedObject>(
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(it->m_This, Text(roles::kStageDialogueCoroutine))));
    if (StageClearedDuringOpening(it->m_This))
        ZENTU_YIELD_BREAK();
    it->m_This->enemiesActive = true;
    it->m_This->cameraHold = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The guide popup opened for a new player's first battle (the auto battle and the clock held, the touch
// controls off): false for a player who has played, a scene without the guide, or a demonstration's battle. A
// demonstration that plays the battle keeps its caption (content/demos/caption.txt) across the battle's load;
// under the guide its timetable ran with the clock held and the controls off, the guide over its picture.
bool OpenNewPlayerGuide(Screen* self)
{
    const bool newPlayer = PrefInt(roles::kTutorialDoneKey) == 0 && Game::GameState::Experience() == 0 &&
                           Game::GameState::ModeSlot() == 0 &&
                           VornaEngine::GameObject::Find(Text(kDemonstrationCaptionObject)) == nullptr;
    GameObject* guide = newPlayer ? FindChild(self->uiRoot, roles::kGuidePopupChild) : nullptr;
    if (guide != nullptr)
    {
        self->guidePopup = guide;
        PlaceGuide(self, guide);
        self->autoSuspended = true;
        SetShown(guide, true);
        SetTouchControls(self, false);
        self->clockPaused = true;
        return true;
    }
    return false;
}

// The guide's first page: box A, and box B, which a tap may move on from a second later.
void ShowGuideFirstPage(Screen* self)
{
    GameObject* a = zentu::gen::NotNull(FindChild(self->guidePopup, roles::kGuideBoxAChild));
    self->guideBoxA = a->transform();
    PrepareGuideBox(a, roles::kGuideKey1);
    SetShown(a, true);
    GameObject* b = zentu::gen::NotNull(FindChild(self->guidePopup, roles::kGuideBoxBChild));
    self->guideBoxB = b->transform();
    PrepareGuideBox(b, roles::kGuideKey2);
    SetBoxTappable(b, false);
    SetShown(b, true);
}

// The opening: the title, the HUD and the hand-over, then the mode's own start (a clear during it ends it).
bool Game_BattleScreenController_U3CPlayOpeningSequenceU3Ec_Iterator_MoveNext(
    Game_BattleScreenController_U3CPlayOpeningSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Screen* self = it->m_This;
    const bool timed = Game::GameState::FlagC();
    const bool challenge = Game::GameState::FlagA();
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(0.8f));
    self->titleObject = FindChild(self->uiRoot, roles::kOpeningTitleChild);
    Fade(self->titleObject, 1.0f, 1.0f);
    MoveLocal(self->battleCamera, roles::kTweenYKey, -0.6f, 1.0f, roles::kFirstEase);
    MoveLocal(self->secondaryView, roles::kTweenYKey, -150.0f, 1.0f, roles::kFirstEase);
    ZENTU_YIELD(Wait(1.3f));
    {
        ShowIfAny(self->centreTitle, false);
        // The position map starts once, at the hand-over (step 13 or the guide's end), not here as well.
        self->screenWidth = static_cast<float>(VornaEngine::Screen::width());
        self->screenHeight = static_cast<float>(VornaEngine::Screen::height());
        self->layoutOffsetY =
            self->screenHeight > 0.0f && self->screenWidth / self->screenHeight < 1.34f ? -156.0f : 0.0f;
        SetTouchControls(self, false);
        if (!timed)
        {
            Place(self->hudPanel, V3{-427.0f, self->layoutOffsetY, 0.0f});
            UseStoryCaptionAnchor(self);
        }
        Fade(self->hudPanel, 0.5f, 1.0f);
        if (!challenge)
            self->clockRunning = true;
        if (timed && self->timedModeHero != nullptr)
            self->timedModeHero->Speak(Game::GameState::TimedHeroIntroLine(), 2.0f);
    }
    ZENTU_YIELD(zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_MonoBehaviour_StartCoroutine_String(
        self, Text(timed ? roles::kPanTimedCameraCoroutine : roles::kOpeningHandOverCoroutine))));
    // Every step after the hand-over's start waits on something a clear may overtake.
    if (StageClearedDuringOpening(self))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(0.5f));
    if (StageClearedDuringOpening(self))
        ZENTU_YIELD_BREAK();
    // The saved auto-battle settings (a battle scene without the auto-battle has nothing to restore).
    if (!timed && self->autoBattle != nullptr)
        self->autoBattle->ApplySavedSettings();
    if (timed)
    {
        if (self->hero != nullptr)
            self->hero->ShowSpeech(Game::GameState::HeroIntroLine(), 2.0f);
        Place(self->hudPanel, V3{-427.0f, 0.0f, 0.0f});
        if (self->clockLabel != nullptr)
            Place(self->clockLabel->gameObject(), V3{421.0f, 336.0f, 0.0f});
        self->clockRunning = true;
    }
    else if (challenge)
    {
        ZENTU_YIELD(Wait(2.0f));
        if (StageClearedDuringOpening(self))
            ZENTU_YIELD_BREAK();
    }
    else if (OpenNewPlayerGuide(self))
    {
        ZENTU_YIELD(Wait(0.8f));
        if (StageClearedDuringOpening(self))
            ZENTU_YIELD_BREAK();
        ShowGuideFirstPage(self);
        ZENTU_YIELD(Wait(kGuideUntappableSeconds));
        if (StageClearedDuringOpening(self))
            ZENTU_YIELD_BREAK();
        SetBoxTappable(self->guideBoxB->gameObject(), true);
        BeginPositionMap(self);
        CountBattleStarted();
        ZENTU_YIELD_BREAK();
    }
    SetTouchControls(self, true);
    BeginPositionMap(self);
    CountBattleStarted();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
