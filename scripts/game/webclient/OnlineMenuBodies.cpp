// Game.OnlineMenuController: settings, construction, start-up and the common request steps (player id,
// nonce, signatures, the signed GET with its per-frame time-out, the unsigned GET, the form POSTs);
// the server data of Game.GameState; the server-list entry and the request's locals.
//
// Safety rules kept:
// - `ConfigureServer` defaults to "http://127.0.0.1:8640" (or the http/https address `VORNA_GAME_SERVER` names); the
//   signing key is never logged. Only http and https addresses of the configured server are followed
//   (`IsServerLink`: its host and port, no user part, spaces, control characters or backslashes); another address is
//   neither fetched nor opened (logged).
// - Every value in a URL is URL-escaped; signed texts are the raw values. `SignFields` signs an unambiguous encoding
//   (each field as its UTF-8 byte count, ":", its bytes; the first field names what is signed, requests and replies
//   apart), so no request's signature serves as another's or a reply's. Every request that identifies the player or
//   grants carries a nonce (`MakeNonce`: none of this process's last 512 again) and its time (`ts`).
// - Replies are bounded by what their kind can need (16 KiB, 64 KiB for lists and galleries, 1 MiB for a picture,
//   checked every frame as they arrive); a longer one is given up before any of it is decoded. A reply that is not
//   JSON, lacks a member or holds a value of another kind ends the operation with a managed error; values are
//   converted before any is stored; in a signed GET that error is logged and ends the request as a failed one
//   (the player told), so the sequence waiting on it goes on. `RunSignedGet` times out after 4 s on the frame clock.
#include <algorithm>
#include <deque>

#include "libzentu/vm/Api.h"
#include "scripts/game/services/HmacText.h"
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_menu_bodies
{

Game_OnlineMenuController_StaticFields* Settings() { return Statics_Game_OnlineMenuController(); }

// The service's address by default: the one the environment names when it is an http or https address
// (the operator's own service, a test's on a free port), else this machine's.
ManagedString* DefaultServerAddress()
{
    ManagedString* configured = System::Environment::GetEnvironmentVariable(Text(kServerSetting));
    const std::string address = configured != nullptr ? Utf8(configured) : std::string();
    if (address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0)
        return configured;
    return Text(kDefaultServer);
}

zentu::vm::ManagedArray* TextArray(const char* const* texts, uint32_t count)
{
    zentu::vm::ManagedArray* array = NewStringArray(count);
    for (uint32_t i = 0; i < count; ++i)
        ElementsOf<ManagedString*>(array)[i] = Text(texts[i]);
    return array;
}

zentu::vm::ManagedArray* ObjectArray(uint32_t count)
{
    return zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), count);
}

zentu::vm::ManagedArray* LabelArray(uint32_t count)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_UILabel),
                                                    count);
}

// The toolkit's label on the object (NullReferenceException when it has none).
Game::UILabel* OnlineMenuLabelOn(VornaEngine::GameObject* holder)
{
    auto* component = zentu::gen::Upcast<zentu::vm::ManagedObject>(
        holder->GetComponent(TypeObjectOf(zentu::gen::kType_Game_UILabel)));
    auto* label = component == nullptr ? nullptr
                                       : zentu::vm::ZentuObjectIsInstanceOf(
                                             component, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_UILabel));
    return zentu::gen::NotNull(game::Cast<Game::UILabel>(label));
}

// The two share-result handlers of this component, as the bridge's events hold them (equal delegates
// remove each other).
Game::NativeResultHandler* ShareHandler(Controller* self, bool serviceA)
{
    return New_Game_NativeResultHandler_Object_IntPtr(
        AsObject(self), reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                            serviceA ? zentu::gen::kToken_Game_OnlineMenuController_OnShareResultA_Game_NativeResult
                                     : zentu::gen::kToken_Game_OnlineMenuController_OnShareResultB_Game_NativeResult)));
}

void DetachShareResults(Controller* self)
{
    Game::NativeSharing::remove_PostFinished(ShareHandler(self, true));
    Game::NativeSharing::remove_PostBFinished(ShareHandler(self, false));
}

ManagedString* ServiceId(Controller* self)
{
    return ElementsOf<ManagedString*>(zentu::gen::NotNull(self->serviceIds))[0];
}

// The URL of a signed GET of that kind (0 registration, 1 entry list); every value escaped, the request
// time after the signature.
ManagedString* SignedUrl(Controller* self, Game::PendingRequest* pending)
{
    ManagedString* service = ServiceId(self);
    if (pending->kind == 0)
        return Concat({self->ServiceUrl(Text(kRegisterPath)), Escape(service), Text(kPlayerParam),
                       Escape(pending->playerId), Text(kPlatformParam), Escape(self->platformName), Text(kClientParam),
                       Escape(Game::GameState::ClientText()), Text(kNonceParam), pending->nonce, Text(kSignatureParam),
                       Escape(pending->signature), Text(kStampParam), pending->stamp});
    return Concat({self->ServiceUrl(Text(kEntriesPath)), Escape(service), Text(kCodeParam),
                   Escape(Game::GameState::OnlineCode()), Text(kNonceParam), pending->nonce, Text(kSignatureParam),
                   Escape(pending->signature), Text(kStampParam), pending->stamp});
}

// The URL of an unsigned GET of that kind (2 settings, 3 invite reward).
ManagedString* UnsignedUrl(Controller* self, Game::PendingRequest* pending)
{
    ManagedString* service = ServiceId(self);
    if (pending->kind == 2)
        return Concat({self->ServiceUrl(Text(kConfigPath)), Escape(service), Text(kClientParam),
                       Escape(Game::GameState::ClientText()), Text(kPlatformParam), Escape(self->platformName),
                       Text(kLanguageParam), Escape(self->currentLanguageCode)});
    return Concat({self->ServiceUrl(Text(kInvitePath)), Escape(service), Text(kPlayerParam), Escape(pending->playerId),
                   Text(kPlatformParam), Escape(self->platformName), Text(kNonceParam), pending->nonce,
                   Text(kSignatureParam), Escape(pending->signature), Text(kStampParam), pending->stamp});
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The authority ("host:port") of an http or https address in lower case; empty when the address has
// another scheme, no authority, or one with a user part or a backslash.
std::string HttpAuthority(const std::string& url)
{
    const size_t separator = url.find("://");
    if (separator == std::string::npos)
        return std::string();
    const std::string scheme = LowerAscii(url.substr(0, separator));
    if (scheme != "http" && scheme != "https")
        return std::string();
    const size_t start = separator + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find_first_of("@\\") != std::string::npos)
        return std::string();
    return LowerAscii(authority);
}

// Nonces this process handed out lately: a new one is drawn again when it is among them, so the service
// never sees one of this client's nonces twice within its window.
std::deque<int32_t>& RecentNonces()
{
    static std::deque<int32_t> recent;
    return recent;
}
constexpr size_t kRecentNonces = 512;

// 0001-01-01 to 1970-01-01 in ticks of 100 ns.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

} // namespace online_menu_bodies

using namespace online_menu_bodies;

// --- Game state: the server's data, memory only ---

ManagedString* Game_GameState_get_ClientText(const ZentuMethod*) { return Text("vorna-client-4.7"); }
ManagedString* Game_GameState_get_OnlineCode(const ZentuMethod*)
{
    ManagedString* code = Statics_Game_GameState()->s_OnlineCode;
    return code != nullptr ? code : Text("");
}
void Game_GameState_set_OnlineCode_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_OnlineCode = value_;
}
int32_t Game_GameState_get_OnlineNumber(const ZentuMethod*) { return Statics_Game_GameState()->s_OnlineNumber; }
void Game_GameState_set_OnlineNumber_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_OnlineNumber = value_;
}
System_Collections_Generic_List_1_Game_ServerListEntry_t* Game_GameState_get_ServerEntries(const ZentuMethod*)
{
    auto* statics = Statics_Game_GameState();
    if (statics->s_ServerEntries == nullptr)
        statics->s_ServerEntries = New_System_Collections_Generic_List_1_Game_ServerListEntry();
    return statics->s_ServerEntries;
}
bool Game_GameState_get_ServerSwitch(const ZentuMethod*) { return Statics_Game_GameState()->s_ServerSwitch; }
void Game_GameState_set_ServerSwitch_Boolean(bool value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_ServerSwitch = value_;
}
// The share of the ad glue's first network: 90 until the server's settings give one.
int32_t Game_GameState_get_AdNetworkShare(const ZentuMethod*)
{
    return Statics_Game_GameState()->s_AdNetworkShareSet ? Statics_Game_GameState()->s_AdNetworkShare : 90;
}
void Game_GameState_set_AdNetworkShare_Int32(int32_t value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_AdNetworkShare = value_;
    Statics_Game_GameState()->s_AdNetworkShareSet = true;
}

// --- Entries and request locals ---

void Game_ServerListEntry_ctor_Int32(Game::ServerListEntry* self, int32_t, const ZentuMethod*)
{
    self->entryId = Text("");
    self->title = Text("");
    self->rewardCode = Text("");
    self->quantity = 0;
    self->unused = Text("");
    self->expiresAt = System::DateTime::Now();
    self->note = Text("");
}

void Game_PendingRequest_ctor_Int32(Game::PendingRequest* self, int32_t kind_, const ZentuMethod*)
{
    self->kind = kind_;
    self->timeout = kSignedTimeoutSeconds;
    self->limit = kind_ == 1 ? kListReplyLimit : kReplyLimit;
}

// --- Settings ---

void Game_OnlineMenuController_cctor(const ZentuMethod*)
{
    Settings()->ServerAddress = DefaultServerAddress();
    Settings()->ConfiguredKey = Text(kDefaultSigningKey);
}

void Game_OnlineMenuController_ConfigureServer_String(ManagedString* address_, const ZentuMethod*)
{
    Settings()->ServerAddress = IsNullOrEmpty(address_) ? DefaultServerAddress() : address_;
}

void Game_OnlineMenuController_ConfigureSigningKey_String(ManagedString* key_, const ZentuMethod*)
{
    Settings()->ConfiguredKey = key_ != nullptr ? key_ : Text(kDefaultSigningKey);
}

// --- Construction and start-up ---

void Game_OnlineMenuController_ctor(Controller* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    Call_Game_ServerListEntry_ctor_Int32(&self->selectedEntry, 0);
    self->serviceIds = TextArray(kServiceIds, 4);
    self->servicePairs = TextArray(kServicePairs, 8);
    for (ManagedString** field : {&self->currentServiceId, &self->currentPairFirst, &self->currentPairSecond,
                                  &self->currentLanguageCode, &self->autoCouponCode, &self->lastCouponCode,
                                  &self->noticeUrl, &self->resultTitle, &self->resultMessage, &self->resultFooter})
        *field = Text("");
    self->signingKey = Settings()->ConfiguredKey;
    self->slotLabelsA = LabelArray(3);
    self->slotLabelsB = LabelArray(3);
    self->slotMarksA = ObjectArray(3);
    self->slotMarksB = ObjectArray(3);
    self->platformName = Text(kPlatformText);
    self->shareText = Text("");
    self->pages = ObjectArray(0);
    self->pageTextures =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 0);
}

void Game_OnlineMenuController_AttachPlatformHooks(Controller* self, const ZentuMethod*)
{
    VornaEngine::Object::DontDestroyOnLoad(zentu::gen::Upcast<VornaEngine::Object>(self));
}

void Game_OnlineMenuController_BindSceneObjects(Controller* self, const ZentuMethod*)
{
    self->signingKey = Settings()->ConfiguredKey;
    self->messageBox = VornaEngine::GameObject::Find(Text(kMessageBoxName));
    self->panelRoot = VornaEngine::GameObject::Find(Text(kPanelRootName));
    self->busyPanel = ChildAt(self->panelRoot, kBusyChild);
    self->listPanel = ChildAt(self->panelRoot, kListChild);
    self->listFrame = ChildAt(self->panelRoot, kListFrameChild);
    self->resultPanel = ChildAt(self->panelRoot, kResultChild);
    self->noticePanel = ChildAt(self->panelRoot, kNoticeChild);
    self->shareDialog = ChildAt(self->panelRoot, kShareChild);
    self->formPanel = ChildAt(self->panelRoot, kFormChild);
    self->pageTemplate = ChildAt(self->listFrame, kPageTemplateChild);
    for (int32_t slot = 1; slot <= 3; ++slot)
    {
        const std::string number = std::to_string(slot);
        ElementsOf<Game::UILabel*>(self->slotLabelsA)[slot - 1] =
            OnlineMenuLabelOn(ChildAt(self->listPanel, (std::string(kSlotLabelPrefixes[0]) + number).c_str()));
        ElementsOf<Game::UILabel*>(self->slotLabelsB)[slot - 1] =
            OnlineMenuLabelOn(ChildAt(self->listPanel, (std::string(kSlotLabelPrefixes[1]) + number).c_str()));
        ElementsOf<VornaEngine::GameObject*>(self->slotMarksA)[slot - 1] =
            ChildAt(self->listPanel, (std::string(kMarkPrefixes[0]) + number).c_str());
        ElementsOf<VornaEngine::GameObject*>(self->slotMarksB)[slot - 1] =
            ChildAt(self->listPanel, (std::string(kMarkPrefixes[1]) + number).c_str());
    }
    self->optionPanelA = ChildAt(self->panelRoot, kOptionChildren[0]);
    self->optionPanelB = ChildAt(self->panelRoot, kOptionChildren[1]);
    self->platformName = Text(kPlatformText);
    // Bound again, the handlers are attached once.
    DetachShareResults(self);
    Game::NativeSharing::add_PostFinished(ShareHandler(self, true));
    Game::NativeSharing::add_PostBFinished(ShareHandler(self, false));
    self->SelectLanguageSet();
}

// A destroyed menu leaves the bridge's events: their answers would otherwise reach its lost panels.
void Game_OnlineMenuController_OnDestroy(Controller* self, const ZentuMethod*) { DetachShareResults(self); }

// Set 1 and 2 for the first two languages, 3 for the third and fourth, 4 for every other.
void Game_OnlineMenuController_SelectLanguageSet(Controller* self, const ZentuMethod*)
{
    ManagedString* language = Game::GameState::Language();
    int32_t set = 4;
    for (int32_t i = 0; i < 4 && set == 4; ++i)
        if (SameText(language, Text(kLanguageNames[i])))
            set = i < 2 ? i + 1 : 3;
    self->currentServiceId = ElementsOf<ManagedString*>(self->serviceIds)[set - 1];
    self->currentPairFirst = ElementsOf<ManagedString*>(self->servicePairs)[2 * (set - 1)];
    self->currentPairSecond = ElementsOf<ManagedString*>(self->servicePairs)[2 * (set - 1) + 1];
    self->currentLanguageCode = Text(kSetLanguageCodes[set - 1]);
}

ManagedString* Game_OnlineMenuController_GetLanguageCode(Controller*, const ZentuMethod*)
{
    ManagedString* language = Game::GameState::Language();
    for (int32_t i = 0; i < 5; ++i)
        if (SameText(language, Text(kLanguageNames[i])))
            return Text(kLanguageCodes[i]);
    return Text(kLanguageCodes[5]);
}

// --- Common steps ---

bool Game_OnlineMenuController_HasPlayerId(Controller*, const ZentuMethod*)
{
    ManagedString* id = Game::GameCenterLink::PlayerId();
    if (SameText(id, Game::GameCenterLink::PlaceholderId()))
        return false;
    return !IsNullOrEmpty(Game::GameCenterLink::PlayerId());
}

ManagedString* Game_OnlineMenuController_MakeNonce(const ZentuMethod*)
{
    std::deque<int32_t>& recent = RecentNonces();
    int32_t nonce = Call_VornaEngine_Random_Range_Int32_Int32(1000, 9999);
    for (int tries = 0; tries < 64 && std::find(recent.begin(), recent.end(), nonce) != recent.end(); ++tries)
        nonce = Call_VornaEngine_Random_Range_Int32_Int32(1000, 9999);
    recent.push_back(nonce);
    if (recent.size() > kRecentNonces)
        recent.pop_front();
    return Text(std::to_string(nonce));
}

ManagedString* Game_OnlineMenuController_MakeStamp(const ZentuMethod*)
{
    System::DateTime now = System::DateTime::UtcNow();
    return Text(std::to_string((now.Ticks() - kUnixEpochTicks) / 10000000LL));
}

// Base64 of HMAC-SHA256 over the text's UTF-8 bytes under the key's UTF-8 bytes (every character keeps
// its identity: none is replaced before hashing); the hash object is released however hashing ends.
ManagedString* Game_OnlineMenuController_SignText_String(Controller* self, ManagedString* text_, const ZentuMethod*)
{
    return HmacBase64(System::Text::Encoding::UTF8(), self->signingKey, text_);
}

// Each field as its UTF-8 byte count in decimal, ":", then the field: where one field ends is part of
// what is signed. A null field counts as empty.
ManagedString* Game_OnlineMenuController_SignFields_StringArray(Controller* self, zentu::vm::ManagedArray* fields_,
                                                                const ZentuMethod*)
{
    System::Text::Encoding* utf8 = System::Text::Encoding::UTF8();
    const uint32_t count = zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(fields_));
    ManagedString* message = Text("");
    for (uint32_t i = 0; i < count; ++i)
    {
        ManagedString* field = ElementsOf<ManagedString*>(fields_)[i];
        if (field == nullptr)
            field = Text("");
        const uint32_t bytes =
            zentu::vm::ZentuArrayGetLength(CallVirtual_System_Text_Encoding_GetBytes_String(utf8, field));
        message = Concat({message, Text(std::to_string(bytes) + ":"), field});
    }
    return self->SignText(message);
}

// Only the configured server's own addresses, over http or https: no local file, no other host, no address
// with a user part, spaces, control characters or backslashes.
bool Game_OnlineMenuController_IsServerLink_String(ManagedString* url_, const ZentuMethod*)
{
    if (IsNullOrEmpty(url_))
        return false;
    const std::string url = Utf8(url_);
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\')
            return false;
    const std::string authority = HttpAuthority(url);
    return !authority.empty() && authority == HttpAuthority(Utf8(Settings()->ServerAddress));
}

bool Game_OnlineMenuController_RecordApplied_String(ManagedString* key_, const ZentuMethod*)
{
    std::string key = Utf8(zentu::gen::NotNull(key_));
    for (char& c : key)
        if (c == '\n' || c == '\r')
            c = ' ';
    const std::string stored =
        Utf8(Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(kAppliedRecordKey), Text("")));
    std::deque<std::string> lines;
    for (size_t start = 0; start < stored.size();)
    {
        size_t end = stored.find('\n', start);
        if (end == std::string::npos)
            end = stored.size();
        if (end > start)
            lines.push_back(stored.substr(start, end - start));
        start = end + 1;
    }
    if (std::find(lines.begin(), lines.end(), key) != lines.end())
    {
        Log(Text(std::string(kAppliedBeforeText) + key.substr(0, 120)));
        return false;
    }
    lines.push_back(key);
    while (lines.size() > static_cast<size_t>(kAppliedRecordSize))
        lines.pop_front();
    std::string record;
    for (const std::string& line : lines)
        record += line + "\n";
    VornaEngine::PlayerPrefs::SetString(Text(kAppliedRecordKey), Text(record));
    return true;
}

void Game_OnlineMenuController_ShowMessage_String(Controller* self, ManagedString* text_, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(self->messageBox),
                                                          Text(kShowMessageMessage), AsObject(text_));
}

void Game_OnlineMenuController_SetBusy_Boolean(Controller* self, bool shown_, const ZentuMethod*)
{
    SetShown(self->busyPanel, shown_);
}

ManagedString* Game_OnlineMenuController_ServiceUrl_String(Controller*, ManagedString* path_, const ZentuMethod*)
{
    return Concat({Settings()->ServerAddress, path_});
}

// --- The signed GET: precondition, signature, URL, then one check per frame against the time-out ---

// A signed request's start: the player's id, a nonce, a stamp and the signature over them (with the online
// code for the entries), the request started with its time-out; false, the sign-in alert shown, without an
// id (or the code the entries need).
bool StartSignedGet(Controller* owner, Game::PendingRequest* pending)
{
    const bool needsCode = pending->kind == 1;
    if (!owner->HasPlayerId() || (needsCode && IsNullOrEmpty(Game::GameState::OnlineCode())))
    {
        Game::GameState::ShowSignInRequiredAlert();
        return false;
    }
    pending->playerId = Game::GameCenterLink::PlayerId();
    pending->nonce = Game::OnlineMenuController::MakeNonce();
    pending->stamp = Game::OnlineMenuController::MakeStamp();
    if (needsCode)
        pending->signature = SignedFields(owner, {Text(kSignEntries), ServiceId(owner), Game::GameState::OnlineCode(),
                                                  pending->nonce, pending->stamp});
    else
        pending->signature =
            SignedFields(owner, {Text(kSignRegister), ServiceId(owner), pending->playerId, owner->platformName,
                                 Game::GameState::ClientText(), pending->nonce, pending->stamp});
    pending->url = SignedUrl(owner, pending);
    pending->request = New_VornaEngine_WWW_String(pending->url);
    pending->timeout = kSignedTimeoutSeconds;
    pending->elapsed = 0.0f;
    pending->timedOut = false;
    return true;
}

bool Game_OnlineMenuController_U3CRunSignedGetU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunSignedGetU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    if (!StartSignedGet(owner, pending))
        ZENTU_YIELD_BREAK();
    while ((state = PollReply(pending->request, pending->limit)) == ReplyWait::Running)
    {
        if (pending->elapsed > pending->timeout)
        {
            pending->timedOut = true;
            owner->SetBusy(false);
            Call_VornaEngine_WWW_Dispose(pending->request);
            ZENTU_YIELD_BREAK();
        }
        pending->elapsed += VornaEngine::Time::deltaTime();
        ZENTU_YIELD(nullptr);
    }
    if (state != ReplyWait::TooLarge)
    {
        if (ManagedString* error = pending->request->error())
            Log(kErrorPrefix, error);
        else
        {
            ManagedString* reply = pending->request->text();
            Log(kReplyPrefix, reply);
            try
            {
                owner->HandleReply(pending, reply);
            }
            catch (const zentu::vm::ZentuExceptionWrapper& raised)
            {
                // A damaged reply ends this request as a failed one: the sequence waiting on it goes on (its
                // busy indicator taken down), and the player is told; the log names what the reply lacked.
                Log(Concat({Text(kUnreadableReplyText),
                            Text(ZentuApiClassGetName(ZentuApiObjectGetClass(raised.ex))), Text(": "),
                            game::Cast<System::Exception>(raised.ex)->message}));
                owner->ShowMessage(Localized(kNoConnectionKey));
            }
        }
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- The unsigned GET (the settings) and the invite reward's signed one: checked once a frame against the
// bound of the reply, no time-out ---

bool Game_OnlineMenuController_U3CRunUnsignedGetU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunUnsignedGetU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    if (pending->kind == 3)
    {
        // The invite reward checks only the reserved id; an empty id is sent as it is.
        pending->playerId = Game::GameCenterLink::PlayerId();
        if (SameText(pending->playerId, Game::GameCenterLink::PlaceholderId()))
            ZENTU_YIELD_BREAK();
        if (pending->playerId == nullptr)
            pending->playerId = Text("");
        // It grants: signed with a nonce, whose reply must sign it back.
        pending->nonce = Game::OnlineMenuController::MakeNonce();
        pending->stamp = Game::OnlineMenuController::MakeStamp();
        pending->signature = SignedFields(owner, {Text(kSignInvite), ServiceId(owner), pending->playerId,
                                                  owner->platformName, pending->nonce, pending->stamp});
        owner->pendingInviteNonce = pending->nonce;
    }
    pending->url = UnsignedUrl(owner, pending);
    pending->request = New_VornaEngine_WWW_String(pending->url);
    while ((state = PollReply(pending->request, pending->limit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    if (state == ReplyWait::TooLarge)
        ZENTU_YIELD_BREAK();
    if (ManagedString* error = pending->request->error())
    {
        if (pending->kind == 3)
            Log(kErrorPrefix, error);
        ZENTU_YIELD_BREAK();
    }
    owner->HandleReply(pending, pending->request->text());
    ZENTU_ITERATOR_END();
}

void Game_OnlineMenuController_HandleReply_Game_PendingRequest_String(Controller* self, Game::PendingRequest* pending_,
                                                                      ManagedString* reply_, const ZentuMethod*)
{
    switch (pending_->kind)
    {
    case 0:
        self->ParseRegistrationReply(reply_);
        break;
    case 1:
        self->ParseEntryList(reply_);
        break;
    case 2:
        self->ParseServerConfig(reply_);
        break;
    default:
        Log(kReplyPrefix, reply_);
        self->SetBusy(true);
        self->ApplyInviteReward(reply_);
        break;
    }
}

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestRegistration(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunSignedGet(New_Game_PendingRequest_Int32(0)));
}

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestEntryList(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunSignedGet(New_Game_PendingRequest_Int32(1)));
}

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestServerConfig(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunUnsignedGet(New_Game_PendingRequest_Int32(2)));
}

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestInviteReward(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunUnsignedGet(New_Game_PendingRequest_Int32(3)));
}

// --- Form POSTs: the fields in the table's order, then the waiter of the kind ---

VornaEngine::WWW* Game_OnlineMenuController_StartPost_String_System_Collections_Generic_Dictionary_2_String_String(
    Controller*, ManagedString* url_, StringTable* fields_, const ZentuMethod*)
{
    auto* form = New_VornaEngine_WWWForm();
    auto* table =
        reinterpret_cast<System_Collections_Generic_Dictionary_2_Object_Object_t*>(zentu::gen::NotNull(fields_));
    auto entries = Call_System_Collections_Generic_Dictionary_2_Object_Object_GetEnumerator(table);
    try
    {
        while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_MoveNext(entries))
        {
            const auto entry =
                Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_get_Current(entries);
            Call_VornaEngine_WWWForm_AddField_String_String(form, reinterpret_cast<ManagedString*>(entry.key),
                                                            reinterpret_cast<ManagedString*>(entry.value));
        }
    }
    catch (...)
    {
        Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_Dispose(entries);
        throw;
    }
    Call_System_Collections_Generic_Dictionary_2_Enumerator_Object_Object_Dispose(entries);
    return New_VornaEngine_WWW_String_VornaEngine_WWWForm(url_, form);
}

VornaEngine::WWW* Game_OnlineMenuController_PostForm_String_System_Collections_Generic_Dictionary_2_String_String(
    Controller* self, ManagedString* url_, StringTable* fields_, const ZentuMethod*)
{
    VornaEngine::WWW* request = self->StartPost(url_, fields_);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->WaitClaimReply(request));
    return request;
}

VornaEngine::WWW* Game_OnlineMenuController_PostCouponForm_String_System_Collections_Generic_Dictionary_2_String_String(
    Controller* self, ManagedString* url_, StringTable* fields_, const ZentuMethod*)
{
    VornaEngine::WWW* request = self->StartPost(url_, fields_);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->WaitCouponReply(request));
    return request;
}

VornaEngine::WWW*
Game_OnlineMenuController_PostFormNoReply_String_System_Collections_Generic_Dictionary_2_String_String(
    Controller* self, ManagedString* url_, StringTable* fields_, const ZentuMethod*)
{
    VornaEngine::WWW* request = self->StartPost(url_, fields_);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->WaitAndIgnore(request));
    return request;
}
