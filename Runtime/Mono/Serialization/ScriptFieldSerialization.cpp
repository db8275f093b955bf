// The framework of script field serialization: the field filter, the build walk, converter selection,
// nested objects and arrays, callbacks, the per-class cache and the run loop.
//
// Rules kept: the depth-limit and enum messages use the engine's log call with line 67 and 190, mode 1; the
// unsupported enum's text names the enum's underlying type (`FormatUnsupportedEnumFieldMessage`).
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Runtime/Mono/Serialization/ScriptArrayAccess.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Threads/Thread.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Invoke.h"

using namespace zentu::vm;

namespace
{
// Turns a script class into a flat list of commands, one per serialized field, and runs that list
// against an instance for one of four transfer kinds. BuildScriptCommandList walks the class
// hierarchy, filters the fields, and lets the emit functions choose a converter or append a nested
// class's commands behind their owner. GetScriptCommandList builds the lists of all four kinds at
// once and publishes them through an atomic slot, after which they are only read. The run loop and
// TakeSubCommands share a cursor, which is how nested commands are skipped by the outer run.
constexpr int32_t kDepthLimit = 8;
constexpr uint32_t kSerializableTypeAttribute = 0x2000;

// What the walk knows about one field. EmitArrayFieldCommand copies it and swaps in the element's
// class, type and kind, so fields and elements pass through the same selection. The depth is 0 for
// fields of the script class itself, and the pointers are borrowed from the runtime or the walk.
struct ScriptFieldInfo
{
    const ZentuField* field = nullptr;
    ScriptingClassRecord klass = nullptr;
    const ZentuType* type = nullptr;
    int32_t typeKind = 0;
    uint16_t attributes = 0;
    const char* name = nullptr;
    ScriptTransferKey key;
    int32_t metaFlags = 0;
    int32_t depth = 0;
    const CommonScriptingClasses* common = nullptr;
};

// Keys of kind 1, 3 and 6 have their own tables; any other kind falls to the remap table.
const ScriptTransferConverters& ConvertersFor(ScriptTransferKey key)
{
    switch (key.kind)
    {
    case 1:
        return GetScriptReadConverters();
    case 3:
        return GetScriptWriteConverters();
    case 6:
        return GetScriptTypeTreeConverters();
    default:
        return GetScriptRemapConverters();
    }
}

// char, short, ushort, uint, long and ulong.
bool IsRefusedPrimitiveKind(int32_t kind) { return kind >= 0 && kind <= 29 && ((0xEC8u >> kind) & 1u) != 0; }

// A null class gives 0, a kind that the refusal mask does not contain.
int32_t ClassTypeKind(ScriptingClassRecord klass)
{
    return klass != nullptr ? ZentuTypeGetTypeKind(ZentuApiClassGetType(klass)) : 0;
}

// Writes one message per list. The flag also travels into nested lists and back, and across the
// four kinds a cache is built for, so one deep class does not repeat the message.
void ReportDepthLimit(SerializationCommandList& list, ScriptingClassRecord walked)
{
    if (list.depthLimitReported)
        return;
    const char* nameSpace = ZentuApiClassGetNamespace(walked);
    // The namespace is put in front only when there is one: "Game::Item", but plain "Item" without
    // it.
    const std::string location = nameSpace != nullptr && nameSpace[0] != '\0'
                                     ? FormatString("%s::%s", nameSpace, ZentuApiClassGetName(walked))
                                     : std::string(ZentuApiClassGetName(walked));
    int32_t contextID = 0;
    // The script is looked up only on the main thread; elsewhere the message goes out with context
    // id 0.
    if (Thread::CurrentThreadIsMainThread())
        if (MonoManager* manager = GetMonoManagerPtr())
            if (MonoScript* script = manager->FindScriptForClass(walked))
                contextID = script->GetInstanceID();
    const std::string message = FormatString("Serialization depth limit exceeded at '%s'. There may be an object "
                                             "composition cycle in one or more of your serialized classes.",
                                             location.c_str());
    LogMessage(message.c_str(), 0, "", 67, 1, contextID);
    list.depthLimitReported = 1;
}

// Decides whether a field is serialized at all, from cheap refusals to the final opt-in. The class
// passed in is the one being walked, so a base class's fields are judged by the base class's own
// attributes.
bool IsSerializedScriptField(SerializationCommandList& list, ScriptingClassRecord walked, int32_t depth,
                             ScriptFieldInfo& info, const CommonScriptingClasses& common)
{
    info.metaFlags = kScriptFieldMetaFlag;
    if ((info.attributes & 0xFF) & (0x10 | 0x20 | 0x80))
        return false;
    // The mask 0xEC8 has bits 3, 6, 7, 9, 10 and 11 set, so kind 8 (int) passes while kind 9 is
    // refused.
    if (IsRefusedPrimitiveKind(info.typeKind))
        return false;
    if (info.typeKind == kScriptKindArray)
    {
        // An array is no way around the refusal: long[] is dropped just as long is.
        const int32_t elementKind = ClassTypeKind(ZentuTypeGetClassOrElementClass(info.type));
        if (elementKind <= kScriptKindUInt64 && IsRefusedPrimitiveKind(elementKind))
            return false;
    }
    if (info.typeKind == kScriptKindClass && info.klass != nullptr)
    {
        if (ZentuApiClassIsSubclassOf(info.klass, common.multicastDelegate, false))
            return false;
        // A class holding a field of its own type, such as a list node with a next node, would
        // nest into itself, so the field is dropped. Classes derived from the engine's object are
        // exempt, because they are stored as references and not walked.
        if (info.klass == ZentuApiFieldGetParent(info.field) &&
            !ZentuApiClassIsSubclassOf(info.klass, common.object, false))
            return false;
    }
    // From depth 8 on, class fields, arrays and lists are refused, which ends cycles that run
    // through several classes. Plain values and structs still pass. The check follows the refusals
    // above, so a field they drop does not cause the message.
    if (depth >= kDepthLimit && (info.typeKind == kScriptKindClass || IsArrayOrList(info.klass)))
    {
        ReportDepthLimit(list, walked);
        return false;
    }
    if (std::strchr(info.name, '.') != nullptr)
        return false;
    // The low four bits are compared as one number, so other values that share some of its bits do
    // not pass. A field accepted here needs no attribute.
    if ((info.attributes & 0xF) == 6)
        return true;
    // An attribute on the class opts in all of its remaining fields; without it, each field needs
    // its own.
    if (common.serializePrivateVariables != nullptr &&
        ZentuApiClassHasAttribute(walked, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr && ZentuFieldHasAttribute(info.field, common.serializeField);
}

// The third value exists for enums with an unsupported underlying type: they have been reported
// already and must not be tried as a nested class afterwards.
enum class Selection
{
    kConverter,
    kNoConverter, // may still be a nested class
    kSkip,        // handled: no command at all
};

// The one selection rule of all kinds, for a field or an array element.
Selection SelectScriptFieldKind(const ScriptFieldInfo& info, ScriptFieldKind& kind, int32_t& metaFlags,
                                bool& mayHoldReferences)
{
    mayHoldReferences = false;
    // Indexed by distance from the boolean kind: char is one further and gives kFieldUInt16. The
    // order has to follow the runtime's type kinds without gaps.
    static constexpr ScriptFieldKind kByKind[] = {
        kFieldUInt8,       kFieldUInt16, kFieldSInt8,  kFieldUInt8, kFieldSInt16, kFieldUInt16, kFieldInt,
        kFieldUnsignedInt, kFieldSInt64, kFieldUInt64, kFieldFloat, kFieldDouble, kFieldString};
    if (info.typeKind >= kScriptKindBoolean && info.typeKind <= kScriptKindString)
    {
        kind = kByKind[info.typeKind - kScriptKindBoolean];
        // Bool is stored as kFieldUInt8 like byte, so this flag is the only trace of the
        // difference; the read converters rely on it to normalize the value.
        if (info.typeKind == kScriptKindBoolean)
            metaFlags |= kScriptBoolMetaFlag;
        return Selection::kConverter;
    }
    const CommonScriptingClasses& common = *info.common;
    ScriptingClassRecord klass = info.klass;
    if (klass == nullptr)
        return Selection::kNoConverter;
    // Matched by class identity and ahead of the nested-class path, so a vector or color is
    // transferred as one value rather than field by field. Entries whose class is null are passed
    // over.
    const struct
    {
        ScriptingClassRecord klass;
        ScriptFieldKind kind;
    } byClass[] = {{common.vector3, kFieldVector3},       {common.vector2, kFieldVector2},
                   {common.vector4, kFieldVector4},       {common.rect, kFieldRect},
                   {common.quaternion, kFieldQuaternion}, {common.matrix4x4, kFieldMatrix4x4},
                   {common.bounds, kFieldBounds},         {common.color, kFieldColor},
                   {common.color32, kFieldColor32},       {common.layerMask, kFieldBitField}};
    for (const auto& entry : byClass)
        if (entry.klass != nullptr && entry.klass == klass)
        {
            kind = entry.kind;
            return Selection::kConverter;
        }
    if (ZentuApiClassIsEnum(klass))
    {
        // An enum is stored as its underlying type, and only int and byte are accepted: an enum
        // based on long is logged and skipped.
        const ZentuType* underlying = ZentuTypeGetUnderlyingType(ZentuApiClassGetType(klass));
        const int32_t underlyingKind = underlying != nullptr ? ZentuTypeGetTypeKind(underlying) : 0;
        if (underlyingKind == kScriptKindInt32 || underlyingKind == kScriptKindByte)
        {
            kind = underlyingKind == kScriptKindInt32 ? kFieldInt : kFieldUInt8;
            return Selection::kConverter;
        }
        LogMessage(FormatUnsupportedEnumFieldMessage(info.field).c_str(), 0, "", 190, 1);
        return Selection::kSkip;
    }
    // Engine classes with converters of their own. GUIStyle alone is marked as able to hold
    // references, so it is the only one of them kept in a list built for references only.
    const struct
    {
        ScriptingClassRecord klass;
        ScriptFieldKind kind;
        bool references;
    } engineClasses[] = {{common.animationCurve, kFieldAnimationCurve, false},
                         {common.gradient, kFieldGradient, false},
                         {common.rectOffset, kFieldRectOffset, false},
                         {common.guiStyle, kFieldGUIStyle, true}};
    for (const auto& entry : engineClasses)
        if (entry.klass != nullptr && entry.klass == klass)
        {
            kind = entry.kind;
            mayHoldReferences = entry.references;
            return Selection::kConverter;
        }
    // Anything derived from the engine's object is stored as a reference, never by its contents.
    // This is what keeps such classes out of the nested walk.
    if (info.typeKind == kScriptKindClass && common.object != nullptr &&
        ZentuApiClassIsSubclassOf(klass, common.object, false))
    {
        kind = kFieldObjectReference;
        mayHoldReferences = true;
        return Selection::kConverter;
    }
    return Selection::kNoConverter;
}

// Fills in what does not depend on the converter. The selector starts out as the field's own class
// and kind; the array paths replace it with the element's.
SerializationCommand CommandFromField(const ScriptFieldInfo& info)
{
    SerializationCommand command;
    command.field = info.field;
    command.name = info.name;
    command.fieldClass = info.klass;
    command.typeKind = info.typeKind;
    command.offset = ZentuApiFieldGetOffset(info.field);
    command.typeName = info.klass != nullptr ? ZentuApiClassGetName(info.klass) : "";
    command.metaFlags = info.metaFlags;
    command.selectorClass = info.klass;
    command.selectorKind = info.typeKind;
    return command;
}

bool IsSerializableNestedClass(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return false;
    // The class has to be marked serializable itself; what its fields look like plays no part.
    if ((ZentuApiClassGetFlags(klass) & kSerializableTypeAttribute) == 0)
        return false;
    // Classes that cannot be instantiated are refused, as are two type kinds, since a nested field
    // needs a concrete class.
    if (ZentuApiClassIsAbstract(klass) || ZentuApiClassIsInterface(klass) || ClassTypeKind(klass) == 19 ||
        ClassTypeKind(klass) == 30)
        return false;
    // Core library classes are refused even when they carry the serializable flag, and other
    // classes must come from an image that has an assembly index.
    const ZentuImage* image = ZentuApiClassGetImage(klass);
    if (image == ZentuApiGetCorlibImage())
        return false;
    return ScriptingGetAssemblyIndex(image) >= 0;
}

// The fewest stream bytes the commands take (counts of nested arrays are checked against it).
int32_t MinimumStreamBytes(const SerializationCommand* first, int32_t count);
int32_t KindStreamBytes(ScriptFieldKind kind);

// Adds a command for a nested object or array with the nested class's commands directly behind it.
// A class that yields three commands adds four entries, the first with a subCommandCount of 3.
// Nothing is added if the class is not serializable.
void EmitNested(const ScriptFieldInfo& info, ScriptingClassRecord nestedClass, SerializationCommandList& list,
                SerializationConverter converter, bool isArray)
{
    if (!IsSerializableNestedClass(nestedClass))
        return;
    // Built in a list of its own, because the number of nested commands has to be known before
    // their owner is placed.
    SerializationCommandList nested;
    nested.depthLimitReported = list.depthLimitReported;
    // Array fields arrive with the depth already raised by EmitArrayFieldCommand, so only single
    // objects add 1. Either way, a field at depth 2 has its nested class walked at depth 3.
    ScriptWalkContext walk{nestedClass, info.common, info.depth + (isArray ? 0 : 1), info.key};
    // Callbacks are included: a nested class that implements them gets its own pair around its
    // fields.
    BuildScriptCommandList(walk, nested, true);
    list.depthLimitReported |= nested.depthLimitReported;
    // In a list for references only, a nested class that produced no command has nothing to visit,
    // so its owner is left out too.
    if (info.key.referencesOnly && nested.commands.empty())
        return;
    SerializationCommand command = CommandFromField(info);
    if (isArray)
    {
        // The field is the array or list; its own class and kind stay those of the field.
        command.fieldClass = info.klass;
        // Resizing the array and finding its elements need the element class, which is why it
        // replaces the field's class here.
        command.selectorClass = nestedClass;
        command.selectorKind = ClassTypeKind(nestedClass);
        command.typeName = ZentuApiClassGetName(nestedClass);
        // Worked out once at build time; ReadNestedArray uses it to bound the count it reads.
        command.minimumElementBytes =
            MinimumStreamBytes(nested.commands.data(), static_cast<int32_t>(nested.commands.size()));
        command.isNestedArray = 1;
        // An empty array still takes its Int32 count, and nothing more can be taken for granted.
        command.streamBytes = 4;
    }
    command.converter = converter;
    // Counts the flattened list, deeper levels included, so one jump passes the whole nested
    // subtree.
    command.subCommandCount = static_cast<int32_t>(nested.commands.size());
    list.commands.push_back(command);
    // The run loop depends on this order: the sub-commands have to start right after their owner.
    list.commands.insert(list.commands.end(), nested.commands.begin(), nested.commands.end());
}

// Chooses the converter by the element and emits one of two shapes: an array command with an
// element converter, or a nested array whose elements are run through sub-commands. No command is
// added when the element has no class or no usable converter.
void EmitArrayFieldCommand(const ScriptFieldInfo& info, SerializationCommandList& list,
                           const ScriptTransferConverters& converters)
{
    ScriptingClassRecord elementClass = ScriptArrayElementClass(info.klass);
    if (elementClass == nullptr)
        return;
    // The element borrows everything else from the field, so the shared selection rule can look at
    // it as if it were a field.
    ScriptFieldInfo element = info;
    element.klass = elementClass;
    element.type = ZentuApiClassGetType(elementClass);
    element.typeKind = ClassTypeKind(elementClass);
    element.depth = info.depth + 1;
    ScriptFieldKind kind = kFieldUInt8;
    bool references = false;
    int32_t metaFlags = info.metaFlags;
    const Selection selection = SelectScriptFieldKind(element, kind, metaFlags, references);
    if (selection == Selection::kConverter)
    {
        // A null table entry means this transfer kind cannot handle the element kind, and calling
        // it would fail, so the field gets no command.
        if (converters.array[kind] == nullptr || (info.key.referencesOnly && !references))
            return;
        // A copy takes the flags the selection may have added, such as the bool flag, and leaves
        // the caller's info as it was.
        ScriptFieldInfo field = info;
        field.metaFlags = metaFlags;
        SerializationCommand command = CommandFromField(field);
        command.selectorClass = elementClass;
        command.selectorKind = element.typeKind;
        // Two converters work together: this one fetches and stores the array, and
        // elementConverter, called from it, handles the contents.
        command.converter = converters.arrayCommand;
        command.elementConverter = converters.array[kind];
        command.streamBytes = 4;
        list.commands.push_back(command);
        return;
    }
    if (selection == Selection::kNoConverter &&
        (element.typeKind == kScriptKindValueType || element.typeKind == kScriptKindClass))
    {
        // Built at the element's depth (one deeper than the field).
        ScriptFieldInfo nested = info;
        nested.depth = element.depth;
        EmitNested(nested, elementClass, list, converters.nestedArray, true);
    }
}

// Arrays and lists are split off first, because they are themselves classes and would otherwise be
// taken for nested objects.
void EmitScriptFieldCommand(ScriptFieldInfo& info, SerializationCommandList& list)
{
    const ScriptTransferConverters& converters = ConvertersFor(info.key);
    if (IsArrayOrList(info.klass))
    {
        EmitArrayFieldCommand(info, list, converters);
        return;
    }
    ScriptFieldKind kind = kFieldUInt8;
    bool references = false;
    int32_t metaFlags = info.metaFlags;
    const Selection selection = SelectScriptFieldKind(info, kind, metaFlags, references);
    if (selection == Selection::kConverter)
    {
        if (converters.single[kind] == nullptr || (info.key.referencesOnly && !references))
            return;
        info.metaFlags = metaFlags;
        SerializationCommand command = CommandFromField(info);
        command.converter = converters.single[kind];
        // Kept on the command so that MinimumStreamBytes can add up the size of a class used as an
        // array element.
        command.streamBytes = KindStreamBytes(kind);
        list.commands.push_back(command);
        return;
    }
    // Only structs and classes can be nested; a skipped enum does not get here, because its
    // selection is a different value.
    if (selection == Selection::kNoConverter &&
        (info.typeKind == kScriptKindValueType || info.typeKind == kScriptKindClass))
        EmitNested(info, info.klass, list, converters.nestedObject, false);
}

// Adds a command only if the walked class implements the callback interface. The tests come before
// the probe is created, so other classes cost no allocation.
void AddSerializationCallbackCommand(const ScriptingMethod& method, ScriptingClassRecord walked,
                                     SerializationCommandList& list, SerializationConverter converter,
                                     const CommonScriptingClasses& common, uint8_t after, uint8_t before)
{
    if (method.IsNull() || common.iSerializationCallbackReceiver == nullptr ||
        !ZentuApiClassIsSubclassOf(walked, common.iSerializationCallbackReceiver, true))
        return;
    // Resolved on a fresh instance (no constructor runs) through the runtime's virtual look-up.
    ManagedObject* probe = ZentuApiObjectNew(walked);
    if (probe == nullptr)
        return;
    // Looking the method up on an instance finds the implementation that belongs to the walked
    // class, including one inherited or overridden, rather than the interface's declaration.
    const ZentuMethod* implementation = ZentuObjectGetVirtualMethod(probe, method.method);
    if (implementation == nullptr)
        return;
    SerializationCommand command;
    command.converter = converter;
    command.callback = ScriptingMethodFromRecord(implementation);
    command.runsBefore = before;
    command.runsAfter = after;
    command.fieldClass = walked;
    list.commands.push_back(command);
}

// Adds up the commands' minimum sizes. The sub-commands of a nested array are jumped over, as the
// array may be empty, while those of a nested object are counted because they are always present.
// An int, a nested array with three sub-commands and a string give 4 + 4 + 4 = 12.
int32_t MinimumStreamBytes(const SerializationCommand* first, int32_t count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        total += first[i].streamBytes;
        if (first[i].isNestedArray)
            i += first[i].subCommandCount;
    }
    return total;
}

// The fewest stream bytes of one value of a field kind.
int32_t KindStreamBytes(ScriptFieldKind kind)
{
    // These are lower bounds, not sizes: a string is counted by its length field alone, and a byte
    // as 1 although padding follows it. Too high a figure would make valid counts look impossible.
    switch (kind)
    {
    case kFieldString:
        return 4;
    case kFieldObjectReference:
        return 8;
    case kFieldRectOffset:
        return 16;
    case kFieldAnimationCurve:
    case kFieldGradient:
    case kFieldGUIStyle:
        return 4;
    default:
        return ScriptFieldKindValueSize(kind);
    }
}
} // namespace

// Returns a pointer into the cache itself, so it is good only as long as the cache lives. A key
// without an entry gives null.
const SerializationCommandList* ScriptCommandCache::Find(ScriptTransferKey key) const
{
    for (int i = 0; i < count; ++i)
        if (entries[i].key == key)
            return &entries[i].list;
    return nullptr;
}

// Appends commands in a fixed order: the callback before the fields, the base classes' fields from
// the top down, the class's own fields, the callback after them. Reading and writing both follow
// this list, so its order is also the order of values in the stream. A missing class or set of
// common classes leaves the list as it is.
void BuildScriptCommandList(const ScriptWalkContext& walk, SerializationCommandList& list, bool includeCallbacks)
{
    if (walk.klass == nullptr || walk.common == nullptr)
        return;
    const CommonScriptingClasses& common = *walk.common;
    const ScriptTransferConverters& converters = ConvertersFor(walk.key);
    if (includeCallbacks)
        AddSerializationCallbackCommand(common.onBeforeSerialize, walk.klass, list, converters.beforeCallback, common,
                                        0, 1);
    ScriptingClassRecord parent = ZentuApiClassGetParent(walk.klass);
    // The recursion stops at the engine's script bases and the root object, whose fields are not
    // script data. Parents stay at the same depth, and they are walked without callbacks, so each
    // callback occurs once, for the most derived class.
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject &&
        parent != common.systemObject)
        BuildScriptCommandList({parent, walk.common, walk.depth, walk.key}, list, false);
    // The iteration is finished before the first command is emitted, as emitting may walk the
    // fields of other classes.
    std::vector<const ZentuField*> fields;
    void* iterator = nullptr;
    while (const ZentuField* field = ZentuApiClassGetFields(walk.klass, &iterator))
        fields.push_back(field);
    for (const ZentuField* field : fields)
    {
        ScriptFieldInfo info;
        info.field = field;
        info.type = ZentuApiFieldGetType(field);
        info.klass = ZentuApiClassFromType(info.type);
        info.typeKind = ZentuTypeGetTypeKind(info.type);
        info.attributes = static_cast<uint16_t>(ZentuApiFieldGetFlags(field));
        info.name = ZentuApiFieldGetName(field);
        info.key = walk.key;
        info.depth = walk.depth;
        info.common = walk.common;
        // The filter runs first because it also sets the meta flags that the emitted command
        // copies.
        if (IsSerializedScriptField(list, walk.klass, walk.depth, info, common))
            EmitScriptFieldCommand(info, list);
    }
    if (includeCallbacks)
        AddSerializationCallbackCommand(common.onAfterDeserialize, walk.klass, list, converters.afterCallback, common,
                                        1, 0);
}

// Without a scripting manager this is null, and the build then produces an empty list.
const CommonScriptingClasses* GetSerializationCommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Gives the list for a key, building the whole cache on first use. Threads may race here without a
// lock: each builds its own, one is published, and the others are thrown away. A null cache gives
// null, which tells the caller to build a list for itself.
const SerializationCommandList* GetScriptCommandList(MonoScriptCache* cache, ScriptTransferKey key,
                                                     uint8_t& depthLimitReported)
{
    if (cache == nullptr)
        return nullptr;
    std::atomic<ScriptCommandCache*>& slot = cache->GetCommandCacheSlot();
    // The acquire load pairs with the exchange below, so a thread that sees the pointer also sees
    // the finished lists behind it.
    if (ScriptCommandCache* published = slot.load(std::memory_order_acquire))
        return published->Find(key);
    auto* built = new ScriptCommandCache();
    const CommonScriptingClasses* common = GetSerializationCommonClasses();
    // All four kinds are built before publishing, so a published cache never has to change and can
    // be read without locking.
    for (ScriptTransferKey each : {kScriptReadKey, kScriptWriteKey, kScriptTypeTreeKey, kScriptRemapKey})
    {
        ScriptCommandCache::Entry& entry = built->entries[built->count++];
        entry.key = each;
        SerializationCommandList list;
        // The flag goes from one kind to the next, so a class that is too deep is reported for the
        // first kind and not for the other three.
        list.depthLimitReported = depthLimitReported;
        BuildScriptCommandList({cache->GetClass(), common, 0, each}, list, true);
        depthLimitReported |= list.depthLimitReported;
        entry.list.commands = list.commands;
        entry.list.depthLimitReported = list.depthLimitReported;
    }
    ScriptCommandCache* expected = nullptr;
    // Succeeds only while the slot is still empty. From then on the slot holds the cache, and this
    // function no longer owns it.
    if (slot.compare_exchange_strong(expected, built, std::memory_order_acq_rel))
        return built->Find(key);
    // Another thread published first: its cache is the one.
    delete built;
    // A failed exchange has put the winner's pointer into expected.
    return expected->Find(key);
}

// Frees the cache together with its lists, so pointers obtained from GetScriptCommandList end with
// it.
void FreeScriptCommandCache(ScriptCommandCache* cache) { delete cache; }

// Attaches the current thread to the runtime for the scope's lifetime, but only if it is not the
// main thread and the runtime does not know it yet.
ScriptingLoadingThreadScope::ScriptingLoadingThreadScope()
{
    // A thread the runtime already knows (the preload thread attaches itself) is left as it is.
    if (!Thread::CurrentThreadIsMainThread() && ZentuApiThreadCurrent() == nullptr)
        m_Attached = AttachCurrentThreadToScripting(ScriptingDomainGet()) != kNoScriptingThread;
}

ScriptingLoadingThreadScope::~ScriptingLoadingThreadScope()
{
    // Detaches only what this scope attached; a thread that was known before has to stay attached
    // for its own later work.
    if (m_Attached)
        DetachCurrentThreadFromScripting();
}

void RunScriptCommandList(const SerializationCommandList& list, void* transfer, const ScriptTransferContext& start)
{
    RunNestedCommands(list.commands.data(), static_cast<int32_t>(list.commands.size()), transfer, start.isObject,
                      start.base, start.klass);
}

// Runs a stretch of commands on one target with a context and cursor of its own, so a nested run
// cannot disturb the position of the outer one.
void RunNestedCommands(const SerializationCommand* first, int32_t count, void* transfer, uint8_t isObject,
                       uint8_t* base, ScriptingClassRecord klass)
{
    ScriptTransferContext context;
    context.isObject = isObject;
    context.base = base;
    context.klass = klass;
    context.transfer = transfer;
    context.cursor = {first, first, first + count, count};
    while (context.cursor.current != context.cursor.end)
    {
        const SerializationCommand& command = *context.cursor.current;
        // Advanced before the converter is called, so that the cursor already stands on the first
        // sub-command when TakeSubCommands reads it.
        ++context.cursor.current;
        context.cursor.left = static_cast<int32_t>(context.cursor.end - context.cursor.current);
        command.converter(command, context);
    }
}

// Hands a nested command its sub-commands and moves the cursor past them. With the entries A, a1,
// a2, B and a count of 2 on A, it returns a1 and the loop goes on with B. It has to be called
// once, from the converter of that very command, while the cursor still stands right behind it.
const SerializationCommand* TakeSubCommands(const SerializationCommand& command, ScriptTransferContext& context)
{
    const SerializationCommand* first = context.cursor.current;
    context.cursor.current += command.subCommandCount;
    context.cursor.left = static_cast<int32_t>(context.cursor.end - context.cursor.current);
    return first;
}

namespace
{
// Common path of the four overloads below. The transfer continues as an untyped pointer that
// converters cast back, so the key has to name the table written for this transfer type.
template <class Transfer>
void TransferScriptFieldsOfKind(Transfer& transfer, ScriptTransferKey key, ScriptingObjectPtr instance,
                                ScriptingClassRecord klass, MonoScriptCache* cache)
{
    // Without an instance nothing is transferred, so the stream does not move either.
    if (instance == nullptr)
        return;
    // Declared before the lists are fetched, since building them may already create managed
    // objects, and it stays alive until the commands have run.
    ScriptingLoadingThreadScope attach;
    ScriptTransferContext start;
    start.isObject = 1;
    start.base = reinterpret_cast<uint8_t*>(instance);
    start.klass = klass;
    uint8_t depthLimitReported = 0;
    if (const SerializationCommandList* list = GetScriptCommandList(cache, key, depthLimitReported))
    {
        RunScriptCommandList(*list, &transfer, start);
        return;
    }
    // Reached when there is no cache or it lacks the key: the list serves this one call and is
    // discarded, so the class is walked again next time.
    SerializationCommandList once;
    BuildScriptCommandList({klass, GetSerializationCommonClasses(), 0, key}, once, true);
    RunScriptCommandList(once, &transfer, start);
}
} // namespace

void TransferScriptFields(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, kScriptReadKey, instance, klass, cache);
}
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, kScriptWriteKey, instance, klass, cache);
}
void TransferScriptFields(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, kScriptTypeTreeKey, instance, klass, cache);
}
void TransferScriptFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassRecord klass,
                          MonoScriptCache* cache)
{
    TransferScriptFieldsOfKind(transfer, kScriptRemapKey, instance, klass, cache);
}
