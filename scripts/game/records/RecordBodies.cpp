// The saved tables' rows: TableRecord's defaults, the record class of every table kind, the earlier owned-item
// rows, the two readers (XML document, root's children by position, attributes by name) and the row writer.
// Values are escaped when written, so a text holding quotes, angle brackets or ampersands reads back as it
// was; a text that does not read raises XmlException and no table is returned.
#include "scripts/game/records/RecordTexts.h"

#include <string>

using namespace game;
using namespace game::records;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace game::records
{

ManagedString* EscapeAttribute(ManagedString* value)
{
    if (value == nullptr)
        return Text("");
    std::u16string out;
    out.reserve(static_cast<size_t>(value->length));
    for (int32_t i = 0; i < value->length; ++i)
    {
        const char16_t c = value->chars[i];
        switch (c)
        {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&apos;";
            break;
        case u'\t':
            out += u"&#9;";
            break;
        case u'\n':
            out += u"&#10;";
            break;
        case u'\r':
            out += u"&#13;";
            break;
        default:
            out += c;
        }
    }
    return zentu::vm::ZentuStringNewUtf16(out.data(), static_cast<int32_t>(out.size()));
}

// managed-reference-scan: allowed (the list's array is a temporary on the caller's stack)
ManagedString* RowText(std::initializer_list<std::pair<const char*, ManagedString*>> fields)
{
    ManagedString* text = Text("");
    bool first = true;
    for (const auto& [name, value] : fields)
    {
        text = Concat({text, Text(std::string(first ? "<Row " : "\" ") + name + "=\""), EscapeAttribute(value)});
        first = false;
    }
    return Concat({text, Text(kRowEnd)});
}

void* NewOwnedItemRecord(int32_t kind, ManagedString* const (&v)[34])
{
    switch (kind)
    {
    case 1:
        return New_Game_TableRecord1_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    case 2:
        return New_Game_TableRecord2_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    case 3:
        return New_Game_TableRecord3_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    case 11:
        return New_Game_TableRecord11_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    case 12:
        return New_Game_TableRecord12_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    case 13:
        return New_Game_TableRecord13_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    default:
        return nullptr;
    }
}

} // namespace game::records

namespace
{

System_Collections_Hashtable_t* NewTable() { return New_System_Collections_Hashtable(); }
System_Object_t* Boxed(int32_t i)
{
    return reinterpret_cast<System_Object_t*>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
}

[[noreturn]] void Refuse(const std::string& message)
{
    zentu::vm::ZentuRaiseException(
        reinterpret_cast<zentu::vm::ManagedObject*>(New_System_Xml_XmlException_String(Text(message))));
}

// The rows of a table text: the root element's child nodes (the loader drops white space between them).
System_Xml_XmlNodeList_t* RowsOf(ManagedString* text)
{
    System_Xml_XmlDocument_t* document = New_System_Xml_XmlDocument();
    CallVirtual_System_Xml_XmlDocument_LoadXml_String(document, text);
    System_Xml_XmlElement_t* root = Call_System_Xml_XmlDocument_get_DocumentElement(document);
    if (root == nullptr)
        Refuse("The saved table has no root element.");
    return CallVirtual_System_Xml_XmlNode_get_ChildNodes(root);
}

// The value of the named attribute of row i; a row that is not an element or lacks it is refused.
ManagedString* Attribute(System_Xml_XmlNodeList_t* rows, int32_t i, const char* name)
{
    System_Xml_XmlNode_t* row = CallVirtual_System_Xml_XmlNodeList_Item_Int32(rows, i);
    if (row == nullptr || CallVirtual_System_Xml_XmlNode_get_NodeType(row) != 1)
        Refuse("Row " + std::to_string(i) + " of the saved table is not an element.");
    System_Xml_XmlAttributeCollection_t* attributes = CallVirtual_System_Xml_XmlNode_get_Attributes(row);
    System_Xml_XmlNode_t* attribute =
        attributes == nullptr
            ? nullptr
            : CallVirtual_System_Xml_XmlAttributeCollection_GetNamedItem_String(attributes, Text(name));
    if (attribute == nullptr)
        Refuse("Row " + std::to_string(i) + " of the saved table has no attribute " + name + ".");
    return CallVirtual_System_Xml_XmlNode_get_Value(attribute);
}

void RecordPut(System_Collections_Hashtable_t* table, int32_t i, void* record)
{
    CallVirtual_System_Collections_Hashtable_Add_Object_Object(table, Boxed(i),
                                                               reinterpret_cast<System_Object_t*>(record));
}

// Reads the values of the named attributes of row i, in order.
template <size_t N>
void ReadRow(System_Xml_XmlNodeList_t* rows, int32_t i, const char* const (&names)[N], ManagedString* (&values)[N])
{
    for (size_t k = 0; k < N; ++k)
        values[k] = Attribute(rows, i, names[k]);
}

void* LegacyRecord(int32_t kind, ManagedString* const (&v)[33])
{
    switch (kind)
    {
    case 1:
        return New_Game_LegacyTableRecord1_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    case 2:
        return New_Game_LegacyTableRecord2_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    case 3:
        return New_Game_LegacyTableRecord3_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    case 11:
        return New_Game_LegacyTableRecord11_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    case 12:
        return New_Game_LegacyTableRecord12_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    case 13:
        return New_Game_LegacyTableRecord13_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32]);
    default:
        return nullptr;
    }
}

} // namespace

void Game_TableRecord_ctor(Game_TableRecord_t* self, const ZentuMethod*)
{
    ManagedString* zero = Text(kDefaultColumnText);
    ManagedString* empty = Text("");
    self->Column3 = zero;
    self->Column2 = zero;
    self->Column1 = zero;
    self->Column4 = zero;
    self->Column5 = zero;
    self->Column6 = zero;
    self->Column7 = zero;
    self->Column8 = zero;
    self->Column9 = zero;
    self->Column10 = zero;
    self->Column11 = zero;
    self->Column12 = zero;
    self->Column13 = zero;
    self->Column14 = zero;
    self->Column15 = zero;
    self->Column16 = zero;
    self->Column17 = zero;
    self->Column18 = zero;
    self->Column19 = zero;
    self->Column20 = zero;
    self->Column21 = zero;
    self->Column22 = zero;
    self->Column23 = zero;
    self->Column24 = zero;
    self->Column25 = zero;
    self->Column26 = zero;
    self->Column27 = zero;
    self->Column28 = zero;
    self->Column29 = zero;
    self->Column30 = zero;
    self->Column31 = zero;
    self->Column32 = zero;
    self->Column33 = zero;
    self->Column34 = zero;
    self->Count = zero;
    self->OwnedSerial = nullptr;
    self->SlotClass = nullptr;
    self->StageColumn1 = empty;
    self->StageColumn2 = empty;
    self->StageColumn3 = empty;
    self->StageColumn4 = empty;
    self->StageColumn5 = empty;
    self->StageColumn6 = empty;
}

void Game_LegacyTableRecord_ctor(Game_LegacyTableRecord_t* self, const ZentuMethod*)
{
    ManagedString* zero = Text(kDefaultColumnText);
    self->Column3 = zero;
    self->Column2 = zero;
    self->Column1 = zero;
    self->Column4 = zero;
    self->Column5 = zero;
    self->Column6 = zero;
    self->Column7 = zero;
    self->Column8 = zero;
    self->Column9 = zero;
    self->Column10 = zero;
    self->Column11 = zero;
    self->Column12 = zero;
    self->Column13 = zero;
    self->Column14 = zero;
    self->Column15 = zero;
    self->Column16 = zero;
    self->Column17 = zero;
    self->Column18 = zero;
    self->Column19 = zero;
    self->Column20 = zero;
    self->Column21 = zero;
    self->Column22 = zero;
    self->Column23 = zero;
    self->Column24 = zero;
    self->Column25 = zero;
    self->Column26 = zero;
    self->Column27 = zero;
    self->Column28 = zero;
    self->Column29 = zero;
    self->Column30 = zero;
    self->Column31 = zero;
    self->Column32 = zero;
    self->Column33 = zero;
}

namespace
{
// The columns a wide record's constructor takes, in order: 34 of the current record base, 33 of the legacy one.
template <class Record, size_t N>
void SetColumns(Record* self, ManagedString* const (&columns)[N])
{
    static_assert(N == 33 || N == 34);
    ManagedString** fields[34] = {&self->Column1,  &self->Column2,  &self->Column3,  &self->Column4,  &self->Column5,
                                  &self->Column6,  &self->Column7,  &self->Column8,  &self->Column9,  &self->Column10,
                                  &self->Column11, &self->Column12, &self->Column13, &self->Column14, &self->Column15,
                                  &self->Column16, &self->Column17, &self->Column18, &self->Column19, &self->Column20,
                                  &self->Column21, &self->Column22, &self->Column23, &self->Column24, &self->Column25,
                                  &self->Column26, &self->Column27, &self->Column28, &self->Column29, &self->Column30,
                                  &self->Column31, &self->Column32, &self->Column33, nullptr};
    if constexpr (N == 34)
        fields[33] = &self->Column34;
    for (size_t k = 0; k < N; ++k)
        *fields[k] = columns[k];
}
} // namespace

void Game_TableRecord1_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord1_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_TableRecord2_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord2_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_TableRecord3_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord3_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_TableRecord11_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord11_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_TableRecord12_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord12_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_TableRecord13_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_TableRecord13_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_,
    const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_, c34_});
}
void Game_LegacyTableRecord1_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord1_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_LegacyTableRecord2_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord2_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_LegacyTableRecord3_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord3_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_LegacyTableRecord11_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord11_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_LegacyTableRecord12_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord12_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_LegacyTableRecord13_ctor_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    Game_LegacyTableRecord13_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,
    ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_,
    ManagedString* c10_, ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_,
    ManagedString* c15_, ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_,
    ManagedString* c20_, ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_,
    ManagedString* c25_, ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_,
    ManagedString* c30_, ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, const ZentuMethod*)
{
    Call_Game_LegacyTableRecord_ctor(self);
    SetColumns(self,
               {c1_,  c2_,  c3_,  c4_,  c5_,  c6_,  c7_,  c8_,  c9_,  c10_, c11_, c12_, c13_, c14_, c15_, c16_, c17_,
                c18_, c19_, c20_, c21_, c22_, c23_, c24_, c25_, c26_, c27_, c28_, c29_, c30_, c31_, c32_, c33_});
}
void Game_TableRecord4_ctor_String_String_String_String_String_String(
    Game_TableRecord4_t* self, ManagedString* slotClass_, ManagedString* column2_, ManagedString* column3_,
    ManagedString* ownedSerial_, ManagedString* column5_, ManagedString* column6_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->SlotClass = slotClass_;
    self->Column2 = column2_;
    self->Column3 = column3_;
    self->OwnedSerial = ownedSerial_;
    self->Column5 = column5_;
    self->Column6 = column6_;
}
void Game_TableRecord14_ctor_String_String_String_String_String_String(
    Game_TableRecord14_t* self, ManagedString* slotClass_, ManagedString* column2_, ManagedString* column3_,
    ManagedString* ownedSerial_, ManagedString* column5_, ManagedString* column6_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->SlotClass = slotClass_;
    self->Column2 = column2_;
    self->Column3 = column3_;
    self->OwnedSerial = ownedSerial_;
    self->Column5 = column5_;
    self->Column6 = column6_;
}
void Game_TableRecord5_ctor_String_String_String_String_String_String(Game_TableRecord5_t* self, ManagedString* stage1_,
                                                                      ManagedString* stage2_, ManagedString* stage3_,
                                                                      ManagedString* stage4_, ManagedString* stage5_,
                                                                      ManagedString* stage6_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->StageColumn1 = stage1_;
    self->StageColumn2 = stage2_;
    self->StageColumn3 = stage3_;
    self->StageColumn4 = stage4_;
    self->StageColumn5 = stage5_;
    self->StageColumn6 = stage6_;
}
void Game_TableRecord15_ctor_String_String_String_String_String_String(Game_TableRecord15_t* self,
                                                                       ManagedString* stage1_, ManagedString* stage2_,
                                                                       ManagedString* stage3_, ManagedString* stage4_,
                                                                       ManagedString* stage5_, ManagedString* stage6_,
                                                                       const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->StageColumn1 = stage1_;
    self->StageColumn2 = stage2_;
    self->StageColumn3 = stage3_;
    self->StageColumn4 = stage4_;
    self->StageColumn5 = stage5_;
    self->StageColumn6 = stage6_;
}
void Game_TableRecord9_ctor_String_String_String(Game_TableRecord9_t* self, ManagedString* column1_,
                                                 ManagedString* column3_, ManagedString* count_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->Column1 = column1_;
    self->Column3 = column3_;
    self->Count = count_;
}
void Game_TableRecord19_ctor_String_String_String(Game_TableRecord19_t* self, ManagedString* column1_,
                                                  ManagedString* column3_, ManagedString* count_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->Column1 = column1_;
    self->Column3 = column3_;
    self->Count = count_;
}
void Game_TableRecord500_ctor_String_String_String_String(Game_TableRecord500_t* self, ManagedString* stage1_,
                                                          ManagedString* stage2_, ManagedString* stage3_,
                                                          ManagedString* stage4_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->StageColumn1 = stage1_;
    self->StageColumn2 = stage2_;
    self->StageColumn3 = stage3_;
    self->StageColumn4 = stage4_;
}
void Game_TableRecord1500_ctor_String_String_String_String(Game_TableRecord1500_t* self, ManagedString* stage1_,
                                                           ManagedString* stage2_, ManagedString* stage3_,
                                                           ManagedString* stage4_, const ZentuMethod*)
{
    Call_Game_TableRecord_ctor(self);
    self->StageColumn1 = stage1_;
    self->StageColumn2 = stage2_;
    self->StageColumn3 = stage3_;
    self->StageColumn4 = stage4_;
}

void Game_XmlTableLoader_ctor(Game_XmlTableLoader_t*, const ZentuMethod*) {}
void Game_LegacyTableLoader_ctor(Game_LegacyTableLoader_t*, const ZentuMethod*) {}
void Game_RecordTextBuilder_ctor(Game_RecordTextBuilder_t*, const ZentuMethod*) {}

// Rows by position; the count is read again after every row. A kind that reads nothing still parses the text.
System_Collections_Hashtable_t* Game_XmlTableLoader_LoadTableSetA_String_Int32(ManagedString* text_, int32_t kind_,
                                                                               const ZentuMethod*)
{
    System_Collections_Hashtable_t* table = NewTable();
    System_Xml_XmlNodeList_t* rows = RowsOf(text_);
    for (int32_t i = 0; i < CallVirtual_System_Xml_XmlNodeList_get_Count(rows); ++i)
    {
        switch (kind_)
        {
        case 1:
        case 2:
        case 3:
        case 11:
        case 12:
        case 13:
        {
            ManagedString* v[34];
            ReadRow(rows, i, kColumnNames, v);
            RecordPut(table, i, NewOwnedItemRecord(kind_, v));
            break;
        }
        case 4:
        case 14:
        {
            static constexpr const char* kNames[6] = {kSlotClassName,   kColumnNames[1], kColumnNames[2],
                                                      kOwnedSerialName, kColumnNames[4], kColumnNames[5]};
            ManagedString* v[6];
            ReadRow(rows, i, kNames, v);
            RecordPut(table, i,
                      kind_ == 4 ? static_cast<void*>(New_Game_TableRecord4_String_String_String_String_String_String(
                                       v[0], v[1], v[2], v[3], v[4], v[5]))
                                 : static_cast<void*>(New_Game_TableRecord14_String_String_String_String_String_String(
                                       v[0], v[1], v[2], v[3], v[4], v[5])));
            break;
        }
        case 5:
        case 15:
        {
            ManagedString* v[6];
            ReadRow(rows, i, kStageColumnNames, v);
            RecordPut(table, i,
                      kind_ == 5 ? static_cast<void*>(New_Game_TableRecord5_String_String_String_String_String_String(
                                       v[0], v[1], v[2], v[3], v[4], v[5]))
                                 : static_cast<void*>(New_Game_TableRecord15_String_String_String_String_String_String(
                                       v[0], v[1], v[2], v[3], v[4], v[5])));
            break;
        }
        case 9:
        case 19:
        {
            static constexpr const char* kNames[3] = {kColumnNames[0], kColumnNames[2], kCountName};
            ManagedString* v[3];
            ReadRow(rows, i, kNames, v);
            RecordPut(table, i,
                      kind_ == 9 ? static_cast<void*>(New_Game_TableRecord9_String_String_String(v[0], v[1], v[2]))
                                 : static_cast<void*>(New_Game_TableRecord19_String_String_String(v[0], v[1], v[2])));
            break;
        }
        case 500:
        case 1500:
        {
            static constexpr const char* kNames[4] = {kStageColumnNames[0], kStageColumnNames[1], kStageColumnNames[2],
                                                      kStageColumnNames[3]};
            ManagedString* v[4];
            ReadRow(rows, i, kNames, v);
            RecordPut(
                table, i,
                kind_ == 500
                    ? static_cast<void*>(New_Game_TableRecord500_String_String_String_String(v[0], v[1], v[2], v[3]))
                    : static_cast<void*>(New_Game_TableRecord1500_String_String_String_String(v[0], v[1], v[2], v[3])));
            break;
        }
        default:
            break;
        }
    }
    return table;
}

System_Collections_Hashtable_t* Game_LegacyTableLoader_LoadTableSetB_String_Int32(ManagedString* text_, int32_t kind_,
                                                                                  const ZentuMethod*)
{
    System_Collections_Hashtable_t* table = NewTable();
    System_Xml_XmlNodeList_t* rows = RowsOf(text_);
    static constexpr const char* kNames[33] = {
        kColumnNames[0],  kColumnNames[1],  kColumnNames[2],  kColumnNames[3],  kColumnNames[4],  kColumnNames[5],
        kColumnNames[6],  kColumnNames[7],  kColumnNames[8],  kColumnNames[9],  kColumnNames[10], kColumnNames[11],
        kColumnNames[12], kColumnNames[13], kColumnNames[14], kColumnNames[15], kColumnNames[16], kColumnNames[17],
        kColumnNames[18], kColumnNames[19], kColumnNames[20], kColumnNames[21], kColumnNames[22], kColumnNames[23],
        kColumnNames[24], kColumnNames[25], kColumnNames[26], kColumnNames[27], kColumnNames[28], kColumnNames[29],
        kColumnNames[30], kColumnNames[31], kColumnNames[32]};
    for (int32_t i = 0; i < CallVirtual_System_Xml_XmlNodeList_get_Count(rows); ++i)
    {
        void* record = nullptr;
        switch (kind_)
        {
        case 1:
        case 2:
        case 3:
        case 11:
        case 12:
        case 13:
        {
            ManagedString* v[33];
            ReadRow(rows, i, kNames, v);
            record = LegacyRecord(kind_, v);
            break;
        }
        default:
            break;
        }
        if (record != nullptr)
            RecordPut(table, i, record);
    }
    return table;
}

ManagedString*
Game_RecordTextBuilder_BuildRecordText_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
    ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_, ManagedString* c5_,
    ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, ManagedString* c9_, ManagedString* c10_,
    ManagedString* c11_, ManagedString* c12_, ManagedString* c13_, ManagedString* c14_, ManagedString* c15_,
    ManagedString* c16_, ManagedString* c17_, ManagedString* c18_, ManagedString* c19_, ManagedString* c20_,
    ManagedString* c21_, ManagedString* c22_, ManagedString* c23_, ManagedString* c24_, ManagedString* c25_,
    ManagedString* c26_, ManagedString* c27_, ManagedString* c28_, ManagedString* c29_, ManagedString* c30_,
    ManagedString* c31_, ManagedString* c32_, ManagedString* c33_, ManagedString* c34_, const ZentuMethod*)
{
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
