// One function per parser of outside input, shared by the libFuzzer executables (VORNA_FUZZ) and by the
// corpus tests of the default build. Each takes any bytes and answers its verdict: "refused", or
// "accepted" followed by what it read back (objects, values), the same for the same bytes. A fault shows
// as a crash, a sanitizer report or a failed check inside the target; the corpus tests also compare each
// seed's verdict with the one the seed was made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string FuzzSerializedFile(const uint8_t* data, size_t size);
// The same through a file of its own on disk; the first byte cuts the file short once it is open (0: whole).
std::string FuzzSerializedFileOnDisk(const uint8_t* data, size_t size);
std::string FuzzTypeTree(const uint8_t* data, size_t size);
std::string FuzzWebArchive(const uint8_t* data, size_t size);
std::string FuzzMetadataFile(const uint8_t* data, size_t size);
std::string FuzzTypeName(const uint8_t* data, size_t size);
std::string FuzzUtf(const uint8_t* data, size_t size);
std::string FuzzPaths(const uint8_t* data, size_t size);
std::string FuzzUserDefaults(const uint8_t* data, size_t size);
std::string FuzzNavMeshTiles(const uint8_t* data, size_t size);
std::string FuzzFont(const uint8_t* data, size_t size);
std::string FuzzSound(const uint8_t* data, size_t size);
std::string FuzzShader(const uint8_t* data, size_t size);
std::string FuzzMesh(const uint8_t* data, size_t size);
std::string FuzzTexture(const uint8_t* data, size_t size);
std::string FuzzPngImage(const uint8_t* data, size_t size);
std::string FuzzJpegImage(const uint8_t* data, size_t size);
std::string FuzzSubstancePackage(const uint8_t* data, size_t size);
std::string FuzzSubstanceCache(const uint8_t* data, size_t size);
std::string FuzzNetworkPacket(const uint8_t* data, size_t size);
std::string FuzzMetalSource(const uint8_t* data, size_t size);
std::string FuzzTerrainData(const uint8_t* data, size_t size);
std::string FuzzMasterServerReply(const uint8_t* data, size_t size);
std::string FuzzOfferWallReply(const uint8_t* data, size_t size);
std::string FuzzRpcArguments(const uint8_t* data, size_t size);
std::string FuzzMovie(const uint8_t* data, size_t size);
std::string FuzzNetworkSession(const uint8_t* data, size_t size);
std::string FuzzAnimatorPlayed(const uint8_t* data, size_t size);
std::string FuzzMovieSound(const uint8_t* data, size_t size);
std::string FuzzStringCompressor(const uint8_t* data, size_t size);
std::string FuzzProxyMessages(const uint8_t* data, size_t size);
std::string FuzzRichText(const uint8_t* data, size_t size);
std::string FuzzDownloadCacheInfo(const uint8_t* data, size_t size);
std::string FuzzNumberText(const uint8_t* data, size_t size);
std::string FuzzHeadlessScript(const uint8_t* data, size_t size);

using FuzzFunction = std::string (*)(const uint8_t* data, size_t size);

// The verdict of refused input.
inline const std::string kFuzzRefused = "refused";
// The verdict of accepted input, with what was read back after ": " when there is something.
inline std::string FuzzAccepted(const std::string& readBack = std::string())
{
    return readBack.empty() ? std::string("accepted") : "accepted: " + readBack;
}

struct FuzzTarget
{
    const char* name; // also the executable's suffix: fuzz_<name>
    FuzzFunction function;
    const char* emptyVerdict; // the verdict of no bytes at all
};
// Every target, in a fixed order.
const std::vector<FuzzTarget>& FuzzTargetList();

struct FuzzInput
{
    // Every seed names the verdict it was made for.
    FuzzInput(std::string seedName, std::vector<uint8_t> seedBytes, std::string seedVerdict)
        : name(std::move(seedName)), bytes(std::move(seedBytes)), verdict(std::move(seedVerdict))
    {
    }
    std::string name; // a file name: letters, digits, '-' and '_'
    std::vector<uint8_t> bytes;
    std::string verdict;
};
// The seeds of a target: small inputs made by the project's own writers or spelled out byte by byte,
// among them the damaged files of the faults mended in the parsers (named "crafted-...").
std::vector<FuzzInput> FuzzSeeds(const std::string& target);
// The Metal sources of the Metal source target (MetalSourceTarget.cpp).
std::vector<FuzzInput> MetalSourceSeeds();
// The shader texts of the shader target (ShaderTarget.cpp).
std::vector<FuzzInput> ShaderSeeds();
// The mesh target's seeds, made next to the target (MeshTarget.cpp).
std::vector<FuzzInput> FuzzMeshSeeds();
// The texture target's seeds, made next to the target (TextureTarget.cpp).
std::vector<FuzzInput> FuzzTextureSeeds();
// The network session target's seeds (NetworkSessionTarget.cpp).
std::vector<FuzzInput> FuzzNetworkSessionSeeds();
// The movie target's seeds (MovieTarget.cpp).
std::vector<FuzzInput> FuzzMovieSeeds();
// The played animator target's seeds (AnimatorPlayedTarget.cpp).
std::vector<FuzzInput> FuzzAnimatorPlayedSeeds();
// The procedural package target's seeds (SubstancePackageTarget.cpp).
std::vector<FuzzInput> FuzzSubstancePackageSeeds();
std::vector<FuzzInput> FuzzSubstanceCacheSeeds();
// The network target's seeds, made next to the target (NetworkPacketTarget.cpp).
std::vector<FuzzInput> FuzzNetworkPacketSeeds();
std::vector<FuzzInput> FuzzTerrainDataSeeds();
// The master-server reply target's seeds (MasterServerReplyTarget.cpp).
std::vector<FuzzInput> FuzzMasterServerReplySeeds();
// The offer-wall reply target's seeds (OfferWallReplyTarget.cpp).
std::vector<FuzzInput> FuzzOfferWallReplySeeds();
// The remote-call argument target's seeds (RPCArgumentsTarget.cpp).
std::vector<FuzzInput> FuzzRpcArgumentsSeeds();
// The packed-text target's seeds (StringCompressorTarget.cpp).
std::vector<FuzzInput> FuzzStringCompressorSeeds();
// The rich-text target's seeds (RichTextTarget.cpp).
std::vector<FuzzInput> FuzzRichTextSeeds();
// The download cache info target's seeds (DownloadCacheInfoTarget.cpp).
std::vector<FuzzInput> FuzzDownloadCacheInfoSeeds();
// The number text target's seeds (NumberTextTarget.cpp).
std::vector<FuzzInput> FuzzNumberTextSeeds();
// The headless script target's seeds (HeadlessScriptTarget.cpp).
std::vector<FuzzInput> FuzzHeadlessScriptSeeds();
// The proxy message target's seeds (ProxyMessagesTarget.cpp).
std::vector<FuzzInput> FuzzProxyMessagesSeeds();
