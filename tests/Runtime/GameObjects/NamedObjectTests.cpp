// NamedObject: the name kept under the object's label, unchanged names not reallocated, its transfer.
#include <gtest/gtest.h>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Serialize/MemoryCache.h"

namespace
{
// Checks how a named object stores its name and transfers it as bytes, using a subclass that adds
// nothing but the inherited constructors. Objects come from ProduceObject and are released with
// DestroyObjectWithoutIDMap at the end of each test.
class TestNamedAsset : public NamedObject
{
public:
    using NamedObject::NamedObject;
};

TEST(NamedObject, SetNameWithTheCurrentNameDoesNotReallocate)
{
    Object* object = ProduceObject<TestNamedAsset>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    NamedObject& asset = *static_cast<NamedObject*>(object);
    EXPECT_STREQ(asset.GetName(), "");
    asset.SetName("Rock texture");
    const char* stored = asset.GetNameInternal().c_str();
    EXPECT_STREQ(asset.GetName(), "Rock texture");
    // Equal text in a different buffer: the comparison has to be by characters, and the unchanged
    // c_str pointer shows that the stored string was left alone.
    std::string same = "Rock texture";
    asset.SetName(same.c_str());
    EXPECT_EQ(asset.GetNameInternal().c_str(), stored);
    asset.SetName("Grass");
    EXPECT_STREQ(asset.GetName(), "Grass");
    DestroyObjectWithoutIDMap(object);
}

TEST(NamedObject, NameIsWrittenAlignedAndReadBack)
{
    Object* source = ProduceObject<TestNamedAsset>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    source->SetName("abcde");
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes, 0);
    // A four-byte length, low byte first, and five characters make 9 bytes; three zeros pad them
    // to 12, the next multiple of four.
    const std::vector<uint8_t> expected = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    Object* target = ProduceObject<TestNamedAsset>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    ReadObjectFromVector(*target, bytes, 0);
    EXPECT_STREQ(target->GetName(), "abcde");
    DestroyObjectWithoutIDMap(source);
    DestroyObjectWithoutIDMap(target);
}
}
