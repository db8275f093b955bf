// Environment queries: the line end, clocks, folders, variables and the OS release.
#include <string>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/os/Environment.h"
#include "libzentu/os/Time.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/RuntimeSettings.h"

namespace zentu::icalls::mscorlib::System
{

namespace
{

vm::ManagedString* NewString(const std::string& text)
{
    // The length is passed explicitly, so the text does not depend on a terminating zero.
    return vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

vm::ManagedString* EnvironmentInfo::NewLine() { return vm::ZentuStringNewFromCString("\n"); }

bool EnvironmentInfo::SocketSecurityEnabled() { return false; }

// The cast keeps the low 32 bits as a signed number: a count of 2147483648 comes out as
// -2147483648.
int32_t EnvironmentInfo::TickCount() { return static_cast<int32_t>(os::ZentuOsDeviceTickCount()); }

// The folder number is ignored; callers get an empty string, not null.
vm::ManagedString* EnvironmentInfo::WindowsFolderPath(int32_t) { return vm::ZentuStringNewFromCString(""); }

vm::ManagedString* EnvironmentInfo::HomeDirectory() { return NewString(os::ZentuOsHomeDirectory()); }

vm::ManagedString* EnvironmentInfo::MachineConfigPath()
{
    const char* version = vm::ZentuGetFrameworkVersion();
    // An empty version falls back to 2.0, so a config directory of /etc gives
    // /etc/mono/2.0/machine.config. The version pointer itself must not be null, as it is
    // dereferenced untested.
    return NewString(vm::ZentuGetConfigDir() + "/mono/" + (*version ? version : "2.0") + "/machine.config");
}

vm::ManagedString* EnvironmentInfo::GetVariable(vm::ManagedString* name)
{
    if (!name)
        return nullptr;
    const std::string value = os::ZentuOsGetEnv(utils::ZentuUtf16ToUtf8(name->chars, name->length));
    // A variable that is set but empty looks the same as one that is not set: both give null.
    return value.empty() ? nullptr : NewString(value);
}

vm::ManagedString* EnvironmentInfo::OSVersionText() { return NewString(os::ZentuOsVersion()); }

int32_t EnvironmentInfo::Platform() { return 4; }

} // namespace zentu::icalls::mscorlib::System
