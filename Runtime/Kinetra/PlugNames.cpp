// The plug name table.
#include "Runtime/Kinetra/PlugNames.h"

#include "Runtime/Kinetra/NameHash.h"

namespace kinetra
{
namespace
{

// The position in this list is the index taken by GetPlugNameId, so an insertion shifts all later
// indices: kGravityWeightPlug (43) must stay on "GravityWeight". The list must also hold exactly
// kPlugNameCount strings, because missing ones would be null and HashName reads through its
// pointer.
const char* const kPlugNames[kPlugNameCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin",
    "MinMax", "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA",
    "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem",
    "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX",
    "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime",
    "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX",
    "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt",
    "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ",
    "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ",
    "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX",
    "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ",
    "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve",
};

// Pairs each string with its hash in list order. The table is not sorted by id, and the names
// point at the literals, which live as long as the program.
struct Table
{
    PlugName entries[kPlugNameCount] = {};
    Table()
    {
        for (uint32_t i = 0; i < kPlugNameCount; ++i)
            entries[i] = {HashName(kPlugNames[i]), kPlugNames[i]};
    }
};

} // namespace

const PlugName* GetPlugNameTable()
{
    // A function-local static: the first caller builds it, and concurrent first callers wait until
    // it is complete.
    static const Table table;
    return table.entries;
}

// The index is not checked. The first call also pays for hashing the whole table.
uint32_t GetPlugNameId(uint32_t index) { return GetPlugNameTable()[index].id; }

} // namespace kinetra
