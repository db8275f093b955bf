// The saved tables' rows: TableRecord's defaults, the record class of every table kind, the earlier owned-item
// rows, the two readers (XML document, root's children by position, attributes by name) and the row writer.
// Values are escaped when written, so a text holding quotes, angle brackets or ampersands reads back as it
// was; a text that does not read raises XmlException and no table is returned.
#include "scripts/game/records/RecordTexts.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace game;
using namespace game::records;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace game::records
{

namespace
{
// The characters an attribute value writes as entities.
struct AttributeEntity
{
    // Matched against a single UTF-16 unit, so an entry can only stand for a character that needs
    // no surrogate pair.
    char16_t character;
    const char16_t* entity;
};
// Tab, line feed and carriage return are here because an XML parser turns them into plain spaces
// when they stand raw in an attribute value. Written as numeric references they come back
// unchanged.
constexpr AttributeEntity kAttributeEntities[] = {
    {u'&', u"&amp;"},   {u'<', u"&lt;"},  {u'>', u"&gt;"},   {u'"', u"&quot;"},
    {u'\'', u"&apos;"}, {u'\t', u"&#9;"}, {u'\n', u"&#10;"}, {u'\r', u"&#13;"},
};
} // namespace

// Goes through the value once and appends either the unit itself or its entity to a separate
// buffer. The ampersand of an entity just written is therefore not escaped again: a<b&c becomes
// a&lt;b&amp;c. Units without an entry, both halves of a surrogate pair among them, are copied as
// they are.
ManagedString* EscapeAttribute(ManagedString* value)
{
    // A null column is written as an empty attribute, so the difference between null and empty is
    // lost in the saved text. The attribute itself is still present, which the readers insist on.
    if (value == nullptr)
        return Text("");
    std::u16string out;
    // This is a lower bound: each input unit gives at least one output unit, and entities make the
    // buffer grow beyond it.
    out.reserve(static_cast<size_t>(value->length));
    for (int32_t i = 0; i < value->length; ++i)
    {
        const char16_t c = value->chars[i];
        const AttributeEntity* escaped =
            std::find_if(std::begin(kAttributeEntities), std::end(kAttributeEntities),
                         [c](const AttributeEntity& entity) { return entity.character == c; });
        // The end pointer is find_if's answer for a character with no entry and must not be
        // dereferenced.
        if (escaped != std::end(kAttributeEntities))
            out += escaped->entity;
        else
            out += c;
    }
    // The length is passed along with the data, and it is the escaped length, which can be greater
    // than value->length.
    return zentu::vm::ZentuStringNewUtf16(out.data(), static_cast<int32_t>(out.size()));
}

// managed-reference-scan: allowed (the list's array is a temporary on the caller's stack)
ManagedString* RowText(std::initializer_list<std::pair<const char*, ManagedString*>> fields)
{
    // Starting from an empty text lets the loop treat the first field like the others; with no
    // fields at all the result would be kRowEnd alone.
    ManagedString* text = Text("");
    bool first = true;
    for (const auto& [name, value] : fields)
    {
        // Each step closes the previous value's quote and opens its own. For a=1 and b=2 the text
        // grows from <Row a="1 to <Row a="1" b="2, and the last quote is still open when the loop
        // ends, just before kRowEnd is added. Names are inserted unescaped, so they must already
        // be valid attribute names.
        text = Concat({text, Text(std::string(first ? "<Row " : "\" ") + name + "=\""), EscapeAttribute(value)});
        first = false;
    }
    return Concat({text, Text(kRowEnd)});
}

// The column lists of the records' constructors: 3, 4 and 6 columns of the narrow records, 33 of the earlier
// owned-item layout, 34 now. The generated names of a constructor and a `New_` function end in one `_String` a
// column.
#define RECORD_JOIN(a, b) RECORD_JOIN_(a, b)
// The pasting needs this second step. Operands of ## are not macro-expanded, so pasting directly
// would join the words RECORD_STRINGS_3 and _String. Passing through RECORD_JOIN first expands the
// arguments, which gives String_String_String_String.
#define RECORD_JOIN_(a, b) a##b
// Begins without an underscore because the prefixes it is pasted to, such as the _ctor_ and
// New_Game_ ones, already end in one.
#define RECORD_STRINGS_3 String_String_String
#define RECORD_STRINGS_4 RECORD_JOIN(RECORD_STRINGS_3, _String)
#define RECORD_STRINGS_6 RECORD_JOIN(RECORD_STRINGS_4, _String_String)
// The number of parts here decides which function is named. It has to agree with the parameter,
// argument and value lists of the same suffix below, so a change of the column count touches all
// four families.
#define RECORD_STRINGS_33                                                                                              \
    RECORD_JOIN(                                                                                                       \
        RECORD_STRINGS_6,                                                                                              \
        _String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String)
#define RECORD_STRINGS_34 RECORD_JOIN(RECORD_STRINGS_33, _String)
// The lists build on each other, so a shorter list is a prefix of the longer ones and a column
// keeps its parameter name at any count.
#define RECORD_COLUMN_PARAMETERS_3 ManagedString *c1_, ManagedString *c2_, ManagedString *c3_
#define RECORD_COLUMN_PARAMETERS_4 RECORD_COLUMN_PARAMETERS_3, ManagedString* c4_
#define RECORD_COLUMN_PARAMETERS_6 RECORD_COLUMN_PARAMETERS_4, ManagedString *c5_, ManagedString *c6_
#define RECORD_COLUMN_PARAMETERS_33                                                                                    \
    RECORD_COLUMN_PARAMETERS_6, ManagedString *c7_, ManagedString *c8_, ManagedString *c9_, ManagedString *c10_,       \
        ManagedString *c11_, ManagedString *c12_, ManagedString *c13_, ManagedString *c14_, ManagedString *c15_,       \
        ManagedString *c16_, ManagedString *c17_, ManagedString *c18_, ManagedString *c19_, ManagedString *c20_,       \
        ManagedString *c21_, ManagedString *c22_, ManagedString *c23_, ManagedString *c24_, ManagedString *c25_,       \
        ManagedString *c26_, ManagedString *c27_, ManagedString *c28_, ManagedString *c29_, ManagedString *c30_,       \
        ManagedString *c31_, ManagedString *c32_, ManagedString *c33_
#define RECORD_COLUMN_PARAMETERS_34 RECORD_COLUMN_PARAMETERS_33, ManagedString* c34_
// These names are the ones declared by the parameter lists, so an argument list is usable only
// inside a function declared with a parameter list of at least that count.
#define RECORD_COLUMN_ARGUMENTS_3 c1_, c2_, c3_
#define RECORD_COLUMN_ARGUMENTS_4 RECORD_COLUMN_ARGUMENTS_3, c4_
#define RECORD_COLUMN_ARGUMENTS_6 RECORD_COLUMN_ARGUMENTS_4, c5_, c6_
#define RECORD_COLUMN_ARGUMENTS_33                                                                                     \
    RECORD_COLUMN_ARGUMENTS_6, c7_, c8_, c9_, c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_, c18_, c19_, c20_, c21_,  \
        c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_
#define RECORD_COLUMN_ARGUMENTS_34 RECORD_COLUMN_ARGUMENTS_33, c34_
// Array positions start at 0 and parameter names at 1: v[0] arrives as c1_, and in the widest list
// v[33] arrives as c34_. The macro repeats v for each column, so v should be a plain array name
// without side effects.
#define RECORD_COLUMN_VALUES_3(v) v[0], v[1], v[2]
#define RECORD_COLUMN_VALUES_4(v) RECORD_COLUMN_VALUES_3(v), v[3]
#define RECORD_COLUMN_VALUES_6(v) RECORD_COLUMN_VALUES_4(v), v[4], v[5]
#define RECORD_COLUMN_VALUES_33(v)                                                                                     \
    RECORD_COLUMN_VALUES_6(v), v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18],  \
        v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32]
#define RECORD_COLUMN_VALUES_34(v) RECORD_COLUMN_VALUES_33(v), v[33]

// A new record of the class from the Count columns v.
#define NEW_RECORD(Class, Count, v)                                                                                    \
    static_cast<void*>(RECORD_JOIN(New_Game_##Class##_, RECORD_STRINGS_##Count)(RECORD_COLUMN_VALUES_##Count(v)))
// A new wide record of the class Base<kind> for the owned-item kinds (1-3, 11-13) from the columns v; null for
// any other kind.
#define NEW_WIDE_RECORD_OF_KIND(Base, Count, kind, v)                                                                  \
    switch (kind)                                                                                                      \
    {                                                                                                                  \
    case 1:                                                                                                            \
        return NEW_RECORD(Base##1, Count, v);                                                                          \
    case 2:                                                                                                            \
        return NEW_RECORD(Base##2, Count, v);                                                                          \
    case 3:                                                                                                            \
        return NEW_RECORD(Base##3, Count, v);                                                                          \
    case 11:                                                                                                           \
        return NEW_RECORD(Base##11, Count, v);                                                                         \
    case 12:                                                                                                           \
        return NEW_RECORD(Base##12, Count, v);                                                                         \
    case 13:                                                                                                           \
        return NEW_RECORD(Base##13, Count, v);                                                                         \
    default:                                                                                                           \
        return nullptr;                                                                                                \
    }

// Taking the array by reference with its size makes a 33-column array a compile error here. A kind
// outside the owned-item ones gives null instead of an exception, so a caller that has not tested
// the kind must test the result.
void* NewOwnedItemRecord(int32_t kind, ManagedString* const (&v)[34])
{
    // Each branch of the expanded switch returns, the default one included, which is why nothing
    // follows it.
    NEW_WIDE_RECORD_OF_KIND(TableRecord, 34, kind, v)
}

} // namespace game::records

namespace
{

System::Collections::Hashtable* NewTable() { return New_System_Collections_Hashtable(); }
// Hashtable keys are objects, and boxed Int32 keys hash and compare by value. A row can therefore
// be looked up with a newly boxed number equal to its position.
System::Object* Boxed(int32_t i)
{
    return zentu::gen::Upcast<System::Object>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
}

// Raises the same exception type that LoadXml uses for malformed text, so callers have one failure
// to handle. The checks in RowsOf and Attribute go on to use the pointer they have just tested,
// and depend on this never returning.
[[noreturn]] void Refuse(const std::string& message)
{
    zentu::vm::ZentuRaiseException(
        zentu::gen::Upcast<zentu::vm::ManagedObject>(New_System_Xml_XmlException_String(Text(message))));
}

// The rows of a table text: the root element's child nodes (the loader drops white space between them).
System::Xml::XmlNodeList* RowsOf(ManagedString* text)
{
    System::Xml::XmlDocument* document = New_System_Xml_XmlDocument();
    // Malformed text leaves through an exception here, before any row is looked at.
    document->LoadXml(text);
    System::Xml::XmlElement* root = document->DocumentElement();
    if (root == nullptr)
        Refuse("The saved table has no root element.");
    // An empty root gives an empty list, and so an empty table, not a failure. Neither the root's
    // name nor the names of the row elements are compared with anything.
    return root->ChildNodes();
}

// The value of the named attribute of row i; a row that is not an element or lacks it is refused.
ManagedString* Attribute(System::Xml::XmlNodeList* rows, int32_t i, const char* name)
{
    System::Xml::XmlNode* row = rows->Item(i);
    // Item gives null for a position outside the list, and node type 1 is an element. Comments and
    // text directly under the root are child nodes too: a comment placed before the first row
    // takes position 0 and is refused there, provided the table kind reads rows.
    if (row == nullptr || row->NodeType() != 1)
        Refuse("Row " + std::to_string(i) + " of the saved table is not an element.");
    System::Xml::XmlAttributeCollection* attributes = row->Attributes();
    // A missing attribute collection is folded into the same null as a missing name, so both end
    // in one refusal.
    System::Xml::XmlNode* attribute = attributes == nullptr ? nullptr : attributes->GetNamedItem(Text(name));
    // Only absence is refused. An attribute that is present but empty passes and yields an empty
    // text, which is how a null column comes back.
    if (attribute == nullptr)
        Refuse("Row " + std::to_string(i) + " of the saved table has no attribute " + name + ".");
    // The parser has already resolved the entities, so this is the text as it was before
    // EscapeAttribute.
    return attribute->Value();
}

// Keys are row positions, starting at 0. Hashtable.Add throws on a key that is already there,
// which cannot happen within one load because each row is put at most once.
void RecordPut(System::Collections::Hashtable* table, int32_t i, void* record)
{
    table->Add(Boxed(i), game::Cast<System::Object>(record));
}

// The owned-item table kinds, whose rows are wide records: 1-3 and 11-13.
bool IsOwnedItemKind(int32_t kind) { return (kind >= 1 && kind <= 3) || (kind >= 11 && kind <= 13); }

// Reads the values of the named attributes of row i, in order.
template <size_t N>
void ReadRow(System::Xml::XmlNodeList* rows, int32_t i, const char* const (&names)[N], ManagedString* (&values)[N])
{
    // Both arrays share N, so a name list and a value array of different lengths do not compile.
    // The first missing attribute raises out of the loop, so a partly filled array never reaches a
    // constructor.
    for (size_t k = 0; k < N; ++k)
        values[k] = Attribute(rows, i, names[k]);
}

// Reads the first N owned-item columns of row i, in order.
template <size_t N>
void ReadColumns(System::Xml::XmlNodeList* rows, int32_t i, ManagedString* (&values)[N])
{
    // The count comes from the caller's array, 34 for the current layout and 33 for the earlier
    // one. The check stops a wider array from indexing past the names.
    static_assert(N <= std::size(kColumnNames));
    for (size_t k = 0; k < N; ++k)
        values[k] = Attribute(rows, i, kColumnNames[k]);
}

// The 33-column counterpart of NewOwnedItemRecord, with the same kinds and the same null for
// others; its caller tests the kind first.
void* LegacyRecord(int32_t kind, ManagedString* const (&v)[33])
{
    NEW_WIDE_RECORD_OF_KIND(LegacyTableRecord, 33, kind, v)
}

// Visits the column fields of a wide record in column order, (index, field): Column1 to Column33, and Column34
// of the current record base.
template <size_t N, class Record, class Visit>
void ForEachColumn(Record* self, Visit visit)
{
    // The pointer array below has exactly 34 slots, of which the first 33 are always filled, so
    // other counts are rejected at compile time.
    static_assert(N == 33 || N == 34);
    // The addresses are listed by name, so the column order does not depend on how the fields are
    // laid out in the class. The last slot stays null for a 33-column record.
    ManagedString** fields[34] = {&self->Column1,  &self->Column2,  &self->Column3,  &self->Column4,  &self->Column5,
                                  &self->Column6,  &self->Column7,  &self->Column8,  &self->Column9,  &self->Column10,
                                  &self->Column11, &self->Column12, &self->Column13, &self->Column14, &self->Column15,
                                  &self->Column16, &self->Column17, &self->Column18, &self->Column19, &self->Column20,
                                  &self->Column21, &self->Column22, &self->Column23, &self->Column24, &self->Column25,
                                  &self->Column26, &self->Column27, &self->Column28, &self->Column29, &self->Column30,
                                  &self->Column31, &self->Column32, &self->Column33, nullptr};
    // This has to be a compile-time branch: with an ordinary if, Column34 would also be looked up
    // in the legacy class when N is 33.
    if constexpr (N == 34)
        fields[33] = &self->Column34;
    // Stopping at N keeps the null last slot from being dereferenced for a legacy record.
    for (size_t k = 0; k < N; ++k)
        visit(k, *fields[k]);
}

// The columns a wide record's constructor takes, in order: 34 of the current record base, 33 of the legacy one.
template <class Record, size_t N>
void SetColumns(Record* self, ManagedString* const (&columns)[N])
{
    // The visitor gets the field by reference, so the assignment writes into the record itself. N
    // is deduced from the braced list in the constructor macro, and a list that is not 33 or 34
    // long fails the assertion in ForEachColumn.
    ForEachColumn<N>(self, [&columns](size_t k, ManagedString*& column) { column = columns[k]; });
}

// The fields the narrow records' constructors fill, in their parameters' order: an equipment slot's row, a
// stage's row and a held stack's row.
using RecordField = ManagedString* Game::TableRecord::*;
// SlotClass and OwnedSerial take the places of columns 1 and 4, so Column1 and Column4 keep their
// defaults in these rows: c1_ goes to SlotClass and c4_ to OwnedSerial. The order must match the
// attribute names that the loader lists for kinds 4 and 14.
constexpr RecordField kEquipmentSlotFields[6] = {&Game::TableRecord::SlotClass, &Game::TableRecord::Column2,
                                                 &Game::TableRecord::Column3,   &Game::TableRecord::OwnedSerial,
                                                 &Game::TableRecord::Column5,   &Game::TableRecord::Column6};
// Also used with four values by kinds 500 and 1500, so the first four entries must stay the ones
// those rows carry.
constexpr RecordField kStageFields[6] = {&Game::TableRecord::StageColumn1, &Game::TableRecord::StageColumn2,
                                         &Game::TableRecord::StageColumn3, &Game::TableRecord::StageColumn4,
                                         &Game::TableRecord::StageColumn5, &Game::TableRecord::StageColumn6};
// The second value goes to Column3, not Column2: values a, b, c end in Column1, Column3 and Count,
// while Column2 keeps its default.
constexpr RecordField kStackFields[3] = {&Game::TableRecord::Column1, &Game::TableRecord::Column3,
                                         &Game::TableRecord::Count};

// The first N of the fields take the values, in order.
template <size_t N, size_t M>
void SetNarrowColumns(Game::TableRecord* self, const RecordField (&fields)[M], ManagedString* const (&values)[N])
{
    // Fewer values than fields is allowed, and the fields left over keep what the base constructor
    // gave them. More values than fields does not compile.
    static_assert(N <= M);
    for (size_t k = 0; k < N; ++k)
        self->*fields[k] = values[k];
}

} // namespace

// Derived constructors call this first and then overwrite their own columns; in the reverse order
// the defaults would wipe out the values read. It sets the fields of all row kinds, so a record
// also has defined values in the fields its kind does not use.
void Game_TableRecord_ctor(Game::TableRecord* self, const ZentuMethod*)
{
    ManagedString* zero = Text(kDefaultColumnText);
    ManagedString* empty = Text("");
    ForEachColumn<34>(self, [zero](size_t, ManagedString*& column) { column = zero; });
    self->Count = zero;
    // These two start as null, unlike the other fields, and of the constructors here only those of
    // kinds 4 and 14 fill them afterwards.
    self->OwnedSerial = nullptr;
    self->SlotClass = nullptr;
    self->StageColumn1 = empty;
    self->StageColumn2 = empty;
    self->StageColumn3 = empty;
    self->StageColumn4 = empty;
    self->StageColumn5 = empty;
    self->StageColumn6 = empty;
}

// Only the 33 columns get a default here; the legacy base is set up separately and does not go
// through the TableRecord constructor.
void Game_LegacyTableRecord_ctor(Game::LegacyTableRecord* self, const ZentuMethod*)
{
    ManagedString* zero = Text(kDefaultColumnText);
    ForEachColumn<33>(self, [zero](size_t, ManagedString*& column) { column = zero; });
}

// The wide records' constructors (Game_TableRecord<k>_ctor_String... with 34 columns and
// Game_LegacyTableRecord<k>_ctor_String... with 33, for the kinds k 1-3 and 11-13): the base's defaults, then
// the columns in order.
#define WIDE_RECORD_CTOR(Base, Kind, Count)                                                                            \
    void RECORD_JOIN(Game_##Base##Kind##_ctor_, RECORD_STRINGS_##Count)(                                               \
        Game_##Base##Kind##_t * self, RECORD_COLUMN_PARAMETERS_##Count, const ZentuMethod*)                            \
    {                                                                                                                  \
        Call_Game_##Base##_ctor(self);                                                                                 \
        SetColumns(self, {RECORD_COLUMN_ARGUMENTS_##Count});                                                           \
    }
// The kinds listed here, the cases of NEW_WIDE_RECORD_OF_KIND and the test in IsOwnedItemKind must
// name the same six numbers. A kind missing here has no constructor definition, and one missing
// from the switch would give a null record.
#define WIDE_RECORD_CTORS(Base, Count)                                                                                 \
    WIDE_RECORD_CTOR(Base, 1, Count)                                                                                   \
    WIDE_RECORD_CTOR(Base, 2, Count)                                                                                   \
    WIDE_RECORD_CTOR(Base, 3, Count)                                                                                   \
    WIDE_RECORD_CTOR(Base, 11, Count) WIDE_RECORD_CTOR(Base, 12, Count) WIDE_RECORD_CTOR(Base, 13, Count)
// The two lines define twelve constructors, six kinds for each base.
WIDE_RECORD_CTORS(TableRecord, 34)
WIDE_RECORD_CTORS(LegacyTableRecord, 33)

// The narrow records' constructors: the base's defaults, then the columns into the fields of their row kind
// in order (the earlier stage rows fill the first four stage fields). Each row kind has two classes, for the
// table kind and its second set.
#define NARROW_RECORD_CTOR(Class, Count, Fields)                                                                       \
    void RECORD_JOIN(Game_##Class##_ctor_, RECORD_STRINGS_##Count)(                                                    \
        Game_##Class##_t * self, RECORD_COLUMN_PARAMETERS_##Count, const ZentuMethod*)                                 \
    {                                                                                                                  \
        Call_Game_TableRecord_ctor(self);                                                                              \
        SetNarrowColumns(self, Fields, {RECORD_COLUMN_ARGUMENTS_##Count});                                             \
    }
#define NARROW_RECORD_CTORS(First, Second, Count, Fields)                                                              \
    NARROW_RECORD_CTOR(First, Count, Fields)                                                                           \
    NARROW_RECORD_CTOR(Second, Count, Fields)
NARROW_RECORD_CTORS(TableRecord4, TableRecord14, 6, kEquipmentSlotFields)
NARROW_RECORD_CTORS(TableRecord5, TableRecord15, 6, kStageFields)
NARROW_RECORD_CTORS(TableRecord9, TableRecord19, 3, kStackFields)
NARROW_RECORD_CTORS(TableRecord500, TableRecord1500, 4, kStageFields)

void Game_XmlTableLoader_ctor(Game::XmlTableLoader*, const ZentuMethod*) {}
// The loaders and the text builder have nothing to initialise: their functions take no instance
// and get what they need as parameters.
void Game_LegacyTableLoader_ctor(Game::LegacyTableLoader*, const ZentuMethod*) {}
void Game_RecordTextBuilder_ctor(Game::RecordTextBuilder*, const ZentuMethod*) {}

// Rows by position; the count is read again after every row. A kind that reads nothing still parses the text.
System::Collections::Hashtable* Game_XmlTableLoader_LoadTableSetA_String_Int32(ManagedString* text_, int32_t kind_,
                                                                               const ZentuMethod*)
{
    // Created before the text is parsed, but handed out only at the end, so a failure in any row
    // discards the rows already put.
    System::Collections::Hashtable* table = NewTable();
    System::Xml::XmlNodeList* rows = RowsOf(text_);
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        // The kind is the same for the whole table, so each row takes the same path. The wide
        // kinds are handled here and skip the switch.
        if (IsOwnedItemKind(kind_))
        {
            // Uninitialised until ReadColumns returns; that is sound because it either fills all
            // 34 entries or raises.
            ManagedString* v[34];
            ReadColumns(rows, i, v);
            // IsOwnedItemKind accepts exactly the kinds that NewOwnedItemRecord builds, so no null
            // record is put in the table.
            RecordPut(table, i, NewOwnedItemRecord(kind_, v));
            continue;
        }
        switch (kind_)
        {
        case 4:
        case 14:
        {
            // Entry k names the attribute whose value the constructor stores in
            // kEquipmentSlotFields[k]. Reordering one list without the other would put values in
            // the wrong fields with no error.
            static constexpr const char* kNames[6] = {kSlotClassName,   kColumnNames[1], kColumnNames[2],
                                                      kOwnedSerialName, kColumnNames[4], kColumnNames[5]};
            ManagedString* v[6];
            ReadRow(rows, i, kNames, v);
            // NEW_RECORD casts to void*, which gives the two arms a common type although they
            // create different classes.
            RecordPut(table, i, kind_ == 4 ? NEW_RECORD(TableRecord4, 6, v) : NEW_RECORD(TableRecord14, 6, v));
            break;
        }
        case 5:
        case 15:
        {
            ManagedString* v[6];
            // The whole name list is passed, so its length has to be six to match v.
            ReadRow(rows, i, kStageColumnNames, v);
            RecordPut(table, i, kind_ == 5 ? NEW_RECORD(TableRecord5, 6, v) : NEW_RECORD(TableRecord15, 6, v));
            break;
        }
        case 9:
        case 19:
        {
            // Indexes 0 and 2 are the first and third column names, in line with Column1 and
            // Column3 in kStackFields.
            static constexpr const char* kNames[3] = {kColumnNames[0], kColumnNames[2], kCountName};
            ManagedString* v[3];
            ReadRow(rows, i, kNames, v);
            RecordPut(table, i, kind_ == 9 ? NEW_RECORD(TableRecord9, 3, v) : NEW_RECORD(TableRecord19, 3, v));
            break;
        }
        case 500:
        case 1500:
        {
            // Only four attributes are asked for, so a row without the last two stage columns is
            // accepted; StageColumn5 and StageColumn6 then stay empty. Under kind 5 or 15 the same
            // row would be refused.
            static constexpr const char* kNames[4] = {kStageColumnNames[0], kStageColumnNames[1], kStageColumnNames[2],
                                                      kStageColumnNames[3]};
            ManagedString* v[4];
            ReadRow(rows, i, kNames, v);
            RecordPut(table, i, kind_ == 500 ? NEW_RECORD(TableRecord500, 4, v) : NEW_RECORD(TableRecord1500, 4, v));
            break;
        }
        // An unknown kind adds no record, so the caller gets an empty table and no error.
        default:
            break;
        }
    }
    return table;
}

// Differs from the current reader in asking for 33 columns, so an earlier row without the 34th
// attribute loads here, while the current reader would refuse it. An extra attribute is ignored.
// Kinds other than the owned-item ones return an empty table once the text has parsed.
System::Collections::Hashtable* Game_LegacyTableLoader_LoadTableSetB_String_Int32(ManagedString* text_, int32_t kind_,
                                                                                  const ZentuMethod*)
{
    System::Collections::Hashtable* table = NewTable();
    System::Xml::XmlNodeList* rows = RowsOf(text_);
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        if (IsOwnedItemKind(kind_))
        {
            ManagedString* v[33];
            ReadColumns(rows, i, v);
            // The kind has been tested just above, so LegacyRecord does not return null here.
            RecordPut(table, i, LegacyRecord(kind_, v));
        }
    }
    return table;
}

// Produces a single row without a root element; the caller has to place it inside one before the
// loader can parse it as a table. The attribute names are those ReadColumns asks for, so such a
// row satisfies the owned-item kinds of the current reader.
ManagedString* RECORD_JOIN(Game_RecordTextBuilder_BuildRecordText_, RECORD_STRINGS_34)(RECORD_COLUMN_PARAMETERS_34,
                                                                                       const ZentuMethod*)
{
    // Each name index is one less than its parameter number, up to kColumnNames[33] with c34_. A
    // slip in a pair would still compile and would save a value under another column's name.
    return RowText(
        {{kColumnNames[0], c1_},   {kColumnNames[1], c2_},   {kColumnNames[2], c3_},   {kColumnNames[3], c4_},
         {kColumnNames[4], c5_},   {kColumnNames[5], c6_},   {kColumnNames[6], c7_},   {kColumnNames[7], c8_},
         {kColumnNames[8], c9_},   {kColumnNames[9], c10_},  {kColumnNames[10], c11_}, {kColumnNames[11], c12_},
         {kColumnNames[12], c13_}, {kColumnNames[13], c14_}, {kColumnNames[14], c15_}, {kColumnNames[15], c16_},
         {kColumnNames[16], c17_}, {kColumnNames[17], c18_}, {kColumnNames[18], c19_}, {kColumnNames[19], c20_},
         {kColumnNames[20], c21_}, {kColumnNames[21], c22_}, {kColumnNames[22], c23_}, {kColumnNames[23], c24_},
         {kColumnNames[24], c25_}, {kColumnNames[25], c26_}, {kColumnNames[26], c27_}, {kColumnNames[27], c28_},
         {kColumnNames[28], c29_}, {kColumnNames[29], c30_}, {kColumnNames[30], c31_}, {kColumnNames[31], c32_},
         {kColumnNames[32], c33_}, {kColumnNames[33], c34_}});
}
