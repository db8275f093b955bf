// The Avatar asset and its constant blob: written and read back with every index checked, the default
// constant's bytes written by hand, the type tree, damaged and unallocatable blobs, the consistency repair.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

using namespace kinetra;
using math::float4;
using math::xform;

namespace
{
// Exercises the avatar's constant, a tree of structures linked by OffsetPtr in one blob allocator,
// by writing it to bytes and reading it back. FillConstant supplies a populated constant and the
// ExpectSame helpers compare two of them, while EmptyAvatarBytes fixes the stored layout by hand.
// The damage tests either change a constant before it is written or patch bytes at fixed offsets,
// so a change of layout has to be carried into those offsets as well. The remaining tests cover
// the type tree, allocation failure, the repair of the human index and the messages to an avatar's
// users.
template <class T>
T* Array(memory::Allocator& allocator, uint32_t& count, OffsetPtr<T>& pointer, std::initializer_list<T> values)
{
    T* elements = memory::NewArray<T>(allocator, values.size());
    std::copy(values.begin(), values.end(), elements);
    // The count is taken from the same list as the elements, so the pair agrees until a test
    // changes one of them on purpose.
    count = static_cast<uint32_t>(values.size());
    pointer.Set(elements);
    return elements;
}

// Node i is described by the i-th entry of both lists, which therefore must be equally long: the
// id array is sized by the parents. Parents are indices into the same list, with -1 for the root,
// and have to come before their children to pass the load check. Axes are left for the caller to
// add.
skeleton::Skeleton* MakeSkeleton(memory::Allocator& allocator, std::initializer_list<int32_t> parents,
                                 std::initializer_list<const char*> paths)
{
    skeleton::Skeleton* s = memory::New<skeleton::Skeleton>(allocator);
    skeleton::Node* nodes = memory::NewArray<skeleton::Node>(allocator, parents.size());
    uint32_t* ids = memory::NewArray<uint32_t>(allocator, parents.size());
    int i = 0;
    for (int32_t parent : parents)
        nodes[i++].m_ParentId = parent;
    i = 0;
    for (const char* path : paths)
        ids[i++] = HashName(path);
    s->m_Count = static_cast<uint32_t>(parents.size());
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    return s;
}

// The base tells one pose from another and the index tells its bones apart. With base 5, bone 2
// gets the translation (5 + 2, 5 + 4, -5) = (7, 9, -5) and the scale (1, 2, 5). The rotation is
// the same for each bone and of unit length, as 0.36 + 0.64 = 1.
skeleton::SkeletonPose* MakePose(memory::Allocator& allocator, uint32_t n, float base)
{
    skeleton::SkeletonPose* pose = memory::New<skeleton::SkeletonPose>(allocator);
    xform* x = memory::NewArray<xform>(allocator, n);
    for (uint32_t i = 0; i < n; ++i)
        x[i] = xform(float4(base + i, base + 2 * i, -base, 0), float4(0, 0, 0.6f, 0.8f), float4(1, 2, base, 1));
    pose->m_Count = n;
    pose->m_X.Set(x);
    return pose;
}

// Fills a humanoid constant in which every field has a value of its own.
//   avatar skeleton: 0 Hips, 1 Hips/Spine, 2 Hips/Spine/Head, 3 Hips/Leg
//   human skeleton:  0 Hips, 1 Hips/Spine, 2 Hips/Leg       root-motion skeleton: 0 Hips, 1 Hips/Spine/Head
void FillConstant(AvatarConstant& c, memory::Allocator& a)
{
    skeleton::Skeleton* avatar = MakeSkeleton(a, {-1, 0, 1, 0}, {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Leg"});
    // The axes are assigned crosswise, node 1 to entry 1 and node 3 to entry 0, so that an index
    // lost or taken from the node's position would show in the comparison.
    avatar->m_Node[1].m_AxesId = 1;
    avatar->m_Node[3].m_AxesId = 0;
    skeleton::Axes* axes = memory::NewArray<skeleton::Axes>(a, 2);
    axes[0].m_PreQ = float4(0, 0.6f, 0, 0.8f);
    axes[0].m_Limit.m_Min = float4(-1, -2, -3, 0);
    axes[0].m_Limit.m_Max = float4(1, 2, 3, 0);
    axes[1].m_Length = 0.25f;
    axes[1].m_Type = 7;
    axes[1].m_Sgn = float4(-1, 1, -1, 1);
    avatar->m_AxesCount = 2;
    avatar->m_AxesArray.Set(axes);
    c.m_AvatarSkeleton.Set(avatar);
    c.m_AvatarSkeletonPose.Set(MakePose(a, 4, 1.0f));
    c.m_DefaultPose.Set(MakePose(a, 4, 5.0f));
    // One hash per avatar node, of its own name and not of its path. The load check compares this
    // count with the skeleton's, here 4.
    Array<uint32_t>(a, c.m_SkeletonNameIDCount, c.m_SkeletonNameIDArray,
                    {HashName("Hips"), HashName("Spine"), HashName("Head"), HashName("Leg")});

    human::Human* h = memory::New<human::Human>(a);
    h->m_RootX = xform(float4(0, 1, 0, 0), float4(0, 0, 0, 1), float4(2, 2, 2, 2));
    // The human skeleton leaves out Head, so Leg is node 2 here but node 3 in the avatar skeleton.
    // The two index maps below bridge that difference.
    h->m_Skeleton.Set(MakeSkeleton(a, {-1, 0, 0}, {"Hips", "Hips/Spine", "Hips/Leg"}));
    h->m_SkeletonPose.Set(MakePose(a, 3, 9.0f));
    human::Hand* left = memory::New<human::Hand>(a);
    // The first and the last of the fifteen entries are set, so that a transfer that drops either
    // end of the array is noticed.
    left->m_HandBoneIndex[0] = 1;
    left->m_HandBoneIndex[14] = 2;
    h->m_LeftHand.Set(left);
    human::Hand* right = memory::New<human::Hand>(a);
    right->m_HandBoneIndex[7] = 0;
    h->m_RightHand.Set(right);
    human::Handle* handle = memory::NewArray<human::Handle>(a, 1);
    handle->m_X.t = float4(3, 3, 3, 0);
    handle->m_ParentHumanIndex = 5;
    handle->m_ID = 77;
    h->m_HandlesCount = 1;
    h->m_Handles.Set(handle);
    human::Collider* colliders = memory::NewArray<human::Collider>(a, 2);
    // Entry 0 keeps its constructed values and entry 1 gets its own, which covers both a default
    // and a changed element of the same array.
    colliders[1].m_Type = 2;
    colliders[1].m_XMotionType = 1;
    colliders[1].m_ZMotionType = 2;
    colliders[1].m_MinLimitX = -0.5f;
    colliders[1].m_MaxLimitZ = 0.75f;
    h->m_ColliderCount = 2;
    h->m_ColliderArray.Set(colliders);
    h->m_HumanBoneIndex[0] = 0;
    h->m_HumanBoneIndex[7] = 1;
    h->m_HumanBoneIndex[23] = 2;
    h->m_HumanBoneMass[3] = 0.125f;
    // The highest valid index for two colliders; DamagedIndicesAreRefusedOnLoad uses 2 to step
    // just past it.
    h->m_ColliderIndex[0] = 1;
    h->m_Scale = 1.5f;
    h->m_ArmTwist = 0.1f;
    h->m_ForeArmTwist = 0.2f;
    h->m_UpperLegTwist = 0.3f;
    h->m_LegTwist = 0.4f;
    h->m_ArmStretch = 0.06f;
    h->m_LegStretch = 0.07f;
    h->m_FeetSpacing = 0.08f;
    // Set on one side only, so that a mix-up of the two hand flags would be seen.
    h->m_HasLeftHand = true;
    c.m_Human.Set(h);
    // From human node to avatar node: Hips 0 to 0, Spine 1 to 1, Leg 2 to 3.
    Array<int32_t>(a, c.m_HumanSkeletonIndexCount, c.m_HumanSkeletonIndexArray, {0, 1, 3});
    // The reverse direction, with one entry per avatar node. Node 2, Head, has no human
    // counterpart and holds -1; node 3, Leg, leads back to human node 2.
    Array<int32_t>(a, c.m_HumanSkeletonReverseIndexCount, c.m_HumanSkeletonReverseIndexArray, {0, 1, -1, 2});
    // An index into the avatar skeleton: node 2 is Hips/Spine/Head.
    c.m_RootMotionBoneIndex = 2;
    c.m_RootMotionBoneX = xform(float4(0, 0, 4, 0), float4(0.6f, 0, 0, 0.8f), float4(1, 1, 3, 1));
    c.m_RootMotionSkeleton.Set(MakeSkeleton(a, {-1, 0}, {"Hips", "Hips/Spine/Head"}));
    c.m_RootMotionSkeletonPose.Set(MakePose(a, 2, 20.0f));
    // From root-motion node to avatar node: the second node is Hips/Spine/Head, which is avatar
    // node 2.
    Array<int32_t>(a, c.m_RootMotionSkeletonIndexCount, c.m_RootMotionSkeletonIndexArray, {0, 2});
}

// The comparison is exact, without a tolerance, because floats are stored bit for bit and a round
// trip has no reason to alter them.
void ExpectSameXform(const xform& a, const xform& b)
{
    EXPECT_EQ(a.t, b.t);
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.s, b.s);
}

// The counts are asserted before the loops, since differing counts would make the loops index past
// the shorter array. A failed ASSERT leaves this helper alone; the caller carries on with its next
// comparison.
void ExpectSameSkeleton(const skeleton::Skeleton& a, const skeleton::Skeleton& b)
{
    ASSERT_EQ(a.m_Count, b.m_Count);
    for (uint32_t i = 0; i < a.m_Count; ++i)
    {
        EXPECT_EQ(a.m_Node[i].m_ParentId, b.m_Node[i].m_ParentId) << i;
        EXPECT_EQ(a.m_Node[i].m_AxesId, b.m_Node[i].m_AxesId) << i;
        EXPECT_EQ(a.m_ID[i], b.m_ID[i]) << i;
    }
    ASSERT_EQ(a.m_AxesCount, b.m_AxesCount);
    for (uint32_t i = 0; i < a.m_AxesCount; ++i)
    {
        EXPECT_EQ(a.m_AxesArray[i].m_PreQ, b.m_AxesArray[i].m_PreQ);
        EXPECT_EQ(a.m_AxesArray[i].m_PostQ, b.m_AxesArray[i].m_PostQ);
        EXPECT_EQ(a.m_AxesArray[i].m_Sgn, b.m_AxesArray[i].m_Sgn);
        EXPECT_EQ(a.m_AxesArray[i].m_Limit.m_Min, b.m_AxesArray[i].m_Limit.m_Min);
        EXPECT_EQ(a.m_AxesArray[i].m_Limit.m_Max, b.m_AxesArray[i].m_Limit.m_Max);
        EXPECT_EQ(a.m_AxesArray[i].m_Length, b.m_AxesArray[i].m_Length);
        EXPECT_EQ(a.m_AxesArray[i].m_Type, b.m_AxesArray[i].m_Type);
    }
}

// The count check has to come first here too, as the loop runs to the count of a and indexes both
// poses with it.
void ExpectSamePose(const skeleton::SkeletonPose& a, const skeleton::SkeletonPose& b)
{
    ASSERT_EQ(a.m_Count, b.m_Count);
    for (uint32_t i = 0; i < a.m_Count; ++i)
        ExpectSameXform(a.m_X[i], b.m_X[i]);
}

// An OffsetPtr does not carry a length, so the counts are passed beside the pointers. With both
// counts at 0 the pointers are not dereferenced and may be null.
template <class T>
void ExpectSameArray(uint32_t countA, const OffsetPtr<T>& a, uint32_t countB, const OffsetPtr<T>& b)
{
    ASSERT_EQ(countA, countB);
    for (uint32_t i = 0; i < countA; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}

// Both constants must be complete: the skeletons, poses, human and hands are dereferenced without
// a null check. That holds for one filled by FillConstant and for its copy after a successful
// load.
void ExpectSameConstant(const AvatarConstant& a, const AvatarConstant& b)
{
    ExpectSameSkeleton(*a.m_AvatarSkeleton, *b.m_AvatarSkeleton);
    ExpectSamePose(*a.m_AvatarSkeletonPose, *b.m_AvatarSkeletonPose);
    ExpectSamePose(*a.m_DefaultPose, *b.m_DefaultPose);
    ExpectSameArray(a.m_SkeletonNameIDCount, a.m_SkeletonNameIDArray, b.m_SkeletonNameIDCount, b.m_SkeletonNameIDArray);
    const human::Human& ha = *a.m_Human;
    const human::Human& hb = *b.m_Human;
    ExpectSameXform(ha.m_RootX, hb.m_RootX);
    ExpectSameSkeleton(*ha.m_Skeleton, *hb.m_Skeleton);
    ExpectSamePose(*ha.m_SkeletonPose, *hb.m_SkeletonPose);
    // Both hands have the same fixed number of bones, so one loop serves the two of them.
    for (int i = 0; i < human::kHandBoneCount; ++i)
    {
        EXPECT_EQ(ha.m_LeftHand->m_HandBoneIndex[i], hb.m_LeftHand->m_HandBoneIndex[i]) << i;
        EXPECT_EQ(ha.m_RightHand->m_HandBoneIndex[i], hb.m_RightHand->m_HandBoneIndex[i]) << i;
    }
    ASSERT_EQ(ha.m_HandlesCount, hb.m_HandlesCount);
    for (uint32_t i = 0; i < ha.m_HandlesCount; ++i)
    {
        ExpectSameXform(ha.m_Handles[i].m_X, hb.m_Handles[i].m_X);
        EXPECT_EQ(ha.m_Handles[i].m_ParentHumanIndex, hb.m_Handles[i].m_ParentHumanIndex);
        EXPECT_EQ(ha.m_Handles[i].m_ID, hb.m_Handles[i].m_ID);
    }
    ASSERT_EQ(ha.m_ColliderCount, hb.m_ColliderCount);
    for (uint32_t i = 0; i < ha.m_ColliderCount; ++i)
    {
        const human::Collider& ca = ha.m_ColliderArray[i];
        const human::Collider& cb = hb.m_ColliderArray[i];
        ExpectSameXform(ca.m_X, cb.m_X);
        EXPECT_EQ(ca.m_Type, cb.m_Type);
        EXPECT_EQ(ca.m_XMotionType, cb.m_XMotionType);
        EXPECT_EQ(ca.m_YMotionType, cb.m_YMotionType);
        EXPECT_EQ(ca.m_ZMotionType, cb.m_ZMotionType);
        EXPECT_EQ(ca.m_MinLimitX, cb.m_MinLimitX);
        EXPECT_EQ(ca.m_MaxLimitX, cb.m_MaxLimitX);
        EXPECT_EQ(ca.m_MaxLimitY, cb.m_MaxLimitY);
        EXPECT_EQ(ca.m_MaxLimitZ, cb.m_MaxLimitZ);
    }
    // Bone indices, masses and collider indices are parallel arrays with one entry per human bone.
    for (int i = 0; i < human::kLastBone; ++i)
    {
        EXPECT_EQ(ha.m_HumanBoneIndex[i], hb.m_HumanBoneIndex[i]) << i;
        EXPECT_EQ(ha.m_HumanBoneMass[i], hb.m_HumanBoneMass[i]) << i;
        EXPECT_EQ(ha.m_ColliderIndex[i], hb.m_ColliderIndex[i]) << i;
    }
    EXPECT_EQ(ha.m_Scale, hb.m_Scale);
    EXPECT_EQ(ha.m_ArmTwist, hb.m_ArmTwist);
    EXPECT_EQ(ha.m_ForeArmTwist, hb.m_ForeArmTwist);
    EXPECT_EQ(ha.m_UpperLegTwist, hb.m_UpperLegTwist);
    EXPECT_EQ(ha.m_LegTwist, hb.m_LegTwist);
    EXPECT_EQ(ha.m_ArmStretch, hb.m_ArmStretch);
    EXPECT_EQ(ha.m_LegStretch, hb.m_LegStretch);
    EXPECT_EQ(ha.m_FeetSpacing, hb.m_FeetSpacing);
    EXPECT_EQ(ha.m_HasLeftHand, hb.m_HasLeftHand);
    EXPECT_EQ(ha.m_HasRightHand, hb.m_HasRightHand);
    ExpectSameArray(a.m_HumanSkeletonIndexCount, a.m_HumanSkeletonIndexArray, b.m_HumanSkeletonIndexCount,
                    b.m_HumanSkeletonIndexArray);
    ExpectSameArray(a.m_HumanSkeletonReverseIndexCount, a.m_HumanSkeletonReverseIndexArray,
                    b.m_HumanSkeletonReverseIndexCount, b.m_HumanSkeletonReverseIndexArray);
    EXPECT_EQ(a.m_RootMotionBoneIndex, b.m_RootMotionBoneIndex);
    ExpectSameXform(a.m_RootMotionBoneX, b.m_RootMotionBoneX);
    ExpectSameSkeleton(*a.m_RootMotionSkeleton, *b.m_RootMotionSkeleton);
    ExpectSamePose(*a.m_RootMotionSkeletonPose, *b.m_RootMotionSkeletonPose);
    ExpectSameArray(a.m_RootMotionSkeletonIndexCount, a.m_RootMotionSkeletonIndexArray,
                    b.m_RootMotionSkeletonIndexCount, b.m_RootMotionSkeletonIndexArray);
}

// Little-endian bytes written by hand.
struct Bytes
{
    // The bytes gathered so far, in stream order. The methods append here and return the object
    // itself, so that calls can be chained in the order of the stored fields.
    std::vector<uint8_t> data;
    Bytes& U32(uint32_t v)
    {
        // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f)
    {
        uint32_t v;
        // Copies the bit pattern without converting the value, so 1.0f becomes 0x3F800000 and is
        // stored as 00 00 80 3F.
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& Floats(std::initializer_list<float> values)
    {
        for (float f : values)
            F32(f);
        return *this;
    }
    // Mostly used with 0xFFFFFFFF, whose four bytes are those of a signed -1, the "no bone" entry
    // of the index arrays.
    Bytes& Repeat(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            U32(v);
        return *this;
    }
};

const float4 kIdentityLanes[3] = {float4(0, 0, 0, 0), float4(0, 0, 0, 1), float4(1, 1, 1, 1)};

// Translation, rotation and scale in that order, each as four floats, 48 bytes in all. The
// rotation's 1 is in its last lane, w.
Bytes& IdentityXform(Bytes& b) { return b.Floats({0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}); }

// The stored form of a new avatar named "": every sub-structure present with its defaults.
std::vector<uint8_t> EmptyAvatarBytes()
{
    // A string is stored as its length followed by its characters, so an empty name is just four
    // zero bytes and the fields after it start at offset 4.
    Bytes b;
    b.U32(0);                          // m_Name ""
    b.U32(0);                          // m_AvatarSize
    b.U32(0).U32(0).U32(0);            // m_AvatarSkeleton: m_Node, m_ID, m_AxesArray
    b.U32(0);                          // m_AvatarSkeletonPose
    b.U32(0);                          // m_DefaultPose
    b.U32(0);                          // m_SkeletonNameIDArray
    // The seven counts from offset 4 on end at 32, so this transform covers 32 to 80.
    IdentityXform(b);                  // m_Human.m_RootX
    b.U32(0).U32(0).U32(0);            // m_Skeleton
    b.U32(0);                          // m_SkeletonPose
    // The human skeleton's three counts and its pose's count fill 80 to 96, which puts this count
    // at offset 96, the byte DamagedStreamsAreRefused changes. The fixed-size array still stores
    // its length ahead of its entries.
    b.U32(15).Repeat(0xFFFFFFFFu, 15); // m_LeftHand
    b.U32(15).Repeat(0xFFFFFFFFu, 15); // m_RightHand
    b.U32(0).U32(0);                   // m_Handles, m_ColliderArray
    b.U32(24).Repeat(0xFFFFFFFFu, 24); // m_HumanBoneIndex
    // Each mass is a share of the whole: the numerators add up to 82.5, so the 24 values sum to 1.
    // The last three bones weigh nothing.
    b.U32(24).Floats({12 / 82.5f,
                      10 / 82.5f,
                      10 / 82.5f,
                      4 / 82.5f,
                      4 / 82.5f,
                      0.8f / 82.5f,
                      0.8f / 82.5f,
                      2.5f / 82.5f,
                      24 / 82.5f,
                      1 / 82.5f,
                      4 / 82.5f,
                      0.5f / 82.5f,
                      0.5f / 82.5f,
                      2 / 82.5f,
                      2 / 82.5f,
                      1.5f / 82.5f,
                      1.5f / 82.5f,
                      0.5f / 82.5f,
                      0.5f / 82.5f,
                      0.2f / 82.5f,
                      0.2f / 82.5f,
                      0,
                      0,
                      0});
    b.U32(24).Repeat(0xFFFFFFFFu, 24);                            // m_ColliderIndex
    b.Floats({1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.05f, 0.05f, 0.0f}); // scale, twists, stretches, feet spacing
    // Two bools take one byte each and the stream is padded to the next multiple of four, so four
    // zero bytes cover both.
    b.U32(0);                                                     // two bools and the align
    b.U32(0).U32(0);                                              // human index arrays
    // This is -1, meaning that no bone carries the root motion.
    b.U32(0xFFFFFFFFu);                                           // m_RootMotionBoneIndex
    IdentityXform(b);                                             // m_RootMotionBoneX
    b.U32(0).U32(0).U32(0);                                       // m_RootMotionSkeleton
    b.U32(0);                                                     // m_RootMotionSkeletonPose
    b.U32(0);                                                     // m_RootMotionSkeletonIndexArray
    b.U32(0);                                                     // m_TOS
    return b.data;
}

// Registers the avatar class and its bases for each test and owns the objects that Make creates. A
// test that deletes such an object itself has to take it out of m_Objects first.
class AvatarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_Avatar();
        InitializeClasses();
    }
    void TearDown() override
    {
        // The objects go while their classes are still registered, hence ahead of the two
        // cleanups.
        for (Object* object : m_Objects)
            DeleteObject(object);
        CleanupClasses();
        CleanupObjectRegistries();
    }
    // Each avatar is recorded before it is handed out, so a test that stops early on a failed
    // ASSERT still has it deleted in TearDown. The default name "Test" is the one the expected
    // load errors quote.
    Avatar* Make(const char* name = "Test")
    {
        Object* object = CreateObjectOfClass(Avatar::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        m_Objects.push_back(object);
        Avatar* avatar = static_cast<Avatar*>(object);
        avatar->SetName(name);
        return avatar;
    }
    // A filled avatar's stored form, with a change applied to the constant before writing.
    std::vector<uint8_t> Written(const std::function<void(AvatarConstant&, memory::Allocator&)>& change = nullptr)
    {
        // The constant is filled first, so a change starts from a sound one and can spoil a single
        // field. The allocator is passed along for changes that need new elements. Without a
        // change the bytes are those of the plain filled constant.
        Avatar* source = Make();
        FillConstant(*source->GetOrCreateAsset(), source->GetBlobAllocator());
        if (change)
            change(*source->GetOrCreateAsset(), source->GetBlobAllocator());
        std::vector<uint8_t> bytes;
        WriteObjectToVector(*source, bytes);
        return bytes;
    }

    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(AvatarTest, IsRegisteredUnderItsBase)
{
    const ClassRecord* record = GetClassRecord(Avatar::kClassID);
    ASSERT_NE(record, nullptr);
    // Wrapped in std::string so that the characters are compared and not the addresses of two C
    // strings.
    EXPECT_EQ(GetClassName(Avatar::kClassID), std::string("Avatar"));
    EXPECT_TRUE(IsDerivedFrom(Avatar::kClassID, NamedObject::kClassID));
    Avatar* avatar = Make();
    // A new avatar has no constant yet, and the queries that follow must cope with that instead of
    // creating one.
    EXPECT_EQ(avatar->GetAsset(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetAvatarSize(), 0u);
    EXPECT_EQ(avatar->GetBlobAllocator().GetBlockSize(), 4096u);
}

TEST_F(AvatarTest, OlderFieldNamesAreRenames)
{
    // The rename registry is not part of the fixture's set-up, so this test opens it before
    // registering the names and closes it at the end.
    InitializeFieldRenameRegistry();
    RegisterAvatarConstantFieldRenames();
    // The arguments are the type, the present field name and the former one.
    EXPECT_TRUE(IsFormerFieldName("AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"));
    EXPECT_TRUE(IsFormerFieldName("AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"));
    // One old name leads to one new field: m_SkeletonPose stands for m_AvatarSkeletonPose and must
    // not also be taken for the default pose.
    EXPECT_FALSE(IsFormerFieldName("AvatarConstant", "m_DefaultPose", "m_SkeletonPose"));
    CleanupFieldRenameRegistry();
}

TEST_F(AvatarTest, EmptyAvatarWritesACompleteDefaultConstant)
{
    // The name must be empty, because the bytes compared below begin with a zero length.
    Avatar* avatar = Make("");
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*avatar, bytes);
    EXPECT_EQ(bytes, EmptyAvatarBytes());
    // The write left the defaults in the blob: two hands of fifteen -1, a generic human.
    const AvatarConstant* c = avatar->GetAsset();
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->m_Human.IsNull());
    ASSERT_FALSE(c->m_Human->m_LeftHand.IsNull());
    EXPECT_EQ(c->m_Human->m_RightHand->m_HandBoneIndex[14], -1);
    EXPECT_FALSE(c->m_RootMotionSkeletonPose.IsNull());
    // The human structure exists by now, so its mere presence is not what makes an avatar human.
    EXPECT_FALSE(avatar->IsHuman());
    // The structures contain float4 values, which need addresses that are multiples of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->m_Human.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->m_AvatarSkeletonPose.Get()) % 16, 0u);

    // The hand-written bytes read back into an equal default constant.
    Avatar* copy = Make();
    LogCapture capture;
    // The copy starts out as "Test"; the empty name in the stream must replace it, as the last
    // check of this test confirms.
    ReadObjectFromVector(*copy, EmptyAvatarBytes());
    EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
    ASSERT_NE(copy->GetAsset(), nullptr);
    EXPECT_EQ(copy->GetAsset()->m_RootMotionBoneIndex, -1);
    // Exact equality works because both sides come from the same float division. Index 8 is the
    // ninth bone, the heaviest of the table.
    EXPECT_EQ(copy->GetAsset()->m_Human->m_HumanBoneMass[8], 24 / 82.5f);
    EXPECT_EQ(std::string(copy->GetName()), "");
}

TEST_F(AvatarTest, ConstantRoundTripsWithEveryIndex)
{
    Avatar* source = Make();
    AvatarConstant* constant = source->GetOrCreateAsset();
    FillConstant(*constant, source->GetBlobAllocator());
    // A recorded size well above the default block size of 4096, so that the capacity checked
    // after the load can only stem from this value.
    source->SetAvatarSize(16384);
    source->GetTOS() = {{HashName("Hips/Spine"), "Hips/Spine"}, {HashName("Hips"), "Hips"}};
    // After FillConstant the avatar counts as human, and the same answer is expected of the copy
    // below.
    EXPECT_TRUE(source->IsHuman());
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);

    Avatar* copy = Make("Other");
    LogCapture capture;
    ReadObjectFromVector(*copy, bytes);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
    ASSERT_NE(copy->GetAsset(), nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "Test");
    EXPECT_EQ(copy->GetAvatarSize(), 16384u);
    EXPECT_TRUE(copy->IsHuman());
    ExpectSameConstant(*constant, *copy->GetAsset());
    ASSERT_EQ(copy->GetTOS().size(), 2u);
    // Looked up by id, since the table is a map and the order of insertion above is not kept as a
    // position.
    EXPECT_EQ(copy->GetTOS().at(HashName("Hips")), "Hips");
    // The recorded size was reserved as the first block, which holds the whole blob.
    EXPECT_EQ(copy->GetBlobAllocator().GetHead()->capacity, 16384u);
    EXPECT_EQ(copy->GetBlobAllocator().GetBlockCount(), 1u);
    // Structures holding float4 values are 16-byte aligned.
    const AvatarConstant* c = copy->GetAsset();
    // The check is repeated for arrays, whose elements hold float4 values too and are placed apart
    // from the structure that points to them.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->m_Human->m_ColliderArray.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->m_AvatarSkeleton->m_AxesArray.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c->m_DefaultPose->m_X.Get()) % 16, 0u);

    // Writing the copy gives the same bytes.
    std::vector<uint8_t> again;
    WriteObjectToVector(*copy, again);
    EXPECT_EQ(again, bytes);
    // A second read into an avatar that has a blob reuses its structures.
    const AvatarConstant* before = copy->GetAsset();
    ReadObjectFromVector(*copy, bytes);
    EXPECT_EQ(copy->GetAsset(), before);
    // The expected constant belongs to the source avatar, so the reread copy is compared with
    // independent memory and not with itself.
    ExpectSameConstant(*constant, *copy->GetAsset());
}

TEST_F(AvatarTest, TypeTreeDescribesTheConstant)
{
    Avatar* avatar = Make();
    TypeTree root;
    // Only the shape of the fields is wanted here, so this has to work on an avatar without a
    // constant.
    GenerateTypeTree(*avatar, root);
    EXPECT_EQ(avatar->GetAsset(), nullptr); // the type tree allocates nothing
    EXPECT_EQ(root.m_Type, "Avatar");
    struct Node
    {
        const char* path;
        const char* type;
        int byteSize;
    };
    // In the paths an OffsetPtr adds a level named "data" and a counted array adds "Array.data"
    // for its element. Sizes follow from the fields: a Node of two 32-bit integers is 8, a float4
    // is 16 and an xform of three float4 is 48. A size of -1 marks a node whose size the loop
    // leaves unchecked.
    const Node nodes[] = {
        {"m_AvatarSize", "unsigned int", 4},
        {"m_Avatar", "AvatarConstant", -1},
        {"m_Avatar.m_AvatarSkeleton", "OffsetPtr", -1},
        {"m_Avatar.m_AvatarSkeleton.data", "Skeleton", -1},
        {"m_Avatar.m_AvatarSkeleton.data.m_Node", "vector", -1},
        {"m_Avatar.m_AvatarSkeleton.data.m_Node.Array.data", "Node", 8},
        {"m_Avatar.m_AvatarSkeleton.data.m_ID.Array.data", "unsigned int", 4},
        {"m_Avatar.m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit.m_Min.w", "float", 4},
        {"m_Avatar.m_DefaultPose.data.m_X.Array.data.q", "float4", 16},
        {"m_Avatar.m_Human.data.m_LeftHand.data.m_HandBoneIndex", "staticvector", -1},
        {"m_Avatar.m_Human.data.m_HumanBoneMass.Array.data", "float", 4},
        {"m_Avatar.m_Human.data.m_Handles.Array.data.m_X", "xform", 48},
        {"m_Avatar.m_Human.data.m_HasRightHand", "bool", 1},
        {"m_Avatar.m_RootMotionBoneIndex", "int", 4},
        {"m_Avatar.m_RootMotionSkeletonIndexArray.Array.data", "int", 4},
        {"m_TOS", "map", -1},
        {"m_TOS.Array.data", "pair", -1},
        {"m_TOS.Array.data.first", "unsigned int", 4},
        {"m_TOS.Array.data.second", "string", -1},
    };
    for (const Node& n : nodes)
    {
        const TypeTree* node = TypeTree::FindChildByPath(root, n.path);
        // Checked with ASSERT because the lines below dereference the node; the path is added to
        // the message to tell which entry failed.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
        if (n.byteSize != -1)
        {
            EXPECT_EQ(node->m_ByteSize, n.byteSize) << n.path;
        }
    }
    EXPECT_EQ(TypeTree::FindChildByPath(root, "m_Avatar")->m_Version, 3);
}

TEST_F(AvatarTest, DamagedIndicesAreRefusedOnLoad)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("The avatar 'Test' could not be loaded: a collider index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a hand bone index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a human bone index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a human skeleton index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a skeleton's first node is not its root.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a pose does not match the avatar skeleton.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the root motion bone index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a root motion skeleton index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a skeleton node's axes index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a skeleton node's parent does not precede it.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the name ids do not match the avatar skeleton.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: a reverse human skeleton index is out of range.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the human pose does not match the human skeleton.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the root motion pose does not match its skeleton.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the root motion index does not match its skeleton.");
    ExpectLoggedError("The avatar 'Test' could not be loaded: the reverse human index does not match the avatar skeleton.");
    using Change = std::function<void(AvatarConstant&, memory::Allocator&)>;
    // One damaged field and the reason expected for it. The reason is the middle of the logged
    // message, without the prefix and the full stop, which the loop adds.
    struct Case
    {
        const char* why;
        Change change;
    };
    // Each change breaks one rule, mostly by the smallest step outside it. Node 2 with parent 2 is
    // its own parent, though a parent must have a lower index. Axes index 2 and collider index 2
    // lie just past two entries, human bone 3 just past three nodes and avatar index 4 just past
    // four. The hand entry -2 is just below the permitted -1. Lowered counts merely write fewer
    // elements, so the stream stays readable and the mismatch is what the load has to find.
    const Case cases[] = {
        {"a skeleton node's parent does not precede it",
         [](AvatarConstant& c, memory::Allocator&) { c.m_AvatarSkeleton->m_Node[2].m_ParentId = 2; }},
        {"a skeleton's first node is not its root",
         [](AvatarConstant& c, memory::Allocator&) { c.m_Human->m_Skeleton->m_Node[0].m_ParentId = 0; }},
        {"a skeleton node's axes index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_AvatarSkeleton->m_Node[0].m_AxesId = 2; }},
        {"a pose does not match the avatar skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_DefaultPose->m_Count = 3; }},
        {"the name ids do not match the avatar skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_SkeletonNameIDCount = 3; }},
        {"the human pose does not match the human skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_Human->m_SkeletonPose->m_Count = 2; }},
        {"a human bone index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_Human->m_HumanBoneIndex[5] = 3; }},
        {"a collider index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_Human->m_ColliderIndex[2] = 2; }},
        {"a hand bone index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_Human->m_RightHand->m_HandBoneIndex[3] = -2; }},
        {"a human skeleton index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_HumanSkeletonIndexArray[2] = 4; }},
        {"the reverse human index does not match the avatar skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_HumanSkeletonReverseIndexCount = 3; }},
        {"a reverse human skeleton index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_HumanSkeletonReverseIndexArray[3] = 3; }},
        {"the root motion bone index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_RootMotionBoneIndex = 4; }},
        {"the root motion pose does not match its skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_RootMotionSkeletonPose->m_Count = 1; }},
        {"the root motion index does not match its skeleton",
         [](AvatarConstant& c, memory::Allocator&) { c.m_RootMotionSkeletonIndexCount = 1; }},
        {"a root motion skeleton index is out of range",
         [](AvatarConstant& c, memory::Allocator&) { c.m_RootMotionSkeletonIndexArray[1] = 4; }},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = Written(c.change);
        Avatar* avatar = Make();
        // An entry from before the load, so that the empty table expected below proves that a
        // refused load also clears what was there.
        avatar->GetTOS()[1] = "stale";
        // Opened after the bytes were written, so the captured lines belong to the load alone.
        LogCapture capture;
        ReadObjectFromVector(*avatar, bytes);
        // An ASSERT, because the next check reads the first line. More lines may follow it; the
        // reason has to come first.
        ASSERT_GE(capture.Lines().size(), 1u) << c.why;
        EXPECT_EQ(capture.Lines()[0].text,
                  LogCapture::FormatEntry(std::string("The avatar 'Test' could not be loaded: ") + c.why + "."));
        EXPECT_EQ(avatar->GetAsset(), nullptr) << c.why;
        EXPECT_FALSE(avatar->IsHuman());
        EXPECT_TRUE(avatar->GetTOS().empty());
        // A refused constant gives its memory back too: the allocator has no block left.
        EXPECT_EQ(avatar->GetBlobAllocator().GetHead(), nullptr);
    }
    // -1 entries and an index map of another count (rebuilt by the consistency check) are sound.
    const std::vector<uint8_t> bytes = Written(
        [](AvatarConstant& c, memory::Allocator&)
        {
            // One entry where the human skeleton has three nodes. Loading accepts this, unlike the
            // reverse index, whose count must match; CheckConsistency is what repairs it.
            c.m_HumanSkeletonIndexCount = 1;
            c.m_RootMotionBoneIndex = -1;
        });
    Avatar* avatar = Make();
    LogCapture capture;
    ReadObjectFromVector(*avatar, bytes);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
    EXPECT_NE(avatar->GetAsset(), nullptr);
}

TEST_F(AvatarTest, DamagedStreamsAreRefused)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    // The damage is done to the finished bytes, which allows streams that the writer itself would
    // not produce, such as a negative count.
    struct Case
    {
        const char* why;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets in the empty avatar's bytes: 8 m_Node count, 12 m_ID count, 96 the left hand's count.
    const Case cases[] = {
        {"an array has a negative count", [](std::vector<uint8_t>& b) { std::memset(&b[8], 0xFF, 4); }},
        {"an array's count reaches past the end of the data", [](std::vector<uint8_t>& b) { b[11] = 0x10; }},
        {"a skeleton's node and id arrays differ in count",
         [](std::vector<uint8_t>& b)
         {
             // The node count stays 0 while the id count becomes 1. The four bytes inserted at 16
             // are that one id, so the fields after it still line up and the differing counts are
             // the sole damage.
             b[12] = 1;
             b.insert(b.begin() + 16, 4, 0);
         }},
        {"'m_HandBoneIndex' holds 16 entries, more than its 15", [](std::vector<uint8_t>& b) { b[96] = 16; }},
        {"the data ends inside the blob", [](std::vector<uint8_t>& b) { b.resize(300); }},
    };
    // Some of the numbers above, traced: byte 11 is the high byte of the node count, so 0x10 there
    // makes it 0x10000000, positive but far beyond the data. The human bone indices occupy 236 to
    // 332, so a cut at 300 falls within them, after sixteen of the 24.
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so that one case's damage does not carry over into the next.
        std::vector<uint8_t> bytes = EmptyAvatarBytes();
        c.damage(bytes);
        Avatar* avatar = Make();
        LogCapture capture;
        ReadObjectFromVector(*avatar, bytes);
        // The message quotes an empty name although the avatar was made as "Test": the name stored
        // ahead of the blob has been read by the time the load fails. The text is searched for
        // anywhere in the capture, since other lines may be logged as well.
        EXPECT_TRUE(capture.Contains(std::string("The avatar '' could not be loaded: ") + c.why + "."))
            << c.why << "\n"
            << capture.Text();
        EXPECT_EQ(avatar->GetAsset(), nullptr) << c.why;
        EXPECT_EQ(avatar->GetAvatarSize(), 0u) << c.why;
    }
}

TEST_F(AvatarTest, HugeRecordedSizeReservesOnlyWhatTheStreamCanHold)
{
    std::vector<uint8_t> bytes = EmptyAvatarBytes();
    std::memset(&bytes[4], 0xFF, 4); // m_AvatarSize 4 GiB - 1
    Avatar* avatar = Make();
    ReadObjectFromVector(*avatar, bytes);
    ASSERT_NE(avatar->GetAsset(), nullptr);
    // The recorded value is kept as it was read; the limit applies to the memory reserved for it.
    EXPECT_EQ(avatar->GetAvatarSize(), 0xFFFFFFFFu);
    // The bound grows with the data after the name and the size: the 652 bytes of the empty avatar
    // give (652 - 8) * 8 + 4096 = 9248, against the 4 GiB asked for.
    EXPECT_LE(avatar->GetBlobAllocator().GetHead()->capacity, (bytes.size() - 8) * 8 + 4096);
}

TEST_F(AvatarTest, TableOfStringsKeepsTheFirstOfARepeatedId)
{
    Avatar* source = Make("");
    source->GetTOS() = {{1, "a"}, {2, "b"}};
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    // The tail: count 2, (1, "a", pad), (2, "b", pad). Make the second id 1 and the first 3.
    const size_t tail = bytes.size() - 4 * 7;
    // Confirms that the tail was found before it is patched. It has seven words: the count, then
    // an id, a length and one padded character for each entry. The ids are therefore at tail + 4
    // and tail + 16.
    ASSERT_EQ(bytes[tail], 2);
    bytes[tail + 4] = 3;
    bytes[tail + 16] = 1;
    Avatar* copy = Make();
    ReadObjectFromVector(*copy, bytes);
    // The stream now holds (3, "a") and (1, "b"), ids in descending order. Both must be kept, so
    // the reader may not rely on sorted input.
    ASSERT_EQ(copy->GetTOS().size(), 2u);
    EXPECT_EQ(copy->GetTOS().at(1), "b");
    bytes[tail + 4] = 1;
    ReadObjectFromVector(*copy, bytes);
    // Both ids are 1 now. The copy is read into a second time, so a single entry also shows that
    // id 3 of the previous read is gone.
    ASSERT_EQ(copy->GetTOS().size(), 1u);
    EXPECT_EQ(copy->GetTOS().at(1), "a");
    // A negative count is refused and leaves the table empty.
    std::memset(&bytes[tail], 0xFF, 4);
    // The count is now -1, and the copy still holds an entry from the last read, which the refusal
    // has to remove.
    LogCapture capture;
    ReadObjectFromVector(*copy, bytes);
    EXPECT_TRUE(copy->GetTOS().empty());
    EXPECT_TRUE(capture.Contains("The avatar '' has a damaged table of strings.")) << capture.Text();
}

TEST_F(AvatarTest, ConsistencyCheckRebuildsAHumanIndexThatDoesNotFit)
{
    const std::vector<uint8_t> bytes = Written(
        [](AvatarConstant& c, memory::Allocator&)
        {
            // The count and the pointer are cleared together, which is how an array that was not
            // stored looks.
            c.m_HumanSkeletonIndexCount = 0;
            c.m_HumanSkeletonIndexArray.Set(nullptr);
        });
    Avatar* avatar = Make();
    ReadObjectFromVector(*avatar, bytes);
    ASSERT_NE(avatar->GetAsset(), nullptr);
    // Loading alone does not rebuild the array; it stays empty until CheckConsistency is called.
    EXPECT_EQ(avatar->GetAsset()->m_HumanSkeletonIndexCount, 0u);
    avatar->CheckConsistency();
    const AvatarConstant* c = avatar->GetAsset();
    ASSERT_EQ(c->m_HumanSkeletonIndexCount, 3u);
    EXPECT_EQ(c->m_HumanSkeletonIndexArray[0], 0);
    EXPECT_EQ(c->m_HumanSkeletonIndexArray[1], 1);
    // Leg, human node 2, is node 3 of the avatar skeleton. The rebuilt map equals the {0, 1, 3}
    // that FillConstant had written.
    EXPECT_EQ(c->m_HumanSkeletonIndexArray[2], 3);
    // An array of the right count is left alone, whatever it holds.
    const std::vector<uint8_t> odd =
        Written([](AvatarConstant& c, memory::Allocator&) { c.m_HumanSkeletonIndexArray[0] = -1; });
    ReadObjectFromVector(*avatar, odd);
    avatar->CheckConsistency();
    // Entry 0 would be 0 after a rebuild, so the -1 still being there shows that the count alone
    // decides whether the array is rebuilt.
    EXPECT_EQ(avatar->GetAsset()->m_HumanSkeletonIndexArray[0], -1);
}

namespace
{
// Every counted array of a constant that has a count has its elements.
void ExpectNoCountWithoutElements(const AvatarConstant& c)
{
    // A skeleton that was not reached may be null. One that exists may not claim nodes or axes it
    // has no array for, since a loop up to the count would then read through a null pointer.
    auto skeletonSound = [](const OffsetPtr<skeleton::Skeleton>& s)
    {
        if (s.IsNull())
            return;
        EXPECT_TRUE(s->m_Count == 0 || (!s->m_Node.IsNull() && !s->m_ID.IsNull()));
        EXPECT_TRUE(s->m_AxesCount == 0 || !s->m_AxesArray.IsNull());
    };
    // A pose passes if it is absent, if it is empty or if it has its transforms.
    auto poseSound = [](const OffsetPtr<skeleton::SkeletonPose>& p)
    { EXPECT_TRUE(p.IsNull() || p->m_Count == 0 || !p->m_X.IsNull()); };
    skeletonSound(c.m_AvatarSkeleton);
    poseSound(c.m_AvatarSkeletonPose);
    poseSound(c.m_DefaultPose);
    EXPECT_TRUE(c.m_SkeletonNameIDCount == 0 || !c.m_SkeletonNameIDArray.IsNull());
    // Null when the memory ran out before the human was allocated, in which case there is nothing
    // inside to check.
    if (!c.m_Human.IsNull())
    {
        skeletonSound(c.m_Human->m_Skeleton);
        poseSound(c.m_Human->m_SkeletonPose);
        EXPECT_TRUE(c.m_Human->m_HandlesCount == 0 || !c.m_Human->m_Handles.IsNull());
        EXPECT_TRUE(c.m_Human->m_ColliderCount == 0 || !c.m_Human->m_ColliderArray.IsNull());
    }
    EXPECT_TRUE(c.m_HumanSkeletonIndexCount == 0 || !c.m_HumanSkeletonIndexArray.IsNull());
    EXPECT_TRUE(c.m_HumanSkeletonReverseIndexCount == 0 || !c.m_HumanSkeletonReverseIndexArray.IsNull());
    skeletonSound(c.m_RootMotionSkeleton);
    poseSound(c.m_RootMotionSkeletonPose);
    EXPECT_TRUE(c.m_RootMotionSkeletonIndexCount == 0 || !c.m_RootMotionSkeletonIndexArray.IsNull());
}
} // namespace

TEST_F(AvatarTest, FailedAllocationIsALoadErrorWithNoDanglingCounts)
{
    const std::vector<uint8_t> bytes = Written();
    // The blob alone, after the name ("Test" and its padding) and m_AvatarSize.
    MemoryCacheReader reader(bytes);
    int failures = 0;
    // The growing capacities make the memory run out at different depths of the constant, from its
    // first structures to ones much further in.
    for (size_t capacity : {64u, 200u, 512u, 1024u, 1500u})
    {
        // The root has a buffer of its own, so that it exists and can be examined however little
        // the allocator has to give.
        alignas(16) static uint8_t rootBuffer[sizeof(AvatarConstant)];
        alignas(16) static uint8_t buffer[1 << 14];
        // The buffer is static and shared by the rounds; constructing the root anew resets its
        // counts and pointers, so that nothing is left over from the round before.
        AvatarConstant* root = new (rootBuffer) AvatarConstant();
        // Only the first part of the buffer is offered. The allocator cannot grow beyond it, which
        // is what brings about the failure.
        memory::InPlaceAllocator allocator(buffer, capacity);
        ASSERT_NE(root, nullptr);
        BinaryReadTransfer transfer;
        // The blob starts at 12: four bytes of name length, the four characters of "Test" and four
        // bytes of m_AvatarSize.
        transfer.GetCursor().Init(&reader, 12, bytes.size() - 12);
        BlobTransfer<BinaryReadTransfer> blob(transfer, &allocator);
        blob.Transfer(*root, "m_Avatar");
        transfer.GetCursor().End();
        EXPECT_TRUE(blob.HasFailed()) << capacity;
        if (blob.HasFailed())
        {
            ++failures;
            EXPECT_EQ(blob.GetError(), "an allocation failed");
        }
        // Checked after the failure, because a partly read constant must still be one that can be
        // walked: a count may not be left standing without its elements.
        ExpectNoCountWithoutElements(*root);
    }
    // One failure for each of the five capacities, so a constant that has become small enough to
    // fit one of them is noticed.
    EXPECT_EQ(failures, 5);
    // With room enough the same blob loads.
    alignas(16) static uint8_t large[1 << 14];
    memory::InPlaceAllocator allocator(large, sizeof(large));
    // This time the root comes out of the allocator like the rest, as there is room for the whole
    // tree.
    AvatarConstant* root = memory::New<AvatarConstant>(allocator);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 12, bytes.size() - 12);
    BlobTransfer<BinaryReadTransfer> blob(transfer, &allocator);
    blob.Transfer(*root, "m_Avatar");
    transfer.GetCursor().End();
    EXPECT_FALSE(blob.HasFailed()) << blob.GetError();
    // The function answers with null when it has no objection, so the constant is also sound in
    // its indices and not merely read to the end.
    EXPECT_EQ(CheckAvatarConstant(*root), nullptr);
}

namespace
{
// The list is a function's static so that the dispatcher lambda can reach it without a capture. It
// outlives the test, hence the clear before use.
std::vector<std::pair<Object*, int>>& Delivered()
{
    static std::vector<std::pair<Object*, int>> delivered;
    return delivered;
}
} // namespace

TEST_F(AvatarTest, UsersHearOfLoadsAndOfDestruction)
{
    // The message identifier is global, so its id is saved here and put back at the end. The 42 is
    // merely a known value to compare the delivered id with.
    const int savedID = kDidModifyAvatar.messageID;
    kDidModifyAvatar.messageID = 42;
    SetNativeMessageDispatcher(
        [](Object* receiver, int messageID, const void*) {
            Delivered().push_back({receiver, messageID});
        });
    Delivered().clear();
    Avatar* avatar = Make();
    Avatar* user = Make("User");
    // The node ties the user to the avatar's list of users, and it is the user, not the avatar,
    // that receives the messages.
    BackRefNode node(user);
    avatar->GetUsers().AddNode(node);
    // Waking after a load is the first occasion on which users are told; it is called directly,
    // without a read.
    avatar->AwakeAfterLoad(0);
    ASSERT_EQ(Delivered().size(), 1u);
    EXPECT_EQ(Delivered()[0], std::make_pair(static_cast<Object*>(user), 42));
    // The avatar was the first object made and so is the first entry. It leaves the list before
    // being deleted here, otherwise TearDown would delete it again.
    m_Objects.erase(m_Objects.begin());
    DeleteObject(avatar);
    // Destruction sends the second message, while the user itself is still alive.
    EXPECT_EQ(Delivered().size(), 2u);
    // The avatar's end also releases the node. It is a local of this test and outlives the list it
    // was in, so it may not remain linked to it.
    EXPECT_FALSE(node.IsAttached());
    // The dispatcher is global as well and is removed, so that later tests, and the deletion of
    // the user in TearDown, do not add to the list.
    SetNativeMessageDispatcher(nullptr);
    kDidModifyAvatar.messageID = savedID;
}
