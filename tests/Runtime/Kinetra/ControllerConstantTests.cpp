// The controller constant's stored form: streams laid out byte by byte here, read back through the blob
// transfer, and the check of a loaded constant.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/LoggedErrors.h"

using namespace kinetra;

namespace
{

// A little-endian stream written field by field, with the 4-byte alignment of the blob records.
struct Stream
{
    // The finished byte image, a plain vector so that the cases can also cut it short or overwrite
    // single bytes after writing.
    std::vector<uint8_t> bytes;
    // Writes the lowest byte first whatever the host's byte order: 0x1234 becomes 34 12 00 00.
    // Like the other writers it returns the stream, so a record can be chained in its stored
    // order.
    Stream& U(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern with memcpy and passes it to U, so a float gets the same byte order
    // as an integer, with no rounding or conversion.
    Stream& F(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U(v);
    }
    // Takes one byte and does not align, so neighbouring bools lie packed. After the last one a
    // Pad() has to follow before the next U or F, or each later field is shifted.
    Stream& B(bool b)
    {
        bytes.push_back(b ? 1 : 0);
        return *this;
    }
    // Fills up to the next multiple of 4, counted from the start of the stream: two bools after an
    // aligned field get two zero bytes. On an already aligned stream it adds nothing.
    Stream& Pad()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
};

// What one read leaves behind. The constant is created in the allocator beside it, so it can be
// used only while this object lives; Read() therefore fills a caller's object instead of returning
// the constant.
struct Loaded
{
    memory::ChainedAllocator allocator{4096};
    ControllerConstant* constant = nullptr;
    std::string error;
    uint64_t end = 0;
};

// Runs a whole stream through the blob transfer into a new constant. A failure does not stop here:
// it ends up as text in error, which stays empty after a good read, so callers look at error
// before they follow the constant's pointers.
void Read(const std::vector<uint8_t>& bytes, Loaded& loaded)
{
    MemoryCacheReader reader(bytes);
    loaded.constant = memory::New<ControllerConstant>(loaded.allocator);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    BlobTransfer<BinaryReadTransfer> blob(transfer, &loaded.allocator);
    blob.Transfer(*loaded.constant, "m_Controller");
    // Comes before GetError(), so that whatever this last check reports is part of the error
    // copied below.
    blob.CheckStream();
    loaded.end = transfer.GetCursor().End();
    loaded.error = blob.GetError();
}

// One condition {mode, event, threshold, exit time}.
void Condition(Stream& s, uint32_t mode, uint32_t event, float threshold, float exitTime)
{
    s.U(mode).U(event).F(threshold).F(exitTime);
}

// Stores the count of conditions, the two conditions, then the transition's own fields: 4 + 2 * 16
// + 5 * 4 bytes, two bools and two bytes of padding, 60 in all. The first condition uses event and
// threshold, the second only the exit time, so a mix-up of the fields shows.
void Transition(Stream& s, uint32_t destination, float duration, float offset, bool atomic, bool toSelf)
{
    s.U(2);
    Condition(s, 3, 0x1111, 0.5f, 0.0f);
    Condition(s, 5, 0, 0.0f, 0.75f);
    s.U(destination).U(77).U(78).F(duration).F(offset).B(atomic).B(toSelf).Pad();
}

// A leaf node of clip id clip, or a 1D node over the given children and thresholds.
void Leaf(Stream& s, uint32_t clip, float duration, bool mirror)
{
    s.U(0).U(0xFFFFFFFFu).U(0xFFFFFFFFu).U(0); // type, events, no children
    s.U(0);                                    // 1D data: no thresholds
    s.U(0).U(0).U(0).U(0).U(0);                // 2D data: five empty arrays
    s.U(clip).U(3).F(duration).F(0.25f).B(mirror).Pad();
}

// The state's motion-set arrays are given by count so that a damaged state can be written.
void State(Stream& s, uint32_t indexCount, uint32_t leafCount, uint32_t nameId)
{
    // One transition, back to state 0, the only state of the machine.
    s.U(1);
    Transition(s, 0, 0.25f, 0.1f, false, true);
    // The index array and the leaf array each carry a count in the stream, while the loaded state
    // has the single m_BlendTreeCount for both. Unequal arguments thus write a state that cannot
    // be represented.
    s.U(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        s.U(0);
    s.U(leafCount);
    // The two ids are the clip ids of the two leaves written further down, in the same order.
    for (uint32_t i = 0; i < leafCount; ++i)
        s.U(2).U(0xAAAA).U(0xBBBB).U(5); // ids, index offset
    s.U(1);                             // one blend tree
    s.U(3);                             // of three nodes: a 1D root and two leaves
    // The root: blend type 0, driven by parameter 0x2222, no second parameter, two children at
    // nodes 1 and 2. Child numbers are places in this tree's node array, and they must lie behind
    // the parent's own.
    s.U(0).U(0x2222).U(0xFFFFFFFFu).U(2).U(1).U(2);
    // The two thresholds, one per child; the check refuses a node whose two counts differ.
    s.U(2).F(-1.0f).F(1.0f);
    s.U(0).U(0).U(0).U(0).U(0);
    // The root stores the clip fields too, although it plays no clip itself: all records of the
    // node array have the same layout.
    s.U(0xFFFFFFFFu).U(0xFFFFFFFFu).F(0.0f).F(0.0f).B(false).Pad();
    Leaf(s, 0xAAAA, 1.0f, false);
    Leaf(s, 0xBBBB, -1.0f, true);
    // Name, path and tag id, speed, cycle offset, then three bools and one byte of padding.
    s.U(nameId).U(0x5678).U(0x9ABC).F(-2.0f).F(0.5f).B(false).B(true).B(true).Pad();
}

// Builds a complete, valid controller stream. A caller may replace the state's bytes, but the
// state count before them is fixed at 1, so the callback has to write exactly one state record,
// aligned at its end; otherwise everything behind it is misread.
std::vector<uint8_t> Controller(const std::function<void(Stream&)>& state = nullptr)
{
    Stream s;
    // One layer.
    s.U(1);
    s.U(0).U(0).U(0x0F).U(0x30);
    s.U(2).U(0x1234).F(1.0f).U(0x4321).F(0.5f); // skeleton mask
    s.U(9).U(1).F(0.75f).B(false).B(true).Pad();
    // One state machine with one state and one any-state transition.
    s.U(1);
    // The count of states, after the count of state machines above.
    s.U(1);
    if (state)
        state(s);
    else
        State(s, 1, 1, 0x1234);
    s.U(1);
    Transition(s, 0, 0.0f, 0.0f, true, false);
    // Default state 0 and one motion set, which matches the single layer.
    s.U(0).U(1);
    // Parameters: a float and a bool, each the first of its kind.
    s.U(2).U(0x2222).U(0).U(1).U(0).U(0x1111).U(0).U(4).U(0);
    // Defaults: three bools, one int, one float, no vectors.
    s.U(3).B(true).B(false).B(true).Pad();
    // The cast keeps the two's complement bits, 0xFFFFFFF9, which read back as the signed -7.
    s.U(1).U(uint32_t(-7));
    s.U(1).F(2.5f);
    s.U(0).U(0).U(0);
    return s.bytes;
}

} // namespace

TEST(ControllerConstantTest, StoredFormReadsIntoEveryRecord)
{
    const std::vector<uint8_t> bytes = Controller();
    Loaded loaded;
    Read(bytes, loaded);
    ASSERT_EQ(loaded.error, "");
    // The reader has to stop exactly at the end: a field left out or read twice would move this
    // position even if the values checked below happened to fit.
    EXPECT_EQ(loaded.end, bytes.size());
    const ControllerConstant& c = *loaded.constant;
    EXPECT_EQ(CheckControllerConstant(c), nullptr);

    ASSERT_EQ(c.m_LayerCount, 1u);
    const LayerConstant& layer = *c.m_LayerArray[0];
    EXPECT_EQ(layer.m_StateMachineIndex, 0u);
    EXPECT_EQ(layer.m_BodyMask.word0, 0x0Fu);
    EXPECT_EQ(layer.m_BodyMask.word1, 0x30u);
    ASSERT_EQ(layer.m_SkeletonMask->m_Count, 2u);
    EXPECT_EQ(layer.m_SkeletonMask->m_Data[1].m_PathHash, 0x4321u);
    EXPECT_FLOAT_EQ(layer.m_SkeletonMask->m_Data[1].m_Weight, 0.5f);
    EXPECT_EQ(layer.m_Binding, 9u);
    EXPECT_EQ(layer.m_LayerBlendingMode, 1);
    EXPECT_FLOAT_EQ(layer.m_DefaultWeight, 0.75f);
    EXPECT_FALSE(layer.m_IKPass);
    EXPECT_TRUE(layer.m_SyncedLayerAffectsTiming);

    ASSERT_EQ(c.m_StateMachineCount, 1u);
    const StateMachineConstant& machine = *c.m_StateMachineArray[0];
    EXPECT_EQ(machine.m_MotionSetCount, 1u);
    ASSERT_EQ(machine.m_AnyStateTransitionConstantCount, 1u);
    EXPECT_TRUE(machine.m_AnyStateTransitionConstantArray[0]->m_Atomic);
    ASSERT_EQ(machine.m_StateConstantCount, 1u);
    const StateConstant& state = *machine.m_StateConstantArray[0];
    EXPECT_EQ(state.m_NameID, 0x1234u);
    EXPECT_EQ(state.m_PathID, 0x5678u);
    EXPECT_EQ(state.m_TagID, 0x9ABCu);
    EXPECT_FLOAT_EQ(state.m_Speed, -2.0f);
    EXPECT_FLOAT_EQ(state.m_CycleOffset, 0.5f);
    EXPECT_FALSE(state.m_IKOnFeet);
    EXPECT_TRUE(state.m_Loop);
    EXPECT_TRUE(state.m_Mirror);
    ASSERT_EQ(state.m_BlendTreeCount, 1u);
    EXPECT_EQ(state.m_BlendTreeConstantIndexArray[0], 0);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_Count, 2u);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_IDArray[1], 0xBBBBu);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_IndexOffset, 5u);

    const TransitionConstant& transition = *state.m_TransitionConstantArray[0];
    ASSERT_EQ(transition.m_ConditionConstantCount, 2u);
    EXPECT_EQ(transition.m_ConditionConstantArray[0]->m_ConditionMode, 3u);
    EXPECT_EQ(transition.m_ConditionConstantArray[0]->m_EventID, 0x1111u);
    EXPECT_FLOAT_EQ(transition.m_ConditionConstantArray[0]->m_EventThreshold, 0.5f);
    EXPECT_FLOAT_EQ(transition.m_ConditionConstantArray[1]->m_ExitTime, 0.75f);
    EXPECT_EQ(transition.m_ID, 77u);
    EXPECT_EQ(transition.m_UserID, 78u);
    EXPECT_FLOAT_EQ(transition.m_TransitionDuration, 0.25f);
    EXPECT_FLOAT_EQ(transition.m_TransitionOffset, 0.1f);
    // The state's transition has these flags as false and true, the any-state transition as true
    // and false, so exchanged flags or exchanged transitions cannot pass.
    EXPECT_FALSE(transition.m_Atomic);
    EXPECT_TRUE(transition.m_CanTransitionToSelf);

    const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
    ASSERT_EQ(tree.m_NodeCount, 3u);
    const BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    EXPECT_EQ(root.m_BlendEventID, 0x2222u);
    ASSERT_EQ(root.m_ChildCount, 2u);
    EXPECT_EQ(root.m_ChildIndices[1], 2u);
    ASSERT_EQ(root.m_Blend1dData->m_ChildCount, 2u);
    EXPECT_FLOAT_EQ(root.m_Blend1dData->m_ChildThresholdArray[0], -1.0f);
    // Node 2 is the root's second child. Its negative duration and set mirror flag differ from
    // node 1, which shows that the nodes are kept in order.
    const BlendTreeNodeConstant& leaf = *tree.m_NodeArray[2];
    EXPECT_EQ(leaf.m_ClipID, 0xBBBBu);
    EXPECT_EQ(leaf.m_ClipIndex, 3u);
    EXPECT_FLOAT_EQ(leaf.m_Duration, -1.0f);
    EXPECT_FLOAT_EQ(leaf.m_CycleOffset, 0.25f);
    EXPECT_TRUE(leaf.m_Mirror);

    ASSERT_EQ(c.m_Values->m_Count, 2u);
    EXPECT_EQ(c.m_Values->m_ValueArray[1].m_ID, 0x1111u);
    EXPECT_EQ(c.m_Values->m_ValueArray[1].m_Type, 4u);
    EXPECT_EQ(c.m_Values->m_ValueArray[1].m_Index, 0u);
    const ValueArray& defaults = *c.m_DefaultValues;
    // Three bools take three bytes and one of padding. If the padding were not skipped, the int
    // count read next would start one byte early.
    ASSERT_EQ(defaults.m_BoolCount, 3u);
    EXPECT_TRUE(defaults.m_BoolValues[0]);
    EXPECT_FALSE(defaults.m_BoolValues[1]);
    EXPECT_TRUE(defaults.m_BoolValues[2]);
    ASSERT_EQ(defaults.m_IntCount, 1u);
    EXPECT_EQ(defaults.m_IntValues[0], -7);
    ASSERT_EQ(defaults.m_FloatCount, 1u);
    EXPECT_FLOAT_EQ(defaults.m_FloatValues[0], 2.5f);
    EXPECT_EQ(defaults.m_PositionCount + defaults.m_QuaternionCount + defaults.m_ScaleCount, 0u);
}

TEST(ControllerConstantTest, EmptyControllerAndStateWithoutMotions)
{
    Stream empty;
    // Nine zero words: layers, state machines, parameters and bools, then the five other value
    // arrays. Pad() adds nothing here, as an empty bool array leaves the stream aligned.
    empty.U(0).U(0).U(0).U(0).Pad().U(0).U(0).U(0).U(0).U(0);
    Loaded loaded;
    Read(empty.bytes, loaded);
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.constant->m_LayerCount, 0u);
    EXPECT_EQ(loaded.constant->m_StateMachineCount, 0u);
    EXPECT_EQ(loaded.constant->m_Values->m_Count, 0u);
    EXPECT_EQ(loaded.constant->m_DefaultValues->m_BoolCount, 0u);
    EXPECT_EQ(CheckControllerConstant(*loaded.constant), nullptr);

    Loaded bare;
    Read(Controller([](Stream& s) {
             s.U(0).U(0).U(0).U(0); // no transitions, no motions
             s.U(1).U(2).U(3).F(1.0f).F(0.0f).B(true).B(false).B(false).Pad();
         }),
         bare);
    ASSERT_EQ(bare.error, "");
    const StateConstant& state = *bare.constant->m_StateMachineArray[0]->m_StateConstantArray[0];
    EXPECT_EQ(state.m_BlendTreeCount, 0u);
    EXPECT_EQ(state.m_BlendTreeConstantCount, 0u);
    EXPECT_EQ(state.m_PathID, 2u);
    EXPECT_EQ(CheckControllerConstant(*bare.constant), nullptr);
}

TEST(ControllerConstantTest, DamagedStreamsAreRefused)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> truncated = Controller();
    // The stream ends with three zero counts of four bytes. Cutting 6 bytes removes the last and
    // half of the one before, so the data ends inside a word and not neatly between two fields.
    truncated.resize(truncated.size() - 6);
    std::vector<uint8_t> huge = Controller();
    huge[0] = 0xFF; // the layer count becomes 0x000000FF... and reaches past the data
    // With both low bytes set, the stored count 1 reads as 0x0000FFFF, or 65535 layers.
    huge[1] = 0xFF;
    const std::vector<Case> cases = {
        {"motion-set arrays of two lengths", Controller([](Stream& s) { State(s, 1, 2, 1); }),
         "a state's motion index and leaf arrays differ in count"},
        {"truncated", truncated, "the data ends inside the blob"},
        {"count past the end", huge, "an array's count reaches past the end of the data"},
    };
    for (const Case& c : cases)
    {
        Loaded loaded;
        Read(c.bytes, loaded);
        EXPECT_EQ(loaded.error, c.error) << c.what;
    }
}

// Every case starts from a freshly read valid constant and changes one field, so only that change
// can make the check fail. As the arrays concerned mostly hold one entry, index 1 is already
// outside.
TEST(ControllerConstantTest, CheckFindsIndicesOutsideTheirArrays)
{
    struct Case
    {
        const char* what;
        std::function<void(ControllerConstant&)> damage;
    };
    const std::vector<Case> cases = {
        {"layer's state machine", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
        {"motion set", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"default state", [](ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 1; }},
        {"destination",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_AnyStateTransitionConstantArray[0]->m_DestinationState = 4;
         }},
        {"blend tree index",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantIndexArray[0] = 1;
         }},
        {"child before parent",
         [](ControllerConstant& c) {
             // Makes node 0 its own child. Children must come after their parent, which rules out
             // cycles when a tree is walked.
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]
                 ->m_ChildIndices[0] = 0;
         }},
        {"threshold count",
         [](ControllerConstant& c) {
             // Leaves one threshold for the root's two children.
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0]
                 ->m_Blend1dData->m_ChildCount = 1;
         }},
    };
    const std::vector<uint8_t> bytes = Controller();
    for (const Case& c : cases)
    {
        Loaded loaded;
        Read(bytes, loaded);
        ASSERT_EQ(loaded.error, "");
        c.damage(*loaded.constant);
        EXPECT_NE(CheckControllerConstant(*loaded.constant), nullptr) << c.what;
    }
}

// A parameter's slot is counted among the parameters of its kind (bools and triggers together), as the
// animator's parameter values are made from them: one float and one bool have slot 0 each. And a state
// machine has one motion set and one per synchronized layer, never more than the controller's layers.
TEST(ControllerConstantTest, CheckFindsParameterSlotsOutsideTheirKindsAndTooManyMotionSets)
{
    struct Case
    {
        const char* what;
        std::function<void(ControllerConstant&)> damage;
        const char* error;
    };
    // Parameter 0 is the float and parameter 1 the bool. Slots are measured against the number of
    // parameters of the kind, not against the default values: slot 1 of the bool is refused
    // although three default bools are stored.
    const char* const slot = "a parameter's slot lies outside the values of its kind";
    const std::vector<Case> cases = {
        {"the bool's slot 1", [](ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Index = 1; }, slot},
        {"the float's slot 1", [](ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Index = 1; }, slot},
        {"a slot far out", [](ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Index = 0x01000000; }, slot},
        {"the bool made a trigger: still slot 0 of one", [](ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Type = kTriggerType; },
         nullptr},
        {"the float made an int: slot 0 of one int", [](ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Type = kIntType; }, nullptr},
        {"both bools: slots 0 and 0 of two", [](ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Type = kBoolType; }, nullptr},
        {"301,989,888 motion sets of a state machine without states",
         [](ControllerConstant& c) {
             // States and any-state transitions are counted out first, so that neither the state's
             // single motion entry nor a transition to a missing state can be what the check
             // objects to.
             c.m_StateMachineArray[0]->m_StateConstantCount = 0;
             c.m_StateMachineArray[0]->m_AnyStateTransitionConstantCount = 0;
             c.m_StateMachineArray[0]->m_MotionSetCount = 301989888;
         },
         "a state machine has more motion sets than the controller has layers"},
        {"two motion sets for one layer",
         [](ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantCount = 0;
             c.m_StateMachineArray[0]->m_AnyStateTransitionConstantCount = 0;
             // The smallest count that is refused: one layer allows one motion set, as in the
             // undamaged stream.
             c.m_StateMachineArray[0]->m_MotionSetCount = 2;
         },
         "a state machine has more motion sets than the controller has layers"},
    };
    const std::vector<uint8_t> bytes = Controller();
    for (const Case& c : cases)
    {
        Loaded loaded;
        Read(bytes, loaded);
        ASSERT_EQ(loaded.error, "");
        c.damage(*loaded.constant);
        const char* error = CheckControllerConstant(*loaded.constant);
        // EXPECT_STREQ also takes null pointers: two nulls are equal, and null differs from any
        // text. So nullptr in a case means that the check must accept the constant.
        EXPECT_STREQ(error, c.error) << c.what;
    }
}

TEST(ControllerConstantTest, OlderFieldNamesAreRenames)
{
    // The registry is set up before the names are registered and cleaned up only after the last
    // lookup.
    InitializeFieldRenameRegistry();
    RegisterControllerConstantFieldRenames();
    EXPECT_TRUE(IsFormerFieldName("ControllerConstant", "m_LayerCount", "m_HumanLayerCount"));
    EXPECT_TRUE(IsFormerFieldName("ControllerConstant", "m_LayerArray", "m_HumanLayerArray"));
    EXPECT_TRUE(IsFormerFieldName("StateConstant", "m_PathID", "m_ID"));
    // A rename holds for one type only. TransitionConstant has an m_ID field of its own, which
    // must not be taken for an older m_PathID.
    EXPECT_FALSE(IsFormerFieldName("TransitionConstant", "m_PathID", "m_ID"));
    CleanupFieldRenameRegistry();
}

TEST(ControllerConstantTest, TypeTreeNamesTheStoredFields)
{
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    BlobTransfer<TypeTreeTransfer> blob(transfer, nullptr);
    // Its arrays are empty, yet the paths below lead through their elements: the type tree
    // describes the types, not the stored values, and so needs neither a stream nor an allocator.
    ControllerConstant constant;
    blob.Transfer(constant, "m_Controller");
    const TypeTree* controller = &root;
    // Accepts both shapes: the root being the controller's node itself, or a parent that holds it.
    if (controller->m_Name != "m_Controller")
        controller = TypeTree::FindChildByPath(root, "m_Controller");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->m_Type, "ControllerConstant");
    // The first data is the array's element, the second what that element's pointer leads to.
    // Arrays that hold their elements directly, such as m_ChildPositionArray below, need only one.
    const TypeTree* layer = TypeTree::FindChildByPath(*controller, "m_LayerArray.Array.data.data");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_Type, "LayerConstant");
    // The cast is part of the stored field name, so the path has to spell it out.
    const TypeTree* mode = TypeTree::FindChildByPath(*layer, "(int&)m_LayerBlendingMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_Type, "int");
    const TypeTree* node = TypeTree::FindChildByPath(
        *controller, "m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data."
                     "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type, "BlendTreeNodeConstant");
    EXPECT_EQ(node->m_Version, 2);
    const TypeTree* oneD = TypeTree::FindChildByPath(*node, "m_Blend1dData.data");
    ASSERT_NE(oneD, nullptr);
    // The 1D data appears under the type name Blend2dDataConstant, so the name does not tell the
    // two records apart; the threshold array looked up next does.
    EXPECT_EQ(oneD->m_Type, "Blend2dDataConstant");
    EXPECT_NE(TypeTree::FindChildByPath(*oneD, "m_ChildThresholdArray"), nullptr);
    const TypeTree* point = TypeTree::FindChildByPath(*node, "m_Blend2dData.data.m_ChildPositionArray.Array.data");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_Type, "Vector2f");
    // Tests this one bit and leaves the others open.
    EXPECT_EQ(point->m_MetaFlag & 0x200000, 0x200000);
}
