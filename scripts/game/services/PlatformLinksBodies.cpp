// Game.LocaleInfo, Game.ClipboardBridge, Game.AppLinkChecker and Game.AppPromoPanel: the platform link
// helpers over the native-services bridge, the Android-side bridge and the shell's clipboard.
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace platform_links_bodies
{

constexpr int32_t kPhonePlatform = 8;
constexpr const char* kPromoOff = "off";
constexpr const char* kPromoPanelName = "PromoPanel";
constexpr const char* kPromoBadgePath = "Badge";
constexpr const char* kPromoLinks[3] = {"brenzil-arena://", "brenzil-forge://", "brenzil-tactics://"};
constexpr float kLinkCheckPause = 0.1f;

Game::NativeLocaleHandler* LocaleHandler()
{
    return New_Game_NativeLocaleHandler_Object_IntPtr(
        nullptr, MethodOfToken(zentu::gen::kToken_Game_LocaleInfo_OnLocaleLoaded_Game_NativeLocale));
}
Game::NativeResultHandler* ResultHandler(void* target, uint32_t token)
{
    return New_Game_NativeResultHandler_Object_IntPtr(AsObject(target), MethodOfToken(token));
}

using Links = System_Collections_Generic_List_1_String_t;

} // namespace platform_links_bodies

using namespace platform_links_bodies;

void Game_LocaleInfo_cctor(const ZentuMethod*)
{
    Statics_Game_LocaleInfo()->countryCode = Text("");
    Statics_Game_LocaleInfo()->languageCode = Text("");
    Statics_Game_LocaleInfo()->pushToken = Text("");
}

void Game_LocaleInfo_RequestLocale(const ZentuMethod*)
{
    Game::NativeApplication::add_LocaleReceived(LocaleHandler());
    Game::NativeApplication::Shared()->RequestLocale();
}

void Game_LocaleInfo_OnLocaleLoaded_Game_NativeLocale(Game::NativeLocale* locale_, const ZentuMethod*)
{
    zentu::gen::NotNull(locale_);
    Statics_Game_LocaleInfo()->countryCode = locale_->countryCode;
    Statics_Game_LocaleInfo()->languageCode = locale_->preferredLanguage;
    Game::NativeApplication::remove_LocaleReceived(LocaleHandler());
}

ManagedString* Game_ClipboardBridge_GetText(const ZentuMethod*)
{
    if (VornaEngine::Application::platform() != kPhonePlatform)
        return Text("");
    return Game::ClipboardBridge::ClipboardGetText();
}

void Game_ClipboardBridge_SetText_String(ManagedString* text_, const ZentuMethod*)
{
    if (VornaEngine::Application::platform() == kPhonePlatform)
        Game::ClipboardBridge::ClipboardSetText(text_);
}

// ---- Game.AppLinkChecker ----

void Game_AppLinkChecker_ctor(Game::AppLinkChecker* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AppLinkChecker_Start(Game::AppLinkChecker* self, const ZentuMethod*)
{
    Game::NativeApplication::add_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult));
    Game::AndroidServices::add_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
    self->Companion = Component<VornaEngine::Component>(self);
}

// A destroyed checker leaves the bridge's events, so that later answers do not reach it.
void Game_AppLinkChecker_OnDestroy(Game::AppLinkChecker* self, const ZentuMethod*)
{
    Game::NativeApplication::remove_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult));
    Game::AndroidServices::remove_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
}

void Game_AppLinkChecker_CheckUrl_String(ManagedString* url_, const ZentuMethod*)
{
    Game::NativeApplication::Shared()->CheckUrl(url_);
}

void Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult(Game::AppLinkChecker* self, Game::NativeResult* result_,
                                                           const ZentuMethod*)
{
    self->UrlAvailable = zentu::gen::NotNull(result_)->success;
}

void Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult(Game::AppLinkChecker* self, Game::NativeResult* result_,
                                                               const ZentuMethod*)
{
    self->UrlAvailable = zentu::gen::NotNull(result_)->success;
    Game::AndroidServices::remove_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
}

// ---- Game.AppPromoPanel ----

void Game_AppPromoPanel_ctor(Game::AppPromoPanel* self, const ZentuMethod*)
{
    self->Marker = Text(kPromoOff);
    self->Links = New_System_Collections_Generic_List_1_String();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AppPromoPanel_Awake(Game::AppPromoPanel* self, const ZentuMethod*)
{
    self->Panel = FindRequired(kPromoPanelName);
    VornaEngine::Transform* badge = self->Panel->transform()->Find(Text(kPromoBadgePath));
    self->Badge = badge->gameObject();
    for (const char* link : kPromoLinks)
        Call_System_Collections_Generic_List_1_String_Add_T(zentu::gen::NotNull(self->Links), Text(link));
    self->Marker = Text(kPromoOff);
}

// As built the marker is always off at start, so the check never runs; a scene that switches it on before
// Start has the links checked.
void Game_AppPromoPanel_Start(Game::AppPromoPanel* self, const ZentuMethod*)
{
    if (SameText(self->Marker, Text(kPromoOff)))
        return;
    Game::AndroidServices::add_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text("CheckLinks"));
}

// State k: check link k and pause, until every link was asked.
bool Game_AppPromoPanel_U3CCheckLinksU3Ec_Iterator_MoveNext(Game_AppPromoPanel_U3CCheckLinksU3Ec_Iterator_t* self,
                                                            const ZentuMethod*)
{
    const int32_t index = self->m_State;
    Links* links = zentu::gen::NotNull(self->m_This->Links);
    if (index < 0 || index >= Call_System_Collections_Generic_List_1_String_get_Count(links))
        return zentu::gen::Finish(self);
    Game::GameCenterLink::CheckUrl(Call_System_Collections_Generic_List_1_String_get_Item_Int32(links, index));
    return zentu::gen::Yield(self, index + 1, AsObject(New_VornaEngine_WaitForSeconds_Single(kLinkCheckPause)));
}

void Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult(Game::AppPromoPanel* self, Game::NativeResult* result_,
                                                              const ZentuMethod*)
{
    const int32_t count = Call_System_Collections_Generic_List_1_String_get_Count(zentu::gen::NotNull(self->Links));
    if (self->Checked >= count)
        return;
    ++self->Checked;
    if (zentu::gen::NotNull(result_)->success)
        self->Found = true;
    if (self->Checked < count)
        return;
    if (self->Found)
        self->Badge->SetActive(true);
    Game::AndroidServices::remove_UrlChecked(
        ResultHandler(self, zentu::gen::kToken_Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult));
}

void Game_AppPromoPanel_Quit(Game::AppPromoPanel*, const ZentuMethod*) { VornaEngine::Application::Quit(); }
