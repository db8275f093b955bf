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

Game_NativeLocaleHandler_t* LocaleHandler()
{
    return New_Game_NativeLocaleHandler_Object_IntPtr(
        nullptr, MethodOfToken(zentu::gen::kToken_Game_LocaleInfo_OnLocaleLoaded_Game_NativeLocale));
}
Game_NativeResultHandler_t* ResultHandler(void* target, uint32_t token)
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
    Call_Game_NativeApplication_add_LocaleReceived_Game_NativeLocaleHandler(LocaleHandler());
    Call_Game_NativeApplication_RequestLocale(Call_Game_NativeApplication_get_Shared());
}

void Game_LocaleInfo_OnLocaleLoaded_Game_NativeLocale(Game_NativeLocale_t* locale_, const ZentuMethod*)
{
    zentu::gen::NotNull(locale_);
    Statics_Game_LocaleInfo()->countryCode = locale_->countryCode;
    Statics_Game_LocaleInfo()->languageCode = locale_->preferredLanguage;
    Call_Game_NativeApplication_remove_LocaleReceived_Game_NativeLocaleHandler(LocaleHandler());
}

ManagedString* Game_ClipboardBridge_GetText(const ZentuMethod*)
{
    if (Call_VornaEngine_Application_get_platform() != kPhonePlatform)
        return Text("");
    return Call_Game_ClipboardBridge_ClipboardGetText();
}

void Game_ClipboardBridge_SetText_String(ManagedString* text_, const ZentuMethod*)
{
    if (Call_VornaEngine_Application_get_platform() == kPhonePlatform)
        Call_Game_ClipboardBridge_ClipboardSetText_String(text_);
}

// ---- Game.AppLinkChecker ----

void Game_AppLinkChecker_ctor(Game_AppLinkChecker_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AppLinkChecker_Start(Game_AppLinkChecker_t* self, const ZentuMethod*)
{
    Call_Game_NativeApplication_add_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult));
    Call_Game_AndroidServices_add_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
    self->Companion = Component<VornaEngine_Component_t>(self);
}

// A destroyed checker leaves the bridge's events, so that later answers do not reach it.
void Game_AppLinkChecker_OnDestroy(Game_AppLinkChecker_t* self, const ZentuMethod*)
{
    Call_Game_NativeApplication_remove_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult));
    Call_Game_AndroidServices_remove_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
}

void Game_AppLinkChecker_CheckUrl_String(ManagedString* url_, const ZentuMethod*)
{
    Call_Game_NativeApplication_CheckUrl_String(Call_Game_NativeApplication_get_Shared(), url_);
}

void Game_AppLinkChecker_OnUrlCheckedIos_Game_NativeResult(Game_AppLinkChecker_t* self, Game_NativeResult_t* result_,
                                                           const ZentuMethod*)
{
    self->UrlAvailable = zentu::gen::NotNull(result_)->success;
}

void Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult(Game_AppLinkChecker_t* self,
                                                               Game_NativeResult_t* result_, const ZentuMethod*)
{
    self->UrlAvailable = zentu::gen::NotNull(result_)->success;
    Call_Game_AndroidServices_remove_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppLinkChecker_OnUrlCheckedAndroid_Game_NativeResult));
}

// ---- Game.AppPromoPanel ----

void Game_AppPromoPanel_ctor(Game_AppPromoPanel_t* self, const ZentuMethod*)
{
    self->Marker = Text(kPromoOff);
    self->Links = New_System_Collections_Generic_List_1_String();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AppPromoPanel_Awake(Game_AppPromoPanel_t* self, const ZentuMethod*)
{
    self->Panel = FindRequired(kPromoPanelName);
    VornaEngine_Transform_t* badge = Call_VornaEngine_Transform_Find_String(
        Call_VornaEngine_GameObject_get_transform(self->Panel), Text(kPromoBadgePath));
    self->Badge = Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(badge));
    for (const char* link : kPromoLinks)
        Call_System_Collections_Generic_List_1_String_Add_T(zentu::gen::NotNull(self->Links), Text(link));
    self->Marker = Text(kPromoOff);
}

// As built the marker is always off at start, so the check never runs; a scene that switches it on before
// Start has the links checked.
void Game_AppPromoPanel_Start(Game_AppPromoPanel_t* self, const ZentuMethod*)
{
    if (SameText(self->Marker, Text(kPromoOff)))
        return;
    Call_Game_AndroidServices_add_UrlChecked_Game_NativeResultHandler(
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
    Call_Game_GameCenterLink_CheckUrl_String(
        Call_System_Collections_Generic_List_1_String_get_Item_Int32(links, index));
    return zentu::gen::Yield(self, index + 1, AsObject(New_VornaEngine_WaitForSeconds_Single(kLinkCheckPause)));
}

void Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult(Game_AppPromoPanel_t* self, Game_NativeResult_t* result_,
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
        Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->Badge), true);
    Call_Game_AndroidServices_remove_UrlChecked_Game_NativeResultHandler(
        ResultHandler(self, zentu::gen::kToken_Game_AppPromoPanel_OnUrlCheckedAndroid_Game_NativeResult));
}

void Game_AppPromoPanel_Quit(Game_AppPromoPanel_t*, const ZentuMethod*) { Call_VornaEngine_Application_Quit(); }
