// The one concrete persistent manager: its path-name table turns a stream's path name into its
// serialized-file index and back. Indices are never reused or removed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/Persistence/PersistentManager.h"

// Callers hold the persistent manager's main lock around every call that can add a path.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

    int InsertPathName(const char* path, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    std::string PathIDToPathName(int serializedFileIndex) override;

    int GetPathCount() const { return static_cast<int>(m_PathNames.size()); }

private:
    // Key: the path with ASCII A-Z folded to lower case, compared bytewise.
    std::map<std::string, int> m_IndexByLowerCasePath;
    // Entry i: the path of index i, in the letter case of its first use.
    std::vector<std::string> m_PathNames;
};

// Player start-up: a PathNamePersistentManager with the given cache block count becomes the global manager.
void CreatePathNamePersistentManager(int cacheBlockCount);
