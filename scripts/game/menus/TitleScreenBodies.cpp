// Game.TitleScreen: wake-up, the start-up routine, the notice and the title, the language, name, start
// and quit buttons; the developer panel's buttons and the enemy gallery; the game state's developer
// setting, information text and menu hint flags.
#include <cstdlib>
#include "scripts/game/GameRoles.h"
#include <cstring>

#include "scripts/game/menus/MenuSupport.h"
#include "scripts/game/ui/ExtrasSupport.h"

using namespace game;
using namespace game::flow;
using namespace game::menus;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace title_screen
{

using Title = Game::TitleScreen;

// Game data: object names and paths of the title scene.
constexpr const char* kTitleRootName = game::roles::kTitleRootObject;
constexpr const char* kFadeCoverPath = "FadeCover";
constexpr const char* kStartPromptPath = "StartPrompt";
constexpr const char* kNamePanelPath = "NamePanel";
constexpr const char* kDeveloperPanelPath = "DeveloperPanel";
constexpr const char* kInfoPanelPath = "InfoPanel";
constexpr const char* kLanguagePanelPath = "LanguagePanel";
constexpr const char* kTitleScreenNoticePanelPath = "NoticePanel";
constexpr const char* kLabelPath = "Label";
constexpr const char* kInfoTextPath = "InfoText";
constexpr const char* kNamePanelHintPath = "Hint";
constexpr const char* kNameInputPath = "Input/Label";
constexpr const char* kNameInputObjectPath = "Input";
constexpr const char* kTitleScreenLoadingIndicatorPath = "LoadingIndicator";
constexpr const char* kGalleryPanelPath = "Gallery";
constexpr const char* kGalleryLabelPath = "Gallery/Label";
constexpr const char* kWebClientObjectName = "WebClient";

// Messages and routines by name.
constexpr const char* kStartupRequest = "RunStartupSequence";
constexpr const char* kGameStartRequest = "StartRefreshSequence";
// The shop popup's two text fills, run again in the new language: its level-dependent texts, then its fixed ones.
constexpr const char* kLevelTextRefreshMessage = "FillLevelTexts";
constexpr const char* kTextRefreshMessage = "FillStaticTexts";
constexpr const char* kHideNoticeRoutine = "HideNotice";
constexpr const char* kShowTitleRoutine = "ShowTitle";

// Languages: the kept-open one is the name of a system language the game cannot name, so the player
// chooses; A and B are the two the language panel offers.
constexpr const char* kKeptOpenLanguage = "Unknown";
constexpr const char* kLanguageA = "English";
constexpr const char* kLanguageB = "German";

// Localisation keys and literal texts.
constexpr const char* kNoticeKey = "title.notice";
constexpr const char* kStartPromptKey = "title.start_prompt";
constexpr const char* kNameTitleKey = "title.name_title";
constexpr const char* kNameUnshownKey = "menu.name.unshown";
constexpr const char* kNameHintKey = "title.name_hint";
constexpr const char* kInfoPrefix = "Version ";
constexpr const char* kAccountPrefix = "Player: ";
constexpr const char* kAccountSeparator = " / ";
constexpr const char* kRegenLogPrefix = "Energy timer started at ";
constexpr const char* kDeveloperNotice = "Developer panel on";
constexpr const char* kGallerySeparator = ": ";
constexpr const char* kGallerySpecialPrefix = "Special ";
constexpr const char* kHintStepKey = "menu.HintStep";
constexpr const char* kHintFlagAKey = "menu.HintFlagA";
constexpr const char* kHintFlagBKey = "menu.HintFlagB";
constexpr const char* kSavedTextKey = "gs.PlayerName";
constexpr const char* kSavedTextValue = "Tester";
constexpr const char* kDeveloperSetting = "VORNA_DEVELOPER_PANEL";
constexpr const char* kGameVersion = "1.0.0";

constexpr float kNoticeHold = 5.0f;
constexpr float kNoticeFade = 0.3f;
constexpr float kStartupWait = 2.5f;
constexpr float kTitleHold = 3.5f;
constexpr const char* kTitleOfferWallObject = "Game Data";
constexpr float kCoverFade = 0.6f;
constexpr int32_t kGallerySize = 100;
constexpr float kGalleryModelY = -96.92f;

ManagedString* TitleScreenDecimal(int32_t value)
{
    System::Int32 number{value};
    return Call_System_Int32_ToString(&number);
}

void Click() { PlayClick(); }

void ChooseLanguage(Title* self, const char* language)
{
    SetShown(self->languagePanel, false);
    Click();
    Game::GameState::set_Language(Text(language));
    Game::LocalizationManager::Instance()->LoadLanguageTable();
    // The item table keeps its names in the language it was read in: read again, as the options' language
    // choice does, its names are the new language's (German players once saw the drops' English names).
    Game::ItemTable::Instance()->Load();
    SendTo(kPopupObjectName, kLevelTextRefreshMessage);
    SendTo(kPopupObjectName, kTextRefreshMessage);
    StartCoroutineNamed(self, kShowTitleRoutine);
}

void DestroyGalleryModel(Title* self)
{
    if (Alive(self->galleryModel))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->galleryModel);
}

// The label prefix of the gallery's next and previous steps.
ManagedString* StepPrefix(Title* self, int32_t enemyId)
{
    ManagedString* position = Concat({TitleScreenDecimal(self->galleryIndex), Text(kGallerySeparator)});
    return enemyId > Statics_Game_GameState()->IdThreshold ? Concat({Text(kGallerySpecialPrefix), position}) : position;
}

// The signed-in player's line: "Player: <id> / <name>", the separator only between two parts; signed out
// (neither an id nor a name) the line is hidden rather than written from empty names.
void ShowAccountLine(Title* self)
{
    ManagedString* id = Game::GameCenterLink::PlayerId();
    ManagedString* name = Game::GameCenterLink::PlayerName();
    const bool hasId = !IsNullOrEmpty(id);
    const bool hasName = !IsNullOrEmpty(name);
    Game::UILabel* line = zentu::gen::NotNull(LabelAt(self->infoPanel, kLabelPath));
    SetShown(line->gameObject(), hasId || hasName);
    if (!hasId && !hasName)
        return;
    SetLabelText(line, Concat({Text(kAccountPrefix), hasId ? id : Text(""),
                               Text(hasId && hasName ? kAccountSeparator : ""), hasName ? name : Text("")}));
}

} // namespace title_screen

using namespace title_screen;

void Game_TitleScreen_ctor(Title* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->galleryIndex = 1;
    self->galleryEnemyIds = NewArray(zentu::gen::kType_System_Int32, kGallerySize);
    // The gallery's order: the enemy table's three kinds in turn.
    for (int32_t i = 0; i < kGallerySize; ++i)
        At<int32_t>(self->galleryEnemyIds, i) = i % 3 + 1;
}

void Game_TitleScreen_Awake(Title* self, const ZentuMethod*)
{
    self->uiRoot = FindObject(kTitleRootName);
    self->popupRoot = FindObject(kPopupRootName);
    self->fadeCover = ChildAt(self->uiRoot, kFadeCoverPath);
    self->startPrompt = ChildAt(self->uiRoot, kStartPromptPath);
    self->namePanel = ChildAt(self->uiRoot, kNamePanelPath);
    self->developerPanel = ChildAt(self->uiRoot, kDeveloperPanelPath);
    self->infoPanel = ChildAt(self->uiRoot, kInfoPanelPath);
    self->languagePanel = ChildAt(self->uiRoot, kLanguagePanelPath);
    self->noticePanel = ChildAt(self->uiRoot, kTitleScreenNoticePanelPath);
    SetShown(self->developerPanel, false);
    SetShown(self->startPrompt, false);
    SetShown(self->infoPanel, false);
    SetShown(self->fadeCover, true);
    ui::extras::AddResizeHandler(self, zentu::gen::kToken_Game_TitleScreen_ScreenResized);
    if (Game::GameState::PrefsIntB() == 1)
        Game::SoundManager::SetSfxOff(true);
    if (Game::GameState::PrefsIntA() == 1)
    {
        Game::SoundManager::SetMusicOff(true);
        Game::SoundManager::SetMusicVolume(0.0f);
    }
    SetShown(self->languagePanel, true);
    SetShown(self->noticePanel, true);
    const System::DateTime start =
        Game::GameState::ModeSlot() == 1 ? Game::RegenTimer::StartMode1() : Game::RegenTimer::StartMode0();
    VornaEngine::Debug::Log(
        zentu::gen::Upcast<ManagedObject>(Concat({Text(kRegenLogPrefix), Game::GameState::DateToText(start)})));
}

// The title's first panel: the language choice kept open, the notice of a progress step (true, its hiding
// routine in `notice`, to wait for), or the title itself.
bool ShowFirstTitlePanel(Title* self, VornaEngine::Coroutine** notice)
{
    const int32_t progressStep = Game::GameState::IntA();
    ManagedString* language = Game::GameState::Language();
    if (SameText(language, Text(kKeptOpenLanguage)))
    {
        SetShown(self->noticePanel, false);
        SetShown(self->languagePanel, true);
    }
    else if (progressStep == 1 || progressStep == 3 || progressStep == 6)
    {
        SetShown(self->languagePanel, false);
        SetLabelText(LabelAt(self->noticePanel, kLabelPath), Localized(kNoticeKey));
        *notice = StartCoroutineNamed(self, kHideNoticeRoutine);
        return true;
    }
    else
    {
        SetShown(self->noticePanel, false);
        SetShown(self->languagePanel, false);
        StartCoroutineNamed(self, kShowTitleRoutine);
    }
    return false;
}

bool Game_TitleScreen_U3CStartU3Ec_Iterator_MoveNext(Game_TitleScreen_U3CStartU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Title* self = it->m_This;
    VornaEngine::Coroutine* notice = nullptr;
    ZENTU_ITERATOR(it);
    if (ShowFirstTitlePanel(self, &notice))
        ZENTU_YIELD(notice);
    SendTo(kWebClientObjectName, kStartupRequest);
    ZENTU_YIELD(Wait(kStartupWait));
    {
        if (Game::GameState::DeveloperFlag())
        {
            SetShown(self->developerPanel, true);
            SendNotice(Text(kDeveloperNotice));
        }
        else
        {
            // The panel is never opened from a player id: only the developer setting opens it.
            SetShown(self->developerPanel, false);
        }
        GameObject* flowObject = FindObject(kSceneFlowObjectName);
        auto* flow = Component<Game::SceneFlowController>(zentu::gen::NotNull(flowObject));
        flow->Setup();
        flow->CacheLabels();
        flow->RefreshAll(0);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_TitleScreen_U3CHideNoticeU3Ec_Iterator_MoveNext(Game_TitleScreen_U3CHideNoticeU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Title* self = it->m_This;
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(kNoticeHold));
    FadeTo(self->noticePanel, kNoticeFade, 0.0f);
    StartCoroutineNamed(self, kShowTitleRoutine);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

namespace
{
// The information lines keep to the screen's bottom edge: on a screen narrower than the root's fitted width
// the root is letterboxed, and they drop from the fitted area's bottom into the band below it, clear of the
// title's 3D figure at the lower left (on a 16:9 screen the band is empty and they stay where they are).
void PlaceInfoPanel(Title* self)
{
    auto* root = self->uiRoot == nullptr ? nullptr : Component<Game::Root>(self->uiRoot);
    if (root == nullptr || self->infoPanel == nullptr)
        return;
    const float band = float(root->fixedHeight - root->effectiveHeight()) * 0.5f;
    TransformOf(self->infoPanel)->set_localPosition(VornaEngine::Vector3{0, std::min(band, 0.0f), 0});
}
} // namespace

// The lines were placed once, for the first screen's shape: a window resized from 16:9 to 4:3 then left them
// at the old fitted area's bottom, over the 3D figure, and one resized the other way left them below the screen.
void Game_TitleScreen_ScreenResized(Title* self, const ZentuMethod*) { PlaceInfoPanel(self); }
void Game_TitleScreen_OnDestroy(Title* self, const ZentuMethod*)
{
    ui::extras::RemoveResizeHandler(self, zentu::gen::kToken_Game_TitleScreen_ScreenResized);
}

// The offer-wall link on the data root starts (its Start runs when it is first enabled): once the title has
// held its texts, or at START when the player leaves the title before that (the link once stayed off for the
// whole session then, OFFERS and VIDEO doing nothing).
namespace
{
void StartOfferWall()
{
    auto* offerWall = zentu::gen::NotNull(FindObject(kTitleOfferWallObject))
                          ->GetComponent(TypeObjectOf(zentu::gen::kType_Game_OfferWallLink));
    game::Cast<VornaEngine::Behaviour>(offerWall)->set_enabled(true);
}
} // namespace

bool Game_TitleScreen_U3CShowTitleU3Ec_Iterator_MoveNext(Game_TitleScreen_U3CShowTitleU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Title* self = it->m_This;
    ZENTU_ITERATOR(it);
    SetShown(self->infoPanel, true);
    PlaceInfoPanel(self);
    SetLabelText(LabelAt(self->uiRoot, kStartPromptPath), Localized(kStartPromptKey));
    SetLabelText(LabelAt(self->infoPanel, kInfoTextPath), Concat({Text(kInfoPrefix), Game::GameState::InfoText()}));
    ShowAccountLine(self);
    SetShown(self->titleGroup, true);
    ZENTU_YIELD(Wait(kTitleHold));
    StartOfferWall();
    if (IsNullOrEmpty(Game::GameState::TextA()))
    {
        SetShown(self->namePanel, true);
        SetLabelText(LabelAt(self->namePanel, kLabelPath), Localized(kNameTitleKey));
        SetLabelText(LabelAt(self->namePanel, kNamePanelHintPath), Localized(kNameHintKey));
        // The name input takes the focus, and with it the host's keyboard: typing goes to it at once.
        if (auto* input = Component<Game::UIInput>(zentu::gen::NotNull(ChildAt(self->namePanel, kNameInputObjectPath))))
            input->set_isSelected(true);
    }
    else
    {
        SetShown(self->startPrompt, true);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

void Game_TitleScreen_ChooseLanguageA(Title* self, const ZentuMethod*) { ChooseLanguage(self, kLanguageA); }
void Game_TitleScreen_ChooseLanguageB(Title* self, const ZentuMethod*) { ChooseLanguage(self, kLanguageB); }

void Game_TitleScreen_ConfirmName(Title* self, const ZentuMethod*)
{
    Click();
    ManagedString* name = LabelText(LabelAt(self->namePanel, kNameInputPath));
    if (IsNullOrEmpty(name))
    {
        SendNotice(Localized(kNameTitleKey));
        return;
    }
    // A name the font cannot show whole is refused and the field emptied: its letters drew as nothing, so
    // typing on would add to letters the player cannot see.
    if (!LabelFontDraws(LabelAt(self->namePanel, kNameInputPath), name))
    {
        if (auto* input = Component<Game::UIInput>(zentu::gen::NotNull(ChildAt(self->namePanel, kNameInputObjectPath))))
            input->set_value(Text(""));
        SendNotice(Localized(kNameUnshownKey));
        return;
    }
    Game::GameState::set_TextA(name);
    SetShown(self->namePanel, false);
    SetShown(self->startPrompt, true);
}

void Game_TitleScreen_StartGame(Title* self, const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(self->galleryModel, nullptr))
        return;
    // No start without a player name: before the name panel shows (the start button is on the title from
    // its first frame) and while it asks, START does nothing; the name panel's OK stores the name first.
    if (IsNullOrEmpty(Game::GameState::TextA()))
        return;
    Click();
    StartOfferWall();
    FadeTo(self->fadeCover, kCoverFade, 1.0f);
    if (Game::GameState::IntA() == 0)
    {
        LoadScene(kQuietScene);
        return;
    }
    LoadScene(kHubScene);
    SetShown(ChildAt(self->popupRoot, kTitleScreenLoadingIndicatorPath), true);
    SendTo(kWebClientObjectName, kGameStartRequest);
}

void Game_TitleScreen_Quit(Title*, const ZentuMethod*) { VornaEngine::Application::Quit(); }

// ---- the developer panel ----

void Game_TitleScreen_DebugResetAll(Title*, const ZentuMethod*)
{
    // Every saved progress value back to its start; the reset ends with the scene flow's timers.
    Game::GameState::ResetAllProgress();
}
void Game_TitleScreen_DebugResetTimers(Title*, const ZentuMethod*) { Game::GameState::ResetFlowPrefs(); }
void Game_TitleScreen_DebugPreset1(Title*, const ZentuMethod*) { Game::GameState::ApplyStagePreset1(); }
void Game_TitleScreen_DebugPreset2(Title*, const ZentuMethod*) { Game::GameState::ApplyStagePreset2(); }
void Game_TitleScreen_DebugPreset3(Title*, const ZentuMethod*) { Game::GameState::ApplyStagePreset3(); }
void Game_TitleScreen_DebugPreset4(Title*, const ZentuMethod*) { Game::GameState::ApplyStagePreset4(); }
void Game_TitleScreen_DebugPreset5(Title*, const ZentuMethod*) { Game::GameState::ApplyStagePreset5(); }

void Game_TitleScreen_DebugResetHints(Title*, const ZentuMethod*)
{
    Game::GameState::set_MenuHintFlagA(false);
    Game::GameState::set_MenuHintFlagB(false);
    VornaEngine::PlayerPrefs::SetInt(Text(kHintStepKey), 0);
}

void Game_TitleScreen_DebugSetSavedText(Title*, const ZentuMethod*)
{
    Game::CheckedPrefs::SetString(Text(kSavedTextKey), Text(kSavedTextValue));
}

// ---- the enemy gallery ----

void Game_TitleScreen_ShowGalleryEnemy_Int32_String(Title* self, int32_t enemyId_, ManagedString* labelPrefix_,
                                                    const ZentuMethod*)
{
    Game::EnemyRecord record = Game::EnemyTable::Instance()->GetRecord(enemyId_);
    VornaEngine::Object* loaded = Call_VornaEngine_Resources_Load_String(record.text3);
    // A path that does not load leaves no model (instantiating nothing is refused by the engine).
    VornaEngine::Object* clone =
        Alive(loaded) ? Call_VornaEngine_Object_Instantiate_VornaEngine_Object(loaded) : nullptr;
    self->galleryModel = As<GameObject>(clone);
    // A model of the gallery is shown, not fought: its enemy behaviours, which look for the battle when they
    // start, stay off (switched off before their first frame, they never start).
    if (self->galleryModel != nullptr)
        for (const int32_t type : {zentu::gen::kType_Game_EnemyBase, zentu::gen::kType_Game_MinorEnemyBase})
        {
            zentu::vm::ManagedArray* behaviours = reinterpret_cast<zentu::vm::ManagedArray*>(
                self->galleryModel->GetComponentsInternal(TypeObjectOf(type), false, true, true, false));
            for (int32_t i = 0; behaviours != nullptr && i < static_cast<int32_t>(behaviours->length); ++i)
                At<VornaEngine::Behaviour*>(behaviours, i)->set_enabled(false);
        }
    SetLabelText(LabelAt(self->developerPanel, kGalleryLabelPath), Concat({labelPrefix_, record.text1}));
    self->galleryModel->transform()->set_localPosition(VornaEngine::Vector3{0.0f, kGalleryModelY, 0.0f});
}

void Game_TitleScreen_OpenGallery(Title* self, const ZentuMethod*)
{
    SetShown(ChildAt(self->developerPanel, kGalleryPanelPath), true);
    const int32_t first = At<int32_t>(self->galleryEnemyIds, 0);
    self->ShowGalleryEnemy(first, Concat({TitleScreenDecimal(self->galleryIndex), Text(kGallerySeparator)}));
}

void Game_TitleScreen_CloseGallery(Title* self, const ZentuMethod*)
{
    SetShown(ChildAt(self->developerPanel, kGalleryPanelPath), false);
    DestroyGalleryModel(self);
    self->galleryIndex = 1;
}

void Game_TitleScreen_GalleryNext(Title* self, const ZentuMethod*)
{
    DestroyGalleryModel(self);
    const int32_t length = static_cast<int32_t>(zentu::gen::NotNull(self->galleryEnemyIds)->length);
    int32_t i = self->galleryIndex;
    if (i >= length)
        i = 0;
    self->galleryIndex = i + 1;
    const int32_t id = At<int32_t>(self->galleryEnemyIds, i);
    self->ShowGalleryEnemy(id, StepPrefix(self, id));
}

void Game_TitleScreen_GalleryPrevious(Title* self, const ZentuMethod*)
{
    DestroyGalleryModel(self);
    const int32_t old = self->galleryIndex;
    self->galleryIndex = old - 1;
    if (old < 2)
        self->galleryIndex = static_cast<int32_t>(zentu::gen::NotNull(self->galleryEnemyIds)->length);
    const int32_t i = self->galleryIndex - 1;
    const int32_t id = At<int32_t>(self->galleryEnemyIds, i);
    self->ShowGalleryEnemy(id, StepPrefix(self, id));
}

// ---- the game state's developer setting, information text and hint flags ----

bool Game_GameState_get_DeveloperFlag(const ZentuMethod*)
{
    return SameText(System::Environment::GetEnvironmentVariable(Text(kDeveloperSetting)), Text("1"));
}

ManagedString* Game_GameState_get_InfoText(const ZentuMethod*) { return Text(kGameVersion); }

bool Game_GameState_get_MenuHintFlagA(const ZentuMethod*)
{
    return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kHintFlagAKey), 0) == 1;
}
void Game_GameState_set_MenuHintFlagA_Boolean(bool value_, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetInt(Text(kHintFlagAKey), value_ ? 1 : 0);
}
bool Game_GameState_get_MenuHintFlagB(const ZentuMethod*)
{
    return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(kHintFlagBKey), 0) == 1;
}
void Game_GameState_set_MenuHintFlagB_Boolean(bool value_, const ZentuMethod*)
{
    VornaEngine::PlayerPrefs::SetInt(Text(kHintFlagBKey), value_ ? 1 : 0);
}
