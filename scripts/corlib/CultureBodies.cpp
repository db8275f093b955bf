// System.Globalization.CultureInfo, NumberFormatInfo and DateTimeFormatInfo, filled from the runtime's
// culture tables; the invariant culture (id 0x7F, name "") is the class library's own.
#include <string>

#include "mscorlib.gen.h"
#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"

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

constexpr int32_t kInvariantId = 0x7F;

ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

ManagedArray* Strings(const char* const* texts, int32_t count)
{
    ManagedArray* array =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), count);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i)) = Str(texts[i]);
    return array;
}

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

const char* const kInvariantDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kInvariantShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kInvariantMonths[13] = {"January", "February",  "March",   "April",    "May",      "June", "July",
                                          "August",  "September", "October", "November", "December", ""};
const char* const kInvariantShortMonths[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                               "Aug", "Sep", "Oct", "Nov", "Dec", ""};

void FillInvariantNumbers(NumberInfo* n)
{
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
    static constexpr int32_t kThree[5] = {3, -1, -1, -1, -1};
    n->currencyGroupSizes = Groups(kThree);
    n->numberGroupSizes = Groups(kThree);
    n->percentGroupSizes = Groups(kThree);
}

void FillNumbers(NumberInfo* n, const zentu::icalls::NumberFormatRecord& r)
{
    n->currencyDecimalSeparator = Str(r.currencyDecimalSeparator);
    n->currencyGroupSeparator = Str(r.currencyGroupSeparator);
    n->numberDecimalSeparator = Str(r.numberDecimalSeparator);
    n->numberGroupSeparator = Str(r.numberGroupSeparator);
    n->percentDecimalSeparator = Str(r.percentDecimalSeparator);
    n->percentGroupSeparator = Str(r.percentGroupSeparator);
    n->currencySymbol = Str(r.currencySymbol);
    n->percentSymbol = Str(r.percentSymbol);
    n->nanSymbol = Str(r.nanSymbol);
    n->perMilleSymbol = Str(r.perMilleSymbol);
    n->negativeInfinitySymbol = Str(r.negativeInfinitySymbol);
    n->positiveInfinitySymbol = Str(r.positiveInfinitySymbol);
    n->negativeSign = Str(r.negativeSign);
    n->positiveSign = Str(r.positiveSign);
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
    d->fullDateTimePattern = Str(r->fullDateTimePattern);
    d->longDatePattern = Str(r->longDatePattern);
    d->shortDatePattern = Str(r->shortDatePattern);
    d->longTimePattern = Str(r->longTimePattern);
    d->shortTimePattern = Str(r->shortTimePattern);
    d->yearMonthPattern = Str(r->yearMonthPattern);
    d->monthDayPattern = Str(r->monthDayPattern);
    d->amDesignator = Str(r->amDesignator);
    d->pmDesignator = Str(r->pmDesignator);
    d->dayNames = Strings(r->dayNames, 7);
    d->abbreviatedDayNames = Strings(r->abbreviatedDayNames, 7);
    d->monthNames = Strings(r->monthNames, 13);
    d->abbreviatedMonthNames = Strings(r->abbreviatedMonthNames, 13);
    d->firstDayOfWeek = r->firstDayOfWeek;
    d->calendarWeekRule = r->calendarWeekRule;
    d->dateSeparator = Str(r->dateSeparator);
    d->timeSeparator = Str(r->timeSeparator);
}

void Fill(Culture* self, const CultureRecord* record)
{
    self->numInfo = New_System_Globalization_NumberFormatInfo();
    self->dateTimeInfo = New_System_Globalization_DateTimeFormatInfo();
    if (record == nullptr)
    {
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
    self->m_name = Str(record->name);
    self->englishname = Str(record->englishNames[0]);
    self->nativename = Str(record->nativeName);
    if (const zentu::icalls::NumberFormatRecord* numbers = CultureTables::NumberFormat(*record))
        FillNumbers(self->numInfo, *numbers);
    else
        FillInvariantNumbers(self->numInfo);
    FillDates(self->dateTimeInfo, &CultureTables::DateTimeFormat(*record));
}

Culture* NewCulture(const CultureRecord* record, bool readOnly)
{
    auto* culture = reinterpret_cast<Culture*>(
        zentu::vm::ZentuObjectNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Globalization_CultureInfo)));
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
    if (name.empty())
    {
        Fill(self, nullptr);
        return;
    }
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const CultureRecord* record = CultureTables::FindByName(lower);
    if (record == nullptr)
    {
        std::string message = "Culture name " + name + " is not supported.";
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("name", message.c_str()));
    }
    Fill(self, record);
}

void System_Globalization_CultureInfo_ctor_Int32(Culture* self, int32_t culture_, const ZentuMethod*)
{
    if (culture_ == kInvariantId)
    {
        Fill(self, nullptr);
        return;
    }
    const CultureRecord* record = culture_ > 0 && culture_ <= 0x7fff ? CultureTables::FindById(culture_) : nullptr;
    if (record == nullptr)
    {
        std::string message = "Culture ID " + std::to_string(culture_) + " is not a supported culture.";
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument("culture", message.c_str()));
    }
    Fill(self, record);
}

Culture* System_Globalization_CultureInfo_get_CurrentCulture(const ZentuMethod*)
{
    return NewCulture(&CultureTables::Current(), true);
}
void System_Globalization_CultureInfo_cctor(const ZentuMethod*)
{
    Statics_System_Globalization_CultureInfo()->invariant_culture_info = NewCulture(nullptr, true);
}
Culture* System_Globalization_CultureInfo_get_InvariantCulture(const ZentuMethod*)
{
    return Statics_System_Globalization_CultureInfo()->invariant_culture_info;
}
ManagedString* System_Globalization_CultureInfo_get_Name(Culture* self, const ZentuMethod*) { return self->m_name; }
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
    return self->numInfo;
}
DateInfo* System_Globalization_CultureInfo_get_DateTimeFormat(Culture* self, const ZentuMethod*)
{
    return self->dateTimeInfo;
}

void System_Globalization_NumberFormatInfo_ctor(NumberInfo* self, const ZentuMethod*) { FillInvariantNumbers(self); }
NumberInfo* System_Globalization_NumberFormatInfo_get_CurrentInfo(const ZentuMethod* method)
{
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

void System_Globalization_DateTimeFormatInfo_ctor(DateInfo* self, const ZentuMethod*) { FillDates(self, nullptr); }
DateInfo* System_Globalization_DateTimeFormatInfo_get_CurrentInfo(const ZentuMethod* method)
{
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

ManagedString* Element(ManagedArray* names, int32_t index)
{
    return *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), index));
}

} // namespace

ManagedString* System_Globalization_DateTimeFormatInfo_GetDayName_System_DayOfWeek(DateInfo* self, int32_t dayofweek_,
                                                                                   const ZentuMethod*)
{
    if (dayofweek_ < 0 || dayofweek_ > 6)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Valid values are between 0 and 6, inclusive."));
    return Element(self->dayNames, dayofweek_);
}

ManagedString* System_Globalization_DateTimeFormatInfo_GetMonthName_Int32(DateInfo* self, int32_t month_,
                                                                          const ZentuMethod*)
{
    if (month_ < 1 || month_ > 13)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Valid values are between 1 and 13, inclusive."));
    return Element(self->monthNames, month_ - 1);
}
