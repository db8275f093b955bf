// StoryDialogScreen: the story told before play. The start finds the screen's parts, makes the character
// from its prefab under the speaker side and dresses it with the equipped items; the entrance slides both
// sides in; the dialog shows the current stage's lines one per press, moves the story progress on after
// the last line and either starts the next stage's dialog or slides everything away and loads the stage
// screen's scene. A tip bubble beside the character shows a random tip now and then.
#include "scripts/game/menus/MenuScreenSupport.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/PlaceholderSprites.h"

using namespace game;
using namespace game::menu_screens;
using zentu::vm::ZentuMethod;

namespace story_dialog
{

// Game data: the names the screen finds, the character's prefab and idle state, its coroutines, the keys
// of the dialog lines and the tips.
constexpr const char* kRootName = game::roles::kStoryRootObject;
constexpr const char* kUiCameraName = "StoryCamera";
constexpr const char* kStageName = game::roles::kStageObject;
constexpr const char* kSpeakerName = "Speaker";
constexpr const char* kDialogBoxName = "DialogBox";
constexpr const char* kPanelName = "TextPanel";
constexpr const char* kLabelName = "Label";
constexpr const char* kCharacterPrefab = game::roles::kStoryHeroPrefab;
constexpr const char* kBodyName = game::roles::kBodySpriteChild;
constexpr const char* kIdleState = game::roles::kStoryHeroIdleState;
constexpr const char* kEntranceHiddenName = "EntranceCover";
constexpr const char* kMarkerName = "NextMarker";
constexpr const char* kExitPartName = "Tail";
constexpr const char* kEntranceRoutine = "EntranceRoutine";
constexpr const char* kDialogRoutine = "StartStageDialogRoutine";
constexpr const char* kTipRoutine = "TipRoutine";
constexpr const char* kDialogKeyPrefix = "story.";
constexpr const char* kDialogKeySeparator = ".";
constexpr const char* kTipKeyPrefix = "story.tip";
// The tween keys and the ease every slide uses.
constexpr const char* kKeyX = game::roles::kTweenXKey;
constexpr const char* kKeyY = game::roles::kTweenYKey;
constexpr const char* kKeyLocal = game::roles::kTweenLocalKey;
constexpr const char* kKeyEase = game::roles::kTweenEaseKey;
constexpr const char* kEaseName = "CubicOut";
constexpr const char* kKeyTime = game::roles::kTweenTimeKey;

using StoryScreen = Game::StoryDialogScreen;

ManagedObject* Key(const char* text) { return zentu::gen::Upcast<ManagedObject>(Text(text)); }

void Slide(GameObject* target, const char* axisKey, float to, float seconds)
{
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target, TweenArgs({Key(axisKey), BoxFloat(to), Key(kKeyLocal), BoxBool(true), Key(kKeyEase), Key(kEaseName),
                           Key(kKeyTime), BoxFloat(seconds)}));
}

void SetUiCameraEnabled(StoryScreen* self, bool enabled)
{
    auto* camera = ComponentOn<VornaEngine::Behaviour>(self->uiCameraObject, zentu::gen::kType_Game_UICamera);
    camera->set_enabled(enabled);
}

void SetPanelAlpha(StoryScreen* self, float alpha)
{
    auto* panel = ComponentOn<Game::RectBase>(self->textPanel, zentu::gen::kType_Game_Panel);
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(panel), alpha);
}

ManagedString* DialogText(int32_t stage, int32_t line)
{
    return Localized(Concat({Text(kDialogKeyPrefix), Decimal(stage), Text(kDialogKeySeparator), Decimal(line)}));
}

// The story stages, whose dialogs the sample data tells.
constexpr int32_t kFirstStoryStage = 101;
constexpr int32_t kLastStoryStage = 115;

// The stage whose dialog the screen tells: the stage whose story is due (the story step's), else, with none
// due, the player's current story stage retold (an event's stage or none gives the frontier's), so the
// screen never asks for the lines of no stage.
int32_t DialogStage()
{
    const int32_t due = Game::StageProgressChecks::FindStageForModeValueA();
    if (due > 0)
        return due;
    int32_t stage = Game::GameState::CurrentStage();
    if (stage < kFirstStoryStage || stage > kLastStoryStage)
        stage = Game::GameState::UnlockedStage();
    return stage < kFirstStoryStage ? kFirstStoryStage : stage > kLastStoryStage ? kLastStoryStage : stage;
}

VornaEngine::Vector3 MakeV3(float x, float y, float z) { return VornaEngine::Vector3{x, y, z}; }

} // namespace story_dialog

using namespace story_dialog;

void Game_StoryDialogScreen_ctor(StoryScreen* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_StoryDialogScreen_Start(StoryScreen* self, const ZentuMethod*)
{
    self->rootObject = VornaEngine::GameObject::Find(Text(kRootName));
    self->uiCameraObject = VornaEngine::GameObject::Find(Text(kUiCameraName));
    self->stageObject = ChildAt(self->rootObject, kStageName);
    self->speakerObject = ChildAt(self->stageObject, kSpeakerName);
    self->dialogBox = ChildAt(self->stageObject, kDialogBoxName);
    self->textPanel = ChildAt(self->dialogBox, kPanelName);
    self->messageLabel = LabelOn(ChildAt(self->textPanel, kLabelName));
    self->tipBubble = ChildAt(self->speakerObject, kPanelName);

    // The prefab is used only when it is a game object.
    ManagedObject* prefab =
        zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Resources_Load_String(Text(kCharacterPrefab)));
    if (prefab != nullptr &&
        zentu::vm::ZentuObjectIsInstanceOf(
            prefab, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject)) != nullptr)
        self->character = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(game::Cast<VornaEngine::Object>(prefab)));
    self->characterAnimator = Component<VornaEngine::Animator>(ChildAt(self->character, kBodyName));

    SetShown(self->speakerObject, true);
    Call_VornaEngine_Animator_Play_String(zentu::gen::NotNull(self->characterAnimator), Text(kIdleState));
    Transform* characterTransform = TransformOf(self->character);
    characterTransform->set_parent(TransformOf(self->speakerObject));
    characterTransform->set_localPosition(MakeV3(-358.0f, 2.5f, 0.0f));
    characterTransform->set_localScale(MakeV3(6.4f, 6.4f, 1.0f));
    game::HidePlaceholderSprites(self->character);

    // Both sides start off screen, and no touch reaches the UI during the entrance.
    TransformOf(self->speakerObject)->set_localPosition(MakeV3(-800.0f, 0.0f, 0.0f));
    TransformOf(self->dialogBox)->set_localPosition(MakeV3(900.0f, 0.0f, 0.0f));
    SetUiCameraEnabled(self, false);
    self->DressCharacter();
    StartCoroutineNamed(self, kEntranceRoutine);
}

void Game_StoryDialogScreen_DressCharacter(StoryScreen* self, const ZentuMethod*)
{
    Game::GameState::DressWithEquippedItems(self->character);
}

bool Game_StoryDialogScreen_U3CEntranceRoutineU3Ec_Iterator_MoveNext(
    Game_StoryDialogScreen_U3CEntranceRoutineU3Ec_Iterator_t* it, const ZentuMethod*)
{
    StoryScreen* self = it->m_This;
    ZENTU_ITERATOR(it);
    SetShown(ChildAt(self->speakerObject, kEntranceHiddenName), false);
    ZENTU_YIELD(Wait(0.5f));
    Slide(self->speakerObject, kKeyX, 30.0f, 1.0f);
    ZENTU_YIELD(Wait(0.5f));
    Slide(self->dialogBox, kKeyX, 38.0f, 1.0f);
    SetUiCameraEnabled(self, true);
    ZENTU_YIELD(Wait(2.5f));
    SetShown(ChildAt(self->dialogBox, kMarkerName), true);
    StartCoroutineNamed(self, kDialogRoutine);
    SetPanelAlpha(self, 0.0f);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_StoryDialogScreen_ShowLine_String(StoryScreen* self, ManagedString* text_, const ZentuMethod*)
{
    if (self->lineNumber >= self->lineCount)
        self->lastLineShown = true;
    FadeTo(self->textPanel, 0.3f, 0.8f);
    self->messageLabel->set_text(text_);
    Call_VornaEngine_GameObject_AddComponent_System_Type(GameObjectOf(self->messageLabel),
                                                         TypeObjectOf(zentu::gen::kType_Game_TextRevealEffect));
}

bool Game_StoryDialogScreen_U3CStartStageDialogRoutineU3Ec_Iterator_MoveNext(
    Game_StoryDialogScreen_U3CStartStageDialogRoutineU3Ec_Iterator_t* it, const ZentuMethod*)
{
    StoryScreen* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    self->currentStage = DialogStage();
    SetShown(self->textPanel, true);
    self->lineNumber += 1;
    Game::StageDialogTable::Instance();
    self->lineCount = Game::StageDialogTable::GetRecord(self->currentStage).lineCount;
    self->ShowLine(DialogText(self->currentStage, self->lineNumber));
    return zentu::gen::Yield(it, 1, nullptr);
}

bool Game_StoryDialogScreen_U3CAdvanceRoutineU3Ec_Iterator_MoveNext(
    Game_StoryDialogScreen_U3CAdvanceRoutineU3Ec_Iterator_t* it, const ZentuMethod*)
{
    StoryScreen* self = it->m_This;
    ZENTU_ITERATOR(it);
    PlayClick();
    // The reveal stops where it is.
    if (auto* reveal =
            ComponentOn<VornaEngine::Object>(GameObjectOf(self->messageLabel), zentu::gen::kType_Game_TextRevealEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reveal);
    if (!self->lastLineShown)
    {
        self->lineNumber += 1;
        SetPanelAlpha(self, 0.0f);
        self->ShowLine(DialogText(self->currentStage, self->lineNumber));
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    // Only a due story moves the story step on; a retold one leaves it as it is.
    if (Game::StageProgressChecks::FindStageForModeValueA() > 0)
    {
        Game::GameState::set_ModeValueA(Game::GameState::ModeValueA() + 1);
        self->currentStage = Game::StageProgressChecks::FindStageForModeValueA();
    }
    else
        self->currentStage = -1;
    if (self->currentStage > 0)
    {
        self->lastLineShown = false;
        self->lineNumber = 0;
        StartCoroutineNamed(self, kDialogRoutine);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    // The exit: the dialog box leaves downwards, then both sides sideways, then the stage screen loads.
    SetShown(ChildAt(self->dialogBox, kPanelName), false);
    StopByName(self, kEntranceRoutine);
    StopByName(self, kDialogRoutine);
    SetShown(ChildAt(self->dialogBox, kMarkerName), false);
    Slide(ChildAt(self->dialogBox, kExitPartName), kKeyY, -733.0f, 0.6f);
    ZENTU_YIELD(Wait(0.5f));
    Slide(self->dialogBox, kKeyX, 1000.0f, 1.2f);
    Slide(self->speakerObject, kKeyX, -700.0f, 1.2f);
    ZENTU_YIELD(Wait(0.6f));
    SetShown(self->dialogBox, false);
    LoadScene(kStageScreenScene);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_StoryDialogScreen_U3CTipRoutineU3Ec_Iterator_MoveNext(Game_StoryDialogScreen_U3CTipRoutineU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    StoryScreen* self = it->m_This;
    ZENTU_ITERATOR(it);
    // A tip is showing already: this run ends and starts no other.
    if (self->tipBubble->activeInHierarchy())
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(2.0f));
    {
        // 1 to 998: tips 1 to 9 have 100 chances each, tip 10 has 99.
        const int32_t n = Call_VornaEngine_Random_Range_Int32_Int32(1, 999);
        const int32_t tip = n / 100 + 1;
        zentu::gen::NotNull(LabelOn(ChildAt(self->tipBubble, kLabelName)))
            ->set_text(Localized(Concat({Text(kTipKeyPrefix), Decimal(tip)})));
        SetShown(self->tipBubble, true);
        FadeTo(self->tipBubble, 0.3f, 0.8f);
    }
    ZENTU_YIELD(Wait(3.0f));
    FadeTo(self->tipBubble, 0.3f, 0.0f);
    ZENTU_YIELD(Wait(0.3f));
    SetShown(self->tipBubble, false);
    ZENTU_YIELD(Wait(8.0f));
    StartCoroutineNamed(self, kTipRoutine);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
