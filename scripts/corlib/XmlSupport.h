// What the System.Xml bodies share: the node kinds and the managed lists that hold child nodes and
// attributes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mscorlib.Collections.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/TextPosition.h"

namespace zentu::corlib::xml
{

// The values of System.Xml.XmlNodeType.
enum NodeKind : int32_t
{
    kElement = 1,
    kAttribute = 2,
    kText = 3,
    kCData = 4,
    kProcessingInstruction = 7,
    kComment = 8,
    kDocument = 9,
    kDocumentType = 10,
    kWhitespace = 13,
    kSignificantWhitespace = 14,
    kXmlDeclaration = 17,
};

// Elements nested deeper than this are refused when a document loads (XmlException), as JSON values
// past their depth limit are.
constexpr int kMaxDepth = 1024;

inline vm::ManagedString* Str(std::string_view text)
{
    return vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}
inline std::string Utf8(vm::ManagedString* s)
{
    return s ? utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string();
}

inline int32_t Count(System_Collections_Generic_List_1_Object_t* list)
{
    return Call_System_Collections_Generic_List_1_Object_get_Count(list);
}
template <typename T = System_Xml_XmlNode_t>
T* At(System_Collections_Generic_List_1_Object_t* list, int32_t i)
{
    return reinterpret_cast<T*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(list, i));
}

} // namespace zentu::corlib::xml
