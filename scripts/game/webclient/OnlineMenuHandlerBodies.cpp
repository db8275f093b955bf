// Game.OnlineMenuController's labelled buttons: the click sound, the links, the two-field form, the option
// panels and the share buttons with their result handlers.
#include "scripts/game/services/WebPageSupport.h"
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_menu_handlers
{

using GameObject = VornaEngine::GameObject;

// The toolkit's label on the object (NullReferenceException when it has none).
Game::UILabel* OnlineMenuHandlerLabelOf(GameObject* holder)
{
    // A missing component stays null through the instance check, so an object without a label and
    // one with a component of another type both end at NotNull below.
    auto* component = zentu::gen::Upcast<zentu::vm::ManagedObject>(
        holder->GetComponent(TypeObjectOf(zentu::gen::kType_Game_UILabel)));
    auto* label = component == nullptr ? nullptr
                                       : zentu::vm::ZentuObjectIsInstanceOf(
                                             component, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_UILabel));
    return zentu::gen::NotNull(game::Cast<Game::UILabel>(label));
}

// The form's typed texts are the labels of its two input fields, found on first use.
Game::UILabel* OnlineMenuHandlerFormLabel(Controller* self, int which)
{
    // Bound by reference to the controller's own field, so the label found below is cached there
    // and later calls skip the search.
    Game::UILabel*& label = which == 0 ? self->formLabelA : self->formLabelB;
    // Tested with Alive on every call and not just once, so a cached label that stops counting as
    // alive is looked up again.
    if (!Alive(label))
        label = OnlineMenuHandlerLabelOf(ChildAt(ChildAt(self->formPanel, kFormInputs[which]), kFormInputLabel));
    return label;
}

// Element `index` of a list row (an indexable list of boxed values).
zentu::vm::ManagedObject* RowElement(zentu::vm::ManagedObject* row, int32_t index)
{
    // A null row raises here; the index is passed on unchecked, so the range is the list's own
    // concern.
    return CallInterface_System_Collections_IList_get_Item_Int32(zentu::gen::NotNull(row), index);
}

bool IsPlatform(Controller* self, const char* text) { return SameText(self->platformName, Text(text)); }

void AndroidShare(ManagedString* title, ManagedString* text, ManagedString* picture, const char* targetApp)
{
    Game::AndroidServices::Share(title, text, picture, Text(targetApp));
}

// The capture as the iOS bridge takes a picture: the Base64 text of its PNG encoding.
ManagedString* PngText(Controller* self)
{
    // Needs shareImage to be set already, so a capture has to have run before this is called.
    return Call_System_Convert_ToBase64String_ByteArray(self->shareImage->EncodeToPNG());
}

// `service` is 0 for A and 1 for B, the same numbering that ShowShareResult uses to pick its
// title.
void ShareToService(Controller* self, int service)
{
    self->PlayClickSound();
    if (IsPlatform(self, kPlatformText))
    {
        // The busy panel stays up when this method returns. ShowShareResult, reached through
        // OnShareResultA or OnShareResultB, is what takes it down again.
        SetShown(self->busyPanel, true);
        Game::NativeSharing* sharing = zentu::gen::NotNull(Game::NativeSharing::Shared());
        if (service == 0)
            sharing->PostToServiceA(Text(""), Text(""), PngText(self));
        else
            sharing->PostToServiceB(Text(""), Text(""), PngText(self));
        return;
    }
    // Every platform other than kPlatformText comes here. This path passes shareImageData as it
    // stands, while the bridge above gets text encoded afresh from shareImage, and no busy panel
    // is raised.
    AndroidShare(Text(""), Text(""), self->shareImageData, service == 0 ? kTargetAppA : kTargetAppB);
}

// A null result raises before the message box appears or the busy panel is hidden. `service`
// indexes kShareResultTitles, so it must be 0 or 1.
void ShowShareResult(Controller* self, Game::NativeResult* result, int service)
{
    ManagedString* text = Localized(zentu::gen::NotNull(result)->success ? kShareSucceededKey : kShareFailedKey);
    zentu::gen::NotNull(Game::NativeSharing::Shared())->ShowMessageBox(Text(kShareResultTitles[service]), text);
    self->HideBusyPanel();
}

void PlaceChild(GameObject* panel, const char* child, float x, float y)
{
    // Sets the position relative to the panel, and resets the child's depth coordinate to 0 along
    // with x and y.
    ChildAt(panel, child)->transform()->set_localPosition(VornaEngine::Vector3{x, y, 0.0f});
}

} // namespace online_menu_handlers

using namespace online_menu_handlers;

void Game_OnlineMenuController_PlayClickSound(Controller*, const ZentuMethod*)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(kClickSound), false, 0.0f, kManagerDefault, kManagerDefault, VornaEngine::Vector3{0.0f, 0.0f, 0.0f},
        nullptr, 0, 0.0f, 1.0f);
}

ManagedString* Game_GameState_GetLinkText(const ZentuMethod*) { return Text(kFixedLinkText); }
ManagedString* Game_GameState_GetLinkAddress(const ZentuMethod*) { return Game::GameState::GetLinkText(); }

void Game_OnlineMenuController_OpenFixedLink(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    VornaEngine::Application::OpenURL(Game::GameState::GetLinkText());
}

// Element 2 of the row is the link. A null row or a null element raises after the click sound,
// before anything is opened.
void Game_OnlineMenuController_OpenRowLink_System_Collections_IList(Controller* self, zentu::vm::ManagedObject* row_,
                                                                    const ZentuMethod*)
{
    self->PlayClickSound();
    // Converted with ToString and not cast, so the element may be any boxed value that yields the
    // address as text.
    ManagedString* link = zentu::gen::Upcast<System::Object>(zentu::gen::NotNull(RowElement(row_, 2)))->ToString();
    // Only the server's own http and https addresses are opened.
    if (!Game::OnlineMenuController::IsServerLink(link))
    {
        Log(Text(kRefusedLinkPrefix));
        return;
    }
    // On the iPhone the page opens inside the app, under the object named by kBrowserObjectName;
    // other platforms hand the link to the engine.
    if (VornaEngine::Application::platform() == kIPhonePlatform)
    {
        game::OpenInAppPage(kBrowserObjectName, link);
        return;
    }
    VornaEngine::Application::OpenURL(link);
}

// Element 1 of the row is the id. Sign-in, type and range are all checked before the form is
// touched, so a refused row leaves its target and texts as they were.
void Game_OnlineMenuController_OpenForm_System_Collections_IList(Controller* self, zentu::vm::ManagedObject* row_,
                                                                 const ZentuMethod*)
{
    self->PlayClickSound();
    if (!self->HasPlayerId())
    {
        Game::GameState::ShowSignInRequiredAlert();
        return;
    }
    // A boxed 32-bit integer; any other value raises InvalidCastException.
    zentu::vm::ManagedObject* boxed = zentu::gen::NotNull(RowElement(row_, 1));
    // Has to come before the unboxing: the static_cast below reads the raw bytes as an int32_t and
    // would misread a value of another type.
    if (!zentu::vm::ZentuObjectIsInstanceOf(boxed, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32)))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidCast("The row's id is not a 32-bit integer."));
    const int32_t id = *static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed));
    // Ids start at 1: a row with 0 or -5 plays the click and then does nothing.
    if (id < 1)
        return;
    self->formTargetId = id;
    // The input fields' values are the labels' texts until the toolkit's input field exists.
    for (int which = 0; which < 2; ++which)
        SetLabelText(OnlineMenuHandlerFormLabel(self, which), Text(""));
    // Both labels now hold their placeholder, not an empty text, which is why IsFilled must
    // compare against the placeholder to spot an untouched field.
    SetLabelText(OnlineMenuHandlerFormLabel(self, 0), Localized(kFormPlaceholderKeys[0]));
    SetLabelText(OnlineMenuHandlerFormLabel(self, 1), Localized(kFormPlaceholderKeys[1]));
    for (int which = 0; which < 2; ++which)
        SetLabelText(OnlineMenuHandlerLabelOf(ChildAt(self->formPanel, kFormCaptions[which])),
                     Localized(kFormCaptionKeys[which]));
    // Shown last, once the target, placeholders and captions are all in place.
    SetShown(self->formPanel, true);
}

// A text counts as filled when it is not empty, does not consist entirely of kFormFiller, and
// differs from the placeholder.
bool Game_OnlineMenuController_IsFilled_String_String(ManagedString* text_, ManagedString* placeholder_,
                                                      const ZentuMethod*)
{
    if (IsNullOrEmpty(text_))
        return false;
    // The stripped copy serves this test alone; the label's text keeps its filler.
    if (IsNullOrEmpty(reinterpret_cast<System::String*>(text_)->Replace(Text(kFormFiller), Text(""))))
        return false;
    return !SameText(text_, placeholder_);
}

// Fields are checked in order and the first unfilled one stops the submission, so with both empty
// the player sees the message for field 0 alone.
void Game_OnlineMenuController_SubmitForm(Controller* self, const ZentuMethod*)
{
    ManagedString* texts[2] = {OnlineMenuHandlerFormLabel(self, 0)->text(),
                               OnlineMenuHandlerFormLabel(self, 1)->text()};
    for (int which = 0; which < 2; ++which)
    {
        ManagedString* placeholder = Localized(kFormPlaceholderKeys[which]);
        if (!Game::OnlineMenuController::IsFilled(texts[which], placeholder))
        {
            // The placeholder doubles as the prompt. Returning here skips the click sound too,
            // which is played at the end for an accepted form.
            self->ShowMessage(placeholder);
            return;
        }
    }
    // The entry's picture is a capture of the screen: one made for it when there is none yet.
    if (self->shareImageData == nullptr)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->CaptureAndPost());
    else
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kPostEntryRoutine));
    self->PlayClickSound();
}

bool Game_OnlineMenuController_U3CCaptureAndPostU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CCaptureAndPostU3Ec_Iterator_t* self, const ZentuMethod*)
{
    // Read again on each MoveNext call, because a local variable does not survive from one
    // resumption to the next.
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    // Hidden before this frame is drawn, so that the capture at its end shows the screen behind the form.
    SetShown(owner->formPanel, false);
    // The capture is yielded on before posting starts, so the entry's picture exists by then.
    // SubmitForm starts the posting routine directly when a picture is already there.
    ZENTU_YIELD(StartCoroutineNamed(owner, kCaptureRoutine, BoxInt(kEntryCaptureType)));
    ZENTU_YIELD(StartCoroutineNamed(owner, kPostEntryRoutine, nullptr));
    ZENTU_ITERATOR_END();
}

void Game_OnlineMenuController_OpenOptionPanel(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    // Arranged before the panel is shown, so the buttons do not visibly move.
    self->ArrangeShareButtons();
    SetShown(self->optionPanelB, true);
}

// Handles both option panels whichever one is about to open; the share preview also calls it for
// kinds 1 and 2. On kPlatformText the existing layout is left alone.
void Game_OnlineMenuController_ArrangeShareButtons(Controller* self, const ZentuMethod*)
{
    if (IsPlatform(self, kPlatformText))
        return;
    GameObject* panels[2] = {self->optionPanelA, self->optionPanelB};
    // With the option available two buttons sit side by side, at x -56 and 160, so 216 apart on
    // the same height. Without it the second is hidden and the single one shown.
    if (self->optionAvailable)
    {
        for (GameObject* panel : panels)
        {
            PlaceChild(panel, kShareButtonChild, -56.0f, -356.0f);
            PlaceChild(panel, kShareSecondChild, 160.0f, -356.0f);
        }
    }
    else
    {
        for (GameObject* panel : panels)
            SetShown(ChildAt(panel, kShareSecondChild), false);
        for (GameObject* panel : panels)
            SetShown(ChildAt(panel, kShareSingleChild), true);
    }
    // Applies to both layouts above, so it stands outside the branch.
    for (GameObject* panel : panels)
        SetShown(ChildAt(panel, kShareHiddenChild), false);
}

void Game_OnlineMenuController_ShareViaAndroid(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    // The click is heard on every platform, but sharing happens on Android alone, with no
    // particular target app named.
    if (IsPlatform(self, kAndroidPlatformText))
        AndroidShare(Text(""), Text(""), self->shareImageData, "");
}

void Game_OnlineMenuController_ShareToServiceA(Controller* self, const ZentuMethod*) { ShareToService(self, 0); }
void Game_OnlineMenuController_ShareToServiceB(Controller* self, const ZentuMethod*) { ShareToService(self, 1); }

void Game_OnlineMenuController_OnShareResultA_Game_NativeResult(Controller* self, Game::NativeResult* result_,
                                                                const ZentuMethod*)
{
    ShowShareResult(self, result_, 0);
}
void Game_OnlineMenuController_OnShareResultB_Game_NativeResult(Controller* self, Game::NativeResult* result_,
                                                                const ZentuMethod*)
{
    ShowShareResult(self, result_, 1);
}

void Game_OnlineMenuController_OpenShareDialog(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    // kShareDialogLabels and kShareDialogKeys run in parallel: entry i of one belongs to entry i
    // of the other, and both need four entries.
    for (int i = 0; i < 4; ++i)
        SetLabelText(OnlineMenuHandlerLabelOf(ChildAt(self->shareDialog, kShareDialogLabels[i])),
                     Localized(kShareDialogKeys[i]));
    SetShown(self->shareDialog, true);
}

// Answers the confirmation panel that the own-record routine shows; that routine sets shareText
// and shareConfirm beforehand. This choice sends the title and names kTargetAppA.
void Game_OnlineMenuController_ConfirmShareWithText(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    AndroidShare(Text(kShareTitle), self->shareText, self->shareImageData, kTargetAppA);
    SetShown(self->shareConfirm, false);
}

void Game_OnlineMenuController_ConfirmShare(Controller* self, const ZentuMethod*)
{
    self->PlayClickSound();
    // Same text and picture as ConfirmShareWithText, but with an empty title and no named app.
    AndroidShare(Text(""), self->shareText, self->shareImageData, "");
    SetShown(self->shareConfirm, false);
}
