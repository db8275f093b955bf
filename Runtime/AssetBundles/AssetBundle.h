// AssetBundle (ClassID 142): the table of contents of a bundle read from a web archive, its loading,
// compatibility check, asset look-up by path name and unloading.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class WebArchiveStream;

struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;
    static std::string GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;
    static std::string GetTypeString() { return "AssetBundleScriptInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(className, "className");
        transfer.Align();
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Align();
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Align();
        transfer.Transfer(hash, "hash");
    }
};

// The contained files of a bundle read from the download cache.
struct CachedBundleFiles
{
    int32_t version = 0;
    std::vector<std::string> fileNames;
};

class AssetBundle : public NamedObject
{
public:
    static constexpr int kClassID = 142;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;
    int VirtualGetClassID() const override { return kClassID; }
    // The unused-asset collector keeps the bundle but does not follow its references.
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // Keys ordered byte-wise (unsigned), equal keys in file order.
    using Container = std::multimap<std::string, AssetInfo>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    static AssetBundle* LoadFromWebArchive(WebArchiveStream* stream, const std::string& sourceName, bool check);
    static AssetBundle* FindOrCreateBundleObject(const std::string& sourceName, const std::string& firstFile,
                                                 WebArchiveStream* stream, bool check);
    static bool CheckCompatibility(AssetBundle& bundle, const std::string& sourceName, std::string& error);

    // The first asset under the lower-cased name that is of the class (or a game object with such a
    // component, which is then returned). The engine's type filter is a ClassID here; the script API's
    // managed type maps onto it.
    Object* LoadAsset(const std::string& name, int classID);
    Range GetPathRange(const std::string& name) const;
    void CollectAssets(Range range, int classID, std::vector<Object*>& out, bool firstOnly);
    void PreloadAssetInfo(const AssetInfo& info);

    uint32_t m_RuntimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    AssetInfo m_MainAsset;
    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    // Counted reference; released by the destructor. Not serialized.
    WebArchiveStream* m_ArchiveStream = nullptr;
    std::unique_ptr<CachedBundleFiles> m_CachedFiles;
};

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
void UnloadFileObjects(const std::string& fileName);

void RegisterClass_AssetBundle();

// The message the engine's object destruction gives for an AssetBundle.
inline constexpr const char* kAssetBundleDestroyRefusal =
    "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.";
