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

ManagedString* LinkFor(Game::GameState* self)
{
    ManagedString* language = Game::GameState::Language();
    if (SameText(language, Text(kNoticeLinkLanguageA)))
        return self->LinkUrlA;
    if (SameText(language, Text(kNoticeLinkLanguageB)))
        return self->LinkUrlB;
    if (SameText(language, Text(kLanguageC)) || SameText(language, Text(kLanguageD)))
        return self->LinkUrlC;
    return self->LinkUrlD;
}

} // namespace

void Game_GameState_SetLinkUrls(Game::GameState* self, const ZentuMethod*)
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
    Game::NativeSharing::Shared()->ShowMessageBox(Text(kSignInAlertTitle), text);
    Localized(kSignInAlertKeyAlt);
}

ManagedString* Game_GameState_GetLocalizedLink(Game::GameState* self, const ZentuMethod*) { return LinkFor(self); }

void Game_GameState_OpenLocalizedLink(Game::GameState* self, const ZentuMethod*)
{
    ManagedString* link = LinkFor(self);
    if (VornaEngine::Application::platform() != kNoticeLinkPhonePlatform)
    {
        VornaEngine::Application::OpenURL(link);
        return;
    }
    VornaEngine::GameObject* holder =
        zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(kNoticeLinkWebViewObjectName)));
    Game::InAppWebView* view = Component<Game::InAppWebView>(holder);
    view->Open(link, false);
}

System::DateTime Game_GameState_LoadTimestamp_String_System_DateTime(ManagedString* key_, System::DateTime fallback_,
                                                                     const ZentuMethod*)
{
    ManagedString* text =
        Call_VornaEngine_PlayerPrefs_GetString_String_String(key_, Game::GameState::DefaultColumnText());
    const int64_t packed = Call_System_Int64_Parse_String(text);
    return packed == 0 ? fallback_ : System::DateTime::FromBinary(packed);
}
