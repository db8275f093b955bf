// System.Xml: documents with nested elements, attributes, references, CDATA, comments, namespaces and
// white space; simple paths; loading from streams; malformed texts with the line and position reported.
#include <cstring>

#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_xml_tests
{

using namespace zentu::test::corlib;
using zentu::test::Raised;

namespace
{

using Document = System_Xml_XmlDocument_t;
using Node = System_Xml_XmlNode_t;

Document* Load(const char* text, bool preserveWhitespace = false)
{
    Document* doc = New_System_Xml_XmlDocument();
    Call_System_Xml_XmlDocument_set_PreserveWhitespace_Boolean(doc, preserveWhitespace);
    CallVirtual_System_Xml_XmlDocument_LoadXml_String(doc, S(text));
    return doc;
}

Node* Child(Node* node, int32_t i)
{
    return Call_System_Xml_XmlNodeList_get_ItemOf_Int32(CallVirtual_System_Xml_XmlNode_get_ChildNodes(node), i);
}
int32_t ChildCount(Node* node)
{
    return CallVirtual_System_Xml_XmlNodeList_get_Count(CallVirtual_System_Xml_XmlNode_get_ChildNodes(node));
}
std::string Name(Node* node) { return Text(CallVirtual_System_Xml_XmlNode_get_Name(node)); }
std::string Inner(Node* node) { return Text(CallVirtual_System_Xml_XmlNode_get_InnerText(node)); }
// The value of the named attribute; "<none>" when the node has no such attribute.
std::string Attribute(Node* node, const char* name)
{
    auto* attributes = CallVirtual_System_Xml_XmlNode_get_Attributes(node);
    System_Xml_XmlAttribute_t* attribute =
        Call_System_Xml_XmlAttributeCollection_get_ItemOf_String(attributes, S(name));
    return attribute ? Text(CallVirtual_System_Xml_XmlNode_get_Value(attribute)) : "<none>";
}
Node* Root(Document* doc) { return Call_System_Xml_XmlDocument_get_DocumentElement(doc); }

class XmlTest : public CorlibTest
{
};

TEST_F(XmlTest, NestedElementsAttributesAndReferences)
{
    Document* doc = Load("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<table kind=\"9\">\n"
                         "  <row Item=\"x&amp;y &lt;z&gt;\" Count='&#65;&#x42;&quot;&apos;'/>\n"
                         "  <!-- between -->\n"
                         "  <row Item=\"2\"><c>t<![CDATA[<raw>&amp;]]>u</c><d>v</d></row>\n"
                         "</table>");
    ASSERT_EQ(ChildCount(doc), 2); // the declaration and the root
    EXPECT_EQ(CallVirtual_System_Xml_XmlNode_get_NodeType(Child(doc, 0)), 17);
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_Value(Child(doc, 0))), "version=\"1.0\" encoding=\"utf-8\"");
    Node* root = Root(doc);
    EXPECT_EQ(Name(root), "table");
    EXPECT_EQ(Attribute(root, "kind"), "9");
    ASSERT_EQ(ChildCount(root), 3); // the white space between is dropped, the comment stays
    Node* first = Child(root, 0);
    EXPECT_EQ(Attribute(first, "Item"), "x&y <z>");
    EXPECT_EQ(Attribute(first, "Count"), "AB\"'");
    EXPECT_EQ(Attribute(first, "Missing"), "<none>");
    Node* comment = Child(root, 1);
    EXPECT_EQ(Name(comment), "#comment");
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_Value(comment)), " between ");
    // A comment has no attribute collection: a row reader that asks for one fails there.
    EXPECT_EQ(CallVirtual_System_Xml_XmlNode_get_Attributes(comment), nullptr);
    Node* second = Child(root, 2);
    EXPECT_EQ(Inner(second), "t<raw>&amp;uv");
    Node* c = CallVirtual_System_Xml_XmlNode_get_Item_String(second, S("c"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ChildCount(c), 3);
    EXPECT_EQ(Name(Child(c, 1)), "#cdata-section");
    EXPECT_EQ(CallVirtual_System_Xml_XmlNode_get_Item_String(second, S("e")), nullptr);
    EXPECT_EQ(Name(CallVirtual_System_Xml_XmlNode_get_NextSibling(c)), "d");
    EXPECT_EQ(CallVirtual_System_Xml_XmlNode_get_PreviousSibling(c), nullptr);
    EXPECT_EQ(CallVirtual_System_Xml_XmlNode_get_ParentNode(c), second);
    EXPECT_EQ(Call_System_Xml_XmlNodeList_get_ItemOf_Int32(CallVirtual_System_Xml_XmlNode_get_ChildNodes(root), 3),
              nullptr);
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlElement_GetAttribute_String(
                  reinterpret_cast<System_Xml_XmlElement_t*>(second), S("none"))),
              "");
}

TEST_F(XmlTest, WhiteSpaceIsDroppedUnlessPreserved)
{
    const char* text = "<r>\n  <a> x </a>\n  <b/>\n</r>";
    EXPECT_EQ(ChildCount(Root(Load(text))), 2);
    EXPECT_EQ(Inner(Root(Load(text))), " x ");
    Document* kept = Load(text, true);
    ASSERT_EQ(ChildCount(Root(kept)), 5);
    EXPECT_EQ(Name(Child(Root(kept), 0)), "#whitespace");
    EXPECT_EQ(Inner(Root(kept)), "\n   x \n  \n");
}

TEST_F(XmlTest, UnicodeTextAndNames)
{
    Document* doc = Load("<r t='\xC3\xA9'>\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80</r>");
    ManagedString* inner = CallVirtual_System_Xml_XmlNode_get_InnerText(Root(doc));
    ASSERT_EQ(inner->length, 4);
    EXPECT_EQ(inner->chars[0], u'\u65E5');
    EXPECT_EQ(inner->chars[2], 0xD83D);
    EXPECT_EQ(inner->chars[3], 0xDE00);
    EXPECT_EQ(Attribute(Root(doc), "t"), "\xC3\xA9");
}

TEST_F(XmlTest, PrefixesResolveToTheirNamespaces)
{
    Document* doc = Load("<p:r xmlns:p='urn:p' xmlns='urn:d'><p:c q:a='1' xmlns:q='urn:q'/><e/></p:r>");
    Node* root = Root(doc);
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_LocalName(root)), "r");
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_Prefix(root)), "p");
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_NamespaceURI(root)), "urn:p");
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_NamespaceURI(Child(root, 1))), "urn:d");
    auto* attributes = CallVirtual_System_Xml_XmlNode_get_Attributes(Child(root, 0));
    Node* a = Call_System_Xml_XmlAttributeCollection_get_ItemOf_Int32(attributes, 0);
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_NamespaceURI(a)), "urn:q");
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_LocalName(a)), "a");
}

TEST_F(XmlTest, DeclarationsBindTheirElementAndItsDescendantsOnly)
{
    // A redeclared prefix binds the inner element's subtree; the outer binding holds again after it.
    Document* doc = Load("<r xmlns:p='u0' xmlns='d0'><a xmlns:p='u1' xmlns=''><p:c/><e/></a><p:d/><f/></r>");
    Node* root = Root(doc);
    Node* a = Child(root, 0);
    auto uri = [](Node* node) { return Text(CallVirtual_System_Xml_XmlNode_get_NamespaceURI(node)); };
    EXPECT_EQ(uri(a), "");
    EXPECT_EQ(uri(Child(a, 0)), "u1");
    EXPECT_EQ(uri(Child(a, 1)), "");
    EXPECT_EQ(uri(Child(root, 1)), "u0");
    EXPECT_EQ(uri(Child(root, 2)), "d0");
    // A sibling's declaration is not in scope.
    EXPECT_EQ(Raised([] { Load("<r><a xmlns:p='u'/><p:b/></r>"); }),
              "XmlException: 'p' is an undeclared prefix. Line 1, position 21.");
}

TEST_F(XmlTest, ElementsNestedPastTheDepthLimitAreRefused)
{
    auto nested = [](int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e xmlns:p='u'>";
        text += "<p:x/>";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // 1023 levels and the innermost element: 1024, the most a document may nest.
    Node* at = Root(Load(nested(1023).c_str()));
    for (int i = 0; i < 1023; ++i)
        at = Child(at, 0);
    EXPECT_EQ(Text(CallVirtual_System_Xml_XmlNode_get_NamespaceURI(at)), "u");
    // Each "<e xmlns:p='u'>" is 15 characters: the 1025th element starts at position 15 * 1024 + 1.
    for (int depth : {1024, 20000})
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(Raised([&] { Load(nested(depth).c_str()); }),
                  "XmlException: The XML text is nested deeper than 1024 levels. Line 1, position 15361.");
    }
}

TEST_F(XmlTest, SimplePathsSelectNodes)
{
    Document* doc = Load("<root a='1'><row id='x'><c>one</c></row><row id='y'><c>two</c></row><other/></root>");
    auto select = [&](Node* from, const char* path)
    {
        Node* found = Call_System_Xml_XmlNode_SelectSingleNode_String(from, S(path));
        return found ? Inner(found) : std::string("<null>");
    };
    EXPECT_EQ(select(doc, "root/row/c"), "one");
    EXPECT_EQ(select(Root(doc), "/root/row/c"), "one");
    EXPECT_EQ(select(Root(doc), "row/@id"), "x");
    EXPECT_EQ(select(Root(doc), "@a"), "1");
    EXPECT_EQ(select(Root(doc), "*/c/.."), "one");
    EXPECT_EQ(select(Root(doc), "missing"), "<null>");
    EXPECT_EQ(select(Child(Root(doc), 1), "/root/row/c/text()"), "one");
    auto* rows = Call_System_Xml_XmlNode_SelectNodes_String(Root(doc), S("row/c"));
    ASSERT_EQ(CallVirtual_System_Xml_XmlNodeList_get_Count(rows), 2);
    EXPECT_EQ(Inner(Call_System_Xml_XmlNodeList_get_ItemOf_Int32(rows, 1)), "two");
    EXPECT_EQ(Raised([&] { Call_System_Xml_XmlNode_SelectSingleNode_String(doc, S("root/row[1]")); }),
              "XPathException: 'root/row[1]' has an invalid token.");
    EXPECT_EQ(Raised([&] { Call_System_Xml_XmlNode_SelectSingleNode_String(doc, S("root//row")); }),
              "XPathException: 'root//row' has an invalid token.");
}

TEST_F(XmlTest, MalformedTextsReportTheirPosition)
{
    struct Case
    {
        const char* text;
        const char* message;
        int32_t line;
        int32_t position;
    };
    const Case cases[] = {
        {"", "Root element is missing.", 1, 1},
        {"  \n ", "Root element is missing.", 2, 2},
        {"<a>", "Unexpected end of file has occurred. An element is not closed.", 1, 4},
        {"<a></b>", "The end tag does not match the start tag.", 1, 6},
        {"<r>\xC3\xA9<x></r>", "The end tag does not match the start tag.", 1, 10},
        {"<a/><b/>", "There are multiple root elements.", 1, 5},
        {"abc<a/>", "Data at the root level is invalid.", 1, 1},
        {"<a/>\n  z", "Data at the root level is invalid.", 2, 3},
        {"<a>&foo;</a>", "Reference to undeclared entity 'foo'.", 1, 5},
        {"<a>&amp</a>", "An error occurred while parsing EntityName.", 1, 5},
        {"<a>&#0;</a>", "Invalid character reference.", 1, 5},
        {"<a v='&#xD800;'/>", "Invalid character reference.", 1, 8},
        {"<a x='1' x='2'/>", "'x' is a duplicate attribute name.", 1, 10},
        {"<a b='x<y'/>", "'<', hexadecimal value 0x3C, is an invalid attribute character.", 1, 8},
        {"<a>\r\n<b c=1/></a>", "The attribute is malformed.", 2, 6},
        {"<a><!-- open</a>", "The comment is malformed.", 1, 8},
        {"<p:a/>", "'p' is an undeclared prefix.", 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Document* doc = New_System_Xml_XmlDocument();
        int32_t line = -1, position = -1;
        const std::string raised = Raised(
            [&]
            {
                try
                {
                    CallVirtual_System_Xml_XmlDocument_LoadXml_String(doc, S(c.text));
                }
                catch (const ZentuExceptionWrapper& wrapper)
                {
                    auto* e = reinterpret_cast<System_Xml_XmlException_t*>(wrapper.ex);
                    line = Call_System_Xml_XmlException_get_LineNumber(e);
                    position = Call_System_Xml_XmlException_get_LinePosition(e);
                    throw;
                }
            });
        EXPECT_EQ(raised, "XmlException: " + std::string(c.message) + " Line " + std::to_string(c.line) +
                              ", position " + std::to_string(c.position) + ".");
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(XmlTest, StreamsInUtf8AndUtf16)
{
    auto loadBytes = [](const std::vector<uint8_t>& bytes)
    {
        ManagedArray* array =
            ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Byte), static_cast<int32_t>(bytes.size()));
        std::memcpy(ZentuArrayGetElementAddress(array, 1, 0), bytes.data(), bytes.size());
        auto* stream = New_System_IO_MemoryStream_ByteArray(array);
        Document* doc = New_System_Xml_XmlDocument();
        CallVirtual_System_Xml_XmlDocument_Load_System_IO_Stream(doc, stream);
        return Inner(Root(doc));
    };
    EXPECT_EQ(loadBytes({0xEF, 0xBB, 0xBF, '<', 'a', '>', 0xC3, 0xA9, '<', '/', 'a', '>'}), "\xC3\xA9");
    EXPECT_EQ(loadBytes({0xFF, 0xFE, '<', 0, 'a', 0, '>', 0, 0xE9, 0, '<', 0, '/', 0, 'a', 0, '>', 0}), "\xC3\xA9");
    EXPECT_EQ(loadBytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '>', 0, 'z', 0, '<', 0, '/', 0, 'a', 0, '>'}), "z");
    // A text longer than one read of the stream.
    std::string big = "<a>" + std::string(10000, 'x') + "</a>";
    EXPECT_EQ(loadBytes(std::vector<uint8_t>(big.begin(), big.end())).size(), 10000u);
}

// Deep enough to walk many levels, small enough for the collector stress mode.
TEST_F(XmlTest, DeepNestingLoadsAndItsTextIsGathered)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "<e>" + std::to_string(i % 10);
    for (int i = 0; i < 1000; ++i)
        text += "</e>";
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += std::to_string(i % 10);
    EXPECT_EQ(Inner(Root(Load(text.c_str()))), expected);
}

} // namespace

} // namespace corlib_xml_tests
