// Web archives and asset bundles: the bytes are fed as a download in pieces, the stream is completed,
// and a ready archive is loaded as an asset bundle, its assets looked up and the bundle unloaded with
// every object it loaded.
#include <algorithm>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzWebArchive(const uint8_t* data, size_t size)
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
    // Refused: the stream failed or never became ready. Accepted: whether a bundle loaded from it, and
    // the class of its asset "root".
    std::string verdict = kFuzzRefused;
    if (stream->IsReady() && !stream->IsFailed())
    {
        verdict = FuzzAccepted("no bundle");
        if (AssetBundle* bundle = AssetBundle::LoadFromWebArchive(stream, "fuzz", true))
        {
            Object* root = bundle->LoadAsset("root", 0);
            verdict = FuzzAccepted(std::string("bundle, root ") + (root != nullptr ? root->GetClassName() : "missing"));
            UnloadAssetBundle(*bundle, true);
        }
    }
    stream->Release();
    DestroyAllFuzzObjects();
    return verdict;
}
