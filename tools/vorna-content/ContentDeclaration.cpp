// The content declaration reader.
#include "ContentDeclaration.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

namespace
{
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
    const size_t space = text.find_first_of(" \t");
    word = text.substr(0, space);
    rest = space == std::string::npos ? std::string() : Trim(text.substr(space));
}

bool ParseLocalID(const std::string& text, int32_t& value)
{
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || parsed <= 0 || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}
}

bool ParseContentDeclaration(const std::string& text, ContentDeclaration& declaration, std::string& error)
{
    declaration.files.clear();
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    std::set<std::string> fileNames;
    std::set<int32_t> ids;
    auto fail = [&](const std::string& message)
    {
        error = "line " + std::to_string(number) + ": " + message;
        return false;
    };
    while (std::getline(lines, raw))
    {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        std::string word, rest;
        SplitWord(line, word, rest);
        if (word == "file")
        {
            if (rest.empty())
                return fail("a file needs a path name");
            if (!fileNames.insert(rest).second)
                return fail("the file " + rest + " is declared twice");
            declaration.files.push_back(DeclaredFile{rest, {}});
            ids.clear();
        }
        else if (word == "object")
        {
            if (declaration.files.empty())
                return fail("an object outside a file");
            std::string idText, classAndName;
            SplitWord(rest, idText, classAndName);
            DeclaredObject object;
            object.line = number;
            if (!ParseLocalID(idText, object.localID))
                return fail("the local id must be a positive number");
            if (!ids.insert(object.localID).second)
                return fail("the local id " + idText + " is used twice in the file");
            SplitWord(classAndName, object.className, object.name);
            if (object.className.empty())
                return fail("an object needs a class name");
            declaration.files.back().objects.push_back(std::move(object));
        }
        else
        {
            if (declaration.files.empty() || declaration.files.back().objects.empty())
                return fail("the value " + word + " has no object");
            declaration.files.back().objects.back().values.emplace_back(word, rest);
        }
    }
    return true;
}
