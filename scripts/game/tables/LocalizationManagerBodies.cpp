// LocalizationManager: the language's table chosen by the game state's language name (twelve names, one
// table each; any other name gets the fallback table), its rows read into a key-to-text dictionary with
// the line-break escape replaced, and the lookups with their log lines and fallback text.
#include <iterator>

#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace game::tables;
using TextDictionary = System_Collections_Generic_Dictionary_2_String_String_t;

namespace
{

constexpr const char* kLocalizationManagerObjectName = "Localization Manager";
// Joined with a table name from kLanguages to make the asset path: "de" gives "tables/texts_de".
constexpr const char* kLanguageTablePrefix = "tables/texts_";
// Written in a table's text for a line break.
constexpr const char* kEscapeMarker = "\\n";
// The marker is two characters, a backslash and an n; this is one real line feed. A table cannot
// hold the real one inside a text, because the loader would end the row there.
constexpr const char* kEscapeReplacement = "\n";
constexpr const char* kMissingTextFallback = "???";

// Language names in comparison order, each with its table name; the fifth is also every other name's.
constexpr struct
{
    const char* language;
    // The order of the entries carries meaning: LanguagePosition hands out the index, and
    // LocalizedAddressGroup in LanguageGroups.h groups languages by it. Inserting or moving an
    // entry changes both.
    const char* table;
} kLanguages[] = {
    {"Korean", "ko"},
    {"Japanese", "ja"},
    {"ChineseSimplified", "zhs"},
    {"ChineseTraditional", "zht"},
    {"English", "en"},
    {"German", "de"},
    {"French", "fr"},
    {"Spanish", "es"},
    {"Italian", "it"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"Thai", "th"},
};
// An index into kLanguages, here the "English" entry with table "en". It has to be adjusted when
// an entry is put in before that one.
constexpr int kFallbackLanguage = 4;

ManagedString* LocalizationManagerConcat(ManagedString* a, ManagedString* b) { return System::String::Concat(a, b); }

// The log function is a parameter so that plain messages and warnings share the building of the
// text.
void LocalizationManagerLog(const char* prefix, ManagedString* detail, void (*log)(zentu::vm::ManagedObject*))
{
    log(AsObject(LocalizationManagerConcat(Text(prefix), detail)));
}
void LogInfo(zentu::vm::ManagedObject* message) { VornaEngine::Debug::Log(message); }
void LocalizationManagerLogWarning(zentu::vm::ManagedObject* message)
{
    Call_VornaEngine_Debug_LogWarning_Object(message);
}

// Both GetText and GetTextAlt end here, so they give the same result for the same key. Each path
// returns a text: the one found or the fallback.
ManagedString* LocalizationManagerLookup(Game::LocalizationManager* self, ManagedString* key)
{
    // Null and empty keys are turned away before the dictionary is touched, since a .NET
    // dictionary throws on a null key. This also means that such a key does not start a load.
    if (System::String::IsNullOrEmpty(key))
    {
        LocalizationManagerLog("Text asked for with an empty key: ", key, LogInfo);
        return Text(kMissingTextFallback);
    }
    // The table is loaded on the first lookup that needs it. LoadLanguageTable sets the
    // dictionary, so later lookups skip this, and a key that is not found does not cause another
    // load.
    if (Statics_Game_LocalizationManager()->s_Texts == nullptr)
        self->LoadLanguageTable();
    ManagedString* text = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_String_String_TryGetValue_TKey_TValueRef(
            Statics_Game_LocalizationManager()->s_Texts, key, &text))
        return text;
    LocalizationManagerLog("No text for the key: ", key, LocalizationManagerLogWarning);
    return Text(kMissingTextFallback);
}

ManagedString* Concat3(ManagedString* a, ManagedString* b, ManagedString* c)
{
    return LocalizationManagerConcat(LocalizationManagerConcat(a, b), c);
}

bool LanguageTableShipped(ManagedString* table)
{
    // The check loads the asset itself and compares the result with null. The path must be built
    // just as in LoadLanguageTable, or the answer would be about a different asset.
    VornaEngine::Object* loaded =
        Call_VornaEngine_Resources_Load_String_System_Type(LocalizationManagerConcat(Text(kLanguageTablePrefix), table),
                                                           TypeObject(zentu::gen::kType_VornaEngine_TextAsset));
    return Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(loaded, nullptr);
}

} // namespace

void Game_LocalizationManager_ctor(Game::LocalizationManager* self, const ZentuMethod*)
{
    Call_Game_CsvTable_ctor(self);
}

Game::LocalizationManager* Game_LocalizationManager_get_Instance(const ZentuMethod*)
{
    return TableInstance(Statics_Game_LocalizationManager()->s_Instance, zentu::gen::kType_Game_LocalizationManager,
                         kLocalizationManagerObjectName, "The localization manager could not be created.");
}

ManagedString* Game_LocalizationManager_TableNameFor_String(ManagedString* language_, const ZentuMethod*)
{
    // The comparison is exact, case included: "German" gives "de", but "german" or a null name
    // matches no entry and falls through to the fallback "en".
    for (const auto& entry : kLanguages)
        if (Call_System_String_op_Equality_String_String(language_, Text(entry.language)))
            return Text(entry.table);
    return Text(kLanguages[kFallbackLanguage].table);
}

int32_t Game_LocalizationManager_LanguagePosition_String(ManagedString* language_, const ZentuMethod*)
{
    for (size_t i = 0; i < std::size(kLanguages); ++i)
        if (Call_System_String_op_Equality_String_String(language_, Text(kLanguages[i].language)))
            return static_cast<int32_t>(i);
    // Unlike TableNameFor, an unknown name is reported rather than replaced, so a caller can tell
    // it from "English", whose position is 4.
    return -1;
}

// The reverse of LanguagePosition: 0 gives "Korean" and 11 gives "Thai". Any position outside that
// range, the -1 for an unknown name included, gives null.
ManagedString* Game_LocalizationManager_LanguageName_Int32(int32_t position_, const ZentuMethod*)
{
    if (position_ < 0 || position_ >= static_cast<int32_t>(std::size(kLanguages)))
        return nullptr;
    return Text(kLanguages[position_].language);
}

int32_t Game_LocalizationManager_get_FallbackLanguagePosition(const ZentuMethod*) { return kFallbackLanguage; }

// This follows the same fallback rule as LoadLanguageTable, without loading any rows. "French"
// gives 6 when its table ships and 4 when it does not.
int32_t Game_LocalizationManager_ShownLanguagePosition_String(ManagedString* language_, const ZentuMethod*)
{
    const int32_t position = Game::LocalizationManager::LanguagePosition(language_);
    // The sign has to be tested first: with position -1 the second half would read in front of the
    // array.
    if (position < 0 || !LanguageTableShipped(Text(kLanguages[position].table)))
        return kFallbackLanguage;
    return position;
}

// The table name starts as the empty text, before the first load.
void Game_LocalizationManager_cctor(const ZentuMethod*) { Statics_Game_LocalizationManager()->s_TableName = Text(""); }

ManagedString* Game_LocalizationManager_get_CurrentTableName(const ZentuMethod*)
{
    return Statics_Game_LocalizationManager()->s_TableName;
}

void Game_LocalizationManager_LoadLanguageTable(Game::LocalizationManager* self, const ZentuMethod*)
{
    auto* statics = Statics_Game_LocalizationManager();
    // A new dictionary comes before any row is read, because AddText needs one to write to. It
    // also drops the texts of the language loaded before; otherwise their keys would count as
    // duplicates and keep the old texts.
    statics->s_Texts = New_System_Collections_Generic_Dictionary_2_String_String();
    ManagedString* table = Game::LocalizationManager::TableNameFor(Game::GameState::Language());
    // A language of the list whose table the game's data does not ship reads the fallback language's
    // table, as a name outside the list does.
    if (!LanguageTableShipped(table))
    {
        ManagedString* fallback = Text(kLanguages[kFallbackLanguage].table);
        LocalizationManagerLog(
            "The game has no text table ",
            Concat3(table, Text("; it reads the table "), LocalizationManagerConcat(fallback, Text(" instead."))),
            LogInfo);
        table = fallback;
    }
    // The name is set before the rows are read, since AddText puts it into its message on
    // duplicates. After a fallback it names the table really read, not the one first chosen.
    Statics_Game_LocalizationManager()->s_TableName = table;
    self->LoadCsvTable(LocalizationManagerConcat(Text(kLanguageTablePrefix), table));
}

ManagedString* Game_LocalizationManager_GetText_String(Game::LocalizationManager* self, ManagedString* key_,
                                                       const ZentuMethod*)
{
    return LocalizationManagerLookup(self, key_);
}

ManagedString* Game_LocalizationManager_GetTextAlt_String(Game::LocalizationManager* self, ManagedString* key_,
                                                          const ZentuMethod*)
{
    return LocalizationManagerLookup(self, key_);
}

// Column 0 is the key and column 1 the text; later columns are not read. As the loader splits at
// every comma, a line with the text "Yes, go" would keep only "Yes".
void Game_LocalizationManager_AddRow_StringArray(Game::LocalizationManager*, ManagedArray* columns_, const ZentuMethod*)
{
    ManagedString* key = Column(columns_, 0);
    ManagedString* text =
        reinterpret_cast<System::String*>(Column(columns_, 1))->Replace(Text(kEscapeMarker), Text(kEscapeReplacement));
    Game::LocalizationManager::AddText(key, text);
}

// A key read before keeps its first text; the duplicate is logged with the table's name.
void Game_LocalizationManager_AddText_String_String(ManagedString* key_, ManagedString* text_, const ZentuMethod*)
{
    TextDictionary* texts = zentu::gen::NotNull(Statics_Game_LocalizationManager()->s_Texts);
    // The key is checked first because Add throws on a key already present, and that error would
    // end the load and lose all rows after it.
    if (Call_System_Collections_Generic_Dictionary_2_String_String_ContainsKey_TKey(texts, key_))
    {
        ManagedString* message = LocalizationManagerConcat(Text("Duplicate text key in table "),
                                                           Statics_Game_LocalizationManager()->s_TableName);
        // For table "de" and key "ok" the line reads "Duplicate text key in table de: ok". Only
        // the message marks the duplicate; the load goes on with the next row.
        Call_VornaEngine_Debug_LogError_Object(
            AsObject(LocalizationManagerConcat(LocalizationManagerConcat(message, Text(": ")), key_)));
        return;
    }
    Call_System_Collections_Generic_Dictionary_2_String_String_Add_TKey_TValue(texts, key_, text_);
}

// The same text the lookups return for an empty or unknown key, so a caller can compare a result
// with it.
ManagedString* Game_LocalizationManager_get_MissingTextFallback(const ZentuMethod*)
{
    return Text(kMissingTextFallback);
}
