// Web archives and asset bundles: the bytes are fed as a download in pieces, the stream is completed,
// and a ready archive is loaded as an asset bundle, its assets looked up and the bundle unloaded with
// every object it loaded.
#include <algorithm>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

int FuzzWebArchive(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    auto* stream = new WebArchiveStream("", 0, 0);
    stream->Retain();
    constexpr size_t kPiece = 65536;
    for (size_t at = 0; at < size; at += kPiece)
    {
        const size_t n = std::min(kPiece, size - at);
        stream->Feed(data + at, n, at + n == size);
    }
    if (size == 0)
        stream->Feed(data, 0, true);
    stream->WaitAndUpdate();
    if (stream->IsReady() && !stream->IsFailed())
        if (AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "fuzz", true))
        {
            (void)bundle->LoadAsset("root", 0);
            UnloadAssetBundle(*bundle, true);
        }
    stream->Release();
    DestroyAllFuzzObjects();
    return 0;
}
