// Stand-in for the runtime's settings: the data directory only.
#include "libzentu/os/Image.h"
#include "libzentu/utils/Path.h"
#include "libzentu/vm/RuntimeSettings.h"

namespace zentu::vm {
namespace {

std::string& DataDir()
{
    static std::string dir;
    return dir;
}

} // namespace

void ZentuApiSetDataDir(const char* path) { DataDir() = path ? path : ""; }

std::string ZentuGetDataDir()
{
    if (!DataDir().empty())
        return DataDir();
    std::string exe = os::ZentuOsExecutablePath();
    return exe.empty() ? std::string() : utils::ZentuPathCombine(utils::ZentuPathGetDirectoryName(exe), "Data");
}

} // namespace zentu::vm
