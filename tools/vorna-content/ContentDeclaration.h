// The content declaration: the files of the data folder, the objects in each with their local ids and
// classes, and the values the builder sets on them. Read from a small line-based text (content/).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct DeclaredObject
{
    int32_t localID = 0;
    std::string className;
    std::string name; // the rest of the object line, may be empty
    // "key value" lines under the object, in order.
    std::vector<std::pair<std::string, std::string>> values;
    int line = 0;
    // Where the object line is, for messages: "line N" of the declaration, "<included file> line N", with
    // " (template T)" after a template's expansion.
    std::string where;
};

struct DeclaredFile
{
    std::string pathName;
    std::vector<DeclaredObject> objects;
};

struct ContentDeclaration
{
    std::vector<DeclaredFile> files;
    // The folder the values that name source files (a text asset's text) are read from: the declaration's own.
    std::string sourceFolder;
};

// Lines: "file <path name>", "object <local id> <class name> [name]", "<key> <value>" for the last
// object; "#" starts a comment line; indentation is ignored. Three lines shape the text itself:
//   include <file>                      the lines of a file below the source folder, read in place
//   template <name> <parameter>...      the lines up to "end" are the template's body, kept unread
//   use <name> <argument>...            the body read in place, "{parameter}" replaced by the argument and
//                                       "{parameter+N}" / "{parameter-N}" by an integer argument plus or minus N
// An argument in double quotes may hold blanks. False with a message naming the line (and the file or
// template it came from).
bool ParseContentDeclaration(const std::string& text, ContentDeclaration& declaration, std::string& error);
