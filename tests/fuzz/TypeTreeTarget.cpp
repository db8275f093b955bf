// Type trees of objects read from outside bytes: the first byte picks a class, the rest up to a NUL is a
// field path to look up, the bytes after it are the object's serialized form. The object is read, its
// tree built, searched and compared with a fresh object's, written again and read back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
// Concrete classes of this build with serialized fields: GameObject, Transform, TimeManager,
// GraphicsSettings, QualitySettings, InputManager, TagManager, PlayerSettings, BuildSettings, AssetBundle,
// ResourceManager, PreloadData.
constexpr int kClassIDs[] = {1, 4, 5, 30, 47, 13, 78, 129, 141, 142, 147, 150};

Object* Make(int classID)
{
    Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return object;
}
}

std::string FuzzTypeTree(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    if (size == 0)
        return kFuzzRefused;
    const int classID = kClassIDs[data[0] % (sizeof(kClassIDs) / sizeof(kClassIDs[0]))];
    const uint8_t* rest = data + 1;
    const uint8_t* end = data + size;
    const uint8_t* nul = std::find(rest, end, uint8_t{0});
    const std::string path(rest, nul);
    const std::vector<uint8_t> bytes(nul == end ? end : nul + 1, end);

    // The verdict: the class, whether the path names a field, whether the tree is a fresh object's, and
    // whether what the object writes reads back into a fresh one that writes the same bytes again.
    std::string verdict = kFuzzRefused;
    Object* object = Make(classID);
    Object* fresh = Make(classID);
    if (object != nullptr && fresh != nullptr)
    {
        ReadObjectFromVector(*object, bytes, 0);
        TypeTree tree;
        GenerateTypeTree(*object, tree);
        TypeTree freshTree;
        GenerateTypeTree(*fresh, freshTree);
        const bool found = TypeTree::FindChildByPath(tree, path.c_str()) != nullptr;
        const bool same = TypeTree::IsEqual(tree, freshTree);
        std::vector<uint8_t> written;
        WriteObjectToVector(*object, written, 0);
        ReadObjectFromVector(*fresh, written, 0);
        std::vector<uint8_t> again;
        WriteObjectToVector(*fresh, again, 0);
        verdict = FuzzAccepted(std::string(object->GetClassName()) + (found ? ", path found" : ", no such path") +
                               (same ? ", tree of a fresh object" : ", tree differs") +
                               (again == written ? ", rewritten the same" : ", rewritten differently"));
    }
    DestroyAllFuzzObjects();
    return verdict;
}
