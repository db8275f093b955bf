// Game.OnlineMenuController's list, post and reward-code operations: the top list revealed slot by slot,
// the gallery of pages with downloaded pictures, the refresh gate around a list fetch, the entry post with
// the screen capture, and reward codes redeemed through the service with an enciphered reply. The list
// keys, Game.ListKeyTable.
//
// Safety rules kept: a reward code submitted while one awaits its reply is not sent (a double tap cannot replace the
// awaited nonce); the reply's payload is deciphered with the signing key (AES-256-CBC; the default key is 32
// characters) and must name this player and the awaited code; an entry post without a screen capture stops before
// anything is sent, without an error, keeping the typed texts (a null picture field cannot be encoded); a gallery
// builds at most 64 pages. A sent post clears the form's two input labels.
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_list_post
{

using GameObject = VornaEngine::GameObject;
using Vector3 = VornaEngine::Vector3;

// Element i of an array (a null error for no array, an index error past its ends).
template <class Element>
Element CheckedElementAt(zentu::vm::ManagedArray* elements, int32_t i)
{
    zentu::gen::NotNull(elements);
    if (i < 0 || static_cast<uint32_t>(i) >= elements->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return ElementsOf<Element>(elements)[i];
}

Game::UILabel* ListPostLabelAt(zentu::vm::ManagedArray* labels, int32_t i)
{
    return CheckedElementAt<Game::UILabel*>(labels, i);
}

GameObject* ListPostObjectAt(zentu::vm::ManagedArray* objects, int32_t i)
{
    return CheckedElementAt<GameObject*>(objects, i);
}

// Entry i of the reply's list (an index error when there is none).
Json* ListPostEntryAt(Json* list, int32_t i)
{
    if (i < 0 || i >= list->Count())
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return zentu::gen::NotNull(Call_LitJson_JsonData_get_Item_Int32(list, i));
}

// The form's typed texts are the labels of its two input fields, found on first use.
Game::UILabel* FormLabel(Controller* self, int which)
{
    Game::UILabel*& label = which == 0 ? self->formLabelA : self->formLabelB;
    if (!Alive(label))
        label = zentu::gen::NotNull(
            Component<Game::UILabel>(ChildAt(ChildAt(self->formPanel, kFormInputs[which]), kFormInputLabel)));
    return label;
}

// The language set of the game's language: 1 and 2 for the first two names, 3 for the third and fourth,
// 4 for every other.
int32_t LanguageSet()
{
    ManagedString* language = Game::GameState::Language();
    for (int32_t i = 0; i < 4; ++i)
        if (SameText(language, Text(kLanguageNames[i])))
            return i < 2 ? i + 1 : 3;
    return 4;
}

// The list URL of the current set with that list key; every value escaped.
ManagedString* ListUrl(Controller* self, ManagedString* key)
{
    return Concat({self->ServiceUrl(Text(kListPath)), Escape(self->currentServiceId), Text(kListKeyParam), Escape(key),
                   Text(kListFormatParam)});
}

// A revealed row's link button (the first marker, when it is a message button) sends the entry's page on the
// service as the row's link (OpenRowLink opens it).
void SetRowLink(Controller* self, GameObject* marker, ManagedString* id)
{
    Game::ButtonMessage* button = ComponentIfAny<Game::ButtonMessage>(marker);
    if (button == nullptr)
        return;
    button->textArg = Concat(
        {self->ServiceUrl(Text(kEntryPagePath)), Escape(self->currentServiceId), Text(kEntryIdParam), Escape(id)});
}

// The rating text of a post: the fixed text for 200, else (rating - 90) as tenths with the separator.
ManagedString* RatingText(int32_t rating)
{
    if (rating == 200)
        return Text(kTopRatingText);
    const int32_t v = rating - 90;
    const auto whole = static_cast<int32_t>(static_cast<float>(v) * 0.1f);
    return Text(std::to_string(whole) + kRatingSeparator + std::to_string(v % 10) + kRatingSuffix);
}

// A gallery page's picture (null for none: the widget keeps its texture), its widget's size, and the page
// placed under the frame; then the next entry.
void PlacePage(Controller* owner, Game::ListProgress* progress, VornaEngine::Texture2D* texture)
{
    const int32_t i = progress->index;
    ElementsOf<ManagedObject*>(owner->pageTextures)[i] = AsObject(texture);
    Game::TextureWidget* widget = progress->picture;
    if (texture != nullptr)
        Call_Game_TextureWidget_set_mainTexture_VornaEngine_Texture(widget, texture);
    SetShown(widget->gameObject(), true);
    widget->set_depth(3);
    widget->set_width(843);
    widget->set_height(344);
    VornaEngine::Transform* placed = progress->page->transform();
    placed->set_parent(owner->listFrame->transform());
    placed->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    placed->set_localPosition(Vector3{0.0f, -21.0f, 0.0f});
    progress->index = i + 1;
}

// Starts a list fetch (the top list's or the gallery's) in the game's language set: the list of that set's
// key in `key`, with its time-out.
void StartListFetch(Controller* owner, Game::PendingRequest* pending, ManagedString* Controller::*key, float timeout)
{
    owner->SelectLanguageSet();
    StartWait(pending, ListUrl(owner, owner->*key), timeout, kListReplyLimit);
}

// One frame of a list fetch's wait (the top list's or the gallery's): Running while it runs; TimedOut when
// the time is up, the request disposed and the busy panel hidden; Ended otherwise (a reply, an error, or a
// reply given up for its size).
enum class ListFetch
{
    Running,
    TimedOut,
    Ended,
};
ListFetch WaitForListFetch(Controller* owner, Game::PendingRequest* pending)
{
    if (StillWaiting(pending))
        return ListFetch::Running;
    if (!pending->timedOut)
        return ListFetch::Ended;
    SetShown(owner->busyPanel, false);
    Call_VornaEngine_WWW_Dispose(pending->request);
    return ListFetch::TimedOut;
}

// What the top list's and the gallery's requests differ in: the key of the list, the time-out, the log
// prefixes, the routine that shows the reply and whether the request waits for it, whether a reply over the
// size limit is given up, and what an error hides.
struct ListRequest
{
    ManagedString* Controller::*key;
    float timeout;
    const char* errorPrefix;
    const char* replyPrefix;
    const char* showRoutine;
    bool waitsForShow;
    bool sizeLimited;
    void (*hideOnError)(Controller* owner);
};
const ListRequest kTopListRequest{&Controller::currentPairFirst,
                                  4.0f,
                                  kTopListErrorPrefix,
                                  kTopListReplyPrefix,
                                  kShowTopListRoutine,
                                  false,
                                  false,
                                  [](Controller* owner) { SetShown(owner->listPanel, false); }};
const ListRequest kGalleryRequest{&Controller::currentPairSecond,
                                  6.0f,
                                  kGalleryErrorPrefix,
                                  kGalleryReplyPrefix,
                                  kShowGalleryRoutine,
                                  true,
                                  true,
                                  [](Controller* owner)
                                  {
                                      SetShown(owner->listFrame, false);
                                      SetShown(owner->busyPanel, false);
                                  }};

// Whether an ended fetch failed (an error, or for a size-limited list a reply given up for its size): the
// error logged and the request's panels hidden.
bool ListFetchFailed(Controller* owner, Game::PendingRequest* pending, const ListRequest& list)
{
    const bool tooLarge = list.sizeLimited && pending->tooLarge;
    ManagedString* error = tooLarge ? nullptr : pending->request->error();
    if (!tooLarge && error == nullptr)
        return false;
    if (error != nullptr)
        Log(list.errorPrefix, error);
    list.hideOnError(owner);
    return true;
}

// The reply logged and its showing routine started.
VornaEngine::Coroutine* ShowListReply(Controller* owner, Game::PendingRequest* pending, const ListRequest& list)
{
    ManagedString* reply = pending->request->text();
    Log(list.replyPrefix, reply);
    return StartCoroutineNamed(owner, list.showRoutine, AsObject(reply));
}

// A list request (the top list's or the gallery's): the fetch started, a frame at a time until it ends; a
// time-out ends it, an error or a reply given up waits a frame; a reply starts its showing routine (waited
// for where the request says so) and waits a frame.
template <typename Iterator>
bool RunListRequest(Iterator* self, const ListRequest& list)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    ListFetch fetch = ListFetch::Running;
    ZENTU_ITERATOR(self);
    StartListFetch(owner, pending, list.key, list.timeout);
    while ((fetch = WaitForListFetch(owner, pending)) == ListFetch::Running)
        ZENTU_YIELD(nullptr);
    if (fetch == ListFetch::TimedOut)
        ZENTU_YIELD_BREAK();
    if (!ListFetchFailed(owner, pending, list))
    {
        if (list.waitsForShow)
            ZENTU_YIELD(ShowListReply(owner, pending, list));
        else
            ShowListReply(owner, pending, list);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The progress of showing a list reply (an absent reply reads as an empty text).
Game::ListProgress* ListProgressOf(ManagedString* reply)
{
    Game::ListProgress* progress = New_Game_ListProgress();
    progress->reply = Call_LitJson_JsonMapper_ToObject_String(reply != nullptr ? reply : Text(""));
    return progress;
}

// The gallery's start: the reply's list (up to a gallery's pages), the page arrays sized for it, the frame and
// its empty note shown; false when the reply holds no list.
bool StartGallery(Controller* owner, Game::ListProgress* progress)
{
    Json* reply = zentu::gen::NotNull(progress->reply);
    const bool hasList = reply->ContainsKey(Text(kListMember));
    progress->list = hasList ? Member(reply, kListMember) : nullptr;
    progress->count = hasList ? progress->list->Count() : 0;
    // A page per entry, up to what a gallery can show.
    if (progress->count > kGalleryPageLimit)
        progress->count = kGalleryPageLimit;
    owner->pages = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject),
        static_cast<uint32_t>(progress->count));
    owner->pageTextures = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), static_cast<uint32_t>(progress->count));
    if (!hasList)
        return false;
    SetShown(owner->listFrame, true);
    // The gallery's note for a list with no entry, when it has one.
    if (GameObject* empty = FindChild(owner->listFrame, kListEmptyChild))
        SetShown(empty, progress->count == 0);
    progress->index = 0;
    return true;
}
// The next page made from its entry (name, score, tag) and its picture's request sent; false when the
// picture's address is not the server's (the page is placed without one).
bool StartGalleryPage(Controller* owner, Game::ListProgress* progress)
{
    const int32_t i = progress->index;
    Json* entry = ListPostEntryAt(progress->list, i);
    auto* page = game::Cast<GameObject>(
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            zentu::gen::Upcast<VornaEngine::Object>(zentu::gen::NotNull(owner->pageTemplate)),
            Vector3{0.0f, 0.0f, 0.0f}, VornaEngine::Quaternion::identity()));
    ElementsOf<GameObject*>(owner->pages)[i] = page;
    progress->page = page;
    Game::UILabel* name = zentu::gen::NotNull(Component<Game::UILabel>(ChildAt(page, kPageNameChild)));
    Game::UILabel* score = zentu::gen::NotNull(Component<Game::UILabel>(ChildAt(page, kPageScoreChild)));
    GameObject* pictureObject = ChildAt(page, kPagePictureChild);
    Game::EntryTag* tag = zentu::gen::NotNull(Component<Game::EntryTag>(ChildAt(page, kPageTagChild)));
    SetLabelText(name, MemberText(entry, kEntryNameMember));
    SetLabelText(score, MemberText(entry, kEntryScoreMember));
    tag->entryId = MemberText(entry, kEntryIdMember);
    progress->picture = zentu::gen::NotNull(Component<Game::TextureWidget>(pictureObject));
    ManagedString* address = MemberText(Member(entry, kEntryPictureMember), kPictureAddressMember);
    // Only the server's own pictures are fetched; another address leaves the page without one.
    if (!Game::OnlineMenuController::IsServerLink(address))
    {
        Log(Text(kRefusedLinkPrefix));
        progress->request = nullptr;
        PlacePage(owner, progress, nullptr);
        return false;
    }
    progress->request = New_VornaEngine_WWW_String(address);
    return true;
}
// The picture of a page whose request ended (none unless it is done); the request is disposed whatever the
// texture read does.
VornaEngine::Texture2D* GalleryPagePicture(Game::ListProgress* progress, ReplyWait state)
{
    VornaEngine::Texture2D* texture = nullptr;
    if (state == ReplyWait::Done)
    {
        try
        {
            texture = progress->request->texture();
        }
        catch (...)
        {
            Call_VornaEngine_WWW_Dispose(progress->request);
            throw;
        }
        Call_VornaEngine_WWW_Dispose(progress->request);
    }
    return texture;
}

} // namespace online_list_post

using namespace online_list_post;

// --- The list keys ---

ManagedString* Game_ListKeyTable_GetListKey_Int32_String(int32_t language_, ManagedString* kind_, const ZentuMethod*)
{
    for (const char* kind : kListKindTexts)
        if (language_ >= 1 && language_ <= 4 && SameText(kind_, Text(kind)))
            return Text(std::string(kListKeyPrefixes[language_ - 1]) + kind);
    Call_VornaEngine_Debug_LogError_Object(AsObject(Concat(
        {Text(kMissingListKeyText), Text(std::to_string(language_) + " "), kind_ != nullptr ? kind_ : Text("")})));
    return Text(kDefaultListKey);
}

void Game_ListProgress_ctor(Game::ListProgress*, const ZentuMethod*) {}

// --- The refresh gate ---

bool Game_OnlineMenuController_U3CListRefreshGateU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CListRefreshGateU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ZENTU_ITERATOR(self);
    if (VornaEngine::Application::internetReachability() == 0)
    {
        owner->ShowMessage(Text(kListNoConnectionText));
        ZENTU_YIELD_BREAK();
    }
    SetLocalPosition(owner->listPanel, Vector3{0.0f, 1200.0f, 0.0f});
    SetLocalPosition(owner->listFrame, Vector3{0.0f, 1200.0f, 0.0f});
    SetShown(owner->busyPanel, true);
    ZENTU_YIELD(StartCoroutineNamed(owner, kListFetchRoutine, nullptr));
    SetLocalPosition(owner->listPanel, Vector3{0.0f, 0.0f, 0.0f});
    SetShown(owner->busyPanel, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- The top list ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestTopList(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunTopList(New_Game_PendingRequest_Int32(20)));
}

bool Game_OnlineMenuController_U3CRunTopListU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunTopListU3Ec_Iterator_t* self, const ZentuMethod*)
{
    return RunListRequest(self, kTopListRequest);
}

zentu::vm::ManagedObject* Game_OnlineMenuController_ShowTopList_String(Controller* self, ManagedString* reply_,
                                                                       const ZentuMethod*)
{
    return AsObject(self->RunShowTopList(ListProgressOf(reply_)));
}

// The top list's reply read into the window: its slots cleared, the count and the first entry's row set;
// false when it has no list or nothing to reveal.
bool StartTopListShow(Controller* owner, Game::ListProgress* progress)
{
    Json* reply = zentu::gen::NotNull(progress->reply);
    if (!reply->ContainsKey(Text(kListMember)))
        return false;
    progress->list = Member(reply, kListMember);
    SetShown(owner->listPanel, true);
    const int32_t slots = static_cast<int32_t>(zentu::gen::NotNull(owner->slotLabelsA)->length);
    for (int32_t i = 0; i < slots; ++i)
    {
        Call_Game_Widget_set_alpha_Single(zentu::gen::NotNull(ListPostLabelAt(owner->slotLabelsA, i)), 0.0f);
        Call_Game_Widget_set_alpha_Single(zentu::gen::NotNull(ListPostLabelAt(owner->slotLabelsB, i)), 0.0f);
        SetShown(ListPostObjectAt(owner->slotMarksA, i), false);
        SetShown(ListPostObjectAt(owner->slotMarksB, i), false);
    }
    progress->count = Member(reply, kCountMember)->GetInt();
    // The window's note for a ranking with nothing to reveal, when it has one.
    if (GameObject* empty = FindChild(owner->listPanel, kListEmptyChild))
        SetShown(empty, progress->count < 1);
    // An empty ranking (no entries, a count of none) shows its window with no row; it used to end with
    // IndexOutOfRangeException at the first entry. A count of entries the list does not hold still does.
    if (progress->count < 1 && progress->list->Count() == 0)
        return false;
    Json* first = ListPostEntryAt(progress->list, 0);
    SetLabelText(ListPostLabelAt(owner->slotLabelsA, 0), MemberText(first, kEntryNameMember));
    SetLabelText(ListPostLabelAt(owner->slotLabelsB, 0), MemberText(first, kEntryScoreMember));
    progress->index = 0;
    return true;
}

// The next entry revealed into its slot (from the bottom one up); false when none is left, or when this was
// the last.
bool RevealNextTopListEntry(Controller* owner, Game::ListProgress* progress)
{
    const int32_t shown = progress->count < 3 ? progress->count : 3;
    if (progress->index >= shown)
        return false;
    const int32_t k = progress->index;
    const int32_t slot = shown - 1 - k;
    Json* entry = ListPostEntryAt(progress->list, k);
    SetLabelText(ListPostLabelAt(owner->slotLabelsA, slot), MemberText(entry, kEntryNameMember));
    SetLabelText(ListPostLabelAt(owner->slotLabelsB, slot), MemberText(entry, kEntryScoreMember));
    SetShown(ListPostObjectAt(owner->slotMarksA, slot), true);
    SetShown(ListPostObjectAt(owner->slotMarksB, slot), true);
    ManagedString* id = MemberText(entry, kEntryIdMember);
    zentu::gen::NotNull(Component<Game::EntryTag>(ListPostObjectAt(owner->slotMarksB, slot)))->entryId = id;
    SetRowLink(owner, ListPostObjectAt(owner->slotMarksA, slot), id);
    owner->FadeInSlot(slot);
    progress->index = k + 1;
    return progress->index < shown;
}

bool Game_OnlineMenuController_U3CRunShowTopListU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunShowTopListU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::ListProgress* progress = self->progress;
    ZENTU_ITERATOR(self);
    if (!StartTopListShow(owner, progress))
        ZENTU_YIELD_BREAK();
    while (RevealNextTopListEntry(owner, progress))
        ZENTU_YIELD(AsObject(New_VornaEngine_WaitForSeconds_Single(0.8f)));
    ZENTU_ITERATOR_END();
}

void Game_OnlineMenuController_FadeInSlot_Int32(Controller* self, int32_t slot_, const ZentuMethod*)
{
    for (zentu::vm::ManagedArray* labels : {self->slotLabelsA, self->slotLabelsB})
        Game::TweenAlpha::Begin(ListPostLabelAt(labels, slot_)->gameObject(), 0.6f, 1.0f);
}

// --- The gallery ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RequestGallery(Controller* self, const ZentuMethod*)
{
    return AsObject(self->RunGallery(New_Game_PendingRequest_Int32(21)));
}

bool Game_OnlineMenuController_U3CRunGalleryU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunGalleryU3Ec_Iterator_t* self, const ZentuMethod*)
{
    return RunListRequest(self, kGalleryRequest);
}

zentu::vm::ManagedObject* Game_OnlineMenuController_ShowGallery_String(Controller* self, ManagedString* reply_,
                                                                       const ZentuMethod*)
{
    return AsObject(self->RunShowGallery(ListProgressOf(reply_)));
}

bool Game_OnlineMenuController_U3CRunShowGalleryU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunShowGalleryU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::ListProgress* progress = self->progress;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    if (!StartGallery(owner, progress))
        ZENTU_YIELD_BREAK();
    while (progress->index < progress->count)
    {
        if (!StartGalleryPage(owner, progress))
        {
            ZENTU_YIELD(nullptr);
            continue;
        }
        while ((state = PollReply(progress->request, kPictureLimit)) == ReplyWait::Running)
            ZENTU_YIELD(nullptr);
        PlacePage(owner, progress, GalleryPagePicture(progress, state));
    }
    if (progress->count > 0)
        SetShown(ElementsOf<GameObject*>(owner->pages)[0], true);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// --- The entry post ---

bool Game_OnlineMenuController_U3CPostEntryU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CPostEntryU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    if (self->m_State != 0)
        return zentu::gen::Finish(self);
    owner->PlayClickSound();
    // Without a capture there is no picture to post: nothing is sent, and the busy panel is not shown (it
    // would stay up with nothing to take it down); the typed texts stay in the form.
    if (owner->shareImageData == nullptr)
        return zentu::gen::Finish(self);
    Game::UILabel* labelA = FormLabel(owner, 0);
    Game::UILabel* labelB = FormLabel(owner, 1);
    ManagedString* name = labelA->text();
    ManagedString* comment = labelB->text();
    const int32_t set = LanguageSet();
    ManagedString* serviceId = ElementsOf<ManagedString*>(zentu::gen::NotNull(owner->serviceIds))[set - 1];
    ManagedString* kind = Text("");
    ManagedString* listKind = Text("");
    if (owner->formTargetId >= 1 && owner->formTargetId <= 3)
    {
        kind = Text(kKindTexts[owner->formTargetId == 1 ? 0 : 1]);
        listKind = Text(kListKindTexts[owner->formTargetId - 1]);
    }
    if (owner->formTargetId == 3 && !Game::GameState::FlagA() && !Game::GameState::FlagC())
    {
        ManagedString* grade = Text("");
        if (owner->postGrade >= 1 && owner->postGrade <= 3)
            grade = Text(kGradeTexts[owner->postGrade - 1]);
        comment = Concat({grade, RatingText(owner->postRating), comment != nullptr ? comment : Text("")});
    }
    ManagedString* listKey = Game::ListKeyTable::GetListKey(set, listKind);
    ManagedString* url =
        Concat({owner->ServiceUrl(Text(kPostPath)), Escape(serviceId), Text(kPostListParam), Escape(listKey)});
    SetShown(owner->busyPanel, true);
    StringTable* fields = New_System_Collections_Generic_Dictionary_2_String_String();
    auto add = [fields](const char* field, ManagedString* value)
    { Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(fields, Text(field), value); };
    ManagedString* owned = Game::GameState::TextA();
    ManagedString* escapedComment = Escape(zentu::gen::NotNull(comment));
    add(kOwnerField, owned);
    add(kEntryNameMember, name);
    add(kCommentField, escapedComment);
    add(kNoticePictureKey, owner->shareImageData);
    add(kKindField, kind);
    // Signed over every field with a nonce and the time, after the fields above.
    ManagedString* nonce = Game::OnlineMenuController::MakeNonce();
    ManagedString* stamp = Game::OnlineMenuController::MakeStamp();
    add(kNonceField, nonce);
    add(kStampField, stamp);
    add(kSignatureField, SignedFields(owner, {Text(kSignPost), serviceId, listKey, owned, name, escapedComment,
                                              owner->shareImageData, kind, nonce, stamp}));
    owner->PostEntryForm(url, fields);
    owner->postGrade = 0;
    SetLabelText(labelA, Text(""));
    SetLabelText(labelB, Text(""));
    return zentu::gen::Yield(self, 1, nullptr);
}

VornaEngine::WWW* Game_OnlineMenuController_PostEntryForm_String_System_Collections_Generic_Dictionary_2_String_String(
    Controller* self, ManagedString* url_, StringTable* fields_, const ZentuMethod*)
{
    VornaEngine::WWW* request = self->StartPost(url_, fields_);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->WaitPostReply(request));
    return request;
}

bool Game_OnlineMenuController_U3CWaitPostReplyU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CWaitPostReplyU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    while ((state = PollReply(self->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    {
        const char* key = kPostDoneKey;
        if (state == ReplyWait::TooLarge)
            key = kPostFailedKey;
        else if (ManagedString* error = self->request->error())
        {
            Log(kPostErrorPrefix, error);
            key = kPostFailedKey;
        }
        else
            Log(kPostReplyPrefix, self->request->text());
        owner->ShowMessage(Localized(key));
        SetShown(owner->busyPanel, false);
        SetShown(owner->formPanel, false);
    }
    ZENTU_ITERATOR_END();
}

// --- Reward codes through the service ---

zentu::vm::ManagedObject* Game_OnlineMenuController_RedeemRewardCode_String(Controller* self, ManagedString* code_,
                                                                            const ZentuMethod*)
{
    return AsObject(self->RunRewardCode(New_Game_PendingRequest_Int32(22), code_));
}

// A reward code's request started, signed over the raw values with a nonce; false for a local test id (the
// reward shown at once) or while another code awaits its reply.
bool StartRewardCode(Controller* owner, Game::PendingRequest* pending, ManagedString* requested)
{
    owner->PlayClickSound();
    SetShown(owner->busyPanel, true);
    ManagedString* code = zentu::gen::NotNull(requested);
    ManagedString* id = Escape(zentu::gen::NotNull(Game::GameCenterLink::PlayerId()));
    ManagedString* name = Escape(zentu::gen::NotNull(Game::GameCenterLink::PlayerName()));
    if (SameText(id, Text(kLocalRedeemIds[0])) || SameText(id, Text(kLocalRedeemIds[1])))
    {
        ShowRedeemedRewardCode(owner, code);
        return false;
    }
    // One request at a time: a second submit (a double tap) while one awaits its reply sends nothing, or
    // its nonce would replace the first one's and the first, granting reply would be refused.
    if (!IsNullOrEmpty(owner->pendingRewardNonce))
    {
        Log(Text(kRewardCodeWaitingText));
        return false;
    }
    // It grants: signed over the raw values with a nonce and the time, which follow the other parameters.
    ManagedString* service = ElementsOf<ManagedString*>(zentu::gen::NotNull(owner->serviceIds))[0];
    pending->nonce = Game::OnlineMenuController::MakeNonce();
    pending->stamp = Game::OnlineMenuController::MakeStamp();
    pending->signature =
        SignedFields(owner, {Text(kSignRewardCode), service, code, Game::GameCenterLink::PlayerId(),
                             Game::GameCenterLink::PlayerName(), owner->platformName, pending->nonce, pending->stamp});
    pending->url = Concat({owner->ServiceUrl(Text(kRewardCodePath)), Escape(service), Text(kCodeParam), Escape(code),
                           Text(kPlayerParam), id, Text(kNameParam), name, Text(kPlatformParam),
                           Escape(owner->platformName), Text(kNonceParam), pending->nonce, Text(kSignatureParam),
                           Escape(pending->signature), Text(kStampParam), pending->stamp});
    owner->pendingRewardCode = code;
    owner->pendingRewardNonce = pending->nonce;
    pending->request = New_VornaEngine_WWW_String(pending->url);
    return true;
}

// The reply's text, logged after the prefix.
ManagedString* LoggedReply(Request* request, const char* prefix)
{
    ManagedString* reply = request->text();
    Log(prefix, reply);
    return reply;
}

bool Game_OnlineMenuController_U3CRunRewardCodeU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3CRunRewardCodeU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    Game::PendingRequest* pending = self->pending;
    ReplyWait state = ReplyWait::Running;
    ZENTU_ITERATOR(self);
    if (!StartRewardCode(owner, pending, self->code))
        ZENTU_YIELD_BREAK();
    while ((state = PollReply(pending->request, kReplyLimit)) == ReplyWait::Running)
        ZENTU_YIELD(nullptr);
    if (state == ReplyWait::TooLarge || pending->request->error() != nullptr)
    {
        owner->pendingRewardCode = nullptr;
        owner->pendingRewardNonce = nullptr;
        owner->ShowMessage(Text(kRewardCodeFailedText));
        SetShown(owner->busyPanel, false);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    ZENTU_YIELD(StartCoroutineNamed(owner, kRewardCodeReplyRoutine,
                                    AsObject(LoggedReply(pending->request, kRewardCodeReplyPrefix))));
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The record is "status|code|player|serial|reward code". A success applies the reward only when it answers
// the request awaiting its reply: for that code and this player, with the service's signature over the
// record and the request's nonce, and a serial not applied before. A replayed, foreign or forged reply
// grants nothing.
bool Game_OnlineMenuController_U3COnRewardCodeReplyU3Ec_Iterator_MoveNext(
    Game_OnlineMenuController_U3COnRewardCodeReplyU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Controller* owner = self->m_This;
    if (self->m_State != 0)
        return zentu::gen::Finish(self);
    SetShown(owner->busyPanel, false);
    // The awaited request is answered, whatever the reply holds (a damaged one raises below).
    ManagedString* expected = owner->pendingRewardCode;
    ManagedString* nonce = owner->pendingRewardNonce;
    owner->pendingRewardCode = nullptr;
    owner->pendingRewardNonce = nullptr;
    Json* parsed = Call_LitJson_JsonMapper_ToObject_String(zentu::gen::NotNull(self->reply));
    if (parsed == nullptr)
    {
        SetShown(owner->busyPanel, false);
        return zentu::gen::Finish(self);
    }
    ManagedString* signature = ReplySignature(parsed);
    ManagedString* payload = Member(parsed, kPayloadMember)->GetString();
    ManagedString* plain = Call_Game_TextCipher_DecryptBase64_String_String(payload, owner->signingKey);
    Log(kRewardCodePlainPrefix, plain);
    zentu::vm::ManagedArray* separators =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), 1);
    ElementsOf<uint16_t>(separators)[0] = static_cast<uint16_t>(kRecordSeparator);
    zentu::vm::ManagedArray* fields =
        Call_System_String_Split_CharArray(reinterpret_cast<System::String*>(zentu::gen::NotNull(plain)), separators);
    ManagedString** field = ElementsOf<ManagedString*>(fields);
    ManagedString* status = field[0];
    if (SameText(status, Text(kSuccessText)))
    {
        if (fields->length < 5)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
        ManagedString* player = Game::GameCenterLink::PlayerId();
        const bool answers =
            expected != nullptr && nonce != nullptr && signature != nullptr && fields->length == 5 &&
            SameText(field[1], expected) && SameText(field[2], player != nullptr ? player : Text("")) &&
            SameText(signature,
                     SignedFields(owner, {Text(kSignRewardCodeReply),
                                          ElementsOf<ManagedString*>(zentu::gen::NotNull(owner->serviceIds))[0],
                                          field[0], field[1], field[2], field[3], field[4], nonce}));
        if (!answers)
            Log(Text(kUnverifiedReplyText));
        if (!answers || !Game::OnlineMenuController::RecordApplied(
                            Concat({Text(kAppliedRewardCodePrefix), field[1], Text(":"), field[3]})))
        {
            owner->ShowMessage(Localized(kRefusalKeys[0]));
            return zentu::gen::Yield(self, 1, nullptr);
        }
        ShowRedeemedRewardCode(owner, field[4]);
        Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(MenuScreen()), Text(kRefreshMessage));
    }
    else if (SameText(status, Text(kRefusalTexts[0])))
        owner->ShowMessage(Localized(kRefusalKeys[0]));
    else if (SameText(status, Text(kRefusalTexts[1])))
        owner->ShowMessage(Localized(kRefusalKeys[1]));
    else
        owner->ShowMessage(Concat({status, Text(kStatusSeparator), Localized(kGenericFailureKey)}));
    return zentu::gen::Yield(self, 1, nullptr);
}
