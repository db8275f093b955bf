// Assembly's look-ups by name, its name record and manifest resources; AssemblyName, Version and
// CustomAttributeData over the assembly and attribute natives.
#include <cstdio>
#include <string>

#include "mscorlib.Reflection.gen.h"
#include "mscorlib.Resources.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"
#include "libzentu/icalls/mscorlib/System/Type.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace reflection = zentu::icalls::mscorlib::Reflection;
namespace types = zentu::icalls::mscorlib::System;

namespace
{

ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(zentu::gen::NotNull(p)); }

std::string Utf8(ManagedString* s) { return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string(); }

ManagedString* NewString(const std::string& text)
{
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

// ---- Assembly ----

System_Type_t* System_Reflection_Assembly_GetType_String_Boolean_Boolean(System_Reflection_Assembly_t* self,
                                                                         ManagedString* name_, bool throwOnError_,
                                                                         bool ignoreCase_, const ZentuMethod*)
{
    if (!name_)
        corlib::RaiseArgumentNull("name");
    return reinterpret_cast<System_Type_t*>(
        reflection::Assembly::GetType(AsObject(self), name_, throwOnError_, ignoreCase_));
}
System_Type_t* System_Reflection_Assembly_GetType_String_Boolean(System_Reflection_Assembly_t* self,
                                                                 ManagedString* name_, bool throwOnError_,
                                                                 const ZentuMethod*)
{
    return Call_System_Reflection_Assembly_GetType_String_Boolean_Boolean(self, name_, throwOnError_, false);
}
System_Type_t* System_Reflection_Assembly_GetType_String(System_Reflection_Assembly_t* self, ManagedString* name_,
                                                         const ZentuMethod*)
{
    return Call_System_Reflection_Assembly_GetType_String_Boolean_Boolean(self, name_, false, false);
}

System_Reflection_AssemblyName_t* System_Reflection_Assembly_GetName(System_Reflection_Assembly_t* self,
                                                                     const ZentuMethod*)
{
    ManagedObject* assembly = AsObject(self);
    System_Reflection_AssemblyName_t* name = New_System_Reflection_AssemblyName();
    reflection::Assembly::FillName(assembly, reinterpret_cast<ManagedObject*>(name));
    return name;
}

// The stream reads the mapped resource file in place; a name no resource has gives null.
System_IO_Stream_t* System_Reflection_Assembly_GetManifestResourceStream_String(System_Reflection_Assembly_t* self,
                                                                                ManagedString* name_,
                                                                                const ZentuMethod*)
{
    ManagedObject* assembly = AsObject(self);
    if (!name_)
        corlib::RaiseArgumentNull("name");
    int32_t size = 0;
    ManagedObject* module = nullptr;
    const void* data = reflection::Assembly::GetManifestResource(assembly, name_, &size, &module);
    if (!data)
        return nullptr;
    return New_System_IO_UnmanagedMemoryStream_BytePtr_Int64(static_cast<uint8_t*>(const_cast<void*>(data)), size);
}

// ---- AssemblyName ----

void System_Reflection_AssemblyName_ctor(System_Reflection_AssemblyName_t*, const ZentuMethod*) {}
ManagedString* System_Reflection_AssemblyName_get_Name(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->name;
}
System_Version_t* System_Reflection_AssemblyName_get_Version(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->version;
}
System_Globalization_CultureInfo_t*
System_Reflection_AssemblyName_get_CultureInfo(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->cultureinfo;
}
ManagedString* System_Reflection_AssemblyName_get_CodeBase(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->codebase;
}
ManagedArray* System_Reflection_AssemblyName_GetPublicKeyToken(System_Reflection_AssemblyName_t* self,
                                                               const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->keyToken;
}

// "Name, Version=a.b.c.d, Culture=neutral, PublicKeyToken=0123456789abcdef" ("null" without a token); null
// without a name. The invariant culture (or none) is "neutral".
ManagedString* System_Reflection_AssemblyName_get_FullName(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    System_Reflection_AssemblyName_t* name = zentu::gen::NotNull(self);
    if (!name->name)
        return nullptr;
    std::string text = Utf8(name->name);
    if (name->version)
        text += ", Version=" + Utf8(Call_System_Version_ToString(name->version));
    const std::string culture =
        name->cultureinfo ? Utf8(Call_System_Globalization_CultureInfo_get_Name(name->cultureinfo)) : std::string();
    text += ", Culture=" + (culture.empty() ? std::string("neutral") : culture);
    text += ", PublicKeyToken=";
    if (name->keyToken && name->keyToken->length > 0)
    {
        const auto* bytes = static_cast<const uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(name->keyToken, 1, 0));
        for (uint32_t i = 0; i < name->keyToken->length; ++i)
        {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            text += hex;
        }
    }
    else
    {
        text += "null";
    }
    return NewString(text);
}
ManagedString* System_Reflection_AssemblyName_ToString(System_Reflection_AssemblyName_t* self, const ZentuMethod*)
{
    ManagedString* full = Call_System_Reflection_AssemblyName_get_FullName(self);
    return full ? full : zentu::vm::ZentuStringNewFromCString("System.Reflection.AssemblyName");
}

// ---- Version ----

void System_Version_ctor_Int32_Int32_Int32_Int32(System_Version_t* self, int32_t major_, int32_t minor_, int32_t build_,
                                                 int32_t revision_, const ZentuMethod*)
{
    const char* const message = "Version's parameters must be greater than or equal to zero.";
    if (major_ < 0)
        corlib::RaiseOutOfRange("major", message);
    if (minor_ < 0)
        corlib::RaiseOutOfRange("minor", message);
    if (build_ < 0)
        corlib::RaiseOutOfRange("build", message);
    if (revision_ < 0)
        corlib::RaiseOutOfRange("revision", message);
    self->m_Major = major_;
    self->m_Minor = minor_;
    self->m_Build = build_;
    self->m_Revision = revision_;
}
int32_t System_Version_get_Major(System_Version_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->m_Major;
}
int32_t System_Version_get_Minor(System_Version_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->m_Minor;
}
int32_t System_Version_get_Build(System_Version_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->m_Build;
}
int32_t System_Version_get_Revision(System_Version_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->m_Revision;
}
// Major and minor always; build and revision when not negative (a version made with fewer parts).
ManagedString* System_Version_ToString(System_Version_t* self, const ZentuMethod*)
{
    System_Version_t* v = zentu::gen::NotNull(self);
    std::string text = std::to_string(v->m_Major) + "." + std::to_string(v->m_Minor);
    if (v->m_Build >= 0)
    {
        text += "." + std::to_string(v->m_Build);
        if (v->m_Revision >= 0)
            text += "." + std::to_string(v->m_Revision);
    }
    return NewString(text);
}

// ---- CustomAttributeData ----

void System_Reflection_CustomAttributeData_ctor_System_Reflection_ConstructorInfo_Object_Object(
    System_Reflection_CustomAttributeData_t* self, System_Reflection_ConstructorInfo_t* ctorInfo_,
    ManagedObject* ctorArgs_, ManagedObject* namedArgs_, const ZentuMethod*)
{
    self->ctorInfo = ctorInfo_;
    self->ctorArgs = ctorArgs_;
    self->namedArgs = namedArgs_;
}
System_Reflection_ConstructorInfo_t*
System_Reflection_CustomAttributeData_get_Constructor(System_Reflection_CustomAttributeData_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->ctorInfo;
}
ManagedArray* System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_MemberInfo(
    System_Reflection_MemberInfo_t* target_, const ZentuMethod*)
{
    if (!target_)
        corlib::RaiseArgumentNull("target");
    return types::CustomAttributes::GetData(reinterpret_cast<ManagedObject*>(target_));
}
ManagedArray* System_Reflection_CustomAttributeData_GetCustomAttributes_System_Reflection_Assembly(
    System_Reflection_Assembly_t* target_, const ZentuMethod*)
{
    if (!target_)
        corlib::RaiseArgumentNull("target");
    return types::CustomAttributes::GetData(reinterpret_cast<ManagedObject*>(target_));
}
