// Game.InAppWebView and Game.SimpleWebView (the in-app web views, recorded on this host) and
// Game.WebPageGlue, which opens the game's pages in them.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace in_app_web_view_bodies
{

// Records web views in fields and shows a named page on the scene overlay instead of drawing one.
// The glue's Open finds or adds an InAppWebView, attaches its load and close handlers, and starts
// Load, which answers through a delayed AnswerLoad. A successful answer shows the view and mutes
// the music; a failed one posts a notice and destroys the view. ClosePage asks the view, whose
// close handler leads back to the glue to tear it down. SimpleWebView is a separate, lighter path
// with a message callback.
constexpr const char* kUnavailableError = "The in-app web view is not available on this device.";
// SetEdgeInsets takes these as top, left, bottom, right, whereas SetMargins on the simple view
// takes left, top, right, bottom; both are plain integers, so a mixed order would still compile.
constexpr int32_t kInsetTop = 50;
constexpr int32_t kInsetLeft = 150;
constexpr int32_t kInsetBottom = 50;
constexpr int32_t kInsetRight = 150;
constexpr int32_t kSimpleMargin = 50;
// OpenSimple puts this before its argument, so callers pass the page's path and not a full
// address.
constexpr const char* kSimplePagePrefix = "https://vorna.example/pages/";
constexpr const char* kSimplePageName = "SimpleWebPage";
// The menu UI root, kept over every scene, holds the loading indicator.
constexpr const char* kUiRootName = "PopupRoot";
constexpr const char* kLoadingIndicatorPath = "LoadingIndicator";
constexpr const char* kInAppWebViewNoticeMessage = "ShowPopupText";
constexpr const char* kLoadErrorPrefix = "The page could not be loaded: ";
constexpr const char* kSimpleLogPrefix = "Web page message: ";
constexpr const char* kLoadLogPrefix = "InAppWebView: loading ";
constexpr const char* kSoundManagerName = game::roles::kSoundManagerObject;
constexpr const char* kMusicMuteMessage = "SetMusicMute";

// This host's page view: a page on the scene flow's overlay (over every scene and panel) with the address, a
// readable text and a close button; none in a scene without the overlay, where a load fails as before.
constexpr const char* kHostPageOwner = "SceneFlow";
// Looked up from the transform of the kHostPageOwner object, so the path starts below that object.
constexpr const char* kHostPagePath = "OverlayRoot/WebPageView";
constexpr const char* kHostPageTitlePath = "Title";
constexpr const char* kHostPageTitleKey = "webpage.title";
constexpr const char* kHostPageAddressPath = "Address";
constexpr const char* kHostPageTextPath = "Text";
constexpr const char* kHostPageWebTextKey = "webpage.outside_text";
constexpr const char* kHostPageLocalTextKey = "webpage.local_text";
constexpr const char* kHostPageLocalPrefix = "http://127.0.0.1";
constexpr const char* kShowLogPrefix = "InAppWebView: showing ";
constexpr const char* kCloseLogPrefix = "InAppWebView: closed ";

// A parent or child that is absent or no longer alive gives null, so HostPage can chain two
// lookups without checks between them.
VornaEngine::GameObject* ChildIfAny(VornaEngine::GameObject* parent, const char* path)
{
    if (!Alive(parent))
        return nullptr;
    VornaEngine::Transform* found = parent->transform()->Find(Text(path));
    return Alive(found) ? found->gameObject() : nullptr;
}

VornaEngine::GameObject* HostPage()
{
    return ChildIfAny(VornaEngine::GameObject::Find(Text(kHostPageOwner)), kHostPagePath);
}

void SetPageLabel(VornaEngine::GameObject* page, const char* path, ManagedString* text)
{
    // A page without the named child stops at NotNull, while a child without a label component is
    // passed over.
    if (auto* label = Component<Game::UILabel>(zentu::gen::NotNull(ChildIfAny(page, path))))
        label->set_text(text);
}

// Combined and Removed take this as a template argument to turn the joined chain back into its own
// handler type.
Game::WebViewLoadHandler* CastLoad(ManagedObject* o) { return Cast_Game_WebViewLoadHandler(o); }
Game::WebViewCloseHandler* CastClose(ManagedObject* o) { return Cast_Game_WebViewCloseHandler(o); }

// Makes a new delegate on each call. Removal still works with a fresh one, because delegates match
// by target and method and not by identity.
Game::WebViewLoadHandler* LoadHandlerOf(Game::WebPageGlue* glue)
{
    return New_Game_WebViewLoadHandler_Object_IntPtr(
        AsObject(glue),
        MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnLoadComplete_Game_InAppWebView_Boolean_String));
}
Game::WebViewCloseHandler* CloseHandlerOf(Game::WebPageGlue* glue)
{
    return New_Game_WebViewCloseHandler_Object_IntPtr(
        AsObject(glue), MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnShouldClose_Game_InAppWebView));
}

} // namespace in_app_web_view_bodies

using namespace in_app_web_view_bodies;

ZENTU_DELEGATE_CTOR(Game_WebViewLoadHandler)
void Game_WebViewLoadHandler_Invoke_Game_InAppWebView_Boolean_String(Game::WebViewLoadHandler* self,
                                                                     Game::InAppWebView* view_, bool success_,
                                                                     ManagedString* error_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), view_, success_, error_);
}
ZENTU_DELEGATE_CTOR(Game_WebViewCloseHandler)
bool Game_WebViewCloseHandler_Invoke_Game_InAppWebView(Game::WebViewCloseHandler* self, Game::InAppWebView* view_,
                                                       const ZentuMethod*)
{
    return corlib::delegates::InvokeChain<bool>(ZENTU_DELEGATE_CHAIN(self), view_);
}

// ---- Game.InAppWebView ----

void Game_InAppWebView_ctor(Game::InAppWebView* self, const ZentuMethod*)
{
    self->Url = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Only records the request: nothing is loaded, and Url, the field Load reads, stays as it was.
void Game_InAppWebView_Open_String_Boolean(Game::InAppWebView* self, ManagedString* url_, bool insets_,
                                           const ZentuMethod*)
{
    self->CurrentUrl = url_;
    self->UseInsets = insets_;
    ++self->OpenCount;
}

void Game_InAppWebView_SetEdgeInsets_Int32_Int32_Int32_Int32(Game::InAppWebView* self, int32_t top_, int32_t left_,
                                                             int32_t bottom_, int32_t right_, const ZentuMethod*)
{
    if (self->InsetTop == top_ && self->InsetLeft == left_ && self->InsetBottom == bottom_ &&
        self->InsetRight == right_)
        return;
    self->InsetTop = top_;
    self->InsetLeft = left_;
    self->InsetBottom = bottom_;
    self->InsetRight = right_;
}

// This host has no web view: the address the view would load is named in the log.
void Game_InAppWebView_Load(Game::InAppWebView* self, const ZentuMethod*)
{
    ++self->LoadCount;
    self->CurrentUrl = self->Url;
    Log(Concat({Text(kLoadLogPrefix), self->Url == nullptr ? Text("") : self->Url}));
    // The answer is deferred so that the caller can finish first. The glue switches its loading
    // indicator on after Load returns; an answer given inside Load would switch it off too early
    // and leave it showing. The text must match the method's name.
    self->Invoke(Text("AnswerLoad"), 0.0f);
}

// A page loads where this host can show it (its page on the overlay) or where HostLoadsPages says so.
void Game_InAppWebView_AnswerLoad(Game::InAppWebView* self, const ZentuMethod*)
{
    // With HostLoadsPages set, a load succeeds even without an overlay page, and Show then changes
    // only the view's own state.
    const bool loads = Statics_Game_InAppWebView()->HostLoadsPages || HostPage() != nullptr;
    self->DeliverLoadComplete(loads, loads ? Text("") : Text(kUnavailableError));
}

// The overlay's page shows the address and a text saying what the page is: this host fetches no page, so a
// page is named, not drawn (one of the web, or one of the game's own service on this machine).
void Game_InAppWebView_Show(Game::InAppWebView* self, const ZentuMethod*)
{
    // Set before the page lookup, so the view counts as visible even in a scene that has no page
    // to show.
    self->Visible = true;
    VornaEngine::GameObject* page = HostPage();
    if (page == nullptr)
        return;
    ManagedString* address = self->Url == nullptr ? Text("") : self->Url;
    // Searching backwards from position 0 can match only at the very start, so the prefix
    // elsewhere in the address does not count.
    const bool local = Utf8(address).rfind(kHostPageLocalPrefix, 0) == 0;
    SetPageLabel(page, kHostPageTitlePath, Localized(kHostPageTitleKey));
    SetPageLabel(page, kHostPageAddressPath, address);
    SetPageLabel(page, kHostPageTextPath, Localized(local ? kHostPageLocalTextKey : kHostPageWebTextKey));
    SetShown(page, true);
    Log(Concat({Text(kShowLogPrefix), address}));
}
void Game_InAppWebView_ShowToolBar(Game::InAppWebView* self, const ZentuMethod*) { self->ToolBarVisible = true; }
void Game_InAppWebView_DestroyNative(Game::InAppWebView* self, const ZentuMethod*)
{
    // Read before the flag is cleared: a view that was never shown, or was already taken down,
    // must not hide the page or log a close.
    const bool shown = self->Visible;
    self->NativeDestroyed = true;
    self->Visible = false;
    self->ToolBarVisible = false;
    VornaEngine::GameObject* page = HostPage();
    if (page != nullptr && shown)
    {
        SetShown(page, false);
        Log(Concat({Text(kCloseLogPrefix), self->Url == nullptr ? Text("") : self->Url}));
    }
}

void Game_InAppWebView_DeliverLoadComplete_Boolean_String(Game::InAppWebView* self, bool success_,
                                                          ManagedString* error_, const ZentuMethod*)
{
    if (self->LoadComplete != nullptr)
        self->LoadComplete->Invoke(self, success_, error_);
}

// Without a handler the view closes itself.
bool Game_InAppWebView_RequestClose(Game::InAppWebView* self, const ZentuMethod*)
{
    // True tells the caller that the view may close; nothing is torn down here. With a handler
    // attached, the handler's answer is returned and the handler does the work.
    if (self->ShouldClose == nullptr)
        return true;
    return self->ShouldClose->Invoke(self);
}

// ---- Game.SimpleWebView ----

void Game_SimpleWebView_ctor(Game::SimpleWebView* self, const ZentuMethod*)
{
    self->Url = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// Like the other setters of this view, it only stores its argument; DeliverMessage later hands
// texts to this callback and drops them while none is set.
void Game_SimpleWebView_Init_Game_NativeTextHandler(Game::SimpleWebView* self, Game::NativeTextHandler* callback_,
                                                    const ZentuMethod*)
{
    self->MessageCallback = callback_;
}
void Game_SimpleWebView_SetMargins_Int32_Int32_Int32_Int32(Game::SimpleWebView* self, int32_t left_, int32_t top_,
                                                           int32_t right_, int32_t bottom_, const ZentuMethod*)
{
    self->MarginLeft = left_;
    self->MarginTop = top_;
    self->MarginRight = right_;
    self->MarginBottom = bottom_;
}
void Game_SimpleWebView_LoadURL_String(Game::SimpleWebView* self, ManagedString* url_, const ZentuMethod*)
{
    self->Url = url_;
}
void Game_SimpleWebView_SetVisibility_Boolean(Game::SimpleWebView* self, bool visible_, const ZentuMethod*)
{
    self->Visible = visible_;
}
void Game_SimpleWebView_DeliverMessage_String(Game::SimpleWebView* self, ManagedString* message_, const ZentuMethod*)
{
    if (self->MessageCallback != nullptr)
        self->MessageCallback->Invoke(message_);
}

// ---- Game.WebPageGlue ----

void Game_WebPageGlue_ctor(Game::WebPageGlue* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// The glue lives on across scene changes, and with it the view component that Open adds to the
// same object.
void Game_WebPageGlue_Awake(Game::WebPageGlue* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(self);
}

void Game_WebPageGlue_SetLoadingIndicator_Boolean(Game::WebPageGlue*, bool visible_, const ZentuMethod*)
{
    VornaEngine::Transform* indicator = FindRequired(kUiRootName)->transform()->Find(Text(kLoadingIndicatorPath));
    indicator->gameObject()->SetActive(visible_);
}

void Game_WebPageGlue_SetMusicMute_Boolean(Game::WebPageGlue*, bool mute_, const ZentuMethod*)
{
    // The receiver is found by object name and the method by its text. The flag is boxed because a
    // message carries its argument as an object.
    Call_VornaEngine_GameObject_SendMessage_String_Object(FindRequired(kSoundManagerName), Text(kMusicMuteMessage),
                                                          BoxedBool(mute_));
}

void Game_WebPageGlue_Open_String_Boolean(Game::WebPageGlue* self, ManagedString* url_, bool withInsets_,
                                          const ZentuMethod*)
{
    // The component on the object decides, not the field's old value, so a view that is still
    // there is used again.
    self->FullView = Component<Game::InAppWebView>(self);
    Game::InAppWebView* view = PresentOrNull(self->FullView);
    if (view == nullptr)
    {
        view = AddComponent<Game::InAppWebView>(self->gameObject());
        self->FullView = zentu::gen::NotNull(view);
        // Handlers are attached only when the view is created. Attaching them on each Open would
        // run them several times per answer. They are in place before Load, whose answer they
        // receive.
        view->LoadComplete = Combined<Game::WebViewLoadHandler, CastLoad>(view->LoadComplete, LoadHandlerOf(self));
        view->ShouldClose = Combined<Game::WebViewCloseHandler, CastClose>(view->ShouldClose, CloseHandlerOf(self));
        // Insets apply to a new view only; on a view used again, withInsets_ has no effect.
        if (withInsets_)
            view->SetEdgeInsets(kInsetTop, kInsetLeft, kInsetBottom, kInsetRight);
    }
    view->Url = url_;
    view->Load();
    self->SetLoadingIndicator(true);
}

void Game_WebPageGlue_OnLoadComplete_Game_InAppWebView_Boolean_String(Game::WebPageGlue* self,
                                                                      Game::InAppWebView* view_, bool success_,
                                                                      ManagedString* error_, const ZentuMethod*)
{
    // Switched off before the outcome is looked at, so neither a success nor a failure leaves it
    // showing.
    self->SetLoadingIndicator(false);
    zentu::gen::NotNull(view_);
    if (success_)
    {
        view_->Show();
        view_->ShowToolBar();
        self->SetMusicMute(true);
        return;
    }
    // The notice goes to the popup object that GameState names, with the load error appended to
    // the prefix.
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(VornaEngine::GameObject::Find(Game::GameState::PopupObjectName())),
        Text(kInAppWebViewNoticeMessage), AsObject(Concat({Text(kLoadErrorPrefix), error_})));
    self->SetMusicMute(false);
    view_->DestroyNative();
    // Gone at once, so that the next Open adds a fresh view.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(view_);
    // Fresh delegates equal to those attached in Open take them off the chains again.
    view_->LoadComplete = Removed<Game::WebViewLoadHandler, CastLoad>(view_->LoadComplete, LoadHandlerOf(self));
    view_->ShouldClose = Removed<Game::WebViewCloseHandler, CastClose>(view_->ShouldClose, CloseHandlerOf(self));
    self->FullView = nullptr;
}

bool Game_WebPageGlue_OnShouldClose_Game_InAppWebView(Game::WebPageGlue* self, Game::InAppWebView* view_,
                                                      const ZentuMethod*)
{
    // Only the view now held may close. Null, or a view the glue has already let go, gets false
    // and changes nothing.
    if (view_ == nullptr || view_ != self->FullView)
        return false;
    // This comes before the object is destroyed because it hides the overlay page and needs the
    // view's own flag and address to do so.
    view_->DestroyNative();
    // Immediate for the same reason as after a failed load: Open looks the component up and would
    // otherwise find the old one.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(view_);
    self->FullView = nullptr;
    self->SetMusicMute(false);
    return true;
}

// The close button of this host's page (and the back key, as a tap on it): the view asks the glue to close.
void Game_WebPageGlue_ClosePage(Game::WebPageGlue* self, const ZentuMethod*)
{
    Game::InAppWebView* view = PresentOrNull(self->FullView);
    // The result is not needed, since the glue's close handler has already torn the view down when
    // it returns true.
    if (view != nullptr)
        view->RequestClose();
}

void Game_WebPageGlue_OpenSimple_String(Game::WebPageGlue* self, ManagedString* url_, const ZentuMethod*)
{
    ManagedString* fullUrl = Concat({Text(kSimplePagePrefix), url_});
    VornaEngine::GameObject* page = New_VornaEngine_GameObject_String(Text(kSimplePageName));
    self->SimpleView = AddComponent<Game::SimpleWebView>(page);
    auto* statics = Statics_Game_WebPageGlue();
    // One delegate serves all simple views. It is made on first use, with a null target because
    // OnSimpleMessage is static.
    if (statics->s_MessageCallback == nullptr)
        statics->s_MessageCallback = New_Game_NativeTextHandler_Object_IntPtr(
            nullptr, MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnSimpleMessage_String));
    Game::SimpleWebView* view = zentu::gen::NotNull(self->SimpleView);
    // The callback is handed over before the address, so it is in place by the time a page could
    // send a message.
    view->Init(statics->s_MessageCallback);
    view->SetMargins(kSimpleMargin, kSimpleMargin, kSimpleMargin, kSimpleMargin);
    view->LoadURL(fullUrl);
    view->SetVisibility(true);
}

void Game_WebPageGlue_CloseSimple(Game::WebPageGlue* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->SimpleView);
}

void Game_WebPageGlue_OnSimpleMessage_String(ManagedString* message_, const ZentuMethod*)
{
    VornaEngine::MonoBehaviour::Print(AsObject(Concat({Text(kSimpleLogPrefix), message_})));
}
