// The download cache's "__info" files as the cache reads them from its folders, where a damaged disk or another
// program may have changed them: the first byte picks the reader (even: an entry's info, its time and file
// names; odd: the cache root's info, its expiry and oldest time), the rest is the file. An entry's names must
// all be plain relative names (they are joined to the entry's folder), and names read back from an info file
// the writer made must be what it was given.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/DownloadCache/DownloadCache.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
// A folder of its own for the info file: one per process, in the temporary folder.
const std::string& InfoFolder()
{
    // Never destroyed: the exit handler below is registered before a static string's destructor would be, so it
    // would run after that destructor and read a freed string.
    static const std::string& folder = *new std::string([]
    {
        const char* root = std::getenv("TMPDIR");
        std::string made =
            std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/vorna-fuzz-cache-info-XXXXXX";
        if (mkdtemp(made.data()) == nullptr)
            abort();
        std::atexit(
            []
            {
                std::remove((InfoFolder() + "/__info").c_str());
                rmdir(InfoFolder().c_str());
            });
        return made;
    }());
    return folder;
}

std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return "[" + text + "]";
}
}

std::string FuzzDownloadCacheInfo(const uint8_t* data, size_t size)
{
    if (size < 1)
        return kFuzzRefused;
    const std::string& folder = InfoFolder();
    {
        std::ofstream out(folder + "/__info", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        if (!out)
            abort();
    }
    if (data[0] % 2 == 1)
    {
        int64_t expiry = 0, oldest = 0;
        if (!ReadCacheInfo(folder, expiry, oldest))
            return kFuzzRefused;
        return FuzzAccepted("cache expiry " + std::to_string(expiry) + " oldest " + std::to_string(oldest));
    }
    int64_t time = 0;
    std::vector<std::string> names;
    if (!ReadEntryInfo(folder, time, &names))
        return kFuzzRefused;
    for (const std::string& name : names)
        if (!IsPlainCacheName(name, true))
            abort();
    {
        int64_t again = 0;
        std::vector<std::string> reread;
        if (WriteEntryInfo(folder, names, time) == 0 || !ReadEntryInfo(folder, again, &reread) || again != time ||
            reread != names)
            abort();
    }
    return FuzzAccepted("entry time " + std::to_string(time) + " names " + Names(names));
}

namespace
{
std::vector<uint8_t> InfoFile(uint8_t reader, const std::string& text)
{
    std::vector<uint8_t> bytes{reader};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}
}

std::vector<FuzzInput> FuzzDownloadCacheInfoSeeds()
{
    return {
        {"entry", InfoFile(0, "-1\n1766000000\n2\nbundle.pack\nsub/part.bin\n"),
         "accepted: entry time 1766000000 names [bundle.pack sub/part.bin]"},
        {"cache", InfoFile(1, "1766000000\n1\n1765000000\n"), "accepted: cache expiry 1766000000 oldest 1765000000"},
        {"cache-expiry-alone", InfoFile(1, "1766000000"), "accepted: cache expiry 1766000000 oldest 0"},
        {"entry-no-names", InfoFile(0, "-1\n1766000000\n0\n"), "accepted: entry time 1766000000 names []"},
        {"crafted-entry-more-names-counted-than-listed", InfoFile(0, "-1\n5\n3\na\nb\n"), "refused"},
        {"crafted-entry-a-line-past-no-names", InfoFile(0, "-1\n5\n0\njunk\n"), "refused"},
        {"crafted-entry-a-line-past-its-names", InfoFile(0, "-1\n5\n1\na\nb\n"), "refused"},
        {"crafted-entry-name-leaving-its-folder", InfoFile(0, "-1\n5\n1\n../../Library/Preferences\n"), "refused"},
        {"crafted-entry-absolute-name", InfoFile(0, "-1\n5\n1\n/etc/passwd\n"), "refused"},
        {"crafted-entry-without-its-marker", InfoFile(0, "1\n5\n1\na\n"), "refused"},
        {"crafted-entry-count-past-64-bits", InfoFile(0, "-1\n5\n99999999999999999999\na\n"), "refused"},
        {"crafted-entry-time-with-a-trailing-letter", InfoFile(0, "-1\n5x\n1\na\n"), "refused"},
        {"crafted-cache-marker-not-positive", InfoFile(1, "10\n0\n5\n"), "refused"},
        {"crafted-cache-oldest-missing", InfoFile(1, "10\n1\n"), "refused"},
    };
}
