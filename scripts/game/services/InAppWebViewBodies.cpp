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

constexpr const char* kUnavailableError = "The in-app web view is not available on this device.";
constexpr int32_t kInsetTop = 50;
constexpr int32_t kInsetLeft = 150;
constexpr int32_t kInsetBottom = 50;
constexpr int32_t kInsetRight = 150;
constexpr int32_t kSimpleMargin = 50;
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

Game_WebViewLoadHandler_t* CastLoad(ManagedObject* o) { return Cast_Game_WebViewLoadHandler(o); }
Game_WebViewCloseHandler_t* CastClose(ManagedObject* o) { return Cast_Game_WebViewCloseHandler(o); }

Game_WebViewLoadHandler_t* LoadHandlerOf(Game_WebPageGlue_t* glue)
{
    return New_Game_WebViewLoadHandler_Object_IntPtr(
        AsObject(glue),
        MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnLoadComplete_Game_InAppWebView_Boolean_String));
}
Game_WebViewCloseHandler_t* CloseHandlerOf(Game_WebPageGlue_t* glue)
{
    return New_Game_WebViewCloseHandler_Object_IntPtr(
        AsObject(glue), MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnShouldClose_Game_InAppWebView));
}

} // namespace in_app_web_view_bodies

using namespace in_app_web_view_bodies;

ZENTU_DELEGATE_CTOR(Game_WebViewLoadHandler)
void Game_WebViewLoadHandler_Invoke_Game_InAppWebView_Boolean_String(Game_WebViewLoadHandler_t* self,
                                                                     Game_InAppWebView_t* view_, bool success_,
                                                                     ManagedString* error_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), view_, success_, error_);
}
ZENTU_DELEGATE_CTOR(Game_WebViewCloseHandler)
bool Game_WebViewCloseHandler_Invoke_Game_InAppWebView(Game_WebViewCloseHandler_t* self, Game_InAppWebView_t* view_,
                                                       const ZentuMethod*)
{
    return corlib::delegates::InvokeChain<bool>(ZENTU_DELEGATE_CHAIN(self), view_);
}

// ---- Game.InAppWebView ----

void Game_InAppWebView_ctor(Game_InAppWebView_t* self, const ZentuMethod*)
{
    self->Url = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_InAppWebView_Open_String_Boolean(Game_InAppWebView_t* self, ManagedString* url_, bool insets_,
                                           const ZentuMethod*)
{
    self->CurrentUrl = url_;
    self->UseInsets = insets_;
    ++self->OpenCount;
}

void Game_InAppWebView_SetEdgeInsets_Int32_Int32_Int32_Int32(Game_InAppWebView_t* self, int32_t top_, int32_t left_,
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
void Game_InAppWebView_Load(Game_InAppWebView_t* self, const ZentuMethod*)
{
    ++self->LoadCount;
    self->CurrentUrl = self->Url;
    Log(Concat({Text(kLoadLogPrefix), self->Url == nullptr ? Text("") : self->Url}));
    Call_VornaEngine_MonoBehaviour_Invoke_String_Single(self, Text("AnswerLoad"), 0.0f);
}

void Game_InAppWebView_AnswerLoad(Game_InAppWebView_t* self, const ZentuMethod*)
{
    const bool loads = Statics_Game_InAppWebView()->HostLoadsPages;
    Call_Game_InAppWebView_DeliverLoadComplete_Boolean_String(self, loads, loads ? Text("") : Text(kUnavailableError));
}

void Game_InAppWebView_Show(Game_InAppWebView_t* self, const ZentuMethod*) { self->Visible = true; }
void Game_InAppWebView_ShowToolBar(Game_InAppWebView_t* self, const ZentuMethod*) { self->ToolBarVisible = true; }
void Game_InAppWebView_DestroyNative(Game_InAppWebView_t* self, const ZentuMethod*)
{
    self->NativeDestroyed = true;
    self->Visible = false;
    self->ToolBarVisible = false;
}

void Game_InAppWebView_DeliverLoadComplete_Boolean_String(Game_InAppWebView_t* self, bool success_,
                                                          ManagedString* error_, const ZentuMethod*)
{
    if (self->LoadComplete != nullptr)
        CallVirtual_Game_WebViewLoadHandler_Invoke_Game_InAppWebView_Boolean_String(self->LoadComplete, self, success_,
                                                                                    error_);
}

// Without a handler the view closes itself.
bool Game_InAppWebView_RequestClose(Game_InAppWebView_t* self, const ZentuMethod*)
{
    if (self->ShouldClose == nullptr)
        return true;
    return CallVirtual_Game_WebViewCloseHandler_Invoke_Game_InAppWebView(self->ShouldClose, self);
}

// ---- Game.SimpleWebView ----

void Game_SimpleWebView_ctor(Game_SimpleWebView_t* self, const ZentuMethod*)
{
    self->Url = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SimpleWebView_Init_Game_NativeTextHandler(Game_SimpleWebView_t* self, Game_NativeTextHandler_t* callback_,
                                                    const ZentuMethod*)
{
    self->MessageCallback = callback_;
}
void Game_SimpleWebView_SetMargins_Int32_Int32_Int32_Int32(Game_SimpleWebView_t* self, int32_t left_, int32_t top_,
                                                           int32_t right_, int32_t bottom_, const ZentuMethod*)
{
    self->MarginLeft = left_;
    self->MarginTop = top_;
    self->MarginRight = right_;
    self->MarginBottom = bottom_;
}
void Game_SimpleWebView_LoadURL_String(Game_SimpleWebView_t* self, ManagedString* url_, const ZentuMethod*)
{
    self->Url = url_;
}
void Game_SimpleWebView_SetVisibility_Boolean(Game_SimpleWebView_t* self, bool visible_, const ZentuMethod*)
{
    self->Visible = visible_;
}
void Game_SimpleWebView_DeliverMessage_String(Game_SimpleWebView_t* self, ManagedString* message_, const ZentuMethod*)
{
    if (self->MessageCallback != nullptr)
        CallVirtual_Game_NativeTextHandler_Invoke_String(self->MessageCallback, message_);
}

// ---- Game.WebPageGlue ----

void Game_WebPageGlue_ctor(Game_WebPageGlue_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_WebPageGlue_Awake(Game_WebPageGlue_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(self);
}

void Game_WebPageGlue_SetLoadingIndicator_Boolean(Game_WebPageGlue_t*, bool visible_, const ZentuMethod*)
{
    VornaEngine_Transform_t* indicator = Call_VornaEngine_Transform_Find_String(
        Call_VornaEngine_GameObject_get_transform(FindRequired(kUiRootName)), Text(kLoadingIndicatorPath));
    Call_VornaEngine_GameObject_SetActive_Boolean(
        Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(indicator)), visible_);
}

void Game_WebPageGlue_SetMusicMute_Boolean(Game_WebPageGlue_t*, bool mute_, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(FindRequired(kSoundManagerName), Text(kMusicMuteMessage),
                                                          BoxedBool(mute_));
}

void Game_WebPageGlue_Open_String_Boolean(Game_WebPageGlue_t* self, ManagedString* url_, bool withInsets_,
                                          const ZentuMethod*)
{
    self->FullView = Component<Game_InAppWebView_t>(self);
    Game_InAppWebView_t* view = PresentOrNull(self->FullView);
    if (view == nullptr)
    {
        view = AddComponent<Game_InAppWebView_t>(Call_VornaEngine_Component_get_gameObject(self));
        self->FullView = zentu::gen::NotNull(view);
        view->LoadComplete = Combined<Game_WebViewLoadHandler_t, CastLoad>(view->LoadComplete, LoadHandlerOf(self));
        view->ShouldClose = Combined<Game_WebViewCloseHandler_t, CastClose>(view->ShouldClose, CloseHandlerOf(self));
        if (withInsets_)
            Call_Game_InAppWebView_SetEdgeInsets_Int32_Int32_Int32_Int32(view, kInsetTop, kInsetLeft, kInsetBottom,
                                                                         kInsetRight);
    }
    view->Url = url_;
    Call_Game_InAppWebView_Load(view);
    Call_Game_WebPageGlue_SetLoadingIndicator_Boolean(self, true);
}

void Game_WebPageGlue_OnLoadComplete_Game_InAppWebView_Boolean_String(Game_WebPageGlue_t* self,
                                                                      Game_InAppWebView_t* view_, bool success_,
                                                                      ManagedString* error_, const ZentuMethod*)
{
    Call_Game_WebPageGlue_SetLoadingIndicator_Boolean(self, false);
    zentu::gen::NotNull(view_);
    if (success_)
    {
        Call_Game_InAppWebView_Show(view_);
        Call_Game_InAppWebView_ShowToolBar(view_);
        Call_Game_WebPageGlue_SetMusicMute_Boolean(self, true);
        return;
    }
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Call_Game_GameState_get_PopupObjectName())),
        Text(kInAppWebViewNoticeMessage), AsObject(Concat({Text(kLoadErrorPrefix), error_})));
    Call_Game_WebPageGlue_SetMusicMute_Boolean(self, false);
    Call_Game_InAppWebView_DestroyNative(view_);
    // Gone at once, so that the next Open adds a fresh view.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(view_);
    view_->LoadComplete = Removed<Game_WebViewLoadHandler_t, CastLoad>(view_->LoadComplete, LoadHandlerOf(self));
    view_->ShouldClose = Removed<Game_WebViewCloseHandler_t, CastClose>(view_->ShouldClose, CloseHandlerOf(self));
    self->FullView = nullptr;
}

bool Game_WebPageGlue_OnShouldClose_Game_InAppWebView(Game_WebPageGlue_t* self, Game_InAppWebView_t* view_,
                                                      const ZentuMethod*)
{
    if (view_ == nullptr || view_ != self->FullView)
        return false;
    Call_Game_InAppWebView_DestroyNative(view_);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(view_);
    self->FullView = nullptr;
    Call_Game_WebPageGlue_SetMusicMute_Boolean(self, false);
    return true;
}

void Game_WebPageGlue_OpenSimple_String(Game_WebPageGlue_t* self, ManagedString* url_, const ZentuMethod*)
{
    ManagedString* fullUrl = Concat({Text(kSimplePagePrefix), url_});
    VornaEngine_GameObject_t* page = New_VornaEngine_GameObject_String(Text(kSimplePageName));
    self->SimpleView = AddComponent<Game_SimpleWebView_t>(page);
    auto* statics = Statics_Game_WebPageGlue();
    if (statics->s_MessageCallback == nullptr)
        statics->s_MessageCallback = New_Game_NativeTextHandler_Object_IntPtr(
            nullptr, MethodOfToken(zentu::gen::kToken_Game_WebPageGlue_OnSimpleMessage_String));
    Game_SimpleWebView_t* view = zentu::gen::NotNull(self->SimpleView);
    Call_Game_SimpleWebView_Init_Game_NativeTextHandler(view, statics->s_MessageCallback);
    Call_Game_SimpleWebView_SetMargins_Int32_Int32_Int32_Int32(view, kSimpleMargin, kSimpleMargin, kSimpleMargin,
                                                               kSimpleMargin);
    Call_Game_SimpleWebView_LoadURL_String(view, fullUrl);
    Call_Game_SimpleWebView_SetVisibility_Boolean(view, true);
}

void Game_WebPageGlue_CloseSimple(Game_WebPageGlue_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->SimpleView);
}

void Game_WebPageGlue_OnSimpleMessage_String(ManagedString* message_, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_Print_Object(AsObject(Concat({Text(kSimpleLogPrefix), message_})));
}
