// The clocks and the time-zone rules of a year, from the OS layer.
#include <string>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/os/Time.h"

namespace zentu::icalls::mscorlib::System
{

// Fills two managed arrays that the caller gets through the out pointers: four Int64 values and
// two strings for the year. Both arrays exist before the OS layer is asked, so a false result
// still leaves them set, with zeros and null entries.
bool TimeZoneData::Get(int32_t year, vm::ManagedArray** data, vm::ManagedArray** names)
{
    if (!data)
        RaiseArgumentNull("data");
    if (!names)
        RaiseArgumentNull("names");
    *data = vm::ZentuArrayNewFromElementClass(vm::ZentuClassFromName(nullptr, "System", "Int64"), 4);
    *names = vm::ZentuArrayNewFromElementClass(vm::ZentuClassFromName(nullptr, "System", "String"), 2);
    int64_t values[4] = {};
    std::string texts[2];
    if (!os::ZentuOsTimeZoneData(year, values, texts))
        return false;
    auto* out = static_cast<int64_t*>(vm::ZentuArrayGetElementAddress(*data, sizeof(int64_t), 0));
    for (int i = 0; i < 4; ++i)
        out[i] = values[i];
    for (int i = 0; i < 2; ++i)
    {
        vm::ManagedString* text = vm::ZentuStringNewUtf8(texts[i].data(), static_cast<int32_t>(texts[i].size()));
        // The element address is taken again for each string, after that string has been
        // allocated, and i then steps by whole pointers.
        static_cast<vm::ManagedString**>(vm::ZentuArrayGetElementAddress(*names, sizeof(void*), 0))[i] = text;
    }
    return true;
}

int64_t DateTime::NowTicks() { return os::ZentuOsUtcTicks(); }

int64_t DateTime::ClockTicks() { return os::ZentuOsTimeNow(); }

} // namespace zentu::icalls::mscorlib::System
