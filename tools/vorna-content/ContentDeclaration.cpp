// The content declaration reader.
//
// Rules kept: `include` reads files below the declaration's folder only; `template` ... `end` and `use` substitute
// arguments and add whole-number offsets, at most 16 levels deep; a template declared again with the same parameters
// and body (a file included twice) is the same one, any other of its name refused; errors name the line, the
// included file and the template.
#include "ContentDeclaration.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
// Strips blanks, tabs and carriage returns from both ends. The carriage return matters because
// lines are cut at the newline alone, so text with Windows line ends still carries one at the end
// of each line.
std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The first word and the trimmed rest.
void SplitWord(const std::string& text, std::string& word, std::string& rest)
{
    // Expects text without leading blanks; with one, the word would come out empty. Text without a
    // blank is all word: substr up to npos takes the whole string, and the rest stays empty.
    const size_t space = text.find_first_of(" \t");
    word = text.substr(0, space);
    rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
}

// Accepts 1 to INT32_MAX in base 10, so "010" is 10. Text with anything after the digits, such as
// "12x", is refused, and value is written on success alone.
bool ParseLocalID(const std::string& text, int32_t& value)
{
    // strtol leaves errno alone on success, so an old error has to be cleared before errno can
    // tell that this number was out of range.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // end == text.c_str() means no digits were read, as with an empty text. The INT32_MAX test is
    // needed where long is wider than 32 bits, since strtol then reports no error for a number the
    // cast below would change.
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed <= 0 || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}
}

namespace
{
// A template: its parameters and its body's lines, unread until a "use" expands them.
struct DeclaredTemplate
{
    std::vector<std::string> parameters;
    // Kept as the raw lines, untrimmed and with their comments, because a second declaration is
    // compared with this one line by line.
    std::vector<std::string> body;
};

// The words of a "use" line: blank-separated, a word in double quotes kept whole without its quotes.
bool SplitArguments(const std::string& text, std::vector<std::string>& words)
{
    words.clear();
    size_t at = 0;
    while (at < text.size())
    {
        if (text[at] == ' ' || text[at] == '\t')
        {
            ++at;
            continue;
        }
        // A quote counts at the start of a word; inside a bare word it is an ordinary character.
        // So `use Label 40 "Main menu" ""` gives four words: Label, 40, Main menu and an empty
        // one, which still counts as an argument. A quote without its partner fails the whole
        // line.
        if (text[at] == '"')
        {
            const size_t end = text.find('"', at + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        const size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return true;
}

// Reads an optional sign and decimal digits, with no blanks allowed. On false, value may already
// hold the digits read so far, so callers must not use it then.
bool ParseWholeNumber(const std::string& text, long long& value)
{
    // Twelve characters, sign included, keep the value far inside long long, so neither the loop
    // nor the later sum of argument and offset can overflow.
    if (text.empty() || text.size() > 12)
        return false;
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size())
        return false;
    value = 0;
    for (; at < text.size(); ++at)
    {
        if (text[at] < '0' || text[at] > '9')
            return false;
        value = value * 10 + (text[at] - '0');
    }
    if (text[0] == '-')
        value = -value;
    return true;
}

// Reads the lines in order and appends to the declaration as it goes. Includes and template uses
// call back into ReadLines on the same reader, so the current file, its ids and the known
// templates carry across them: an included text can add objects to the file its includer opened,
// and value lines after the include go to the last object it declared. The declaration and the
// error string are held by reference and must outlive the reader.
class DeclarationReader
{
public:
    DeclarationReader(ContentDeclaration& declaration, std::string& error) : m_Declaration(declaration), m_Error(error)
    {
    }

    // One text's lines; `where` names them in messages ("" for the declaration itself).
    bool ReadText(const std::string& text, const std::string& where, int depth)
    {
        // This limit also ends a file that includes itself, which would otherwise recurse without
        // end. Line number 0 is given because the text as a whole is refused, not one of its
        // lines.
        if (depth > kMaxDepth)
            return Fail(where, 0, "includes and templates nest deeper than " + std::to_string(kMaxDepth));
        std::vector<std::string> lines;
        std::istringstream stream(text);
        std::string raw;
        while (std::getline(stream, raw))
            lines.push_back(raw);
        return ReadLines(lines, where, 1, depth);
    }

private:
    static constexpr int kMaxDepth = 16;

    bool Fail(const std::string& where, int number, const std::string& message)
    {
        m_Error = Where(where, number) + ": " + message;
        return false;
    }

    static std::string Where(const std::string& where, int number)
    {
        // Inside a template: "line N (template T)" with N the using line's.
        if (!where.empty() && where[0] == '(')
            return "line " + std::to_string(number) + " " + where;
        const size_t template_ = where.find(" (");
        if (template_ != std::string::npos)
            return where.substr(0, template_) + " line " + std::to_string(number) + where.substr(template_);
        return where.empty() ? "line " + std::to_string(number) : where + " line " + std::to_string(number);
    }

    // Lines numbered from `first`; inside a template every line carries the using line's number.
    bool ReadLines(const std::vector<std::string>& lines, const std::string& where, int first, int depth,
                   bool fixedNumber = false)
    {
        for (size_t index = 0; index < lines.size(); ++index)
        {
            const int number = fixedNumber ? first : first + static_cast<int>(index);
            const std::string line = Trim(lines[index]);
            // A '#' starts a comment at the beginning of a line; further on it is part of the
            // value.
            if (line.empty() || line[0] == '#')
                continue;
            std::string word, rest;
            SplitWord(line, word, rest);
            if (word == "template")
            {
                std::vector<std::string> words;
                if (!SplitArguments(rest, words) || words.empty())
                    return Fail(where, number, "a template needs a name");
                DeclaredTemplate made;
                made.parameters.assign(words.begin() + 1, words.end());
                size_t end = index + 1;
                // The body ends at the first line that is just "end", so a template cannot be
                // written inside another one's body. The body is not looked at here, so it may use
                // a template declared later, as long as that one is known when the outer "use" is
                // reached.
                while (end < lines.size() && Trim(lines[end]) != "end")
                    made.body.push_back(lines[end++]);
                if (end == lines.size())
                    return Fail(where, number, "the template " + words[0] + " has no end");
                // A file included again (one scene declared in two level files) declares its templates
                // again: the same parameters and body are the same template; any other is refused.
                const auto known = m_Templates.find(words[0]);
                if (known != m_Templates.end() &&
                    (known->second.parameters != made.parameters || known->second.body != made.body))
                    return Fail(where, number, "the template " + words[0] + " is declared twice");
                m_Templates[words[0]] = std::move(made);
                // Leaves index on the "end" line; the loop's own step then moves past it.
                index = end;
                continue;
            }
            if (word == "use")
            {
                if (!Use(rest, where, number, depth))
                    return false;
                continue;
            }
            if (word == "include")
            {
                if (!Include(rest, where, number, depth))
                    return false;
                continue;
            }
            if (!ReadLine(word, rest, where, number))
                return false;
        }
        return true;
    }

    // Builds the whole expanded text first and then reads it like ordinary lines, so a template
    // body can hold files, objects, values, includes and further uses.
    bool Use(const std::string& rest, const std::string& where, int number, int depth)
    {
        std::vector<std::string> words;
        if (!SplitArguments(rest, words) || words.empty())
            return Fail(where, number, "use needs a template name");
        const auto found = m_Templates.find(words[0]);
        if (found == m_Templates.end())
            return Fail(where, number, "no template " + words[0]);
        const DeclaredTemplate& used = found->second;
        if (words.size() - 1 != used.parameters.size())
            return Fail(where, number,
                        "the template " + words[0] + " takes " + std::to_string(used.parameters.size()) +
                            " arguments, not " + std::to_string(words.size() - 1));
        // Checked here because the expanded lines go straight to ReadLines, which has no limit of
        // its own. A template that uses itself stops at this point.
        if (depth >= kMaxDepth)
            return Fail(where, number, "includes and templates nest deeper than " + std::to_string(kMaxDepth));
        std::vector<std::string> expanded;
        for (const std::string& bodyLine : used.body)
        {
            std::string out;
            size_t at = 0;
            // Copies the line piece by piece, replacing each {name} or {name+offset}. Comment
            // lines in the body go through this too, so a '{' in one must also name a parameter. A
            // '}' without a '{' before it is copied as it is.
            while (at < bodyLine.size())
            {
                const size_t open = bodyLine.find('{', at);
                if (open == std::string::npos)
                {
                    out += bodyLine.substr(at);
                    break;
                }
                const size_t close = bodyLine.find('}', open);
                if (close == std::string::npos)
                    return Fail(where, number, "the template " + words[0] + " has a '{' without '}'");
                out += bodyLine.substr(at, open - at);
                std::string inner = bodyLine.substr(open + 1, close - open - 1);
                long long offset = 0;
                // The first sign splits name from offset, so a parameter whose name holds '+' or
                // '-' cannot be reached. With the argument 2000 for id, "{id+15}" gives offset 15
                // and becomes 2015, while "{id}" copies the argument's text unchanged, number or
                // not.
                const size_t sign = inner.find_first_of("+-");
                if (sign != std::string::npos)
                {
                    if (!ParseWholeNumber(inner.substr(sign), offset))
                        return Fail(where, number, "the template " + words[0] + " has a bad offset in {" + inner + "}");
                    inner = inner.substr(0, sign);
                }
                size_t parameter = 0;
                while (parameter < used.parameters.size() && used.parameters[parameter] != inner)
                    ++parameter;
                if (parameter == used.parameters.size())
                    return Fail(where, number, "the template " + words[0] + " has no parameter " + inner);
                const std::string& argument = words[parameter + 1];
                if (sign != std::string::npos)
                {
                    long long base = 0;
                    if (!ParseWholeNumber(argument, base))
                        return Fail(where, number, "the argument " + used.parameters[parameter] + " of " + words[0] +
                                                       " must be a whole number, not '" + argument + "'");
                    out += std::to_string(base + offset);
                }
                else
                    out += argument;
                // Goes on after the brace in the body line, not in the output, so braces inside an
                // argument are not expanded again. The argument also arrives without its quotes: a
                // body passing on one with blanks must quote it anew, as in `use Inner "{text}"`.
                at = close + 1;
            }
            expanded.push_back(out);
        }
        // Names the innermost template alone: a use of B inside A replaces "(template A)" with
        // "(template B)", and an included file's name in front is kept.
        const std::string inside = where.empty() || where[0] == '(' ? "(template " + words[0] + ")"
                                                                    : where.substr(0, where.find(" (")) +
                                                                          " (template " + words[0] + ")";
        // The expanded lines all report the number of the "use" line, as they have no place of
        // their own in the text.
        return ReadLines(expanded, inside, number, depth + 1, true);
    }

    bool Include(const std::string& rest, const std::string& where, int number, int depth)
    {
        // Paths start at the declaration's folder even when the include stands in a file from a
        // subfolder.
        const std::string& folder = m_Declaration.sourceFolder;
        bool plain = !rest.empty() && rest[0] != '/' && rest.back() != '/';
        // Checks the path part by part: "ui/menu.txt" gives "ui" and "menu.txt", then start is 12,
        // past the length of 11, and the loop ends. An empty part, "." or ".." refuses the path,
        // so "ui//menu.txt" and "ui/../menu.txt" both fail.
        for (size_t start = 0; plain && start <= rest.size();)
        {
            const size_t end = std::min(rest.find('/', start), rest.size());
            const std::string part = rest.substr(start, end - start);
            plain = !part.empty() && part != "." && part != "..";
            start = end + 1;
        }
        if (!plain)
            return Fail(where, number, "an include names a file below the declaration's folder, not " + rest);
        if (folder.empty())
            return Fail(where, number, "this declaration has no folder to include " + rest + " from");
        std::ifstream file(folder + "/" + rest, std::ios::binary);
        if (!file)
            return Fail(where, number, "cannot read the included file " + rest);
        std::ostringstream text;
        text << file.rdbuf();
        // The included text counts its lines from 1 again, and messages name it by this path in
        // place of the includer's place.
        return ReadText(text.str(), rest, depth + 1);
    }

    bool ReadLine(const std::string& word, const std::string& rest, const std::string& where, int number)
    {
        if (word == "file")
        {
            if (rest.empty())
                return Fail(where, number, "a file needs a path name");
            if (!m_FileNames.insert(rest).second)
                return Fail(where, number, "the file " + rest + " is declared twice");
            m_Declaration.files.push_back(DeclaredFile{rest, {}});
            // Local ids have to be unique within one file, so the next file may use the same
            // numbers again.
            m_IDs.clear();
        }
        else if (word == "object")
        {
            if (m_Declaration.files.empty())
                return Fail(where, number, "an object outside a file");
            std::string idText, classAndName;
            // "object 12 GameObject Main Camera" splits into id 12, class GameObject and name
            // "Main Camera". The name may hold blanks or be empty; the class is required but not
            // looked up here.
            SplitWord(rest, idText, classAndName);
            DeclaredObject object;
            object.line = number;
            // Stored as finished text, so that a later message about this object can still name
            // its place once the reader is gone.
            object.where = Where(where, number);
            if (!ParseLocalID(idText, object.localID))
                return Fail(where, number, "the local id must be a positive number");
            if (!m_IDs.insert(object.localID).second)
                return Fail(where, number, "the local id " + idText + " is used twice in the file");
            SplitWord(classAndName, object.className, object.name);
            if (object.className.empty())
                return Fail(where, number, "an object needs a class name");
            m_Declaration.files.back().objects.push_back(std::move(object));
        }
        else
        {
            if (m_Declaration.files.empty() || m_Declaration.files.back().objects.empty())
                return Fail(where, number, "the value " + word + " has no object");
            // Any other first word is taken as a value's key, unchecked here. Values keep their
            // order, and a repeated key is added again, not replaced.
            m_Declaration.files.back().objects.back().values.emplace_back(word, rest);
        }
        return true;
    }

    ContentDeclaration& m_Declaration;
    std::string& m_Error;
    std::set<std::string> m_FileNames;
    // The ids taken in the file being read, not in the whole declaration.
    std::set<int32_t> m_IDs;
    std::map<std::string, DeclaredTemplate> m_Templates;
};
}

bool ParseContentDeclaration(const std::string& text, ContentDeclaration& declaration, std::string& error)
{
    // Clears the files but leaves sourceFolder as the caller set it; it must be set beforehand if
    // the text has includes. After a failure, files holds what was read up to the bad line, so the
    // result is usable on true alone.
    declaration.files.clear();
    DeclarationReader reader(declaration, error);
    return reader.ReadText(text, "", 0);
}
