// What the tests of the collection interfaces share: calls through interface slots.
#pragma once

#include <limits>
#include <vector>

#include "libzentu/vm/Invoke.h"
#include "tests/scripts/corlib/CorlibFixture.h"

namespace zentu::test::interfaces
{

using CorlibArrayInterfaceTest = zentu::test::CorlibFixture;
using zentu::test::S;
using zentu::test::Text;

// Lets tests call a method of a generic collection interface on a managed object and look at what
// came of it. Call finds the interface through InterfaceOver, takes the method's slot from the
// generic definition, dispatches on the object and puts the result or the exception into an
// Outcome, which AsBool and AsInt read. The array helpers move values between C++ vectors and
// managed arrays, and ExpectCopyToErrors joins both halves. The string constants hold complete
// `error` texts, so they must keep the "Class: message" form that Call builds.
inline ManagedClass* Core(const char* name) { return ZentuClassFromName(nullptr, "System", name); }
// The name carries its arity suffix, as in "ICollection`1".
inline ManagedClass* Generic(const char* name)
{
    return ZentuClassFromName(nullptr, "System.Collections.Generic", name);
}
inline ManagedObject* Str(const char* text)
{
    return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text));
}
inline ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// The instance of a generic interface definition over `argument` among the object's interfaces.
inline ManagedClass* InterfaceOver(ManagedObject* object, const char* definition, ManagedClass* argument)
{
    ManagedClass* klass = object->klass;
    // The class is initialised before its interface table is read.
    ZentuClassInit(klass);
    ManagedClass* generic = Generic(definition);
    // Both the definition and the type argument must match, so ICollection of Int32 is confused
    // neither with ICollection of String nor with IList of Int32. Only the first type argument is
    // compared; of interfaces that differ in a later one, the first in the table is returned.
    for (uint16_t i = 0; i < klass->interfaceOffsetsCount; ++i)
    {
        ManagedClass* candidate = klass->interfaceOffsets[i].interfaceType;
        if (candidate && candidate->genericClass &&
            ZentuClassFromTypeDefinitionIndex(candidate->genericClass->typeDefinitionIndex) == generic &&
            ZentuClassFromType(candidate->genericClass->context.classInst->typeArgv[0]) == argument)
            return candidate;
    }
    return nullptr;
}

// What a call through an interface slot gave: its (boxed) result, or the exception as "Class: message"
// and, for an ArgumentException, its parameter name.
struct Outcome
{
    // Stays null after an exception, after a failed lookup and for a method without a result, so
    // `error` is needed to tell these apart.
    ManagedObject* value = nullptr;
    std::string error;
    std::string parameter;
    // The implementation that the dispatch chose, recorded even when the call then throws.
    const ZentuMethod* method = nullptr;
};

// Each entry of `args` is what the runtime's invoke takes: the object pointer itself for a
// reference, the address of the variable for a value such as an index.
inline Outcome Call(ManagedObject* object, const char* definition, ManagedClass* argument, const char* name,
                    std::vector<void*> args = {})
{
    Outcome outcome;
    ManagedClass* interfaceClass = InterfaceOver(object, definition, argument);
    // EXPECT is used because ASSERT can't leave a function that returns a value; the early return
    // below ends the call with an empty Outcome instead.
    EXPECT_NE(interfaceClass, nullptr) << object->klass->name << " lacks " << definition << " of " << argument->name;
    const ZentuMethod* declared = ZentuClassGetMethodFromName(Generic(definition), name, -1, 0);
    EXPECT_NE(declared, nullptr) << definition << "." << name;
    if (!interfaceClass || !declared)
        return outcome;
    // The dispatch gives an instance along with the method, and the invoke must use that pair
    // rather than `object`.
    ZentuDispatch dispatch = ZentuObjectGetInterfaceMethodBySlot(declared->slot, interfaceClass, object);
    outcome.method = dispatch.method;
    ManagedObject* exception = nullptr;
    outcome.value =
        ZentuRuntimeInvoke(dispatch.method, dispatch.instance, args.empty() ? nullptr : args.data(), &exception);
    if (exception)
    {
        outcome.error = std::string(ZentuExceptionGetClassName(exception)) + ": " +
                        Text(reinterpret_cast<ZentuException*>(exception)->message);
        // Subclasses such as ArgumentNullException count as well; for other exceptions `parameter`
        // stays empty.
        if (ZentuClassIsAssignableFrom(Core("ArgumentException"), exception->klass))
            outcome.parameter = Text(ZentuExceptionGetParamName(exception));
    }
    return outcome;
}

// No value also reads as false, so a test that expects false should check `error` too.
inline bool AsBool(const Outcome& o) { return o.value && *static_cast<bool*>(ZentuUnbox(o.value)); }
// -999 stands for no value, so it should not be used as an expected element.
inline int32_t AsInt(const Outcome& o) { return o.value ? *static_cast<int32_t*>(ZentuUnbox(o.value)) : -999; }

// `E` must match the array's element type, because its size is the stride: int32_t for Int32,
// ManagedObject* for references.
template <typename E>
E* Elements(ManagedArray* array)
{
    return static_cast<E*>(ZentuArrayGetElementAddress(array, sizeof(E), 0));
}

inline ManagedArray* IntArray(std::vector<int32_t> values)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(Core("Int32"), static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        Elements<int32_t>(array)[i] = values[i];
    return array;
}
inline std::vector<int32_t> Ints(ManagedArray* array)
{
    // Copies the elements, so the vector doesn't follow later changes to the array; a length of 0
    // gives an empty vector.
    return std::vector<int32_t>(Elements<int32_t>(array), Elements<int32_t>(array) + array->length);
}
inline ManagedArray* StringArray(std::vector<const char*> texts)
{
    ManagedArray* array = ZentuArrayNewFromElementClass(Core("String"), static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        Elements<ManagedObject*>(array)[i] = Str(texts[i]);
    return array;
}

const std::string kFixedSize = "NotSupportedException: Collection is of a fixed size.";
const std::string kNotStarted = "InvalidOperationException: Enumeration has not started. Call MoveNext.";
const std::string kEnded = "InvalidOperationException: Enumeration already finished.";
const std::string kTooShort = "ArgumentException: Destination array is not long enough to copy all the items in the "
                              "collection. Check array index and length.";

// ---- arrays ------------------------------------------------------------------------------------

// The checks every CopyTo makes, for whatever ICollection<int> `object` is (count 3 elements).
inline void ExpectCopyToErrors(ManagedObject* object, const char* indexName)
{
    // With three elements to copy, index 2 of a four-element array leaves room for two, and index
    // 5 lies past the end; both give the same "too short" error. The caller passes `indexName`,
    // since the parameter's name can differ between implementations. An empty `parameter` means
    // that the name is not checked.
    struct Case
    {
        ManagedArray* destination;
        int32_t index;
        std::string error;
        std::string parameter;
    } cases[] = {
        {nullptr, 0, "ArgumentNullException", "array"}, // the class only: its message is the runtime's
        {IntArray({0, 0, 0, 0}), -1, "ArgumentOutOfRangeException: Non-negative number required.", indexName},
        {IntArray({0, 0, 0, 0}), 2, kTooShort, ""},
        {IntArray({0, 0}), 0, kTooShort, ""},
        {IntArray({0, 0, 0, 0}), 5, kTooShort, ""},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << object->klass->name << " at " << c.index);
        Outcome outcome = Call(object, "ICollection`1", Core("Int32"), "CopyTo", {c.destination, &c.index});
        // An expected text without a colon names only the class, so the actual error is cut at its
        // first colon before the comparison.
        if (c.error.find(':') == std::string::npos)
        {
            EXPECT_EQ(outcome.error.substr(0, outcome.error.find(':')), c.error);
        }
        else
        {
            EXPECT_EQ(outcome.error, c.error);
        }
        if (!c.parameter.empty())
        {
            EXPECT_EQ(outcome.parameter, c.parameter);
        }
        if (c.destination)
        {
            for (int32_t value : Ints(c.destination))
                EXPECT_EQ(value, 0); // nothing written before the check
        }
    }
}
} // namespace zentu::test::interfaces
