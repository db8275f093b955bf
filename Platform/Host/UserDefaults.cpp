// User defaults file store. One entry per line: type letter, tab, escaped key, tab, escaped value(s).
//
// Rules kept: damaged lines are skipped and counted; a line ending in CR LF reads as one ending in LF; a write goes
// to a temporary file, flushed and renamed over the old one, and one that fails (a full disk) keeps the old file and
// logs the path and the reason; the file a write replaces stays beside it as "<file>.previous" (a hard link, so
// no copy), and a file cut short (its last line without its line end: every line written ends in one) is read
// from that copy where it is whole, else its whole lines are read and the cut one counted damaged, and it is never
// kept as the copy; the standard store also writes itself about 2 s of the monotonic clock after a
// change, so a killed process keeps what was set before; a stored double read as an integer saturates to the int64
// range (NaN gives 0).
#include "Platform/Host/UserDefaults.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "Platform/Host/Folders.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/NumberText/NumberText.h"

namespace
{
std::mutex gStandardMutex;
std::unique_ptr<HostUserDefaults> gStandard;

// Like the system's defaults, changes not yet synchronised are written when the process ends normally
// (exit after a quit request included), so a missed synchronise does not lose saves.
void SynchronizeStandardAtExit() { HostUserDefaults::SynchronizeStandardIfLoaded(); }

// When the standard store's own write is due (monotonic seconds), or below 0 when none is scheduled.
std::atomic<double> gAutoSynchronizeDue{-1.0};

// Schedules the standard store's own write unless one is due already. A due time long past means the
// scheduled work was dropped (a cleared run loop), and one far ahead that the clock was replaced (a
// virtual clock): it is scheduled again.
void ScheduleStandardSynchronize()
{
    constexpr double delay = HostUserDefaults::kAutoSynchronizeDelaySeconds;
    const double now = GetMonotonicSeconds();
    double due = gAutoSynchronizeDue.load();
    if (due >= 0.0 && now <= due + delay && now >= due - 2.0 * delay)
        return;
    if (!gAutoSynchronizeDue.compare_exchange_strong(due, now + delay))
        return;
    HostRunLoop::Main().PerformAfterDelay(
        []
        {
            gAutoSynchronizeDue.store(-1.0);
            HostUserDefaults::SynchronizeStandardIfLoaded();
        },
        delay);
}

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Splits at tabs and undoes the escapes; false on a dangling or unknown escape.
bool SplitFields(const std::string& line, std::vector<std::string>& fields)
{
    fields.assign(1, std::string());
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '\t')
        {
            fields.emplace_back();
            continue;
        }
        if (c != '\\')
        {
            fields.back() += c;
            continue;
        }
        if (++i == line.size())
            return false;
        switch (line[i])
        {
        case '\\':
            fields.back() += '\\';
            break;
        case 't':
            fields.back() += '\t';
            break;
        case 'n':
            fields.back() += '\n';
            break;
        case 'r':
            fields.back() += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool ParseInteger(const std::string& text, int64_t& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    out = value;
    return true;
}

// A stored double outside the int64 range (the file is outside input) saturates instead of converting
// with undefined behaviour; NaN gives 0.
int64_t SaturatingDoubleToInt64(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775808.0)
        return INT64_MAX;
    if (d < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

bool ParseCLocaleDouble(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = CLocaleStrtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0')
        return false;
    out = value;
    return true;
}

// Numbers are written in the C form whatever the process locale. A file written while they followed a
// comma-decimal locale holds "0,25": read as 0.25, so the next save does not drop the entry.
bool ParseDouble(const std::string& text, double& out)
{
    if (ParseCLocaleDouble(text, out))
        return true;
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
        text.find('.') != std::string::npos)
        return false;
    std::string point = text;
    point[comma] = '.';
    return ParseCLocaleDouble(point, out);
}
}

HostUserDefaults& HostUserDefaults::Standard()
{
    std::lock_guard<std::mutex> lock(gStandardMutex);
    if (!gStandard)
    {
        const std::string folder = HostJoinPath(HostLibraryFolder(), "Preferences");
        HostCreateFolders(folder);
        gStandard = std::make_unique<HostUserDefaults>(HostJoinPath(folder, HostBundleIdentifier() + ".defaults"));
        gStandard->m_AutoSynchronize = true;
        static const bool registered = atexit(&SynchronizeStandardAtExit) == 0;
        (void)registered;
    }
    return *gStandard;
}

bool HostUserDefaults::SynchronizeStandardIfLoaded()
{
    std::lock_guard<std::mutex> lock(gStandardMutex);
    return !gStandard || gStandard->Synchronize();
}

void HostUserDefaults::ResetStandard()
{
    std::lock_guard<std::mutex> lock(gStandardMutex);
    gStandard.reset();
    // A write still scheduled finds the next store, or none; the next change schedules its own.
    gAutoSynchronizeDue.store(-1.0);
}

HostUserDefaults::HostUserDefaults(std::string path) : m_Path(std::move(path)) { Reload(); }

bool HostUserDefaults::Has(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Values.count(key) != 0;
}

std::optional<HostDefaultsValue> HostUserDefaults::Get(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return std::nullopt;
    return it->second;
}

int64_t HostUserDefaults::GetInteger(const std::string& key, int64_t fallback) const
{
    auto value = Get(key);
    if (!value)
        return fallback;
    if (auto* i = std::get_if<int64_t>(&*value))
        return *i;
    if (auto* d = std::get_if<double>(&*value))
        return SaturatingDoubleToInt64(*d);
    return fallback;
}

double HostUserDefaults::GetDouble(const std::string& key, double fallback) const
{
    auto value = Get(key);
    if (!value)
        return fallback;
    if (auto* d = std::get_if<double>(&*value))
        return *d;
    if (auto* i = std::get_if<int64_t>(&*value))
        return (double)*i;
    return fallback;
}

std::optional<std::string> HostUserDefaults::GetString(const std::string& key) const
{
    auto value = Get(key);
    if (!value)
        return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*value))
        return *s;
    return std::nullopt;
}

std::optional<std::vector<std::string>> HostUserDefaults::GetStringArray(const std::string& key) const
{
    auto value = Get(key);
    if (!value)
        return std::nullopt;
    if (auto* a = std::get_if<std::vector<std::string>>(&*value))
        return *a;
    return std::nullopt;
}

void HostUserDefaults::Changed()
{
    if (m_AutoSynchronize)
        ScheduleStandardSynchronize();
}

void HostUserDefaults::Set(const std::string& key, HostDefaultsValue value)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values[key] = std::move(value);
        m_Dirty = true;
    }
    Changed();
}

void HostUserDefaults::Remove(const std::string& key)
{
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        removed = m_Values.erase(key) != 0;
        m_Dirty |= removed;
    }
    if (removed)
        Changed();
}

void HostUserDefaults::RemoveAll()
{
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        removed = !m_Values.empty();
        m_Dirty |= removed;
        m_Values.clear();
    }
    if (removed)
        Changed();
}

std::vector<std::string> HostUserDefaults::Keys() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> keys;
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}

bool HostUserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Dirty)
        return true;
    std::ostringstream out;
    for (const auto& [key, value] : m_Values)
    {
        if (auto* i = std::get_if<int64_t>(&value))
            out << "i\t" << Escape(key) << '\t' << *i << '\n';
        else if (auto* d = std::get_if<double>(&value))
        {
            char text[64];
            CLocaleSnprintf(text, sizeof(text), "%.17g", *d);
            out << "d\t" << Escape(key) << '\t' << text << '\n';
        }
        else if (auto* s = std::get_if<std::string>(&value))
            out << "s\t" << Escape(key) << '\t' << Escape(*s) << '\n';
        else if (auto* a = std::get_if<std::vector<std::string>>(&value))
        {
            out << "a\t" << Escape(key);
            for (const std::string& item : *a)
                out << '\t' << Escape(item);
            out << '\n';
        }
    }
    const std::string text = out.str();
    const std::string temporary = m_Path + ".tmp";
    // A failed write (a full disk, a folder that cannot be written) leaves the file as it was; it is logged,
    // since the changes are not durable until a later write succeeds.
    auto failed = [&](int error)
    {
        HostLog("User defaults: \"%s\" could not be written (%s); the file keeps what it held before.", m_Path.c_str(),
                strerror(error));
        return false;
    };
    FILE* file = fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return failed(errno);
    errno = 0;
    const bool written =
        fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0 && fsync(fileno(file)) == 0;
    int error = errno;
    const bool closed = fclose(file) == 0;
    // The file this write replaces is kept as the earlier copy, unless it was read cut short: the copy then
    // holds what was read instead, and stays until a whole file replaces it.
    if (closed && written && m_KeepAsPrevious)
    {
        const std::string previous = PreviousPath();
        remove(previous.c_str());
        if (link(m_Path.c_str(), previous.c_str()) != 0 && errno != ENOENT)
            HostLog("User defaults: no earlier copy of \"%s\" could be kept (%s).", m_Path.c_str(), strerror(errno));
    }
    if (closed && written && rename(temporary.c_str(), m_Path.c_str()) == 0)
    {
        m_Dirty = false;
        m_KeepAsPrevious = true;
        return true;
    }
    if (error == 0)
        error = errno != 0 ? errno : EIO;
    remove(temporary.c_str());
    return failed(error);
}

namespace
{
std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every line the store writes ends in a line end, so text whose last line has none was cut short.
bool CutShort(const std::string& text) { return !text.empty() && text.back() != '\n'; }
}

void HostUserDefaults::Reload()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values.clear();
    m_Dirty = false;
    m_DamagedLines = 0;
    m_CutShort = false;
    m_ReadPrevious = false;
    m_KeepAsPrevious = true;
    std::string text = ReadWhole(m_Path).value_or(std::string());
    if (CutShort(text))
    {
        m_CutShort = true;
        m_KeepAsPrevious = false;
        std::optional<std::string> previous = ReadWhole(PreviousPath());
        if (previous && !previous->empty() && !CutShort(*previous))
        {
            // What was read is not what the file holds: the next write replaces the cut file.
            text = std::move(*previous);
            m_ReadPrevious = true;
            m_Dirty = true;
        }
        else
        {
            const size_t lastLineEnd = text.find_last_of('\n');
            text.erase(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
            ++m_DamagedLines;
        }
    }
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line))
    {
        // The writer escapes every CR, so one ending a line is a CR LF line end, not part of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (!SplitFields(line, fields) || fields.size() < 2 || fields[0].size() != 1)
        {
            ++m_DamagedLines;
            continue;
        }
        const std::string& key = fields[1];
        const char type = fields[0][0];
        if (type == 'a')
        {
            m_Values[key] = std::vector<std::string>(fields.begin() + 2, fields.end());
            continue;
        }
        if (fields.size() != 3)
        {
            ++m_DamagedLines;
            continue;
        }
        int64_t integer = 0;
        double real = 0.0;
        if (type == 'i' && ParseInteger(fields[2], integer))
            m_Values[key] = integer;
        else if (type == 'd' && ParseDouble(fields[2], real))
            m_Values[key] = real;
        else if (type == 's')
            m_Values[key] = fields[2];
        else
            ++m_DamagedLines;
    }
}

int HostUserDefaults::DamagedLineCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_DamagedLines;
}

bool HostUserDefaults::WasCutShort() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_CutShort;
}

bool HostUserDefaults::ReadFromPrevious() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReadPrevious;
}
