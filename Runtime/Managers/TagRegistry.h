// The tags and layer names of the project: module maps that the engine queries by name or number.
// Changed only while the TagManager loads during start-up; read afterwards.
#pragma once

#include <string>
#include <vector>

// Built-in tag numbers use 0-7; user tags are 20000 + their position in the serialized list.
constexpr int kFirstUserTag = 20000;
constexpr int kLastUserTag = 30000;
constexpr int kUntaggedTag = 0;

// -1 when unknown.
int StringToTag(const std::string& name);
// The empty string when unknown.
const std::string& TagToString(int tag);
// -1 when unknown.
int NameToLayer(const std::string& name);
// 0-31; a larger index logs "Layer index out of bounds" and gives the empty name.
const std::string& LayerToName(int layer);

void RegisterTag(int tag, const std::string& name);
void RegisterLayer(int layer, const std::string& name);
// Empties the maps, resets the TagManager's sorting layers, registers the built-in tags and layers.
void RegisterDefaultTagsAndLayers();
// The names of tag numbers 20000-30000 in number order, ending with one empty name.
std::vector<std::string> GetUserTagNamesForWriting();

// Run-time init and clean-up (registered by the module's static initialiser).
void InitializeTagRegistry();
void CleanupTagRegistry();
