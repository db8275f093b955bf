// Asset bundles loaded from writer-made web archives: validity, look-up, compatibility and unloading.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/CachedWebArchiveLoad.h"
#include "Platform/Host/Folders.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/WebArchive/FileStream.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/TemporaryPath.h"
#include "tests/support/ClassRegistryBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace
{
// "TextAsset" (49): a named asset with one value.
class BundleTestAsset : public NamedObject
{
public:
    // The ID and the registered name "TextAsset" belong together: the class hash test expects that
    // name in the log for this ID.
    static constexpr int kClassID = 49;
    BundleTestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class T>
    void Transfer(T& transfer)
    {
        // The base writes the name before the value, and AssetBytes lays its bytes out in that
        // same order. A change of order here needs the same change there.
        NamedObject::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
    }
    int32_t m_Value = 0;
};
VORNA_IMPLEMENT_OBJECT_TRANSFERS(BundleTestAsset)

void RegisterTestClasses()
{
    // Registration runs in ClassID order: the base's record first, or the test asset derives from nothing
    // (and no lookup by type, the tests' clean-up among them, finds it).
    if (GetClassRecord(NamedObject::kClassID) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(BundleTestAsset::kClassID, NamedObject::kClassID, "TextAsset", sizeof(BundleTestAsset),
                    ProduceObject<BundleTestAsset>, false);
    // The scripting bridge's script asset and mono manager, over the test's text asset.
    ::RegisterClass(MonoScript::kClassID, BundleTestAsset::kClassID, "MonoScript", sizeof(MonoScript),
                    ProduceObject<MonoScript>, false);
    ::RegisterClass(MonoManager::kClassID, 6, "MonoManager", sizeof(MonoManager), ProduceObject<MonoManager>, false);
}

// The mono manager lists one script of that class with that properties hash (the runtime is not started: the
// manager is data only).
void LoadScript(const char* className, const char* nameSpace, const char* assemblyName, uint32_t hash)
{
    // No variable outside keeps the manager; the compatibility test finds it again through
    // GetMonoManagerPtr and deletes it before its next case.
    auto* manager = static_cast<MonoManager*>(
        CreateObjectOfClass(MonoManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    auto* script = static_cast<MonoScript*>(
        CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    script->m_ClassName = className;
    script->m_Namespace = nameSpace;
    script->m_AssemblyName = assemblyName;
    // This is the loaded side of the comparison. The test gives 0x9999 here and 0x1234 in the
    // bundle, so the two differ.
    script->m_PropertiesHash = hash;
    manager->RegisterScript(*script);
}

// Little-endian object bytes, written by hand so that the test does not lean on the engine's writer.
struct ObjectBytes
{
    std::vector<uint8_t> data;
    // The lowest byte goes first: 0x1234 becomes 34 12 00 00. The cast to unsigned makes the
    // shifts well defined for negative values such as -1, which becomes four FF bytes. Returning
    // the object lets the calls be chained in field order.
    ObjectBytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
        return *this;
    }
    // A length, the characters without a terminator, then zeros up to a multiple of four. "bundle"
    // takes 4 + 6 = 10 bytes and gets two zeros, "hero" takes 8 and gets none.
    ObjectBytes& Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        // The padding is counted from the start of the whole buffer, not of the string. That
        // equals padding the string itself because Int adds four bytes and Text ends on a multiple
        // of four, so every field starts aligned.
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    ObjectBytes& Ref(int32_t fileID, int32_t pathID) { return Int(fileID).Int(pathID); }
};

// One container row: the key is stored exactly as given, upper case included, and preloadIndex
// with preloadSize selects a run of the preload list. Index 0 and size 2 over {2, 3} select both
// objects.
struct BundleEntry
{
    std::string key;
    int32_t preloadIndex, preloadSize, pathID;
};

// Writes the fields of a bundle object in the order they are read back. There are no field names
// in the bytes, so a missing or swapped value shifts everything after it.
std::vector<uint8_t> BundleObjectBytes(const std::vector<int32_t>& preload, const std::vector<BundleEntry>& container,
                                       int32_t mainPathID, uint32_t runtimeCompatibility,
                                       const std::vector<AssetBundleScriptInfo>& scripts = {})
{
    ObjectBytes b;
    b.Text("bundle");
    b.Int(static_cast<int32_t>(preload.size()));
    // File ID 0 is used for every reference here, and the path IDs are those of objects in the
    // same serialized file.
    for (int32_t id : preload)
        b.Ref(0, id);
    b.Int(static_cast<int32_t>(container.size()));
    for (const BundleEntry& e : container)
        b.Text(e.key).Int(e.preloadIndex).Int(e.preloadSize).Ref(0, e.pathID);
    // The main asset has the shape of a container row without its key: preload index, preload size
    // and reference. Its preload range is empty.
    b.Int(0).Int(0).Ref(0, mainPathID);
    b.Int(static_cast<int32_t>(scripts.size()));
    for (const AssetBundleScriptInfo& s : scripts)
        b.Text(s.className).Text(s.nameSpace).Text(s.assemblyName).Int(static_cast<int32_t>(s.hash));
    b.Int(0);
    // This value comes back as m_RuntimeCompatibility, which the first loading test compares with
    // 1.
    b.Int(static_cast<int32_t>(runtimeCompatibility));
    return b.data;
}

std::vector<uint8_t> AssetBytes(const std::string& name, int32_t value)
{
    ObjectBytes b;
    b.Text(name).Int(value);
    return b.data;
}

// The file most tests load: the bundle at path ID 1, "hero" with value 11 at 2 and "other" with
// value 22 at 3. The "textures/hero" row preloads both assets, "other" only its own, and
// "Textures/Upper" none. The main asset is object 2, the same one that "textures/hero" names.
std::vector<uint8_t> StandardBundleFile(uint32_t runtimeCompatibility = 1,
                                        const std::vector<AssetBundleScriptInfo>& scripts = {})
{
    std::vector<SerializedFileWriterObject> objects;
    objects.push_back(
        {1, AssetBundle::kClassID,
         BundleObjectBytes({2, 3}, {{"textures/hero", 0, 2, 2}, {"Textures/Upper", 0, 0, 3}, {"other", 1, 1, 3}}, 2,
                           runtimeCompatibility, scripts)});
    objects.push_back({2, BundleTestAsset::kClassID, AssetBytes("hero", 11)});
    objects.push_back({3, BundleTestAsset::kClassID, AssetBytes("other", 22)});
    return WriteSerializedFile(objects, {});
}
} // namespace

// Gives each test a fresh class registry and persistent manager, and owns one reference to every
// stream that Download makes. The tests unload their own bundles; TearDown then takes the rest
// apart and checks that no stream is left.
class AssetBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runtime IDs start over for each test, so they do not depend on which tests ran before.
        ResetRuntimeInstanceIDCounterForTests();
        ClassRegistryBuilder()
            .Engine({RegisterClass_NamedObject, RegisterClass_AssetBundle, RegisterClass_BuildSettings,
                     RegisterClass_GlobalGameManager})
            .Records(BundleTestAsset::kClassID, RegisterTestClasses)
            .InitializeClassesOnly();
        CreatePathNamePersistentManager(2);
    }
    // The order goes from users to what they use: streams and the preload manager first, then the
    // objects, then the persistent manager, and the class registry last, since the clean-up of
    // objects looks them up by type.
    void TearDown() override
    {
        for (WebArchiveStream* stream : m_Streams)
            stream->Release();
        ReleasePreloadManager();
        ::DestroyAllObjects();
        CleanupPersistentManager();
        ClassRegistryBuilder::Teardown();
        // A stream still counted here has a reference that was not given back, for example by a
        // bundle that was never unloaded or an operation that was never released.
        EXPECT_EQ(WebArchiveStream::GetActiveCount(), 0u);
    }

    // A finished download of an archive holding the files; the test keeps the download's reference.
    WebArchiveStream* Download(const std::vector<WebArchiveWriterFile>& files, bool compressed = true)
    {
        WebArchiveWriterOptions options;
        options.compressed = compressed;
        std::vector<uint8_t> archive = WriteWebArchive(files, options);
        WebArchiveStream* stream = new WebArchiveStream("", 0, 0);
        // This reference is the one TearDown releases. It keeps the returned pointer usable for
        // the whole test, also after a bundle made from the stream has been unloaded.
        stream->Retain();
        m_Streams.push_back(stream);
        // The archive arrives in pieces as a download would, and only the last one carries the end
        // flag. An archive of 25000 bytes is fed as 10000, 10000 and 5000, the flag being true
        // when at + n reaches 25000.
        for (size_t at = 0; at < archive.size(); at += 10000)
        {
            size_t n = std::min<size_t>(10000, archive.size() - at);
            stream->Feed(archive.data() + at, n, at + n == archive.size());
        }
        // The deadline keeps a stream that never finishes from holding up this loop. The steady
        // clock is used because changes to the system time do not move it.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stream->IsDone() && std::chrono::steady_clock::now() < until)
        {
            UpdateAllWebArchiveStreams();
            Thread::Sleep(0.002);
        }
        stream->WaitAndUpdate();
        // These are EXPECT checks because the fatal ASSERT forms return without a value and so do
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(stream->GetError(), "");
        return stream;
    }

    PersistentManager& Manager() { return *GetPersistentManager(); }
    // One entry for each Retain in Download; a stream added here by other means needs a reference
    // of its own, as TearDown releases each entry once.
    std::vector<WebArchiveStream*> m_Streams;
};

TEST_F(AssetBundleTest, LoadsFindsByNameAndReadsTheMainAsset)
{
    // Both rounds use the file name CAB-main, so the second can load only because the first ends
    // by unloading its bundle and closing the file.
    for (bool compressed : {true, false})
    {
        WebArchiveStream* stream = Download({{"CAB-main", StandardBundleFile()}}, compressed);
        AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "http://host/b.vorna3d", true);
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
        EXPECT_EQ(bundle->m_Container.size(), 3u);
        // The stream remembers its bundle by instance ID, which is how the repeated request below
        // can arrive at the same object.
        EXPECT_EQ(stream->m_AssetBundleID, bundle->GetInstanceID());
        // Asking again gives the same bundle.
        EXPECT_EQ(AssetBundle::LoadFromWebArchive(stream, "http://host/b.vorna3d", true), bundle);

        BundleTestAsset* main = static_cast<BundleTestAsset*>(bundle->m_MainAsset.asset.Get());
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->m_Value, 11);

        // The requested name is folded to lower case before the look-up, so "Textures/Hero" meets
        // the stored key "textures/hero". The stored keys are not folded, which is why
        // "Textures/Upper" cannot be reached by either spelling.
        Object* hero = bundle->LoadAsset("Textures/Hero", BundleTestAsset::kClassID);
        ASSERT_NE(hero, nullptr);
        // The main asset and this row both refer to path ID 2, and an object already in memory is
        // returned instead of being read a second time.
        EXPECT_EQ(hero, main);
        EXPECT_STREQ(hero->GetName(), "hero");
        // A key stored with upper-case letters is never found.
        EXPECT_EQ(bundle->LoadAsset("Textures/Upper", BundleTestAsset::kClassID), nullptr);
        EXPECT_EQ(bundle->LoadAsset("textures/upper", BundleTestAsset::kClassID), nullptr);
        EXPECT_EQ(bundle->LoadAsset("missing", BundleTestAsset::kClassID), nullptr);
        // Wrong class: nothing.
        EXPECT_EQ(bundle->LoadAsset("other", AssetBundle::kClassID), nullptr);
        Object* other = bundle->LoadAsset("other", BundleTestAsset::kClassID);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(static_cast<BundleTestAsset*>(other)->m_Value, 22);

        // The IDs are taken while the objects exist. After the unload the pointers are dangling,
        // and only a look-up by ID can tell that the objects are gone.
        const int heroID = hero->GetInstanceID();
        const int otherID = other->GetInstanceID();
        const int bundleID = bundle->GetInstanceID();
        UnloadAssetBundle(*bundle, true);
        EXPECT_FALSE(Manager().IsStreamLoaded("CAB-main"));
        EXPECT_EQ(FindObjectByInstanceID(heroID), nullptr);
        EXPECT_EQ(FindObjectByInstanceID(otherID), nullptr);
        EXPECT_EQ(FindObjectByInstanceID(bundleID), nullptr);
    }
}

TEST_F(AssetBundleTest, UnloadWithAndWithoutLoadedObjects)
{
    WebArchiveStream* stream = Download({{"CAB-main", StandardBundleFile()}});
    AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "src", true);
    ASSERT_NE(bundle, nullptr);
    Object* hero = bundle->LoadAsset("textures/hero", BundleTestAsset::kClassID);
    ASSERT_NE(hero, nullptr);
    const int heroID = hero->GetInstanceID();
    // With false only the bundle and its files go. The objects already loaded from it stay in
    // memory under their old IDs.
    UnloadAssetBundle(*bundle, false);
    // The loaded asset stays usable; the files are closed.
    ASSERT_EQ(FindObjectByInstanceID(heroID), hero);
    EXPECT_EQ(static_cast<BundleTestAsset*>(hero)->m_Value, 11);
    EXPECT_FALSE(Manager().IsStreamLoaded("CAB-main"));

    // Loading the same files again makes second copies.
    WebArchiveStream* again = Download({{"CAB-main", StandardBundleFile()}});
    AssetBundle* second = AssetBundle::LoadFromWebArchive(again, "src", true);
    ASSERT_NE(second, nullptr);
    Object* heroAgain = second->LoadAsset("textures/hero", BundleTestAsset::kClassID);
    ASSERT_NE(heroAgain, nullptr);
    // The first hero is still alive, but its tie to the file ended with the unload, so the new
    // bundle reads the asset afresh instead of finding the old one.
    EXPECT_NE(heroAgain, hero);
    const int secondHeroID = heroAgain->GetInstanceID();
    // Unloading with true reaches only the objects that belong to this bundle's files. The copy
    // left over from the first bundle has the same name and content and must survive.
    UnloadAssetBundle(*second, true);
    EXPECT_EQ(FindObjectByInstanceID(secondHeroID), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(heroID), hero);
}

TEST_F(AssetBundleTest, ValidityByFileNames)
{
    // Every case uses the same sound file content, so the names alone decide whether the archive
    // is accepted.
    std::vector<uint8_t> file = StandardBundleFile();
    struct Case
    {
        std::vector<std::string> names;
        bool accepted;
    };
    // At least one name must have a bundle prefix, matched with its case ("cab-1234" fails), and
    // no name may be that of a player or built-in file. One such name refuses the whole archive,
    // as "level0" does beside "CAB-y", wherever it stands in the list.
    std::vector<Case> cases = {
        {{"cab-1234"}, false},
        {{"sharedassets0.assets", "BuildPlayer-Level1"}, false}, // the player's own file name is refused
        {{"BuildPlayer-Level1", "CAB-x"}, true},
        {{"CAB-x", "BuildPlayer-Level1"}, true},
        {{"CustomAssetBundle-1"}, true},
        {{"CAB-y", "level0"}, false},
        {{"CAB-z", "mainData"}, false},
        {{"CAB-w", "Library/vorna default resources"}, false},
        // The path table folds ASCII case: these would open the player's own files.
        {{"CAB-u", "Level1"}, false},
        {{"CAB-t", "MainData"}, false},
        {{"CAB-s", "sharedAssets2.assets"}, false},
        {{"CAB-r", "Resources.Assets"}, false},
    };
    for (const Case& c : cases)
    {
        std::vector<WebArchiveWriterFile> files;
        for (const std::string& name : c.names)
            files.push_back({name, file});
        WebArchiveStream* stream = Download(files);
        LogCapture capture;
        AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "src", false);
        EXPECT_EQ(bundle != nullptr, c.accepted) << c.names[0];
        if (bundle)
            UnloadAssetBundle(*bundle, true);
        else
        {
            EXPECT_TRUE(capture.Contains("The vorna3d file is not a valid asset bundle.") ||
                        capture.Contains("has the name of a player or built-in file"))
                << capture.Text();
            // A refusal must leave none of the archive's names registered, also not those that
            // would have been acceptable by themselves.
            for (const std::string& name : c.names)
                EXPECT_FALSE(Manager().IsStreamLoaded(name)) << name;
        }
    }
}

TEST_F(AssetBundleTest, SameFilesRefusedUntilTheFirstIsUnloaded)
{
    // Both downloads finish before either is loaded, so the clash comes from the file names in use
    // and not from the state of a download.
    WebArchiveStream* first = Download({{"CAB-main", StandardBundleFile()}});
    WebArchiveStream* second = Download({{"CAB-main", StandardBundleFile()}});
    AssetBundle* bundle = AssetBundle::LoadFromWebArchive(first, "one", true);
    ASSERT_NE(bundle, nullptr);
    {
        LogCapture capture;
        EXPECT_EQ(AssetBundle::LoadFromWebArchive(second, "two", true), nullptr);
        EXPECT_TRUE(capture.Contains("The asset bundle 'two' can't be loaded because another asset bundle with the "
                                     "same files are already loaded"));
    }
    UnloadAssetBundle(*bundle, true);
    // The stream refused above is used again without a new download: the refusal did not use it
    // up, and unloading the first bundle freed the name.
    AssetBundle* again = AssetBundle::LoadFromWebArchive(second, "two", true);
    ASSERT_NE(again, nullptr);
    UnloadAssetBundle(*again, true);
}

TEST_F(AssetBundleTest, CompatibilityFailuresUnloadTheBundle)
{
    struct Case
    {
        const char* what;
        std::vector<SerializedFileWriterObject> objects;
        bool loadScript;
        // An empty text marks a case that must load; otherwise this is the message the log has to
        // contain.
        std::string error;
    };
    AssetBundleScriptInfo script{"Hero", "Game", "Assembly-CSharp", 0x1234};
    std::vector<Case> cases;
    // The file itself is sound but holds only an asset, so there is no bundle object to hand out.
    cases.push_back({"no bundle object",
                     {{2, BundleTestAsset::kClassID, AssetBytes("x", 1)}},
                     false,
                     "The asset bundle 'src' could not be loaded because it is not compatible with this newer version "
                     "of the Vorna runtime. Rebuild the AssetBundle to fix this error."});
    // The bundle records 0x1234 for Game.Hero while the loaded script has 0x9999. Class name,
    // namespace and assembly agree, so the hash is the only difference.
    cases.push_back({"script hash",
                     {{1, AssetBundle::kClassID, BundleObjectBytes({}, {}, 0, 1, {script})}},
                     true,
                     "The asset bundle 'src' could not be loaded because it references scripts that are not compatible "
                     "with the currently loaded ones. Rebuild the AssetBundle to fix this error."});
    // The same bundle as in the case before, without the script being loaded. There is no hash to
    // compare with, and a script that is not loaded does not refuse the bundle.
    cases.push_back(
        {"script not loaded", {{1, AssetBundle::kClassID, BundleObjectBytes({}, {}, 0, 1, {script})}}, false, ""});
    int round = 0;
    for (const Case& c : cases)
    {
        // The manager of the previous round would still list its script. Without this the last
        // case would meet the 0x9999 hash again and be refused instead of accepted.
        if (MonoManager* loaded = GetMonoManagerPtr())
            DeleteObject(loaded);
        if (c.loadScript)
            LoadScript("Hero", "Game", "Assembly-CSharp", 0x9999);
        std::string name = "CAB-" + std::to_string(round++);
        WebArchiveStream* stream = Download({{name, WriteSerializedFile(c.objects, {})}});
        LogCapture capture;
        AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "src", true);
        if (c.error.empty())
        {
            ASSERT_NE(bundle, nullptr) << c.what;
            UnloadAssetBundle(*bundle, true);
            continue;
        }
        EXPECT_EQ(bundle, nullptr) << c.what;
        EXPECT_TRUE(capture.Contains(c.error)) << c.what << capture.Text();
        if (c.loadScript)
        {
            // "Supported" is the hash of the loaded script and "loading" the one from the bundle,
            // both as eight hexadecimal digits with leading zeros.
            EXPECT_TRUE(capture.Contains("AssetBundle loading failed because the Game.Hero script serialization hash "
                                         "does not match. Supported: 00009999, loading: 00001234\n"));
        }
        EXPECT_FALSE(Manager().IsStreamLoaded(name)) << c.what;
    }
}

TEST_F(AssetBundleTest, DamagedContainedFileRegistersNothingUsable)
{
    std::vector<uint8_t> damaged(64, 0xEE);
    // The sound file comes first on purpose: it is already open when the damaged one fails, so the
    // failure has something to undo.
    WebArchiveStream* stream = Download({{"CAB-good", StandardBundleFile()}, {"CAB-bad", damaged}});
    LogCapture capture;
    EXPECT_EQ(AssetBundle::LoadFromWebArchive(stream, "src", true), nullptr);
    EXPECT_TRUE(capture.Contains(
        "The asset bundle 'src' can't be loaded because it was not built with the right version or build target."));
    EXPECT_FALSE(Manager().IsStreamLoaded("CAB-bad"));
    // The good file opened before the damaged one is closed again, so a sound archive with it loads later.
    EXPECT_FALSE(Manager().IsStreamLoaded("CAB-good"));
    AssetBundle* bundle = AssetBundle::LoadFromWebArchive(Download({{"CAB-good", StandardBundleFile()}}), "src", true);
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundle(*bundle, true);
}

TEST_F(AssetBundleTest, UnloadWithoutFileSourceKeepsTheBundle)
{
    // Made directly in memory and given an ID, this bundle has no file behind it, which is the
    // condition the unload has to notice.
    AssetBundle* bundle =
        static_cast<AssetBundle*>(ProduceObject<AssetBundle>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    bundle->AssignNewInstanceID();
    LogCapture capture;
    UnloadAssetBundle(*bundle, true);
    EXPECT_TRUE(capture.Contains("Resource file has already been unloaded."));
    // The request is given up before anything is destroyed, even though it asked for the loaded
    // objects to go too.
    EXPECT_EQ(FindObjectByInstanceID(bundle->GetInstanceID()), bundle);
}

TEST_F(AssetBundleTest, ClassHashesCheckedAgainstTheBuildSettings)
{
    BuildSettings* settings =
        static_cast<BuildSettings*>(ProduceObject<BuildSettings>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    settings->SetClassIDInFlags(BuildSettings::kClassID);
    // The table knows one class only. A class ID that is not in it has nothing to be compared with
    // and passes, whatever hash the bundle gives.
    settings->runtimeClassHashes = {{BundleTestAsset::kClassID, 0xAAAA0001u}};
    SetManagerInTable(kBuildSettings, settings);
    struct Case
    {
        std::vector<std::pair<int32_t, uint32_t>> classes;
        bool ok;
    };
    // Same hash, or a class without a table entry: accepted; a different hash: refused.
    std::vector<Case> cases = {{{{BundleTestAsset::kClassID, 0xAAAA0001u}}, true},
                               {{{AssetBundle::kClassID, 0x12345678u}}, true},
                               {{{BundleTestAsset::kClassID, 0xBBBB0002u}, {AssetBundle::kClassID, 1}}, false}};
    for (const Case& c : cases)
    {
        // CheckCompatibility is called directly on a bundle local to the loop, so no archive or
        // file is needed and each case starts with empty lists.
        AssetBundle bundleObject(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        AssetBundle* bundle = &bundleObject;
        bundle->m_ClassCompatibility = c.classes;
        LogCapture capture;
        std::string error;
        EXPECT_EQ(AssetBundle::CheckCompatibility(*bundle, "src", error), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(error, "");
        }
        else
        {
            EXPECT_EQ(error, "The asset bundle 'src' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.");
            // The class is named by its registry record, and the hashes are printed in lower-case
            // hexadecimal: the build settings' value first, then the bundle's.
            EXPECT_TRUE(capture.Contains("AssetBundle loading failed because the TextAsset class serialization hash "
                                         "does not match. Supported: aaaa0001, loading: bbbb0002\n"));
        }
    }
    // The table lets go of the settings before they are destroyed, so it never holds a pointer to
    // a dead object.
    SetManagerInTable(kBuildSettings, nullptr);
    DestroyObjectWithoutIDMap(settings);
}

TEST_F(AssetBundleTest, LoadAssetPreloadsTheEntryRangeWithinTheTable)
{
    // The preloaded object lies in an open file and is read only when its entry is preloaded.
    std::vector<uint8_t> file = WriteSerializedFile({{2, BundleTestAsset::kClassID, AssetBytes("dependency", 5)}}, {});
    // The stream is given as a list of memory blocks, here a single one. The vector behind it
    // lives until the end of the test, past the UnloadStream call.
    uint8_t* blocks[1] = {file.data()};
    ASSERT_TRUE(Manager().LoadStreamFromMemory("CAB-deps", blocks, 0, static_cast<int32_t>(file.size())));
    // Asking for the ID does not read the object: the check below finds nothing under it yet, so a
    // later appearance can only come from a preload.
    const int dependencyID = Manager().GetInstanceIDFromPathAndFileID("CAB-deps", 2);
    ASSERT_EQ(FindObjectByInstanceID(dependencyID), nullptr);

    BundleTestAsset* asset = static_cast<BundleTestAsset*>(
        CreateObjectOfClass(BundleTestAsset::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    asset->AssignNewInstanceID();
    AssetBundle* bundle =
        static_cast<AssetBundle*>(ProduceObject<AssetBundle>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    bundle->AssignNewInstanceID();
    bundle->m_PreloadTable.push_back(PPtr<Object>());
    bundle->m_PreloadTable.back().SetInstanceID(dependencyID);
    AssetInfo entry;
    entry.preloadIndex = 0;
    entry.preloadSize = 1;
    entry.asset.SetInstanceID(asset->GetInstanceID());
    // The copy refers to the same asset and differs only in its range, 5 to 7 in a table whose
    // single valid index is 0.
    AssetInfo outside = entry;
    outside.preloadIndex = 5; // reaches outside the table: cut, never read
    outside.preloadSize = 3;
    bundle->m_Container.emplace("outside", outside);
    bundle->m_Container.emplace("hero", entry);

    // The out-of-range entry is tried first, while the dependency is still unread. After the
    // "HERO" load it would be in memory anyway, and the check that follows would prove nothing.
    EXPECT_EQ(bundle->LoadAsset("outside", BundleTestAsset::kClassID), asset);
    EXPECT_EQ(FindObjectByInstanceID(dependencyID), nullptr);
    EXPECT_EQ(bundle->LoadAsset("HERO", BundleTestAsset::kClassID), asset);
    Object* dependency = FindObjectByInstanceID(dependencyID);
    ASSERT_NE(dependency, nullptr);
    EXPECT_EQ(static_cast<BundleTestAsset*>(dependency)->m_Value, 5);
    // The objects read from the file are removed while it is still open, and the stream is closed
    // after them.
    UnloadFileObjects("CAB-deps");
    EXPECT_EQ(FindObjectByInstanceID(dependencyID), nullptr);
    Manager().UnloadStream("CAB-deps");
}

// Bundles whose files lie in the download cache, opened on the preload thread.
class CachedBundleTest : public AssetBundleTest
{
protected:
    // The home folder is set before the cache manager starts, so the cache is set up for the
    // temporary folder. The wait lets the first scan finish before a test adds entries.
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        m_Home = CreateTemporaryTestFolder("vorna-bundle");
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        DownloadCacheManager::Get().Init();
        ASSERT_TRUE(DownloadCacheManager::Get().GetCurrentCache()->WaitForScan(20));
    }
    void TearDown() override
    {
        // The base class takes down the objects and managers first, while the cached files still
        // exist. Only then is the home folder reset and the temporary one deleted.
        AssetBundleTest::TearDown();
        HostSetHomeFolder("");
        RemovePathRecursively(m_Home);
    }
    // An entry folder for (URL, version) holding the files.
    std::string Cache(const std::string& url, int version, const std::vector<WebArchiveWriterFile>& files)
    {
        DownloadCache& cache = *DownloadCacheManager::Get().GetCurrentCache();
        const std::string folder = cache.GetPath(DownloadCache::GetFolderName(url, version), true);
        std::vector<std::string> names;
        for (const WebArchiveWriterFile& file : files)
        {
            EXPECT_TRUE(WriteBytesToFile(file.bytes.data(), file.bytes.size(), folder + "/" + file.name));
            names.push_back(file.name);
        }
        // The info lists the files by name and is written after them, so the entry is described
        // only once its content is in place.
        EXPECT_GT(WriteEntryInfo(folder, names, GetCacheTimeNow()), 0u);
        return folder;
    }
    // Runs the operation to its end (bounded), as the frame loop would.
    static bool Run(AsyncCachedVornaWebStream* operation)
    {
        // The operation makes progress only while UpdatePreloading is called, so the condition
        // does that on each check before asking whether it is done. The wait is limited to 20, and
        // callers assert the result before they read the operation.
        return WaitUntil(
            [&]
            {
                GetPreloadManager().UpdatePreloading();
                return operation->IsDone();
            },
            20);
    }
    std::string m_Home;
};

TEST_F(CachedBundleTest, CachedFilesOpenAsABundleWithTheRightCrc)
{
    const std::vector<WebArchiveWriterFile> files = {{"CAB-main", StandardBundleFile()}};
    const std::string url = "http://host/cached.vorna3d";
    const std::string folder = Cache(url, 2, files);
    // A CRC of 0 loads the files without a match being asked for; the second round gives the
    // computed value and must load just the same.
    for (uint32_t crc : {0u, ComputeWebArchiveContentCrc(files)})
    {
        AsyncCachedVornaWebStream* operation = LoadCachedWebArchiveAsync(url, 2, crc);
        ASSERT_TRUE(Run(operation));
        EXPECT_EQ(operation->GetError(), "");
        EXPECT_FALSE(operation->HasNameConflict());
        // The operation hands out an instance ID, not a pointer. The cast gives null for an object
        // of another class, so the assertion below covers both a missing and a wrong object.
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(PPtrBase::Dereference(operation->GetAssetBundleInstanceID()));
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->m_Container.size(), 3u);
        ASSERT_NE(bundle->m_CachedFiles, nullptr);
        EXPECT_EQ(bundle->m_CachedFiles->version, 2);
        EXPECT_EQ(bundle->m_CachedFiles->fileNames, std::vector<std::string>{"CAB-main"});
        // Releasing the operation does not unload the bundle, which is still used and unloaded at
        // the end of the round.
        operation->Release();
        // The second load meets the files already open: a name conflict.
        AsyncCachedVornaWebStream* again = LoadCachedWebArchiveAsync(url, 2, crc);
        ASSERT_TRUE(Run(again));
        EXPECT_TRUE(again->HasNameConflict());
        EXPECT_EQ(again->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded "
                                     "from another AssetBundle.");
        EXPECT_EQ(again->GetAssetBundleInstanceID(), 0);
        again->Release();
        // This closes CAB-main for the next round, which would otherwise end in the name conflict
        // just tested.
        UnloadAssetBundle(*bundle, true);
    }
    // Neither the conflicts nor the unloads remove the cached entry; the next test shows that a
    // wrong CRC does.
    EXPECT_TRUE(DirectoryExists(folder));
}

TEST_F(CachedBundleTest, WrongCrcDeletesTheCachedFolder)
{
    const std::vector<WebArchiveWriterFile> files = {{"CAB-main", StandardBundleFile()}};
    const std::string folder = Cache("http://host/crc.vorna3d", 0, files);
    const uint32_t actual = ComputeWebArchiveContentCrc(files);
    // Flipping the lowest bit gives a CRC that surely differs from the computed one, whatever the
    // content is.
    AsyncCachedVornaWebStream* operation = LoadCachedWebArchiveAsync("http://host/crc.vorna3d", 0, actual ^ 1);
    ASSERT_TRUE(Run(operation));
    char expected[200];
    // The values are printed without leading zeros, unlike the script and class hashes, so the
    // expected text is formatted the same way.
    snprintf(expected, sizeof(expected),
             "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load cached AssetBundle",
             actual ^ 1, actual);
    EXPECT_EQ(operation->GetError(), expected);
    EXPECT_EQ(operation->GetAssetBundleInstanceID(), 0);
    // The entry is deleted along with the failure, so a later load cannot meet the same rejected
    // data in the cache.
    EXPECT_FALSE(DirectoryExists(folder));
    operation->Release();
}

TEST_F(CachedBundleTest, MissingOrDamagedEntriesAreNotLoaded)
{
    struct Case
    {
        // Null stands for an entry that was never made. The others replace the info with one that
        // lists no files, one whose file name climbs out of the entry folder, and one that is not
        // in the format at all. All four must end in the same error.
        const char* info;
    } cases[] = {{nullptr}, {"-1\n1700000000\n0\n"}, {"-1\n1700000000\n1\n../../escape\n"}, {"garbage"}};
    // Each case gets its own version and with it its own entry, so no case can find the files or
    // info left by another.
    int version = 10;
    for (const Case& c : cases)
    {
        const std::string url = "http://host/missing.vorna3d";
        if (c.info != nullptr)
        {
            const std::string folder = Cache(url, version, {{"CAB-x", StandardBundleFile()}});
            // Cache has just written a valid info and a sound bundle file; overwriting the info
            // leaves it as the only possible cause of the failure.
            ASSERT_TRUE(WriteBytesToFile(c.info, strlen(c.info), folder + "/__info"));
        }
        AsyncCachedVornaWebStream* operation = LoadCachedWebArchiveAsync(url, version, 0);
        ASSERT_TRUE(Run(operation));
        EXPECT_EQ(operation->GetError(), "Could not read __info file.") << (c.info ? c.info : "none");
        EXPECT_FALSE(operation->HasNameConflict());
        operation->Release();
        ++version;
    }
}
