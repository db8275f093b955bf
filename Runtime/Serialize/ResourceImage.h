// Resource images: companion files beside a serialized file whose bytes arrays may live in. Two are
// loaded whole into memory; the streamed one keeps only its path.
#pragma once

#include <cstdint>
#include <string>

enum ActiveResourceImage : int
{
    kResourceImageNotSupported = -1,
    kGPUResourceImage = 0,       // path + ".resG", in memory
    kResourceImage = 1,          // path + ".res", in memory
    kStreamingResourceImage = 2, // path + ".resS", path only
    kResourceImageCount = 3,
};

enum ResourceImageFlags : uint32_t
{
    kResourceImageLoadWhole = 0,
    kResourceImagePathOnly = 1,
};

class ResourceImage
{
public:
    // Flag bit 0 keeps only the path. Otherwise the whole file is read into a 16-byte aligned buffer;
    // a failed read logs "Resource image couldn't be loaded completely" and leaves the buffer zero-filled.
    ResourceImage(const std::string& path, uint32_t flags);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // Null for a path-only image.
    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    // Set only for a path-only image.
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr; // owned
    uint32_t m_Size = 0;
    std::string m_Path;
};

// Three slots (resG, res, resS), each null or an image; the opener owns the images.
struct ResourceImageGroup
{
    ResourceImage* resourceImages[kResourceImageCount] = {nullptr, nullptr, nullptr};
};

// Where a streamed block lies in the path-only image.
struct StreamedResource
{
    uint64_t offset = 0;
    uint64_t size = 0;
    std::string path;
};

// Looks for the three companions of a serialized file; a missing one leaves its slot null and logs nothing.
void LoadResourceImageGroup(const std::string& serializedFilePath, ResourceImageGroup& group);
// Deletes the group's images and clears the slots.
void ReleaseResourceImageGroup(ResourceImageGroup& group);
