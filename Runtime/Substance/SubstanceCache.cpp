// The generated-output cache: materials with loading behaviour 4 or 5 keep their outputs in a folder of the
// download cache named after their hash, one "<package output id>.cache" file per output (the 16-byte kit
// texture record, the Int32 byte count n, the pixels). Worker thread. Files are outside input: a record is
// taken only when its size, format and mips are possible for this device and n is exactly their byte count.
//
// Rules kept: cache files are outside input: a file larger than a full chain at the device's texture limit is not
// read, and a record is taken only when its size is within the limit, its mips are possible for its size and its
// byte count is exactly that chain's and the file's rest. Cache files are not marked as excluded from backup.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
bool UsesCache(const ProceduralMaterial* material)
{
    const int behaviour = material->GetLoadingBehavior();
    return (behaviour == 4 || behaviour == 5) && (material->GetFlags() & ProceduralMaterial::kInputChangedByScript) == 0;
}

std::string FolderName(const ProceduralMaterial* material)
{
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += std::to_string(unsigned(material->GetHash()[i]));
    return name;
}

std::string FileName(const ProceduralTexture* texture) { return std::to_string(texture->GetPackageOutputID()) + ".cache"; }

int FullChain(int width, int height)
{
    int levels = 1;
    while (width > 1 || height > 1)
    {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

// Bytes of the chain, 0 when the description is impossible.
uint64_t ChainBytes(int width, int height, int mips)
{
    if (width <= 0 || height <= 0 || mips < 0 || mips > FullChain(width, height))
        return 0;
    if (mips == 0)
        mips = FullChain(width, height);
    uint64_t total = 0;
    for (int level = 0; level < mips; ++level)
        total += uint64_t(std::max(1, width >> level)) * uint64_t(std::max(1, height >> level)) * 4;
    return total;
}

bool ReadOne(const std::string& path, SubstanceTexture& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // Never more than a full chain at the device's limit and the header.
    const int limit = std::max(1, gGraphicsCaps.maxTextureSize);
    const uint64_t largest = ChainBytes(limit, limit, 0) + 20;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    bool ok = true;
    while (ok && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        bytes.insert(bytes.end(), chunk, chunk + got);
        ok = bytes.size() <= largest;
    }
    std::fclose(file);
    SubstanceTexture record{};
    size_t pixelBytes = 0;
    if (!ok || !ParseCachedOutput(bytes.data(), bytes.size(), limit, record, pixelBytes))
        return false;
    void* pixels = SubstanceAllocate(pixelBytes, 16);
    if (pixels == nullptr)
        return false;
    std::memcpy(pixels, bytes.data() + 20, pixelBytes);
    record.buffer = pixels;
    out = record;
    return true;
}

bool WriteOne(const std::string& path, const ProceduralTexture* texture, const SubstanceTexture& record, DownloadCache& cache)
{
    if (FILE* existing = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(existing);
        if (texture->GetUploadState() == ProceduralTexture::kUploadStoredData ||
            texture->GetUploadState() == ProceduralTexture::kUploadGenerated)
            return true;
    }
    const uint64_t n = ChainBytes(record.level0Width, record.level0Height, record.mipmapCount);
    if (n == 0 || n > INT32_MAX || record.buffer == nullptr || !cache.MakeRoom(n + 20))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    SubstanceTexture stored = record;
    stored.buffer = nullptr;
    const int32_t count = int32_t(n);
    bool ok = std::fwrite(&stored, sizeof(stored), 1, file) == 1 && std::fwrite(&count, 4, 1, file) == 1 &&
              std::fwrite(record.buffer, size_t(n), 1, file) == 1;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

DownloadCache* CurrentCache()
{
    DownloadCacheManager& manager = DownloadCacheManager::Get();
    return manager.IsReady() ? manager.GetCurrentCache() : nullptr;
}
} // namespace

bool ParseCachedOutput(const uint8_t* bytes, size_t size, int maxTextureSize, SubstanceTexture& record,
                       size_t& pixelBytes)
{
    record = SubstanceTexture{};
    pixelBytes = 0;
    if (bytes == nullptr || size < 20)
        return false;
    SubstanceTexture stored;
    int32_t n;
    std::memcpy(&stored, bytes, sizeof(stored));
    std::memcpy(&n, bytes + 16, 4);
    stored.buffer = nullptr;
    const int limit = std::max(1, maxTextureSize);
    if ((stored.pixelFormat != kSubstancePixelRGBA8 && stored.pixelFormat != kSubstancePixelRGBA8ToCompress) ||
        stored.level0Width > limit || stored.level0Height > limit || n <= 0 ||
        uint64_t(n) != ChainBytes(stored.level0Width, stored.level0Height, stored.mipmapCount) ||
        size - 20 != size_t(n))
        return false;
    record = stored;
    pixelBytes = size_t(n);
    return true;
}

bool ReadCachedOutputs(ProceduralMaterial* material, std::set<uint32_t>& cached)
{
    if (!UsesCache(material))
        return false;
    DownloadCache* cache = CurrentCache();
    if (cache == nullptr)
        return false;
    const std::string folder = cache->GetPath(FolderName(material), true);
    if (folder.empty())
        return false;
    int64_t time = 0;
    std::vector<std::string> names;
    if (!ReadEntryInfo(folder, time, &names) || names.empty())
        return false;
    SubstanceRequest* request = GetSubstanceSystemInstance() != nullptr ? GetSubstanceSystemInstance()->GetCurrentRequest() : nullptr;
    std::map<ProceduralTexture*, SubstanceTexture> local;
    bool all = true;
    for (ProceduralTexture* texture : material->GetTextures())
    {
        const std::string name = FileName(texture);
        SubstanceTexture record{};
        if (ReadOne(folder + "/" + name, record))
        {
            local[texture] = record;
            cached.insert(texture->GetPackageOutputID());
            continue;
        }
        std::remove((folder + "/" + name).c_str());
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
        all = false;
    }
    if (request != nullptr)
    {
        for (auto& entry : request->outputs)
            SubstanceFree(entry.second.buffer);
        request->outputs = std::move(local);
    }
    else
        for (auto& entry : local)
            SubstanceFree(entry.second.buffer);
    if (names.empty())
    {
        std::remove((folder + "/__info").c_str());
        std::remove(folder.c_str());
        cache->RemoveEntry(folder);
        return false;
    }
    const int64_t now = GetCacheTimeNow();
    WriteEntryInfo(folder, names, now);
    cache->Touch(folder, now);
    return all;
}

void WriteCachedOutputs(ProceduralMaterial* material, SubstanceRequest* request, const std::set<uint32_t>& cached)
{
    if (!UsesCache(material) || (material->GetFlags() & ProceduralMaterial::kCacheWritten) != 0 || request == nullptr)
        return;
    DownloadCache* cache = CurrentCache();
    if (cache == nullptr)
        return;
    const std::string folder = cache->GetPath(FolderName(material), true);
    if (folder.empty())
        return;
    int64_t time = 0;
    std::vector<std::string> names;
    ReadEntryInfo(folder, time, &names);
    for (const auto& entry : request->outputs)
    {
        ProceduralTexture* texture = entry.first;
        if (cached.count(texture->GetPackageOutputID()) != 0)
            continue;
        const std::string name = FileName(texture);
        if (WriteOne(folder + "/" + name, texture, entry.second, *cache))
        {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        else
        {
            std::remove((folder + "/" + name).c_str());
            names.erase(std::remove(names.begin(), names.end(), name), names.end());
        }
    }
    if (names.empty())
    {
        std::remove((folder + "/__info").c_str());
        std::remove(folder.c_str());
        return;
    }
    WriteEntryInfo(folder, names, GetCacheTimeNow());
    cache->AddEntry(folder, GetFolderSize(folder));
    material->AddFlags(ProceduralMaterial::kCacheWritten);
}
