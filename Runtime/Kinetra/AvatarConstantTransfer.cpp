// Transfer routines of the skeleton and avatar blob structures and of the table of strings, instantiated
// for the binary read, binary write and type-tree transfers.
//
// Rules kept: a skeleton whose node and id arrays differ in count fails the read; after a read `CheckAvatarConstant`
// checks every stored index and count.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{
namespace skeleton
{

// One Transfer body per record serves reading, writing and building a type tree, so the order of
// its calls is the stored layout. AvatarConstant is the root: it sets the version, then descends
// through its pointers and arrays into the skeletons, poses and the human, whose own Transfer
// bodies take over. Reordering, adding or dropping a call changes the stream for readers and
// writers together, and data written before the change no longer matches. The table of strings
// follows its own path, with a separate branch for each direction and a bool result.
template <class B>
void Node::Transfer(B& blob)
{
    blob.Transfer(m_ParentId, "m_ParentId");
    blob.Transfer(m_AxesId, "m_AxesId");
}

template <class B>
void Limit::Transfer(B& blob)
{
    blob.Transfer(m_Min, "m_Min");
    blob.Transfer(m_Max, "m_Max");
}

template <class B>
void Axes::Transfer(B& blob)
{
    blob.Transfer(m_PreQ, "m_PreQ");
    blob.Transfer(m_PostQ, "m_PostQ");
    blob.Transfer(m_Sgn, "m_Sgn");
    blob.Transfer(m_Limit, "m_Limit");
    blob.Transfer(m_Length, "m_Length");
    blob.Transfer(m_Type, "m_Type");
}

template <class B>
void Skeleton::Transfer(B& blob)
{
    // Goes first because on a read it sets m_Count, which the id array below is measured against.
    blob.TransferArray(m_Count, m_Node, "m_Node");
    // m_ID shares the node count; a stream whose two counts differ is refused.
    uint32_t idCount = m_Count;
    // The count goes through a local so that reading the ids can't overwrite the node count. On a
    // write both arrays therefore carry the same number.
    blob.TransferArray(idCount, m_ID, "m_ID");
    // Skipped when an earlier transfer has failed, since the counts then prove nothing. A stream
    // with 5 nodes and 4 ids fails here; accepting it would let code that loops to m_Count run
    // past the end of m_ID.
    if (blob.IsReading() && !blob.HasFailed() && idCount != m_Count)
        blob.Fail("a skeleton's node and id arrays differ in count");
    blob.TransferArray(m_AxesCount, m_AxesArray, "m_AxesArray");
}

template <class B>
void SkeletonPose::Transfer(B& blob)
{
    blob.TransferArray(m_Count, m_X, "m_X");
}

} // namespace skeleton

namespace human
{

template <class B>
void Hand::Transfer(B& blob)
{
    blob.TransferStaticVector(m_HandBoneIndex, "m_HandBoneIndex");
}

template <class B>
void Handle::Transfer(B& blob)
{
    blob.Transfer(m_X, "m_X");
    blob.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
    blob.Transfer(m_ID, "m_ID");
}

template <class B>
void Collider::Transfer(B& blob)
{
    blob.Transfer(m_X, "m_X");
    blob.Transfer(m_Type, "m_Type");
    blob.Transfer(m_XMotionType, "m_XMotionType");
    blob.Transfer(m_YMotionType, "m_YMotionType");
    blob.Transfer(m_ZMotionType, "m_ZMotionType");
    blob.Transfer(m_MinLimitX, "m_MinLimitX");
    blob.Transfer(m_MaxLimitX, "m_MaxLimitX");
    blob.Transfer(m_MaxLimitY, "m_MaxLimitY");
    blob.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
}

template <class B>
void Human::Transfer(B& blob)
{
    blob.Transfer(m_RootX, "m_RootX");
    blob.TransferPointer(m_Skeleton, "m_Skeleton");
    blob.TransferPointer(m_SkeletonPose, "m_SkeletonPose");
    blob.TransferPointer(m_LeftHand, "m_LeftHand");
    blob.TransferPointer(m_RightHand, "m_RightHand");
    blob.TransferArray(m_HandlesCount, m_Handles, "m_Handles");
    blob.TransferArray(m_ColliderCount, m_ColliderArray, "m_ColliderArray");
    blob.TransferStaticVector(m_HumanBoneIndex, "m_HumanBoneIndex");
    blob.TransferStaticVector(m_HumanBoneMass, "m_HumanBoneMass");
    blob.TransferStaticVector(m_ColliderIndex, "m_ColliderIndex");
    // Multiplies the root translation of a human in ApplyAvatarMotion, and m_FeetSpacing in
    // EvaluateFeetIK.
    blob.Transfer(m_Scale, "m_Scale");
    blob.Transfer(m_ArmTwist, "m_ArmTwist");
    blob.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
    blob.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
    blob.Transfer(m_LegTwist, "m_LegTwist");
    blob.Transfer(m_ArmStretch, "m_ArmStretch");
    blob.Transfer(m_LegStretch, "m_LegStretch");
    blob.Transfer(m_FeetSpacing, "m_FeetSpacing");
    blob.Transfer(m_HasLeftHand, "m_HasLeftHand");
    blob.Transfer(m_HasRightHand, "m_HasRightHand");
    blob.Align();
}

} // namespace human

template <class B>
void AvatarConstant::Transfer(B& blob)
{
    // The version is set before the first field, so it is in place for everything transferred
    // below.
    blob.SetVersion(kVersion);
    blob.TransferPointer(m_AvatarSkeleton, "m_AvatarSkeleton");
    // RetargetHumanToAvatar fills the output skeleton from this pose before it writes the human
    // nodes, and does nothing when it is null.
    blob.TransferPointer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
    blob.TransferPointer(m_DefaultPose, "m_DefaultPose");
    blob.TransferArray(m_SkeletonNameIDCount, m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
    blob.TransferPointer(m_Human, "m_Human");
    // Gives the avatar node for each human skeleton node. RetargetHumanToAvatar takes entry 0 as
    // the place where the human skeleton hangs, and gives up when there are fewer entries than
    // human nodes.
    blob.TransferArray(m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
    blob.TransferArray(m_HumanSkeletonReverseIndexCount, m_HumanSkeletonReverseIndexArray,
                       "m_HumanSkeletonReverseIndexArray");
    blob.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    blob.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
    blob.TransferPointer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
    blob.TransferPointer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
    blob.TransferArray(m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray,
                       "m_RootMotionSkeletonIndexArray");
    blob.Align();
}

template <class B>
void ValueConstant::Transfer(B& blob)
{
    blob.Transfer(m_ID, "m_ID");
    blob.Transfer(m_TypeID, "m_TypeID");
    blob.Transfer(m_Type, "m_Type");
    blob.Transfer(m_Index, "m_Index");
}

template <class B>
void ValueArrayConstant::Transfer(B& blob)
{
    blob.TransferArray(m_Count, m_ValueArray, "m_ValueArray");
}

// Returns false only from the reading branch, and the table is then empty. The branches are chosen
// at compile time, so each transfer type needs just the calls of its own branch; a type that is
// neither of the two named ones is treated as a reader.
template <class TransferFunction>
bool TransferTableOfStrings(TransferFunction& transfer, TableOfStrings& table, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        // The nodes describe what the other two branches stream: an array of pairs, each a 4-byte
        // id and a string of 1-byte characters. A change to the entry format has to be made in all
        // three branches.
        transfer.BeginNode(name, "map", nullptr, 0);
        transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        transfer.BeginNode("data", "pair", nullptr, 0);
        transfer.BeginNode("first", "unsigned int", nullptr, 0);
        transfer.GetCurrentNode()->m_ByteSize = 4;
        transfer.EndNode();
        transfer.BeginNode("second", "string", nullptr, 0);
        transfer.BeginArrayNode("Array", "Array", nullptr, 1);
        transfer.BeginNode("data", "char", nullptr, 0);
        transfer.GetCurrentNode()->m_ByteSize = 1;
        transfer.EndNode();
        transfer.EndArrayNode();
        transfer.EndNode();
        // Stands inside the pair, after the string, to match the Align that follows each entry in
        // the other branches.
        transfer.Align();
        transfer.EndNode();
        transfer.EndArrayNode();
        transfer.EndNode();
        return true;
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        int32_t count = static_cast<int32_t>(table.size());
        transfer.Transfer(count, "size");
        for (auto& [id, text] : table)
        {
            // A copy is passed because Transfer takes a variable that reading instantiations write
            // to, and the table's own id must stay as it is.
            uint32_t key = id;
            transfer.Transfer(key, "first");
            transfer.Transfer(text, "second");
            // A string can end at any byte; aligning here puts the next id where the reader, which
            // aligns at the same point, looks for it.
            transfer.Align();
        }
        return true;
    }
    else
    {
        CacheReadCursor& cursor = transfer.GetCursor();
        // Cleared before the count is checked, so a refused count leaves an empty table and not
        // the previous contents.
        table.clear();
        int32_t count = 0;
        // With 4 bytes for the id and 4 for the length, a count of 3 needs at least 24 bytes left.
        // The product is taken in 64 bits, where no positive int32 count can overflow it, so a
        // corrupt count is refused before the loop starts.
        transfer.Transfer(count, "size");
        // Each entry takes at least its id and its string's length.
        if (count < 0 || uint64_t(count) * 8 > cursor.GetRemaining())
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            uint32_t id = 0;
            std::string text;
            transfer.Transfer(id, "first");
            transfer.Transfer(text, "second");
            transfer.Align();
            // The count check covers just the smallest possible entries, so long strings can still
            // run past the end. The test comes before the emplace, which keeps a truncated entry
            // out, and the clear drops the entries before it so the caller doesn't get half a
            // table.
            if (cursor.IsOutOfBounds())
            {
                table.clear();
                return false;
            }
            table.emplace(id, std::move(text));
        }
        return true;
    }
}

// The Transfer bodies live in this source file, so other sources can link only against what is
// instantiated here. A new blob record needs its own line in this list.
KINETRA_INSTANTIATE_BLOB_TRANSFERS(skeleton::Node)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(skeleton::Limit)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(skeleton::Axes)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(skeleton::Skeleton)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(skeleton::SkeletonPose)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::Hand)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::Handle)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::Collider)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(human::Human)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(AvatarConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(ValueConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(ValueArrayConstant)

template bool TransferTableOfStrings(BinaryReadTransfer&, TableOfStrings&, const char*);
template bool TransferTableOfStrings(BinaryWriteTransfer&, TableOfStrings&, const char*);
template bool TransferTableOfStrings(TypeTreeTransfer&, TableOfStrings&, const char*);

} // namespace kinetra
