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

using GameObject = VornaEngine_GameObject_t;

constexpr const char* kNoticeDamagedText = "Notice reply unreadable: no notice shown";

void Dispose(Request* request) { Call_VornaEngine_WWW_Dispose(request); }

bool IsIos(Controller* self) { return SameText(self->platformName, Text(kPlatformText)); }

ManagedObject* OnlineMenuNoticeBoxedInt(int32_t value)
{
    return zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &value);
}

Game_NativeSharing_t* SharingObject()
{
    if (Game_NativeSharing_t* shared = Call_Game_NativeSharing_get_Shared(); Alive(shared))
        return shared;
    GameObject* holder = New_VornaEngine_GameObject_String(Text(kSharingObjectName));
    return AddComponent<Game_NativeSharing_t>(holder);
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
        if (record == nullptr || !Call_LitJson_JsonData_get_IsObject(record) ||
            !Call_LitJson_JsonData_ContainsKey_String(record, Text(kRecordRankKey)))
            return nullptr;
        Json* rank = Call_LitJson_JsonData_get_Item_String(record, Text(kRecordRankKey));
        return rank == nullptr ? nullptr : CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(rank));
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        return nullptr;
    }
}

} // namespace online_menu_notice

using namespace online_menu_notice;

void Game_EntryTag_ctor(Game_EntryTag_t* self, const ZentuMethod*)
{
    self->entryId = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// --- The notice ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestNotice(Controller* self, const ZentuMethod*)
{
    return AsObject(
        Call_Game_OnlineMenuController_RunNotice_Game_PendingRequest(self, New_Game_PendingRequest_Int32(10)));
}

bool Game_OnlineMenuController_U3CRunNoticeU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunNoticeU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game_PendingRequest_t* pending = self->pending;
    switch (self->m_State)
    {
    case 0:
    {
        SetShown(owner->busyPanel, true);
        ManagedString* code = Call_Game_OnlineMenuController_GetLanguageCode(owner);
        Log(kNoticeLanguagePrefix, code);
        StartWait(pending,
                  Concat({Call_Game_OnlineMenuController_ServiceUrl_String(owner, Text(kNoticePath)),
                          Escape(ElementsOf<ManagedString*>(owner->serviceIds)[0]), Text(kPlatformParam),
                          Escape(owner->platformName), Text(kLanguageParam), Escape(code)}),
                  kNoticeTimeoutSeconds, kReplyLimit);
        [[fallthrough]];
    }
    case 1:
    {
        if (StillWaiting(pending))
            return zentu::gen::Yield(self, 1, nullptr);
        if (pending->timedOut)
        {
            SetShown(owner->busyPanel, false);
            Dispose(pending->request);
            return zentu::gen::Finish(self);
        }
        if (pending->tooLarge)
            return zentu::gen::Yield(self, 5, nullptr);
        ManagedString* error = Call_VornaEngine_WWW_get_error(pending->request);
        ManagedString* reply = error == nullptr ? Call_VornaEngine_WWW_get_text(pending->request) : Text("");
        Log(kNoticeReplyPrefix, reply);
        Dispose(pending->request);
        if (error != nullptr || IsNullOrEmpty(reply))
            return zentu::gen::Yield(self, 5, nullptr);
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
            return zentu::gen::Yield(self, 5, nullptr);
        }
        owner->noticeJson = notice;
        // Only the server's own addresses are followed: another link is not kept, another picture not
        // fetched (the notice shows without it).
        const bool linkAllowed = Call_Game_OnlineMenuController_IsServerLink_String(link);
        const bool pictureAllowed = Call_Game_OnlineMenuController_IsServerLink_String(picture);
        if (!linkAllowed || !pictureAllowed)
            Log(Text(kRefusedLinkPrefix));
        owner->noticeUrl = linkAllowed ? link : Text("");
        pending->playerId = pictureAllowed ? picture : nullptr; // the picture's address, kept for the next steps
        Call_Game_GameCenterLink_CheckUrl_String(appLink);
        return zentu::gen::Yield(self, 2, AsObject(New_VornaEngine_WaitForSeconds_Single(kAppCheckWait)));
    }
    case 2:
        if (Statics_Game_GameCenterLink()->UrlAvailable)
            return zentu::gen::Yield(self, 5, nullptr);
        if (pending->playerId == nullptr)
            pending->request = nullptr;
        else
            StartWait(pending, pending->playerId, kNoticePictureTimeoutSeconds, kPictureLimit);
        [[fallthrough]];
    case 3:
    {
        if (pending->request != nullptr && StillWaiting(pending))
            return zentu::gen::Yield(self, 3, nullptr);
        Game_TextureWidget_t* widget =
            zentu::gen::NotNull(Component<Game_TextureWidget_t>(ChildAt(owner->noticePanel, kNoticePictureChild)));
        GameObject* widgetObject = Call_VornaEngine_Component_get_gameObject(widget);
        if (pending->request != nullptr && pending->timedOut)
        {
            SetShown(owner->busyPanel, false);
            Dispose(pending->request);
            SetShown(widgetObject, false);
            return zentu::gen::Finish(self);
        }
        VornaEngine_Texture2D_t* texture = nullptr;
        if (pending->request != nullptr && !pending->tooLarge)
        {
            texture = Call_VornaEngine_WWW_get_texture(pending->request);
            Dispose(pending->request);
        }
        if (texture != nullptr)
            Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(
                widget, reinterpret_cast<VornaEngine_Texture_t*>(texture));
        else
            SetShown(widgetObject, false);
        Call_Game_Widget_set_depth_Int32(widget, 3);
        Call_Game_Widget_set_width_Int32(widget, 890);
        Call_Game_Widget_set_height_Int32(widget, 475);
        SetShown(owner->noticePanel, true);
        SetShown(owner->busyPanel, false);
        return zentu::gen::Yield(self, 5, nullptr);
    }
    default:
        // The ends that found nothing to show (state 5).
        SetShown(owner->busyPanel, false);
        return zentu::gen::Finish(self);
    }
}

// --- The own record ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestOwnRecord(Controller* self, const ZentuMethod*)
{
    return AsObject(
        Call_Game_OnlineMenuController_RunOwnRecord_Game_PendingRequest(self, New_Game_PendingRequest_Int32(11)));
}

bool Game_OnlineMenuController_U3CRunOwnRecordU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunOwnRecordU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game_PendingRequest_t* pending = self->pending;
    switch (self->m_State)
    {
    case 0:
        if (!Call_Game_OnlineMenuController_HasPlayerId(owner))
        {
            Call_Game_GameState_ShowSignInRequiredAlert();
            SetShown(owner->busyPanel, false);
            return zentu::gen::Finish(self);
        }
        Call_Game_OnlineMenuController_PlayClickSound(owner);
        SetShown(owner->busyPanel, true);
        pending->url = Concat({Call_Game_OnlineMenuController_ServiceUrl_String(owner, Text(kRecordPath)),
                               Escape(ElementsOf<ManagedString*>(owner->serviceIds)[0]), Text(kPlayerParam),
                               Escape(Call_Game_GameCenterLink_get_PlayerId()), Text(kPlatformParam),
                               Escape(owner->platformName)});
        pending->request = New_VornaEngine_WWW_String(pending->url);
        [[fallthrough]];
    case 1:
    {
        Request* request = pending->request;
        const ReplyWait state = PollReply(request, kReplyLimit);
        if (state == ReplyWait::Running)
            return zentu::gen::Yield(self, 1, nullptr);
        if (state == ReplyWait::TooLarge)
        {
            Call_Game_OnlineMenuController_ShowMessage_String(owner, Text(kRecordFailedText));
            SetShown(owner->busyPanel, false);
            return zentu::gen::Yield(self, 3, nullptr);
        }
        if (ManagedString* error = Call_VornaEngine_WWW_get_error(request))
        {
            Log(kRecordErrorPrefix, error);
            Dispose(request);
            Call_Game_OnlineMenuController_ShowMessage_String(owner, Text(kRecordFailedText));
            SetShown(owner->busyPanel, false);
            return zentu::gen::Yield(self, 3, nullptr);
        }
        ManagedString* reply = Call_VornaEngine_WWW_get_text(request);
        Dispose(request);
        Log(kRecordReplyPrefix, reply);
        return zentu::gen::Yield(self, 2, StartCoroutineNamed(owner, kShareOwnRecordRoutine, AsObject(reply)));
    }
    case 2:
        return zentu::gen::Yield(self, 3, nullptr);
    default:
        return zentu::gen::Finish(self);
    }
}

bool Game_OnlineMenuController_U3CShareOwnRecordU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CShareOwnRecordU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    switch (self->m_State)
    {
    case 0:
    {
        ManagedString* rank = RecordRank(self->reply);
        if (rank == nullptr)
        {
            SetShown(owner->busyPanel, false);
            return zentu::gen::Finish(self);
        }
        // The share dialog's rank label only shows the rank: a menu without one still shares the record.
        if (Game_UILabel_t* label = ComponentIfAny<Game_UILabel_t>(FindChild(owner->shareDialog, kShareRankChild)))
            Call_Game_UILabel_set_text_String(label, rank);
        self->reply = rank; // kept for the share text
        SetShown(owner->busyPanel, false);
        return zentu::gen::Yield(self, 1, StartCoroutineNamed(owner, kCaptureRoutine, OnlineMenuNoticeBoxedInt(4)));
    }
    case 1:
    {
        Game_GameState_t* state = zentu::gen::NotNull(Call_Game_GameState_get_Instance());
        owner->shareText = Concat({Localized(kShareRecordKey), Text(kShareRecordJoin), self->reply,
                                   Text(kShareRecordJoin), Call_Game_GameState_GetLocalizedLink(state)});
        // Null for a menu without the confirmation panel: the record is then shared without asking.
        owner->shareConfirm = FindChild(owner->panelRoot, kShareConfirmChild);
        if (IsIos(owner))
        {
            ManagedString* picture = Call_System_Convert_ToBase64String_ByteArray(
                Call_VornaEngine_Texture2D_EncodeToPNG(zentu::gen::NotNull(owner->shareImage)));
            Call_Game_NativeSharing_ShareTextWithPicture_String_String(SharingObject(), owner->shareText, picture);
        }
        else if (owner->optionAvailable && owner->shareConfirm != nullptr)
            SetShown(owner->shareConfirm, true);
        else
            Call_Game_AndroidServices_Share_String_String_String_String(Text(kShareTitle), owner->shareText, Text(""),
                                                                        Text(""));
        return zentu::gen::Yield(self, 2, nullptr);
    }
    default:
        return zentu::gen::Finish(self);
    }
}

// --- The share preview ---

bool Game_OnlineMenuController_U3COpenSharePreviewU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3COpenSharePreviewU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    switch (self->m_State)
    {
    case 0:
        Call_Game_OnlineMenuController_PlayClickSound(owner);
        return zentu::gen::Yield(self, 1,
                                 StartCoroutineNamed(owner, kCaptureRoutine, OnlineMenuNoticeBoxedInt(self->kind)));
    case 1:
    {
        // Kind 3 is the wide panel; 1 and 2 the square one; any other kind finds no widget.
        GameObject* panel = self->kind == 3                        ? owner->optionPanelB
                            : (self->kind == 1 || self->kind == 2) ? owner->optionPanelA
                                                                   : nullptr;
        Game_TextureWidget_t* widget = zentu::gen::NotNull(
            Component<Game_TextureWidget_t>(ChildAt(zentu::gen::NotNull(panel), kPreviewPictureChild)));
        zentu::gen::NotNull(Component<Game_EntryTag_t>(ChildAt(panel, kShareButtonChild)))->kind = self->kind;
        const int32_t width = self->kind == 3 ? 850 : 460;
        if (self->kind != 3)
        {
            Call_Game_OnlineMenuController_ArrangeShareButtons(owner);
            SetShown(owner->optionPanelA, true);
        }
        Call_Game_Widget_set_height_Int32(widget, 460);
        Call_Game_Widget_set_width_Int32(widget, width);
        Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(
            widget, reinterpret_cast<VornaEngine_Texture_t*>(owner->shareImage));
        return zentu::gen::Yield(self, 2, nullptr);
    }
    default:
        return zentu::gen::Finish(self);
    }
}
