// BuildSettings: level file names after load and the level and class-hash lookups.
#include "Runtime/Settings/BuildSettings.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Core/VersionNumber.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Managers/ManagerContext.h"

// Turns the stored level list into the data file names to open and answers lookups by level index,
// level name and class id. AwakeAfterLoad has to run after the fields are read: until then
// levelFileNames is empty and versionNumber still stands for the constructor's "1.6.0", whatever
// m_Version holds. The lookups only read, and report a miss with an empty string, -1 or 0.
BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), versionNumber(VersionStringToNumber("1.6.0"))
{
}

void BuildSettings::AwakeAfterLoad(int)
{
    // The copy only gives the list its size; the branches below overwrite each entry. Three levels
    // give "mainData", "level0", "level1", so level i above 0 lives in "level" followed by i - 1.
    levelFileNames = levels;
    if (levels.empty())
    {
        levelFileNames.assign(1, "mainData");
        levels.assign(1, std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        for (size_t i = 0; i + 1 < levelFileNames.size(); ++i)
            levelFileNames[i + 1] = FormatString("level%d", static_cast<int>(i));
    }
    versionNumber = VersionStringToNumber(m_Version.c_str());
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= static_cast<int>(levelFileNames.size()))
        return std::string();
    return levelFileNames[static_cast<size_t>(index)];
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
    // Only the stored path is cut down to its bare name; the argument is compared as given, so a
    // name passed with a folder or extension does not match.
    for (size_t i = 0; i < levels.size(); ++i)
        if (CompareCaseInsensitive(StripPathExtension(LastPathComponent(levels[i])).c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= static_cast<int>(levels.size()))
        return std::string();
    return StripPathExtension(LastPathComponent(levels[static_cast<size_t>(index)]));
}

uint32_t BuildSettings::GetRuntimeClassHash(int classID) const
{
    // The binary search needs ascending class ids. It stops at the first id not below the key,
    // hence the equality test: with ids 1, 4 and 20, asking for 5 lands on 20 and answers 0.
    auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                                  [](const ClassHashPair& pair, int key) { return pair.first < key; });
    if (found != runtimeClassHashes.end() && found->first == classID)
        return found->second;
    return 0;
}

VORNA_REGISTER_CLASS(BuildSettings, GlobalGameManager, kConcrete)

VORNA_MANAGER_CHECKED_GETTER(BuildSettings, kBuildSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(BuildSettings)
