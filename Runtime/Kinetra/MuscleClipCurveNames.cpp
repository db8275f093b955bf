// The muscle clip curve names and their sorted id table.
#include "Runtime/Kinetra/MuscleClipCurveNames.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/NameHash.h"

namespace kinetra
{
namespace
{
// The human bones of the four goals: left and right foot, left and right hand.
const char* const kGoalBoneNames[4] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
// The order is the curve order: the loop in BuildMuscleClipCurveNames uses the array index as the
// curve position, so entries 0 to 6 fill the block at kMotionCurves and 7 to 13 the one at
// kRootCurves.
const char* const kLiteralNames[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                       "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                       "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};

// Static storage starts zeroed, so before the build each name is empty and each pair is (0, 0).
// FindMuscleClipCurve relies on that.
char gNames[kMuscleClipCurveCount][kMuscleClipCurveNameSize];
MuscleClipCurveId gIds[kMuscleClipCurveCount];

// Every name is cut at 127 characters and ends in a zero.
void SetName(uint32_t i, const char* a, const char* b = "", const char* c = "", const char* d = "")
{
    // The parts go through "%s", so a percent sign inside a name is copied, not read as a format.
    std::snprintf(gNames[i], kMuscleClipCurveNameSize, "%s%s%s%s", a, b, c, d);
}
} // namespace

void BuildMuscleClipCurveNames()
{
    // 14 is also kGoalCurves, so the goal names start right behind these.
    for (uint32_t i = 0; i < 14; ++i)
        SetName(i, kLiteralNames[i]);
    const char* const translation[3] = {".x", ".y", ".z"};
    const char* const rotation[4] = {".x", ".y", ".z", ".w"};
    for (uint32_t g = 0; g < 4; ++g)
    {
        // Goal 2 (LeftHand) starts at 14 + 14 = 28: "LeftHandT.x" to "LeftHandT.z" take 28 to 30
        // and "LeftHandQ.x" to "LeftHandQ.w" take 31 to 34.
        const uint32_t base = kGoalCurves + 7 * g;
        for (uint32_t k = 0; k < 3; ++k)
            SetName(base + k, kGoalBoneNames[g], "T", translation[k]);
        for (uint32_t k = 0; k < 4; ++k)
            SetName(base + 3 + k, kGoalBoneNames[g], "Q", rotation[k]);
    }
    // Fills 42 to 93, which ends just before kLeftFingerCurves.
    for (uint32_t m = 0; m < 52; ++m)
        SetName(kMuscleCurves + m, human::MuscleNameAt(m));
    for (uint32_t f = 0; f < 5; ++f)
        for (uint32_t m = 0; m < 4; ++m)
        {
            // Four muscles per finger: finger 2, muscle 1 lands at 94 + 8 + 1 = 103 on the left
            // hand and at 114 + 9 = 123 on the right.
            SetName(kLeftFingerCurves + 4 * f + m, "LeftHand.", human::FingerNameAt(f), ".", human::FingerMuscleNameAt(m));
            SetName(kRightFingerCurves + 4 * f + m, "RightHand.", human::FingerNameAt(f), ".", human::FingerMuscleNameAt(m));
        }
    // Must follow all the SetName calls, because the ids are hashed from the stored (possibly cut)
    // text.
    for (uint32_t i = 0; i < kMuscleClipCurveCount; ++i)
        gIds[i] = {i, HashName(gNames[i])};
    // The bisection in FindMuscleClipCurve needs ascending ids. Each pair carries its curve index
    // along, since the sort breaks the link between table position and curve.
    std::sort(gIds, gIds + kMuscleClipCurveCount,
              [](const MuscleClipCurveId& a, const MuscleClipCurveId& b) { return a.id < b.id; });
}

const char* GetMuscleClipCurveName(uint32_t i) { return gNames[i]; }

const MuscleClipCurveId* GetMuscleClipCurveIds() { return gIds; }

int32_t FindMuscleClipCurve(uint32_t nameId)
{
    const MuscleClipCurveId* end = gIds + kMuscleClipCurveCount;
    const MuscleClipCurveId* found =
        std::lower_bound(static_cast<const MuscleClipCurveId*>(gIds), end, nameId, [](const MuscleClipCurveId& pair, uint32_t id) { return pair.id < id; });
    // lower_bound gives the first id not below nameId, so equality must still be tested. The
    // empty-name test covers id 0, the hash of "": before the build all pairs are (0, 0), and id 0
    // would otherwise return curve 0.
    return found != end && found->id == nameId && gNames[found->index][0] != '\0' ? int32_t(found->index) : -1;
}

const char* GetMuscleName(uint32_t muscle) { return human::MuscleNameAt(muscle); }
const char* GetFingerName(uint32_t finger) { return human::FingerNameAt(finger); }
const char* GetFingerMuscleName(uint32_t fingerMuscle) { return human::FingerMuscleNameAt(fingerMuscle); }

} // namespace kinetra
