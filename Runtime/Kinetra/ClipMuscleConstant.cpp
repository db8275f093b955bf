// The muscle clip constant's default values and its blob transfer routines, instantiated for the binary
// read, binary write and type-tree transfers.
//
// The clip muscle constant is the clip asset's record, defined here (the clip asset, Runtime/Animation, sits above
// this library and keeps its old header name as a forward).
#include "Runtime/Kinetra/ClipMuscleConstant.h"

#include "Runtime/Kinetra/BlobTransfer.h"

namespace kinetra
{
namespace human
{

// One body serves reading, writing and the type tree, so the fields pass in the same order in all
// three. Reordering the calls changes the layout for each of them at once.
template <class B>
void HumanGoal::Transfer(B& blob)
{
    blob.Transfer(m_X, "m_X");
    blob.Transfer(m_WeightT, "m_WeightT");
    blob.Transfer(m_WeightR, "m_WeightR");
}

template <class B>
void HandPose::Transfer(B& blob)
{
    blob.Transfer(m_GrabX, "m_GrabX");
    // A fixed array of kHandDoFCount floats. Its length comes from the type, so the record has no
    // count field to keep in step.
    blob.TransferStaticVector(m_DoFArray, "m_DoFArray");
    blob.Transfer(m_Override, "m_Override");
    blob.Transfer(m_CloseOpen, "m_CloseOpen");
    blob.Transfer(m_InOut, "m_InOut");
    blob.Transfer(m_Grab, "m_Grab");
}

template <class B>
void HumanPose::Transfer(B& blob)
{
    blob.Transfer(m_RootX, "m_RootX");
    blob.Transfer(m_LookAtPosition, "m_LookAtPosition");
    blob.Transfer(m_LookAtWeight, "m_LookAtWeight");
    // The goals are nested records held inline, so each element goes through HumanGoal::Transfer,
    // as the two hands go through HandPose::Transfer.
    blob.TransferStaticVector(m_GoalArray, "m_GoalArray");
    blob.Transfer(m_LeftHandPose, "m_LeftHandPose");
    blob.Transfer(m_RightHandPose, "m_RightHandPose");
    blob.TransferStaticVector(m_DoFArray, "m_DoFArray");
}

} // namespace human

namespace animation
{

ClipMuscleConstant::ClipMuscleConstant()
{
    // An empty initialiser would leave the indices at 0, which is a valid position, so the loop
    // writes -1 into each one. The other members take their defaults from the header.
    for (int32_t& index : m_IndexArray)
        index = -1;
}

template <class B>
void StreamedClip::Transfer(B& blob)
{
    // The count and the elements pass in one call, and reading fills dataSize from the stream. It
    // counts 32-bit words, not bytes, and is separate from curveCount.
    blob.TransferArray(dataSize, data, "data");
    blob.Transfer(curveCount, "curveCount");
}

template <class B>
void DenseClip::Transfer(B& blob)
{
    blob.Transfer(m_FrameCount, "m_FrameCount");
    blob.Transfer(m_CurveCount, "m_CurveCount");
    blob.Transfer(m_SampleRate, "m_SampleRate");
    blob.Transfer(m_BeginTime, "m_BeginTime");
    // m_SampleArraySize is the array's own length. It is not computed from the frame and curve
    // counts here, so whoever builds the record must set all three.
    blob.TransferArray(m_SampleArraySize, m_SampleArray, "m_SampleArray");
}

template <class B>
void ConstantClip::Transfer(B& blob)
{
    blob.TransferArray(dataSize, data, "data");
}

template <class B>
void Clip::Transfer(B& blob)
{
    // The three curve parts lie inside this record; only the binding is reached through an offset
    // pointer.
    blob.Transfer(m_StreamedClip, "m_StreamedClip");
    blob.Transfer(m_DenseClip, "m_DenseClip");
    blob.Transfer(m_ConstantClip, "m_ConstantClip");
    blob.TransferPointer(m_Binding, "m_Binding");
}

template <class B>
void ValueDelta::Transfer(B& blob)
{
    blob.Transfer(m_Start, "m_Start");
    blob.Transfer(m_Stop, "m_Stop");
}

template <class B>
void ClipMuscleConstant::Transfer(B& blob)
{
    // The version is set before the first field is transferred.
    blob.SetVersion(2);
    blob.Transfer(m_DeltaPose, "m_DeltaPose");
    blob.Transfer(m_StartX, "m_StartX");
    blob.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    blob.Transfer(m_RightFootStartX, "m_RightFootStartX");
    blob.Transfer(m_MotionStartX, "m_MotionStartX");
    blob.Transfer(m_MotionStopX, "m_MotionStopX");
    blob.Transfer(m_AverageSpeed, "m_AverageSpeed");
    // The curves lie outside this record, and a new constant has none, so code that uses m_Clip
    // must allow for null.
    blob.TransferPointer(m_Clip, "m_Clip");
    blob.Transfer(m_StartTime, "m_StartTime");
    blob.Transfer(m_StopTime, "m_StopTime");
    blob.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    blob.Transfer(m_Level, "m_Level");
    blob.Transfer(m_CycleOffset, "m_CycleOffset");
    blob.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    blob.TransferStaticVector(m_IndexArray, "m_IndexArray");
    // Unlike m_IndexArray, this array varies in length, so its count is a member and passes
    // together with the elements.
    blob.TransferArray(m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta");
    blob.Transfer(m_Mirror, "m_Mirror");
    blob.Transfer(m_LoopTime, "m_LoopTime");
    blob.Transfer(m_LoopBlend, "m_LoopBlend");
    blob.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    blob.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    blob.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    blob.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    blob.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    blob.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    blob.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    // Closes the run of bool flags, so that what follows the record starts aligned. A wider field
    // belongs before the flags or after this call.
    blob.Align();
}

} // namespace animation

// The Transfer bodies are visible only in this source file, so other files can link to them only
// through these instantiations. A new record type needs its own line here, below its definition.
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::HumanGoal)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::HandPose)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::HumanPose)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::StreamedClip)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::DenseClip)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::ConstantClip)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::Clip)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::ValueDelta)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(animation::ClipMuscleConstant)

} // namespace kinetra
