// The built-in resource registry: the objects of the engine's resource file by (path, ClassID). Filled
// once at start-up without loading anything; each object loads on its first lookup (through the persistent
// manager of the time: one made since the registry was filled is asked for the object's instance ID again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Object;

struct BuiltinResourceEntry
{
    const char* path; // not copied
    int32_t classID;
    int32_t fileID;
    int32_t instanceID;
};

// Written during start-up, then only by a lookup that finds its object under a new instance ID; main thread.
class BuiltinResourceRegistry
{
public:
    Object* GetResource(int classID, const std::string& path);
    void RegisterResource(int32_t fileID, const char* path, const char* className);
    // Sorts the entries by (path, ClassID); done once after registration.
    void SortResources();

    const std::vector<BuiltinResourceEntry>& GetEntries() const { return m_Resources; }
    const std::string& GetResourceFilePath() const { return m_ResourceFilePath; }
    bool IsAccessAllowed() const { return m_AccessAllowed; }
    void SetResourceFilePath(const std::string& path) { m_ResourceFilePath = path; }
    void AllowAccess() { m_AccessAllowed = true; }

private:
    std::vector<BuiltinResourceEntry> m_Resources;
    std::string m_ResourceFilePath;
    bool m_AccessAllowed = false;
};

// The process-wide registry (made by the start-up hook, or on first use).
BuiltinResourceRegistry& GetBuiltinResourceRegistry();
// Fills the registry from the built-in table; once, before any built-in resource is requested.
void InitializeBuiltinResources();
// Destroys the registry (the shut-down half of the start-up hook; also for tests).
void DestroyBuiltinResourceRegistry();
// Creates the empty registry (the start-up half of the hook).
void CreateBuiltinResourceRegistry();

// The built-in table, for the content builder that writes the resource file.
struct BuiltinResourceName
{
    int32_t fileID;
    const char* path;
    const char* className;
};
const std::vector<BuiltinResourceName>& GetBuiltinResourceNames();
