// Lexer and recursive-descent parser of the declaration language (see README.md for its grammar).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <locale>
#include <map>
#include <sstream>
#include <string>

#include "Platform/NumberText/NumberText.h"
#include "tools/zentu-gen/Declarations.h"

namespace zentu::gen
{
namespace
{

// Turns the text of a declaration file into AssemblyDecl trees in two stages. The Lexer first
// reads the whole text into a list of Tokens closed by an End token; the Parser then walks that
// list by recursive descent, with m_Index as its one cursor and Peek for looking ahead without
// consuming. Finished declarations go into the caller's vector of assemblies, so several files can
// add to one assembly and the parts of a partial class can meet there. Either stage stops at its
// first error by throwing a DeclError that carries the file and line.
struct Token
{
    // Keywords have no kind of their own: they arrive as Ident, and the parser compares the text
    // at the places where a keyword may stand. That leaves words such as `data` or `context`
    // usable as member names.
    enum Kind
    {
        End,
        Ident,
        Int,
        Float,
        String,
        Char,
        Punct
    } kind = End;
    // The decoded content: a name without its '@', a string with its escapes resolved, or the one
    // punctuation character. Number and character tokens leave it empty and carry their value in
    // `integer` or `real`.
    std::string text;
    // The value of an Int, or the UTF-16 unit of a Char. A decimal literal above the signed
    // maximum keeps its 64 bits, so 18446744073709551615 is held as -1.
    int64_t integer = 0;
    double real = 0;
    int line = 0;
};

// A scanner for one pass over one text: m_Pos and m_Line only move forward, so an object gives its
// tokens to a single Run call.
class Lexer
{
public:
    Lexer(const std::string& file, const std::string& text) : m_File(file), m_Text(text) {}

    // Each round skips blanks and comments, then picks the token's form from its first character
    // alone. The End token is pushed even for an empty text, so the list has at least one element,
    // which the parser's Peek relies on.
    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        for (;;)
        {
            SkipSpace();
            Token t;
            // Taken after SkipSpace, so messages name the line the token starts on and not the
            // line where the previous one ended.
            t.line = m_Line;
            if (m_Pos >= m_Text.size())
            {
                tokens.push_back(t);
                return tokens;
            }
            char c = m_Text[m_Pos];
            // The casts to unsigned char are required: the character class functions are undefined
            // for negative values other than EOF, and a UTF-8 byte above 0x7F can be negative as a
            // plain char.
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@')
            {
                // An '@' is accepted as the first character only; the loop below does not take it.
                // It is then cut from the text, so names compare without it.
                size_t start = m_Pos++;
                while (m_Pos < m_Text.size() &&
                       (std::isalnum(static_cast<unsigned char>(m_Text[m_Pos])) || m_Text[m_Pos] == '_'))
                    ++m_Pos;
                t.kind = Token::Ident;
                t.text = m_Text.substr(start, m_Pos - start);
                if (t.text[0] == '@')
                    t.text.erase(0, 1);
            }
            else if (std::isdigit(static_cast<unsigned char>(c)))
            {
                LexNumber(t);
            }
            else if (c == '"')
            {
                t.kind = Token::String;
                ++m_Pos;
                t.text = LexQuoted('"');
            }
            else if (c == '\'')
            {
                t.kind = Token::Char;
                ++m_Pos;
                std::string s = LexQuoted('\'');
                // The length is checked in UTF-16 units, not bytes. An accented letter such as
                // U+00E9 takes two bytes but one unit and passes, while a character above U+FFFF
                // becomes two units and is refused, as is an empty pair of quotes.
                std::u16string units = DecodeUtf8(s);
                if (units.size() != 1)
                    Fail("a character constant holds exactly one character");
                t.integer = units[0];
            }
            else if (std::string("{}()[]<>,;:=.*?&-").find(c) != std::string::npos)
            {
                // Punctuation is split into single characters, never joined. The '>>' at the end
                // of List<List<int>> therefore arrives as two tokens, and each closes its own
                // argument group without a special case.
                t.kind = Token::Punct;
                t.text = std::string(1, c);
                ++m_Pos;
            }
            else
            {
                Fail(std::string("unexpected character '") + c + "'");
            }
            tokens.push_back(t);
        }
    }

    // Converts UTF-8 to UTF-16 units. The lead byte tells how many continuation bytes follow, and
    // each of those adds six bits; the loop also stops at the end of the string, so a sequence cut
    // short does not read past it.
    static std::u16string DecodeUtf8(const std::string& s)
    {
        std::u16string out;
        for (size_t i = 0; i < s.size();)
        {
            unsigned char b = static_cast<unsigned char>(s[i]);
            uint32_t cp = b;
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
            // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one,
            // two or three further bytes. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
            // 0xE9.
            if (extra)
                cp = b & (0x3F >> extra);
            ++i;
            for (int k = 0; k < extra && i < s.size(); ++k, ++i)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
            if (cp >= 0x10000)
            {
                // Splits the code point into a surrogate pair. 0xD7C0 is 0xD800 less 0x40, which
                // takes off the 0x10000 offset in the same addition: U+1F600 gives 0xD7C0 + 0x7D =
                // 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
                out.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
            }
            else
            {
                out.push_back(static_cast<char16_t>(cp));
            }
        }
        return out;
    }

private:
    // Reports the line the scanner has reached, which inside a quoted literal is also the line of
    // its opening quote, since a literal cannot span lines.
    [[noreturn]] void Fail(const std::string& message) { throw DeclError({m_File, m_Line}, message); }

    // Loops until a character that starts a token or the end of the text, because blanks and
    // comments can follow each other in any mix. Newlines have to be tested before isspace, which
    // would accept them too and leave m_Line behind.
    void SkipSpace()
    {
        while (m_Pos < m_Text.size())
        {
            char c = m_Text[m_Pos];
            if (c == '\n')
            {
                ++m_Line;
                ++m_Pos;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++m_Pos;
            }
            else if (m_Text.compare(m_Pos, 2, "//") == 0)
            {
                // Stops on the newline without consuming it, so the next round of the outer loop
                // counts the line.
                while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
                    ++m_Pos;
            }
            else if (m_Text.compare(m_Pos, 2, "/*") == 0)
            {
                size_t end = m_Text.find("*/", m_Pos + 2);
                if (end == std::string::npos)
                    Fail("comment not closed");
                // The jump to the end of the comment bypasses the newline branch above, so the
                // lines inside are counted here; otherwise tokens after a long comment would
                // report too small a line.
                for (size_t i = m_Pos; i < end; ++i)
                    m_Line += m_Text[i] == '\n';
                m_Pos = end + 2;
            }
            else
            {
                return;
            }
        }
    }

    // Reads one unsigned literal and leaves m_Pos after its suffix. A leading '-' is a separate
    // punctuation token that ParseConstant applies.
    void LexNumber(Token& t)
    {
        size_t start = m_Pos;
        if (m_Text.compare(m_Pos, 2, "0x") == 0 || m_Text.compare(m_Pos, 2, "0X") == 0)
        {
            m_Pos += 2;
            while (m_Pos < m_Text.size() && std::isxdigit(static_cast<unsigned char>(m_Text[m_Pos])))
                ++m_Pos;
            t.kind = Token::Int;
            t.integer = static_cast<int64_t>(std::strtoull(m_Text.c_str() + start + 2, nullptr, 16));
        }
        else
        {
            bool isFloat = false;
            while (m_Pos < m_Text.size() && (std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])) ||
                                             (m_Text[m_Pos] == '.' && !isFloat &&
                                              !(start > 0 && m_Text[start - 1] == '.') && FractionFollows(m_Pos)) ||
                                             ((m_Text[m_Pos] == 'e' || m_Text[m_Pos] == 'E') && isFloat)))
            {
                isFloat |= m_Text[m_Pos] == '.';
                ++m_Pos;
            }
            std::string s = m_Text.substr(start, m_Pos - start);
            if (isFloat)
            {
                t.kind = Token::Float;
                t.real = CLocaleStrtod(s.c_str(), nullptr);
            }
            else
            {
                t.kind = Token::Int;
                // strtoull sets errno on failure but does not clear it on success, so a value left
                // by an earlier call has to be reset before the test.
                errno = 0;
                t.integer = static_cast<int64_t>(std::strtoull(s.c_str(), nullptr, 10));
                if (errno)
                    Fail("number out of range: " + s);
            }
        }
        // Suffix letters are consumed so that they do not become an identifier token. For hex
        // literals this comes after the digits, so the F of 0x1F is part of the value 31 and not a
        // suffix.
        while (m_Pos < m_Text.size() && std::string("fFdDlLuU").find(m_Text[m_Pos]) != std::string::npos)
        {
            // An f or d makes a whole number a Float: 10f becomes real 10.0. The value is copied
            // only while the kind is still Int, so 1.5f keeps the 1.5 it already has. An l or u
            // changes nothing.
            if (m_Text[m_Pos] == 'f' || m_Text[m_Pos] == 'F' || m_Text[m_Pos] == 'd' || m_Text[m_Pos] == 'D')
            {
                if (t.kind == Token::Int)
                    t.real = static_cast<double>(t.integer);
                t.kind = Token::Float;
            }
            ++m_Pos;
        }
    }

    // A '.' that starts a fraction: digits follow, and no further '.' after them (1.2.3.4 is a version).
    bool FractionFollows(size_t dot) const
    {
        size_t i = dot + 1;
        if (i >= m_Text.size() || !std::isdigit(static_cast<unsigned char>(m_Text[i])))
            return false;
        while (i < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[i])))
            ++i;
        return i >= m_Text.size() || m_Text[i] != '.';
    }

    // Called with m_Pos just after the opening quote and returns with it just after the closing
    // one. The result is the content with escapes resolved, in UTF-8; the opposite kind of quote
    // needs no escape.
    std::string LexQuoted(char quote)
    {
        std::string out;
        for (;;)
        {
            // A raw line break ends the scan with an error, so a forgotten closing quote is
            // reported on its own line instead of swallowing the declarations after it.
            if (m_Pos >= m_Text.size() || m_Text[m_Pos] == '\n')
                Fail(quote == '"' ? "string not closed" : "character constant not closed");
            char c = m_Text[m_Pos++];
            if (c == quote)
                return out;
            if (c != '\\')
            {
                out.push_back(c);
                continue;
            }
            if (m_Pos >= m_Text.size())
                Fail("string not closed");
            char e = m_Text[m_Pos++];
            switch (e)
            {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case '0':
                out.push_back('\0');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '"':
                out.push_back('"');
                break;
            case '\'':
                out.push_back('\'');
                break;
            case 'u':
            {
                // All four digits must be present, so the bound is checked once here and the loop
                // can read without testing the end each time.
                if (m_Pos + 4 > m_Text.size())
                    Fail("bad \\u escape");
                uint32_t cp = 0;
                for (int i = 0; i < 4; ++i)
                {
                    char h = m_Text[m_Pos++];
                    if (!std::isxdigit(static_cast<unsigned char>(h)))
                        Fail("bad \\u escape");
                    cp = cp * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(h))
                                                             ? h - '0'
                                                             : (std::tolower(h) - 'a' + 10));
                }
                if (cp < 0x80)
                {
                    out.push_back(static_cast<char>(cp));
                }
                else if (cp < 0x800)
                {
                    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
                else
                {
                    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
                break;
            }
            default:
                Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string m_File;
    // A reference, not a copy: the text passed to the constructor must outlive the Lexer.
    const std::string& m_Text;
    size_t m_Pos = 0;
    int m_Line = 1;
};

// The modifier words and their flag bits. ParseModifiers takes words for as long as they are found
// here, so adding an entry stops that word from being read as a type name at the start of a
// declaration.
const std::map<std::string, Modifier>& ModifierWords()
{
    static const std::map<std::string, Modifier> words = {
        {"public", ModPublic},
        {"private", ModPrivate},
        {"protected", ModProtected},
        {"internal", ModInternal},
        {"static", ModStatic},
        {"virtual", ModVirtual},
        {"override", ModOverride},
        {"sealed", ModSealed},
        {"abstract", ModAbstract},
        {"internalcall", ModInternalCall},
        {"readonly", ModReadonly},
        {"const", ModConst},
        {"threadstatic", ModThreadStatic},
        {"new", ModNew},
        {"iterator", ModIterator},
        {"extern", ModExtern},
        {"partial", ModPartial},
        {"pending", ModPending},
    };
    return words;
}

// Holds the state for one file: the cursor, the assembly that declarations currently go to, and
// the namespace imports in force. A parse method starts at the first token of its construct and
// leaves the cursor just past the last one.
class Parser
{
public:
    Parser(const std::string& file, std::vector<Token> tokens, std::vector<std::unique_ptr<AssemblyDecl>>& assemblies)
        : m_File(file), m_Tokens(std::move(tokens)), m_Assemblies(assemblies)
    {
    }

    // An 'assembly' line can come again later in the file and switches the target for what
    // follows. The check for a current assembly is what lets ParseItem use m_Assembly without
    // testing for null.
    void Run()
    {
        while (!At(Token::End))
        {
            if (IsWord("assembly"))
            {
                ParseAssemblyLine();
                continue;
            }
            if (!m_Assembly)
                Fail("declarations must follow an 'assembly' line");
            ParseItem("");
        }
    }

private:
    // Uses the line of the token at the cursor. A check made after its construct was consumed
    // therefore points at the token that follows it.
    [[noreturn]] void Fail(const std::string& message) { throw DeclError(Pos(), message); }
    SourcePos Pos() const { return {m_File, Peek().line}; }
    // The index is clamped to the last token, which is End. Looking ahead near the end of the file
    // then yields End instead of reading outside the list.
    const Token& Peek(size_t ahead = 0) const
    {
        size_t i = std::min(m_Index + ahead, m_Tokens.size() - 1);
        return m_Tokens[i];
    }
    bool At(Token::Kind kind) const { return Peek().kind == kind; }
    bool IsPunct(const char* p, size_t ahead = 0) const
    {
        return Peek(ahead).kind == Token::Punct && Peek(ahead).text == p;
    }
    bool IsWord(const char* w, size_t ahead = 0) const
    {
        return Peek(ahead).kind == Token::Ident && Peek(ahead).text == w;
    }
    // Returns a copy and moves on. The cursor may pass the End token, after which Peek and Next
    // keep answering End.
    Token Next() { return m_Tokens[std::min(m_Index++, m_Tokens.size() - 1)]; }
    void Expect(const char* p)
    {
        if (!IsPunct(p))
            Fail(std::string("expected '") + p + "' but found " + Describe(Peek()));
        ++m_Index;
    }
    static std::string Describe(const Token& t)
    {
        switch (t.kind)
        {
        case Token::End:
            return "the end of the file";
        case Token::String:
            return "a string";
        case Token::Int:
        case Token::Float:
            return "a number";
        case Token::Char:
            return "a character";
        default:
            return "'" + t.text + "'";
        }
    }
    std::string ExpectIdent(const char* what)
    {
        if (!At(Token::Ident))
            Fail(std::string("expected ") + what + " but found " + Describe(Peek()));
        return Next().text;
    }
    // Takes a '.' only when a name follows it, and otherwise leaves the '.' for the caller. The
    // parts are joined into one string, "A.B.C", which SplitMethod later cuts apart again.
    std::string DottedName(const char* what)
    {
        std::string name = ExpectIdent(what);
        while (IsPunct(".") && Peek(1).kind == Token::Ident)
        {
            ++m_Index;
            name += "." + Next().text;
        }
        return name;
    }

    // Selects the assembly by name, creating it at its first mention. A later line with the same
    // name, in this file or another parsed into the same vector, continues the same AssemblyDecl;
    // its `pos` stays that of the first line.
    void ParseAssemblyLine()
    {
        SourcePos pos = Pos();
        ++m_Index;
        std::string name = DottedName("an assembly name");
        AssemblyDecl* found = nullptr;
        for (auto& a : m_Assemblies)
            if (a->name == name)
                found = a.get();
        if (!found)
        {
            m_Assemblies.push_back(std::make_unique<AssemblyDecl>());
            found = m_Assemblies.back().get();
            found->name = name;
            found->pos = pos;
        }
        m_Assembly = found;
        // Each file is listed once per assembly, even when it returns to that assembly with a
        // second line.
        if (std::find(found->files.begin(), found->files.end(), pos.file) == found->files.end())
            found->files.push_back(pos.file);
        // 'version' and 'culture' are optional and come in either order. A value given on a later
        // line for the same assembly replaces the earlier one; a line that leaves them out keeps
        // what was set.
        while (!IsPunct(";"))
        {
            if (IsWord("version"))
            {
                ++m_Index;
                for (int i = 0; i < 4; ++i)
                {
                    if (i)
                        Expect(".");
                    if (!At(Token::Int))
                        Fail("expected a version of four numbers");
                    m_Assembly->version[i] = static_cast<int>(Next().integer);
                }
            }
            else if (IsWord("culture"))
            {
                ++m_Index;
                if (!At(Token::String))
                    Fail("expected a culture name in quotes");
                m_Assembly->culture = Next().text;
            }
            else
            {
                Fail("expected 'version', 'culture' or ';' but found " + Describe(Peek()));
            }
        }
        Expect(";");
    }

    // Reads any number of bracket groups, each with one or more attributes separated by commas,
    // and returns an empty list when there is no '['. A caller that passes no flag does not allow
    // the 'assembly:' target, so it is an error on members and parameters.
    std::vector<Attribute> ParseAttributes(bool* assemblyTarget = nullptr)
    {
        std::vector<Attribute> attrs;
        while (IsPunct("["))
        {
            ++m_Index;
            if (IsWord("assembly") && IsPunct(":", 1))
            {
                m_Index += 2;
                if (!assemblyTarget)
                    Fail("an assembly attribute belongs at namespace or file level");
                *assemblyTarget = true;
            }
            for (;;)
            {
                Attribute a;
                a.pos = Pos();
                a.type = ParseType();
                if (IsPunct("("))
                {
                    ++m_Index;
                    while (!IsPunct(")"))
                    {
                        a.args.push_back(ParseAttributeArgument());
                        if (!IsPunct(")"))
                            Expect(",");
                    }
                    Expect(")");
                }
                attrs.push_back(std::move(a));
                if (!IsPunct(","))
                    break;
                ++m_Index;
            }
            Expect("]");
        }
        return attrs;
    }

    // Gathers flags until the first word that is not a modifier and leaves that word unread. For
    // "public static int Count;" the result is ModPublic | ModStatic with the cursor on `int`.
    // Whether a combination makes sense is not decided here, apart from a repeated word.
    uint32_t ParseModifiers()
    {
        uint32_t mods = 0;
        while (At(Token::Ident))
        {
            auto it = ModifierWords().find(Peek().text);
            if (it == ModifierWords().end())
                break;
            if (mods & it->second)
                Fail("modifier '" + Peek().text + "' given twice");
            mods |= it->second;
            ++m_Index;
        }
        return mods;
    }

    // A constant equal to the zero value a field starts at: 0, 0.0, false, '\0' or null.
    static bool IsZeroConstant(const Constant& c)
    {
        switch (c.kind)
        {
        case Constant::Integer:
        case Constant::Bool:
        case Constant::Char:
            return c.integer == 0;
        case Constant::Float:
            return c.real == 0.0;
        case Constant::Null:
            return true;
        // Strings and types fall here: a field of a reference type starts at null, so a string
        // constant does not count as its zero value.
        default:
            return false;
        }
    }

    // A constant as the declaration writes it, for messages.
    static std::string ConstantText(const Constant& c)
    {
        switch (c.kind)
        {
        case Constant::Integer:
            return std::to_string(c.integer);
        case Constant::Float:
        {
            std::ostringstream text;
            // The classic locale keeps '.' as the decimal point in the message, whatever global
            // locale the process has set.
            text.imbue(std::locale::classic());
            text << c.real;
            return text.str();
        }
        case Constant::String:
            return "\"" + c.text + "\"";
        case Constant::Bool:
            return c.integer != 0 ? "true" : "false";
        case Constant::Char:
            return "a char";
        default:
            return "a value";
        }
    }

    // A constant, or `typeof(Type)`.
    Constant ParseAttributeArgument()
    {
        // Requires the '(' too. Without it, `typeof` goes on to ParseConstant, which reports it as
        // not being a constant.
        if (!IsWord("typeof") || !IsPunct("(", 1))
            return ParseConstant();
        m_Index += 2;
        Constant c;
        c.kind = Constant::Type;
        c.type.push_back(ParseType());
        Expect(")");
        return c;
    }

    // Reads one literal with an optional '-', which is allowed before numbers only. The cursor
    // stays on the literal until the end of the method, so the IsWord tests below look at the same
    // token as `t`. Whether the constant suits its target's type is not checked here.
    Constant ParseConstant()
    {
        Constant c;
        bool negative = false;
        if (IsPunct("-"))
        {
            negative = true;
            ++m_Index;
        }
        const Token& t = Peek();
        if (t.kind == Token::Int)
        {
            c.kind = Constant::Integer;
            c.integer = negative ? -t.integer : t.integer;
        }
        else if (t.kind == Token::Float)
        {
            c.kind = Constant::Float;
            c.real = negative ? -t.real : t.real;
        }
        else if (negative)
        {
            Fail("expected a number after '-'");
        }
        else if (t.kind == Token::String)
        {
            c.kind = Constant::String;
            c.text = t.text;
        }
        else if (t.kind == Token::Char)
        {
            c.kind = Constant::Char;
            c.integer = t.integer;
        }
        else if (IsWord("true") || IsWord("false"))
        {
            c.kind = Constant::Bool;
            c.integer = IsWord("true");
        }
        else if (IsWord("null"))
        {
            c.kind = Constant::Null;
        }
        else
        {
            Fail("expected a constant but found " + Describe(t));
        }
        ++m_Index;
        return c;
    }

    // At a '<': the type arguments up to the matching '>', recorded as one group after `parts` name parts.
    void ParseArgumentGroup(TypeRef& t, size_t parts)
    {
        ++m_Index;
        // `args` is one flat list over all groups of the type, so the size of this group is the
        // growth since here. Nested arguments go into their own TypeRef and do not count.
        size_t before = t.args.size();
        for (;;)
        {
            t.args.push_back(ParseType());
            if (IsPunct(">"))
                break;
            Expect(",");
        }
        Expect(">");
        t.argGroups.push_back({parts, t.args.size() - before});
    }

    // Reads a name, its argument groups and then its suffixes. Ns.Outer<A>.Inner<B>[] gives the
    // name "Ns.Outer.Inner", args A and B, argGroups {2,1} and {3,1}, and one suffix. Each pair
    // holds the number of name parts before the group and the number of arguments in it.
    TypeRef ParseType()
    {
        TypeRef t;
        t.pos = Pos();
        t.name = DottedName("a type");
        size_t parts = static_cast<size_t>(std::count(t.name.begin(), t.name.end(), '.')) + 1;
        while (IsPunct("<"))
        {
            ParseArgumentGroup(t, parts);
            // A nested type of a generic instance: Outer<A>.Inner, or Outer<A>.Inner<B> with its own.
            if (!IsPunct(".") || Peek(1).kind != Token::Ident)
                break;
            while (IsPunct(".") && Peek(1).kind == Token::Ident)
            {
                ++m_Index;
                t.name += "." + Next().text;
                ++parts;
            }
        }
        for (;;)
        {
            // Suffixes are stored left to right: 0 for a pointer, 1 for a plain array, and the
            // rank for an array of several dimensions. So int*[] gives 0, 1 and int[,][] gives 2,
            // 1.
            if (IsPunct("*"))
            {
                ++m_Index;
                t.suffixes.push_back(0);
            }
            else if (IsPunct("[") && (IsPunct("]", 1) || IsPunct(",", 1)))
            {
                ++m_Index;
                int rank = 1;
                while (IsPunct(","))
                {
                    ++m_Index;
                    ++rank;
                }
                Expect("]");
                t.suffixes.push_back(rank == 1 ? 1 : rank);
                if (rank > 255)
                    Fail("array rank above 255");
            }
            else
            {
                break;
            }
        }
        return t;
    }

    // Takes the last name part of a parsed type as a method name, and the arguments written on it as
    // the method's. False when the name has a single part.
    static bool SplitMethod(TypeRef& type, std::string& method, std::vector<TypeRef>& methodArgs)
    {
        // Leaves the type and both outputs untouched when there is no '.', so the caller can still
        // use the full name.
        size_t dot = type.name.rfind('.');
        if (dot == std::string::npos)
            return false;
        size_t parts = static_cast<size_t>(std::count(type.name.begin(), type.name.end(), '.')) + 1;
        method = type.name.substr(dot + 1);
        type.name.erase(dot);
        // Only a group written directly after the last part belongs to the method. Util.Make<T>
        // has group {2,1} and 2 parts, so T moves to the method; List<T>.Add has group {1,1} and 2
        // parts, so T stays with List.
        if (!type.argGroups.empty() && type.argGroups.back().first == parts)
        {
            size_t n = type.argGroups.back().second;
            methodArgs.assign(std::make_move_iterator(type.args.end() - static_cast<std::ptrdiff_t>(n)),
                              std::make_move_iterator(type.args.end()));
            // The elements were moved out above and are cut off here together with their group, so
            // that `args` and `argGroups` keep describing the same arguments.
            type.args.resize(type.args.size() - n);
            type.argGroups.pop_back();
        }
        return true;
    }

    // "context(class T, type T[], method Util.Make<T>)" after a generic method's signature or a generic
    // type's bases: the entries its shared code reads, numbered from 0 in the order written.
    std::vector<ContextEntryDecl> ParseContext()
    {
        std::vector<ContextEntryDecl> entries;
        // Without a following '(' the word is not taken as a context list, and the result is empty
        // with the cursor unmoved.
        if (!IsWord("context") || !IsPunct("(", 1))
            return entries;
        m_Index += 2;
        while (!IsPunct(")"))
        {
            // The order of entries carries meaning, since their position is their number; they are
            // stored exactly as written, with no sorting and no removal of repeats.
            ContextEntryDecl e;
            e.pos = Pos();
            if (IsWord("type"))
                e.kind = 1;
            else if (IsWord("class"))
                e.kind = 2;
            else if (IsWord("method"))
                e.kind = 3;
            else
                Fail("a context entry is 'type', 'class' or 'method', found " + Describe(Peek()));
            ++m_Index;
            e.type = ParseType();
            // ParseType has read the type and the method as one dotted name; the split moves the
            // last part and its arguments into the entry.
            if (e.kind == 3 && !SplitMethod(e.type, e.method, e.methodArgs))
                Fail("a context method names its type, a '.', then the method");
            entries.push_back(std::move(e));
            if (!IsPunct(")"))
                Expect(",");
        }
        Expect(")");
        if (entries.empty())
            Fail("a context lists at least one entry");
        return entries;
    }

    // `bodies("scripts/corlib/ListBodies.h", "corlib::list::ListBodies")` after a type's bases (and context),
    // a delegate's parameters or a generic method's signature (and context): the header and the C++ class
    // template its closed instances' bodies forward to.
    template <typename Decl>
    void ParseBodiesTemplate(Decl& type)
    {
        // The clause is optional. When it is absent, the declaration's three bodies fields keep
        // their initial values, and MergePart treats an empty bodiesTemplate as no clause.
        if (!IsWord("bodies") || !IsPunct("(", 1))
            return;
        type.bodiesPos = Pos();
        m_Index += 2;
        if (!At(Token::String))
            Fail("bodies(...) names a header file in quotes first");
        type.bodiesHeader = Next().text;
        Expect(",");
        if (!At(Token::String))
            Fail("bodies(...) names the C++ class template in quotes second");
        type.bodiesTemplate = Next().text;
        Expect(")");
        // The lexer refuses a raw line break in a string, but the escapes \n and \" can still
        // bring those characters into the text, so they are tested here. Angle brackets are
        // refused as well, so the path is written without them.
        if (type.bodiesHeader.empty() || type.bodiesHeader.find_first_of("\"\n<>") != std::string::npos)
            Fail("bodies(...) needs a plain header path");
        // Letters, digits, '_' and ':' are enough for a qualified name. Template arguments and
        // spaces are refused, so the name is that of the template itself. An empty name passes
        // this loop untested, hence the separate check after it.
        for (char c : type.bodiesTemplate)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':')
                Fail("bodies(...) needs a C++ template name such as \"ns::Name\"");
        if (type.bodiesTemplate.empty())
            Fail("bodies(...) needs a C++ template name such as \"ns::Name\"");
    }

    // A member name: a name, or dotted parts where a '<...>' group followed by '.' gives arguments to
    // the part before it (an interface instance). A group not followed by '.' is left for the method's
    // own generic parameters.
    TypeRef ParseMemberName()
    {
        TypeRef t;
        t.pos = Pos();
        t.name = ExpectIdent("a member name");
        size_t parts = 1;
        for (;;)
        {
            if (IsPunct(".") && Peek(1).kind == Token::Ident)
            {
                ++m_Index;
                t.name += "." + Next().text;
                ++parts;
                continue;
            }
            // Looks ahead before taking a '<', because its meaning depends on what follows the
            // matching '>'. In "ICollection<T>.Add" the group gives arguments to the interface; in
            // "Map<U>(" it holds the method's own parameters and stays for ParseGenericParams.
            if (!IsPunct("<") || !ArgumentGroupBeforeDot())
                break;
            ParseArgumentGroup(t, parts);
        }
        return t;
    }

    // At a '<': whether its matching '>' is followed by '.'.
    bool ArgumentGroupBeforeDot() const
    {
        // Scans ahead without moving the cursor and counts depth, so inner groups are stepped
        // over: in ICollection<Pair<K,V>>.Add the depth goes 1, 2, 1, 0 and the token after the
        // last '>' decides. A ';', '(' or '{' cannot occur inside a type argument, so meeting one
        // ends the search.
        int depth = 0;
        for (size_t ahead = 0; m_Index + ahead < m_Tokens.size(); ++ahead)
        {
            const Token& t = Peek(ahead);
            if (t.kind == Token::End || (t.kind == Token::Punct && (t.text == ";" || t.text == "(" || t.text == "{")))
                return false;
            if (IsPunct("<", ahead))
                ++depth;
            else if (IsPunct(">", ahead) && --depth == 0)
                return IsPunct(".", ahead + 1);
        }
        return false;
    }

    // Accepts plain names only, unlike ParseArgumentGroup, which accepts whole types. No '<' means
    // not generic and gives an empty list; "<>" is an error because a name is required first.
    std::vector<std::string> ParseGenericParams()
    {
        std::vector<std::string> params;
        if (!IsPunct("<"))
            return params;
        ++m_Index;
        for (;;)
        {
            std::string p = ExpectIdent("a generic parameter name");
            for (auto& q : params)
                if (q == p)
                    Fail("generic parameter '" + p + "' given twice");
            params.push_back(p);
            if (IsPunct(">"))
                break;
            Expect(",");
        }
        Expect(">");
        return params;
    }

    // Reads the list including both parentheses. The attributes come before `pos` is taken, so a
    // message about a parameter points at its ref, out or type. Parameter names must be unique
    // within the list.
    std::vector<ParamDecl> ParseParams()
    {
        std::vector<ParamDecl> params;
        Expect("(");
        while (!IsPunct(")"))
        {
            ParamDecl p;
            p.attributes = ParseAttributes();
            p.pos = Pos();
            if (IsWord("ref"))
            {
                p.byRef = true;
                ++m_Index;
            }
            else if (IsWord("out"))
            {
                // An out parameter is also by reference, so code that needs to know how the
                // argument is passed can test byRef alone.
                p.byRef = p.out = true;
                ++m_Index;
            }
            p.type = ParseType();
            p.name = ExpectIdent("a parameter name");
            if (IsPunct("="))
            {
                ++m_Index;
                p.defaultValue = ParseConstant();
            }
            for (auto& q : params)
                if (q.name == p.name)
                    Fail("parameter '" + p.name + "' given twice");
            params.push_back(std::move(p));
            if (!IsPunct(")"))
                Expect(",");
        }
        Expect(")");
        return params;
    }

    // Reads one item at file or namespace level; `ns` is the full name of the enclosing namespace,
    // empty at file level. The words tested first have forms of their own, and what remains is an
    // assembly attribute or a type with optional attributes and modifiers.
    void ParseItem(const std::string& ns)
    {
        if (IsWord("using"))
        {
            ++m_Index;
            // An import at file level stays in force to the end of the file, since each file gets
            // its own Parser. Types copy the list when they are stored, so an import does not
            // reach types written before it.
            m_Usings.push_back(DottedName("a namespace name"));
            Expect(";");
            return;
        }
        if (IsWord("namespace"))
        {
            ++m_Index;
            std::string name = DottedName("a namespace name");
            // Nested blocks join their names: `namespace B` inside `namespace A` passes "A.B" down
            // to its items.
            std::string full = ns.empty() ? name : ns + "." + name;
            Expect("{");
            // A "using" inside the block holds until its end.
            size_t usings = m_Usings.size();
            while (!IsPunct("}"))
            {
                // Tested here so that a missing '}' is reported with the namespace's name rather
                // than as an unexpected end of file from ParseItem.
                if (At(Token::End))
                    Fail("namespace '" + full + "' not closed");
                ParseItem(full);
            }
            m_Usings.resize(usings);
            Expect("}");
            return;
        }
        if (IsWord("literal"))
        {
            LiteralDecl l;
            l.pos = Pos();
            ++m_Index;
            l.name = ExpectIdent("a literal name");
            if (!ns.empty())
                l.name = ns + "." + l.name;
            Expect("=");
            if (!At(Token::String))
                Fail("a literal is a string in quotes");
            l.text = Next().text;
            Expect(";");
            // Compared by full name over the whole assembly, so a repeat is also found when the
            // first declaration came from another file.
            for (auto& other : m_Assembly->literals)
                if (other.name == l.name)
                    Fail("literal '" + l.name + "' declared twice");
            m_Assembly->literals.push_back(std::move(l));
            return;
        }
        if (IsWord("instance"))
        {
            InstanceDecl inst;
            inst.pos = Pos();
            // The namespace and a copy of the imports are kept with the instance, because names
            // inside it are stored as written and the import list changes as parsing goes on.
            inst.ns = ns;
            inst.usings = m_Usings;
            ++m_Index;
            bool method = IsWord("method");
            if (method)
                ++m_Index;
            inst.type = ParseType();
            if (method)
            {
                // "instance method T.M<A>;" or "instance method T<B>.M<A>;": the last name is the method.
                if (!SplitMethod(inst.type, inst.method, inst.methodArgs))
                    Fail("an instance of a method names its type, a '.', then the method");
                if (inst.methodArgs.empty())
                    Fail("an instance of a method gives its type arguments");
                if (IsPunct("("))
                {
                    ++m_Index;
                    // Records that a list was written at all: "T.M<A>()" asks for no parameters,
                    // while "T.M<A>" says nothing about them, and methodParams is empty in both.
                    inst.hasParams = true;
                    while (!IsPunct(")"))
                    {
                        inst.methodParams.push_back(ParseType());
                        if (!IsPunct(")"))
                            Expect(",");
                    }
                    Expect(")");
                }
            }
            else if (inst.type.args.empty())
            {
                Fail("an instance names a generic type with its arguments");
            }
            Expect(";");
            m_Assembly->instances.push_back(std::move(inst));
            return;
        }
        bool assemblyTarget = false;
        std::vector<Attribute> attrs = ParseAttributes(&assemblyTarget);
        if (assemblyTarget)
        {
            for (auto& a : attrs)
                m_Assembly->attributes.push_back(std::move(a));
            // An assembly attribute is an item by itself, so nothing has to follow it; the next
            // declaration is read by the next call.
            return;
        }
        SourcePos pos = Pos();
        uint32_t mods = ParseModifiers();
        auto type = ParseTypeDecl(ns, mods, std::move(attrs), pos);
        if (!type)
            Fail("expected a type, namespace, using, literal or instance declaration but found " + Describe(Peek()));
        // Set before the merge below, which reads the part's imports. Nested types get no list of
        // their own here; they are linked to the outer type by `declaring`.
        type->usings = m_Usings;
        // The first part finds no match and is stored like an ordinary type. Later parts are
        // folded into it, also from another file, as long as they name the same assembly and
        // namespace.
        if (type->modifiers & ModPartial)
            if (TypeDecl* first = FindType(ns, type->name))
            {
                MergePart(*first, std::move(type));
                return;
            }
        m_Assembly->types.push_back(std::move(type));
    }

    // Searches the top-level types of the current assembly by namespace and name, without regard
    // to generic parameters, and returns null when there is none. The pointer stays valid while
    // `types` grows, because the vector holds unique_ptrs.
    TypeDecl* FindType(const std::string& ns, const std::string& name)
    {
        for (auto& t : m_Assembly->types)
            if (t->ns == ns && t->name == name)
                return t.get();
        return nullptr;
    }

    // A further part of a partial class: both parts say `partial` and are classes of one generic arity; the
    // members, nested types and attributes join the first part's, the base list is given by at most one
    // part, and the part's namespace imports join the type's so each part's members resolve as written.
    void MergePart(TypeDecl& first, std::unique_ptr<TypeDecl> part)
    {
        const std::string where = part->ns.empty() ? part->name : part->ns + "." + part->name;
        if (!(first.modifiers & ModPartial))
            Fail("type '" + where + "' is declared twice (mark every part 'partial')");
        if (first.kind != TypeKind::Class || part->kind != TypeKind::Class)
            Fail("only classes can be partial ('" + where + "')");
        // The names have to agree as well as the count, in the same order: the merged type keeps
        // the first part's list alone, so a part written with U could not have its members read
        // against T.
        if (first.genericParams != part->genericParams)
            Fail("the parts of '" + where + "' have different generic parameters");
        if (!part->bases.empty())
        {
            if (!first.bases.empty())
                Fail("only one part of '" + where + "' names its bases");
            first.bases = std::move(part->bases);
        }
        // Moves the items over in order, so members of the first part come first and those of
        // later parts follow in the order they were parsed.
        auto append = [](auto& to, auto& from)
        {
            for (auto& item : from)
                to.push_back(std::move(item));
        };
        if (!part->bodiesTemplate.empty())
        {
            if (!first.bodiesTemplate.empty())
                Fail("only one part of '" + where + "' names its bodies template");
            first.bodiesPos = part->bodiesPos;
            first.bodiesHeader = part->bodiesHeader;
            first.bodiesTemplate = part->bodiesTemplate;
        }
        append(first.fields, part->fields);
        append(first.methods, part->methods);
        append(first.properties, part->properties);
        append(first.events, part->events);
        append(first.attributes, part->attributes);
        // Context entries are numbered by position, so a part's entries continue after those
        // already there: with two in the first part, the next part's first entry is number 2.
        append(first.context, part->context);
        for (auto& nested : part->nested)
        {
            // The part is destroyed when this method returns, so a nested type has to point to the
            // surviving declaration before it is moved. Types nested deeper need no change, as
            // their own outer type keeps its address.
            nested->declaring = &first;
            first.nested.push_back(std::move(nested));
        }
        for (auto& ns : part->usings)
            if (std::find(first.usings.begin(), first.usings.end(), ns) == first.usings.end())
                first.usings.push_back(ns);
        // A class is abstract, sealed or static when one of its parts says so. Other modifiers,
        // access included, come from the first part.
        first.modifiers |= part->modifiers & (ModAbstract | ModSealed | ModStatic);
    }

    // Returns null without consuming anything when the cursor is not on a type keyword.
    // ParseTypeBody depends on this to try a nested type first and then read the same tokens as a
    // member.
    std::unique_ptr<TypeDecl> ParseTypeDecl(const std::string& ns, uint32_t mods, std::vector<Attribute> attrs,
                                            const SourcePos& pos)
    {
        TypeKind kind;
        if (IsWord("class"))
            kind = TypeKind::Class;
        else if (IsWord("struct"))
            kind = TypeKind::Struct;
        else if (IsWord("enum"))
            kind = TypeKind::Enum;
        else if (IsWord("interface"))
            kind = TypeKind::Interface;
        else if (IsWord("delegate"))
            kind = TypeKind::Delegate;
        else
            return nullptr;
        ++m_Index;
        auto type = std::make_unique<TypeDecl>();
        type->pos = pos;
        type->kind = kind;
        type->modifiers = mods;
        type->ns = ns;
        type->attributes = std::move(attrs);
        // A delegate has a signature in place of a body: return type, name, generic parameters,
        // parameters, then an optional `async` and bodies clause. It ends in ';' and returns
        // early, past the base list and braces below.
        if (kind == TypeKind::Delegate)
        {
            type->delegateReturn = ParseType();
            type->name = ExpectIdent("a delegate name");
            type->genericParams = ParseGenericParams();
            type->delegateParams = ParseParams();
            if (IsWord("async"))
            {
                ++m_Index;
                type->delegateAsync = true;
            }
            ParseBodiesTemplate(*type);
            Expect(";");
            return type;
        }
        type->name = ExpectIdent("a type name");
        type->genericParams = ParseGenericParams();
        if (kind == TypeKind::Enum && !type->genericParams.empty())
            Fail("an enum cannot be generic");
        if (IsPunct(":"))
        {
            ++m_Index;
            // After an enum's ':' comes a single underlying type; for other kinds it is a list of
            // bases, kept in the order written. Which of them is a class and which an interface is
            // not decided here.
            if (kind == TypeKind::Enum)
            {
                type->enumUnderlying = ParseType();
            }
            else
            {
                for (;;)
                {
                    type->bases.push_back(ParseType());
                    if (!IsPunct(","))
                        break;
                    ++m_Index;
                }
            }
        }
        type->context = ParseContext();
        ParseBodiesTemplate(*type);
        Expect("{");
        if (kind == TypeKind::Enum)
            ParseEnumBody(*type);
        else
            ParseTypeBody(*type);
        Expect("}");
        // A ';' after the closing brace is accepted and skipped, as in C++.
        if (IsPunct(";"))
            ++m_Index;
        return type;
    }

    // A member without a value takes the previous one plus one, starting from 0: "A, B = 5, C"
    // gives 0, 5 and 6. Names must differ, values may repeat, and a comma after the last member is
    // allowed. A missing '}' ends in ExpectIdent, which refuses the End token.
    void ParseEnumBody(TypeDecl& type)
    {
        int64_t next = 0;
        while (!IsPunct("}"))
        {
            EnumMember m;
            m.pos = Pos();
            m.name = ExpectIdent("an enum member name");
            if (IsPunct("="))
            {
                ++m_Index;
                Constant c = ParseConstant();
                // A character is accepted for its code, so 'A' gives 65 and the next member 66.
                if (c.kind != Constant::Integer && c.kind != Constant::Char)
                    Fail("an enum member's value is an integer");
                next = c.integer;
            }
            m.value = next++;
            for (auto& other : type.enumMembers)
                if (other.name == m.name)
                    Fail("enum member '" + m.name + "' declared twice");
            type.enumMembers.push_back(m);
            if (!IsPunct("}"))
                Expect(",");
        }
    }

    // Reads members until the '}', which it leaves for the caller. The forms that start with a
    // known word or a '.' are tested first, since the remaining members begin with a type, and
    // ParseType would take a word such as `event` for a type name.
    void ParseTypeBody(TypeDecl& type)
    {
        while (!IsPunct("}"))
        {
            if (At(Token::End))
                Fail("type '" + type.name + "' not closed");
            std::vector<Attribute> attrs = ParseAttributes();
            SourcePos pos = Pos();
            uint32_t mods = ParseModifiers();
            // The attributes are copied into this call, not moved, because a null result means
            // they still belong to the member read below.
            if (auto nested = ParseTypeDecl("", mods, attrs, pos))
            {
                nested->declaring = &type;
                type.nested.push_back(std::move(nested));
                continue;
            }
            if (IsWord("event"))
            {
                ++m_Index;
                EventDecl e;
                e.pos = pos;
                e.modifiers = mods;
                e.attributes = std::move(attrs);
                e.type = ParseType();
                e.name = ExpectIdent("an event name");
                Expect(";");
                type.events.push_back(std::move(e));
                continue;
            }
            // Constructors are written with the leading '.', which no type can start with, so they
            // are told apart from members with a return type before ParseType runs.
            if (IsPunct(".") && (IsWord("ctor", 1) || IsWord("cctor", 1)))
            {
                ++m_Index;
                MethodDecl m;
                m.pos = pos;
                m.modifiers = mods;
                m.attributes = std::move(attrs);
                m.name = "." + Next().text;
                m.returnType.name = "void";
                m.returnType.pos = pos;
                m.specialName = true;
                // A class constructor is static whether or not the declaration says so.
                if (m.name == ".cctor")
                    m.modifiers |= ModStatic;
                m.params = ParseParams();
                if (m.name == ".cctor" && !m.params.empty())
                    Fail("a static constructor takes no parameters");
                Expect(";");
                type.methods.push_back(std::move(m));
                continue;
            }
            if ((IsWord("explicit") || IsWord("implicit")) && IsWord("operator", 1))
            {
                // "static explicit operator int(Money m);": op_Explicit (op_Implicit) returning int. The
                // form may be overloaded by its return type alone; its C++ name carries the return.
                MethodDecl m;
                m.pos = pos;
                m.modifiers = mods;
                m.attributes = std::move(attrs);
                // Decided before the cursor moves past the two words, because IsWord looks at the
                // current token.
                m.name = IsWord("explicit") ? "op_Explicit" : "op_Implicit";
                m_Index += 2;
                m.returnType = ParseType();
                m.conversion = true;
                m.specialName = true;
                m.params = ParseParams();
                if (!(mods & ModStatic))
                    Fail("a conversion operator is static");
                if (m.params.size() != 1 || m.params[0].byRef)
                    Fail("a conversion operator takes one parameter, by value");
                Expect(";");
                type.methods.push_back(std::move(m));
                continue;
            }
            // Methods, properties and fields all begin with a type and a name; the token after the
            // name tells them apart: '(' or '<' for a method, '{' for a property, anything else
            // for a field.
            TypeRef memberType = ParseType();
            // A dotted name is an explicit interface implementation: Interface.Method, where the
            // interface may carry arguments (System.Collections.Generic.ICollection<T>.Add).
            TypeRef explicitInterface = ParseMemberName();
            std::string name;
            std::vector<TypeRef> noArgs;
            // For a dotted name, the last part becomes the member name and the rest stays as the
            // interface with its arguments. ParseMemberName leaves a method's own '<...>' unread,
            // so noArgs receives nothing from a well-formed name. A single part is a plain member,
            // and the interface is cleared to an empty name.
            if (!SplitMethod(explicitInterface, name, noArgs))
            {
                name = explicitInterface.name;
                explicitInterface = TypeRef{};
            }
            if (!explicitInterface.name.empty() && !IsPunct("(") && !IsPunct("<") && !IsPunct("{"))
                Fail("only a method or a property can name an interface ('" + explicitInterface.name + "." + name +
                     "')");
            if (IsPunct("(") || IsPunct("<"))
            {
                MethodDecl m;
                m.pos = pos;
                m.modifiers = mods;
                m.attributes = std::move(attrs);
                m.returnType = std::move(memberType);
                m.name = name;
                m.explicitInterface = std::move(explicitInterface);
                // The order of these calls is the order of the grammar: generic parameters,
                // parameters, context, bodies. The last two are optional and consume nothing when
                // absent.
                m.genericParams = ParseGenericParams();
                m.params = ParseParams();
                m.context = ParseContext();
                ParseBodiesTemplate(m);
                Expect(";");
                type.methods.push_back(std::move(m));
            }
            else if (IsPunct("{"))
            {
                ++m_Index;
                PropertyDecl p;
                p.pos = pos;
                p.modifiers = mods;
                p.attributes = std::move(attrs);
                p.type = std::move(memberType);
                p.name = name;
                p.explicitInterface = std::move(explicitInterface);
                while (!IsPunct("}"))
                {
                    // The accessors may come in either order. A second `get` or `set` fails its
                    // test because the flag is already set, and so ends in the error branch.
                    if (IsWord("get") && !p.hasGet)
                        p.hasGet = true;
                    else if (IsWord("set") && !p.hasSet)
                        p.hasSet = true;
                    else
                        Fail("a property holds 'get;' and 'set;' once each, found " + Describe(Peek()));
                    ++m_Index;
                    Expect(";");
                }
                Expect("}");
                if (!p.hasGet && !p.hasSet)
                    Fail("property '" + name + "' has neither 'get' nor 'set'");
                type.properties.push_back(std::move(p));
            }
            else
            {
                FieldDecl f;
                f.pos = pos;
                f.modifiers = mods;
                f.attributes = std::move(attrs);
                f.type = std::move(memberType);
                f.name = name;
                // `data` counts as the start of a value list only between '=' and '{'. The test
                // has to come before the plain '=' branch, where ParseConstant would refuse the
                // word.
                if (IsPunct("=") && IsWord("data", 1) && IsPunct("{", 2))
                {
                    m_Index += 3;
                    f.hasData = true;
                    while (!IsPunct("}"))
                    {
                        f.data.push_back(ParseConstant());
                        if (!IsPunct("}"))
                            Expect(",");
                    }
                    Expect("}");
                    if (f.data.empty())
                        Fail("static data of '" + name + "' holds at least one value");
                }
                else if (IsPunct("="))
                {
                    ++m_Index;
                    f.value = ParseConstant();
                }
                // A field given a data list still has no `value`, so a const field needs a single
                // constant here and cannot be declared with data.
                if ((mods & ModConst) && f.value.kind == Constant::None)
                    Fail("constant '" + name + "' needs a value");
                // Only a constant keeps its value: every other field starts at its zero value (0, false,
                // null) and no code sets it from the declaration, so a value other than zero would read as
                // one the field never has.
                if (!(mods & ModConst) && f.value.kind != Constant::None && !IsZeroConstant(f.value))
                    Fail("field '" + name + "' is given " + ConstantText(f.value) +
                         ", but a field that is not const starts at zero (null): set it in a constructor "
                         "(the class constructor for a static) or declare it const");
                Expect(";");
                type.fields.push_back(std::move(f));
            }
        }
    }

    std::string m_File;
    // Not changed after construction, so references returned by Peek stay valid while the cursor
    // moves.
    std::vector<Token> m_Tokens;
    size_t m_Index = 0;
    // The caller's list, filled in place; whatever was added before an error stays in it.
    std::vector<std::unique_ptr<AssemblyDecl>>& m_Assemblies;
    // Points into an element owned by m_Assemblies. It stays valid when that vector grows, because
    // the vector stores unique_ptrs; null until the first 'assembly' line.
    AssemblyDecl* m_Assembly = nullptr;
    std::vector<std::string> m_Usings; // this file's, in force at the current point
};

} // namespace

// Call it once per file with the same vector to build up assemblies spread over several files. The
// whole text is lexed before parsing starts, so a lexical error leaves `assemblies` untouched,
// while a parse error can leave it with part of the file added. Both reach the caller as a
// DeclError.
void ParseDeclarations(const std::string& file, const std::string& text,
                       std::vector<std::unique_ptr<AssemblyDecl>>& assemblies)
{
    Lexer lexer(file, text);
    Parser parser(file, lexer.Run(), assemblies);
    parser.Run();
}

} // namespace zentu::gen
