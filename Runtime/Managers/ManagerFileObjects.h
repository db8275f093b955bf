// What manager loading needs of the persistent manager: the object table of a loaded serialized file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileObjectEntry
{
    int32_t instanceID;
    int32_t classID;
};

// Under the persistent manager's lock: every object of the file at the path; false when no such file.
bool GetFileObjectTable(const std::string& path, std::vector<FileObjectEntry>& objects);

// Test support: the objects a "file" holds, answered instead of the persistent manager's for that path
// (the objects themselves are live, so the lookup finds them).
void SetFileObjectTableForTests(const std::string& path, const std::vector<FileObjectEntry>& objects);
void ClearFileObjectTablesForTests();
