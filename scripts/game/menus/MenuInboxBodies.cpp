// The hub menu's inbox: the rewards the game's web service sent the player (the web client's list of
// server entries, kept in the game state), one entry per record with its title, amount, remaining time and
// icon, each with a claim button that asks the web client to claim it; the top bar's badge while the list
// has records; the copy of the player's key. The client grants a claimed reward only for the service's
// signed answer, once; this popup only lists and asks.
#include "scripts/game/menus/HubCaptionSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"
#include "scripts/game/menus/MenuSupport.h"
#include "scripts/game/menus/NameFit.h"

using namespace game;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace menu_inbox
{

using Entries = System_Collections_Generic_List_1_Game_ServerListEntry_t;

// Game data: the popup's parts under the popup root, the badge under the top bar, the entry's children,
// the web client's object and its busy panel (the loading indicator), and the texts.
constexpr const char* kInboxPopupChild = "InboxPopup";
constexpr const char* kInboxScrollChild = "ScrollView";
constexpr const char* kInboxGridChild = "Grid";
constexpr const char* kInboxBadgeChild = "InboxBadge";
constexpr const char* kInboxEmptyChild = "EmptyLabel";
constexpr const char* kInboxTitleChild = "Title";
constexpr const char* kInboxCaptionChild = "Caption";
constexpr const char* kInboxClaimChild = "ClaimButton";
constexpr const char* kInboxClaimLabelPath = "ClaimButton/Label";
constexpr const char* kInboxEntryTitle = "Title";
constexpr const char* kInboxEntryAmount = "Amount";
constexpr const char* kInboxEntryTime = "Time";
constexpr const char* kInboxEntryIcon = "Icon";
constexpr const char* kInboxClientName = "OnlineMenu";
constexpr const char* kInboxLoadingChild = "Busy";
// The position in this table is the reward's kind number. kInboxTitleKeys and kInboxIconOfKind are
// indexed by the same number, and BuildInboxEntries tests for 7 ("pass") and 11 ("item") by value,
// so reordering or inserting a word means changing all of these together.
constexpr const char* kInboxKinds[12] = {"gem", "gold", "energy", "potion",  "ticket", "key",
                                         "box", "pass", "stone",  "crystal", "medal",  "item"};
// One title for each of kinds 0 to 10. Kind 11 has no row here or in kInboxIconOfKind because an
// item's name and icon come from the item table.
constexpr const char* kInboxTitleKeys[11] = {"menu.inbox.kind0", "menu.inbox.kind1", "menu.inbox.kind2",
                                             "menu.inbox.kind3", "menu.inbox.kind4", "menu.inbox.kind5",
                                             "menu.inbox.kind6", "menu.inbox.kind7", "menu.inbox.kind8",
                                             "menu.inbox.kind9", "menu.inbox.kind10"};
constexpr const char* kInboxIcons[5] = {"icon_gem", "icon_gold", "icon_energy", "icon_box", "icon_bonus"};
// Maps a kind to a position in kInboxIcons, so several kinds can share a picture: kind 5 ("key")
// gives 3, which is "icon_box".
constexpr int32_t kInboxIconOfKind[11] = {0, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4};
constexpr const char* kInboxSeparator = " ";
constexpr const char* kInboxKind7Suffix = " days";
constexpr const char* kInboxAmountPrefix = "x";
constexpr const char* kInboxUnderAMinute = "<1";
constexpr const char* kInboxClaimLog = "MenuScreen: inbox claim ";
constexpr const char* kInboxClaimGoneLog = "MenuScreen: the inbox has no record ";
constexpr const char* kInboxEmptyKey = "menu.inbox.empty";
constexpr const char* kInboxTitleKey = "menu.inbox.title";
constexpr const char* kInboxCaptionKey = "menu.inbox.caption";
constexpr const char* kInboxClaimKey = "menu.inbox.claim";
constexpr const char* kInboxDaysKey = "menu.inbox.days";
constexpr const char* kInboxHoursKey = "menu.inbox.hours";
constexpr const char* kInboxMinutesKey = "menu.inbox.minutes";
constexpr const char* kInboxCopiedKey = "menu.inbox.copied";

// The list is fetched from the game state at each use and no pointer to it is kept here, so a
// count or a record always reflects the list as it stands at that moment.
Entries* InboxList() { return Game::GameState::InboxList(); }
int32_t InboxCount()
{
    return CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Count(InboxList());
}
// The index must lie within the current list, since the list's indexer raises on one outside it.
// Callers check it against InboxCount() first.
Game::ServerListEntry InboxRecord(int32_t i)
{
    return CallVirtual_System_Collections_Generic_List_1_Game_ServerListEntry_get_Item_Int32(InboxList(), i);
}

// Returns a reference to the array's slot itself, so BuildInboxEntries can assign through it and
// the other methods can read it. It raises when no array has been built yet.
GameObject*& InboxEntryAt(Hub* self, int32_t i)
{
    return *static_cast<GameObject**>(zentu::vm::ZentuArrayGetElementAddress(
        zentu::gen::NotNull(self->inboxEntries), sizeof(GameObject*), static_cast<uint32_t>(i)));
}

// The integer of a code part, 0 when it is not one (a code is outside input).
int32_t InboxNumber(ManagedString* part)
{
    // TryParse reports failure instead of raising, so text such as "12a" or a number too large for
    // 32 bits becomes 0 and the rest of the list can still be built.
    int32_t value = 0;
    if (!Call_System_Int32_TryParse_String_Int32Ref(part, &value))
        return 0;
    return value;
}

// Looks the client up by name on each call. A missing object gives nullptr, which callers take as
// "do nothing", while an object without the controller component raises.
Game::OnlineMenuController* InboxClient()
{
    GameObject* found = VornaEngine::GameObject::Find(Text(kInboxClientName));
    if (!Alive(found))
        return nullptr;
    return zentu::gen::NotNull(Component<Game::OnlineMenuController>(found));
}

} // namespace menu_inbox

using namespace menu_inbox;

ManagedString* Game_GameState_get_UserKey(const ZentuMethod*) { return Game::GameState::OnlineCode(); }
System_Collections_Generic_List_1_Game_ServerListEntry_t* Game_GameState_get_InboxList(const ZentuMethod*)
{
    return Game::GameState::ServerEntries();
}

void Game_OnlineMenuController_FetchInbox(Game::OnlineMenuController* self, const ZentuMethod*)
{
    self->StartRefreshSequence();
}

void Game_OnlineMenuController_ClaimInboxRecord_Game_ServerListEntry(Game::OnlineMenuController* self,
                                                                     Game::ServerListEntry record_, const ZentuMethod*)
{
    self->ClaimEntry(record_);
}

// Needs popupRoot and topBar to be set already. The lookups are chained, popup then scroll view
// then grid, so their order matters, and the badge refresh comes last because it uses the badge
// and the empty label found here.
void Game_MenuScreenControllerB_SetUpInbox(Hub* self, const ZentuMethod*)
{
    self->inboxPopup = ChildAt(self->popupRoot, kInboxPopupChild);
    self->inboxScroll = ChildAt(self->inboxPopup, kInboxScrollChild);
    self->inboxGrid = ChildAt(self->inboxScroll, kInboxGridChild);
    self->inboxBadge = ChildAt(self->topBar, kInboxBadgeChild);
    self->inboxEmptyLabel = ChildAt(self->inboxPopup, kInboxEmptyChild);
    self->RefreshInboxBadge();
}

// The badge and the empty label are opposites: exactly one of them is switched on, depending on
// whether the list has records. The label's text is written only when it is about to be seen.
void Game_MenuScreenControllerB_RefreshInboxBadge(Hub* self, const ZentuMethod*)
{
    const bool empty = InboxCount() == 0;
    SetShown(self->inboxBadge, !empty);
    SetShown(self->inboxEmptyLabel, empty);
    if (empty)
        game::SetLabelText(game::flow::LabelOn(self->inboxEmptyLabel), Localized(Text(kInboxEmptyKey)));
}

// Must run after SetUpInbox has found the popup and before ApplyInboxTexts, which writes to the
// label stored here.
void Game_MenuScreenControllerB_FindInboxTitleLabel(Hub* self, const ZentuMethod*)
{
    self->inboxTitleLabel = menus::LabelAt(self->inboxPopup, kInboxTitleChild);
}

// The three suffixes are stored because FillInboxEntry joins them into each remaining time. The
// claim caption is written on the template, so only entries cloned afterwards carry it; after a
// language change, entries already built keep their old texts until they are rebuilt.
void Game_MenuScreenControllerB_ApplyInboxTexts(Hub* self, const ZentuMethod*)
{
    game::SetLabelText(self->inboxTitleLabel, Localized(Text(kInboxTitleKey)));
    self->daysSuffixText = Localized(Text(kInboxDaysKey));
    self->hoursSuffixText = Localized(Text(kInboxHoursKey));
    self->minutesSuffixText = Localized(Text(kInboxMinutesKey));
    game::SetLabelText(menus::LabelAt(self->inboxEntryTemplate, kInboxClaimLabelPath), Localized(Text(kInboxClaimKey)));
    game::SetLabelText(menus::LabelAt(self->inboxPopup, kInboxCaptionChild), Localized(Text(kInboxCaptionKey)));
}

// A player who has a key gets the popup at once. Without one, the web client is asked to refresh
// and no popup is opened here; if the client's object is absent too, the tap does nothing.
void Game_MenuScreenControllerB_OnInboxButton(Hub* self, const ZentuMethod*)
{
    if (!IsNullOrEmpty(Game::GameState::UserKey()))
    {
        self->OpenInboxPopup();
        return;
    }
    if (Game::OnlineMenuController* client = InboxClient())
        client->FetchInbox();
}

void Game_MenuScreenControllerB_OpenInboxPopup(Hub* self, const ZentuMethod*)
{
    SetShown(self->inboxPopup, true);
    self->BuildInboxEntries();
}

// Slot i of inboxEntries, the rowKey on its claim button and record i of the list all use the same
// index. FillInboxEntry and the claim handler depend on that match.
void Game_MenuScreenControllerB_BuildInboxEntries(Hub* self, const ZentuMethod*)
{
    // The array is sized once from the count at this point, while the loop reads the count again
    // on each pass, so the list must not grow while the entries are being built.
    self->inboxEntries = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject), static_cast<uint32_t>(InboxCount()));
    for (int32_t i = 0; i < InboxCount(); ++i)
    {
        GameObject* entry = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                zentu::gen::Upcast<VornaEngine::Object>(zentu::gen::NotNull(self->inboxEntryTemplate)),
                VornaEngine::Vector3{0, 0, 0}, VornaEngine::Quaternion{0, 0, 0, 1}));
        // Stored before anything is filled in, because FillInboxEntry gets the entry back from
        // this slot by its index.
        InboxEntryAt(self, i) = entry;
        SetShown(entry, true);
        Transform* placed = TransformOf(entry);
        // The parent is set first because the scale and position that follow are relative to it.
        // The zero position is only a start; the grid's Arrange() after the loop lays the entries
        // out.
        placed->set_parent(TransformOf(self->inboxGrid));
        placed->set_localScale(VornaEngine::Vector3{1, 1, 1});
        placed->set_localPosition(VornaEngine::Vector3{0, 0, 0});
        zentu::gen::NotNull(Component<Game::ListEntryData>(ChildAt(entry, kInboxClaimChild)))->rowKey = i;

        const Game::ServerListEntry record = InboxRecord(i);
        zentu::vm::ManagedArray* separator =
            zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Char), 1);
        *static_cast<char16_t*>(zentu::vm::ZentuArrayGetElementAddress(separator, sizeof(char16_t), 0)) = u'_';
        // A reward code is split at its underscores. Splitting a string that is not null gives at
        // least one part, so part[0] exists even for an empty code.
        zentu::vm::ManagedArray* parts = Call_System_String_Split_CharArray(
            reinterpret_cast<System::String*>(zentu::gen::NotNull(record.rewardCode)), separator);
        const uint32_t count = zentu::vm::ZentuArrayGetLength(parts);
        ManagedString** part =
            static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(parts, sizeof(ManagedString*), 0));
        // Two parts are kind and amount, three are kind, item id and amount: "gold_500" gives
        // amount 500, and "item_12_3" gives item 12 and amount 3. With any other number of parts
        // both values are 0, so part[1] and part[2] are read only when they exist.
        const int32_t amount = count == 2 ? InboxNumber(part[1]) : count == 3 ? InboxNumber(part[2]) : 0;
        const int32_t itemId = count == 3 ? InboxNumber(part[1]) : 0;
        int32_t kind = -1;
        for (int32_t k = 0; k < 12 && kind < 0; ++k)
            if (SameText(part[0], Text(kInboxKinds[k])))
                kind = k;
        // A code with an unknown first word leaves its entry in the grid with the template's own
        // texts and icon. Its slot stays taken, so the indices of the entries after it still match
        // their records.
        if (kind < 0)
            continue;
        if (kind == 11)
        {
            const Game::ItemRecord item = Game::ItemTable::Instance()->GetRecord(itemId);
            self->FillInboxEntry(i, item.name, amount, item.icon);
        }
        else if (kind == 7)
            self->FillInboxEntry(i,
                                 Concat({Localized(Text(kInboxTitleKeys[7])), Text(kInboxSeparator), Decimal(amount),
                                         Text(kInboxKind7Suffix)}),
                                 record.quantity, Text(kInboxIcons[kInboxIconOfKind[7]]));
        else
            self->FillInboxEntry(i, Localized(Text(kInboxTitleKeys[kind])), amount,
                                 Text(kInboxIcons[kInboxIconOfKind[kind]]));
    }
    // Runs once all entries are under the grid, so that the layout covers the whole list; the
    // scroll position is reset after that.
    Component<Game::Grid>(self->inboxGrid)->Arrange();
    // The scroll view is the grid's parent, as SetUpInbox looks the grid up directly beneath it.
    Component<Game::ScrollView>(GameObjectOf(TransformOf(self->inboxGrid)->parent()))->ResetPosition();
    SetShown(ChildAt(VornaEngine::GameObject::Find(Text(kInboxClientName)), kInboxLoadingChild), false);
}

void Game_MenuScreenControllerB_FillInboxEntry_Int32_String_Int32_String(Hub* self, int32_t index_,
                                                                         ManagedString* title_, int32_t amount_,
                                                                         ManagedString* icon_, const ZentuMethod*)
{
    GameObject* entry = InboxEntryAt(self, index_);
    const Game::ServerListEntry record = InboxRecord(index_);
    game::menus::SetNameText(menus::LabelAt(entry, kInboxEntryTitle), title_);
    // The product is widened to 64 bits before multiplying, so a large reward cannot overflow. A
    // quantity of 3 with "gold_500" shows "x1500", and 3 times 2000000000 still shows correctly.
    const int64_t total = static_cast<int64_t>(record.quantity) * amount_;
    game::SetLabelText(menus::LabelAt(entry, kInboxEntryAmount), Concat({Text(kInboxAmountPrefix), Decimal(total)}));
    System::DateTime now = System::DateTime::Now();
    System::DateTime expiry = record.expiresAt;
    System::TimeSpan left = Call_System_DateTime_Subtract_System_DateTime(&expiry, now);
    // These are the parts of the span and not its totals: 26 hours and 5 minutes left gives 1, 2
    // and 5. That is why the largest unit is tested first and the smaller ones are appended to it.
    const int32_t days = left.Days(), hours = left.Hours(), minutes = left.Minutes();
    // Stays empty for a record that has expired. The parts of a negative span are zero or below
    // and its total seconds are negative, so none of the branches below applies.
    ManagedString* time = Text("");
    if (days >= 1)
        time = Concat({Decimal(days), self->daysSuffixText, Decimal(hours), self->hoursSuffixText, Decimal(minutes),
                       self->minutesSuffixText});
    else if (hours > 0)
        time = Concat({Decimal(hours), self->hoursSuffixText, Decimal(minutes), self->minutesSuffixText});
    else if (minutes > 0)
        time = Concat({Decimal(minutes), self->minutesSuffixText});
    else if (left.TotalSeconds() > 0.0)
        time = Concat({Text(kInboxUnderAMinute), self->minutesSuffixText});
    game::SetLabelText(menus::LabelAt(entry, kInboxEntryTime), time);
    menus::SpriteOn(ChildAt(entry, kInboxEntryIcon))->set_spriteName(icon_);
}

void Game_MenuScreenControllerB_OnInboxEntryClaim_System_Collections_ArrayList(Hub*,
                                                                               System::Collections::ArrayList* data_,
                                                                               const ZentuMethod*)
{
    // The entry's index is expected as the second element of the message's list, boxed as an
    // Int32.
    ManagedObject* boxed = data_->get_Item(1);
    // The type is checked because the unboxed bytes are read directly as an int32, and a boxed
    // value of another type would be misread. A null element raises before the comparison.
    if (zentu::gen::NotNull(boxed)->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidCast("The inbox entry's index is not a number."));
    const int32_t index = *static_cast<int32_t*>(zentu::vm::ZentuUnbox(boxed));
    Log(Concat({Text(kInboxClaimLog), Decimal(index)}));
    // A tap on an entry built before the last claims emptied the list (a claim storm) names a record that
    // is gone: nothing is claimed.
    if (index < 0 || index >= InboxCount())
    {
        Log(Concat({Text(kInboxClaimGoneLog), Decimal(index)}));
        return;
    }
    // The index is looked up in the list as it is now, not as it was when the entry was built, so
    // entries on show have to be rebuilt through RebuildInbox whenever the list changes.
    if (Game::OnlineMenuController* client = InboxClient())
        client->ClaimInboxRecord(InboxRecord(index));
}

void Game_MenuScreenControllerB_RebuildInbox(Hub* self, const ZentuMethod*)
{
    // Destroying comes first because BuildInboxEntries replaces the array, and the old entries
    // could no longer be reached through it afterwards.
    self->DestroyInboxEntries();
    self->BuildInboxEntries();
}

void Game_MenuScreenControllerB_DestroyInboxEntries(Hub* self, const ZentuMethod*)
{
    // No array means that no entries have been built yet, for example when the popup is closed
    // before its first opening.
    if (self->inboxEntries == nullptr)
        return;
    // Counts by the array's length and not by the list, which may have shrunk since the entries
    // were built; going by the list would leave some of them behind.
    const uint32_t count = zentu::vm::ZentuArrayGetLength(self->inboxEntries);
    for (uint32_t i = 0; i < count; ++i)
        if (GameObject* entry = InboxEntryAt(self, static_cast<int32_t>(i)); entry != nullptr)
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(entry));
}

void Game_MenuScreenControllerB_OnInboxClose(Hub* self, const ZentuMethod*) { self->CloseInboxPopup(); }

// Hiding the popup also destroys its entries, and OpenInboxPopup builds them anew from the list,
// so nothing on show is carried over from one opening to the next.
void Game_MenuScreenControllerB_CloseInboxPopup(Hub* self, const ZentuMethod*)
{
    SetShown(self->inboxPopup, false);
    self->DestroyInboxEntries();
}

void Game_MenuScreenControllerB_OnCopyUserKeyButton(Hub* self, const ZentuMethod*)
{
    PlayClick();
    Game::ClipboardBridge::SetText(Game::GameState::UserKey());
    // The scene flow object shows the notice, with the localized text passed as the message's
    // argument. The key is already on the clipboard by then, so a missing scene flow object raises
    // only after the copy has been made.
    Call_VornaEngine_GameObject_SendMessage_String_Object(
        zentu::gen::NotNull(self->sceneFlowObject), Text(game::hub_captions_shared::kShowMessageMessage),
        zentu::gen::Upcast<ManagedObject>(Localized(Text(kInboxCopiedKey))));
}
