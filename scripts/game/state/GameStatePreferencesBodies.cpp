// The game state's plain preference values: numbers with a static copy refreshed by every read, numbers
// read straight through, flags stored as True/False texts (an unset flag is written as false on first read),
// dates stored as text, and the language name, which falls back to the device's language unwritten.
#include "Game.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/game/services/GameScript.h"
#include "scripts/game/state/SavedDates.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

using game::Text;

// The getter and setter of the language share this key, and get_LanguageKey hands it to callers
// that need the preference itself.
constexpr const char* kLanguageKey = "Language";

int32_t ReadInt(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String(Text(key)); }
void WriteInt(const char* key, int32_t value) { VornaEngine::PlayerPrefs::SetInt(Text(key), value); }

// Both directions of the ISO form use this one culture. The quoted separators alone would not fix
// the calendar: under a culture with another default calendar, the year of 2026 could be written
// as a different number.
System::Globalization::CultureInfo* GameStatePreferencesInvariant()
{
    return System::Globalization::CultureInfo::InvariantCulture();
}

// A saved date's text: every separator quoted, so no culture's date or time separator takes their place.
constexpr const char* kIsoDateForm = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";

// "dddd-dd-ddTdd:dd:dd" with ASCII digits; whether the fields make a date is the parser's to say.
bool HasIsoDateShape(const ManagedString* text)
{
    // In the pattern a '0' stands for any digit and each other character stands for itself. The
    // sizeof counts the terminating NUL, so the 1 taken off leaves the 19 characters a text must
    // have.
    static constexpr char kShape[] = "0000-00-00T00:00:00";
    if (text == nullptr || text->length != static_cast<int32_t>(sizeof kShape - 1))
        return false;
    // "2026-03-04T17:06:07" passes. "04/03/2026" already failed on its length of 10, and
    // "03/04/2026 17:06:07", which does have 19 characters, fails at index 2, where a digit is
    // expected and '/' is found. "9999-99-99T99:99:99" passes too, since ranges are not looked at
    // here.
    for (int32_t i = 0; i < text->length; ++i)
    {
        const char16_t c = text->chars[i];
        if (kShape[i] == '0' ? (c < u'0' || c > u'9') : c != static_cast<char16_t>(kShape[i]))
            return false;
    }
    return true;
}

// Reading can write: a flag with a missing or empty text is stored as "false" before it is parsed.
// Without that step ParseFlagText would get an empty text, which it raises on instead of taking as
// false.
bool ReadFlag(const char* key)
{
    if (System::String::IsNullOrEmpty(Call_VornaEngine_PlayerPrefs_GetString_String(Text(key))))
        VornaEngine::PlayerPrefs::SetString(Text(key), Text("false"));
    // The preference is fetched a second time so that the default just written is what gets
    // parsed. A text that is neither true nor false raises from here through the flag's getter.
    return Game::GameState::ParseFlagText(Call_VornaEngine_PlayerPrefs_GetString_String(Text(key)));
}
// The capitalised words differ from the lower-case default that ReadFlag writes. Both read back
// alike because ParseFlagText ignores case.
void WriteFlag(const char* key, bool value)
{
    VornaEngine::PlayerPrefs::SetString(Text(key), Text(value ? "True" : "False"));
}

// A read through here can also write: ReadSavedDate, defined at the end of the file, stores the
// current time when the key has no readable date.
System::DateTime GameStatePreferencesReadDate(const char* key) { return game::state::ReadSavedDate(key); }
void GameStatePreferencesWriteDate(const char* key, System::DateTime value)
{
    // DateToText keeps whole seconds, so a fraction of a second in the value is not saved. The
    // static copy set by the property's setter still has it until the next get.
    VornaEngine::PlayerPrefs::SetString(Text(key), Game::GameState::DateToText(value));
}

// The device's language: the name of the engine's language member for the system language ("English",
// "German", "Unknown" when the device's language is none the engine knows).
ManagedString* SystemLanguageName()
{
    // The language is held in a local variable because boxing takes the address of the value. The
    // box adds the enum's type, and that type lets ToString answer with a member name instead of
    // working on a bare number.
    auto language = VornaEngine::Application::systemLanguage();
    zentu::vm::ManagedObject* boxed =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_SystemLanguage), &language);
    return zentu::gen::Upcast<System::Object>(boxed)->ToString();
}

// These six ASCII characters are what ParseFlagText trims. Other Unicode spaces count as content,
// so a flag text padded with them is not recognised.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }

// The word must be given in lower case, because just the characters of the text are lowered:
// comparing with "True" could not match. The length is passed in, so the caller can compare a
// slice of a longer text without copying it.
bool EqualsIgnoringCase(const char16_t* chars, int32_t length, const char* word)
{
    int32_t i = 0;
    for (; i < length && word[i] != '\0'; ++i)
    {
        char16_t c = chars[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<char16_t>(word[i]))
            return false;
    }
    // Both sides must be used up. "tru" stops at i = 3 with the 'e' of "true" still left, and
    // "trues" stops at i = 4 with a length of 5; both are refused.
    return i == length && word[i] == '\0';
}

} // namespace

// Numbers with a static copy: every get reads the preference again and keeps what it read.
#define GAME_STATE_CACHED_INT(Name, key)                                                                               \
    int32_t Game_GameState_get_##Name(const ZentuMethod*)                                                              \
    {                                                                                                                  \
        const int32_t value = ReadInt(key);                                                                            \
        Statics_Game_GameState()->s_##Name = value;                                                                    \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Game_GameState_set_##Name##_Int32(int32_t value_, const ZentuMethod*)                                         \
    {                                                                                                                  \
        Statics_Game_GameState()->s_##Name = value_;                                                                   \
        WriteInt(key, value_);                                                                                         \
    }
// These numbers have no static copy, so code that needs one must call the getter; there is nothing
// here for a direct reader of the statics to rely on.
#define GAME_STATE_PLAIN_INT(Name, key)                                                                                \
    int32_t Game_GameState_get_##Name(const ZentuMethod*) { return ReadInt(key); }                                     \
    void Game_GameState_set_##Name##_Int32(int32_t value_, const ZentuMethod*) { WriteInt(key, value_); }
// The static copy is assigned after ReadFlag has returned, so a flag text that raises leaves the
// earlier copy in place. The setter fills the copy and the preference together, which keeps direct
// readers of the static in step.
#define GAME_STATE_FLAG_TEXT(Name, key)                                                                                \
    bool Game_GameState_get_##Name(const ZentuMethod*)                                                                 \
    {                                                                                                                  \
        const bool value = ReadFlag(key);                                                                              \
        Statics_Game_GameState()->s_##Name = value;                                                                    \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Game_GameState_set_##Name##_Boolean(bool value_, const ZentuMethod*)                                          \
    {                                                                                                                  \
        Statics_Game_GameState()->s_##Name = value_;                                                                   \
        WriteFlag(key, value_);                                                                                        \
    }
// A key without a readable date gets the game's current time (written back and logged), as the static does.
#define GAME_STATE_DATE_TEXT(Name, key)                                                                                \
    System::DateTime Game_GameState_get_##Name(const ZentuMethod*)                                                     \
    {                                                                                                                  \
        const System::DateTime value = GameStatePreferencesReadDate(key);                                              \
        Statics_Game_GameState()->s_##Name = value;                                                                    \
        return value;                                                                                                  \
    }                                                                                                                  \
    void Game_GameState_set_##Name##_System_DateTime(System::DateTime value_, const ZentuMethod*)                      \
    {                                                                                                                  \
        Statics_Game_GameState()->s_##Name = value_;                                                                   \
        GameStatePreferencesWriteDate(key, value_);                                                                    \
    }

// Name is pasted into the static field's name as well: PrefsIntA needs a field s_PrefsIntA in the
// game state's statics. A new line in this list, or in the flag and date lists below, therefore
// needs its field declared too.
GAME_STATE_CACHED_INT(PrefsIntA, "SoundOffA")
GAME_STATE_CACHED_INT(PrefsIntB, "SoundOffB")
GAME_STATE_CACHED_INT(PrefsIntC, "BattleFlagA")
GAME_STATE_CACHED_INT(PrefsIntD, "BattleFlagB")
GAME_STATE_CACHED_INT(PrefsIntH, "MenuNumberA")
GAME_STATE_CACHED_INT(PrefsIntI, "MenuNumberB")
GAME_STATE_CACHED_INT(PrefsCountA, "CounterA")
GAME_STATE_CACHED_INT(PrefsCountB, "CounterB")
GAME_STATE_CACHED_INT(PrefsCountC, "CounterC")
GAME_STATE_CACHED_INT(PrefsCountD, "CounterD")
GAME_STATE_CACHED_INT(PrefsCountE, "CounterE")
GAME_STATE_CACHED_INT(PrefsCountF, "CounterF")

GAME_STATE_PLAIN_INT(PrefsIntE, "RollNumber")
GAME_STATE_PLAIN_INT(PrefsIntF, "BattleOnceA")
GAME_STATE_PLAIN_INT(PrefsIntG, "BattleOnceB")
GAME_STATE_PLAIN_INT(UpgradeFlagA, "UpgradeDoneA")
GAME_STATE_PLAIN_INT(UpgradeFlagB, "UpgradeDoneB")
GAME_STATE_PLAIN_INT(UpgradeFlagC, "UpgradeDoneC")
GAME_STATE_PLAIN_INT(UpgradeFlagD, "UpgradeDoneD")
GAME_STATE_PLAIN_INT(StageHintShown, "battle.StageHintShown")

GAME_STATE_FLAG_TEXT(BoolTextA, "SettingA")
GAME_STATE_FLAG_TEXT(BoolTextB, "SettingB")
GAME_STATE_FLAG_TEXT(LinkRewardAClaimed, "LinkButtonA")
GAME_STATE_FLAG_TEXT(LinkRewardBClaimed, "LinkButtonB")

GAME_STATE_DATE_TEXT(StampA, "DateA")
GAME_STATE_DATE_TEXT(StampB, "DateB")
GAME_STATE_DATE_TEXT(StampC, "DateC")
GAME_STATE_DATE_TEXT(StampD, "DateD")
GAME_STATE_DATE_TEXT(StampE, "DateE")

// The offer windows' start dates are the five saved dates.
#define GAME_STATE_DATE_ALIAS(Name, Stamp)                                                                             \
    System::DateTime Game_GameState_get_##Name(const ZentuMethod*) { return Call_Game_GameState_get_##Stamp(); }       \
    void Game_GameState_set_##Name##_System_DateTime(System::DateTime value_, const ZentuMethod*)                      \
    {                                                                                                                  \
        Call_Game_GameState_set_##Stamp##_System_DateTime(value_);                                                     \
    }
GAME_STATE_DATE_ALIAS(DailyOfferStart, StampA)
GAME_STATE_DATE_ALIAS(WeeklyOfferStart, StampB)
GAME_STATE_DATE_ALIAS(OfferCStart, StampC)
GAME_STATE_DATE_ALIAS(OfferDStart, StampD)
GAME_STATE_DATE_ALIAS(OfferEStart, StampE)
GAME_STATE_PLAIN_INT(DailyRestartAfterTier1, "menu.DailyRestartAfterTier1")
GAME_STATE_PLAIN_INT(DailyRestartAfterTier2, "menu.DailyRestartAfterTier2")

ManagedString* Game_GameState_get_Language(const ZentuMethod*)
{
    // As long as no language is stored, the device's language is looked up again at each get, so a
    // change of the device's setting is followed. Storing the fallback here would pin the first
    // language found.
    Statics_Game_GameState()->s_Language = Call_VornaEngine_PlayerPrefs_GetString_String(Text(kLanguageKey));
    if (System::String::IsNullOrEmpty(Statics_Game_GameState()->s_Language))
        Statics_Game_GameState()->s_Language = SystemLanguageName();
    return Statics_Game_GameState()->s_Language;
}

// The value is stored as given, with no check that the game has such a language. An empty text
// brings the fallback back, since the next get treats it as unset.
void Game_GameState_set_Language_String(ManagedString* value_, const ZentuMethod*)
{
    Statics_Game_GameState()->s_Language = value_;
    VornaEngine::PlayerPrefs::SetString(Text(kLanguageKey), value_);
}

// ISO 8601 with whole seconds ("2026-03-04T17:06:07"): one reading in every culture, where a general form
// such as "04/03/2026" is 4 March on a British device and 3 April on an American one.
ManagedString* Game_GameState_DateToText_System_DateTime(System::DateTime date_, const ZentuMethod*)
{
    // The result has the shape HasIsoDateShape accepts, and DateFromText depends on that to choose
    // the exact parser. The form, the shape and the exact parse have to change together.
    return System::Globalization::CultureFormat::FormatDateTime(date_, Text(kIsoDateForm),
                                                                GameStatePreferencesInvariant());
}

// The ISO form first; any other text is a save written in the device's own general form (the form older
// saves hold), read with the current culture's parser.
System::DateTime Game_GameState_DateFromText_String(ManagedString* text_, const ZentuMethod*)
{
    // The shape alone picks the parser. "2026-13-40T00:00:00" goes to the exact parser and raises
    // there; it is not tried again as a device form. ReadSavedDate turns such a format error into
    // the current time.
    if (HasIsoDateShape(text_))
        return System::Globalization::CultureFormat::ParseDateTimeExact(text_, Text(kIsoDateForm),
                                                                        GameStatePreferencesInvariant());
    return System::Globalization::CultureFormat::ParseDateTime(text_, nullptr);
}

// Null reads as false, but an empty or blank text does not: after trimming it has length 0,
// matches neither word and raises.
bool Game_GameState_ParseFlagText_String(ManagedString* text_, const ZentuMethod*)
{
    if (text_ == nullptr)
        return false;
    int32_t begin = 0;
    int32_t end = text_->length;
    // Trimming moves two indexes instead of making a new string. For " True" followed by a
    // newline, begin becomes 1 and end 5, which leaves the four characters of "True". The begin <
    // end tests stop both loops on an all-blank text.
    while (begin < end && IsBlank(text_->chars[begin]))
        ++begin;
    while (end > begin && IsBlank(text_->chars[end - 1]))
        --end;
    if (EqualsIgnoringCase(text_->chars + begin, end - begin, "true"))
        return true;
    if (EqualsIgnoringCase(text_->chars + begin, end - begin, "false"))
        return false;
    // The raise does not come back, which is why no value is returned after it.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat("String was not recognized as a valid Boolean."));
}

ManagedString* Game_GameState_get_LanguageKey(const ZentuMethod*) { return Text(kLanguageKey); }

namespace game::state
{

// A missing text and an unreadable one end the same way: the current time is stored and returned.
// Storing it matters, because otherwise the date would move forward with each read and any time
// measured from it would stay near zero.
System::DateTime ReadSavedDate(const char* key)
{
    // The text is declared outside the try block because the warning below quotes it after a
    // failed parse.
    ManagedString* text = Call_VornaEngine_PlayerPrefs_GetString_String(Text(key));
    if (!System::String::IsNullOrEmpty(text))
    {
        try
        {
            return Game::GameState::DateFromText(text);
        }
        catch (const zentu::vm::ZentuExceptionWrapper& raised)
        {
            // A format error means the saved text is bad and can be replaced. Any other exception
            // goes on to the caller unchanged, so an unrelated failure does not cost the player a
            // saved date.
            if (!zentu::gen::IsInstance<zentu::vm::ManagedObject>(
                    raised.ex, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_FormatException)))
                throw;
        }
    }
    const System::DateTime now = Game::GameState::GameNow();
    LogWarning(Concat({Text("GameState: the saved date \""), Text(key), Text("\" is missing or unreadable (\""),
                       text != nullptr ? text : Text(""), Text("\"); the current time replaces it.")}));
    // The write goes straight to the preference and not through a property setter. The static copy
    // is filled by the getter that called, from the value returned here.
    GameStatePreferencesWriteDate(key, now);
    return now;
}

} // namespace game::state
