// The table of fuzz targets, with the verdict each gives the empty input.
#include "tests/fuzz/FuzzTargets.h"

// Ties each target's name to its parser function and to the exact text that function should return
// for zero bytes, so code that walks the list can run a target without knowing its parser. The
// table is built on the first call, and later calls return the same one.
const std::vector<FuzzTarget>& FuzzTargetList()
{
    // The verdicts are whole strings, so rewording what a target reads back means changing its row
    // too. For headless_script, an empty script that parses to no events gives "0 events", the
    // loop over events adds nothing, and FuzzAccepted puts "accepted: " in front, making
    // "accepted: 0 events". C++ makes this first initialization thread-safe.
    static const std::vector<FuzzTarget> targets = {
        {"serialized_file", FuzzSerializedFile, "refused"},
        {"serialized_file_on_disk", FuzzSerializedFileOnDisk, "refused"},
        {"type_tree", FuzzTypeTree, "refused"},
        {"web_archive", FuzzWebArchive, "refused"},
        {"metadata_file", FuzzMetadataFile, "refused"},
        {"type_name", FuzzTypeName, "refused"},
        {"utf", FuzzUtf, "accepted: utf8 ok lenient ok, utf16 ok"},
        {"paths", FuzzPaths, "accepted: '' in folder"},
        {"user_defaults", FuzzUserDefaults, "accepted: keys [] damaged 0"},
        {"nav_mesh_tiles", FuzzNavMeshTiles, "refused"},
        {"font", FuzzFont, "accepted: static size 0 offset 0 index of A 65, 0 ASCII characters"},
        {"sound", FuzzSound, "refused"},
        {"shader", FuzzShader, "refused"},
        {"mesh", FuzzMesh, "refused"},
        {"texture", FuzzTexture, "accepted: 0x0 format 5, 0 images, 0 bytes"},
        {"png_image", FuzzPngImage, "refused"},
        {"jpeg_image", FuzzJpegImage, "refused"},
        {"substance_package", FuzzSubstancePackage, "refused"},
        {"substance_cache", FuzzSubstanceCache, "refused"},
        {"network_packet", FuzzNetworkPacket, "refused"},
        {"metal_source", FuzzMetalSource, "refused"},
        {"terrain_data", FuzzTerrainData, "refused"},
        {"master_server_reply", FuzzMasterServerReply, "refused"},
        {"offer_wall_reply", FuzzOfferWallReply, "refused"},
        {"rpc_arguments", FuzzRpcArguments, "refused"},
        {"movie", FuzzMovie, "refused"},
        {"network_session", FuzzNetworkSession, "accepted: joined 2, players 2, buffered calls 0, 1 frames"},
        {"animator_played", FuzzAnimatorPlayed, "refused"},
        {"movie_sound", FuzzMovieSound, "refused"},
        {"string_compressor", FuzzStringCompressor, "refused"},
        {"proxy_messages", FuzzProxyMessages, "refused"},
        {"rich_text", FuzzRichText, "accepted: 0 tags"},
        {"download_cache_info", FuzzDownloadCacheInfo, "refused"},
        {"number_text", FuzzNumberText, "refused"},
        {"headless_script", FuzzHeadlessScript, "accepted: 0 events"},
    };
    // The reference stays valid after the return because the vector is static.
    return targets;
}
