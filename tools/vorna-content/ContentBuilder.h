// The content builder: makes the declared objects with the instance ids of their (file, local id),
// sets their values, and writes each file through the persistent manager's write session and the
// serialized-file writer. The engine's classes must be registered and a persistent manager must exist.
#pragma once

#include <string>

struct ContentDeclaration;

// Writes every declared file into the folder (created when missing). False with a message on the
// first problem; the objects made are destroyed either way.
bool BuildContent(const ContentDeclaration& declaration, const std::string& outputFolder, std::string& error);

// Registers the engine's classes and makes the persistent manager, for the tool and its tests.
void InitializeContentEnvironment();
void CleanupContentEnvironment();
