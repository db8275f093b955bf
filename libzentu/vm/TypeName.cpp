// The type-name writer: IL, reflection, full and assembly-qualified names of type records.
#include "libzentu/vm/TypeName.h"

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::vm
{

namespace
{

// Builds a name by walking the type record recursively and appending to one string: an element
// type comes before the "*" or brackets that wrap it, and a declaring type before the class nested
// in it. The format chooses between IL punctuation (".", "<>", no arity suffix) and reflection
// punctuation ("+", "[]", suffix kept), and decides whether an assembly is named. Recursive calls
// change the format or set nestedPrefix, so that the assembly and the generic list of a nested
// class are written once, after the whole name.
const char* GenericParameterName(int32_t index)
{
    const ZentuGenericParameter* parameter = ZentuMetadataGetGenericParameter(index);
    return parameter ? ZentuMetadataGetString(parameter->nameIndex) : "";
}

// Adds nothing in the other three formats or when the image or assembly record is absent, so
// callers need no test of their own.
void AppendAssemblySuffix(std::string& out, const ManagedClass* klass, TypeNameFormat format)
{
    if (format != kTypeNameFormatAssemblyQualified || !klass || !klass->image)
        return;
    const ZentuAssemblyDefinition* assembly = ZentuMetadataGetAssemblyDefinition(klass->image->assemblyIndex);
    if (!assembly)
        return;
    out += ", ";
    out += ZentuAssemblyGetDisplayName(assembly);
}

void AppendElement(std::string& out, const ZentuType* element, TypeNameFormat format)
{
    // An assembly-qualified element would put its assembly inside the name, as in "Foo, Lib[]".
    // Stepping down to the full name gives "Foo[]", and the caller adds ", Lib" after the
    // brackets.
    ZentuTypeNameAppend(out, element, format == kTypeNameFormatAssemblyQualified ? kTypeNameFormatFullName : format,
                        false);
}

void AppendByRef(std::string& out, const ZentuType* type)
{
    if (ZentuTypeIsByRef(type))
        out += '&';
}

} // namespace

void ZentuTypeNameAppend(std::string& out, const ZentuType* type, TypeNameFormat format, bool nestedPrefix)
{
    if (!type)
        return;
    const uint8_t kind = ZentuTypeGetKind(type);
    switch (kind)
    {
    case kZentuTypePtr:
        AppendElement(out, type->data.elementType, format);
        out += '*';
        AppendByRef(out, type);
        // A pointer or array has no assembly of its own to print; the element type's is used, and
        // it comes last, after "*" and "&".
        AppendAssemblySuffix(out, ZentuClassFromType(type->data.elementType), format);
        return;
    case kZentuTypeVar:
    case kZentuTypeMVar:
        out += GenericParameterName(type->data.genericParameterIndex);
        AppendByRef(out, type);
        return;
    case kZentuTypeArray:
    {
        const ZentuArrayShape* shape = type->data.arrayShape;
        AppendElement(out, shape->elementType, format);
        out += '[';
        // Rank 1 in this kind needs "[*]" to differ from the "[]" of kZentuTypeSzArray. Rank 3
        // skips the star and runs the loop twice, giving "[,,]".
        if (shape->rank == 1)
            out += '*';
        for (uint32_t i = 1; i < shape->rank; ++i)
            out += ',';
        out += ']';
        AppendByRef(out, type);
        AppendAssemblySuffix(out, ZentuClassFromType(shape->elementType), format);
        return;
    }
    case kZentuTypeSzArray:
        AppendElement(out, type->data.elementType, format);
        out += "[]";
        AppendByRef(out, type);
        AppendAssemblySuffix(out, ZentuClassFromType(type->data.elementType), format);
        return;
    default:
        break;
    }

    ManagedClass* klass = ZentuClassFromType(type);
    if (!klass)
        return;
    ZentuClassInit(klass);
    if (klass->declaringType)
    {
        // The prefix flag makes the declaring type stop after its own name. The generic list and
        // the assembly are left to the innermost class, as in "Outer`1+Inner[[A, Lib]]".
        ZentuTypeNameAppend(out, klass->declaringType->byvalType, format, true);
        out += format == kTypeNameFormatIL ? '.' : '+';
    }
    else if (klass->namespaze && klass->namespaze[0])
    {
        out += klass->namespaze;
        out += '.';
    }
    if (format == kTypeNameFormatIL)
    {
        // The IL format cuts the name at the grave, so "List`1" appends "List"; the list in angle
        // brackets already shows the count.
        const char* name = klass->name;
        const char* grave = name;
        while (*grave && *grave != '`')
            ++grave;
        out.append(name, grave);
    }
    else
    {
        out += klass->name;
    }
    if (nestedPrefix)
        return;

    const bool il = format == kTypeNameFormatIL;
    if (klass->genericClass)
    {
        const ZentuGenericInst* inst = klass->genericClass->context.classInst;
        out += il ? '<' : '[';
        for (uint32_t i = 0; inst && i < inst->typeArgc; ++i)
        {
            if (i)
                out += ',';
            const ZentuType* argument = inst->typeArgv[i];
            // In the two full formats an argument is assembly-qualified even when the outer name
            // is not. Its own comma would be taken for a separator, hence the extra brackets:
            // "Dictionary`2[[A, Lib],[B, Lib]]".
            if (format == kTypeNameFormatFullName || format == kTypeNameFormatAssemblyQualified)
            {
                // A kZentuTypeVar argument appends only its bare name, with no comma to shield.
                const bool bracket = ZentuTypeGetKind(argument) != kZentuTypeVar;
                if (bracket)
                    out += '[';
                ZentuTypeNameAppend(out, argument, kTypeNameFormatAssemblyQualified, false);
                if (bracket)
                    out += ']';
            }
            else
            {
                ZentuTypeNameAppend(out, argument, format, false);
            }
        }
        out += il ? '>' : ']';
    }
    else if (ZentuClassIsGeneric(klass) && (il || format == kTypeNameFormatReflection))
    {
        // An open definition lists its own parameters in these two formats: "List<T>" in IL,
        // "List`1[T]" in reflection. The full formats leave it at "List`1".
        const ZentuGenericContainer* container = ZentuMetadataGetGenericContainer(klass->genericContainerIndex);
        if (container)
        {
            out += il ? '<' : '[';
            for (int32_t i = 0; i < container->typeArgc; ++i)
            {
                if (i)
                    out += ',';
                // The container's parameters are consecutive records, so only the first index is
                // stored.
                out += GenericParameterName(container->genericParameterStart + i);
            }
            out += il ? '>' : ']';
        }
    }
    // The "&" must come before the assembly, because the type-name parser reads modifiers first
    // and takes what follows the comma as the assembly name.
    AppendByRef(out, type);
    AppendAssemblySuffix(out, klass, format);
}

std::string ZentuTypeGetName(const ZentuType* type, TypeNameFormat format)
{
    std::string out;
    ZentuTypeNameAppend(out, type, format, false);
    return out;
}

std::string ZentuMethodGetFullName(const ZentuMethod* method)
{
    if (!method->klass)
        return method->name ? method->name : "";
    std::string out = ZentuTypeGetName(method->klass->byvalType, kTypeNameFormatFullName);
    out += "::";
    if (method->name)
        out += method->name;
    return out;
}

} // namespace zentu::vm
