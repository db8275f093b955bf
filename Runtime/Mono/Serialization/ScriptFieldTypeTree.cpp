// The type-tree kind: the nodes of a script class's serialized fields (names, types, byte sizes, meta
// flags and nesting), matching the binary layout of the read and write kinds.
#include <string>

#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Mono/Serialization/ScriptFieldStreams.h"
#include "Runtime/Serialize/TypeTree.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{
// Added to the meta flags of the vector, quaternion and color nodes and to the two halves of a
// bounds; a rect, matrix, Color32 or bit field keeps only the flags it was given.
constexpr int32_t kVectorMetaFlag = 0x200000;

TypeTreeTransfer& Tree(const ScriptTransferContext& context) { return TransferOf<TypeTreeTransfer>(context); }

// A node without children. The size is written while the node is still the current one, so it has
// to come between BeginNode and EndNode.
void Leaf(TypeTreeTransfer& tree, const char* name, const char* type, int32_t size, const void* data, int32_t flags)
{
    tree.BeginNode(name, type, data, flags);
    tree.GetCurrentNode()->m_ByteSize = size;
    tree.EndNode();
}

// The floats are taken as packed in the order of the names: with data at byte 0, "x", "y" and "z"
// get bytes 0, 4 and 8. Null data gives each child null, so the same nodes come out when there is
// no value to point at.
void FloatChildren(TypeTreeTransfer& tree, const uint8_t* data, std::initializer_list<const char*> names)
{
    int index = 0;
    for (const char* name : names)
        Leaf(tree, name, "float", 4, data != nullptr ? data + 4 * index++ : nullptr, 0);
}

// One value node of the kind (no align after it) with its children.
template <ScriptFieldKind Kind>
void ValueNode(TypeTreeTransfer& tree, const char* name, const uint8_t* data, int32_t metaFlags)
{
    constexpr int32_t kSize = ScriptFieldKindValueSizeOf(Kind);
    const char* type = ScriptFieldKindTypeName(Kind);
    // This test relies on the numeric order of the enum: kinds up to kFieldDouble are plain
    // scalars and become one leaf, later ones get a parent with children. Moving a kind across
    // that border changes the tree it yields.
    if constexpr (Kind <= kFieldDouble)
        Leaf(tree, name, type, kSize, data, metaFlags);
    else
    {
        // No byte size is set on the parent here; only the leaves below it carry one.
        int32_t flags = metaFlags;
        if constexpr (Kind == kFieldVector2 || Kind == kFieldVector3 || Kind == kFieldVector4 ||
                      Kind == kFieldQuaternion || Kind == kFieldColor)
            flags |= kVectorMetaFlag;
        tree.BeginNode(name, type, data, flags);
        if constexpr (Kind == kFieldRect)
            tree.SetVersion(2);
        if constexpr (Kind == kFieldVector2)
            FloatChildren(tree, data, {"x", "y"});
        else if constexpr (Kind == kFieldVector3)
            FloatChildren(tree, data, {"x", "y", "z"});
        else if constexpr (Kind == kFieldVector4 || Kind == kFieldQuaternion)
            FloatChildren(tree, data, {"x", "y", "z", "w"});
        else if constexpr (Kind == kFieldRect)
            FloatChildren(tree, data, {"x", "y", "width", "height"});
        else if constexpr (Kind == kFieldColor)
            FloatChildren(tree, data, {"r", "g", "b", "a"});
        else if constexpr (Kind == kFieldMatrix4x4)
        {
            static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                                   "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
            // The children get no data because stream and memory order differ: the stream goes row
            // by row, the managed struct column by column. The second stored float, "e01", lies at
            // byte 16 of the struct and not at byte 4, so stepping through the data by 4 would
            // pair names with wrong values.
            for (int i = 0; i < 16; ++i)
                Leaf(tree, kNames[i], "float", 4, nullptr, 0);
        }
        else if constexpr (Kind == kFieldBounds)
        {
            // Two groups of three floats, 12 bytes each, make up the 24 bytes of the kind; the
            // second group starts at byte 12.
            for (int half = 0; half < 2; ++half)
            {
                const uint8_t* part = data != nullptr ? data + 12 * half : nullptr;
                tree.BeginNode(half == 0 ? "m_Center" : "m_Extent", "Vector3f", part, kVectorMetaFlag);
                FloatChildren(tree, part, {"x", "y", "z"});
                tree.EndNode();
            }
        }
        else if constexpr (Kind == kFieldColor32)
            Leaf(tree, "rgba", "unsigned int", 4, data, 0);
        else if constexpr (Kind == kFieldBitField)
            Leaf(tree, "m_Bits", "unsigned int", 4, data, 0);
        tree.EndNode();
    }
}

// Follows the stream form of WriteScriptString: a count, the bytes, then an align. The align comes
// after the array is closed and before the string node is, and data stays null because the text is
// not looked at.
void StringNode(TypeTreeTransfer& tree, const char* name, int32_t metaFlags)
{
    tree.BeginNode(name, "string", nullptr, metaFlags);
    tree.BeginArrayNode("Array", "Array", nullptr, 1);
    Leaf(tree, "data", "char", 1, nullptr, 0);
    tree.EndArrayNode();
    tree.Align();
    tree.EndNode();
}

// A null class gives "PPtr<$>". The wrapping adds 7 characters, so a name of 130 is cut to 120 and
// the result is 127 long.
std::string ReferenceTypeName(ScriptingClassRecord klass)
{
    // Class names of up to 120 characters fit the type name; longer ones are cut there.
    std::string name = klass != nullptr ? ZentuApiClassGetName(klass) : "";
    if (name.size() > 120)
        name.resize(120);
    return "PPtr<$" + name + ">";
}

void ReferenceNode(TypeTreeTransfer& tree, const char* name, ScriptingClassRecord klass, int32_t metaFlags)
{
    // The node is handed a local zero and not the field, so the live reference is not read to
    // describe it.
    int32_t instanceID = 0;
    tree.BeginNode(name, ReferenceTypeName(klass), &instanceID, metaFlags);
    Leaf(tree, "m_FileID", "int", 4, nullptr, 0);
    Leaf(tree, "m_PathID", "int", 4, nullptr, 0);
    tree.EndNode();
}

template <ScriptFieldKind Kind>
void TypeTreeValueField(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = Tree(context);
    ValueNode<Kind>(tree, command.name, ScriptFieldAddress(context, command.offset), command.metaFlags);
    // The one- and two-byte kinds are followed by an align, as WriteDeclaredScriptFields does
    // after a single byte. It must agree with the binary kinds, or every later field would be
    // described at the wrong position.
    if constexpr (Kind <= kFieldSInt16)
        tree.Align();
}

void TypeTreeStringField(const SerializationCommand& command, ScriptTransferContext& context)
{
    StringNode(Tree(context), command.name, command.metaFlags);
}

void TypeTreeReferenceField(const SerializationCommand& command, ScriptTransferContext& context)
{
    ReferenceNode(Tree(context), command.name, command.selectorClass, command.metaFlags);
}

// "vector" > "Array" > "data" of the element's node.
template <class Element>
void VectorNode(TypeTreeTransfer& tree, const SerializationCommand& command, Element element)
{
    tree.BeginNode(command.name, "vector", nullptr, command.metaFlags);
    tree.BeginArrayNode("Array", "Array", nullptr, 0);
    element();
    // Only the array is closed. The vector node stays open so that the caller can still align
    // inside it, and each caller must end it with EndNode.
    tree.EndArrayNode();
}

template <ScriptFieldKind Kind>
void TypeTreeValueArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = Tree(context);
    // The element node is made once, whatever the array's length, since it describes the layout
    // shared by the elements.
    VectorNode(tree, command, [&] { ValueNode<Kind>(tree, "data", nullptr, 0); });
    // Comes before EndNode, so for kFieldUInt8 one align falls inside the vector node and another
    // follows after it; the other one- and two-byte kinds get only the outer one.
    if constexpr (Kind == kFieldUInt8)
        tree.Align();
    tree.EndNode();
    if constexpr (Kind <= kFieldSInt16)
        tree.Align();
}

void TypeTreeStringArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = Tree(context);
    VectorNode(tree, command, [&] { StringNode(tree, "data", 0); });
    tree.EndNode();
}

void TypeTreeReferenceArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    TypeTreeTransfer& tree = Tree(context);
    VectorNode(tree, command, [&] { ReferenceNode(tree, "data", command.selectorClass, 0); });
    tree.EndNode();
}

// The element converter runs on a copy of the context with an empty slot, so the caller's context
// keeps its own slot. The array converters in this file need only the transfer from it, and the
// managed array is not opened.
void TypeTreeArrayCommand(const SerializationCommand& command, ScriptTransferContext& context)
{
    ArraySlot slot;
    ScriptTransferContext elements = context;
    elements.arraySlot = &slot;
    command.elementConverter(command, elements);
}

void TypeTreeNestedObject(const SerializationCommand& command, ScriptTransferContext& context)
{
    const SerializationCommand* sub = TakeSubCommands(command, context);
    TypeTreeTransfer& tree = Tree(context);
    tree.BeginNode(command.name, command.typeName, nullptr, command.metaFlags);
    const NestedTarget target = GetNestedObjectTarget(command, context);
    // Runs between BeginNode and EndNode so that the nested class's fields become children of this
    // node.
    RunNestedCommands(sub, command.subCommandCount, context.transfer, target.isObject, target.base, target.klass);
    tree.EndNode();
}

void TypeTreeNestedArray(const SerializationCommand& command, ScriptTransferContext& context)
{
    const SerializationCommand* sub = TakeSubCommands(command, context);
    TypeTreeTransfer& tree = Tree(context);
    tree.BeginNode(command.name, command.typeName, nullptr, command.metaFlags);
    tree.BeginArrayNode("Array", "Array", nullptr, 0);
    tree.BeginNode("data", "Generic Mono", nullptr, 0);
    // Runs the element's commands once with a null base and class, because no element is visited:
    // an empty array and a full one give the same nodes.
    RunNestedCommands(sub, command.subCommandCount, context.transfer, 1, nullptr, nullptr);
    tree.EndNode();
    tree.EndArrayNode();
    tree.EndNode();
}

// Callbacks add no bytes to the layout, so they add no nodes. Both callback entries of the table
// still point here, and describing a class runs no script code through them.
void TypeTreeCallback(const SerializationCommand&, ScriptTransferContext&) {}

template <ScriptFieldKind... Kinds>
ScriptTransferConverters MakeTypeTreeConverters(std::integer_sequence<ScriptFieldKind, Kinds...>)
{
    // Starts value-initialised; the two folds then fill the single and array entries for each kind
    // in ScriptValueKinds. A kind missing from that list needs its own assignment, as strings and
    // references have below.
    ScriptTransferConverters converters{};
    ((converters.single[Kinds] = &TypeTreeValueField<Kinds>), ...);
    ((converters.array[Kinds] = &TypeTreeValueArray<Kinds>), ...);
    converters.single[kFieldString] = &TypeTreeStringField;
    converters.array[kFieldString] = &TypeTreeStringArray;
    converters.single[kFieldObjectReference] = &TypeTreeReferenceField;
    converters.array[kFieldObjectReference] = &TypeTreeReferenceArray;
    converters.arrayCommand = &TypeTreeArrayCommand;
    converters.nestedObject = &TypeTreeNestedObject;
    converters.nestedArray = &TypeTreeNestedArray;
    converters.beforeCallback = &TypeTreeCallback;
    converters.afterCallback = &TypeTreeCallback;
    return converters;
}
} // namespace

const ScriptTransferConverters& GetScriptTypeTreeConverters()
{
    // Built on the first call and shared afterwards. Initialisation of a local static is
    // thread-safe, which matters because the main and loading threads may both arrive here first.
    // The engine types' converters are added before the table becomes const.
    static const ScriptTransferConverters converters = []
    {
        ScriptTransferConverters made = MakeTypeTreeConverters(ScriptValueKinds());
        AddEngineTypeTypeTreeConverters(made);
        return made;
    }();
    return converters;
}
