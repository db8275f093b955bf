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
// Fills root with the object's type tree and returns its direct children as "name:type" in stored
// order. Nested fields stay one entry, so a curve appears only as
// "lowpassLevelCustomCurve:AnimationCurve". The caller keeps the filled root for its version and
// path checks.
std::vector<std::string> FieldNames(Object& object, TypeTree& root)
{
    GenerateTypeTree(object, root);
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    return names;
}

// Creates an object of the class with instance ID 0 and resets it before use. No fixture tracks
// it, so the caller must destroy it.
Object* Make(int classID)
{
    Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    object->Reset();
    return object;
}

// Compares whole lists, so a field that is added, dropped, renamed, retyped or moved fails its
// class's case.
TEST(AudioTypeTrees, FieldsInFileOrder)
{
    struct Case
    {
        int classID;
        std::vector<std::string> fields;
        int version;
    };
    // These are the serialized names, which can differ from the C++ members: the manager's
    // m_RolloffScale is stored as "Rolloff Scale". Types count too: m_Delay is an unsigned int in
    // the echo but a float in the chorus.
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
         {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_CutoffFrequency:float", "m_LowpassResonanceQ:float",
          "lowpassLevelCustomCurve:AnimationCurve"},
         3},
        {AudioReverbFilter::kClassID,
         {"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_DryLevel:float", "m_Room:float", "m_RoomHF:float",
          "m_RoomRolloff:float", "m_DecayTime:float", "m_DecayHFRatio:float", "m_ReflectionsLevel:float",
          "m_ReverbLevel:float", "m_ReverbDelay:float", "m_Diffusion:float", "m_Density:float", "m_HFReference:float",
          "m_RoomLF:float", "m_LFReference:float", "m_ReflectionsDelay:float", "m_ReverbPreset:int"},
         1},
    };
    for (const Case& c : cases)
    {
        Object* object = Make(c.classID);
        TypeTree tree;
        // This call also fills the tree, so it has to come before the version and path checks
        // below. The class ID in the message tells which case failed.
        EXPECT_EQ(FieldNames(*object, tree), c.fields) << c.classID;
        EXPECT_EQ(tree.m_Version, c.version) << c.classID;
        if (c.classID == AudioManager::kClassID)
        {
            // 2048 is 0x800, compared as the whole flag value, so any additional bit fails as
            // well.
            EXPECT_EQ(TypeTree::FindChildByPath(tree, "m_Volume")->m_MetaFlag, 2048);
        }
        if (c.classID == AudioLowPassFilter::kClassID)
        {
            // The curve: version 2, its keys as a vector of Keyframe, then the two wrap modes.
            const TypeTree* curve = TypeTree::FindChildByPath(tree, "lowpassLevelCustomCurve");
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->m_Version, 2);
            std::vector<std::string> names;
            // Adds the meta flag as a third part, so "m_Curve:vector:1" checks name, type and flag
            // together.
            for (const TypeTree& child : curve->m_Children)
                names.push_back(child.m_Name + ":" + child.m_Type + ":" + std::to_string(child.m_MetaFlag));
            EXPECT_EQ(names,
                      (std::vector<std::string>{"m_Curve:vector:1", "m_PreInfinity:int:1", "m_PostInfinity:int:1"}));
            // A vector's elements sit two levels down, under its Array node's data child.
            const TypeTree* key = TypeTree::FindChildByPath(tree, "lowpassLevelCustomCurve.m_Curve.Array.data");
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->m_Type, "Keyframe");
            // Must be fatal: back() on an empty child list is undefined.
            ASSERT_EQ(key->m_Children.size(), 4u);
            EXPECT_EQ(key->m_Children.back().m_Name, "outSlope");
        }
        DestroyObjectImmediate(object, true);
    }
}
} // namespace
