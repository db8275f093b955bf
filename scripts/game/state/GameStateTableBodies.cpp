// Game.GameState's saved player tables and their life cycle: the effective kind of the mode slot, the text
// and cache slot of each kind, load, store and reload; the new-game save data, the full reset, the scene
// flow's reset, the stage presets and binary-form dates; the one-time upgrades and the second-mode restart;
// the equipment slot table and the stage key; the start-up's table loads and the game clock's time.
#include <string>

#include "scripts/game/records/RecordTexts.h"
#include "scripts/game/state/GameStateKeys.h"

using namespace game;
using namespace game::records;
using namespace game::state;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the notice object, the message the full reset sends it, and the scene-flow controller's keys.
constexpr const char* kGameStateTablePopupObjectName = "PopupController";
// ResetFlowPrefs sends this as a message name, so it has to match the name of the receiving method
// on the popup object.
constexpr const char* kResetDoneMessage = "OnProgressReset";
constexpr const char* kFlowCounterKey = "flow.Counter";
constexpr const char* kFlowTextKey = "flow.Text";
constexpr const char* kFlowFlagKey = "flow.Flag";
constexpr const char* kFlowStepKey = "flow.Step";
constexpr const char* kFlowBaseDateKey = "flow.BaseDate";
constexpr const char* kFlowSecondDateKey = "flow.SecondDate";
constexpr const char* kFlowNextStepDateKey = "flow.NextStepDate";

// The starting items: one of item kind 1 and two of item kind 2, in the slot classes (category codes) of
// the three equipment slots.
constexpr const char* kStarterItemKind1 = "1";
// The starting weapon's first socket holds a skill (a skill table id), so a new game has a skill to use.
constexpr const char* kStarterWeaponSkill = "101";
// Slot classes are handled in two ways: the restart compares them as texts, while EquipInSlotTable
// parses them as numbers to compare with an item's category code. They must stay plain decimal
// integers.
constexpr const char* kSlotClassKind1 = "1";
constexpr const char* kStarterItemKind2A = "201";
constexpr const char* kSlotClassKind2A = "3";
constexpr const char* kStarterItemKind2B = "202";
constexpr const char* kSlotClassKind2B = "6";
constexpr const char* kStarterStackItem = "901";
constexpr const char* kStarterStackCount = "3";

Game_GameState_StaticFields* GameStateTableS() { return Statics_Game_GameState(); }

// The tables are keyed by boxed Int32 positions. A hashtable compares keys by type as well as
// value, so a position boxed as another integer type would not find its row.
System::Object* GameStateTableBoxed(int32_t i)
{
    return zentu::gen::Upcast<System::Object>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
}
ManagedString* Zero() { return Text(kDefaultColumnText); }

// In mode slot 1 the kinds move up by ten: 1 becomes 11, 9 becomes 19 and 100 becomes 110. This
// must be applied once. A second pass would turn 11 into 21, which has no table. LoadTable and
// StoreTable take a base kind and translate it; ReloadKind, ParseTable, SaveChecked and the
// upgrades take the effective kind as it is.
int32_t EffectiveKind(int32_t kind) { return Game::GameState::ModeSlot() == 1 ? kind + 10 : kind; }

// The address of the static field is returned, so callers can read the cached table or replace it.
// Null marks a kind that has no table, and LoadTable and StoreTable use it as their validity test.
// A new kind needs its case here and in the three switches that follow, or its text, key and cache
// no longer belong together.
System::Collections::Hashtable** CacheSlot(int32_t kind)
{
    Game_GameState_StaticFields* s = GameStateTableS();
    switch (kind)
    {
    case 1:
        return &s->s_TableCache1;
    case 2:
        return &s->s_TableCache2;
    case 3:
        return &s->s_TableCache3;
    case 4:
        return &s->s_TableCache4;
    case 5:
        return &s->s_TableCache5;
    case 9:
        return &s->s_TableCache9;
    case 11:
        return &s->s_TableCache11;
    case 12:
        return &s->s_TableCache12;
    case 13:
        return &s->s_TableCache13;
    case 14:
        return &s->s_TableCache14;
    case 15:
        return &s->s_TableCache15;
    case 19:
        return &s->s_TableCache19;
    case 100:
        return &s->s_TableCache100;
    case 110:
        return &s->s_TableCache110;
    default:
        return nullptr;
    }
}

// This reads the text through the property, not from the preference store. ReplaceUnreadableTable,
// which wants what the store itself holds, does not use it.
ManagedString* TableTextOf(int32_t kind)
{
    switch (kind)
    {
    case 1:
        return Game::GameState::TableText1();
    case 2:
        return Game::GameState::TableText2();
    case 3:
        return Game::GameState::TableText3();
    case 4:
        return Game::GameState::TableText4();
    case 5:
        return Game::GameState::TableText5();
    case 9:
        return Game::GameState::TableText9();
    case 11:
        return Game::GameState::TableText11();
    case 12:
        return Game::GameState::TableText12();
    case 13:
        return Game::GameState::TableText13();
    case 14:
        return Game::GameState::TableText14();
    case 15:
        return Game::GameState::TableText15();
    case 19:
        return Game::GameState::TableText19();
    case 100:
        return Game::GameState::TableText100();
    case 110:
        return Game::GameState::TableText110();
    default:
        return nullptr;
    }
}

// A kind without a case is ignored, so a caller gets no sign that nothing was stored. StoreTable
// tests the kind before it comes here.
void SetTableText(int32_t kind, ManagedString* text)
{
    switch (kind)
    {
    case 1:
        Game::GameState::set_TableText1(text);
        break;
    case 2:
        Game::GameState::set_TableText2(text);
        break;
    case 3:
        Game::GameState::set_TableText3(text);
        break;
    case 4:
        Game::GameState::set_TableText4(text);
        break;
    case 5:
        Game::GameState::set_TableText5(text);
        break;
    case 9:
        Game::GameState::set_TableText9(text);
        break;
    case 11:
        Game::GameState::set_TableText11(text);
        break;
    case 12:
        Game::GameState::set_TableText12(text);
        break;
    case 13:
        Game::GameState::set_TableText13(text);
        break;
    case 14:
        Game::GameState::set_TableText14(text);
        break;
    case 15:
        Game::GameState::set_TableText15(text);
        break;
    case 19:
        Game::GameState::set_TableText19(text);
        break;
    case 100:
        Game::GameState::set_TableText100(text);
        break;
    case 110:
        Game::GameState::set_TableText110(text);
        break;
    default:
        break;
    }
}

// The result is an index into kCheckedKeys. The default case serves kind 110, and an unknown kind
// would get the same key, so callers must pass a kind that has a table.
CheckedKey TableKey(int32_t kind)
{
    switch (kind)
    {
    case 1:
        return kTableText1Key;
    case 2:
        return kTableText2Key;
    case 3:
        return kTableText3Key;
    case 4:
        return kTableText4Key;
    case 5:
        return kTableText5Key;
    case 9:
        return kTableText9Key;
    case 11:
        return kTableText11Key;
    case 12:
        return kTableText12Key;
    case 13:
        return kTableText13Key;
    case 14:
        return kTableText14Key;
    case 15:
        return kTableText15Key;
    case 19:
        return kTableText19Key;
    case 100:
        return kTableText100Key;
    default:
        return kTableText110Key;
    }
}

// The kind's reader: the attribute tables' own parser for 100 and 110, the record reader for the others.
System::Collections::Hashtable* ParseTable(int32_t kind, ManagedString* text)
{
    // The two attribute kinds differ in the second argument: 1 for kind 100 and 2 for kind 110.
    // The other kinds pass their own number to the loader, so the loader has to be given the
    // effective kind.
    if (kind == 100)
        return Game::SavedRowTable::Parse(text, 1);
    if (kind == 110)
        return Game::SavedRowTable::Parse(text, 2);
    return Game::XmlTableLoader::LoadTableSetA(text, kind);
}

// The saved text is parsed at each call and the cache slot is neither read nor filled. That makes
// a load dearer than the GetCachedTable methods, but it reflects the text as it stands. The kind
// is the base kind; the current mode decides between, say, 4 and 14.
System::Collections::Hashtable* LoadTable(int32_t kind)
{
    const int32_t effective = EffectiveKind(kind);
    // An unknown kind yields an empty table instead of null, so callers can loop over the row
    // count without a test.
    if (CacheSlot(effective) == nullptr)
        return New_System_Collections_Hashtable();
    return ParseTable(effective, TableTextOf(effective));
}

// The text is parsed before anything is saved, so a text that does not read never replaces a saved table.
void StoreTable(ManagedString* text, int32_t kind)
{
    // The current mode picks the table that is replaced. Code that must write a particular mode's
    // table, as the upgrades do, cannot come through here, because a kind such as 11 would be
    // moved up again in mode slot 1.
    const int32_t effective = EffectiveKind(kind);
    System::Collections::Hashtable** slot = CacheSlot(effective);
    if (slot == nullptr)
        return;
    // A raise from the parser reaches the caller with both the text and the cached table as they
    // were. After success both are replaced, so the GetCachedTable methods agree with the text.
    System::Collections::Hashtable* rows = ParseTable(effective, text);
    SetTableText(effective, text);
    *slot = rows;
}

// Declared ahead because ReplaceUnreadableTable needs it, while its definition depends on the row
// builders further down.
ManagedString* NewGameTableText(int32_t kind);

// Keeps a saved text aside under "<key>.damaged" (or "<key>.damaged-2" ... when an earlier, different
// copy is kept there already) and answers the key used.
ManagedString* KeepDamagedText(ManagedString* key, ManagedString* stored)
{
    ManagedString* aside = Concat({key, Text(".damaged")});
    // The loop walks the names until one is free. If "<key>.damaged" holds a different text, the
    // next tries are "<key>.damaged-2" and "<key>.damaged-3". Finding the same text ends the
    // search without a write, so a text that fails repeatedly does not pile up copies, and no
    // earlier copy is overwritten.
    for (int32_t n = 2; VornaEngine::PlayerPrefs::HasKey(aside); ++n)
    {
        if (Call_System_String_op_Equality_String_String(Call_VornaEngine_PlayerPrefs_GetString_String(aside), stored))
            return aside;
        aside = Concat({key, Text(".damaged-"), Text(std::to_string(n))});
    }
    VornaEngine::PlayerPrefs::SetString(aside, stored);
    return aside;
}

// A kind whose saved text does not read (missing, emptied, cut short, or edited so that it failed its check
// and the working copy stayed empty) would stop every start-up before the energy timer and the upgrades:
// its new-game table replaces it, saved as the kind's text, and a warning says so. The text the store
// holds under the key is kept aside first, so the table can be restored.
void ReplaceUnreadableTable(int32_t kind, ManagedString* reason)
{
    // The kind must be an effective one with a table: the key lookup has a catch-all case, and the
    // cache slot is used at the end without a null test.
    ManagedString* key = Text(kCheckedKeys[TableKey(kind)]);
    // The store is read directly because the working text may be empty although something is still
    // saved under the key. That saved text is the one worth keeping.
    ManagedString* stored = Call_VornaEngine_PlayerPrefs_GetString_String(key);
    ManagedString* message =
        IsNullOrEmpty(reason)
            ? Concat({Text("GameState: the saved table \""), key, Text("\" is missing or failed its check")})
            : Concat({Text("GameState: the saved table \""), key, Text("\" could not be read ("), reason, Text(")")});
    // With nothing under the key there is nothing to put aside, and the message ends there. In the
    // other case KeepDamagedText runs while the message is being built, so this branch also does
    // the saving, not just the wording.
    if (IsNullOrEmpty(stored))
        message = Concat({message, Text("; its new-game table replaces it.")});
    else
        message = Concat({message, Text("; its new-game table replaces it, and the saved text is kept under \""),
                          KeepDamagedText(key, stored), Text("\".")});
    LogWarning(message);
    // The replacement is parsed by the same reader as a saved table, which gives cached rows of
    // the usual form. There is no try block here: a raise on the game's own starting text goes to
    // the caller.
    ManagedString* text = NewGameTableText(kind);
    SetTableText(kind, text);
    *CacheSlot(kind) = ParseTable(kind, text);
}

// Takes an effective kind and leaves its cache slot holding either the parsed text or the new-game
// table. An empty text skips the parser and keeps the reason null, which selects the "missing or
// failed its check" wording.
void ReloadKind(int32_t kind)
{
    ManagedString* text = TableTextOf(kind);
    ManagedString* reason = nullptr;
    if (!IsNullOrEmpty(text))
    {
        // The slot is assigned after the parser returns, so a failed parse does not leave a
        // half-read table in it.
        try
        {
            *CacheSlot(kind) = ParseTable(kind, text);
            return;
        }
        catch (const zentu::vm::ZentuExceptionWrapper& raised)
        {
            // A saved text is outside input: whatever its reader raises, the table cannot be read.
            reason = game::Cast<System::Exception>(raised.ex)->message;
        }
    }
    ReplaceUnreadableTable(kind, reason);
}

int32_t GameStateTableRowCount(System::Collections::Hashtable* table) { return table->Count(); }
// The row at position i of a table the readers made (positions 0 to count - 1).
Game::TableRecord* GameStateTableRowAt(System::Collections::Hashtable* table, int32_t i)
{
    // Positions must run without gaps from 0 to the count less one. NotNull makes a missing row,
    // or one of another record type, stop here instead of at some later field access.
    return zentu::gen::NotNull(Cast_Game_TableRecord(table->get_Item(GameStateTableBoxed(i))));
}

ManagedString* GameStateTableHeader() { return Text(kSavedTableHeader); }
ManagedString* GameStateTableFooter() { return Text(kSavedTableFooter); }

// All 34 columns are passed on in order, which is how a row is carried unchanged into a rebuilt
// table. A column left out or swapped here would damage the items that the restart and the
// moved-weapon upgrade mean to keep.
ManagedString* GameStateTableOwnedRowText(Game::TableRecord* r)
{
    return Game::RecordTextBuilder::BuildRecordText(
        r->Column1, r->Column2, r->Column3, r->Column4, r->Column5, r->Column6, r->Column7, r->Column8, r->Column9,
        r->Column10, r->Column11, r->Column12, r->Column13, r->Column14, r->Column15, r->Column16, r->Column17,
        r->Column18, r->Column19, r->Column20, r->Column21, r->Column22, r->Column23, r->Column24, r->Column25,
        r->Column26, r->Column27, r->Column28, r->Column29, r->Column30, r->Column31, r->Column32, r->Column33,
        r->Column34);
}

// A starting item in its slot: equipped, no counters, no options; its first socket `socket1` ("0": none).
ManagedString* StarterRow(ManagedString* serial, const char* itemId, const char* slotClass, const char* socket1 = "0")
{
    // The arguments are the columns in order: serial in 1, equipped state in 2, item id in 3, slot
    // class in 4, and the first socket in 30. Column 34 gets the unequipped state, the same value
    // ConvertItemTable gives to older rows.
    ManagedString* zero = Zero();
    return Game::RecordTextBuilder::BuildRecordText(
        serial, Text(kEquippedState), Text(itemId), Text(slotClass), zero, zero, zero, zero, zero, zero, zero, zero,
        zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero, zero,
        Text(socket1), zero, zero, zero, Text(kUnequippedState));
}

// The row is marked equipped whatever the serial is, including the empty serial that a restart
// passes for a slot with no equipped item.
ManagedString* SlotRow(const char* slotClass, const char* itemId, ManagedString* ownedSerial)
{
    return Game::GameState::SlotRowText(Text(slotClass), Text(kEquippedState), Text(itemId), ownedSerial, Zero(),
                                        Zero());
}

// A new hero's attributes: 10 in each, and 40 in the fourth, which gives the hero's health (25 a point),
// so that a new game's hero has 1000 hit points to take into its first stage (with none it fell at the
// first blow).
constexpr int32_t kNewHeroAttributes[8] = {10, 10, 10, 40, 10, 10, 10, 10};

// The first texts of a new game, and what the second-mode restart writes.
ManagedString* FirstAttributeText()
{
    // Here the values are written as child elements of one row, named by ColumnName, whereas the
    // stage presets write attributes. ColumnName counts from 1 and the array from 0, so k = 4
    // takes entry 3 and writes 40.
    std::string text = std::string(kSavedTableHeader) + "<Row>";
    for (int32_t k = 1; k <= 8; ++k)
    {
        const std::string name = Utf8(Game::DataHelper::ColumnName(k));
        text += "<" + name + ">" + std::to_string(kNewHeroAttributes[k - 1]) + "</" + name + ">";
    }
    return Text(text + "</Row>" + kSavedTableFooter);
}
ManagedString* FirstKind1Text()
{
    // This serial "1" is the one the new game's slot table names for the weapon slot. The two have
    // to change together.
    return Concat({GameStateTableHeader(),
                   StarterRow(Text("1"), kStarterItemKind1, kSlotClassKind1, kStarterWeaponSkill),
                   GameStateTableFooter()});
}
ManagedString* FirstKind2Text()
{
    // Serials are counted per table, so "1" occurs here as well as in the kind 1 table. The slot
    // table refers to these two rows as "1" and "2".
    return Concat({GameStateTableHeader(), StarterRow(Text("1"), kStarterItemKind2A, kSlotClassKind2A),
                   StarterRow(Text("2"), kStarterItemKind2B, kSlotClassKind2B), GameStateTableFooter()});
}
// A header and footer without rows is a readable table of count 0. An empty string would be taken
// by ReloadKind for a missing table.
ManagedString* EmptyTableText() { return Concat({GameStateTableHeader(), GameStateTableFooter()}); }
ManagedString* FirstKind9Text()
{
    // kColumnNames counts from 0, so index 0 is column 1 and index 2 is column 3. The row says
    // serial 1, item 901, count 3; the other columns are left out.
    return Concat({GameStateTableHeader(),
                   RowText({{kColumnNames[0], Text("1")},
                            {kColumnNames[2], Text(kStarterStackItem)},
                            {kCountName, Text(kStarterStackCount)}}),
                   GameStateTableFooter()});
}
// s1 is a serial from the kind 1 table, while s2 and s3 are serials from the kind 2 table. They
// follow the fixed order of the slot rows, so swapped arguments would tie a slot to another slot's
// item.
ManagedString* SlotTableText(ManagedString* s1, ManagedString* s2, ManagedString* s3)
{
    return Concat({GameStateTableHeader(), SlotRow(kSlotClassKind1, kStarterItemKind1, s1),
                   SlotRow(kSlotClassKind2A, kStarterItemKind2A, s2), SlotRow(kSlotClassKind2B, kStarterItemKind2B, s3),
                   GameStateTableFooter()});
}

// Writes the checked store alone: neither the table text property nor the cache slot is touched.
// The callers that want the new text in play run LoadCheckedValues and then ReloadSavedTables
// afterwards, as ResetAllProgress and ApplyStagePreset do.
void SaveChecked(int32_t kind, ManagedString* text)
{
    Game::CheckedPrefs::SetString(Text(kCheckedKeys[TableKey(kind)]), text);
}

// The text a new save starts with for an effective kind.
ManagedString* NewGameTableText(int32_t kind)
{
    // Both modes start from the same texts, so the cases come in pairs ten apart. Kinds 3 and 13
    // have no starting items and fall to the empty table, as would any unknown kind.
    switch (kind)
    {
    case 100:
    case 110:
        return FirstAttributeText();
    case 1:
    case 11:
        return FirstKind1Text();
    case 2:
    case 12:
        return FirstKind2Text();
    case 9:
    case 19:
        return FirstKind9Text();
    case 4:
    case 14:
        // The serials match the rows written above: "1" in the kind 1 table for the first slot,
        // then "1" and "2" in the kind 2 table for the other two.
        return SlotTableText(Text("1"), Text("1"), Text("2"));
    case 5:
    case 15:
        return Game::SaveSetup::PresetText(0);
    default:
        return EmptyTableText();
    }
}

// These two write ordinary preferences, without the checked store that SaveChecked uses for the
// tables.
void WritePlainInt(const char* key, int32_t value) { VornaEngine::PlayerPrefs::SetInt(Text(key), value); }
void WritePlainText(const char* key, ManagedString* value) { VornaEngine::PlayerPrefs::SetString(Text(key), value); }

System::DateTime GameStateTableNow() { return Game::GameState::GameNow(); }

} // namespace

// ---- table kinds, texts and cache ----

System::Collections::Hashtable* Game_GameState_LoadSavedTable_Int32(Game::GameState*, int32_t kind_, const ZentuMethod*)
{
    return LoadTable(kind_);
}

void Game_GameState_StoreSavedTable_String_Int32(Game::GameState*, ManagedString* text_, int32_t kind_,
                                                 const ZentuMethod*)
{
    StoreTable(text_, kind_);
}

void Game_GameState_ReloadSavedTables(const ZentuMethod*)
{
    // The list holds effective kinds, so the tables of both modes are loaded whichever mode is
    // current, and a change of mode needs no reload. A table that does not read is replaced inside
    // ReloadKind, and the loop carries on with the rest.
    for (int32_t kind : {4, 14, 100, 1, 2, 3, 110, 11, 12, 13, 5, 15, 9, 19})
        ReloadKind(kind);
}

System::Collections::Hashtable* Game_GameState_ReloadAttributeTable(const ZentuMethod*)
{
    // The kind is translated once and used for both the reload and the answer, so the table
    // returned is the one just read.
    const int32_t kind = EffectiveKind(100);
    ReloadKind(kind);
    return *CacheSlot(kind);
}

System::Collections::Hashtable* Game_GameState_GetCachedTableKind1(const ZentuMethod*)
{
    // This and the five getters below return the cached table itself, not a copy, so a row changed
    // by the caller changes for other users of the cache too, without being saved. The base kind
    // is a constant with a slot in both modes, here 1 or 11, so the pointer needs no null test.
    // What it points to is filled by the reload.
    return *CacheSlot(EffectiveKind(1));
}
System::Collections::Hashtable* Game_GameState_GetCachedTableKind2(const ZentuMethod*)
{
    return *CacheSlot(EffectiveKind(2));
}
System::Collections::Hashtable* Game_GameState_GetCachedTableKind3(const ZentuMethod*)
{
    return *CacheSlot(EffectiveKind(3));
}
System::Collections::Hashtable* Game_GameState_GetCachedTableKind4(const ZentuMethod*)
{
    return *CacheSlot(EffectiveKind(4));
}
System::Collections::Hashtable* Game_GameState_GetCachedTableKind5(const ZentuMethod*)
{
    return *CacheSlot(EffectiveKind(5));
}
System::Collections::Hashtable* Game_GameState_GetCachedTableKind9(const ZentuMethod*)
{
    return *CacheSlot(EffectiveKind(9));
}

ManagedString* Game_GameState_get_SavedTableHeader(const ZentuMethod*) { return GameStateTableHeader(); }
ManagedString* Game_GameState_get_SavedTableFooter(const ZentuMethod*) { return GameStateTableFooter(); }
ManagedString* Game_GameState_get_EquippedState(const ZentuMethod*) { return Text(kEquippedState); }
ManagedString* Game_GameState_get_UnequippedState(const ZentuMethod*) { return Text(kUnequippedState); }
ManagedString* Game_GameState_get_DefaultColumnText(const ZentuMethod*) { return Zero(); }
ManagedString* Game_GameState_get_PopupObjectName(const ZentuMethod*) { return Text(kGameStateTablePopupObjectName); }

ManagedString* Game_GameState_StageRowText_String_String_String_String_String_String(
    ManagedString* stage_, ManagedString* tier1_, ManagedString* tier2_, ManagedString* tier3_, ManagedString* tier4_,
    ManagedString* tier5_, const ZentuMethod*)
{
    // Index 0 is the stage id and indexes 1 to 5 are the tiers. The preset builder uses the same
    // names in the same order, so converted tables and presets have one layout.
    return RowText({{kStageColumnNames[0], stage_},
                    {kStageColumnNames[1], tier1_},
                    {kStageColumnNames[2], tier2_},
                    {kStageColumnNames[3], tier3_},
                    {kStageColumnNames[4], tier4_},
                    {kStageColumnNames[5], tier5_}});
}

ManagedString* Game_GameState_SlotRowText_String_String_String_String_String_String(
    ManagedString* slotClass_, ManagedString* state_, ManagedString* itemId_, ManagedString* ownedSerial_,
    ManagedString* counterA_, ManagedString* counterB_, const ZentuMethod*)
{
    // The slot class and the owned serial have names of their own, while the other four share the
    // item columns' names: indexes 1, 2, 4 and 5 are read back as Column2, Column3, Column5 and
    // Column6.
    return RowText({{kSlotClassName, slotClass_},
                    {kColumnNames[1], state_},
                    {kColumnNames[2], itemId_},
                    {kOwnedSerialName, ownedSerial_},
                    {kColumnNames[4], counterA_},
                    {kColumnNames[5], counterB_}});
}

// ---- stage table presets ----

void Game_SaveSetup_ctor(Game::SaveSetup*, const ZentuMethod*) {}

// Builds six complete stage table texts, for presets 0 to 5. PresetText hands them out as a new
// game's stage table, for the second-mode restart and for the stage presets.
void Game_SaveSetup_cctor(const ZentuMethod*)
{
    // Row tails: every tier value 0 (the common form), or the preset's tiers 1 to n cleared (best value 3).
    auto tail = [](int32_t cleared)
    {
        // The tail starts with the quote that closes the stage id, which rowStart leaves open, and
        // stops after the last tier's digit, so kRowEnd has to supply what closes it. For cleared
        // = 2 the five tier values are 3, 3, 0, 0, 0.
        std::string text;
        for (int32_t t = 1; t <= 5; ++t)
            text += std::string("\" ") + kStageColumnNames[t] + "=\"" + (t <= cleared ? "3" : "0");
        return text + kRowEnd;
    };
    const std::string rowStart = std::string("<Row ") + kStageColumnNames[0] + "=\"";
    zentu::vm::ManagedArray* texts = NewStringArray(6);
    Statics_Game_SaveSetup()->s_PresetTexts = texts;
    for (int32_t k = 0; k < 6; ++k)
    {
        // Presets 0 to 5 clear 0, 1, 2, 3, 4 and 4 tiers, so the texts of presets 4 and 5 are
        // equal. ApplyStagePreset5 differs from ApplyStagePreset4 through its tier limit and
        // stage.
        const int32_t cleared = k == 5 ? 4 : k;
        std::string text = kSavedTableHeader;
        // The table has 100 rows, with ids 101 to 200. Stage 200 gets zeros in all presets, so it
        // is uncleared even where stages 101 to 199 are cleared.
        for (int32_t id = 101; id <= 200; ++id)
            text += rowStart + std::to_string(id) + tail(id <= 199 ? cleared : 0);
        ElementsOf<ManagedString*>(texts)[k] = Text(text + kSavedTableFooter);
    }
}

ManagedString* Game_SaveSetup_PresetText_Int32(int32_t index_, const ZentuMethod*)
{
    zentu::vm::ManagedArray* texts = Statics_Game_SaveSetup()->s_PresetTexts;
    // Indexes 0 to 5 are valid; any other raises, so a caller that passes on a preset number must
    // keep it in that range.
    if (index_ < 0 || index_ >= 6)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return ElementsOf<ManagedString*>(texts)[index_];
}

// ---- new game, resets and dates ----

void Game_SaveSetup_WriteInitialSaveData(const ZentuMethod*)
{
    // The timers are started for both modes, not just the current one, so the other mode does not
    // keep times from before the reset.
    Game::RegenTimer::set_StartMode0(GameStateTableNow());
    Game::RegenTimer::set_StartMode1(GameStateTableNow());
    Game::ExpiryTimers::set_Timer1Mode0(GameStateTableNow());
    Game::ExpiryTimers::set_Timer1Mode1(GameStateTableNow());
    Game::ExpiryTimers::set_Timer2Mode0(GameStateTableNow());
    Game::ExpiryTimers::set_Timer2Mode1(GameStateTableNow());
    Game::ExpiryTimers::set_Timer3Mode0(GameStateTableNow());
    Game::ExpiryTimers::set_Timer3Mode1(GameStateTableNow());
    Game::GameState::set_StampA(GameStateTableNow());
    Game::GameState::set_StampB(GameStateTableNow());
    Game::GameState::set_StampC(GameStateTableNow());
    Game::GameState::set_StampD(GameStateTableNow());
    Game::GameState::set_StampE(GameStateTableNow());

    Game::GameState::set_PrefsCountA(0);
    Game::GameState::set_PrefsCountB(0);
    Game::GameState::set_PrefsCountC(0);
    Game::GameState::set_PrefsCountD(0);
    Game::GameState::set_PrefsCountE(0);
    Game::GameState::set_PrefsCountF(0);
    Game::GameState::set_BoolTextA(false);
    Game::GameState::set_BoolTextB(false);

    // Effective kinds are saved directly because StoreTable would shift them according to the
    // current mode and could not reach both modes' tables in one pass. The saved texts take effect
    // when the caller loads and reloads them.
    for (int32_t kind : {100, 110, 1, 11, 2, 12, 3, 13, 9, 19, 4, 14, 5, 15})
        SaveChecked(kind, NewGameTableText(kind));

    // The texts just written have the current layout: the upgrades of older saves must never run over them.
    Game::GameState::set_UpgradeFlagA(1);
    Game::GameState::set_UpgradeFlagB(1);
    Game::GameState::set_UpgradeFlagC(1);
    Game::GameState::set_UpgradeFlagD(1);
}

void Game_GameState_ResetAllProgress(const ZentuMethod*)
{
    // The order carries the reset through its layers: the values and table texts are stored first,
    // then LoadCheckedValues takes them up, then ReloadSavedTables parses them into the cache.
    // Reloading earlier would bring the old tables back. ResetFlowPrefs comes last because it
    // announces the finished reset.
    Game::GameState::StoreNewGameValues(true);
    Game::SaveSetup::WriteInitialSaveData();
    Game::GameState::LoadCheckedValues();
    Game::GameState::ReloadSavedTables();
    Game::GameState::ResetFlowPrefs();
}

void Game_GameState_ResetFlowPrefs(const ZentuMethod*)
{
    WritePlainInt(kFlowCounterKey, 0);
    WritePlainText(kFlowTextKey, Text(""));
    WritePlainInt(kFlowFlagKey, 1);
    WritePlainText(kFlowStepKey, GameStateTableS()->TextG);
    Game::ClockService* clock = Game::ClockService::Instance();
    // The base date is set five days ahead of the present, while the second and next-step dates
    // get the present time, each from its own reading of the clock.
    System::DateTime now = clock->Now();
    Game::GameState::SaveTimestamp(Text(kFlowBaseDateKey), now.AddDays(5.0));
    Game::GameState::SaveTimestamp(Text(kFlowSecondDateKey), clock->Now());
    Game::GameState::SaveTimestamp(Text(kFlowNextStepDateKey), clock->Now());
    // The popup is looked up after all the flow values are written, so its handler finds them
    // already reset. The scene must contain an object of this name, since NotNull does not let a
    // missing one through.
    VornaEngine::GameObject* popup = VornaEngine::GameObject::Find(Text(kGameStateTablePopupObjectName));
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(popup), Text(kResetDoneMessage));
}

void Game_GameState_SaveTimestamp_String_System_DateTime(ManagedString* key_, System::DateTime value_,
                                                         const ZentuMethod*)
{
    // ToBinary gives a 64-bit number that also carries the kind of time, and SetInt takes just 32
    // bits, so it is stored as decimal text. This is not the ISO form of the stamp properties: a
    // reader needs DateTime.FromBinary, not DateFromText.
    VornaEngine::PlayerPrefs::SetString(key_, Decimal(value_.ToBinary()));
}

// The preset doubles as the tier limit and as the index of the stage table, so it has to be 0 to
// 5. The all-stages flags of both modes are cleared, while the unlocked and current stage are set
// for mode 0.
void Game_GameState_ApplyStagePreset_Int32_Int32(int32_t preset_, int32_t stage_, const ZentuMethod*)
{
    Game::GameState::set_UnlockedStageMode0(stage_);
    Game::GameState::set_CurrentStageMode0(stage_);
    Game::GameState::set_TierLimit(preset_);
    Game::GameState::set_AllStagesFlagMode0(0);
    Game::GameState::set_AllStagesFlagMode1(0);
    // Kind 5 is named outright, so mode 0's stage table is written whichever mode is current. The
    // two calls that follow are needed before the cache shows it.
    SaveChecked(5, Game::SaveSetup::PresetText(preset_));
    Game::GameState::LoadCheckedValues();
    Game::GameState::ReloadSavedTables();
}
void Game_GameState_ApplyStagePreset1(const ZentuMethod*) { Game::GameState::ApplyStagePreset(1, 200); }
void Game_GameState_ApplyStagePreset2(const ZentuMethod*) { Game::GameState::ApplyStagePreset(2, 200); }
void Game_GameState_ApplyStagePreset3(const ZentuMethod*) { Game::GameState::ApplyStagePreset(3, 200); }
void Game_GameState_ApplyStagePreset4(const ZentuMethod*) { Game::GameState::ApplyStagePreset(4, 200); }
// The limit is tier 5 and the progress starts at stage 101. The table has tiers 1 to 4 cleared,
// which leaves the fifth to be played.
void Game_GameState_ApplyStagePreset5(const ZentuMethod*) { Game::GameState::ApplyStagePreset(5, 101); }

// ---- upgrades of older saves ----

void Game_GameState_UpgradeStageTables(const ZentuMethod*)
{
    // The flag makes the conversion run once. A second run would read the table as four columns
    // again and set the values of tiers 4 and 5 back to 0.
    if (Game::GameState::UpgradeFlagB() == 1)
        return;
    Game::GameState::ConvertStageTable(5);
    Game::GameState::ConvertStageTable(15);
    // The flag is set after both tables are done, so a conversion that raises leaves it unset and
    // is tried again at the next call.
    Game::GameState::set_UpgradeFlagB(1);
    Game::GameState::set_AllStagesFlagMode0(0);
    Game::GameState::set_AllStagesFlagMode1(0);
    Game::GameState::set_PrefsIntE(4);
}

// The earlier four-column stage rows get tier values 4 and 5 of "0". A kind other than 5 and 15 converts
// nothing (it has no stage table to write).
void Game_GameState_ConvertStageTable_Int32(int32_t kind_, const ZentuMethod*)
{
    // This flag is cleared before the kind is tested, so the call has this effect even when there
    // is nothing to convert.
    Game::GameState::set_AllStagesFlag(0);
    if (kind_ != 5 && kind_ != 15)
        return;
    // A save without the table (damaged: it names a player) has nothing to convert; the reload that follows
    // replaces the table with its new-game one and says so.
    if (IsNullOrEmpty(TableTextOf(kind_)))
        return;
    // The loader kinds 500 and 1500 select the four-column reading for kinds 5 and 15. The rebuilt
    // text is afterwards read under the normal kind, so the cache holds rows of the present
    // layout.
    System::Collections::Hashtable* rows =
        Game::XmlTableLoader::LoadTableSetA(TableTextOf(kind_), kind_ == 5 ? 500 : 1500);
    ManagedString* text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        text = Concat({text, Game::GameState::StageRowText(r->StageColumn1, r->StageColumn2, r->StageColumn3,
                                                           r->StageColumn4, Zero(), Zero())});
    }
    text = Concat({text, GameStateTableFooter()});
    *CacheSlot(kind_) = Game::XmlTableLoader::LoadTableSetA(text, kind_);
    // The text is set after its parse has succeeded, so a raise leaves the old one in place.
    // StoreTable is not used because it would shift the kind by the current mode, and kind 5 in
    // mode slot 1 would land in the table of kind 15.
    SetTableText(kind_, text);
}

void Game_GameState_UpgradeStageProgress(const ZentuMethod*)
{
    // UpgradeStageTables clears the same two all-stages flags. If it has just run on a save, the
    // blocks below find nothing to do and this method just sets its own flag, so the order of the
    // two upgrades affects the result.
    if (Game::GameState::UpgradeFlagD() == 1)
        return;
    // A save with all stages finished is moved to the start of the fifth tier: unlocked and
    // current stage become 101 and the limit 5. The flag goes back to 0 because the added tier has
    // yet to be played.
    if (Game::GameState::AllStagesFlagMode0() == 1)
    {
        Game::GameState::set_AllStagesFlagMode0(0);
        Game::GameState::set_UnlockedStageMode0(101);
        Game::GameState::set_CurrentStageMode0(101);
        Game::GameState::set_TierLimitMode0(5);
    }
    if (Game::GameState::AllStagesFlagMode1() == 1)
    {
        Game::GameState::set_AllStagesFlagMode1(0);
        Game::GameState::set_UnlockedStageMode1(101);
        Game::GameState::set_CurrentStageMode1(101);
        Game::GameState::set_TierLimitMode1(5);
    }
    Game::GameState::set_UpgradeFlagD(1);
}

void Game_GameState_UpgradeItemTables(const ZentuMethod*)
{
    if (Game::GameState::UpgradeFlagC() == 1)
        return;
    // Both modes are converted in one pass by effective kind. The upgrade flag follows the loop,
    // so an interrupted run starts over, and a finished one does not put rows that already have 34
    // columns through the 33-column reader.
    for (int32_t kind : {1, 2, 3, 11, 12, 13})
        Game::GameState::ConvertItemTable(kind);
    Game::GameState::set_UpgradeFlagC(1);
}

// The earlier 33-column rows get column 34, the unequipped state; kinds 11 to 13 were read under 1 to 3.
void Game_GameState_ConvertItemTable_Int32(int32_t kind_, const ZentuMethod*)
{
    // The item tables are the sole ones with this row layout. Any other kind returns before its
    // text is touched.
    switch (kind_)
    {
    case 1:
    case 2:
    case 3:
    case 11:
    case 12:
    case 13:
        break;
    default:
        return;
    }
    if (IsNullOrEmpty(TableTextOf(kind_)))
        return; // nothing to convert: the reload replaces the missing table

    // The remainder turns 11, 12 and 13 into 1, 2 and 3, the kinds the older loader is given. Its
    // rows are LegacyTableRecord objects without column 34, so they cannot go through
    // GameStateTableRowAt.
    System::Collections::Hashtable* rows = Game::LegacyTableLoader::LoadTableSetB(TableTextOf(kind_), kind_ % 10);
    ManagedString* text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::LegacyTableRecord* r =
            zentu::gen::NotNull(Cast_Game_LegacyTableRecord(rows->get_Item(GameStateTableBoxed(i))));
        text = Concat(
            {text, Game::RecordTextBuilder::BuildRecordText(
                       r->Column1, r->Column2, r->Column3, r->Column4, r->Column5, r->Column6, r->Column7, r->Column8,
                       r->Column9, r->Column10, r->Column11, r->Column12, r->Column13, r->Column14, r->Column15,
                       r->Column16, r->Column17, r->Column18, r->Column19, r->Column20, r->Column21, r->Column22,
                       r->Column23, r->Column24, r->Column25, r->Column26, r->Column27, r->Column28, r->Column29,
                       r->Column30, r->Column31, r->Column32, r->Column33, Text(kUnequippedState))});
    }
    text = Concat({text, GameStateTableFooter()});
    *CacheSlot(kind_) = Game::XmlTableLoader::LoadTableSetA(text, kind_);
    // Set after the new text has been parsed under the current layout, so the earlier text
    // survives if that parse raises.
    SetTableText(kind_, text);
}

namespace
{
// The swords' ids before the attribute materials took 101 to 199, and their ids since.
constexpr int32_t kMovedWeaponIds[4][2] = {{101, 1}, {102, 2}, {103, 3}, {105, 5}};
constexpr const char* kMovedWeaponLog = "GameState: an older save's sword ";

// Ids are compared as texts and null means the item did not move: "103" gives "3", while "104" is
// not in the list and gives null. No new id is also an old one, so a converted table is left alone
// on a second pass, and the upgrade needs no flag.
ManagedString* MovedWeaponId(ManagedString* itemId)
{
    for (const auto& moved : kMovedWeaponIds)
        if (SameText(itemId, Text(std::to_string(moved[0]))))
            return Text(std::to_string(moved[1]));
    return nullptr;
}

// The kind's text with every moved sword's id replaced; null when it holds none or does not read.
ManagedString* TextWithMovedWeapons(int32_t kind)
{
    // The working text is read by effective kind. Returning null for an empty or unreadable one
    // leaves the table as it is, for ReloadKind to keep aside and replace.
    ManagedString* text = TableTextOf(kind);
    if (IsNullOrEmpty(text))
        return nullptr;
    System::Collections::Hashtable* rows = nullptr;
    try
    {
        rows = Game::XmlTableLoader::LoadTableSetA(text, kind);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        return nullptr;
    }
    // The output is built for all rows but handed back just when at least one id changed, so a
    // save without old ids is not rewritten.
    bool moved = false;
    ManagedString* out = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        if (ManagedString* id = MovedWeaponId(r->Column3))
        {
            // Logged before the assignment below, while the record still holds the old id.
            Log(Concat({Text(kMovedWeaponLog), r->Column3, Text(" (table "), Text(std::to_string(kind)),
                        Text(") is item "), id, Text(" now")}));
            r->Column3 = id;
            moved = true;
        }
        // The remainder 4 covers the slot tables 4 and 14, whose rows have six named values. Kinds
        // 1 and 11 need the full 34 columns. Using the wrong builder would lose the slot class and
        // serial or most of an item's columns.
        out = Concat({out, kind % 10 == 4 ? Game::GameState::SlotRowText(r->SlotClass, r->Column2, r->Column3,
                                                                         r->OwnedSerial, r->Column5, r->Column6)
                                          : GameStateTableOwnedRowText(r)});
    }
    return moved ? Concat({out, GameStateTableFooter()}) : nullptr;
}
} // namespace

void Game_GameState_UpgradeMovedWeapons(const ZentuMethod*)
{
    // An equipped weapon's id is stored twice, in the owned items (1 and 11) and in the slot table
    // (4 and 14). All four tables are gone through so that a slot does not go on naming the old
    // id.
    for (int32_t kind : {1, 11, 4, 14})
    {
        ManagedString* text = TextWithMovedWeapons(kind);
        if (text == nullptr)
            continue;
        SetTableText(kind, text);
        *CacheSlot(kind) = ParseTable(kind, text);
    }
}

void Game_GameState_UpgradeTimestamps(const ZentuMethod*)
{
    // Runs once per save; a repeat would push the three start times forward again. StampC, StampD
    // and StampE are also the start dates of offers C, D and E.
    if (Game::GameState::UpgradeFlagA() == 1)
        return;
    Game::GameState::set_StampE(GameStateTableNow());
    Game::GameState::set_StampC(GameStateTableNow());
    Game::GameState::set_StampD(GameStateTableNow());
    Game::GameState::set_UpgradeFlagA(1);
}

// ---- second-mode restart ----

void Game_GameState_RestartSecondMode(const ZentuMethod*)
{
    // The energy is raised to 7 but not lowered: 3 becomes 7, while 9 stays 9.
    if (Game::GameState::EnergyMode1() <= 6)
        Game::GameState::set_EnergyMode1(7);
    Game::GameState::set_ExperienceIntMode1(0);
    Game::GameState::set_ModeValueAMode1(0);
    Game::GameState::set_UnlockedStageMode1(101);
    Game::GameState::set_CurrentStageMode1(101);
    Game::GameState::set_TierLimitMode1(1);
    Game::GameState::set_AllStagesFlagMode1(0);
    Game::GameState::set_StageTierMode1(1);
    // The rebuild has to come before the reload, since it sets the stage table's text without
    // filling the cache slot. The reload parses that text along with the others.
    Game::SaveSetup::RebuildTablesForRestart();
    Game::GameState::ReloadSavedTables();
}

// The current mode's tables: every equipped item of kinds 1 and 2 goes back to its slot's starting item
// (keeping its serial), equipped kind-3 items are dropped, and the slot table names the kept serials.
void Game_SaveSetup_RebuildTablesForRestart(const ZentuMethod*)
{
    // The start time here and the stage text at the end belong to mode 1 by name, while LoadTable
    // and StoreTable follow the current mode. The parts fit together when the mode slot is 1.
    Game::RegenTimer::set_StartMode1(GameStateTableNow());
    StoreTable(FirstAttributeText(), 100);

    ManagedString* equipped = Text(kEquippedState);
    // A slot with no equipped item keeps this empty serial, and the slot table written at the end
    // then names no owned row for it.
    ManagedString* s1 = Text("");
    ManagedString* s2 = Text("");
    ManagedString* s3 = Text("");

    System::Collections::Hashtable* rows = LoadTable(1);
    ManagedString* text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        // An equipped row with serial 7 becomes the starting weapon with serial 7, and s1 becomes
        // "7". Unequipped rows are copied whole, so the player keeps them. Were several rows
        // equipped, all would be replaced and the last serial would be the one the slot names.
        if (SameText(r->Column2, equipped))
        {
            text = Concat({text, StarterRow(r->Column1, kStarterItemKind1, kSlotClassKind1, kStarterWeaponSkill)});
            s1 = r->Column1;
        }
        else
            text = Concat({text, GameStateTableOwnedRowText(r)});
    }
    StoreTable(Concat({text, GameStateTableFooter()}), 1);

    rows = LoadTable(2);
    text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        // The kind 2 table serves two slots, told apart by the class in column 4: "3" fills s2 and
        // "6" fills s3. An equipped row of any other class falls to the last branch and is kept
        // unchanged.
        if (SameText(r->Column2, equipped) && SameText(r->Column4, Text(kSlotClassKind2A)))
        {
            text = Concat({text, StarterRow(r->Column1, kStarterItemKind2A, kSlotClassKind2A)});
            s2 = r->Column1;
        }
        else if (SameText(r->Column2, equipped) && SameText(r->Column4, Text(kSlotClassKind2B)))
        {
            text = Concat({text, StarterRow(r->Column1, kStarterItemKind2B, kSlotClassKind2B)});
            s3 = r->Column1;
        }
        else
            text = Concat({text, GameStateTableOwnedRowText(r)});
    }
    StoreTable(Concat({text, GameStateTableFooter()}), 2);

    rows = LoadTable(3);
    text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        // The test is for the unequipped state and not for "not equipped", so a row with any third
        // state would be dropped as well.
        if (SameText(r->Column2, Text(kUnequippedState)))
            text = Concat({text, GameStateTableOwnedRowText(r)});
    }
    StoreTable(Concat({text, GameStateTableFooter()}), 3);

    // The slot table comes after the loops because they find the serials it names.
    StoreTable(SlotTableText(s1, s2, s3), 4);
    // This sets the text alone. The cached stage table stays the old one until ReloadSavedTables,
    // which RestartSecondMode calls next.
    Game::GameState::set_TableText15(Game::SaveSetup::PresetText(0));
}

// ---- equipment slots and the stage key ----

void Game_GameState_EquipInSlotTable_Int32_Int32_Int32_Int32(Game::GameState*, int32_t itemId_, int32_t ownedSerial_,
                                                             int32_t counterA_, int32_t counterB_, const ZentuMethod*)
{
    System::Collections::Hashtable* rows = LoadTable(4);
    // The item's category code decides which slot it goes to; callers do not choose the slot
    // themselves.
    const int32_t slotClass = Game::ItemTable::Instance()->GetRecord(itemId_).categoryCode;
    ManagedString* text = GameStateTableHeader();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
    {
        Game::TableRecord* r = GameStateTableRowAt(rows, i);
        ManagedString* state = r->Column2;
        ManagedString* item = r->Column3;
        ManagedString* owned = r->OwnedSerial;
        ManagedString* counterA = r->Column5;
        ManagedString* counterB = r->Column6;
        const int32_t rowClass = r->SlotClass == nullptr ? 0 : Call_System_Int32_Parse_String(r->SlotClass);
        // For an item of category 3 the row with class "3" is filled with the new values and the
        // others are written back as read. If no row has the item's class, nothing is equipped,
        // since no row is added. A row without a class counts as 0.
        if (rowClass == slotClass)
        {
            item = Decimal(itemId_);
            owned = Decimal(ownedSerial_);
            counterA = Decimal(counterA_);
            counterB = Decimal(counterB_);
            state = Text(kEquippedState);
        }
        text = Concat({text, Game::GameState::SlotRowText(r->SlotClass, state, item, owned, counterA, counterB)});
    }
    // Storing replaces both the text and the cached table, so GetCachedTableKind4 shows the new
    // equipment straight away.
    StoreTable(Concat({text, GameStateTableFooter()}), 4);
}

void Game_GameState_CollectEquippedIds(const ZentuMethod*)
{
    // The cached slot table is used, so the reload must have run first. Ids are appended to the
    // list as it stands, without emptying it; a caller that wants just the present equipment has
    // to start from an empty list.
    System::Collections::Hashtable* rows = Game::GameState::GetCachedTableKind4();
    for (int32_t i = 0; i < GameStateTableRowCount(rows); ++i)
        GameStateTableS()->s_EquippedIdList->Add(
            zentu::gen::Upcast<System::Object>(GameStateTableRowAt(rows, i)->Column3));
}

int32_t Game_GameState_GetStageKey_Int32(int32_t stageId_, const ZentuMethod*)
{
    // Stage 101 at tier 3 gives 1013. The last digit is the tier, so keys stay distinct for tiers
    // 0 to 9. The sum is done unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(stageId_) * 10u +
                                static_cast<uint32_t>(Game::GameState::StageTier()));
}

// ---- start-up ----

#define GAME_LOAD_TABLE(Table)                                                                                         \
    if (Game_##Table##_t* table = Call_Game_##Table##_get_Instance();                                                  \
        Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(table))                                                 \
        Call_Game_##Table##_Load(table);

// The language table first: the item table takes its names from it.
void Game_GameState_LoadDataTables(const ZentuMethod*)
{
    // The instance is tested with the engine's own object conversion, not as a bare pointer. A
    // table that fails the test is skipped, and loading goes on with the next.
    if (Game::LocalizationManager* texts = Game::LocalizationManager::Instance();
        Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(texts))
        texts->LoadLanguageTable();
    // The macro brings its own semicolon, so none follows here. Its variable lives inside the if
    // statement, which lets the same name be used again on each line.
    GAME_LOAD_TABLE(LevelTable)
    GAME_LOAD_TABLE(ItemTable)
    GAME_LOAD_TABLE(EnemyTable)
    GAME_LOAD_TABLE(SkillTable)
    GAME_LOAD_TABLE(StageTable)
    GAME_LOAD_TABLE(ChallengeTable)
    GAME_LOAD_TABLE(KeyedValuesTable)
    GAME_LOAD_TABLE(TextSequenceTable)
    GAME_LOAD_TABLE(StageInfoTable)
    GAME_LOAD_TABLE(ScaleFactorTable)
    GAME_LOAD_TABLE(ListLabelTable)
    GAME_LOAD_TABLE(ItemOptionTable1)
    GAME_LOAD_TABLE(ItemOptionTable2)
    GAME_LOAD_TABLE(ItemOptionTable3)
    GAME_LOAD_TABLE(ItemOptionTable4)
    GAME_LOAD_TABLE(RewardPoolTable)
    GAME_LOAD_TABLE(RandomPickTable)
    GAME_LOAD_TABLE(StageLevelTable)
    GAME_LOAD_TABLE(EnemyLevelTable)
    GAME_LOAD_TABLE(WaveTable)
    GAME_LOAD_TABLE(EnemyPoolTable)
    GAME_LOAD_TABLE(StageDialogTable)
    GAME_LOAD_TABLE(UpgradeStepTable)
}

// The stamps, timers and date replacements in these files take their time from here, so the game
// clock, not the device's clock read directly, decides what "now" is.
System::DateTime Game_GameState_GameNow(const ZentuMethod*) { return Game::ClockService::Instance()->Now(); }

// ---- the singleton probe ----

void Game_PrefsProbe_ctor(Game::PrefsProbe* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void Game_PrefsProbe_ProbeAll(Game::PrefsProbe*, const ZentuMethod*)
{
    // The returned instances are dropped; what counts is that both accessors are called.
    Game::GameState::Instance();
    Game::ClockService::Instance();
}
