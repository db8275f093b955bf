// The fixture of the rule classes' tests: a started game (shipped tables, a new save; the game's start in
// the steps the started game's fixture runs, GameStartFixture.h), a notice object carrying the popup log,
// the saved tables by kind as texts and parsed rows, owned-item row texts built independently of the game's
// writer, and the chi-square statistic of observed counts against expected probabilities.
#pragma once

#include <string>
#include <vector>

#include "GameStartFixture.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"

class RulesTest : public CsvTableTest, protected GameStart
{
protected:
    void SetUp() override
    {
        GameStart::BeforeTables(true);
        CsvTableTest::SetUp();
        GameStart::AfterTables([this](const std::string& name) { PutShippedTable(name); });
        // The player's services as before its first level: no level is loaded, so no scene name matches.
        static const PlayerScriptServices kNoLevel = {[] { return -1; }, [] { return 0; }, [] { return 0; }, [] { return 0.0f; },
                                                      [](int) {}};
        InstallPlayerScriptServicesTable(&kNoLevel);
        ASSERT_NE(State(), nullptr);
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_PopupLog()->entries);
    }

    void TearDown() override
    {
        // The mode slot is a class-wide value: a test that switches to the second mode leaves it as it found it.
        Statics_Game_GameState()->s_ModeSlot = 0;
        InstallPlayerScriptServicesTable(nullptr);
        GameStart::End();
        CsvTableTest::TearDown();
    }

    // The notice object "PopupController" with the log of what it is sent.
    void AddPopup()
    {
        GameObject& popup = NewGameObject();
        popup.SetName("PopupController");
        AddScript(popup, "PopupLog");
    }
    static std::vector<std::string> PopupEntries()
    {
        std::vector<std::string> entries;
        System_Collections_ArrayList_t* list = Statics_Game_PopupLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
            entries.push_back(Text(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        return entries;
    }

    static int32_t Count(System_Collections_Hashtable_t* table) { return CallVirtual_System_Collections_Hashtable_get_Count(table); }
    static Game_TableRecord_t* Row(System_Collections_Hashtable_t* table, int32_t i)
    {
        zentu::vm::ManagedObject* key = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i);
        return reinterpret_cast<Game_TableRecord_t*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(table, key));
    }
    static System_Collections_Hashtable_t* Load(int32_t kind) { return Call_Game_GameState_LoadSavedTable_Int32(State(), kind); }
    static void Store(const std::string& text, int32_t kind)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), Str(text), kind);
    }
    // The saved text of an effective table kind (11 for mode 1's kind 1).
    static std::string Saved(int32_t effectiveKind)
    {
        return Text(Call_Game_CheckedPrefs_GetString_String_String(Str("gs.Table" + std::to_string(effectiveKind)), Str("<none>")));
    }
    static std::string Rows(const std::vector<std::string>& rows)
    {
        std::string text = "<Rows>";
        for (const std::string& row : rows)
            text += row;
        return text + "</Rows>";
    }

    // An owned-item row as the saved text has it: the named columns, then the 23 options (all "0" unless
    // given), the four sockets and the second state.
    struct Owned
    {
        std::string serial, state, item, category, counterA = "0", counterB = "0";
        std::vector<std::string> options = std::vector<std::string>(23, "0");
        std::vector<std::string> sockets = std::vector<std::string>(4, "0");
        std::string mark = "Off";
    };
    static std::string OwnedRow(const Owned& o)
    {
        std::string row = "<Row Serial=\"" + o.serial + "\" State=\"" + o.state + "\" Item=\"" + o.item + "\" Category=\"" + o.category +
                          "\" CounterA=\"" + o.counterA + "\" CounterB=\"" + o.counterB + "\"";
        for (int32_t k = 0; k < 23; ++k)
            row += " Opt" + std::to_string(k + 1) + "=\"" + o.options[k] + "\"";
        for (int32_t k = 0; k < 4; ++k)
            row += " Socket" + std::to_string(k + 1) + "=\"" + o.sockets[k] + "\"";
        return row + " Mark=\"" + o.mark + "\" />";
    }
    static std::string Simple(const std::string& serial, const std::string& state, const std::string& item, const std::string& category)
    {
        return OwnedRow(Owned{serial, state, item, category});
    }
    static std::string SlotRow(const char* slot, const char* state, const char* item, const char* owned, const char* a, const char* b)
    {
        return std::string("<Row Slot=\"") + slot + "\" State=\"" + state + "\" Item=\"" + item + "\" Owned=\"" + owned +
               "\" CounterA=\"" + a + "\" CounterB=\"" + b + "\" />";
    }
    static std::string StackRow(const std::string& serial, const std::string& item, const std::string& count)
    {
        return "<Row Serial=\"" + serial + "\" Item=\"" + item + "\" Count=\"" + count + "\" />";
    }

    // Pearson's statistic of the counts against n times the probabilities.
    static double ChiSquare(const std::vector<int64_t>& observed, const std::vector<double>& probability)
    {
        int64_t n = 0;
        for (int64_t o : observed)
            n += o;
        double chi = 0.0;
        for (size_t k = 0; k < observed.size(); ++k)
        {
            const double expected = probability[k] * static_cast<double>(n);
            chi += (static_cast<double>(observed[k]) - expected) * (static_cast<double>(observed[k]) - expected) / expected;
        }
        return chi;
    }
    // Critical values of the chi-square distribution at p = 0.001, by degrees of freedom 1 to 16.
    static double ChiSquareCritical(size_t degrees)
    {
        static const double kCritical[17] = {0,     10.83, 13.82, 16.27, 18.47, 20.52, 22.46, 24.32, 26.12,
                                             27.88, 29.59, 31.26, 32.91, 34.53, 36.12, 37.70, 39.25};
        return kCritical[degrees];
    }

    static std::string ListText(System_Collections_ArrayList_t* list, int32_t i)
    {
        return Text(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i)));
    }
    static int32_t ListInt(System_Collections_ArrayList_t* list, int32_t i)
    {
        return *static_cast<int32_t*>(zentu::vm::ZentuUnbox(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i)));
    }
    static int32_t ListCount(System_Collections_ArrayList_t* list) { return CallVirtual_System_Collections_ArrayList_get_Count(list); }

    // ---- for the CharacterDataTest tests ----
    static std::string Attributes(const std::vector<int32_t>& values)
    {
        std::string row = "<Row>";
        for (size_t k = 0; k < values.size(); ++k)
            row += "<Opt" + std::to_string(k + 1) + ">" + std::to_string(values[k]) + "</Opt" + std::to_string(k + 1) + ">";
        return "<Rows>" + row + "</Row></Rows>";
    }
    static Owned WithOptions(Owned row, const std::vector<std::pair<int32_t, const char*>>& options)
    {
        for (const auto& [code, text] : options)
            row.options[code - 1] = text;
        return row;
    }
    static Game_CharacterData_StaticFields* C() { return Statics_Game_CharacterData(); }

    void StoreEquipment()
    {
        Store(Attributes({10, 20, 30, 40, 50, 60, 70, 80}), 100);
        Owned weapon{"1", "On", "101", "1", "7"};
        Store(Rows({OwnedRow(WithOptions(weapon, {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {9, "0.125"}, {10, "0.2"}, {11, "0.3"},
                                                  {12, "0.4"}, {23, "0.05"}})),
                    OwnedRow(WithOptions(Owned{"2", "Off", "102", "2", "99"}, {{1, "1000"}, {9, "9"}}))}),
              1);
        Owned a{"1", "On", "201", "3", "5"};
        Owned b{"2", "On", "202", "6", "6"};
        Store(Rows({OwnedRow(WithOptions(a, {{1, "10"}, {10, "0.5"}, {12, "0.1"}, {13, "0.2"}, {14, "0.3"}, {23, "0.02"}})),
                    OwnedRow(WithOptions(b, {{2, "10"}, {11, "0.25"}, {15, "0.125"}}))}),
              2);
        Owned c{"1", "On", "301", "4", "8"};
        Owned d{"2", "On", "302", "5", "9"};
        Store(Rows({OwnedRow(WithOptions(c, {{1, "100"}, {10, "0.125"}, {16, "3"}, {23, "0.25"}})),
                    OwnedRow(WithOptions(d, {{1, "200"}, {10, "0.375"}, {16, "4"}, {23, "0.5"}}))}),
              3);
    }

    // ---- for the InventoryTest tests ----
    static int32_t Add(int32_t itemId, bool announce = false, int32_t count = 1)
    {
        return Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), itemId, announce, count);
    }
    static std::string RowsOf(int32_t count)
    {
        std::vector<std::string> rows;
        for (int32_t i = 1; i <= count; ++i)
            rows.push_back(Simple(std::to_string(i), "Off", "2", "2"));
        return Rows(rows);
    }

    // ---- for the NoticeLinkTest tests ----
    static System_DateTime_t Date(int32_t kind)
    {
        System_DateTime_t date{};
        System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(&date, 2026, 5, 6, 7, 8, 9, kind, nullptr);
        return date;
    }
    static std::vector<std::string> Texts(zentu::vm::ManagedArray* array)
    {
        std::vector<std::string> out;
        auto** texts = static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
        for (uint64_t i = 0; i < array->length; ++i)
            out.push_back(Text(texts[i]));
        return out;
    }

    // ---- for the OwnedItemTest tests ----
    static std::string States(int32_t kind)
    {
        std::string out;
        System_Collections_Hashtable_t* rows = Load(kind);
        for (int32_t i = 0; i < Count(rows); ++i)
            out += Text(Row(rows, i)->Column1) + ":" + Text(Row(rows, i)->Column2) + ":" + Text(Row(rows, i)->Column5) + "/" +
                   Text(Row(rows, i)->Column6) + ":" + Text(Row(rows, i)->Column34) + " ";
        return out;
    }
    static float Progress(const char* id) { return Call_Game_NativeGameCenter_GetAchievementProgress_String(Str(id)); }
};
