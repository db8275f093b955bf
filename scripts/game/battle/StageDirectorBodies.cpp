// Game.StageDirector: the battle's wave loop. At wake-up it fills the shared and enemy pools and reads the
// stage's wave row; at start it lays the stage out by mode; then it fills each section with a wave, counts
// the kills and moves on until the stage is cleared. The clear writes the stage progress; the round mode
// spawns numbered rounds; the last stage of a tier plays its ending.
#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace stage_director
{

using Director = Game::StageDirector;
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

// Game data: the shown texts (the ordinal suffixes, the banners), the empty-slot placeholder, the tier
// ending's localisation keys, the round reward's texts and the log lines.
constexpr const char* kOrdinalSuffixes[4] = {"st", "nd", "rd", "th"};
constexpr const char* kEmptySlotText = "-";
constexpr const char* kVersusStartText = "FIGHT!";
constexpr const char* kRoundBannerPrefix = "The ";
constexpr const char* kFirstRoundSuffix = " round begins";
constexpr const char* kNextRoundSuffix = " round begins";
constexpr const char* kRoundClearPrefix = "The ";
constexpr const char* kRoundClearSuffix = " round is cleared";
constexpr const char* kRoundLabelSuffix = " R";
constexpr const char* kRoundCountLogPrefix = "StageDirector: rounds ";
constexpr const char* kRoundLeaderboard = "round";
constexpr const char* kGemRewardKey = "battle.round_gems";
constexpr const char* kEndingKeyPrefix = "ending.tier";
constexpr const char* kEndingKeyMiddle = ".line";
constexpr const char* kRoundRewardDefault = "False";
constexpr const char* kRoundRewardCapped = "True";
constexpr const char* kRoundSwitchesObject = "RoundSwitches";

V3 Vec(float x, float y, float z) { return V3{x, y, z}; }
ManagedObject* DirectorComponentOn(GameObject* o, int32_t type)
{
    return zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(o)->GetComponent(TypeObjectOf(type)));
}
GameObject* HudChild(Director* self, const char* path) { return FindChild(self->hudRoot, path); }
GameObject* AsGameObject(VornaEngine::Object* o) { return IsInst_VornaEngine_GameObject(o); }
GameObject* LoadPrefab(ManagedString* path) { return AsGameObject(Call_VornaEngine_Resources_Load_String(path)); }
GameObject* Spawn(ManagedString* path)
{
    if (path == nullptr)
        return nullptr;
    GameObject* prefab = LoadPrefab(path);
    if (prefab == nullptr)
        return nullptr;
    return AsGameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(prefab));
}
// The HUD's pieces are looked up once; one the battle UI lacks is passed by, so a missing banner or panel
// never stops the waves (the wave loop does not depend on what the HUD shows).
void SetAlpha(ManagedObject* rect, float alpha)
{
    if (rect != nullptr)
        game::Cast<Game::RectBase>(rect)->set_alpha(alpha);
}
void FadeTo(GameObject* o, float seconds, float alpha)
{
    if (o != nullptr && DirectorComponentOn(o, zentu::gen::kType_Game_RectBase) != nullptr)
        Game::TweenAlpha::Begin(o, seconds, alpha);
}
void ShowIf(GameObject* o, bool shown)
{
    if (o != nullptr)
        SetShown(o, shown);
}
void ShowBanner(Director* self, ManagedString* text)
{
    Game::UILabel* label = self->bannerLabel;
    if (label == nullptr)
        return;
    label->set_text(text);
    SetShown(label->gameObject(), true);
}
void HideBanner(Director* self)
{
    if (self->bannerLabel != nullptr)
        SetShown(self->bannerLabel->gameObject(), false);
}
void PlayEffect(const char* sound)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(sound), false, 0.0f, kManagerDefault, kManagerDefault, Vec(0, 0, 0), nullptr, 0, 0.0f, 1.0f);
}
Game::WaveRecord WaveRow(int32_t key) { return Game::WaveTable::Instance()->GetRecord(key); }
ManagedString* EnemyPrefabPath(int32_t id) { return Game::EnemyTable::Instance()->GetRecord(id).text3; }
// The index-th id that is not 0 (a round's row may leave gaps; every listed enemy comes, in row order).
int32_t NonZeroIdAt(ManagedArray* ids, int32_t index)
{
    for (uint32_t i = 0; ids != nullptr && i < ids->length; ++i)
        if (At<int32_t>(ids, i) != 0 && index-- == 0)
            return At<int32_t>(ids, i);
    return 0;
}
int32_t IdAt(ManagedArray* ids, int32_t index)
{
    return ids != nullptr && index >= 0 && index < static_cast<int32_t>(ids->length) ? At<int32_t>(ids, index) : 0;
}
// The round mode's switch set (found by name at the start; a scene without it switches nothing).
void SetAllSwitches(Director* self, bool enabled)
{
    if (self->roundSwitches != nullptr)
        self->roundSwitches->SetAllEnabled(enabled);
}

enum class Mode
{
    Versus,
    Round,
    Event,
    Story
};
Mode BattleMode()
{
    if (Game::GameState::FlagC())
        return Mode::Versus;
    if (Game::GameState::FlagA())
        return Mode::Round;
    if (Game::GameState::FlagB())
        return Mode::Event;
    return Mode::Story;
}

// The joystick knob back at the middle of its controls root.
void CentreKnob(Director* self)
{
    Game::BattleScreenController* screen = self->battleScreen;
    GameObject* knob = VornaEngine::GameObject::Find(Text(roles::kJoystickKnobChild));
    if (knob == nullptr && screen != nullptr && screen->uiRoot != nullptr)
        knob = FindChild(screen->uiRoot, roles::kJoystickKnobChild);
    if (knob != nullptr)
        SetLocalPosition(knob, Vec(0, 0, 0));
}
void DestroyTagged(const char* tag)
{
    ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    for (uint32_t i = 0; found != nullptr && i < found->length; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(At<GameObject*>(found, i));
}
void MessageTagged(const char* tag, const char* message)
{
    ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    for (uint32_t i = 0; found != nullptr && i < found->length; ++i)
        Call_VornaEngine_GameObject_SendMessage_String(At<GameObject*>(found, i), Text(message));
}
void ClearSharedPools(Director* self)
{
    self->sharedPoolA->Clear();
    self->sharedPoolB->Clear();
}
// The battle clock stops at the clear, so the clear time and the rating count the battle up to it (the clock
// once ran on through the clear's slow motion and banner, about five seconds, until the results began).
void StopBattleClock(Director* self)
{
    if (self->battleScreen != nullptr)
        self->battleScreen->StopClock();
}
// The stage is won: every enemy-side leftover goes and the clear sequence starts.
void BeginStageClear(Director* self)
{
    self->stageCleared = true;
    StopBattleClock(self);
    Call_System_Collections_ArrayList_Clear(zentu::gen::NotNull(self->slotPrefabPaths));
    ClearSharedPools(self);
    CentreKnob(self);
    DestroyTagged(roles::kDropTag);
    StartCoroutineNamed(self, roles::kStageClearedCoroutine);
}
// The event is won: it ends the stage as a story clear does (the opening, the dialogue, the hero's health and
// the auto battle stop on the cleared flag), with the event's own clear sequence and none of the story's
// progress. Only the first clear counts: a kill after it starts no second sequence. After the hero's fall (or
// the time's end) the event is lost: its last enemy falling in the defeat's slow motion clears nothing, and no
// clear banner runs over the loss's panel.
bool BattleFinished(Director* self);
void BeginEventClear(Director* self, bool centreKnob)
{
    if (self->stageCleared || BattleFinished(self))
        return;
    self->stageCleared = true;
    StopBattleClock(self);
    Call_System_Collections_ArrayList_Clear(zentu::gen::NotNull(self->slotPrefabPaths));
    ClearSharedPools(self);
    if (centreKnob)
    {
        CentreKnob(self);
        DestroyTagged(roles::kDropTag);
    }
    StartCoroutineNamed(self, roles::kEventClearedCoroutine);
}
// A round or event enemy of that id placed and named by its index; an id without a loadable prefab leaves
// its entry empty (logged) and the spawner goes on with the next.
GameObject* SpawnNamedEnemy(int32_t id, int32_t index, V3 at)
{
    GameObject* enemy = id == 0 ? nullptr : Spawn(EnemyPrefabPath(id));
    if (enemy == nullptr)
    {
        Log(Concat({Text("StageDirector: enemy "), Decimal(id), Text(" cannot spawn; its place stays empty")}));
        return nullptr;
    }
    SetWorldPosition(enemy, at);
    enemy->set_name(Concat({Text(roles::kEnemyTag), Decimal(index)}));
    return enemy;
}
bool PlayerAt(Director* self, V3* at)
{
    Game::BattleScreenController* screen = zentu::gen::NotNull(self->battleScreen);
    GameObject* player = screen->playerObject != nullptr ? screen->playerObject : screen->player;
    *at = TransformOf(player)->localPosition();
    return true;
}
bool BattleFinished(Director* self) { return self->battleScreen != nullptr && self->battleScreen->battleOver; }

// Which flank array holds the object (and at which index); -1 when none.
int32_t FlankIndexOf(ManagedArray* flank, GameObject* o)
{
    for (uint32_t i = 0; flank != nullptr && i < flank->length; ++i)
        if (At<GameObject*>(flank, i) == o)
            return static_cast<int32_t>(i);
    return -1;
}

// A text of a decimal and its ordinal suffix.
ManagedString* Ordinal(int32_t n) { return Concat({Decimal(n), Game::StageDirector::OrdinalSuffix(n)}); }

ManagedString* Shown(const char* prefix, int32_t n, const char* suffix)
{
    return Concat({Text(prefix), Ordinal(n), Text(suffix)});
}

// The result banner's part of a clear: the child shown, placed, scaled, faded in and grown.
GameObject* ResultBannerObject(Director* self)
{
    if (self->resultPanel != nullptr)
        return game::Cast<VornaEngine::Component>(self->resultPanel)->gameObject();
    return HudChild(self, roles::kResultBannerChild);
}
void ShowResultBanner(Director* self, bool boss)
{
    GameObject* banner = ResultBannerObject(self);
    if (banner == nullptr)
        return;
    VornaEngine::Transform* at = TransformOf(banner);
    ShowIf(FindChild(banner, boss ? roles::kBossClearChild : roles::kNormalClearChild), true);
    at->set_localPosition(Vec(0, 160, 0));
    at->set_localScale(Vec(0.4f, 0.01f, 0));
    SetShown(banner, true);
    FadeTo(banner, 0.2f, 1.0f);
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 8);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenXKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(1.1f);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 3) = BoxFloat(1.1f);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 5) = BoxBool(true);
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 7) = BoxFloat(0.6f);
    Call_Game_TweenDriver_ScaleTo_VornaEngine_GameObject_System_Collections_Hashtable(
        banner, Game::TweenDriver::MakeTweenArgs(pairs));
}

} // namespace stage_director

using namespace stage_director;

void Game_StageDirector_ctor(Game::StageDirector* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->fixedLeftLimit = -4.0f;
    self->leftBound = -4.0f;
    self->sharedPoolA = New_Game_GameObjectPool();
    self->sharedPoolB = New_Game_GameObjectPool();
    self->sharedPoolC = New_Game_GameObjectPool();
    self->sharedPoolD = New_Game_GameObjectPool();
    self->enemyPoolA = New_Game_GameObjectPool();
    self->enemyPoolB = New_Game_GameObjectPool();
    self->sharedSizeA = 20;
    self->sharedSizeB = 20;
    self->sharedSizeC = 10;
    self->sharedSizeD = 3;
    self->enemyPoolSize = 10;
    self->slotPrefabPaths = New_System_Collections_ArrayList();
    self->sectionX = NewArray(zentu::gen::kType_System_Single, 0);
}

ManagedString* Game_StageDirector_OrdinalSuffix_Int32(int32_t n, const ZentuMethod*)
{
    const int32_t last = n % 10;
    if ((n == 1 || last == 1) && n != 11)
        return Text(kOrdinalSuffixes[0]);
    if ((n == 2 || last == 2) && n != 12)
        return Text(kOrdinalSuffixes[1]);
    if ((n == 3 || last == 3) && n != 13)
        return Text(kOrdinalSuffixes[2]);
    return Text(kOrdinalSuffixes[3]);
}

bool Game_StageDirector_IsBossId_Int32(int32_t enemyId, const ZentuMethod*)
{
    return enemyId > Statics_Game_GameState()->IdThreshold;
}

void Game_StageDirector_Awake(Game::StageDirector* self, const ZentuMethod*)
{
    const Mode mode = BattleMode();
    GameObject* hero = mode == Mode::Versus ? Spawn(Text(roles::kAiHeroPrefab)) : nullptr;
    // An AI hero whose prefab does not load leaves the versus battle without its opponent (reported), not
    // the director without its pools: the rest of the wake-up still runs.
    if (mode == Mode::Versus && hero == nullptr)
        Log(Concat({Text("StageDirector: the AI hero prefab "), Text(roles::kAiHeroPrefab),
                    Text(" does not load; the versus battle has no opponent")}));
    if (hero != nullptr)
    {
        self->aiHero = hero;
        hero->set_tag(Text(roles::kVersusHeroTag));
        Call_VornaEngine_GameObject_AddComponent_System_Type(hero, TypeObjectOf(zentu::gen::kType_Game_HeroTypeD));
        Call_VornaEngine_GameObject_AddComponent_System_Type(hero, TypeObjectOf(zentu::gen::kType_Game_RiderJumpArc));
        Call_VornaEngine_GameObject_AddComponent_System_Type(hero, TypeObjectOf(zentu::gen::kType_Game_HeroAutoPilot));
        Call_VornaEngine_GameObject_AddComponent_System_Type(hero, TypeObjectOf(zentu::gen::kType_Game_HeroHealthB));
        SetWorldPosition(hero, Vec(28, 0, 0.2f));
        // The AI hero keeps its prefab's layer, the enemies' one: on the default layer the player's hero's
        // strikes (their layer meets only the enemies') would never touch it, so it could never be hurt.
        Game::GameState::SetItemSlotView(hero, Decimal(Game::GameState::IntD()));
        Game::GameState::SetItemSlotView(hero, Decimal(Game::GameState::IntE()));
    }
    struct Shared
    {
        Game::GameObjectPool* pool;
        ManagedArray** slots;
        int32_t size;
        const char* path;
    };
    const Shared shared[4] = {{self->sharedPoolB, &self->sharedSlotsB, self->sharedSizeB, roles::kSharedPrefab2},
                              {self->sharedPoolA, &self->sharedSlotsA, self->sharedSizeA, roles::kSharedPrefab1},
                              {self->sharedPoolC, &self->sharedSlotsC, self->sharedSizeC, roles::kSharedPrefab3},
                              {self->sharedPoolD, &self->sharedSlotsD, self->sharedSizeD, roles::kSharedPrefab4}};
    for (const Shared& s : shared)
    {
        // A shared effect whose prefab does not load leaves its pool empty (its takes give none) instead of
        // leaving the battle without waves.
        *s.slots = NewArray(zentu::gen::kType_VornaEngine_GameObject, s.size);
        GameObject* prefab = LoadPrefab(Text(s.path));
        if (prefab == nullptr)
            Log(Concat({Text("StageDirector: the shared prefab "), Text(s.path),
                        Text(" does not load; its pool stays empty")}));
        else
            s.pool->Fill(prefab, s.size);
    }
    if (mode == Mode::Versus)
        return;
    if (mode == Mode::Event)
    {
        switch (Game::GameState::IntB())
        {
        case 1:
            self->stageId = 20001;
            break;
        case 3:
            self->stageId = 20002;
            break;
        case 5:
            self->stageId = 20003;
            break;
        case 7:
            self->stageId = 20004;
            break;
        default:
            break;
        }
        if (Game::GameState::IntB() == 7)
            Game::EnemyLevelState::SetLevelAbovePlayer();
        else
            Game::EnemyLevelState::SetLevelFromPlayer();
        const Game::WaveRecord row = WaveRow(self->stageId);
        self->waveCount = row.WaveCount;
        self->sectionWidth = row.StageLength;
        self->positionsPerSection = row.SlotCount;
        return;
    }
    if (mode == Mode::Round)
    {
        self->stageId = 10000;
        GameObject* label = VornaEngine::GameObject::Find(Text(roles::kRoundLabelObject));
        self->roundLabel = label == nullptr ? nullptr : Component<Game::UILabel>(label);
        GameObject* switches = VornaEngine::GameObject::Find(Text(kRoundSwitchesObject));
        self->roundSwitches = switches == nullptr ? nullptr : Component<Game::BehaviourSwitchSet>(switches);
        Game::EnemyLevelState::SetLevelFromModeValue();
    }
    else
    {
        self->stageId = Game::GameState::CurrentStage();
        Game::EnemyLevelState::SetLevelFromStage();
    }
    const Game::WaveRecord row = WaveRow(Game::GameState::GetStageKey(self->stageId));
    self->waveCount = row.WaveCount;
    self->sectionWidth = row.StageLength;
    self->positionsPerSection = row.SlotCount;
    if (mode == Mode::Round)
        return;
    struct Flank
    {
        Game::GameObjectPool* pool;
        ManagedArray** side;
        int32_t id;
    };
    const Flank flanks[2] = {{self->enemyPoolA, &self->flankRight, row.PoolEnemyA},
                             {self->enemyPoolB, &self->flankLeft, row.PoolEnemyB}};
    for (const Flank& f : flanks)
    {
        *f.side = NewArray(zentu::gen::kType_VornaEngine_GameObject, self->enemyPoolSize);
        GameObject* prefab = f.id == 0 ? nullptr : LoadPrefab(EnemyPrefabPath(f.id));
        if (prefab != nullptr)
            f.pool->Fill(prefab, self->enemyPoolSize);
    }
    self->gate = Spawn(Text(roles::kGateMarkerPrefab));
    if (self->gate != nullptr)
        SetShown(self->gate, false);
}

// The director's HUD parts: the battle screen, the result banner (hidden) and its label.
void FindStageHud(Director* self)
{
    self->battleScreen = Component<Game::BattleScreenController>(GameObjectOf(self));
    self->hudRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    GameObject* banner = HudChild(self, roles::kResultBannerChild);
    self->resultPanel = ComponentIfAny<Game::Panel>(banner);
    SetAlpha(self->resultPanel, 0.0f);
    if (banner != nullptr)
    {
        SetShown(banner, false);
        ShowIf(FindChild(banner, roles::kNormalClearChild), false);
        ShowIf(FindChild(banner, roles::kBossClearChild), false);
    }
    self->bannerLabel = ComponentIfAny<Game::UILabel>(HudChild(self, roles::kBannerLabelChild));
}

// The versus battle's names, bounds and opening banner.
void SetUpVersusStage(Director* self)
{
    Component<Game::UILabel>(HudChild(self, roles::kVersusNameChildA))->set_text(Game::GameState::TextB());
    Component<Game::UILabel>(HudChild(self, roles::kVersusNameChildB))->set_text(Game::GameState::TextC());
    self->leftBound = -4.0f;
    self->rightBound = 40.0f;
    self->midX = 18.0f;
    ShowBanner(self, Text(kVersusStartText));
}

// The round mode's panel, count, bounds and pacing; its spawning held until the first round's banner.
void SetUpRoundStage(Director* self)
{
    GameObject* panel = HudChild(self, roles::kRoundPanelChild);
    self->roundPanel = panel;
    SetAlpha(ComponentIfAny<Game::Panel>(panel), 0.0f);
    self->roundCount = Game::ChallengeTable::Instance()->GetCount();
    Log(Concat({Text(kRoundCountLogPrefix), Decimal(self->roundCount)}));
    self->leftBound = -6.0f;
    self->rightBound = 12.0f;
    self->midX = 3.0f;
    self->spawnInterval = 4.0f;
    self->flankRoundLimit = 2000;
    self->spawnHalted = true;
    self->round = Game::GameState::ModeValueB();
    if (self->roundLabel != nullptr)
        self->roundLabel->set_text(Concat({Decimal(self->round), Text(kRoundLabelSuffix)}));
}

// The story and event stages' pacing, boss warning, ending panel and sections.
void SetUpWaveStage(Director* self)
{
    self->spawnInterval = 6.0f;
    self->flankRoundLimit = 2000;
    self->warningObject = HudChild(self, roles::kBossWarningChild);
    self->auxObject = HudChild(self, roles::kAuxHudChild);
    GameObject* ending = HudChild(self, roles::kEndingPanelChild);
    self->endingPanel = ComponentIfAny<Game::Panel>(ending);
    ShowIf(ending, false);
    ShowIf(self->warningObject, false);
    self->bossIntroPending = true;
    self->sectionX = NewArray(zentu::gen::kType_System_Single, 11);
    At<float>(self->sectionX, 0) = -4.0f;
    for (int32_t k = 1; k <= 10; ++k)
        At<float>(self->sectionX, k) = static_cast<float>(k * self->sectionWidth);
    self->waveNo = 1;
}

bool Game_StageDirector_U3CStartU3Ec_Iterator_MoveNext(Game_StageDirector_U3CStartU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    Director* self = it->m_This;
    const Mode mode = BattleMode();
    ZENTU_ITERATOR(it);
    FindStageHud(self);
    if (mode == Mode::Versus)
    {
        SetUpVersusStage(self);
        ZENTU_YIELD(Wait(2.0f));
        HideBanner(self);
        ZENTU_YIELD(Wait(0.8f));
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    if (mode == Mode::Round)
    {
        SetUpRoundStage(self);
        ZENTU_YIELD(Wait(2.2f));
        self->bossPhase = true;
        ShowBanner(self, Shown(kRoundBannerPrefix, self->round, kFirstRoundSuffix));
        StartCoroutineNamed(self, roles::kSpawnRoundCoroutine);
        ZENTU_YIELD(Wait(1.0f));
        HideBanner(self);
        ZENTU_YIELD(Wait(0.5f));
        self->spawnHalted = false;
        SetAllSwitches(self, true);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    SetUpWaveStage(self);
    ZENTU_YIELD(StartCoroutineNamed(self, roles::kPrepareWaveCoroutine));
    {
        StartCoroutineNamed(self, roles::kSpawnWaveCoroutine);
        self->markerRoot = VornaEngine::GameObject::Find(Text(roles::kSectionMarkerRoot));
        if (self->markerRoot != nullptr)
            for (int32_t k = 1; k <= 10; ++k)
            {
                GameObject* marker =
                    FindChild(self->markerRoot, (std::string(roles::kSectionMarkerPrefix) + std::to_string(k)).c_str());
                if (marker != nullptr)
                    SetLocalPosition(marker, Vec(At<float>(self->sectionX, k), 2.8f, 17.39f));
            }
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CPrepareWaveU3Ec_Iterator_MoveNext(Game_StageDirector_U3CPrepareWaveU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        const bool last = self->waveNo == self->waveCount;
        const bool eventMode = Game::GameState::FlagB();
        // The picker takes the stage id (it finds the stage's row by the stage key itself; in event mode the
        // row is the stage id's own).
        self->slotIds = Game::EnemyPicker::Pick(self->stageId, last, self->waveNo, eventMode);
        ManagedArray* edges = self->sectionX;
        const int32_t k = self->waveNo;
        if (edges != nullptr && edges->length >= 11)
        {
            if (k == 1)
            {
                self->leftBound = At<float>(edges, 0);
                self->rightBound = At<float>(edges, 1);
            }
            else if (k >= 2 && k <= 10)
            {
                self->leftBound = At<float>(edges, k - 1) + 4.0f;
                self->rightBound = At<float>(edges, k);
            }
        }
        self->midX = (self->leftBound + self->rightBound) * 0.5f;
        System::Collections::ArrayList* paths = zentu::gen::NotNull(self->slotPrefabPaths);
        Call_System_Collections_ArrayList_Clear(paths);
        const int32_t slots = self->slotIds == nullptr ? 0 : static_cast<int32_t>(self->slotIds->length);
        for (int32_t i = 0; i < slots; ++i)
        {
            const int32_t id = At<int32_t>(self->slotIds, i);
            ManagedString* path = id == 0 ? nullptr : EnemyPrefabPath(id);
            Call_System_Collections_ArrayList_Add_Object(
                paths, AsObject(id == 0 || path == nullptr ? Text(kEmptySlotText) : path));
        }
        self->slotCount = Call_System_Collections_ArrayList_get_Count(paths);
    }
    ZENTU_YIELD(Wait(0.5f));
    {
        if (self->waveNo == 1)
        {
            Game::HeroBase* hero = Component<Game::HeroBase>(GameObjectOf(self));
            if (hero != nullptr)
                hero->rightBound = self->rightBound;
            ZENTU_YIELD_BREAK();
        }
        // Later waves: the camera's right limit (and with it the hero's) is pushed to the new section's bound.
        if (auto* rig = Component<Game::BattleCameraRig>(self->battleScreen->gameObject()))
            rig->ExtendRightLimit(self->rightBound);
        if (self->markerRoot != nullptr && self->gate != nullptr)
        {
            GameObject* marker =
                FindChild(self->markerRoot,
                          (std::string(roles::kSectionMarkerPrefix) + std::to_string(self->waveNo - 1)).c_str());
            if (marker != nullptr)
            {
                SetShown(self->gate, true);
                TransformOf(self->gate)->set_parent(TransformOf(marker));
                SetLocalPosition(self->gate, Vec(0, 0, 0));
                StartCoroutineNamed(self, roles::kHideGateCoroutine);
            }
        }
        PlayEffect(roles::kGateSound);
    }
    ZENTU_ITERATOR_END();
}

// The wave's next slot: its enemy spawned at the next place (an empty or unloadable slot stays empty; the boss
// and the focus noted).
void SpawnWaveSlot(Director* self)
{
    const int32_t i = self->spawnSlot++;
    System::Collections::ArrayList* paths = zentu::gen::NotNull(self->slotPrefabPaths);
    ManagedString* path = i < Call_System_Collections_ArrayList_get_Count(paths)
                              ? reinterpret_cast<ManagedString*>(
                                    IsInst_System_String(Call_System_Collections_ArrayList_get_Item_Int32(paths, i)))
                              : nullptr;
    self->spawnX += self->spawnStep;
    if (path != nullptr && !SameText(path, Text(kEmptySlotText)))
    {
        GameObject* enemy = Spawn(path);
        if (enemy == nullptr)
            Log(Concat({Text("StageDirector: the enemy prefab "), path, Text(" does not load; its slot stays empty")}));
        else
        {
            At<GameObject*>(self->waveEnemies, i) = enemy;
            SetWorldPosition(enemy, Vec(self->spawnX, 0, self->spawnZ));
            self->liveEnemies += 1;
            self->spawnedInWave += 1;
            const int32_t id = IdAt(self->slotIds, i);
            const bool tagged = enemy->CompareTag(Text(roles::kBossTag));
            if (tagged || Game::StageDirector::IsBossId(id))
            {
                self->bossInWave = true;
                self->bossPos = TransformOf(enemy)->localPosition();
            }
            // The tagged enemy is where the screen's focus pan looks.
            if (tagged)
                self->focusPosition = self->bossPos;
        }
    }
    self->spawnZ += 0.03f;
}

bool Game_StageDirector_U3CSpawnWaveU3Ec_Iterator_MoveNext(Game_StageDirector_U3CSpawnWaveU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->waveEnemies = NewArray(zentu::gen::kType_VornaEngine_GameObject, self->slotCount < 0 ? 0 : self->slotCount);
    self->spawnStep = self->positionsPerSection == 0
                          ? 0.0f
                          : static_cast<float>(self->sectionWidth - 20) / static_cast<float>(self->positionsPerSection);
    self->spawnX = self->rightBound - static_cast<float>(self->sectionWidth) + 20.0f;
    self->spawnZ = 0.0f;
    self->spawnSlot = 0;
    self->spawnedInWave = 0;
    while (self->spawnSlot < self->slotCount)
    {
        SpawnWaveSlot(self);
        ZENTU_YIELD(Wait(0.05f));
    }
    ZENTU_YIELD(nullptr);
    // A wave none of whose entries could spawn would wait for kills that never come: it is passed by.
    if (self->spawnedInWave == 0 && self->liveEnemies <= 0 && !self->stageCleared && !self->bossPhase)
    {
        Log(Concat(
            {Text("StageDirector: wave "), Decimal(self->waveNo), Text(" has no enemy that can spawn; skipped")}));
        if (Game::GameState::FlagB())
        {
            BeginEventClear(self, false);
            ZENTU_YIELD_BREAK();
        }
        if (self->waveNo < self->waveCount)
        {
            self->waveNo += 1;
            self->spawnX += 16.0f;
            ZENTU_YIELD(StartCoroutineNamed(self, roles::kPrepareWaveCoroutine));
            StartCoroutineNamed(self, roles::kSpawnWaveCoroutine);
            ZENTU_YIELD_BREAK();
        }
        BeginStageClear(self);
    }
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CHideGateU3Ec_Iterator_MoveNext(Game_StageDirector_U3CHideGateU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(2.0f));
    if (it->m_This->gate != nullptr)
        SetShown(it->m_This->gate, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CBossWarningU3Ec_Iterator_MoveNext(Game_StageDirector_U3CBossWarningU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (!self->bossIntroPending)
            ZENTU_YIELD_BREAK();
        self->bossIntroPending = false;
        ShowIf(self->warningObject, true);
        Game::BattleScreenController* screen = self->battleScreen;
        GameObject* cameraObject = screen != nullptr && screen->battleCamera != nullptr
                                       ? screen->battleCamera
                                       : VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
        VornaEngine::Camera* camera = cameraObject == nullptr ? nullptr : Component<VornaEngine::Camera>(cameraObject);
        if (camera != nullptr)
            camera->set_orthographicSize(5.0f);
        PlayEffect(roles::kBossWarningSound);
    }
    ZENTU_YIELD(Wait(2.5f));
    ShowIf(self->warningObject, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// What follows a kill: the delay then the body's end; the same with the boss phase begun; or the next wave
// prepared and spawned first.
enum class KillNext
{
    Wait,
    BossPhase,
    NextWave,
};

// A kill counted (the round's, the flank's, the wave's; the event's or the stage's clear begun where it ends
// them) and what follows it.
KillNext CountKill(Director* self, GameObject* dead)
{
    self->kills += 1;
    const bool flank = FlankIndexOf(self->flankRight, dead) >= 0 || FlankIndexOf(self->flankLeft, dead) >= 0;
    if (Game::GameState::FlagA())
    {
        ManagedArray* round = self->roundEnemies;
        const int32_t id = dead->GetInstanceID();
        for (uint32_t i = 0; round != nullptr && i < round->length; ++i)
        {
            GameObject* one = At<GameObject*>(round, i);
            if (Alive(one) && one->GetInstanceID() == id)
            {
                self->roundKills += 1;
                if (self->roundKills >= self->roundEnemyCount)
                    StartCoroutineNamed(self, roles::kRoundClearedCoroutine);
            }
        }
        return KillNext::Wait;
    }
    // A flank enemy is no part of the wave: its kill counts, the wave's count stays.
    if (self->bossPhase || flank)
        return KillNext::Wait;
    self->liveEnemies -= 1;
    if (self->liveEnemies <= 0 && Game::GameState::FlagB())
    {
        BeginEventClear(self, true);
        return KillNext::Wait;
    }
    if (self->liveEnemies < 1 && self->waveNo < self->waveCount)
    {
        self->waveNo += 1;
        self->spawnX += 16.0f;
        return KillNext::NextWave;
    }
    if (!self->bossInWave)
    {
        if (self->liveEnemies == 0)
            BeginStageClear(self);
        return KillNext::Wait;
    }
    if (self->liveEnemies <= 1)
        return KillNext::BossPhase;
    return KillNext::Wait;
}

// A kill's sequence: counted, the delay (the next wave first, or the boss phase after), then the body put away.
bool Game_StageDirector_U3COnEnemyKilledU3Ec_Iterator_MoveNext(Game_StageDirector_U3COnEnemyKilledU3Ec_Iterator_t* it,
                                                               const ZentuMethod*)
{
    Director* self = it->m_This;
    auto* report = Cast<System::Collections::ArrayList>(it->report);
    auto killed = [&]()
    { return Cast<GameObject>(Call_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(report), 0)); };
    auto delay = [&]()
    {
        ManagedObject* boxed = zentu::gen::CastTo<ManagedObject>(
            Call_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(report), 1),
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single));
        return *static_cast<float*>(zentu::vm::ZentuUnbox(zentu::gen::NotNull(boxed)));
    };
    KillNext next = KillNext::Wait;
    ZENTU_ITERATOR(it);
    next = CountKill(self, killed());
    if (next == KillNext::NextWave)
    {
        ZENTU_YIELD(StartCoroutineNamed(self, roles::kPrepareWaveCoroutine));
        StartCoroutineNamed(self, roles::kSpawnWaveCoroutine);
        ZENTU_YIELD(Wait(delay()));
    }
    else if (next == KillNext::BossPhase)
    {
        ZENTU_YIELD(Wait(delay()));
        self->bossPhase = true;
        StartCoroutineNamed(self, roles::kBossWarningCoroutine);
    }
    else
    {
        ZENTU_YIELD(Wait(delay()));
    }
    {
        GameObject* dead = killed();
        if (Alive(dead))
        {
            // A flank enemy goes back to the pool it came from, so the next pair can take it again.
            if (FlankIndexOf(self->flankRight, dead) >= 0 || FlankIndexOf(self->flankLeft, dead) >= 0)
            {
                self->enemyPoolA->Return(dead);
                self->enemyPoolB->Return(dead);
            }
            SetShown(dead, false);
        }
    }
    ZENTU_ITERATOR_END();
}

// The next flank pair placed either side of the player; false when the spawner is done (its rounds, the
// stage's end, its pools or its slots run out).
bool SpawnFlankPair(Director* self)
{
    if (self->flankCounter >= self->flankRoundLimit || self->stageCleared || BattleFinished(self))
        return false;
    if (self->flankIndex >= self->enemyPoolSize - 1)
    {
        self->flankIndex = 0;
        return false;
    }
    ManagedArray* right = self->flankRight;
    ManagedArray* left = self->flankLeft;
    const int32_t i = self->flankIndex;
    if (right == nullptr || left == nullptr || i >= static_cast<int32_t>(right->length) ||
        i >= static_cast<int32_t>(left->length))
        return false;
    PlayerAt(self, &self->playerPos);
    Game::GameObjectPool* forRight = (i % 2 == 1) ? self->enemyPoolA : self->enemyPoolB;
    Game::GameObjectPool* forLeft = (i % 2 == 1) ? self->enemyPoolB : self->enemyPoolA;
    At<GameObject*>(right, i) = forRight->Take();
    At<GameObject*>(left, i) = forLeft->Take();
    GameObject* r = At<GameObject*>(right, i);
    GameObject* l = At<GameObject*>(left, i);
    // An empty pool ends the spawner (its next take would place nothing).
    if (r == nullptr || l == nullptr)
    {
        forRight->Return(r);
        forLeft->Return(l);
        return false;
    }
    SetWorldPosition(r, Vec(self->playerPos.x + 16.0f, 0, 0));
    Call_VornaEngine_GameObject_SendMessage_String(r, Text(roles::kFlankActivationMessage));
    SetWorldPosition(l, Vec(self->playerPos.x - 16.0f, 0, 0));
    Call_VornaEngine_GameObject_SendMessage_String(l, Text(roles::kFlankActivationMessage));
    self->flankIndex += 1;
    self->flankCounter += 2;
    return true;
}

bool Game_StageDirector_U3CSpawnFlankPairsU3Ec_Iterator_MoveNext(
    Game_StageDirector_U3CSpawnFlankPairsU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->flankCounter = 0;
    self->flankIndex = 0;
    ZENTU_YIELD(Wait(3.0f));
    while (SpawnFlankPair(self))
        ZENTU_YIELD(Wait(self->spawnInterval));
    ZENTU_YIELD(nullptr);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

namespace
{
bool BattleOver(const Game::StageDirector* self)
{
    const Game::BattleScreenController* screen = self->battleScreen;
    return screen != nullptr && (screen->timeUp || screen->battleOver);
}
} // namespace

void Game_StageDirector_OnBossDefeated(Game::StageDirector* self, const ZentuMethod*)
{
    // A boss falling after the time-up or the hero's fall changes nothing: the battle has its end already.
    if (BattleOver(self))
        return;
    // In an event the boss's fall wins the event: its own clear, none of the story's sequence or progress.
    if (Game::GameState::FlagB())
    {
        MessageTagged(roles::kEnemyTag, roles::kEnemyClearMessage);
        BeginEventClear(self, true);
        return;
    }
    self->stageCleared = true;
    self->ClearAllEnemies();
}

void Game_StageDirector_ClearAllEnemies(Game::StageDirector* self, const ZentuMethod*)
{
    if (BattleOver(self))
        return;
    StopBattleClock(self);
    Call_System_Collections_ArrayList_Clear(zentu::gen::NotNull(self->slotPrefabPaths));
    MessageTagged(roles::kEnemyTag, roles::kEnemyClearMessage);
    DestroyTagged(roles::kDropTag);
    StartCoroutineNamed(self, roles::kStageClearedCoroutine);
}

void Game_StageDirector_RecordStageProgress(const ZentuMethod*)
{
    const int32_t last = Statics_Game_GameState()->LastStageId;
    if (Game::GameState::AllStagesFlag() == 1)
    {
        Game::GameState::set_UnlockedStage(last);
        return;
    }
    if (Game::GameState::UnlockedStage() != Game::GameState::CurrentStage())
        return;
    if (Game::GameState::TierLimit() == Game::GameState::StageTier())
        Game::GameState::set_UnlockedStage(Game::GameState::UnlockedStage() + 1);
    if (Game::GameState::UnlockedStage() <= last)
        return;
    const int32_t limit = Game::GameState::TierLimit();
    if (limit <= 4)
    {
        Game::GameState::set_TierLimit(limit + 1);
        Game::GameState::set_StageTier(Game::GameState::StageTier() + 1);
        Game::GameState::set_UnlockedStage(101);
    }
    else if (limit == 5)
    {
        Game::GameState::set_AllStagesFlag(1);
        Game::GameState::set_UnlockedStage(last);
        Game::GameState::set_CurrentStage(last);
    }
}

// Whether the tier's ending plays: the last stage cleared, the furthest unlocked and played, before all stages
// were done.
bool TierEndingDue(const Director* self)
{
    const int32_t last = Statics_Game_GameState()->LastStageId;
    return self->stageCleared && last == Game::GameState::UnlockedStage() && last == Game::GameState::CurrentStage() &&
           Game::GameState::AllStagesFlag() == 0;
}

bool Game_StageDirector_U3CStageClearedU3Ec_Iterator_MoveNext(Game_StageDirector_U3CStageClearedU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    VornaEngine::Time::set_timeScale(0.3f);
    ZENTU_YIELD(Wait(0.5f));
    VornaEngine::Time::set_timeScale(1.0f);
    self->clearUnlocked = Game::GameState::UnlockedStage();
    self->clearCurrent = Game::GameState::CurrentStage();
    self->clearTier = Game::GameState::StageTier();
    if (Game::GameState::ModeSlot() == 0 && self->clearUnlocked == self->clearCurrent)
        Game::GameCenterLink::ReportStageClear(self->clearTier, self->clearCurrent);
    if (self->bossInWave)
    {
        GameObject* receiver = VornaEngine::GameObject::Find(Text(roles::kOnlineControllerObject));
        Game::OnlineMenuController* online =
            receiver == nullptr ? nullptr : Component<Game::OnlineMenuController>(receiver);
        if (online != nullptr)
        {
            Call_VornaEngine_Component_SendMessage_String_Object(online, Text(roles::kStageResultMessage), BoxInt(3));
            online->stageResultTier = self->clearTier;
            online->stageResultStage = self->clearCurrent;
        }
        self->resultFlag = true;
        CentreKnob(self);
    }
    ZENTU_YIELD(Wait(1.0f));
    ClearSharedPools(self);
    if (self->battleScreen != nullptr)
        self->battleScreen->HideControls();
    ZENTU_YIELD(Wait(1.0f));
    ShowResultBanner(self, self->bossInWave);
    ZENTU_YIELD(Wait(2.0f));
    FadeTo(ResultBannerObject(self), 0.6f, 0.0f);
    ZENTU_YIELD(Wait(1.0f));
    ShowIf(ResultBannerObject(self), false);
    if (TierEndingDue(self))
        ZENTU_YIELD(StartCoroutineNamed(self, roles::kTierEndingCoroutine));
    if (Game::GameState::UnlockedStage() == 103 && Game::GameState::CurrentStage() == 103 &&
        Game::GameState::TierLimit() == 1 && Game::GameState::ModeSlot() == 0)
        self->stage103Flag = true;
    if (self->battleScreen != nullptr)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self->battleScreen, Text(roles::kBattleResultCoroutine));
    if (self->stageCleared)
        Game::StageDirector::RecordStageProgress();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CEventClearedU3Ec_Iterator_MoveNext(Game_StageDirector_U3CEventClearedU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (self->battleScreen != nullptr)
    {
        self->battleScreen->HideControls();
        self->battleScreen->StopCountdown();
    }
    ZENTU_YIELD(Wait(1.0f));
    ShowResultBanner(self, false);
    ZENTU_YIELD(Wait(2.0f));
    FadeTo(ResultBannerObject(self), 0.6f, 0.0f);
    ZENTU_YIELD(Wait(1.0f));
    ShowIf(ResultBannerObject(self), false);
    // The won event ends on its reward panel (the gems to claim, then the exit panel's ways out); the
    // story's result panel, which only the story's result sequence fills, would stand empty with no way on.
    if (self->battleScreen != nullptr)
        self->battleScreen->ShowRewardOffer(true);
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CSpawnRoundU3Ec_Iterator_MoveNext(Game_StageDirector_U3CSpawnRoundU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Director* self = it->m_This;
    auto ids = [&]() { return Game::ChallengeTable::Instance()->GetRecord(self->round).ChallengeEnemyIds; };
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(1.6f));
    {
        self->roundCounter = 0;
        self->roundIndex = 0;
        ManagedArray* row = ids();
        int32_t count = 0;
        for (uint32_t i = 0; row != nullptr && i < row->length; ++i)
            if (At<int32_t>(row, i) != 0)
                ++count;
        self->roundEnemyCount = count;
        self->roundKills = 0;
        self->roundEnemies = NewArray(zentu::gen::kType_VornaEngine_GameObject, count);
    }
    // The enemies two by two: one past the right bound, 0.2 s later the next past the left one.
    while (self->roundIndex < self->roundEnemyCount && !BattleFinished(self) && !self->spawnHalted)
    {
        PlayerAt(self, &self->playerPos);
        At<GameObject*>(self->roundEnemies, self->roundIndex) =
            SpawnNamedEnemy(NonZeroIdAt(ids(), self->roundIndex), self->roundIndex, Vec(self->rightBound + 8.0f, 0, 0));
        ZENTU_YIELD(Wait(0.2f));
        if (self->roundIndex + 1 < self->roundEnemyCount)
        {
            At<GameObject*>(self->roundEnemies, self->roundIndex + 1) = SpawnNamedEnemy(
                NonZeroIdAt(ids(), self->roundIndex + 1), self->roundIndex + 1, Vec(self->leftBound - 8.0f, 0, 0));
        }
        self->roundCounter += 2;
        self->roundIndex += 2;
        if (self->roundCounter >= self->roundEnemyCount)
            break;
        ZENTU_YIELD(Wait(self->spawnInterval));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_StageDirector_U3CRoundClearedU3Ec_Iterator_MoveNext(Game_StageDirector_U3CRoundClearedU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (BattleFinished(self))
            ZENTU_YIELD_BREAK();
        MessageTagged(roles::kEnemyTag, roles::kEnemyClearMessage);
        self->spawnHalted = true;
        SetAllSwitches(self, false);
        ShowBanner(self, Shown(kRoundClearPrefix, self->round, kRoundClearSuffix));
        Game::GameCenterLink::ReportRoundReached(self->round);
        Game::GameCenterLink::ReportScoreByName(Text(kRoundLeaderboard), self->round);
        self->round += 1;
        GameObject* receiver = VornaEngine::GameObject::Find(Text(roles::kOnlineControllerObject));
        if (receiver != nullptr)
            Call_VornaEngine_GameObject_SendMessage_String_Object(receiver, Text(roles::kStageResultMessage),
                                                                  BoxInt(3));
        self->resultFlag = true;
        if (self->roundCount < self->round)
        {
            self->round = self->roundCount;
            self->roundCapped = true;
        }
        else
            VornaEngine::PlayerPrefs::SetString(Text(roles::kRoundRewardKey), Text(kRoundRewardDefault));
        Game::GameState::set_ModeValueB(self->round);
        Game::EnemyLevelState::SetLevelFromModeValue();
    }
    ZENTU_YIELD(Wait(1.6f));
    {
        HideBanner(self);
        ManagedString* reward = Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(roles::kRoundRewardKey),
                                                                                     Text(kRoundRewardDefault));
        if (!SameText(reward, Text(kRoundRewardCapped)))
        {
            const int32_t reward = Statics_Game_GameState()->roundGemReward;
            Game::GameState::set_Gems(Game::GameState::Gems() + reward);
            GameObject* toast = VornaEngine::GameObject::Find(Text(roles::kPopupControllerObject));
            if (toast != nullptr)
                Call_VornaEngine_GameObject_SendMessage_String_Object(
                    toast, Text(roles::kToastMessage),
                    AsObject(
                        Call_System_String_Format_String_Object(Localized(kGemRewardKey), AsObject(Decimal(reward)))));
            if (self->roundCapped)
                VornaEngine::PlayerPrefs::SetString(Text(roles::kRoundRewardKey), Text(kRoundRewardCapped));
        }
    }
    ZENTU_YIELD(Wait(1.6f));
    ShowBanner(self, Shown(kRoundBannerPrefix, self->round, kNextRoundSuffix));
    if (self->roundLabel != nullptr)
        self->roundLabel->set_text(Concat({Decimal(self->round), Text(kRoundLabelSuffix)}));
    StartCoroutineNamed(self, roles::kSpawnRoundCoroutine);
    ZENTU_YIELD(Wait(1.0f));
    self->roundKills = 0;
    self->spawnHalted = false;
    SetAllSwitches(self, true);
    HideBanner(self);
    ZENTU_ITERATOR_END();
}

// The tier ending's set-up: the tier's line count, the ending kept as seen, the label and the pictures found,
// the panel shown and faded in with its label and pictures hidden; false when there is no ending to play (past
// tier 3, or no panel or label).
static bool StartTierEnding(Director* self, GameObject* panel)
{
    self->endingLimit = Game::GameState::TierLimit();
    if (self->endingLimit > 3)
        return false;
    self->endingLineCount = self->endingLimit == 3 ? 5 : (self->endingLimit >= 1 ? 3 : 0);
    self->endingLine = 0;
    // The endings of tiers 1 and 2 are kept as seen (saved at once, so a restart keeps them).
    if (self->endingLimit == 2)
        Game::GameState::set_EndingFlag2(1);
    else if (self->endingLimit == 1)
        Game::GameState::set_EndingFlag1(1);
    GameObject* own = GameObjectOf(self);
    self->endingLabel = ComponentIfAny<Game::UILabel>(FindChild(own, roles::kEndingLabelChild));
    // A director's object outside the UI holds no label the screen can draw: the ending panel's own
    // label of that name shows the lines then.
    if (self->endingLabel == nullptr)
        self->endingLabel = ComponentIfAny<Game::UILabel>(FindChild(panel, roles::kEndingLabelChild));
    self->endingExtraA = FindChild(own, roles::kEndingExtraChildA);
    self->endingExtraB = FindChild(panel, roles::kEndingExtraChildB);
    self->endingExtraC = FindChild(panel, roles::kEndingExtraChildC);
    // Without its panel and label the ending has nothing to show; the clear goes on.
    if (panel == nullptr || self->endingLabel == nullptr)
        return false;
    SetAlpha(self->endingPanel, 0.0f);
    GameObject* labelObject = self->endingLabel->gameObject();
    SetShown(labelObject, true);
    SetAlpha(AsObject(self->endingLabel), 0.0f);
    ShowIf(self->endingExtraA, false);
    ShowIf(self->endingExtraB, false);
    ShowIf(self->endingExtraC, false);
    SetShown(panel, true);
    FadeTo(panel, 1.5f, 1.0f);
    return true;
}

bool Game_StageDirector_U3CPlayTierEndingU3Ec_Iterator_MoveNext(Game_StageDirector_U3CPlayTierEndingU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    Director* self = it->m_This;
    auto line = [&](int32_t i)
    {
        return Localized(
            (std::string(kEndingKeyPrefix) + std::to_string(self->endingLimit) + kEndingKeyMiddle + std::to_string(i))
                .c_str());
    };
    GameObject* panel =
        self->endingPanel == nullptr ? nullptr : game::Cast<VornaEngine::Component>(self->endingPanel)->gameObject();
    ZENTU_ITERATOR(it);
    if (!StartTierEnding(self, panel))
        ZENTU_YIELD_BREAK();
    if (self->endingLimit == 3)
    {
        // Tier limit 3: five lines, then the second picture.
        ShowIf(self->endingExtraC, true);
        ZENTU_YIELD(Wait(4.0f));
        while (self->endingLine < self->endingLineCount)
        {
            self->endingLine += 1;
            SetAlpha(AsObject(self->endingLabel), 0.0f);
            self->endingLabel->set_text(line(self->endingLine));
            FadeTo(self->endingLabel->gameObject(), 0.5f, 1.0f);
            ZENTU_YIELD(Wait(2.7f));
        }
        ZENTU_YIELD(Wait(2.0f));
        FadeTo(self->endingExtraC, 0.5f, 0.0f);
        ZENTU_YIELD(Wait(0.4f));
        ShowIf(self->endingExtraB, true);
        FadeTo(self->endingExtraB, 0.3f, 1.0f);
        ZENTU_YIELD(Wait(5.0f));
        FadeTo(self->endingExtraB, 0.5f, 0.0f);
    }
    else if (self->endingLimit >= 1)
    {
        // Tier limits 1 and 2: three lines.
        ShowIf(self->endingExtraA, true);
        SetLocalPosition(self->endingLabel->gameObject(), Vec(0, 0, 0));
        ZENTU_YIELD(Wait(3.0f));
        while (self->endingLine < self->endingLineCount)
        {
            FadeTo(self->endingLabel->gameObject(), 0.5f, 0.0f);
            ZENTU_YIELD(Wait(0.5f));
            self->endingLine += 1;
            self->endingLabel->set_text(line(self->endingLine));
            FadeTo(self->endingLabel->gameObject(), 0.6f, 1.0f);
            ZENTU_YIELD(Wait(4.5f));
        }
    }
    ZENTU_YIELD(Wait(0.5f));
    FadeTo(panel, 0.3f, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    SetShown(panel, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The event wave's next enemy placed past the right bound; false when the wave is out (or the battle over, the
// spawning halted).
bool SpawnEventWaveEnemy(Director* self)
{
    const Game::WaveRecord row = WaveRow(self->stageId);
    const int32_t index = self->eventIndex;
    if (index >= static_cast<int32_t>(self->roundEnemies->length) || BattleFinished(self) || self->spawnHalted)
        return false;
    PlayerAt(self, &self->playerPos);
    At<GameObject*>(self->roundEnemies, index) =
        SpawnNamedEnemy(IdAt(row.EnemyIds, index), index, Vec(self->rightBound + 8.0f, 0, 0));
    self->eventIndex += 1;
    return true;
}

// The event spawner sizes the array it fills for the row's enemy count first.
bool Game_StageDirector_U3CSpawnEventWaveU3Ec_Iterator_MoveNext(Game_StageDirector_U3CSpawnEventWaveU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    Director* self = it->m_This;
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(1.6f));
    {
        self->eventIndex = 0;
        const Game::WaveRecord row = WaveRow(self->stageId);
        const int32_t available = row.EnemyIds == nullptr ? 0 : static_cast<int32_t>(row.EnemyIds->length);
        const int32_t count = row.SlotCount < available ? row.SlotCount : available;
        self->roundEnemies = NewArray(zentu::gen::kType_VornaEngine_GameObject, count < 0 ? 0 : count);
    }
    while (SpawnEventWaveEnemy(self))
        ZENTU_YIELD(Wait(0.2f));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
