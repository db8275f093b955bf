// The human's name table and its complete bone and muscle lists.
#include "Runtime/Kinetra/HumanNames.h"

#include "Runtime/Kinetra/ClipMuscleConstant.h"

namespace kinetra
{
namespace human
{
namespace
{
// These five values are the offsets at which each group begins in kNames. They must move together
// with the table, because the accessors below add an index to one of them and check nothing.
constexpr uint32_t kFingers = 0;
constexpr uint32_t kPhalanges = 5;
constexpr uint32_t kFingerMuscles = 8;
constexpr uint32_t kBodyBones = 12;
constexpr uint32_t kBodyMuscles = 36;

// The order is a contract: a name's place within its group is the bone or muscle index used
// elsewhere, so inserting or reordering entries renumbers them. Too many entries fail to compile,
// but too few would leave null pointers at the end.
const char* const kNames[kHumanNameCount] = {
    // Fingers.
    "Thumb", "Index", "Middle", "Ring", "Little",
    // Phalanges.
    "Proximal", "Intermediate", "Distal",
    // Finger muscles.
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    // Body bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Body muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out",
    "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
    "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up", "Left Arm Front-Back",
    "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up",
    "Right Arm Front-Back", "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out",
    "Right Hand Down-Up", "Right Hand In-Out"};

// Both counts come from where the groups start: 36 - 12 = 24 bones and 88 - 36 = 52 muscles.
constexpr uint32_t kBodyBoneCount = kBodyMuscles - kBodyBones;
constexpr uint32_t kBodyMuscleCount = kHumanNameCount - kBodyMuscles;
static_assert(kBodyBoneCount == 24 && kBodyMuscleCount == 52, "24 body bones and 52 body muscles");
constexpr uint32_t kHandBones = 15;
constexpr uint32_t kHandMuscles = 20;

// Owned here: BuildHumanNameLists allocates both lists and ReleaseHumanNameLists deletes them.
// Null means not built.
std::vector<std::string>* gBoneNames = nullptr;
std::vector<std::string>* gMuscleNames = nullptr;

// The trailing space is part of the result, so callers append the finger name directly.
const char* Side(bool left) { return left ? "Left " : "Right "; }
} // namespace

const char* const* HumanNameTable() { return kNames; }

// An index past the group runs into the next one: finger 5 would give "Proximal".
const char* FingerNameAt(uint32_t finger) { return kNames[kFingers + finger]; }
const char* PhalanxNameAt(uint32_t phalanx) { return kNames[kPhalanges + phalanx]; }
const char* FingerMuscleNameAt(uint32_t fingerMuscle) { return kNames[kFingerMuscles + fingerMuscle]; }
const char* MuscleNameAt(uint32_t muscle) { return kNames[kBodyMuscles + muscle]; }
const char* BodyBoneNameAt(uint32_t bone) { return kNames[kBodyBones + bone]; }

// Three phalanges per finger: hand bone 4 on the left is finger 4 / 3 = 1, phalanx 4 % 3 = 1,
// giving "Left Index Intermediate".
std::string HandBoneName(uint32_t handBone, bool left)
{
    std::string name = Side(left);
    name += FingerNameAt(handBone / 3);
    name += ' ';
    name += PhalanxNameAt(handBone % 3);
    return name;
}

// Four muscles per finger: hand muscle 19 on the right is finger 19 / 4 = 4, finger muscle 19 % 4
// = 3, giving "Right Little 3 Stretched".
std::string HandMuscleName(uint32_t handMuscle, bool left)
{
    std::string name = Side(left);
    name += FingerNameAt(handMuscle / 4);
    name += ' ';
    name += FingerMuscleNameAt(handMuscle % 4);
    return name;
}

void BuildHumanNameLists()
{
    // Releasing first keeps a repeated build from leaking the old lists. List pointers handed out
    // earlier dangle from here on.
    ReleaseHumanNameLists();
    gMuscleNames = new std::vector<std::string>();
    gMuscleNames->reserve(kMuscleNameCount);
    for (uint32_t m = 0; m < kBodyMuscleCount; ++m)
        gMuscleNames->emplace_back(MuscleNameAt(m));
    // Left goes before right, so the left hand's muscles take 52-71 and the right hand's 72-91.
    for (bool left : {true, false})
        for (uint32_t m = 0; m < kHandMuscles; ++m)
            gMuscleNames->push_back(HandMuscleName(m, left));

    gBoneNames = new std::vector<std::string>();
    gBoneNames->reserve(kHumanBoneNameCount);
    for (uint32_t b = 0; b < kBodyBoneCount; ++b)
        gBoneNames->emplace_back(BodyBoneNameAt(b));
    // Same order as the muscles: left hand bones take 24-38, right hand bones 39-53.
    for (bool left : {true, false})
        for (uint32_t b = 0; b < kHandBones; ++b)
            gBoneNames->push_back(HandBoneName(b, left));
}

// Deleting null does nothing, so this may run before the first build or twice in a row. Resetting
// the pointers makes the getters return null instead of freed memory.
void ReleaseHumanNameLists()
{
    delete gMuscleNames;
    gMuscleNames = nullptr;
    delete gBoneNames;
    gBoneNames = nullptr;
}

// The caller borrows the list and must not keep the pointer across a build or release.
const std::vector<std::string>* GetHumanBoneNameList() { return gBoneNames; }
const std::vector<std::string>* GetMuscleNameList() { return gMuscleNames; }

void CopyFingerMuscles(const HandPose& source, HandPose& destination)
{
    for (int i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

} // namespace human
} // namespace kinetra
