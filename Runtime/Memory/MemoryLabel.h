// Memory labels: the owner category every engine allocation names.
#pragma once

#include <cstdint>

enum MemLabelIdentifier : int32_t
{
    kMemDefaultId = 0,
    kMemPermanentId,
    kMemNewDeleteId,
    kMemMallocFreeId,
    kMemThreadId,
    kMemPVSId,
    kMemManagerId,
    kMemDynamicGeometryId,
    kMemVertexDataId,
    kMemImmediateGeometryId,
    kMemGeometryId,
    kMemBatchedGeometryId,
    kMemParticlesId,
    kMemTextureId,
    kMemShaderId,
    kMemTextureCacheId,
    kMemGfxDeviceId,
    kMemGfxThreadId,
    kMemAnimationId,
    kMemAudioId,
    kMemAudioDataId,
    kMemAudioProcessingId,
    kMemFMODId,
    kMemFMODStreamId,
    kMemFMODSampleId,
    kMemFMODExtraDSPId,
    kMemFontId,
    kMemPhysicsId,
    kMemSerializationId,
    kMemInputId,
    kMemIOId,
    kMemIO2Id,
    kMemThreadStackId,
    kMemTextAssetId,
    kMemGarbageCollectorId,
    kMemGLibId,
    kMemGLibImageId,
    kMemMonoId,
    kMemMonoCodeId,
    kMemScriptingNativeRuntimeId,
    kMemBaseObjectId,
    kMemResourceId,
    kMemRendererId,
    kMemTransformId,
    kMemFileId,
    kMemTempOverflowId,
    kMemNetworkId,
    kMemWebCamId,
    kMemProfilerId,
    kMemMemoryProfilerId,
    kMemMemoryProfilerStringId,
    kMemCullingId,
    kMemSkinningId,
    kMemTerrainId,
    kMemShadowId,
    kMemSTLId,
    kMemStringId,
    kMemStaticStringId,
    kMemDynamicArrayId,
    kMemUTF16StringId,
    kMemUtilityId,
    kMemCurlId,
    kMemPoolAllocId,
    kMemNavigationId,
    kMemAssetServerCacheId,
    kMemTypeTreeId,
    kMemScriptManagerId,
    kMemSubstanceId,
    kMemSpritesId,
    kMemClusterRendererId,
    kMemEditorGuiId,
    kMemEditorUtilityId,
    kMemVersionControlId,
    kMemUndoBufferId,
    kMemUndoId,
    kMemAssetDatabaseId,
    kMemPreviewImageId,
    kMemAssetImporterId,
    kMemFBXImporterId,
    kMemTempAllocId,
    kMemPS3VideoMemoryId,
    kMemPS3RingBuffersId,
    kMemPS3RSXBuffersId,
    kMemPS3DelayedReleaseId,
    kMemPSP2GXMBuffersId,
    kMemPSP2GXMVertexDataId,
    kMemWinRTTLSId,
    kMemLabelCount,     // 87 built-in labels
    kMemNoLabelId = 87, // "no label"; higher identifiers name custom allocators
};
static_assert(kMemLabelCount == 87, "the built-in label table has 87 entries");

// Passed by value: the identifier, then a pointer-sized word the memory system does not read.
struct MemoryLabel
{
    int32_t identifier;
    void* rootReference = nullptr;
};

constexpr MemoryLabel MakeMemoryLabel(MemLabelIdentifier id) { return MemoryLabel{id, nullptr}; }

// One Int32 per built-in label holding its identifier (entry k holds k); filled when the memory
// manager is first used, so valid from the first allocation on.
extern int32_t LabelIdentifiers[kMemLabelCount];

// Name of a label for reports: the built-in name, or "Custom" above the built-in range.
const char* GetMemoryLabelName(int32_t identifier);

#define VORNA_MEMLABEL(name) MakeMemoryLabel(kMem##name##Id)
