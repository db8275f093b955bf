// System.Xml nodes: names, values, inner text, child lists, attribute lookup, simple paths, and the
// exceptions of the namespace.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "mscorlib.Collections.gen.h"
#include "mscorlib.Xml.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/XmlSupport.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace zentu::corlib::xml;
using Node = System_Xml_XmlNode_t;
using ObjectList = System_Collections_Generic_List_1_Object_t;

namespace
{

// These four kinds count as text both for InnerTextOf and for the "text()" step of Select, so a
// kind added here changes both. Comments and processing instructions stay out.
bool IsTextLike(int32_t kind)
{
    return kind == kText || kind == kCData || kind == kWhitespace || kind == kSignificantWhitespace;
}

// The match is on the `name` field, not `localName`, and is exact and case-sensitive. No namespace
// lookup takes place, so a prefix in a path is just part of the name.
bool NameIs(Node* node, std::string_view name) { return Utf8(node->name) == name; }

// The text of every text, CDATA and white-space node under `root`, in document order; walked with a
// managed stack of nodes so deep documents cannot exhaust the native stack.
std::u16string InnerTextOf(Node* root)
{
    // `stack` and `next` run in parallel: entry k of `next` is the index of the next child to
    // visit in node k of `stack`. Both must be pushed and popped together. For <a>x<b>y</b>z</a>,
    // `next` goes [0], [1] after x, [2,0] on entering b, [2,1] after y, back to [2], then [3]
    // after z, giving "xyz".
    std::u16string text;
    ObjectList* stack = New_System_Collections_Generic_List_1_Object();
    std::vector<int32_t> next;
    Call_System_Collections_Generic_List_1_Object_Add_T(stack, root);
    next.push_back(0);
    while (!next.empty())
    {
        Node* top = At(stack, static_cast<int32_t>(next.size()) - 1);
        // No null check is made on `childNodes`: the walk relies on the XmlNode constructor having
        // given every node a list, leaves included.
        ObjectList* children = top->childNodes->nodes;
        const int32_t i = next.back();
        // All children of `top` are done, so it leaves both stacks and its parent resumes at the
        // index saved there. Popping the root empties `next` and ends the loop.
        if (i >= Count(children))
        {
            Call_System_Collections_Generic_List_1_Object_RemoveAt_Int32(stack, static_cast<int32_t>(next.size()) - 1);
            next.pop_back();
            continue;
        }
        // Advanced before a child can be pushed, because after the push `next.back()` belongs to
        // the child. Without this the parent would enter the same child again on its return.
        ++next.back();
        Node* child = At(children, i);
        // The explicit length copies UTF-16 units as they are, zero units included. A text node
        // with a null value adds nothing, and a childless node of another kind, such as a comment,
        // is passed over without being pushed.
        if (IsTextLike(child->nodeType) && child->value)
            text.append(child->value->chars, static_cast<size_t>(child->value->length));
        else if (Count(child->childNodes->nodes) > 0)
        {
            Call_System_Collections_Generic_List_1_Object_Add_T(stack, child);
            next.push_back(0);
        }
    }
    return text;
}

// Position among the parent's children, or -1 for a node without a parent or not found in its
// parent's list. The search is linear, so stepping through n siblings one by one costs on the
// order of n squared.
int32_t IndexInParent(Node* node)
{
    if (node->parentNode == nullptr)
        return -1;
    return Call_System_Collections_Generic_List_1_Object_IndexOf_T(node->parentNode->childNodes->nodes, node);
}

// Wraps `nodes` without copying it: the list made by the constructor is replaced, and the result
// shares the caller's list.
System_Xml_XmlNodeList_t* NewNodeList(ObjectList* nodes)
{
    auto* list = New_System_Xml_XmlNodeList();
    list->nodes = nodes;
    return list;
}

// The message quotes the whole path rather than the failing step: "b/a[1]" gives "'b/a[1]' has an
// invalid token." As it never returns, Select needs no exit after calling it.
[[noreturn]] void RaiseBadPath(const std::string& path)
{
    corlib::Raise(New_System_Xml_XPath_XPathException_String(Str("'" + path + "' has an invalid token.")));
}

bool IsNameChar(char c)
{
    // Bytes from 0x80 up belong to multi-byte UTF-8 sequences, so non-ASCII letters pass without
    // being decoded; the cast is needed where char is signed. There is no stricter rule for the
    // first character, so "1a" passes. Brackets, parentheses, quotes and spaces fail, which is
    // what turns predicates and function calls into errors.
    return c == '_' || c == '-' || c == '.' || c == ':' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The nodes a simple location path selects from `context`, in document order: steps of element names,
// "*", ".", "..", "text()", "@name" and "@*", split by "/", the whole optionally starting with "/" (from
// the document). Anything else raises XPathException.
ObjectList* Select(Node* context, ManagedString* pathText)
{
    if (pathText == nullptr)
        corlib::RaiseArgumentNull("xpath");
    // `rest`, `step` and `name` are all views into this string, so it has to outlive the loop and
    // stay unchanged.
    const std::string path = Utf8(pathText);
    std::string_view rest = path;
    ObjectList* current = New_System_Collections_Generic_List_1_Object();
    if (rest.starts_with("/"))
    {
        // A document serves as its own root; any other node goes through `ownerDocument`. The path
        // "/" alone ends here with the document as its single result.
        Node* document = context->nodeType == kDocument ? context : reinterpret_cast<Node*>(context->ownerDocument);
        Call_System_Collections_Generic_List_1_Object_Add_T(current, document);
        rest.remove_prefix(1);
        if (rest.empty())
            return current;
    }
    else
        Call_System_Collections_Generic_List_1_Object_Add_T(current, context);
    // Reached only by an empty path, since "/" has already returned. It gets its own message
    // instead of the invalid token one.
    if (rest.empty())
        corlib::Raise(New_System_Xml_XPath_XPathException_String(Str("Expression must evaluate to a node-set.")));
    while (true)
    {
        // Each pass consumes one step and maps the node set `current` to `selected`. For "/a/@id"
        // the set goes from the document to its "a" children, then to their "id" attributes. On
        // the last step `slash` is npos and substr takes all that is left.
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        const bool attribute = step.starts_with("@");
        const std::string_view name = attribute ? step.substr(1) : step;
        // Tested after the "@" has been stripped, so "*" and "@*" share the flag and `attribute`
        // tells them apart.
        const bool any = name == "*";
        const bool special = name == "." || name == ".." || name == "text()";
        // An empty name catches a lone "@" as well as doubled slashes: in "a//b" the second pass
        // starts at "/b" and finds an empty step. "@.", "@.." and "@text()" are refused because
        // those steps have no attribute form. "*" and the special steps skip the character test,
        // which "*" and "text()" would fail.
        if (name.empty() || (attribute && special) ||
            (!any && !special && std::find_if_not(name.begin(), name.end(), IsNameChar) != name.end()))
            RaiseBadPath(path);
        // A new list for each step, so `current` is not altered while it is being read.
        ObjectList* selected = New_System_Collections_Generic_List_1_Object();
        const int32_t count = Count(current);
        for (int32_t i = 0; i < count; ++i)
        {
            Node* node = At(current, i);
            auto add = [&](Node* found)
            {
                // Null is dropped, as ".." on a node without a parent yields none. The Contains
                // test keeps the set free of duplicates: ".." from three siblings selects their
                // parent once. It scans the list, so large results cost quadratic time.
                if (found && !Call_System_Collections_Generic_List_1_Object_Contains_T(selected, found))
                    Call_System_Collections_Generic_List_1_Object_Add_T(selected, found);
            };
            if (attribute)
            {
                // Nodes that carry no attribute collection, such as text nodes, contribute nothing
                // to an "@" step rather than failing.
                if (node->attributes == nullptr)
                    continue;
                ObjectList* attributes = node->attributes->attributes;
                for (int32_t a = 0; a < Count(attributes); ++a)
                    if (any || NameIs(At(attributes, a), name))
                        add(At(attributes, a));
                continue;
            }
            if (name == ".")
            {
                add(node);
                continue;
            }
            if (name == "..")
            {
                // An attribute is linked to its element through `ownerElement`, not `parentNode`,
                // so "@id/.." leads back to the element.
                add(node->nodeType == kAttribute
                        ? reinterpret_cast<Node*>(reinterpret_cast<System_Xml_XmlAttribute_t*>(node)->ownerElement)
                        : node->parentNode);
                continue;
            }
            ObjectList* children = node->childNodes->nodes;
            for (int32_t c = 0; c < Count(children); ++c)
            {
                Node* child = At(children, c);
                // "*" and names select elements only, so comments and text never match them.
                // "text()" takes CDATA and white-space nodes too.
                if (name == "text()" ? IsTextLike(child->nodeType)
                                     : child->nodeType == kElement && (any || NameIs(child, name)))
                    add(child);
            }
        }
        // The step's result becomes the context of the next one. An empty set is not an early
        // exit: the remaining steps still run, so a malformed tail raises even when nothing
        // matched.
        current = selected;
        if (slash == std::string_view::npos)
            return current;
        rest.remove_prefix(slash + 1);
        // Something must follow a slash once a step has been read, so "a/" raises here although
        // "/" alone is valid.
        if (rest.empty())
            RaiseBadPath(path);
    }
}

} // namespace

// --- XmlException, XPathException ------------------------------------------------------------------

void System_Xml_XmlException_ctor(System_Xml_XmlException_t* self, const ZentuMethod*)
{
    // The base constructor comes first, so that the message stored afterwards is the one that
    // remains.
    System_Exception_ctor(self, nullptr);
    self->message = Str("An XML error has occurred.");
}
void System_Xml_XmlException_ctor_String(System_Xml_XmlException_t* self, ManagedString* message_, const ZentuMethod*)
{
    System_Exception_ctor(self, nullptr);
    self->message = message_;
}
// A message with a line gets " Line n, position m." after it.
void System_Xml_XmlException_ctor_String_System_Exception_Int32_Int32(System_Xml_XmlException_t* self,
                                                                      ManagedString* message_,
                                                                      System_Exception_t* innerException_,
                                                                      int32_t lineNumber_, int32_t linePosition_,
                                                                      const ZentuMethod*)
{
    System_Exception_ctor(self, nullptr);
    self->inner_exception = innerException_;
    // Kept as numbers besides being put in the text, so callers can read the position without
    // parsing the message.
    self->lineNumber = lineNumber_;
    self->linePosition = linePosition_;
    std::string text = Utf8(message_);
    if (lineNumber_ != 0)
        text += " Line " + std::to_string(lineNumber_) + ", position " + std::to_string(linePosition_) + ".";
    self->message = Str(text);
}
int32_t System_Xml_XmlException_get_LineNumber(System_Xml_XmlException_t* self, const ZentuMethod*)
{
    return self->lineNumber;
}
int32_t System_Xml_XmlException_get_LinePosition(System_Xml_XmlException_t* self, const ZentuMethod*)
{
    return self->linePosition;
}
void System_Xml_XPath_XPathException_ctor_String(System_Xml_XPath_XPathException_t* self, ManagedString* message_,
                                                 const ZentuMethod*)
{
    System_Exception_ctor(self, nullptr);
    self->message = message_;
}

// --- XmlNodeList, XmlAttributeCollection ---------------------------------------------------------------

void System_Xml_XmlNodeList_ctor(System_Xml_XmlNodeList_t* self, const ZentuMethod*)
{
    // Gives the list an empty store, so Count and indexing work at once. NewNodeList swaps it for
    // a ready-made one.
    self->nodes = New_System_Collections_Generic_List_1_Object();
}
int32_t System_Xml_XmlNodeList_get_Count(System_Xml_XmlNodeList_t* self, const ZentuMethod*)
{
    return Count(self->nodes);
}
Node* System_Xml_XmlNodeList_Item_Int32(System_Xml_XmlNodeList_t* self, int32_t index_, const ZentuMethod*)
{
    // An index outside the list gives null, unlike the attribute collection, which raises for it.
    return index_ < 0 || index_ >= Count(self->nodes) ? nullptr : At(self->nodes, index_);
}
Node* System_Xml_XmlNodeList_get_ItemOf_Int32(System_Xml_XmlNodeList_t* self, int32_t i_, const ZentuMethod*)
{
    // Goes through the virtual Item, so an override of Item governs the indexer as well.
    return CallVirtual_System_Xml_XmlNodeList_Item_Int32(self, i_);
}
ManagedObject* System_Xml_XmlNodeList_GetEnumerator(System_Xml_XmlNodeList_t* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_GetEnumerator(self->nodes);
}

void System_Xml_XmlAttributeCollection_ctor(System_Xml_XmlAttributeCollection_t* self, const ZentuMethod*)
{
    self->attributes = New_System_Collections_Generic_List_1_Object();
}
int32_t System_Xml_XmlAttributeCollection_get_Count(System_Xml_XmlAttributeCollection_t* self, const ZentuMethod*)
{
    return Count(self->attributes);
}
System_Xml_XmlAttribute_t* System_Xml_XmlAttributeCollection_get_ItemOf_Int32(System_Xml_XmlAttributeCollection_t* self,
                                                                              int32_t i_, const ZentuMethod*)
{
    // Checked before At, so a bad index surfaces as a managed out-of-range exception. Lookup by
    // name, by contrast, answers a miss with null.
    if (i_ < 0 || i_ >= Count(self->attributes))
        corlib::RaiseOutOfRange(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return At<System_Xml_XmlAttribute_t>(self->attributes, i_);
}
// Linear search by full name that returns the first match in list order, or null.
Node* System_Xml_XmlAttributeCollection_GetNamedItem_String(System_Xml_XmlAttributeCollection_t* self,
                                                            ManagedString* name_, const ZentuMethod*)
{
    const std::string name = Utf8(name_);
    for (int32_t i = 0; i < Count(self->attributes); ++i)
        if (NameIs(At(self->attributes, i), name))
            return At(self->attributes, i);
    return nullptr;
}
System_Xml_XmlAttribute_t*
System_Xml_XmlAttributeCollection_get_ItemOf_String(System_Xml_XmlAttributeCollection_t* self, ManagedString* name_,
                                                    const ZentuMethod*)
{
    // The virtual GetNamedItem does the search; a null result passes through the cast as null.
    return reinterpret_cast<System_Xml_XmlAttribute_t*>(
        CallVirtual_System_Xml_XmlAttributeCollection_GetNamedItem_String(self, name_));
}

// --- XmlNode ---------------------------------------------------------------------------------------------

void System_Xml_XmlNode_ctor(Node* self, const ZentuMethod*) { self->childNodes = New_System_Xml_XmlNodeList(); }
int32_t System_Xml_XmlNode_get_NodeType(Node* self, const ZentuMethod*) { return self->nodeType; }
ManagedString* System_Xml_XmlNode_get_Name(Node* self, const ZentuMethod*) { return self->name; }
ManagedString* System_Xml_XmlNode_get_LocalName(Node* self, const ZentuMethod*) { return self->localName; }
ManagedString* System_Xml_XmlNode_get_Prefix(Node* self, const ZentuMethod*) { return self->prefix; }
ManagedString* System_Xml_XmlNode_get_NamespaceURI(Node* self, const ZentuMethod*) { return self->namespaceUri; }
ManagedString* System_Xml_XmlNode_get_Value(Node* self, const ZentuMethod*) { return self->value; }
void System_Xml_XmlNode_set_Value_String(Node* self, ManagedString* value_, const ZentuMethod*)
{
    // These kinds hold no value of their own. Other kinds, attributes and comments among them,
    // store the new value as given, null included.
    if (self->nodeType == kElement || self->nodeType == kDocument || self->nodeType == kDocumentType)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidOperation(("Cannot set a value on node type '" +
                                                          std::string(self->nodeType == kElement    ? "Element"
                                                                      : self->nodeType == kDocument ? "Document"
                                                                                                    : "DocumentType") +
                                                          "'.")
                                                             .c_str()));
    self->value = value_;
}
ManagedString* System_Xml_XmlNode_get_InnerText(Node* self, const ZentuMethod*)
{
    // Only elements and documents gather text from their descendants. Any other node answers with
    // its own value, so a comment returns its text here although the InnerText of its parent
    // leaves it out. A null value becomes the empty string.
    if (self->nodeType != kElement && self->nodeType != kDocument)
        return self->value ? self->value : Str("");
    const std::u16string text = InnerTextOf(self);
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}
Node* System_Xml_XmlNode_get_ParentNode(Node* self, const ZentuMethod*) { return self->parentNode; }
System_Xml_XmlDocument_t* System_Xml_XmlNode_get_OwnerDocument(Node* self, const ZentuMethod*)
{
    return self->ownerDocument;
}
// This is the node's own list, not a copy, so later changes to the children show through it.
// SelectNodes, in contrast, returns a list built for that call.
System_Xml_XmlNodeList_t* System_Xml_XmlNode_get_ChildNodes(Node* self, const ZentuMethod*) { return self->childNodes; }
System_Xml_XmlAttributeCollection_t* System_Xml_XmlNode_get_Attributes(Node* self, const ZentuMethod*)
{
    return self->attributes;
}
Node* System_Xml_XmlNode_get_FirstChild(Node* self, const ZentuMethod*)
{
    return Count(self->childNodes->nodes) ? At(self->childNodes->nodes, 0) : nullptr;
}
Node* System_Xml_XmlNode_get_LastChild(Node* self, const ZentuMethod*)
{
    const int32_t count = Count(self->childNodes->nodes);
    return count ? At(self->childNodes->nodes, count - 1) : nullptr;
}
Node* System_Xml_XmlNode_get_NextSibling(Node* self, const ZentuMethod*)
{
    const int32_t i = IndexInParent(self);
    // A non-negative index proves that `parentNode` is set, so the order of the two tests matters.
    // The last of three children has i = 2, and 2 + 1 >= 3 gives null.
    if (i < 0 || i + 1 >= Count(self->parentNode->childNodes->nodes))
        return nullptr;
    return At(self->parentNode->childNodes->nodes, i + 1);
}
Node* System_Xml_XmlNode_get_PreviousSibling(Node* self, const ZentuMethod*)
{
    const int32_t i = IndexInParent(self);
    // One test covers both -1, no parent or not found, and 0, the first child.
    return i <= 0 ? nullptr : At(self->parentNode->childNodes->nodes, i - 1);
}
bool System_Xml_XmlNode_get_HasChildNodes(Node* self, const ZentuMethod*) { return Count(self->childNodes->nodes) > 0; }
// First direct child element with that name, or null. The kind is tested too, so a node of another
// kind with the same name is not cast to an element.
System_Xml_XmlElement_t* System_Xml_XmlNode_get_Item_String(Node* self, ManagedString* name_, const ZentuMethod*)
{
    const std::string name = Utf8(name_);
    ObjectList* children = self->childNodes->nodes;
    for (int32_t i = 0; i < Count(children); ++i)
    {
        Node* child = At(children, i);
        if (child->nodeType == kElement && NameIs(child, name))
            return reinterpret_cast<System_Xml_XmlElement_t*>(child);
    }
    return nullptr;
}
Node* System_Xml_XmlNode_SelectSingleNode_String(Node* self, ManagedString* xpath_, const ZentuMethod*)
{
    // The whole path is evaluated before the first node is taken, so this costs as much as
    // SelectNodes. A null or malformed path raises inside Select; null is returned only when
    // nothing matches.
    ObjectList* found = Select(self, xpath_);
    return Count(found) ? At(found, 0) : nullptr;
}
System_Xml_XmlNodeList_t* System_Xml_XmlNode_SelectNodes_String(Node* self, ManagedString* xpath_, const ZentuMethod*)
{
    return NewNodeList(Select(self, xpath_));
}
ManagedObject* System_Xml_XmlNode_GetEnumerator(Node* self, const ZentuMethod*)
{
    return Call_System_Collections_Generic_List_1_Object_GetEnumerator(self->childNodes->nodes);
}

// --- the node classes ----------------------------------------------------------------------------------

void System_Xml_XmlElement_ctor(System_Xml_XmlElement_t* self, const ZentuMethod*)
{
    // The base constructor supplies `childNodes`, which the tree walks read without a null check.
    System_Xml_XmlNode_ctor(self, nullptr);
    // Among these constructors only this one creates an attribute collection. An element without
    // attributes thus has an empty collection rather than null, and HasAttributes can count it
    // directly.
    self->attributes = New_System_Xml_XmlAttributeCollection();
}
System_Xml_XmlAttribute_t* System_Xml_XmlElement_GetAttributeNode_String(System_Xml_XmlElement_t* self,
                                                                         ManagedString* name_, const ZentuMethod*)
{
    return Call_System_Xml_XmlAttributeCollection_get_ItemOf_String(self->attributes, name_);
}
// An absent attribute gives the empty text.
ManagedString* System_Xml_XmlElement_GetAttribute_String(System_Xml_XmlElement_t* self, ManagedString* name_,
                                                         const ZentuMethod*)
{
    // The virtual call means that an override of GetAttributeNode changes GetAttribute and
    // HasAttribute together.
    System_Xml_XmlAttribute_t* attribute = CallVirtual_System_Xml_XmlElement_GetAttributeNode_String(self, name_);
    // An absent attribute and one with an empty value look the same to the caller; HasAttribute
    // tells them apart.
    return attribute ? attribute->value : Str("");
}
bool System_Xml_XmlElement_HasAttribute_String(System_Xml_XmlElement_t* self, ManagedString* name_, const ZentuMethod*)
{
    return CallVirtual_System_Xml_XmlElement_GetAttributeNode_String(self, name_) != nullptr;
}
bool System_Xml_XmlElement_get_HasAttributes(System_Xml_XmlElement_t* self, const ZentuMethod*)
{
    return Count(self->attributes->attributes) > 0;
}
void System_Xml_XmlAttribute_ctor(System_Xml_XmlAttribute_t* self, const ZentuMethod*)
{
    // Creates `childNodes` but does not link the attribute to an element. `ownerElement` must be
    // set by whoever attaches it, since ".." in a path depends on it.
    System_Xml_XmlNode_ctor(self, nullptr);
}
System_Xml_XmlElement_t* System_Xml_XmlAttribute_get_OwnerElement(System_Xml_XmlAttribute_t* self, const ZentuMethod*)
{
    return self->ownerElement;
}
void System_Xml_XmlCharacterData_ctor(System_Xml_XmlCharacterData_t* self, const ZentuMethod*)
{
    // Shared by the text, CDATA, comment and white-space constructors below, which chain through
    // here to the XmlNode constructor. None of them sets `nodeType`; it has to be filled in when
    // the node is built, because Select, InnerText and the Value setter all branch on it.
    System_Xml_XmlNode_ctor(self, nullptr);
}
ManagedString* System_Xml_XmlCharacterData_get_Data(System_Xml_XmlCharacterData_t* self, const ZentuMethod*)
{
    // Data and Value read the same field, so a change made through the Value setter shows here
    // too.
    return self->value;
}
void System_Xml_XmlText_ctor(System_Xml_XmlText_t* self, const ZentuMethod*)
{
    System_Xml_XmlCharacterData_ctor(self, nullptr);
}
void System_Xml_XmlCDataSection_ctor(System_Xml_XmlCDataSection_t* self, const ZentuMethod*)
{
    System_Xml_XmlCharacterData_ctor(self, nullptr);
}
void System_Xml_XmlComment_ctor(System_Xml_XmlComment_t* self, const ZentuMethod*)
{
    System_Xml_XmlCharacterData_ctor(self, nullptr);
}
void System_Xml_XmlWhitespace_ctor(System_Xml_XmlWhitespace_t* self, const ZentuMethod*)
{
    System_Xml_XmlCharacterData_ctor(self, nullptr);
}
void System_Xml_XmlProcessingInstruction_ctor(System_Xml_XmlProcessingInstruction_t* self, const ZentuMethod*)
{
    // Chains straight to XmlNode rather than to XmlCharacterData, as the declaration and document
    // type do; the content is therefore read through Value, not Data.
    System_Xml_XmlNode_ctor(self, nullptr);
}
void System_Xml_XmlDeclaration_ctor(System_Xml_XmlDeclaration_t* self, const ZentuMethod*)
{
    System_Xml_XmlNode_ctor(self, nullptr);
}
void System_Xml_XmlDocumentType_ctor(System_Xml_XmlDocumentType_t* self, const ZentuMethod*)
{
    System_Xml_XmlNode_ctor(self, nullptr);
}
