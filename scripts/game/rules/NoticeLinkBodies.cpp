// Game.GameState's sign-in message, web links and saved dates: the fixed link, the link of the current
// language's group (in the in-app web view on the phone, in the system browser elsewhere) and the reader
// of dates saved as their 64-bit binary form.
#include "scripts/game/rules/RuleSupport.h"

using namespace game;
using namespace game::rules;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the links of the four language groups, the languages compared, the fixed link, the sign-in
// message and the object carrying the in-app web view.
constexpr const char* kLinkUrlA = "https://vorna.example/news/de";
constexpr const char* kLinkUrlB = "https://vorna.example/news/fr";
constexpr const char* kLinkUrlC = "https://vorna.example/news/zh";
constexpr const char* kLinkUrlD = "https://vorna.example/news/en";
constexpr const char* kNoticeLinkLanguageA = "German";
constexpr const char* kNoticeLinkLanguageB = "French";
constexpr const char* kLanguageC = "ChineseSimplified";
constexpr const char* kLanguageD = "ChineseTraditional";
constexpr const char* kFixedLinkUrl = "https://vorna.example/support";
constexpr const char* kSignInAlertTitle = "Game Center";
constexpr const char* kSignInAlertKey = "notice.sign_in";
constexpr const char* kSignInAlertKeyAlt = "notice.sign_in_alt";
constexpr const char* kNoticeLinkWebViewObjectName = "WebView";
constexpr int32_t kNoticeLinkPhonePlatform = 8;

ManagedString* LinkFor(Game_GameState_t* self)
{
    ManagedString* language = Call_Game_GameState_get_Language();
    if (SameText(language, Text(kNoticeLinkLanguageA)))
        return self->LinkUrlA;
    if (SameText(language, Text(kNoticeLinkLanguageB)))
        return self->LinkUrlB;
    if (SameText(language, Text(kLanguageC)) || SameText(language, Text(kLanguageD)))
        return self->LinkUrlC;
    return self->LinkUrlD;
}

} // namespace

void Game_GameState_SetLinkUrls(Game_GameState_t* self, const ZentuMethod*)
{
    self->LinkUrlA = Text(kLinkUrlA);
    self->LinkUrlB = Text(kLinkUrlB);
    self->LinkUrlC = Text(kLinkUrlC);
    self->LinkUrlD = Text(kLinkUrlD);
}

ManagedString* Game_GameState_GetLinkUrl(const ZentuMethod*) { return Text(kFixedLinkUrl); }

// The phone's native message box; the other platform's bridge has nothing to show on this one.
void Game_GameState_ShowSignInRequiredAlert(const ZentuMethod*)
{
    ManagedString* text = Localized(kSignInAlertKey);
    Call_Game_NativeSharing_ShowMessageBox_String_String(Call_Game_NativeSharing_get_Shared(), Text(kSignInAlertTitle),
                                                         text);
    Localized(kSignInAlertKeyAlt);
}

ManagedString* Game_GameState_GetLocalizedLink(Game_GameState_t* self, const ZentuMethod*) { return LinkFor(self); }

void Game_GameState_OpenLocalizedLink(Game_GameState_t* self, const ZentuMethod*)
{
    ManagedString* link = LinkFor(self);
    if (Call_VornaEngine_Application_get_platform() != kNoticeLinkPhonePlatform)
    {
        Call_VornaEngine_Application_OpenURL_String(link);
        return;
    }
    VornaEngine_GameObject_t* holder =
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(kNoticeLinkWebViewObjectName)));
    Game_InAppWebView_t* view = Component<Game_InAppWebView_t>(holder);
    Call_Game_InAppWebView_Open_String_Boolean(zentu::gen::NotNull(view), link, false);
}

System_DateTime_t Game_GameState_LoadTimestamp_String_System_DateTime(ManagedString* key_, System_DateTime_t fallback_,
                                                                      const ZentuMethod*)
{
    ManagedString* text =
        Call_VornaEngine_PlayerPrefs_GetString_String_String(key_, Call_Game_GameState_get_DefaultColumnText());
    const int64_t packed = Call_System_Int64_Parse_String(text);
    return packed == 0 ? fallback_ : Call_System_DateTime_FromBinary_Int64(packed);
}
