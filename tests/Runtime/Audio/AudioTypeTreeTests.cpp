// The audio classes' serialized fields in file order, with the meta flags and versions the asset format
// carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
std::vector<std::string> FieldNames(Object& object, TypeTree& root)
{
    GenerateTypeTree(object, root);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    return names;
}

Object* Make(int classID)
{
    Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    object->Reset();
    return object;
}

TEST(AudioTypeTrees, FieldsInFileOrder)
{
    struct Case
    {
        int classID;
        std::vector<std::string> fields;
        int version;
    };
    const Case cases[] = {
        {AudioManager::kClassID,
         {"m_Volume:float", "Rolloff Scale:float", "m_SpeedOfSound:float", "Doppler Factor:float",
          "Default Speaker Mode:int", "m_DSPBufferSize:int", "m_DisableAudio:bool"},
         1},
        {AudioClip::kClassID,
         {"m_Name:string", "m_Format:int", "m_Type:int", "m_3D:bool", "m_UseHardware:bool", "m_Stream:int",
          "m_AudioData:vector"},
         4},
        {AudioEchoFilter::kClassID,
         {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_Delay:unsigned int", "m_DecayRatio:float",
          "m_WetMix:float", "m_DryMix:float"},
         1},
        {AudioChorusFilter::kClassID,
         {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_DryMix:float", "m_WetMix1:float", "m_WetMix2:float",
          "m_WetMix3:float", "m_Delay:float", "m_Rate:float", "m_Depth:float"},
         1},
        {AudioLowPassFilter::kClassID,
         {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_CutoffFrequency:float", "m_LowpassResonanceQ:float"},
         3},
    };
    for (const Case& c : cases)
    {
        Object* object = Make(c.classID);
        TypeTree tree;
        EXPECT_EQ(FieldNames(*object, tree), c.fields) << c.classID;
        EXPECT_EQ(tree.m_Version, c.version) << c.classID;
        if (c.classID == AudioManager::kClassID)
            EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_Volume")->m_MetaFlag, 2048);
        DestroyObjectImmediate(object, true);
    }
}
} // namespace
