// System.Globalization.CultureInfo, NumberFormatInfo and DateTimeFormatInfo, filled from the runtime's
// culture tables; the invariant culture (id 0x7F, name "") is the class library's own.
#include <string>

#include "mscorlib.Globalization.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/Thread.h"
#include "scripts/corlib/CultureNumbers.h"

using zentu::icalls::CultureRecord;
using zentu::icalls::CultureTables;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Culture = System_Globalization_CultureInfo_t;
using NumberInfo = System_Globalization_NumberFormatInfo_t;
using DateInfo = System_Globalization_DateTimeFormatInfo_t;

namespace
{

// Fill builds a culture either from a table record or, when given none, from the invariant
// constants below, and the getters then only hand out its fields. The public constructors look a
// record up by name or id. NewCulture makes the read-only instances that are shared: the invariant
// one, created by the static constructor, and the locale's, created on demand. The current culture
// comes from the thread's own slot if that is set, else from the locale's cached culture, which is
// replaced when the locale's id changes. GetFormat picks a format object by the type it is asked
// for.
constexpr int32_t kInvariantId = 0x7F;

ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

// Makes a new managed string for each entry; count must not be larger than the number of pointers
// behind texts.
ManagedArray* Strings(const char* const* texts, int32_t count)
{
    ManagedArray* array =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), count);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i)) = Str(texts[i]);
    return array;
}

// The offsets are resolved into a fixed array on the stack first, so at most 16 entries come
// through and any further ones are dropped. The fixed counts passed in from FillDates are 7 and
// 13.
ManagedArray* Texts(const zentu::icalls::CultureText* texts, int32_t count)
{
    const char* decoded[16];
    for (int32_t i = 0; i < count && i < 16; ++i)
        decoded[i] = CultureTables::Text(texts[i]);
    return Strings(decoded, count < 16 ? count : 16);
}

// A size list ends at -1 or after five entries: {3, 2, -1, -1, -1} becomes the array [3, 2]. A
// list that starts with -1 gives an empty array, while 0 is kept as a size.
ManagedArray* Groups(const int32_t* sizes)
{
    int32_t n = 0;
    while (n < 5 && sizes[n] != -1)
        ++n;
    ManagedArray* array =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), n);
    for (int32_t i = 0; i < n; ++i)
        *static_cast<int32_t*>(zentu::vm::ZentuArrayGetElementAddress(array, 4, i)) = sizes[i];
    return array;
}

// Sunday is at index 0, as in System.DayOfWeek, so GetDayName can use the enum's value as the
// index. The short names have to keep the same order.
const char* const kInvariantDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kInvariantShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The thirteenth entry is for calendars with 13 months and is empty here. GetMonthName accepts 13
// and returns it.
const char* const kInvariantMonths[13] = {"January", "February",  "March",   "April",    "May",      "June", "July",
                                          "August",  "September", "October", "November", "December", ""};
const char* const kInvariantShortMonths[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                               "Aug", "Sep", "Oct", "Nov", "Dec", ""};

// Serves the invariant culture, the constructor of NumberFormatInfo and cultures whose record has
// no number format. The currency patterns and the percent patterns are not assigned, so a new
// object keeps its zeros there.
void FillInvariantNumbers(NumberInfo* n)
{
    // Managed strings do not change, so one object can stand in all three fields.
    n->currencyDecimalSeparator = n->numberDecimalSeparator = n->percentDecimalSeparator = Str(".");
    n->currencyGroupSeparator = n->numberGroupSeparator = n->percentGroupSeparator = Str(",");
    n->currencySymbol = Str("\xc2\xa4");
    n->percentSymbol = Str("%");
    n->nanSymbol = Str("NaN");
    n->perMilleSymbol = Str("\xe2\x80\xb0");
    n->negativeInfinitySymbol = Str("-Infinity");
    n->positiveInfinitySymbol = Str("Infinity");
    n->negativeSign = Str("-");
    n->positiveSign = Str("+");
    n->numberNegativePattern = 1;
    n->currencyDecimalDigits = n->numberDecimalDigits = n->percentDecimalDigits = 2;
    // Five entries, because Groups may look at that many. The -1 ends the list after one size, and
    // .NET repeats the last size for all further digits, as in 1,234,567.
    static constexpr int32_t kThree[5] = {3, -1, -1, -1, -1};
    n->currencyGroupSizes = Groups(kThree);
    n->numberGroupSizes = Groups(kThree);
    n->percentGroupSizes = Groups(kThree);
}

// Texts are stored in the record as references into the tables and become new managed strings
// here; the patterns and digit counts are copied as numbers. Unlike the invariant version, this
// one sets every currency and percent pattern.
void FillNumbers(NumberInfo* n, const zentu::icalls::NumberFormatRecord& r)
{
    n->currencyDecimalSeparator = Str(CultureTables::Text(r.currencyDecimalSeparator));
    n->currencyGroupSeparator = Str(CultureTables::Text(r.currencyGroupSeparator));
    n->numberDecimalSeparator = Str(CultureTables::Text(r.numberDecimalSeparator));
    n->numberGroupSeparator = Str(CultureTables::Text(r.numberGroupSeparator));
    n->percentDecimalSeparator = Str(CultureTables::Text(r.percentDecimalSeparator));
    n->percentGroupSeparator = Str(CultureTables::Text(r.percentGroupSeparator));
    n->currencySymbol = Str(CultureTables::Text(r.currencySymbol));
    n->percentSymbol = Str(CultureTables::Text(r.percentSymbol));
    n->nanSymbol = Str(CultureTables::Text(r.nanSymbol));
    n->perMilleSymbol = Str(CultureTables::Text(r.perMilleSymbol));
    n->negativeInfinitySymbol = Str(CultureTables::Text(r.negativeInfinitySymbol));
    n->positiveInfinitySymbol = Str(CultureTables::Text(r.positiveInfinitySymbol));
    n->negativeSign = Str(CultureTables::Text(r.negativeSign));
    n->positiveSign = Str(CultureTables::Text(r.positiveSign));
    n->currencyNegativePattern = r.currencyNegativePattern;
    n->currencyPositivePattern = r.currencyPositivePattern;
    n->percentNegativePattern = r.percentNegativePattern;
    n->percentPositivePattern = r.percentPositivePattern;
    n->numberNegativePattern = r.numberNegativePattern;
    n->currencyDecimalDigits = r.currencyDecimalDigits;
    n->numberDecimalDigits = r.numberDecimalDigits;
    n->percentDecimalDigits = r.percentDecimalDigits;
    n->currencyGroupSizes = Groups(r.currencyGroupSizes);
    n->numberGroupSizes = Groups(r.numberGroupSizes);
    n->percentGroupSizes = Groups(r.percentGroupSizes);
}

// A list field of the tables: its entries up to the first offset 0, at most the field's capacity.
template <size_t Capacity>
ManagedArray* ListTexts(const zentu::icalls::CultureText (&texts)[Capacity])
{
    int32_t count = 0;
    // With offsets {120, 131, 0, 0} the count is 2. A field that is completely used has no 0, so
    // the capacity test ends the loop there.
    while (count < int32_t(Capacity) && texts[count] != 0)
        ++count;
    return Texts(texts, count);
}

// A null record means the invariant values, which the constructor of DateTimeFormatInfo uses too.
// That branch does not assign the first day of the week, the week rule or the four lists of
// alternative patterns, so they stay as they were.
void FillDates(DateInfo* d, const zentu::icalls::DateTimeFormatRecord* r)
{
    if (r == nullptr)
    {
        d->fullDateTimePattern = Str("dddd, dd MMMM yyyy HH:mm:ss");
        d->longDatePattern = Str("dddd, dd MMMM yyyy");
        d->shortDatePattern = Str("MM/dd/yyyy");
        d->longTimePattern = Str("HH:mm:ss");
        d->shortTimePattern = Str("HH:mm");
        d->yearMonthPattern = Str("yyyy MMMM");
        d->monthDayPattern = Str("MMMM dd");
        d->amDesignator = Str("AM");
        d->pmDesignator = Str("PM");
        d->dayNames = Strings(kInvariantDays, 7);
        d->abbreviatedDayNames = Strings(kInvariantShortDays, 7);
        d->monthNames = Strings(kInvariantMonths, 13);
        d->abbreviatedMonthNames = Strings(kInvariantShortMonths, 13);
        d->dateSeparator = Str("/");
        d->timeSeparator = Str(":");
        return;
    }
    d->fullDateTimePattern = Str(CultureTables::Text(r->fullDateTimePattern));
    d->longDatePattern = Str(CultureTables::Text(r->longDatePattern));
    d->shortDatePattern = Str(CultureTables::Text(r->shortDatePattern));
    d->longTimePattern = Str(CultureTables::Text(r->longTimePattern));
    d->shortTimePattern = Str(CultureTables::Text(r->shortTimePattern));
    d->yearMonthPattern = Str(CultureTables::Text(r->yearMonthPattern));
    d->monthDayPattern = Str(CultureTables::Text(r->monthDayPattern));
    d->amDesignator = Str(CultureTables::Text(r->amDesignator));
    d->pmDesignator = Str(CultureTables::Text(r->pmDesignator));
    // The name lists are read with fixed counts and not through ListTexts: an empty name has to
    // keep its place, or the lookups by index would shift, and the arrays would be shorter than
    // GetDayName and GetMonthName expect.
    d->dayNames = Texts(r->dayNames, 7);
    d->abbreviatedDayNames = Texts(r->abbreviatedDayNames, 7);
    d->monthNames = Texts(r->monthNames, 13);
    d->abbreviatedMonthNames = Texts(r->abbreviatedMonthNames, 13);
    d->firstDayOfWeek = r->firstDayOfWeek;
    d->calendarWeekRule = r->calendarWeekRule;
    d->dateSeparator = Str(CultureTables::Text(r->dateSeparator));
    d->timeSeparator = Str(CultureTables::Text(r->timeSeparator));
    d->allShortDatePatterns = ListTexts(r->shortDatePatterns);
    d->allLongDatePatterns = ListTexts(r->longDatePatterns);
    d->allShortTimePatterns = ListTexts(r->shortTimePatterns);
    d->allLongTimePatterns = ListTexts(r->longTimePatterns);
}

// Gives the culture two new format objects, so no two cultures share one. The read-only flags are
// not touched here: NewCulture sets them, and a culture made by a public constructor keeps the
// flags it was allocated with.
void Fill(Culture* self, const CultureRecord* record)
{
    self->numInfo = New_System_Globalization_NumberFormatInfo();
    self->dateTimeInfo = New_System_Globalization_DateTimeFormatInfo();
    if (record == nullptr)
    {
        // The invariant culture is its own parent. The language codes, the territory and the table
        // indexes are not assigned on this path.
        self->cultureID = kInvariantId;
        self->parent_lcid = kInvariantId;
        self->m_name = Str("");
        self->englishname = Str("Invariant Language (Invariant Country)");
        self->nativename = Str("Invariant Language (Invariant Country)");
        FillInvariantNumbers(self->numInfo);
        FillDates(self->dateTimeInfo, nullptr);
        return;
    }
    self->cultureID = record->cultureId;
    self->parent_lcid = record->parentId;
    self->specific_lcid = record->specificId;
    self->m_name = Str(CultureTables::Text(record->name));
    self->englishname = Str(CultureTables::Text(record->englishNames[0]));
    self->englishname2 = Str(CultureTables::Text(record->englishNames[1]));
    self->englishname3 = Str(CultureTables::Text(record->englishNames[2]));
    self->nativename = Str(CultureTables::Text(record->nativeName));
    self->win3lang = Str(CultureTables::Text(record->windowsCode));
    self->iso3lang = Str(CultureTables::Text(record->iso639_2));
    self->iso2lang = Str(CultureTables::Text(record->iso639_1));
    self->territory = Str(CultureTables::Text(record->territory));
    self->datetime_index = record->dateTimeFormatIndex;
    self->number_index = record->numberFormatIndex;
    // Only the addresses are stored, so the data behind them has to stay in place for as long as
    // the culture is used.
    self->calendar_data = reinterpret_cast<intptr_t>(record->calendarData);
    self->textinfo_data = reinterpret_cast<intptr_t>(record->textInfo);
    // A record may come without a number format. The culture then gets invariant numbers, while
    // its names and dates still come from the tables.
    if (const zentu::icalls::NumberFormatRecord* numbers = CultureTables::NumberFormat(*record))
        FillNumbers(self->numInfo, *numbers);
    else
        FillInvariantNumbers(self->numInfo);
    // The address of a reference is never null, so FillDates takes its table branch here.
    FillDates(self->dateTimeInfo, &CultureTables::DateTimeFormat(*record));
}

// Fills the object directly, because the caller already has the record and needs no lookup; null
// gives the invariant culture. The culture and its two formats each carry a flag of their own, so
// all three are set.
Culture* NewCulture(const CultureRecord* record, bool readOnly)
{
    auto* culture = reinterpret_cast<Culture*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Globalization_CultureInfo)));
    // Has to come first, since it creates the two format objects whose flags are set below.
    Fill(culture, record);
    culture->m_isReadOnly = readOnly;
    culture->numInfo->isReadOnly = readOnly;
    culture->dateTimeInfo->m_isReadOnly = readOnly;
    return culture;
}

} // namespace

void System_Globalization_CultureInfo_ctor_String(Culture* self, ManagedString* name_, const ZentuMethod*)
{
    if (name_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("name"));
    std::string name = zentu::utils::ZentuUtf16ToUtf8(name_->chars, name_->length);
    // The empty name selects the invariant culture and never reaches the table lookup.
    if (name.empty())
    {
        Fill(self, nullptr);
        return;
    }
    std::string lower = name;
    // Only ASCII letters are lowered, so "EN-us" is looked up as "en-us". The bytes of other UTF-8
    // characters pass unchanged, and the C locale has no influence, as it would have with tolower.
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const CultureRecord* record = CultureTables::FindByName(lower);
    if (record == nullptr)
    {
        // The message shows the name as the caller wrote it, not the lowered form.
        std::string message = "Culture name " + name + " is not supported.";
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("name", message.c_str()));
    }
    Fill(self, record);
}

void System_Globalization_CultureInfo_ctor_Int32(Culture* self, int32_t culture_, const ZentuMethod*)
{
    // 0x7F lies inside the range that the lookup below accepts, so the invariant id has to be
    // taken out first.
    if (culture_ == kInvariantId)
    {
        Fill(self, nullptr);
        return;
    }
    // Zero, negative ids and ids above 0x7fff are not looked up at all. They end in the same
    // ArgumentException as an id the tables lack.
    const CultureRecord* record = culture_ > 0 && culture_ <= 0x7fff ? CultureTables::FindById(culture_) : nullptr;
    if (record == nullptr)
    {
        std::string message = "Culture ID " + std::to_string(culture_) + " is not a supported culture.";
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("culture", message.c_str()));
    }
    Fill(self, record);
}

namespace
{

// The process's default culture: the locale's, made again when the locale names another culture. Without a
// locale the tables know (none set, "C", or one they lack) it is en-US, the culture the game's texts and numbers
// were written for, not the invariant one.
Culture* LocaleCulture()
{
    // The tables have to contain this id, because the result of its lookup is dereferenced at
    // once.
    constexpr int32_t kFallbackId = 0x0409;
    const CultureRecord* found = CultureTables::FromCurrentLocale();
    const CultureRecord& locale = found != nullptr ? *found : *CultureTables::FindById(kFallbackId);
    Culture* cached = Statics_System_Globalization_CultureInfo()->locale_culture_info;
    // Comparing ids lets a change of locale show at the next call, while an unchanged locale keeps
    // returning the same object.
    if (cached == nullptr || cached->cultureID != locale.cultureId)
    {
        // Read-only, because this one object is handed to every caller that falls back on the
        // default.
        cached = NewCulture(&locale, true);
        Statics_System_Globalization_CultureInfo()->locale_culture_info = cached;
    }
    return cached;
}

using ThreadCulture = zentu::vm::ManagedObject* (*)(zentu::vm::ManagedThread*);
using SetThreadCulture = void (*)(zentu::vm::ManagedThread*, zentu::vm::ManagedObject*);

// The calling thread's culture: the one set on it, or else the process's default, which the thread keeps
// from then on. A thread the runtime has no managed thread object for reads the default each time.
Culture* ThreadsCulture(ThreadCulture get, SetThreadCulture set)
{
    // The two accessors decide which slot of the thread is used. The culture and the UI culture
    // are thus kept apart, though both start from the same default.
    zentu::vm::ManagedThread* thread = zentu::vm::ZentuThreadCurrent();
    if (thread == nullptr)
        return LocaleCulture();
    // Once the slot is filled this branch answers, so a later change of locale does not reach a
    // thread that already has its culture.
    if (zentu::vm::ManagedObject* cached = get(thread))
        return reinterpret_cast<Culture*>(cached);
    Culture* culture = LocaleCulture();
    set(thread, reinterpret_cast<zentu::vm::ManagedObject*>(culture));
    return culture;
}

} // namespace

Culture* System_Globalization_CultureInfo_get_CurrentCulture(const ZentuMethod*)
{
    using Calls = zentu::icalls::mscorlib::Threading::Thread;
    return ThreadsCulture(Calls::GetCachedCurrentCulture, Calls::SetCachedCurrentCulture);
}
Culture* System_Globalization_CultureInfo_get_CurrentUICulture(const ZentuMethod*)
{
    using Calls = zentu::icalls::mscorlib::Threading::Thread;
    return ThreadsCulture(Calls::GetCachedCurrentUICulture, Calls::SetCachedCurrentUICulture);
}
void System_Globalization_CultureInfo_cctor(const ZentuMethod*)
{
    // Passing no record selects the invariant values, so this needs nothing from the tables.
    Statics_System_Globalization_CultureInfo()->invariant_culture_info = NewCulture(nullptr, true);
}
Culture* System_Globalization_CultureInfo_get_InvariantCulture(const ZentuMethod*)
{
    // Relies on the static constructor having run: the field is returned as it is and not created
    // on demand.
    return Statics_System_Globalization_CultureInfo()->invariant_culture_info;
}
ManagedString* System_Globalization_CultureInfo_get_Name(Culture* self, const ZentuMethod*) { return self->m_name; }
// 127 for the invariant culture, otherwise the id from the table record.
int32_t System_Globalization_CultureInfo_get_LCID(Culture* self, const ZentuMethod*) { return self->cultureID; }
ManagedString* System_Globalization_CultureInfo_get_EnglishName(Culture* self, const ZentuMethod*)
{
    return self->englishname;
}
ManagedString* System_Globalization_CultureInfo_get_NativeName(Culture* self, const ZentuMethod*)
{
    return self->nativename;
}
bool System_Globalization_CultureInfo_get_IsReadOnly(Culture* self, const ZentuMethod*) { return self->m_isReadOnly; }
NumberInfo* System_Globalization_CultureInfo_get_NumberFormat(Culture* self, const ZentuMethod*)
{
    // This is the culture's own object and not a copy, so a change made to a writable format shows
    // in the culture as well.
    return self->numInfo;
}
DateInfo* System_Globalization_CultureInfo_get_DateTimeFormat(Culture* self, const ZentuMethod*)
{
    return self->dateTimeInfo;
}

// A format created on its own starts with the invariant values, whatever the current culture is.
void System_Globalization_NumberFormatInfo_ctor(NumberInfo* self, const ZentuMethod*) { FillInvariantNumbers(self); }
NumberInfo* System_Globalization_NumberFormatInfo_get_CurrentInfo(const ZentuMethod* method)
{
    // The called getter ignores its method record, so this method can pass on its own. The result
    // belongs to the calling thread's culture and can differ between threads.
    return System_Globalization_CultureInfo_get_CurrentCulture(method)->numInfo;
}
NumberInfo* System_Globalization_NumberFormatInfo_get_InvariantInfo(const ZentuMethod* method)
{
    return System_Globalization_CultureInfo_get_InvariantCulture(method)->numInfo;
}
ManagedString* System_Globalization_NumberFormatInfo_get_NumberDecimalSeparator(NumberInfo* self, const ZentuMethod*)
{
    return self->numberDecimalSeparator;
}
ManagedString* System_Globalization_NumberFormatInfo_get_NumberGroupSeparator(NumberInfo* self, const ZentuMethod*)
{
    return self->numberGroupSeparator;
}
ManagedString* System_Globalization_NumberFormatInfo_get_NegativeSign(NumberInfo* self, const ZentuMethod*)
{
    return self->negativeSign;
}
ManagedString* System_Globalization_NumberFormatInfo_get_CurrencySymbol(NumberInfo* self, const ZentuMethod*)
{
    return self->currencySymbol;
}

// As with numbers, a format created on its own holds the invariant patterns and names, not those
// of the current culture.
void System_Globalization_DateTimeFormatInfo_ctor(DateInfo* self, const ZentuMethod*) { FillDates(self, nullptr); }
DateInfo* System_Globalization_DateTimeFormatInfo_get_CurrentInfo(const ZentuMethod* method)
{
    // Takes the date format from the same culture object that NumberFormatInfo's CurrentInfo uses,
    // so on a thread that keeps its culture the two match.
    return System_Globalization_CultureInfo_get_CurrentCulture(method)->dateTimeInfo;
}
DateInfo* System_Globalization_DateTimeFormatInfo_get_InvariantInfo(const ZentuMethod* method)
{
    return System_Globalization_CultureInfo_get_InvariantCulture(method)->dateTimeInfo;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_ShortDatePattern(DateInfo* self, const ZentuMethod*)
{
    return self->shortDatePattern;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_LongDatePattern(DateInfo* self, const ZentuMethod*)
{
    return self->longDatePattern;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_LongTimePattern(DateInfo* self, const ZentuMethod*)
{
    return self->longTimePattern;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_ShortTimePattern(DateInfo* self, const ZentuMethod*)
{
    return self->shortTimePattern;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_FullDateTimePattern(DateInfo* self, const ZentuMethod*)
{
    // A text of its own in the tables, not put together from the long date and long time patterns,
    // so changing one of those would not change this one.
    return self->fullDateTimePattern;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_AMDesignator(DateInfo* self, const ZentuMethod*)
{
    return self->amDesignator;
}
ManagedString* System_Globalization_DateTimeFormatInfo_get_PMDesignator(DateInfo* self, const ZentuMethod*)
{
    return self->pmDesignator;
}

namespace
{

// Does no range check of its own; the callers test the index against the fixed lengths of the name
// arrays first.
ManagedString* Element(ManagedArray* names, int32_t index)
{
    return *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), index));
}

} // namespace

ManagedString* System_Globalization_DateTimeFormatInfo_GetDayName_System_DayOfWeek(DateInfo* self, int32_t dayofweek_,
                                                                                   const ZentuMethod*)
{
    // The limits match the seven entries that both branches of FillDates create. In an invariant
    // format 3 gives "Wednesday".
    if (dayofweek_ < 0 || dayofweek_ > 6)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Valid values are between 0 and 6, inclusive."));
    return Element(self->dayNames, dayofweek_);
}

ManagedString* System_Globalization_DateTimeFormatInfo_GetMonthName_Int32(DateInfo* self, int32_t month_,
                                                                          const ZentuMethod*)
{
    // 13 is allowed because the month arrays have 13 entries.
    if (month_ < 1 || month_ > 13)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Valid values are between 1 and 13, inclusive."));
    // Months count from 1 and the array from 0: month 1 reads index 0, and month 13 reads index
    // 12, which is empty in an invariant format.
    return Element(self->monthNames, month_ - 1);
}

namespace
{

// Compares the Type objects by identity, which depends on the runtime giving one object per type,
// and a derived type does not match. Null matches nothing, so the GetFormat methods answer it with
// null and raise no exception.
bool IsTypeOf(System_Type_t* type, int32_t typeIndex)
{
    return type != nullptr &&
           reinterpret_cast<zentu::vm::ManagedObject*>(type) ==
               zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType);
}

} // namespace

// IFormatProvider: a culture gives its number and date-time formats, each format object itself.
zentu::vm::ManagedObject* System_Globalization_CultureInfo_GetFormat_System_Type(Culture* self,
                                                                                 System_Type_t* formatType_,
                                                                                 const ZentuMethod*)
{
    if (IsTypeOf(formatType_, zentu::gen::kType_System_Globalization_NumberFormatInfo))
        return reinterpret_cast<zentu::vm::ManagedObject*>(self->numInfo);
    if (IsTypeOf(formatType_, zentu::gen::kType_System_Globalization_DateTimeFormatInfo))
        return reinterpret_cast<zentu::vm::ManagedObject*>(self->dateTimeInfo);
    // Null is how an IFormatProvider says that it has no format of the requested type.
    return nullptr;
}
zentu::vm::ManagedObject* System_Globalization_NumberFormatInfo_GetFormat_System_Type(NumberInfo* self,
                                                                                      System_Type_t* formatType_,
                                                                                      const ZentuMethod*)
{
    // A number format can provide only itself, so a request for a date format gets null here.
    return IsTypeOf(formatType_, zentu::gen::kType_System_Globalization_NumberFormatInfo)
               ? reinterpret_cast<zentu::vm::ManagedObject*>(self)
               : nullptr;
}
zentu::vm::ManagedObject* System_Globalization_DateTimeFormatInfo_GetFormat_System_Type(DateInfo* self,
                                                                                        System_Type_t* formatType_,
                                                                                        const ZentuMethod*)
{
    return IsTypeOf(formatType_, zentu::gen::kType_System_Globalization_DateTimeFormatInfo)
               ? reinterpret_cast<zentu::vm::ManagedObject*>(self)
               : nullptr;
}
NumberInfo* System_Globalization_NumberFormatInfo_GetInstance_System_IFormatProvider(
    zentu::vm::ManagedObject* formatProvider_, const ZentuMethod*)
{
    // Which format belongs to a provider, and what a null provider means, is decided in
    // NumberFormatOf.
    return corlib::NumberFormatOf(formatProvider_);
}
ManagedString* System_Globalization_NumberFormatInfo_get_PositiveSign(NumberInfo* self, const ZentuMethod*)
{
    return self->positiveSign;
}
ManagedString* System_Globalization_NumberFormatInfo_get_PercentSymbol(NumberInfo* self, const ZentuMethod*)
{
    return self->percentSymbol;
}
ManagedString* System_Globalization_NumberFormatInfo_get_CurrencyDecimalSeparator(NumberInfo* self, const ZentuMethod*)
{
    return self->currencyDecimalSeparator;
}
ManagedString* System_Globalization_NumberFormatInfo_get_CurrencyGroupSeparator(NumberInfo* self, const ZentuMethod*)
{
    return self->currencyGroupSeparator;
}
int32_t System_Globalization_NumberFormatInfo_get_CurrencyDecimalDigits(NumberInfo* self, const ZentuMethod*)
{
    return self->currencyDecimalDigits;
}
int32_t System_Globalization_NumberFormatInfo_get_NumberDecimalDigits(NumberInfo* self, const ZentuMethod*)
{
    return self->numberDecimalDigits;
}
int32_t System_Globalization_NumberFormatInfo_get_CurrencyPositivePattern(NumberInfo* self, const ZentuMethod*)
{
    // A number that selects one of .NET's layouts for symbol and amount, not a format text.
    // FillInvariantNumbers leaves it at 0 in a new object.
    return self->currencyPositivePattern;
}
int32_t System_Globalization_NumberFormatInfo_get_CurrencyNegativePattern(NumberInfo* self, const ZentuMethod*)
{
    return self->currencyNegativePattern;
}
ManagedArray* System_Globalization_NumberFormatInfo_get_NumberGroupSizes(NumberInfo* self, const ZentuMethod*)
{
    // The sizes count leftwards from the decimal separator and the last one repeats: [3] writes
    // 1,234,567, and [3, 2] writes 12,34,567.
    return self->numberGroupSizes;
}
bool System_Globalization_NumberFormatInfo_get_IsReadOnly(NumberInfo* self, const ZentuMethod*)
{
    // True for the formats of the shared cultures that NewCulture makes read-only. The flag is
    // separate from the culture's own, though NewCulture gives both the same value.
    return self->isReadOnly;
}
