// The capabilities record, its derived flag and the extension query.
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>
#include <unistd.h>

GraphicsCaps gGraphicsCaps;

namespace
{
std::string gExtensions;
bool gHaveExtensions = false;
} // namespace

GraphicsCaps::GraphicsCaps()
{
    // Both format tables are filled here because an array of bool without an initialiser would
    // hold indeterminate values until a back end wrote every entry.
    for (int i = 0; i < kCapsTextureFormatCount; ++i)
        supportsTextureFormat[i] = i <= 14;
    for (int i = 0; i < kCapsRenderTextureFormatCount; ++i)
        supportsRenderTextureFormat[i] = i == 7 || i == 9;
}

void GraphicsCaps::SharedCapsPostInit(int systemMemoryMB)
{
    // The flag is computed once from the fields as they stand, so a back end fills them first.
    // Unknown memory (0) passes, 449 MB fails and 450 MB passes.
    hasPrePassRenderLoop = shaderLevel >= 30 && hasRenderToTexture && supportsRenderTextureFormat[1] &&
                           hasPackedDepthSurface && hasPackedDepthStencilBuffer &&
                           (systemMemoryMB == 0 || systemMemoryMB >= 450);
}

void GraphicsCaps::SharedCapsPostInit() { SharedCapsPostInit(GetSystemMemoryMB()); }

int GetSystemMemoryMB()
{
    static const int memory = []
    {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        // The product is taken in 64 bits before the shift: 1048576 pages of 4096 bytes are 2^32
        // bytes, which gives 4096 MB.
        return int((static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)) >> 20);
    }();
    return memory;
}

bool IsExtensionInString(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer token does not end the search: looking for "ab" in "abc ab", the first
    // hit is followed by c, the second matches.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        const bool starts = at == extensions || at[-1] == ' ';
        // Clearing bit 0x20 turns a blank into 0, so one test accepts both a blank and the
        // terminator.
        const char after = at[length];
        if (starts && (after & ~0x20) == 0)
            return true;
    }
    return false;
}

void SetGLExtensionString(const char* extensions)
{
    gHaveExtensions = extensions != nullptr;
    gExtensions = extensions != nullptr ? extensions : "";
}

bool IsGLExtensionSupported(const char* name)
{
    return gHaveExtensions && IsExtensionInString(gExtensions.c_str(), name);
}
