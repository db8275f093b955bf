// System.Xml.XmlDocument loading: the text is parsed by pugixml, checked for what pugixml accepts but XML
// does not (undeclared entity references, '<' in attribute values, top-level text, several roots,
// duplicate attributes, undeclared prefixes, elements nested deeper than kMaxDepth), and copied into
// managed nodes. Faults raise XmlException with the 1-based line and position (in UTF-16 units) of the
// offending character. Namespaces resolve through the declarations in scope, in time linear in the text.
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "mscorlib.Collections.gen.h"
#include "mscorlib.IO.gen.h"
#include "mscorlib.Xml.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"
#include "scripts/corlib/TextPosition.h"
#include "scripts/corlib/XmlSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Node = System_Xml_XmlNode_t;
using Document = System_Xml_XmlDocument_t;

namespace
{

constexpr const char* kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

using namespace zentu::corlib::xml;

[[noreturn]] void RaiseAt(std::string_view text, size_t offset, const std::string& message)
{
    const zentu::corlib::TextPosition at = zentu::corlib::PositionOf(text, offset);
    corlib::Raise(
        New_System_Xml_XmlException_String_System_Exception_Int32_Int32(Str(message), nullptr, at.line, at.column));
}

bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Checks the entity or character reference whose '&' is at `at`; returns the offset just after it.
size_t CheckReference(std::string_view text, size_t at)
{
    const size_t end = text.find(';', at + 1);
    const size_t nameLimit = std::min(text.size(), at + 64);
    if (end == std::string_view::npos || end > nameLimit || end == at + 1)
        RaiseAt(text, at + 1, "An error occurred while parsing EntityName.");
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (name[0] == '#')
    {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t code = 0;
        bool valid = !digits.empty() && digits.size() <= 8;
        for (char d : digits)
        {
            int v = d >= '0' && d <= '9'          ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
            if (v < 0)
            {
                valid = false;
                break;
            }
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
        }
        if (!valid || !IsXmlChar(code))
            RaiseAt(text, at + 1, "Invalid character reference.");
        return end + 1;
    }
    if (name != "lt" && name != "gt" && name != "amp" && name != "apos" && name != "quot")
        RaiseAt(text, at + 1, "Reference to undeclared entity '" + std::string(name) + "'.");
    return end + 1;
}

// Scans the text up to `limit` for the faults pugixml lets through: references in text and attribute
// values, and '<' inside an attribute value. Comments, CDATA, processing instructions and the document
// type are skipped; what is malformed in them is pugixml's to report.
void CheckReferences(std::string_view text, size_t limit)
{
    auto skipPast = [&](size_t from, std::string_view end)
    {
        const size_t found = text.find(end, from);
        return found == std::string_view::npos ? text.size() : found + end.size();
    };
    size_t i = 0;
    while (i < limit)
    {
        const char c = text[i];
        if (c == '&')
        {
            i = CheckReference(text, i);
            continue;
        }
        if (c != '<')
        {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--"))
            i = skipPast(i + 4, "-->");
        else if (rest.starts_with("<![CDATA["))
            i = skipPast(i + 9, "]]>");
        else if (rest.starts_with("<?"))
            i = skipPast(i + 2, "?>");
        else if (rest.starts_with("<!"))
        {
            // The document type: to its closing '>' outside the internal subset and quotes.
            int depth = 0;
            char quote = 0;
            for (++i; i < text.size(); ++i)
            {
                const char d = text[i];
                if (quote)
                    quote = d == quote ? 0 : quote;
                else if (d == '"' || d == '\'')
                    quote = d;
                else if (d == '[')
                    ++depth;
                else if (d == ']')
                    --depth;
                else if (d == '>' && depth <= 0)
                    break;
            }
            ++i;
        }
        else
        {
            // A tag: attribute values are checked, the rest is left to pugixml.
            char quote = 0;
            for (++i; i < limit; ++i)
            {
                const char d = text[i];
                if (quote)
                {
                    if (d == quote)
                        quote = 0;
                    else if (d == '<')
                        RaiseAt(text, i, "'<', hexadecimal value 0x3C, is an invalid attribute character.");
                    else if (d == '&')
                    {
                        i = CheckReference(text, i) - 1;
                    }
                }
                else if (d == '"' || d == '\'')
                    quote = d;
                else if (d == '>' || d == '<')
                    break;
            }
            if (i < limit && text[i] == '>')
                ++i;
        }
    }
}

std::string ParseMessage(pugi::xml_parse_status status)
{
    switch (status)
    {
    case pugi::status_bad_pi:
        return "The processing instruction or XML declaration is malformed.";
    case pugi::status_bad_comment:
        return "The comment is malformed.";
    case pugi::status_bad_cdata:
        return "The CDATA section is malformed.";
    case pugi::status_bad_doctype:
        return "The document type declaration is malformed.";
    case pugi::status_bad_pcdata:
        return "The text is malformed.";
    case pugi::status_bad_start_element:
        return "The start tag is malformed.";
    case pugi::status_bad_attribute:
        return "The attribute is malformed.";
    case pugi::status_bad_end_element:
        return "The end tag is malformed.";
    case pugi::status_end_element_mismatch:
        return "The end tag does not match the start tag.";
    case pugi::status_unrecognized_tag:
        return "The markup is not recognized.";
    default:
        return "The document could not be parsed.";
    }
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A new node of the class with its names split at the prefix.
template <typename T>
T* MakeNode(T* node, Document* owner, Node* parent, int32_t type, std::string_view name, ManagedString* value)
{
    node->nodeType = type;
    node->name = Str(name);
    const size_t colon = name.find(':');
    node->prefix = colon == std::string_view::npos ? Str("") : Str(name.substr(0, colon));
    node->localName = colon == std::string_view::npos ? node->name : Str(name.substr(colon + 1));
    node->namespaceUri = Str("");
    node->value = value;
    node->parentNode = parent;
    node->ownerDocument = owner;
    return node;
}

void AppendChild(Node* parent, Node* child)
{
    Call_System_Collections_Generic_List_1_Object_Add_T(parent->childNodes->nodes, child);
}

// The prefix an attribute of that name declares ("" for the default namespace); false when it declares none.
bool DeclaredPrefix(std::string_view name, std::string& prefix)
{
    if (name == "xmlns")
    {
        prefix.clear();
        return true;
    }
    if (!name.starts_with("xmlns:"))
        return false;
    prefix = name.substr(6);
    return true;
}

class TreeBuilder
{
public:
    TreeBuilder(std::string_view text, const pugi::xml_document& parsed) : m_Text(text)
    {
        // Names are parsed in place: a node's name minus its offset is the start of pugixml's buffer.
        for (pugi::xml_node n = parsed.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element || n.type() == pugi::node_pi || n.type() == pugi::node_declaration)
            {
                m_Buffer = n.name() - n.offset_debug();
                break;
            }
    }

    size_t OffsetOf(const char* inBuffer, size_t fallback) const
    {
        if (m_Buffer == nullptr || inBuffer < m_Buffer || static_cast<size_t>(inBuffer - m_Buffer) > m_Text.size())
            return fallback;
        return static_cast<size_t>(inBuffer - m_Buffer);
    }

    // The managed node of `source` under `parent`; null for a node that is dropped.
    Node* Make(Document* owner, Node* parent, pugi::xml_node source, bool preserveWhitespace)
    {
        const bool topLevel = parent == owner;
        switch (source.type())
        {
        case pugi::node_element:
            if (m_Open.size() >= static_cast<size_t>(kMaxDepth))
                RaiseAt(m_Text, static_cast<size_t>(source.offset_debug()) - 1,
                        "The XML text is nested deeper than " + std::to_string(kMaxDepth) + " levels.");
            return MakeElement(owner, parent, source);
        case pugi::node_pcdata:
            if (IsBlank(source.value()))
            {
                if (!preserveWhitespace)
                    return nullptr;
                return MakeNode(New_System_Xml_XmlWhitespace(), owner, parent, kWhitespace, "#whitespace",
                                Str(source.value()));
            }
            if (topLevel)
                RaiseAt(m_Text, FirstNonBlank(static_cast<size_t>(source.offset_debug())),
                        "Data at the root level is invalid.");
            return MakeNode(New_System_Xml_XmlText(), owner, parent, kText, "#text", Str(source.value()));
        case pugi::node_cdata:
            if (topLevel)
                RaiseAt(m_Text, static_cast<size_t>(source.offset_debug()), "Data at the root level is invalid.");
            return MakeNode(New_System_Xml_XmlCDataSection(), owner, parent, kCData, "#cdata-section",
                            Str(source.value()));
        case pugi::node_comment:
            return MakeNode(New_System_Xml_XmlComment(), owner, parent, kComment, "#comment", Str(source.value()));
        case pugi::node_pi:
            return MakeNode(New_System_Xml_XmlProcessingInstruction(), owner, parent, kProcessingInstruction,
                            source.name(), Str(source.value()));
        case pugi::node_declaration:
        {
            std::string value;
            for (pugi::xml_attribute a : source.attributes())
                value += (value.empty() ? "" : " ") + std::string(a.name()) + "=\"" + a.value() + "\"";
            return MakeNode(New_System_Xml_XmlDeclaration(), owner, parent, kXmlDeclaration, "xml", Str(value));
        }
        case pugi::node_doctype:
        {
            const std::string_view content = source.value();
            const size_t nameStart = content.find_first_not_of(" \t\r\n");
            const std::string_view rest = nameStart == std::string_view::npos ? "" : content.substr(nameStart);
            const std::string_view name = rest.substr(0, rest.find_first_of(" \t\r\n["));
            return MakeNode(New_System_Xml_XmlDocumentType(), owner, parent, kDocumentType, name, nullptr);
        }
        default:
            return nullptr;
        }
    }

    // The walk goes into the children of an element made last: its declarations come into scope.
    void Enter(Node* element)
    {
        std::vector<std::string> declared;
        auto* list = element->attributes->attributes;
        const int32_t count = Count(list);
        std::string prefix;
        for (int32_t i = 0; i < count; ++i)
        {
            Node* attribute = At<Node>(list, i);
            if (DeclaredPrefix(Utf8(attribute->name), prefix))
            {
                m_Scope[prefix].push_back(Utf8(attribute->value));
                declared.push_back(prefix);
            }
        }
        m_Open.push_back(std::move(declared));
    }
    // The walk leaves the innermost element it went into.
    void Leave()
    {
        for (const std::string& prefix : m_Open.back())
            m_Scope[prefix].pop_back();
        m_Open.pop_back();
    }

private:
    size_t FirstNonBlank(size_t from) const
    {
        const size_t at = m_Text.find_first_not_of(" \t\r\n", from);
        return at == std::string_view::npos ? from : at;
    }

    Node* MakeElement(Document* owner, Node* parent, pugi::xml_node source)
    {
        const size_t offset = static_cast<size_t>(source.offset_debug());
        auto* element = MakeNode(New_System_Xml_XmlElement(), owner, parent, kElement, source.name(), nullptr);
        auto* list = element->attributes->attributes;
        for (pugi::xml_attribute a : source.attributes())
        {
            const std::string_view name = a.name();
            for (pugi::xml_attribute b = source.first_attribute(); b != a; b = b.next_attribute())
                if (name == b.name())
                    RaiseAt(m_Text, OffsetOf(a.name(), offset),
                            "'" + std::string(name) + "' is a duplicate attribute name.");
            auto* attribute = MakeNode(New_System_Xml_XmlAttribute(), owner, nullptr, kAttribute, name, Str(a.value()));
            attribute->ownerElement = element;
            Call_System_Collections_Generic_List_1_Object_Add_T(list, attribute);
        }
        // Namespaces once every attribute of the element is there, so a declaration binds its own element.
        const int32_t count = Call_System_Collections_Generic_List_1_Object_get_Count(list);
        for (int32_t i = 0; i < count; ++i)
        {
            auto* attribute =
                reinterpret_cast<Node*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(list, i));
            const std::string prefix = Utf8(attribute->prefix);
            const std::string name = Utf8(attribute->name);
            if (name == "xmlns")
                attribute->namespaceUri = Str(kXmlnsNamespace);
            else if (!prefix.empty())
                attribute->namespaceUri = Resolve(element, prefix, offset);
        }
        const std::string prefix = Utf8(element->prefix);
        element->namespaceUri = Resolve(element, prefix, offset);
        return element;
    }

    // The namespace bound to `prefix` at the element: its own declarations first, then those in scope
    // from its ancestors; null when none is.
    ManagedString* LookupNamespace(Node* element, const std::string& prefix)
    {
        if (prefix == "xml")
            return Str(kXmlNamespace);
        if (prefix == "xmlns")
            return Str(kXmlnsNamespace);
        auto* list = element->attributes->attributes;
        const int32_t count = Count(list);
        std::string declared;
        for (int32_t i = 0; i < count; ++i)
        {
            Node* attribute = At<Node>(list, i);
            if (DeclaredPrefix(Utf8(attribute->name), declared) && declared == prefix)
                return attribute->value;
        }
        const auto bound = m_Scope.find(prefix);
        if (bound != m_Scope.end() && !bound->second.empty())
            return Str(bound->second.back());
        return prefix.empty() ? Str("") : nullptr;
    }

    ManagedString* Resolve(Node* element, const std::string& prefix, size_t offset)
    {
        ManagedString* uri = LookupNamespace(element, prefix);
        if (uri == nullptr)
            RaiseAt(m_Text, offset, "'" + prefix + "' is an undeclared prefix.");
        return uri;
    }

    std::string_view m_Text;
    // Start of pugixml's copy of the text (names point into it); null before any named node.
    const char* m_Buffer = nullptr;
    // The namespaces declared by the elements the walk is inside: by prefix ("" for the default), the
    // innermost last; and each open element's declared prefixes. The namespaces are kept as UTF-8 copies:
    // managed strings may live only where the collector sees them.
    std::unordered_map<std::string, std::vector<std::string>> m_Scope;
    std::vector<std::vector<std::string>> m_Open;
};

void ClearChildren(Document* self) { Call_System_Collections_Generic_List_1_Object_Clear(self->childNodes->nodes); }

// Parses UTF-8 text into the document, replacing what it held.
void LoadUtf8(Document* self, std::string_view text)
{
    unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                     pugi::parse_doctype | pugi::parse_fragment;
    if (self->preserveWhitespace)
        flags |= pugi::parse_ws_pcdata;
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    const size_t failedAt = result ? text.size() : static_cast<size_t>(result.offset);
    // The earlier fault wins: references before the place where pugixml stopped are checked first.
    CheckReferences(text, failedAt);
    if (!result)
    {
        size_t offset = static_cast<size_t>(result.offset);
        if (result.status == pugi::status_end_element_mismatch && (offset < 2 || text.substr(offset - 2, 2) != "</"))
            RaiseAt(text, text.size(), "Unexpected end of file has occurred. An element is not closed.");
        RaiseAt(text, offset, ParseMessage(result.status));
    }

    ClearChildren(self);
    TreeBuilder builder(text, parsed);
    bool haveRoot = false;
    Node* parent = self;
    pugi::xml_node at = parsed.first_child();
    // Walks the tree without recursion: deep nesting in the text cannot exhaust the stack.
    while (at)
    {
        Node* made = builder.Make(self, parent, at, self->preserveWhitespace);
        if (made != nullptr)
        {
            if (parent == self && at.type() == pugi::node_element)
            {
                if (haveRoot)
                    RaiseAt(text, static_cast<size_t>(at.offset_debug()) - 1, "There are multiple root elements.");
                haveRoot = true;
            }
            AppendChild(parent, made);
            if (at.type() == pugi::node_element && at.first_child())
            {
                builder.Enter(made);
                parent = made;
                at = at.first_child();
                continue;
            }
        }
        while (at && !at.next_sibling())
        {
            at = at.parent();
            if (at == parsed)
                at = pugi::xml_node();
            else
            {
                builder.Leave();
                parent = parent->parentNode;
            }
        }
        if (at)
            at = at.next_sibling();
    }
    if (!haveRoot)
        RaiseAt(text, text.size(), "Root element is missing.");
}

} // namespace

void System_Xml_XmlDocument_ctor(Document* self, const ZentuMethod*)
{
    System_Xml_XmlNode_ctor(self, nullptr);
    MakeNode(self, self, nullptr, kDocument, "#document", nullptr);
    self->ownerDocument = nullptr;
}

bool System_Xml_XmlDocument_get_PreserveWhitespace(Document* self, const ZentuMethod*)
{
    return self->preserveWhitespace;
}
void System_Xml_XmlDocument_set_PreserveWhitespace_Boolean(Document* self, bool value_, const ZentuMethod*)
{
    self->preserveWhitespace = value_;
}

System_Xml_XmlElement_t* System_Xml_XmlDocument_get_DocumentElement(Document* self, const ZentuMethod*)
{
    auto* list = self->childNodes->nodes;
    const int32_t count = Call_System_Collections_Generic_List_1_Object_get_Count(list);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* node = reinterpret_cast<Node*>(Call_System_Collections_Generic_List_1_Object_get_Item_Int32(list, i));
        if (node->nodeType == kElement)
            return reinterpret_cast<System_Xml_XmlElement_t*>(node);
    }
    return nullptr;
}

void System_Xml_XmlDocument_LoadXml_String(Document* self, ManagedString* xml_, const ZentuMethod*)
{
    if (xml_ == nullptr)
        corlib::RaiseArgumentNull("xml");
    const std::string text = Utf8(xml_);
    LoadUtf8(self, text);
}

// The stream's bytes to its end, read in pieces: UTF-16 with its byte order mark, otherwise UTF-8 (a
// UTF-8 byte order mark skipped).
void System_Xml_XmlDocument_Load_System_IO_Stream(Document* self, System_IO_Stream_t* inStream_, const ZentuMethod*)
{
    if (inStream_ == nullptr)
        corlib::RaiseArgumentNull("inStream");
    zentu::vm::ManagedArray* chunk = zentu::corlib::NewByteArray(4096);
    std::string bytes;
    for (;;)
    {
        const int32_t got = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(inStream_, chunk, 0, 4096);
        if (got <= 0)
            break;
        bytes.append(reinterpret_cast<const char*>(zentu::corlib::Bytes(chunk)),
                     static_cast<size_t>(std::min(got, 4096)));
    }
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF)))
    {
        const bool little = b(0) == 0xFF;
        std::u16string units;
        units.reserve((bytes.size() - 2) / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(little ? b(i) | (b(i + 1) << 8) : (b(i) << 8) | b(i + 1)));
        LoadUtf8(self, zentu::utils::ZentuUtf16ToUtf8(units.data(), static_cast<ptrdiff_t>(units.size())));
        return;
    }
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    LoadUtf8(self, text);
}
