// The human's names: the fingers, phalanges and finger muscles, the 24 body bones and 52 body muscles (one
// constant table), the hand bones' and hand muscles' names, and the two complete lists, every human bone (54:
// the body's, then the left hand's 15, then the right hand's) and every muscle (92: the body's, then the left
// hand's 20, then the right hand's). The lists are built at the animator's class start-up and released at its
// clean-up; between the two any thread may read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinetra
{
namespace human
{
struct HandPose;

constexpr uint32_t kHumanNameCount = 88;
constexpr uint32_t kHumanBoneNameCount = 54;
constexpr uint32_t kMuscleNameCount = 92;

// The table's 88 names: fingers (0-4), phalanges (5-7), finger muscles (8-11), body bones (12-35), body muscles
// (36-87).
const char* const* HumanNameTable();

// No range checks.
const char* FingerNameAt(uint32_t finger);             // 0 "Thumb" ... 4 "Little"
const char* PhalanxNameAt(uint32_t phalanx);           // 0 "Proximal", 1 "Intermediate", 2 "Distal"
const char* FingerMuscleNameAt(uint32_t fingerMuscle); // 0 "1 Stretched", 1 "Spread", 2 "2 Stretched", 3 "3 Stretched"
const char* MuscleNameAt(uint32_t muscle);             // body muscles 0-51

// "Left " or "Right ", the finger, " ", then the phalanx (bone b: finger b / 3, phalanx b % 3) or the finger
// muscle (muscle m: finger m / 4, finger muscle m % 4).
std::string HandBoneName(uint32_t handBone, bool left);
std::string HandMuscleName(uint32_t handMuscle, bool left);

// Both lists made anew (muscles first, then bones); a list that exists is replaced.
void BuildHumanNameLists();
// Both lists destroyed; none until the next build.
void ReleaseHumanNameLists();
// The lists, or null outside the build and release.
const std::vector<std::string>* GetHumanBoneNameList();
const std::vector<std::string>* GetMuscleNameList();

// The 20 finger muscles of the source into the destination; its grab transform and four floats stay.
void CopyFingerMuscles(const HandPose& source, HandPose& destination);

} // namespace human
} // namespace kinetra
