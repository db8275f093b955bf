// Game.OnlineMenuController's notice (fetched, shown with its downloaded picture unless the app it
// advertises is installed), the player's own record shared with a capture of the screen, and the share
// preview of a capture in an option panel. The entry and share-button tag, Game.EntryTag.
//
// Rules kept: the notice's picture, link and app link are read and checked (`IsServerLink`) before anything is kept;
// every end of the notice's request hides the busy panel (its time-outs, a failed, empty, damaged or too large
// reply, the advertised app installed, the notice shown: only the time-outs used to, which left the indicator up
// over the notice); its URL values are URL-escaped like every other request's. An own record's
// reply without a readable rank ends the share quietly, the busy panel hidden (`RecordRank`); a menu without the
// share dialog's rank label or the confirmation panel still shares the record.
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_menu_notice
{

using GameObject = VornaEngine::GameObject;

constexpr const char* kNoticeDamagedText = "Notice reply unreadable: no notice shown";

void Dispose(Request* request) { Call_VornaEngine_WWW_Dispose(request); }

bool IsIos(Controller* self) { return SameText(self->platformName, Text(kPlatformText)); }

ManagedObject* OnlineMenuNoticeBoxedInt(int32_t value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
}

Game::NativeSharing* SharingObject()
{
    if (Game::NativeSharing* shared = Game::NativeSharing::Shared(); Alive(shared))
        return shared;
    GameObject* holder = New_VornaEngine_GameObject_String(Text(kSharingObjectName));
    return AddComponent<Game::NativeSharing>(holder);
}

// The rank text of the own record's reply, or null when the reply is no record with one (not JSON, not an
// object, without a rank member or with a null one). Such a reply ends the share as an empty one does; it
// used to end the share with the parser's or the null member's exception, which left the busy panel up.
ManagedString* RecordRank(ManagedString* reply)
{
    if (IsNullOrEmpty(reply))
        return nullptr;
    try
    {
        Json* record = Call_LitJson_JsonMapper_ToObject_String(reply);
        if (record == nullptr || !record->IsObject() || !record->ContainsKey(Text(kRecordRankKey)))
            return nullptr;
        Json* rank = Call_LitJson_JsonData_get_Item_String(record, Text(kRecordRankKey));
        return rank == nullptr ? nullptr : zentu::gen::Upcast<System::Object>(rank)->ToString();
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        return nullptr;
    }
}

// The notice's request sent with the busy panel up: the service's notice address for the first id, the
// platform and the language.
void StartNoticeRequest(Controller* owner, Game::PendingRequest* pending)
{
    SetShown(owner->busyPanel, true);
    ManagedString* code = owner->GetLanguageCode();
    Log(kNoticeLanguagePrefix, code);
    StartWait(pending,
              Concat({owner->ServiceUrl(Text(kNoticePath)), Escape(ElementsOf<ManagedString*>(owner->serviceIds)[0]),
                      Text(kPlatformParam), Escape(owner->platformName), Text(kLanguageParam), Escape(code)}),
              kNoticeTimeoutSeconds, kReplyLimit);
}
// What follows the notice's reply: the end (it timed out: the busy panel down), nothing to show (too large,
// failed, empty or damaged), or the notice kept and the app link's check begun.
enum class NoticeNext
{
    End,
    Nothing,
    Kept
};
// The notice's reply read once its request ended: every member read before the notice is kept; only the
// server's own link kept and picture's address remembered.
NoticeNext KeepNotice(Controller* owner, Game::PendingRequest* pending)
{
    if (pending->timedOut)
    {
        SetShown(owner->busyPanel, false);
        Dispose(pending->request);
        return NoticeNext::End;
    }
    if (pending->tooLarge)
        return NoticeNext::Nothing;
    ManagedString* error = pending->request->error();
    ManagedString* reply = error == nullptr ? pending->request->text() : Text("");
    Log(kNoticeReplyPrefix, reply);
    Dispose(pending->request);
    if (error != nullptr || IsNullOrEmpty(reply))
        return NoticeNext::Nothing;
    // Every member is read before the notice is kept, so a damaged reply changes nothing: it ends the
    // notice as a failed one does (it used to end it with the parser's exception).
    Json* notice = nullptr;
    ManagedString* picture = nullptr;
    ManagedString* link = nullptr;
    ManagedString* appLink = nullptr;
    try
    {
        notice = ParseReply(reply);
        picture = MemberText(notice, kNoticePictureKey);
        link = MemberText(notice, kNoticeLinkKey);
        appLink = MemberText(notice, IsIos(owner) ? kNoticeIosAppKey : kNoticeOtherAppKey);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        Log(Text(kNoticeDamagedText));
        return NoticeNext::Nothing;
    }
    owner->noticeJson = notice;
    // Only the server's own addresses are followed: another link is not kept, another picture not
    // fetched (the notice shows without it).
    const bool linkAllowed = Game::OnlineMenuController::IsServerLink(link);
    const bool pictureAllowed = Game::OnlineMenuController::IsServerLink(picture);
    if (!linkAllowed || !pictureAllowed)
        Log(Text(kRefusedLinkPrefix));
    owner->noticeUrl = linkAllowed ? link : Text("");
    pending->playerId = pictureAllowed ? picture : nullptr; // the picture's address, kept for the next steps
    Game::GameCenterLink::CheckUrl(appLink);
    return NoticeNext::Kept;
}
// The notice shown once its picture's request ended (without the picture when it has none, failed or is too
// large), the busy panel down; false when the picture's request timed out (the picture hidden, no notice).
bool ShowNotice(Controller* owner, Game::PendingRequest* pending)
{
    Game::TextureWidget* widget =
        zentu::gen::NotNull(Component<Game::TextureWidget>(ChildAt(owner->noticePanel, kNoticePictureChild)));
    GameObject* widgetObject = widget->gameObject();
    if (pending->request != nullptr && pending->timedOut)
    {
        SetShown(owner->busyPanel, false);
        Dispose(pending->request);
        SetShown(widgetObject, false);
        return false;
    }
    VornaEngine::Texture2D* texture = nullptr;
    if (pending->request != nullptr && !pending->tooLarge)
    {
        texture = pending->request->texture();
        Dispose(pending->request);
    }
    if (texture != nullptr)
        Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(widget, texture);
    else
        SetShown(widgetObject, false);
    widget->set_depth(3);
    widget->set_width(890);
    widget->set_height(475);
    SetShown(owner->noticePanel, true);
    SetShown(owner->busyPanel, false);
    return true;
}

} // namespace online_menu_notice

using namespace online_menu_notice;

void Game_EntryTag_ctor(Game::EntryTag* self, const ZentuMethod*)
{
    self->entryId = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// --- The notice ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestNotice(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunNotice(New_Game_PendingRequest_Int32(10)));
}

bool Game_OnlineMenuController_U3CRunNoticeU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunNoticeU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    NoticeNext next = NoticeNext::End;
    ZENTU_ITERATOR(self);
    StartNoticeRequest(owner, pending);
    while (StillWaiting(pending))
        ZENTU_YIELD(nullptr);
    next = KeepNotice(owner, pending);
    if (next == NoticeNext::End)
        ZENTU_YIELD_BREAK();
    if (next == NoticeNext::Kept)
    {
        ZENTU_YIELD(AsObject(New_VornaEngine_WaitForSeconds_Single(kAppCheckWait)));
        if (!Statics_Game_GameCenterLink()->UrlAvailable)
        {
            if (pending->playerId == nullptr)
                pending->request = nullptr;
            else
                StartWait(pending, pending->playerId, kNoticePictureTimeoutSeconds, kPictureLimit);
            while (pending->request != nullptr && StillWaiting(pending))
                ZENTU_YIELD(nullptr);
            if (!ShowNotice(owner, pending))
                ZENTU_YIELD_BREAK();
        }
    }
    ZENTU_YIELD(nullptr);
    // After the notice shown, and at the ends that found nothing to show.
    SetShown(owner->busyPanel, false);
    ZENTU_ITERATOR_END();
}

// --- The own record ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestOwnRecord(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunOwnRecord(New_Game_PendingRequest_Int32(11)));
}

// The own record's ended request: its reply's text (the request disposed, the reply logged), or null with the
// failure shown (given up for its size or an error).
ManagedString* TakeOwnRecordReply(Controller* owner, Request* request, ReplyWait state)
{
    if (state == ReplyWait::TooLarge)
    {
        owner->ShowMessage(Text(kRecordFailedText));
        SetShown(owner->busyPanel, false);
        return nullptr;
    }
    if (ManagedString* error = request->error())
    {
        Log(kRecordErrorPrefix, error);
        Dispose(request);
        owner->ShowMessage(Text(kRecordFailedText));
        SetShown(owner->busyPanel, false);
        return nullptr;
    }
    ManagedString* reply = request->text();
    Dispose(request);
    Log(kRecordReplyPrefix, reply);
    return reply;
}

bool Game_OnlineMenuController_U3CRunOwnRecordU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunOwnRecordU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    ReplyWait state = ReplyWait::Running;
    ManagedString* reply = nullptr;
    ZENTU_ITERATOR(self);
    if (!owner->HasPlayerId())
    {
        Game::GameState::ShowSignInRequiredAlert();
        SetShown(owner->busyPanel, false);
        ZENTU_YIELD_BREAK();
    }
    owner->PlayClickSound();
    SetShown(owner->busyPanel, true);
    pending->url =
        Concat({owner->ServiceUrl(Text(kRecordPath)), Escape(ElementsOf<ManagedString*>(owner->serviceIds)[0]),
                Text(kPlayerParam), Escape(Game::GameCenterLink::PlayerId()), Text(kPlatformParam),
                Escape(owner->platformName)});
    pending->request = New_VornaEngine_WWW_String(pending->url);
    while ((state = PollReply(pending->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    if ((reply = TakeOwnRecordReply(owner, pending->request, state)) != nullptr)
        ZENTU_YIELD(StartCoroutineNamed(owner, kShareOwnRecordRoutine, AsObject(reply)));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_OnlineMenuController_U3CShareOwnRecordU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CShareOwnRecordU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    {
        ManagedString* rank = RecordRank(self->reply);
        if (rank == nullptr)
        {
            SetShown(owner->busyPanel, false);
            ZENTU_YIELD_BREAK();
        }
        // The share dialog's rank label only shows the rank: a menu without one still shares the record.
        if (Game::UILabel* label = ComponentIfAny<Game::UILabel>(FindChild(owner->shareDialog, kShareRankChild)))
            label->set_text(rank);
        self->reply = rank; // kept for the share text
        SetShown(owner->busyPanel, false);
    }
    ZENTU_YIELD(StartCoroutineNamed(owner, kCaptureRoutine, OnlineMenuNoticeBoxedInt(4)));
    {
        Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
        owner->shareText = Concat({Localized(kShareRecordKey), Text(kShareRecordJoin), self->reply,
                                   Text(kShareRecordJoin), state->GetLocalizedLink()});
        // Null for a menu without the confirmation panel: the record is then shared without asking.
        owner->shareConfirm = FindChild(owner->panelRoot, kShareConfirmChild);
        if (IsIos(owner))
        {
            ManagedString* picture = Call_System_Convert_ToBase64String_ByteArray(owner->shareImage->EncodeToPNG());
            SharingObject()->ShareTextWithPicture(owner->shareText, picture);
        }
        else if (owner->optionAvailable && owner->shareConfirm != nullptr)
            SetShown(owner->shareConfirm, true);
        else
            Game::AndroidServices::Share(Text(kShareTitle), owner->shareText, Text(""), Text(""));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- The share preview ---

bool Game_OnlineMenuController_U3COpenSharePreviewU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3COpenSharePreviewU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    owner->PlayClickSound();
    ZENTU_YIELD(StartCoroutineNamed(owner, kCaptureRoutine, OnlineMenuNoticeBoxedInt(self->kind)));
    {
        // Kind 3 is the wide panel; 1 and 2 the square one; any other kind finds no widget.
        GameObject* panel = self->kind == 3                        ? owner->optionPanelB
                            : (self->kind == 1 || self->kind == 2) ? owner->optionPanelA
                                                                   : nullptr;
        Game::TextureWidget* widget = zentu::gen::NotNull(
            Component<Game::TextureWidget>(ChildAt(zentu::gen::NotNull(panel), kPreviewPictureChild)));
        zentu::gen::NotNull(Component<Game::EntryTag>(ChildAt(panel, kShareButtonChild)))->kind = self->kind;
        const int32_t width = self->kind == 3 ? 850 : 460;
        if (self->kind != 3)
        {
            owner->ArrangeShareButtons();
            SetShown(owner->optionPanelA, true);
        }
        widget->set_height(460);
        widget->set_width(width);
        Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(
            widget, zentu::gen::Upcast<VornaEngine::Texture>(owner->shareImage));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
