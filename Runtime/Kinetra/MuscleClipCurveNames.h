// The 134 muscle clip curves of humanoid and root-motion clips, in their fixed order: motion, root and the
// four goals (seven curves each: translation x, y, z, then rotation x, y, z, w), the 52 body muscles and the
// 20 finger muscles of each hand. The names and their ids are built once at the animator's class start-up
// and read-only afterwards (any thread may read them then).
#pragma once

#include <cstdint>

namespace kinetra
{

constexpr uint32_t kMuscleClipCurveCount = 134;
constexpr uint32_t kMuscleClipCurveNameSize = 128; // bytes per name, the terminating zero included

// Curve positions of the blocks.
constexpr uint32_t kMotionCurves = 0;
constexpr uint32_t kRootCurves = 7;
constexpr uint32_t kGoalCurves = 14; // goal g at 14 + 7g
constexpr uint32_t kMuscleCurves = 42;
constexpr uint32_t kLeftFingerCurves = 94;
constexpr uint32_t kRightFingerCurves = 114;

// (curve index, name id), ascending by name id once built.
struct MuscleClipCurveId
{
    uint32_t index;
    uint32_t id;
};

// Fills the names and the sorted id table. Runs once at start-up, before any reader.
void BuildMuscleClipCurveNames();
// The name of curve i (below kMuscleClipCurveCount); "" before the build.
const char* GetMuscleClipCurveName(uint32_t i);
// The 134 pairs.
const MuscleClipCurveId* GetMuscleClipCurveIds();
// The curve with that name id (bisection over the sorted pairs), or -1.
int32_t FindMuscleClipCurve(uint32_t nameId);

// The human names the curve names are made of (indices as the human pose orders them).
const char* GetMuscleName(uint32_t muscle);             // 0 to 51
const char* GetFingerName(uint32_t finger);             // 0 to 4
const char* GetFingerMuscleName(uint32_t fingerMuscle); // 0 to 3

} // namespace kinetra
