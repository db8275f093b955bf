// The interned-name map of shader properties and the sequential counter of names with no built-in value.
//
// Rules kept: the interned-name map has a lock, so a render thread creating GPU programs may intern names too.
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
// A name becomes a handle by a lookup in one map, then among the device's built-in names, and
// otherwise by taking the next free number; text and hash queries walk the same map the other way.
// Each access to the map holds the mutex. The order given here also decides which name a hash
// search ends on.
struct NameLess
{
    bool operator()(const std::string& a, const std::string& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
};
typedef std::map<std::string, int32_t, NameLess> NameMap;

// The map and counter are guarded so that GPU program creation on a render thread may intern names too.
std::mutex gNameMutex;
NameMap* gNames = nullptr;
int32_t gNextUserIndex = 0; // never reset

const char kNonInit[] = "<noninit>";

int32_t BuiltinHandle(const char* name)
{
    int index = 0;
    switch (FindBuiltinShaderName(name, &index))
    {
    case kBuiltinNameVector:
        return MakeBuiltinPropertyId(kShaderPropKindVector, index);
    case kBuiltinNameMatrix:
        return MakeBuiltinPropertyId(kShaderPropKindMatrix, index);
    case kBuiltinNameTexture:
        return MakeBuiltinPropertyId(kShaderPropKindTexture, index);
    default:
        return -1;
    }
}

// Bitwise CRC-32, low bit first: the mask 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const unsigned char* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

// Built-in handles go into the map too, so the built-in names are searched only for a name the map
// lacks. One lock spans lookup and insertion; otherwise two threads could give the same new name
// two numbers.
int32_t InternShaderPropertyName(const char* name)
{
    if (name == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(gNameMutex);
    if (gNames == nullptr)
        gNames = new NameMap();
    auto it = gNames->find(name);
    if (it != gNames->end())
        return it->second;
    int32_t handle = BuiltinHandle(name);
    if (handle == -1)
        handle = gNextUserIndex++;
    gNames->emplace(name, handle);
    return handle;
}

const char* GetShaderPropertyNameText(int32_t handle)
{
    if (handle == -1)
        return kNonInit;
    const char* builtin = nullptr;
    switch (GetPropertyIdKind(handle))
    {
    case kShaderPropKindVector:
        builtin = GetBuiltinShaderVectorName(GetPropertyIdIndex(handle));
        break;
    case kShaderPropKindMatrix:
        builtin = GetBuiltinShaderMatrixName(GetPropertyIdIndex(handle));
        break;
    case kShaderPropKindTexture:
        builtin = GetBuiltinShaderTextureName(GetPropertyIdIndex(handle));
        break;
    default:
    {
        std::lock_guard<std::mutex> lock(gNameMutex);
        // A linear search, since the map is keyed by name. The text returned belongs to the map's
        // key, which stays in place while other names are added.
        if (gNames != nullptr)
            for (const auto& entry : *gNames)
                if (entry.second == handle)
                    return entry.first.c_str();
        return kNonInit;
    }
    }
    // A built-in handle outside its table was never handed out.
    return builtin != nullptr ? builtin : kNonInit;
}

void FastPropertyName::Init(const char* name)
{
    if (name != nullptr)
        index = InternShaderPropertyName(name);
}

const char* FastPropertyName::GetName() const { return GetShaderPropertyNameText(index); }

uint32_t PropertyNameHash(const char* name)
{
    return Crc32(reinterpret_cast<const unsigned char*>(name), std::strlen(name)) & 0x0FFFFFFFu;
}

int32_t FindFastPropertyNameByHash(uint32_t hash)
{
    std::lock_guard<std::mutex> lock(gNameMutex);
    if (gNames == nullptr)
        return -1;
    int32_t found = -1;
    // No early exit: when two names share the 28-bit hash, the later one wins.
    for (const auto& entry : *gNames)
        if (PropertyNameHash(entry.first.c_str()) == hash)
            found = entry.second;
    return found;
}

void CleanupFastPropertyNames()
{
    {
        // The block ends the lock before the built-in lists are freed, so that call runs without
        // the mutex.
        std::lock_guard<std::mutex> lock(gNameMutex);
        delete gNames;
        gNames = nullptr;
    }
    CleanupBuiltinShaderNames();
}
