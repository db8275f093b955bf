// MenuTutorial: six pages laid over the menu. Its start finds the panel under the menu controller's panel
// parent, fills the pages' titles and bodies, finds the five buttons of the controller's button bar, and
// after 2 s shows page 1 with button 1 at its shown place (its collider off); the next-page control steps
// through the pages, each held 1 s before the control shows again; after page 6 the panel closes and the
// web client's object ("OnlineMenu" in the menu scene) is sent its tutorial-end message. The menu's first
// visit sends StartTutorial, which switches the behaviour on (the scene leaves it off), so its start runs.
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;
using Tutorial = Game::MenuTutorial;

namespace menu_tutorial
{

// Game data: the menu screen's object, the panel and its next-page control, the pages' prefix and labels,
// the five buttons under the button bar, the texts, the web client's object and its message.
constexpr const char* kTutorialMenuObject = "HubMenu";
constexpr const char* kTutorialPanelPath = "TutorialPanel";
constexpr const char* kTutorialNextPath = "NextButton";
constexpr const char* kTutorialPagePrefix = "Page";
constexpr const char* kTutorialTitlePath = "Title";
constexpr const char* kTutorialBodyPath = "Body";
constexpr const char* kTutorialButtonPaths[5] = {"Button1", "Button2", "Button3", "Button4", "Button5"};
constexpr const char* kTutorialTitleKeys[6] = {"tutorial.title1", "tutorial.title2", "tutorial.title3",
                                               "tutorial.title4", "tutorial.title5", "tutorial.title6"};
constexpr const char* kTutorialBodyPrefix = "tutorial.body";
constexpr const char* kTutorialGemBodyKey = "tutorial.body4_gems";
constexpr const char* kTutorialWebClientObject = kHubOnlineControllerName;
constexpr const char* kTutorialEndMessage = "ReportTutorialEnd";
constexpr float kTutorialShownOffset = 1355.0f;

zentu::vm::ManagedArray* TutorialArray(void* field)
{
    return reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(field));
}
GameObject* TutorialPage(Tutorial* self, int32_t n)
{
    return At<GameObject*>(TutorialArray(self->tutorialPages), n - 1);
}
Transform* TutorialButton(Tutorial* self, int32_t n)
{
    return At<Transform*>(TutorialArray(self->highlightButtons), n - 1);
}

// A button keeps its local x; y is its shown or rest place, z 0. It shows only at its shown place: its rest
// place lies within a screen taller than about twice its width (the BATTLE tag stood at the top of a 1125 x
// 2436 screen's hub, a tutorial or not), so a button at rest is hidden, as the scene has all five.
void TutorialPlace(Tutorial* self, Transform* button, bool shown)
{
    VornaEngine::Vector3 at = button->localPosition();
    button->set_localPosition(VornaEngine::Vector3{at.x, shown ? self->buttonShownY : self->buttonRestY, 0.0f});
    SetShown(zentu::gen::Upcast<VornaEngine::Component>(zentu::gen::NotNull(button))->gameObject(), shown);
}
void TutorialCollider(Transform* button, bool enabled)
{
    GameObject* holder = zentu::gen::Upcast<VornaEngine::Component>(zentu::gen::NotNull(button))->gameObject();
    auto* collider = Component<VornaEngine::Collider>(holder);
    collider->set_enabled(enabled);
}
// Page n shown; its button (pages 1 to 5) moved to its shown place with its collider off.
void TutorialShowPage(Tutorial* self, int32_t n)
{
    SetShown(TutorialPage(self, n), true);
    if (n <= 5)
    {
        Transform* button = TutorialButton(self, n);
        TutorialCollider(button, false);
        TutorialPlace(self, button, true);
    }
}

// Whether a window of the hub shows (its popups, the inventory, the shop window, the online menu's windows and
// the scene flow's questions).
bool TutorialWindowOpen(Tutorial* self) { return self->menuController != nullptr && HubWindowOpen(self->menuController); }

} // namespace menu_tutorial

using namespace menu_tutorial;

void Game_MenuTutorial_ctor(Tutorial* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->tutorialPages =
        reinterpret_cast<decltype(self->tutorialPages)>(NewArray(zentu::gen::kType_VornaEngine_GameObject, 6));
    zentu::vm::ManagedArray* keys = NewStringArray(6);
    for (int32_t k = 0; k < 6; ++k)
        At<ManagedString*>(keys, k) = Text(kTutorialTitleKeys[k]);
    self->pageTitleKeys = reinterpret_cast<decltype(self->pageTitleKeys)>(keys);
    self->highlightButtons =
        reinterpret_cast<decltype(self->highlightButtons)>(NewArray(zentu::gen::kType_VornaEngine_Transform, 5));
}

void Game_MenuTutorial_StartTutorial(Tutorial* self, const ZentuMethod*) { self->set_enabled(true); }

bool Game_MenuTutorial_U3CStartU3Ec_Iterator_MoveNext(Game_MenuTutorial_U3CStartU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Tutorial* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        GameObject* menu = VornaEngine::GameObject::Find(Text(kTutorialMenuObject));
        self->menuController = Component<Game::MenuScreenControllerB>(menu);
        Hub* controller = zentu::gen::NotNull(self->menuController);
        self->tutorialPanel = ChildAt(controller->panelParent, kTutorialPanelPath);
        self->nextPageControl = ChildAt(self->tutorialPanel, kTutorialNextPath);
        SetShown(self->nextPageControl, false);
        SetShown(self->tutorialPanel, false);
        for (int32_t n = 1; n <= 6; ++n)
        {
            GameObject* page =
                ChildAt(self->tutorialPanel, (std::string(kTutorialPagePrefix) + std::to_string(n)).c_str());
            At<GameObject*>(TutorialArray(self->tutorialPages), n - 1) = page;
            ManagedString* titleKey = At<ManagedString*>(TutorialArray(self->pageTitleKeys), n - 1);
            game::SetLabelText(LabelOn(ChildAt(page, kTutorialTitlePath)), Localized(titleKey));
            ManagedString* body = n == 4 ? Call_System_String_Format_String_Object(
                                               Localized(Text(kTutorialGemBodyKey)),
                                               AsObject(Decimal(Statics_Game_GameState()->GemRewardAmount)))
                                         : Localized(Concat({Text(kTutorialBodyPrefix), Decimal(n)}));
            game::SetLabelText(LabelOn(ChildAt(page, kTutorialBodyPath)), body);
        }
        for (int32_t n = 1; n <= 6; ++n)
            SetShown(TutorialPage(self, n), false);
        for (int32_t n = 1; n <= 5; ++n)
            At<Transform*>(TutorialArray(self->highlightButtons), n - 1) =
                TransformOf(ChildAt(controller->buttonBar, kTutorialButtonPaths[n - 1]));
        self->buttonRestY = TutorialButton(self, 1)->localPosition().y;
        self->buttonShownY = self->buttonRestY - kTutorialShownOffset;
        SetShown(self->tutorialPanel, true);
    }
    ZENTU_YIELD(Wait(2.0f));
    TutorialShowPage(self, self->pageIndex + 1);
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->nextPageControl, true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuTutorial_U3CNextPageU3Ec_Iterator_MoveNext(Game_MenuTutorial_U3CNextPageU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Tutorial* self = it->m_This;
    ZENTU_ITERATOR(it);
    PlayClick();
    SetShown(self->nextPageControl, false);
    self->pageIndex += 1;
    for (int32_t n = 1; n <= 5; ++n)
    {
        TutorialCollider(TutorialButton(self, n), true);
        TutorialPlace(self, TutorialButton(self, n), false);
    }
    for (int32_t n = 1; n <= 6; ++n)
        SetShown(TutorialPage(self, n), false);
    if (self->pageIndex > 5)
    {
        SetShown(self->tutorialPanel, false);
        GameObject* web = VornaEngine::GameObject::Find(Text(kTutorialWebClientObject));
        // The web client answers the request where it has one; no receiver is an answer too.
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(
            zentu::gen::NotNull(web), Text(kTutorialEndMessage), nullptr, 1);
        ZENTU_YIELD_BREAK();
    }
    TutorialShowPage(self, self->pageIndex + 1);
    ZENTU_YIELD(Wait(1.0f));
    SetShown(self->nextPageControl, true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The page and NEXT step aside while a window of the hub shows: drawn over it they covered its texts and buttons
// (the event popup's line and OK under "The shop"), and NEXT stepped the pages on under it. The pages' own state
// is kept, so the page shows again as it was once the window closes.
void Game_MenuTutorial_Update(Tutorial* self, const ZentuMethod*)
{
    if (self->tutorialPanel == nullptr || self->pageIndex > 5)
        return;
    const bool shown = !TutorialWindowOpen(self);
    if (self->tutorialPanel->activeSelf() != shown)
        SetShown(self->tutorialPanel, shown);
}
