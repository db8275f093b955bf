// The content builder: makes the declared objects with the instance ids of their (file, local id),
// sets their values, and writes each file through the persistent manager's write session and the
// serialized-file writer. The engine's classes must be registered and a persistent manager must exist.
#pragma once

#include <string>
#include <vector>

#include "SceneContent.h"

struct ContentDeclaration;
struct DeclaredScriptField;

// Writes every declared file into the folder (created when missing). False with a message on the
// first problem; the objects made are destroyed either way.
bool BuildContent(const ContentDeclaration& declaration, const std::string& outputFolder, std::string& error);

// A table of texts by key as the game reads it (a header line, then "key,text" rows, split at every comma
// with no quoting): empty when every row holds a key and one comma and no key comes twice, else what is
// wrong, with its line.
std::string CheckKeyedTextTable(const std::string& text);

// Registers the engine's classes and makes the persistent manager, for the tool and its tests.
void InitializeContentEnvironment();
void CleanupContentEnvironment();

// One script component's "field <kind> <value>" (the text after "field") as the stored values it stands for:
// one flat value, or a list's count, an atlas's sprite records or a bitmap font's glyph data (UIContent.h).
// References go through `find`. False when the text is no such value.
bool ParseDeclaredScriptField(const std::string& text, const FindDeclaredObject& find,
                              std::vector<DeclaredScriptField>& fields);
