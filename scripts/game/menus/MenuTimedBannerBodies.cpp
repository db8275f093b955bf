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
    if (GameObject* found = Call_VornaEngine_GameObject_Find_String(Text(name)); Alive(found))
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(found));
}

Game_ListEntryData_t* BannerEntryData(GameObject* holder) { return Component<Game_ListEntryData_t>(holder); }

void BannerShowLabel(Game_UILabel_t* label, bool shown) { SetShown(GameObjectOf(label), shown); }

bool BannerLabelFound(Game_UILabel_t* label)
{
    return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(label));
}

// What the scene flow asked of the hub, kept for tests of the flow.
void BannerNote(Hub* self, const char* call)
{
    if (self->received == nullptr)
        self->received = New_System_Collections_ArrayList();
    CallVirtual_System_Collections_ArrayList_Add_Object(self->received,
                                                        reinterpret_cast<zentu::vm::ManagedObject*>(Text(call)));
}

} // namespace menu_timed_banner

using namespace menu_timed_banner;

void Game_MenuScreenControllerB_SetUpTimedBanner(Hub* self, const ZentuMethod*)
{
    self->sceneFlow =
        Component<Game_SceneFlowController_t>(Call_VornaEngine_GameObject_Find_String(Text(kHubSceneFlowName)));
    Call_Game_MenuScreenControllerB_BuildTimedBanner(self);
    if (BannerState() != 1)
        return;
    ManagedString* prompt = game::flow::RenameState();
    if (SameText(prompt, Statics_Game_GameState()->TextG))
    {
        Call_Game_SceneFlowController_OpenNamePopup(zentu::gen::NotNull(self->sceneFlow));
        Call_VornaEngine_PlayerPrefs_SetString_String_String(Text(game::flow::kRenameStateKey),
                                                             Statics_Game_GameState()->TextH);
    }
}

void Game_MenuScreenControllerB_BuildTimedBanner(Hub* self, const ZentuMethod*)
{
    const int32_t state = BannerState();
    GameObject* flowObject = Call_VornaEngine_GameObject_Find_String(Text(kHubSceneFlowName));
    if (state == 0)
    {
        self->timedBanner = BannerClone(kBannerWaitingPrefab);
        zentu::gen::NotNull(BannerEntryData(zentu::gen::NotNull(self->timedBanner)))->target = flowObject;
        BannerDestroyNamed(kBannerReadyInstance);
    }
    else if (state == 1)
    {
        if (Alive(self->sceneFlow))
            Call_Game_SceneFlowController_PromptForName(self->sceneFlow);
        self->timedBanner = BannerClone(kBannerReadyPrefab);
        auto* collider = AddComponent<VornaEngine_BoxCollider_t>(self->timedBanner);
        Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(zentu::gen::NotNull(collider),
                                                                  VornaEngine_Vector3_t{20.0f, 20.0f, 0.0f});
        if (Transform* face =
                Call_VornaEngine_Transform_Find_String(TransformOf(self->timedBanner), Text(kBannerFacePath));
            Alive(face))
            Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(
                collider, Call_VornaEngine_Transform_get_localPosition(face));
        auto* entry = AddComponent<Game_ListEntryData_t>(self->timedBanner);
        zentu::gen::NotNull(entry)->target = flowObject;
        entry->methodName = Text(kBannerMessage);
        BannerDestroyNamed(kBannerWaitingInstance);
    }
    if (!Alive(self->timedBanner) || (state != 0 && state != 1))
        return;
    Transform* banner = TransformOf(self->timedBanner);
    Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(banner, TransformOf(self->characterPanel));
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(
        banner,
        state == 0 ? VornaEngine_Vector3_t{-571.0f, -178.0f, 0.0f} : VornaEngine_Vector3_t{-634.0f, 200.0f, 0.0f});
    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(
        banner, state == 0 ? VornaEngine_Vector3_t{8.0f, 8.0f, 1.0f} : VornaEngine_Vector3_t{6.4f, 6.4f, 1.0f});
}

void Game_MenuScreenControllerB_FindTimedBannerLabels(Hub* self, const ZentuMethod*)
{
    self->timedBannerCountdownLabel = menus::LabelAt(self->characterPanel, kBannerCountdownPath);
    self->timedBannerNameLabel = menus::LabelAt(self->characterPanel, kBannerNamePath);
    Call_Game_MenuScreenControllerB_RefreshTimedBannerName(self);
}

void Game_MenuScreenControllerB_RefreshTimedBannerName(Hub* self, const ZentuMethod*)
{
    game::SetLabelText(self->timedBannerNameLabel,
                       Call_System_String_Format_String_Object_Object(
                           Text(kBannerNameFormat),
                           BoxInt(Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kBannerNumberKey), 1)),
                           reinterpret_cast<ManagedObject*>(
                               Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(kBannerNameKey), Text("")))));
}

void Game_MenuScreenControllerB_UpdateTimedBannerLabels(Hub* self, const ZentuMethod*)
{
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

void Game_MenuScreenControllerB_ShowTimedBannerCountdown_System_TimeSpan(Hub* self, System_TimeSpan_t remaining_,
                                                                         const ZentuMethod*)
{
    const int32_t hours = Call_System_TimeSpan_get_Days(&remaining_) * 24 + Call_System_TimeSpan_get_Hours(&remaining_);
    game::SetLabelText(self->timedBannerCountdownLabel, Call_System_String_Format_String_Object_Object_Object(
                                                            Text(kBannerCountdownFormat), BoxInt(hours),
                                                            BoxInt(Call_System_TimeSpan_get_Minutes(&remaining_)),
                                                            BoxInt(Call_System_TimeSpan_get_Seconds(&remaining_))));
}

// The running scene flow keeps the unlock time it read at its set-up: it gets the new one too, or its next
// tick would find the old time passed and switch the banner straight back to ready.
void Game_MenuScreenControllerB_RestartTimedBanner(Hub*, const ZentuMethod*)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Text(kBannerStateKey), 0);
    System_DateTime_t now = Call_Game_ClockService_get_Now(zentu::gen::NotNull(Call_Game_ClockService_get_Instance()));
    const System_DateTime_t due = Call_System_DateTime_AddDays_Double(&now, kBannerWaitDays);
    Call_Game_GameState_SaveTimestamp_String_System_DateTime(Text(kBannerDueKey), due);
    auto* flow =
        Component<Game_SceneFlowController_t>(Call_VornaEngine_GameObject_Find_String(Text(kHubSceneFlowName)));
    if (Alive(flow))
        Call_Game_SceneFlowController_set_UnlockAt_System_DateTime(flow, due);
}

// ---- the scene flow's calls: the facility as the banner ----

// The hub's header line is the banner's name line (before the hub found its labels, nothing to write).
void Game_MenuScreenControllerB_RefreshHeader(Hub* self, const ZentuMethod*)
{
    BannerNote(self, "RefreshHeader");
    if (BannerLabelFound(self->timedBannerNameLabel))
        Call_Game_MenuScreenControllerB_RefreshTimedBannerName(self);
}

void Game_MenuScreenControllerB_ShowUnlockCountdown_System_TimeSpan(Hub* self, System_TimeSpan_t left_,
                                                                    const ZentuMethod*)
{
    self->lastCountdown = left_;
    BannerNote(self, "ShowUnlockCountdown");
    if (BannerLabelFound(self->timedBannerCountdownLabel))
        Call_Game_MenuScreenControllerB_ShowTimedBannerCountdown_System_TimeSpan(self, left_);
}

// The facility's entry is the banner, built again by the unlocked flag (before the hub's set-up placed
// its panels, nothing to build).
void Game_MenuScreenControllerB_RefreshFacilityEntry(Hub* self, const ZentuMethod*)
{
    BannerNote(self, "RefreshFacilityEntry");
    if (Alive(self->characterPanel))
        Call_Game_MenuScreenControllerB_BuildTimedBanner(self);
}
