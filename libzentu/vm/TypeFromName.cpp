// Type look-up from a parsed type name: assembly or calling image, nested names, generic arguments and
// modifiers (by-reference, pointer, arrays).
#include <vector>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/StackTrace.h"
#include "libzentu/vm/TypeNameParseInfo.h"

namespace zentu::vm
{
namespace
{

// Turns a parsed type name into a type record in two steps: a class look-up by namespace, name and
// nested names, then Resolve, which applies the generic arguments and after them the modifiers in
// the order they were written. Generic arguments go back through FindAndResolve, so each can name
// its own assembly and carry its own modifiers. The three entry points differ in where the first
// class comes from and in what a wrong argument count gives. A look-up that fails ends in Miss,
// which raises or returns null as the caller asked.
const ZentuType* Miss(bool throwOnError)
{
    if (throwOnError)
        ZentuRaiseException(ZentuExceptionNewTypeLoad());
    return nullptr;
}

ManagedClass* FindClass(const ZentuTypeNameParseInfo& info, bool ignoreCase)
{
    // An explicit assembly name settles the look-up: when that image lacks the class the answer is
    // null, with no second try in the calling image or corlib.
    if (!info.assembly.name.empty())
    {
        const ZentuImage* image = ZentuAssemblyGetImage(ZentuAssemblyLoad(info.assembly.name.c_str()));
        return image ? ZentuImageFindClassByName(image, info.namespaze.c_str(), info.name.c_str(), info.nestedNames,
                                                 ignoreCase)
                     : nullptr;
    }
    const ZentuImage* calling = ZentuGetCallingImage();
    ManagedClass* found = calling ? ZentuImageFindClassByName(calling, info.namespaze.c_str(), info.name.c_str(),
                                                              info.nestedNames, ignoreCase)
                                  : nullptr;
    const ZentuImage* corlib = ZentuGetCorlibImage();
    // Corlib is the second choice for an unqualified name; the comparison with calling avoids
    // searching one image twice.
    if (!found && corlib && corlib != calling)
        found =
            ZentuImageFindClassByName(corlib, info.namespaze.c_str(), info.name.c_str(), info.nestedNames, ignoreCase);
    return found;
}

// What a generic argument count that differs from the definition's arity gives: Type.GetType raises
// ArgumentException; a look-up within one assembly treats it as any other type that is not found.
enum class WrongArity
{
    RaisesArgument,
    NotFound
};

// Declared ahead because Resolve and FindAndResolve call each other, one round for each level of
// generic arguments.
const ZentuType* Resolve(ManagedClass* klass, const ZentuTypeNameParseInfo& info, bool throwOnError, bool ignoreCase,
                         WrongArity wrongArity);

const ZentuType* FindAndResolve(const ZentuTypeNameParseInfo& info, bool throwOnError, bool ignoreCase,
                                WrongArity wrongArity)
{
    return Resolve(FindClass(info, ignoreCase), info, throwOnError, ignoreCase, wrongArity);
}

const ZentuType* Resolve(ManagedClass* klass, const ZentuTypeNameParseInfo& info, bool throwOnError, bool ignoreCase,
                         WrongArity wrongArity)
{
    if (!klass)
        return Miss(throwOnError);
    if (!info.genericArguments.empty())
    {
        std::vector<const ZentuType*> arguments;
        for (const ZentuTypeNameParseInfo& argument : info.genericArguments)
        {
            const ZentuType* type = FindAndResolve(argument, throwOnError, ignoreCase, wrongArity);
            // With throwOnError set, a miss has already raised further down, so a null seen here
            // belongs to a quiet look-up and is passed on as it is.
            if (!type)
                return nullptr;
            arguments.push_back(type);
        }
        const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(klass->genericContainerIndex);
        // A class without a generic container takes no arguments, so giving it some counts as a
        // wrong arity, just as two arguments against a typeArgc of 1 do.
        if (!container || container->typeArgc != static_cast<int32_t>(arguments.size()))
        {
            if (wrongArity == WrongArity::NotFound)
                return Miss(throwOnError);
            ZentuRaiseException(ZentuExceptionNewArgument(
                "name",
                "The number of generic arguments provided doesn't equal the arity of the generic type definition."));
        }
        ZentuGenericClass* genericClass =
            ZentuGenericClassGet(ZentuGetTypeDefinitionIndex(klass), ZentuGenericInstIntern(arguments));
        klass = ZentuGenericClassGetClass(genericClass);
        if (!klass)
            return Miss(throwOnError);
        ZentuClassInit(klass);
    }
    // The bound marker is no type of its own; it is remembered until the rank that follows and
    // then cleared. "[*]" arrives as -2, 1 and gives a bounded array of rank 1, while "[]" arrives
    // as 1 alone.
    bool bounded = false;
    for (int32_t modifier : info.modifiers)
    {
        // By-reference ends the walk, since no pointer or array may be made of a by-reference
        // type. "Foo*&" arrives as -1, 0: klass becomes the pointer class and its thisArgType is
        // the result.
        if (modifier == kTypeNameModifierByRef)
            return klass->thisArgType;
        if (modifier == kTypeNameModifierPointer)
        {
            klass = ZentuClassGetPointerClass(klass);
        }
        else if (modifier == kTypeNameModifierBound)
        {
            bounded = true;
        }
        else if (modifier > 0)
        {
            klass = ZentuClassGetBoundedArrayClass(klass, static_cast<uint32_t>(modifier), bounded);
            bounded = false;
        }
        // Covers whichever branch replaced klass, so a null reaches neither the next modifier nor
        // the byvalType read below.
        if (!klass)
            return Miss(throwOnError);
    }
    return klass->byvalType;
}

} // namespace

const ZentuType* ZentuTypeFromTypeName(const ZentuTypeNameParseInfo& info, bool throwOnError, bool ignoreCase)
{
    return FindAndResolve(info, throwOnError, ignoreCase, WrongArity::RaisesArgument);
}

const ZentuType* ZentuTypeFromTypeNameInImage(const ZentuImage* image, const ZentuTypeNameParseInfo& info,
                                              bool throwOnError, bool ignoreCase)
{
    // A null image counts as a class that was not found, so Resolve raises or returns null for it.
    ManagedClass* klass = image ? ZentuImageFindClassByName(image, info.namespaze.c_str(), info.name.c_str(),
                                                            info.nestedNames, ignoreCase)
                                : nullptr;
    if (klass)
        ZentuClassInit(klass);
    return Resolve(klass, info, throwOnError, ignoreCase, WrongArity::NotFound);
}

const ZentuType* ZentuTypeFromTypeNameInClass(ManagedClass* klass, const ZentuTypeNameParseInfo& info,
                                              bool throwOnError, bool ignoreCase)
{
    // The class is given, so only the generic arguments and modifiers of info are used; its name
    // and assembly are not read.
    return Resolve(klass, info, throwOnError, ignoreCase, WrongArity::RaisesArgument);
}

} // namespace zentu::vm
