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
// object; "#" starts a comment line; indentation is ignored. False with a message naming the line.
bool ParseContentDeclaration(const std::string& text, ContentDeclaration& declaration, std::string& error);
