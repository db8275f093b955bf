// Resource images beside a serialized file.
//
// Rules kept: a resource-image array whose amount and offset reach outside the image is refused with the "couldn't
// be loaded" message instead of being copied; an image whose whole-file read failed is zero-filled.
#include "Runtime/Serialize/ResourceImage.h"

#include <cstring>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

ResourceImage::ResourceImage(const std::string& path, uint32_t flags)
{
    const int64_t size = FileSizeAtPath(path);
    m_Size = size < 0 ? 0 : static_cast<uint32_t>(size);
    if (flags & kResourceImagePathOnly)
    {
        m_Path = path;
        return;
    }
    m_Data =
        static_cast<uint8_t*>(AllocateMemory(m_Size == 0 ? 1 : m_Size, 16, VORNA_MEMLABEL(Resource), 0, "", __LINE__));
    std::memset(m_Data, 0, m_Size == 0 ? 1 : m_Size);
    if (!ReadFileBytes(path, m_Data, m_Size))
    {
        ErrorString("Resource image couldn't be loaded completely");
        // Arrays taken from a failed image read zeros rather than whatever a short read left behind.
        std::memset(m_Data, 0, m_Size == 0 ? 1 : m_Size);
    }
}

ResourceImage::~ResourceImage()
{
    if (m_Data != nullptr)
        FreeMemory(m_Data, VORNA_MEMLABEL(Resource));
}

void LoadResourceImageGroup(const std::string& serializedFilePath, ResourceImageGroup& group)
{
    static const char* const kExtensions[kResourceImageCount] = {"resG", "res", "resS"};
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const std::string path = serializedFilePath + "." + kExtensions[i];
        if (!FileExists(path))
            continue;
        group.resourceImages[i] =
            new ResourceImage(path, i == kStreamingResourceImage ? kResourceImagePathOnly : kResourceImageLoadWhole);
    }
}

void ReleaseResourceImageGroup(ResourceImageGroup& group)
{
    for (ResourceImage*& image : group.resourceImages)
    {
        delete image;
        image = nullptr;
    }
}
