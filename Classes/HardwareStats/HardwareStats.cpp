// The hardware statistics report: the facts, the form, its hash and the one download that sends it.
#include "Classes/HardwareStats/HardwareStats.h"

#include <cstdio>
#include <cstring>

#include "Classes/DeviceHelpers.h"
#include "Runtime/Core/CommandLine.h"
#include "Runtime/Core/PreferenceStore.h"
#include "Runtime/Network/WWW.h"

namespace
{
constexpr const char kEngineVersion[] = "4.7.0f1";
std::string gEndpoint;
// The text agreed with the endpoint; a setting so that an application can agree on its own.
std::string gSalt = "VornaHardwareStatsSalt-01.00";

std::string Decimal(int32_t value) { return std::to_string(value); }
} // namespace

void SetHardwareStatsEndpoint(const std::string& baseURL) { gEndpoint = baseURL; }
const std::string& GetHardwareStatsEndpoint() { return gEndpoint; }
void SetHardwareStatsSalt(const std::string& salt) { gSalt = salt; }
const std::string& GetHardwareStatsSalt() { return gSalt; }

std::string EscapeFormValue(const std::string& value)
{
    static const char kEscaped[] = "@&;:<>=?\"'/\\!#%+";
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value)
    {
        if (c == ' ')
            out += '+';
        else if (c < 0x20 || c > 0x7E || strchr(kEscaped, c) != nullptr)
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += (char)c;
    }
    return out;
}

std::string CleanGraphicsVersion(const std::string& version, const std::string& driver)
{
    const size_t found = version.find(driver);
    if (found == std::string::npos || found < 2)
        return version;
    std::string cleaned = version;
    cleaned.erase(found - 1, driver.size() + 1);
    return cleaned;
}

int32_t HardwareStatsFlags(const HardwareStatsFacts& facts)
{
    uint32_t flags = facts.buildSettingsLoaded ? 2u : 0u;
    flags |= 0x000000C0u | 0x00000800u;
    if (facts.supportsDepthRenderTexture)
        flags |= 0x01000000u;
    if (facts.supportsShadowMapRenderTexture)
        flags |= 0x02000000u;
    flags |= 0xC0000000u;
    return (int32_t)flags;
}

std::string HardwareStatsHash(const std::string& salt, const HardwareStatsFacts& facts)
{
    const std::string text = salt + facts.uuid + facts.os + facts.cpu + facts.gfxName + facts.gfxVendor +
                             CleanGraphicsVersion(facts.gfxVersion, facts.gfxDriver);
    uint8_t digest[16];
    MD5Digest(text.data(), text.size(), digest);
    char hex[33];
    for (int i = 0; i < 16; ++i)
        snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 32);
}

std::string BuildHardwareStatsForm(const HardwareStatsFacts& facts, const std::string& salt)
{
    char screen[32];
    snprintf(screen, sizeof screen, "%u x %u", facts.screenWidth, facts.screenHeight);
    std::string form;
    form += "os=" + EscapeFormValue(facts.os);
    form += "&cpu=" + EscapeFormValue(facts.cpu);
    form += "&gfxname=" + EscapeFormValue(facts.gfxName);
    form += "&gfxvendor=" + EscapeFormValue(facts.gfxVendor);
    form += "&gfxversion=" + EscapeFormValue(CleanGraphicsVersion(facts.gfxVersion, facts.gfxDriver));
    form += "&gfxdriver=" + EscapeFormValue(facts.gfxDriver);
    form += "&cpucount=" + Decimal(facts.cpuCount);
    form += "&ram=" + Decimal(facts.ramMB);
    form += "&vram=" + Decimal((int32_t)facts.vramMB);
    form += "&screen=" + EscapeFormValue(screen);
    form += "&platform=8";
    form += "&flags=" + Decimal(HardwareStatsFlags(facts));
    form += "&hash=" + HardwareStatsHash(salt, facts);
    form += "&appId=" + EscapeFormValue(facts.appId);
    // These four go unescaped; each is still escaped here, so a text from the device cannot add or change
    // a form field (a UUID, a model name and version texts are unchanged by the escape).
    form += "&uuid=" + EscapeFormValue(facts.uuid);
    form += "&model=" + EscapeFormValue(facts.model);
    form += std::string("&vorna=") + kEngineVersion;
    form += "&build=" + EscapeFormValue(facts.build);
    return form;
}

void SendHardwareStats(WWW** request, const HardwareStatsFacts& facts, bool enabled)
{
    if (!IsInteractiveRun() || !enabled || GetPreferenceString("StatsDone", "no") == "yes")
        return;
    // Nothing leaves the device unless the application names an endpoint.
    if (gEndpoint.empty())
        return;
    SetPreferenceString("StatsDone", "yes");
    const std::string url = gEndpoint.back() == '/' ? gEndpoint + "HWStats.cgi" : gEndpoint + "/HWStats.cgi";
    const std::string body = BuildHardwareStatsForm(facts, gSalt);
    const WWWHeaders headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    *request = WWW::Create(url.c_str(), body.data(), (int32_t)body.size(), headers, false, 0, 0);
}

void ReleaseHardwareStatsRequest(WWW** request)
{
    if (*request == nullptr)
        return;
    (*request)->Release();
    *request = nullptr;
}
