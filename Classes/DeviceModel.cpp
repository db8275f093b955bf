// Device model queries and their tables.
#include "Classes/DeviceModel.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nettle/md5.h>

#include "Classes/EngineInterfaces.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/View.h"

namespace
{
bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// The number after a prefix ("iPad4,7" after "iPad4," -> 7); -1 when none follows.
int Minor(const char* text, const char* prefix)
{
    const char* digits = text + strlen(prefix);
    if (*digits < '0' || *digits > '9')
        return -1;
    return atoi(digits);
}

std::string MachineNameText() { return HostGetMachineName(); }
}

int DeviceGenerationFromMachineName(const char* name)
{
    if (name == nullptr)
        return 0;
    if (strcmp(name, "iPhone2,1") == 0)
        return 3;
    if (StartsWith(name, "iPhone3,"))
        return 8;
    if (StartsWith(name, "iPhone4,"))
        return 11;
    if (StartsWith(name, "iPhone5,"))
        return Minor(name, "iPhone5,") < 3 ? 13 : 17;
    if (StartsWith(name, "iPhone6,"))
        return 18;
    if (StartsWith(name, "iPhone7,2"))
        return 21;
    if (StartsWith(name, "iPhone7,1"))
        return 22;
    if (StartsWith(name, "iPhone8,1"))
        return 25;
    if (StartsWith(name, "iPhone8,2"))
        return 26;
    if (strcmp(name, "iPod1,1") == 0)
        return 4;
    if (strcmp(name, "iPod2,1") == 0)
        return 5;
    if (strcmp(name, "iPod3,1") == 0)
        return 6;
    if (strcmp(name, "iPod4,1") == 0)
        return 9;
    if (StartsWith(name, "iPod5,"))
        return 14;
    if (strcmp(name, "iPad1,1") == 0)
        return 7;
    if (StartsWith(name, "iPad2,"))
        return Minor(name, "iPad2,") < 5 ? 10 : 15;
    if (StartsWith(name, "iPad3,"))
        return Minor(name, "iPad3,") < 4 ? 12 : 16;
    if (StartsWith(name, "iPad4,"))
    {
        const int minor = Minor(name, "iPad4,");
        return minor < 4 ? 19 : (minor >= 7 ? 23 : 20);
    }
    if (StartsWith(name, "iPad5,") && Minor(name, "iPad5,") >= 3)
        return 24;
    if (StartsWith(name, "iPad6,"))
    {
        const int minor = Minor(name, "iPad6,");
        if (minor == 7 || minor == 8)
            return 27;
        if (minor == 3 || minor == 4)
            return 28;
    }
    if (StartsWith(name, "iPhone"))
        return 10001;
    if (StartsWith(name, "iPad"))
        return 10002;
    if (StartsWith(name, "iPod"))
        return 10003;
    return 0;
}

float DeviceDPIForGeneration(int code)
{
    if ((code >= 1 && code <= 6) || code == 15)
        return 163.0f;
    if (code == 7 || code == 10)
        return 132.0f;
    if (code == 12 || code == 16 || code == 19 || code == 24 || code == 27 || code == 10002)
        return 264.0f;
    if (code == 22 || code == 26)
        return 401.0f;
    if ((code >= 1 && code <= 28) || code == 10001 || code == 10003)
        return 326.0f;
    return -1.0f;
}

const char* ShellMachineName()
{
    static const std::string name = MachineNameText();
    return name.c_str();
}

int ShellDeviceGeneration()
{
    static const int generation = DeviceGenerationFromMachineName(ShellMachineName());
    return generation;
}

float ShellDeviceDPI()
{
    // -1 is not remembered: it is asked again next time.
    static float dpi = -1.0f;
    if (dpi < 0.0f)
        dpi = DeviceDPIForGeneration(ShellDeviceGeneration());
    return dpi;
}

const char* ShellVendorIdentifier()
{
    // Stable per machine and bundle, derived from the machine id, never the id itself.
    static const std::string identifier = []
    {
        std::ifstream in("/etc/machine-id");
        std::string machineId;
        if (!std::getline(in, machineId) || machineId.empty())
            return std::string();
        const std::string seed = machineId + "/vendor/com.vorna";
        uint8_t digest[MD5_DIGEST_SIZE];
        md5_ctx context;
        md5_init(&context);
        md5_update(&context, seed.size(), (const uint8_t*)seed.data());
        md5_digest(&context, sizeof(digest), digest);
        char text[40];
        snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", digest[0],
                 digest[1], digest[2], digest[3], digest[4], digest[5], digest[6], digest[7], digest[8], digest[9],
                 digest[10], digest[11], digest[12], digest[13], digest[14], digest[15]);
        return std::string(text);
    }();
    return identifier.empty() ? nullptr : identifier.c_str();
}

const char* ShellSystemName()
{
    static const std::string name = HostGetSystemName();
    return name.c_str();
}

const char* ShellSystemVersion()
{
    static const std::string version = HostGetSystemVersion();
    return version.c_str();
}

std::optional<std::string> ShellDeviceProperty(const char* selector)
{
    if (selector == nullptr)
        return std::nullopt;
    if (strcmp(selector, "systemName") == 0)
        return std::string(ShellSystemName());
    if (strcmp(selector, "systemVersion") == 0)
        return std::string(ShellSystemVersion());
    if (strcmp(selector, "model") == 0 || strcmp(selector, "localizedModel") == 0 || strcmp(selector, "name") == 0)
        return std::string(ShellMachineName());
    return std::nullopt;
}

void TargetResolutionFor(int setting, int generation, int screenWidth, int screenHeight, int* width, int* height)
{
    float scale = 1.0f;
    switch (setting)
    {
    case 3:
        scale = generation == 8 ? 0.6f : (generation == 7 ? 0.5f : 0.75f);
        break;
    case 4:
        scale = generation == 8 ? 0.8f : (generation == 7 ? 0.75f : 1.0f);
        break;
    case 5:
        *width = 320;
        *height = 480;
        return;
    case 6:
        *width = 640;
        *height = 960;
        return;
    case 7:
        *width = 768;
        *height = 1024;
        return;
    default:
        break;
    }
    *width = (int)((float)screenWidth * scale);
    *height = (int)((float)screenHeight * scale);
}

void MainDisplayScreenSize(int* width, int* height)
{
    // The main display's screen size is the main screen's current mode: its bounds in pixels.
    const HostSize size = HostScreen::Main().PixelSize();
    *width = (int)size.width;
    *height = (int)size.height;
}

void ShellTargetResolution(int* width, int* height)
{
    int screenWidth = 0, screenHeight = 0;
    MainDisplayScreenSize(&screenWidth, &screenHeight);
    TargetResolutionFor(GetShellPlayerSettings().targetResolution, ShellDeviceGeneration(), screenWidth, screenHeight,
                        width, height);
}
