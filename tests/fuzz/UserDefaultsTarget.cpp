// The user-defaults store read from an outside file: every value is read as each type, the store is
// written back, and the rewritten file must hold the same keys.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Host/UserDefaults.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzUserDefaults(const uint8_t* data, size_t size)
{
    // Under ctest the build tree's own temporary folder; a fuzzing run's TMPDIR, else /tmp.
    static const std::string path = [] {
        const char* folder = std::getenv("TEST_TMPDIR");
        if (folder == nullptr || *folder == 0)
            folder = std::getenv("TMPDIR");
        std::string base = folder != nullptr && *folder != 0 ? folder : "/tmp";
        mkdir(base.c_str(), 0700); // ctest names the folder; the first test to write makes it
        if (base.back() != '/')
            base += '/';
        return base + "vorna-fuzz-defaults-" + std::to_string(getpid());
    }();
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);
    std::vector<std::string> keys;
    int damaged = 0;
    {
        HostUserDefaults defaults(path);
        keys = defaults.Keys();
        damaged = defaults.DamagedLineCount();
        for (const std::string& key : keys)
        {
            (void)defaults.GetInteger(key);
            (void)defaults.GetDouble(key);
            (void)defaults.GetString(key);
            (void)defaults.GetStringArray(key);
        }
        defaults.Set("fuzz-written", int64_t{1});
        defaults.Remove("fuzz-written");
        defaults.Set("fuzz-kept", 0.5);
        if (!defaults.Synchronize())
            abort();
    }
    HostUserDefaults reread(path);
    std::vector<std::string> expected;
    for (const std::string& key : keys)
        if (key != "fuzz-written")
            expected.push_back(key);
    if (std::find(expected.begin(), expected.end(), "fuzz-kept") == expected.end())
        expected.push_back("fuzz-kept");
    std::sort(expected.begin(), expected.end());
    if (reread.Keys() != expected || reread.DamagedLineCount() != 0)
        abort();
    remove(path.c_str());
    // What was read back: the keys of the file as read, and the number of damaged lines.
    std::sort(keys.begin(), keys.end());
    std::string readBack = "keys [";
    for (size_t i = 0; i < keys.size(); ++i)
        readBack += (i == 0 ? "" : " ") + keys[i];
    return FuzzAccepted(readBack + "] damaged " + std::to_string(damaged));
}
