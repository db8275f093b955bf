// User defaults: a typed key/value store kept in one file and written atomically. The engine's
// preferences and the game's saves share the standard store.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using HostDefaultsValue = std::variant<int64_t, double, std::string, std::vector<std::string>>;

// Any thread; one lock guards the values.
class HostUserDefaults
{
public:
    // The standard store: "<Library>/Preferences/<bundle id>.defaults". Loaded on first use.
    static HostUserDefaults& Standard();
    // Drops the standard store so the next Standard() reloads it (tests, a changed home folder).
    static void ResetStandard();
    // Synchronises the standard store when it has been loaded; also runs when the process exits normally
    // and when the application terminates.
    static bool SynchronizeStandardIfLoaded();
    // The standard store also writes itself, on the main run loop, this many seconds (monotonic time)
    // after a change, so a process killed later keeps what was saved until then. Changes in between
    // join the same write.
    static constexpr double kAutoSynchronizeDelaySeconds = 2.0;

    explicit HostUserDefaults(std::string path);

    bool Has(const std::string& key) const;
    std::optional<HostDefaultsValue> Get(const std::string& key) const;
    int64_t GetInteger(const std::string& key, int64_t fallback = 0) const;
    double GetDouble(const std::string& key, double fallback = 0.0) const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<std::vector<std::string>> GetStringArray(const std::string& key) const;

    void Set(const std::string& key, HostDefaultsValue value);
    void Remove(const std::string& key);
    void RemoveAll();
    std::vector<std::string> Keys() const;

    // Writes the file when something changed: a temporary file beside it, flushed, then renamed over
    // it, so a crash leaves either the old or the new file; the old one stays as PreviousPath(). Answers false when the write failed, which
    // is logged; the file keeps its earlier contents and the changes stay to be written.
    bool Synchronize();
    // Rereads the file, dropping unsaved changes. Damaged lines are skipped and counted. Lines may end
    // with CR LF (a file edited elsewhere) as well as LF. A file cut short (its last line has no line end)
    // is read from the earlier copy where that is whole (ReadFromPrevious; the next write replaces the cut
    // file), else its whole lines are read and the cut line counted damaged.
    void Reload();
    int DamagedLineCount() const;
    bool WasCutShort() const;
    bool ReadFromPrevious() const;
    const std::string& Path() const { return m_Path; }
    // The file each write replaces, kept beside it.
    std::string PreviousPath() const { return m_Path + ".previous"; }

private:
    mutable std::mutex m_Mutex;
    std::string m_Path;
    std::map<std::string, HostDefaultsValue> m_Values;
    bool m_Dirty = false;
    int m_DamagedLines = 0;
    bool m_CutShort = false;
    bool m_ReadPrevious = false;
    // Whether the file on disk may become the earlier copy at the next write: not a file read cut short.
    bool m_KeepAsPrevious = true;
    // Set on the standard store only: changes schedule its own write.
    bool m_AutoSynchronize = false;

    void Changed();
};
