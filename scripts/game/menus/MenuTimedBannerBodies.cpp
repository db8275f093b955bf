// The hub menu's timed banner on the character panel: waiting (a countdown toward a due time five days
// after the wait began) or ready (the number and the name the player entered, tapped to tell the scene
// flow). The banner is the scene flow's facility as the hub shows it: its state, due time, number and name
// are the facility's unlocked flag, unlock time, level and player name. The scene flow owns the clock
// side: every frame it shows the countdown here (`ShowUnlockCountdown`), when the unlock time has passed it
// sets the flag and rebuilds the banner (`RefreshFacilityEntry`), and after a level or name change it
// refreshes the name (`RefreshHeader`); a restart goes back to waiting.
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/menus/MenuSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_timed_banner
{

// Game data: the preferences (the facility's), the two banner prefabs and their instances' names, the
// message the banners send the scene flow (its facility button), the two labels under the character panel
// and their formats.
constexpr const char* kBannerStateKey = game::flow::kUnlockedKey;
constexpr const char* kBannerDueKey = game::flow::kUnlockAtKey;
constexpr const char* kBannerNumberKey = game::flow::kFacilityLevelKey;
constexpr const char* kBannerNameKey = game::flow::kPlayerNameKey;
constexpr const char* kBannerWaitingPrefab = "menus/WaitingBanner";
constexpr const char* kBannerReadyPrefab = "menus/ReadyBanner";
constexpr const char* kBannerWaitingInstance = "WaitingBanner(Clone)";
constexpr const char* kBannerReadyInstance = "ReadyBanner(Clone)";
constexpr const char* kBannerMessage = "FacilityButton";
// The child that draws a banner: the banner's own place is the panel's, its face sits in the menu's free
// middle, and the touch area added to the ready banner is centred on it.
constexpr const char* kBannerFacePath = "Face";
constexpr const char* kBannerCountdownPath = "BannerCountdown";
constexpr const char* kBannerNamePath = "BannerName";
constexpr const char* kBannerNameFormat = "No. {0} {1}";
constexpr const char* kBannerCountdownFormat = "{0}:{1:00}:{2:00}";
constexpr double kBannerWaitDays = 5.0;

int32_t BannerState() { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kBannerStateKey), 0); }

GameObject* BannerClone(const char* prefab)
{
    auto* loaded = Call_VornaEngine_Resources_Load_String(Text(prefab));
    return IsInst_VornaEngine_GameObject(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(loaded));
}

void BannerDestroyNamed(const char* name)
{
    if (GameObject* found = VornaEngine::GameObject::Find(Text(name)); Alive(found))
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(found));
}

Game::ListEntryData* BannerEntryData(GameObject* holder) { return Component<Game::ListEntryData>(holder); }

void BannerShowLabel(Game::UILabel* label, bool shown) { SetShown(GameObjectOf(label), shown); }

bool BannerLabelFound(Game::UILabel* label) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(label); }

// What the scene flow asked of the hub, kept for tests of the flow.
void BannerNote(Hub* self, const char* call)
{
    if (self->received == nullptr)
        self->received = New_System_Collections_ArrayList();
    self->received->Add(zentu::gen::Upcast<zentu::vm::ManagedObject>(Text(call)));
}

} // namespace menu_timed_banner

using namespace menu_timed_banner;

void Game_MenuScreenControllerB_SetUpTimedBanner(Hub* self, const ZentuMethod*)
{
    self->sceneFlow = Component<Game::SceneFlowController>(VornaEngine::GameObject::Find(Text(kHubSceneFlowName)));
    self->BuildTimedBanner();
    if (BannerState() != 1)
        return;
    ManagedString* prompt = game::flow::RenameState();
    if (SameText(prompt, Statics_Game_GameState()->TextG))
    {
        self->sceneFlow->OpenNamePopup();
        VornaEngine::PlayerPrefs::SetString(Text(game::flow::kRenameStateKey), Statics_Game_GameState()->TextH);
    }
}

void Game_MenuScreenControllerB_BuildTimedBanner(Hub* self, const ZentuMethod*)
{
    const int32_t state = BannerState();
    GameObject* flowObject = VornaEngine::GameObject::Find(Text(kHubSceneFlowName));
    if (state == 0)
    {
        self->timedBanner = BannerClone(kBannerWaitingPrefab);
        zentu::gen::NotNull(BannerEntryData(zentu::gen::NotNull(self->timedBanner)))->target = flowObject;
        BannerDestroyNamed(kBannerReadyInstance);
    }
    else if (state == 1)
    {
        if (Alive(self->sceneFlow))
            self->sceneFlow->PromptForName();
        self->timedBanner = BannerClone(kBannerReadyPrefab);
        auto* collider = AddComponent<VornaEngine::BoxCollider>(self->timedBanner);
        collider->set_size(VornaEngine::Vector3{20.0f, 20.0f, 0.0f});
        if (Transform* face = TransformOf(self->timedBanner)->Find(Text(kBannerFacePath)); Alive(face))
            collider->set_center(face->localPosition());
        auto* entry = AddComponent<Game::ListEntryData>(self->timedBanner);
        zentu::gen::NotNull(entry)->target = flowObject;
        entry->methodName = Text(kBannerMessage);
        BannerDestroyNamed(kBannerWaitingInstance);
    }
    if (!Alive(self->timedBanner) || (state != 0 && state != 1))
        return;
    Transform* banner = TransformOf(self->timedBanner);
    banner->set_parent(TransformOf(self->characterPanel));
    banner->set_localPosition(state == 0 ? VornaEngine::Vector3{-571.0f, -178.0f, 0.0f}
                                         : VornaEngine::Vector3{-634.0f, 200.0f, 0.0f});
    banner->set_localScale(state == 0 ? VornaEngine::Vector3{8.0f, 8.0f, 1.0f}
                                      : VornaEngine::Vector3{6.4f, 6.4f, 1.0f});
}

void Game_MenuScreenControllerB_FindTimedBannerLabels(Hub* self, const ZentuMethod*)
{
    self->timedBannerCountdownLabel = menus::LabelAt(self->characterPanel, kBannerCountdownPath);
    self->timedBannerNameLabel = menus::LabelAt(self->characterPanel, kBannerNamePath);
    self->RefreshTimedBannerName();
}

void Game_MenuScreenControllerB_RefreshTimedBannerName(Hub* self, const ZentuMethod*)
{
    game::SetLabelText(self->timedBannerNameLabel,
                       Call_System_String_Format_String_Object_Object(
                           Text(kBannerNameFormat),
                           BoxInt(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kBannerNumberKey), 1)),
                           zentu::gen::Upcast<ManagedObject>(
                               Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(kBannerNameKey), Text("")))));
}

void Game_MenuScreenControllerB_UpdateTimedBannerLabels(Hub* self, const ZentuMethod*)
{
    // While the first visit's story is told the banner stands where the story's box is: it goes with its labels.
    if (Alive(self->timedBanner) && IsActive(self->timedBanner) == self->timedBannerLabelsHidden)
        SetShown(self->timedBanner, !self->timedBannerLabelsHidden);
    if (self->timedBannerLabelsHidden)
    {
        BannerShowLabel(self->timedBannerCountdownLabel, false);
        BannerShowLabel(self->timedBannerNameLabel, false);
        return;
    }
    const int32_t state = BannerState();
    if (state != 0 && state != 1)
        return;
    BannerShowLabel(self->timedBannerCountdownLabel, state == 0);
    BannerShowLabel(self->timedBannerNameLabel, state == 1);
}

void Game_MenuScreenControllerB_ShowTimedBannerCountdown_System_TimeSpan(Hub* self, System::TimeSpan remaining_,
                                                                         const ZentuMethod*)
{
    const int32_t hours = remaining_.Days() * 24 + remaining_.Hours();
    game::SetLabelText(
        self->timedBannerCountdownLabel,
        Call_System_String_Format_String_Object_Object_Object(
            Text(kBannerCountdownFormat), BoxInt(hours), BoxInt(remaining_.Minutes()), BoxInt(remaining_.Seconds())));
}

// The running scene flow keeps the unlock time it read at its set-up: it gets the new one too, or its next
// tick would find the old time passed and switch the banner straight back to ready.
void Game_MenuScreenControllerB_RestartTimedBanner(Hub*, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetInt(Text(kBannerStateKey), 0);
    System::DateTime now = Game::ClockService::Instance()->Now();
    const System::DateTime due = now.AddDays(kBannerWaitDays);
    Game::GameState::SaveTimestamp(Text(kBannerDueKey), due);
    auto* flow = Component<Game::SceneFlowController>(VornaEngine::GameObject::Find(Text(kHubSceneFlowName)));
    if (Alive(flow))
        flow->set_UnlockAt(due);
}

// ---- the scene flow's calls: the facility as the banner ----

// The hub's header line is the banner's name line (before the hub found its labels, nothing to write).
void Game_MenuScreenControllerB_RefreshHeader(Hub* self, const ZentuMethod*)
{
    BannerNote(self, "RefreshHeader");
    if (BannerLabelFound(self->timedBannerNameLabel))
        self->RefreshTimedBannerName();
}

void Game_MenuScreenControllerB_ShowUnlockCountdown_System_TimeSpan(Hub* self, System::TimeSpan left_,
                                                                    const ZentuMethod*)
{
    self->lastCountdown = left_;
    BannerNote(self, "ShowUnlockCountdown");
    if (BannerLabelFound(self->timedBannerCountdownLabel))
        self->ShowTimedBannerCountdown(left_);
}

// The facility's entry is the banner, built again by the unlocked flag (before the hub's set-up placed
// its panels, nothing to build).
void Game_MenuScreenControllerB_RefreshFacilityEntry(Hub* self, const ZentuMethod*)
{
    BannerNote(self, "RefreshFacilityEntry");
    if (Alive(self->characterPanel))
        self->BuildTimedBanner();
}
