// The user-defaults store read from an outside file: every value is read as each type, the store is
// written back, and the rewritten file must hold the same keys.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "Platform/Host/UserDefaults.h"
#include "tests/fuzz/FuzzTargets.h"

int FuzzUserDefaults(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/vorna-fuzz-defaults-" + std::to_string(getpid());
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    std::vector<std::string> keys;
    {
        HostUserDefaults defaults(path);
        keys = defaults.Keys();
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
            return 0;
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
    return 0;
}
