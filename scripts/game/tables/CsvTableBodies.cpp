// CsvTable: the loader every data table shares (the text asset's lines, split at every comma, the header
// line skipped, every other line handed to the table's AddRow) and the column readers of TableSupport.h.
#include <cfloat>
#include <cmath>

#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace game::tables
{

ManagedString* Column(ManagedArray* columns, int32_t index)
{
    zentu::gen::NotNull(columns);
    if (index < 0 || static_cast<uint32_t>(index) >= zentu::vm::ZentuArrayGetLength(columns))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    return *static_cast<ManagedString**>(
        zentu::vm::ZentuArrayGetElementAddress(columns, sizeof(ManagedString*), index));
}

int32_t IntColumn(ManagedArray* columns, int32_t index)
{
    return Call_System_Int32_Parse_String(Column(columns, index));
}

int64_t LongColumn(ManagedArray* columns, int32_t index)
{
    return Call_System_Int64_Parse_String(Column(columns, index));
}

// The tables ship in one format with the game: their numbers are read in the invariant culture, never the
// device's ("2.25" under a German culture would otherwise be 225).
float FloatColumn(ManagedArray* columns, int32_t index)
{
    const double value = System::Globalization::CultureFormat::ParseDouble(
        Column(columns, index), System::Globalization::CultureInfo::InvariantCulture());
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for a Single."));
    return static_cast<float>(value);
}

} // namespace game::tables

namespace
{

// The line's column texts: split at every comma, no quoting, nothing trimmed.
ManagedArray* SplitColumns(const char16_t* line, int32_t length)
{
    static zentu::vm::ManagedClass* const stringClass =
        zentu::vm::ZentuApiClassFromName(zentu::vm::ZentuApiGetCorlibImage(), "System", "String");
    int32_t count = 1;
    for (int32_t i = 0; i < length; ++i)
        count += line[i] == u',' ? 1 : 0;
    ManagedArray* columns = zentu::vm::ZentuApiArrayNew(stringClass, static_cast<uint32_t>(count));
    int32_t start = 0;
    int32_t column = 0;
    for (int32_t i = 0; i <= length; ++i)
    {
        if (i < length && line[i] != u',')
            continue;
        ManagedString* text = zentu::vm::ZentuStringNewUtf16(line + start, i - start);
        *static_cast<ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(columns, sizeof(ManagedString*), column++)) = text;
        start = i + 1;
    }
    return columns;
}

} // namespace

void Game_CsvTable_ctor(Game::CsvTable* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

// Every table overrides it with its own row parser.
void Game_CsvTable_AddRow_StringArray(Game::CsvTable*, ManagedArray*, const ZentuMethod*) {}

void Game_CsvTable_Awake(Game::CsvTable* self, const ZentuMethod*) { VornaEngine::Object::DontDestroyOnLoad(self); }

// Lines end at LF, CR or CR LF (one break); the text after the last break is a last line when not empty,
// and a break at the very end gives no further line. Errors of a row end the load; rows before it stay.
void Game_CsvTable_LoadCsvTable_String(Game::CsvTable* self, ManagedString* path_, const ZentuMethod*)
{
    using namespace game::tables;
    VornaEngine::Object* loaded =
        Call_VornaEngine_Resources_Load_String_System_Type(path_, TypeObject(zentu::gen::kType_VornaEngine_TextAsset));
    ManagedString* text = Cast_VornaEngine_TextAsset(loaded)->text();
    const int32_t length = zentu::gen::NotNull(text)->length;
    int32_t lineNumber = 0;
    int32_t start = 0;
    while (start < length)
    {
        int32_t end = start;
        while (end < length && text->chars[end] != u'\n' && text->chars[end] != u'\r')
            ++end;
        if (lineNumber++ > 0)
            self->AddRow(SplitColumns(text->chars + start, end - start));
        if (end < length && text->chars[end] == u'\r' && end + 1 < length && text->chars[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}
