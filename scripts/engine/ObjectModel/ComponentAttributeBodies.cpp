// The attributes' constructors and members, and AttributeHelperEngine's walks over a script class and
// its bases up to MonoBehaviour, reading the attributes declared on each class.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Type = System::Type;

namespace
{

Type* TypeObjectOf(int32_t typeIndex)
{
    return reinterpret_cast<Type*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(typeIndex))));
}

// The next class of a walk: the base class, or null at MonoBehaviour, which is never examined.
Type* NextInWalk(Type* type)
{
    Type* base = type->BaseType();
    return base == TypeObjectOf(zentu::gen::kType_VornaEngine_MonoBehaviour) ? nullptr : base;
}
Type* FirstInWalk(Type* type)
{
    return type == nullptr || type == TypeObjectOf(zentu::gen::kType_VornaEngine_MonoBehaviour) ? nullptr : type;
}

// The attributes of that class declared on the type itself (inherited ones are not asked for).
ManagedArray* DeclaredAttributes(Type* type, int32_t attributeTypeIndex)
{
    return Call_System_Reflection_MemberInfo_GetCustomAttributes_System_Type_Boolean(
        type, TypeObjectOf(attributeTypeIndex), false);
}
int32_t Length(ManagedArray* array) { return static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(array)); }
ManagedObject*& Element(ManagedArray* array, int32_t index)
{
    return *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(ManagedObject*), index));
}

// Each must be exactly the requirement class; anything else raises InvalidCastException.
VornaEngine::ComponentRequirementAttribute* Requirement(ManagedArray* attributes, int32_t index)
{
    return Cast_VornaEngine_ComponentRequirementAttribute(Element(attributes, index));
}

void Put(ManagedArray* types, int32_t& next, Type* type)
{
    if (type == nullptr)
        return;
    if (types != nullptr)
        Element(types, next) = reinterpret_cast<ManagedObject*>(type);
    ++next;
}

// The non-null types of every requirement of the walk, in walk order; counts them when `types` is null.
int32_t CollectRequirements(Type* klass, ManagedArray* types)
{
    int32_t next = 0;
    for (Type* type = FirstInWalk(klass); type != nullptr; type = NextInWalk(type))
    {
        ManagedArray* attributes =
            DeclaredAttributes(type, zentu::gen::kType_VornaEngine_ComponentRequirementAttribute);
        for (int32_t i = 0; i < Length(attributes); ++i)
        {
            VornaEngine::ComponentRequirementAttribute* requirement = Requirement(attributes, i);
            Put(types, next, requirement->firstType);
            Put(types, next, requirement->secondType);
            Put(types, next, requirement->thirdType);
        }
    }
    return next;
}

ManagedArray* NewTypeArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Type),
                                                    length);
}

} // namespace

Type* VornaEngine_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion_System_Type(Type* type_,
                                                                                              const ZentuMethod*)
{
    // The last carrier of the walk is the one nearest to MonoBehaviour: the most basic class.
    Type* found = nullptr;
    for (Type* type = FirstInWalk(type_); type != nullptr; type = NextInWalk(type))
        if (Length(DeclaredAttributes(type, zentu::gen::kType_VornaEngine_SingleInstanceComponentAttribute)) > 0)
            found = type;
    return found;
}

ManagedArray* VornaEngine_AttributeHelperEngine_GetRequiredComponents_System_Type(Type* klass_, const ZentuMethod*)
{
    bool anyFound = false;
    for (Type* type = FirstInWalk(klass_); type != nullptr && !anyFound; type = NextInWalk(type))
    {
        ManagedArray* attributes =
            DeclaredAttributes(type, zentu::gen::kType_VornaEngine_ComponentRequirementAttribute);
        if (Length(attributes) == 0)
            continue;
        anyFound = true;
        // The first attribute alone on a class right under MonoBehaviour: its three slots, nulls included.
        if (Length(attributes) == 1 && type->BaseType() == TypeObjectOf(zentu::gen::kType_VornaEngine_MonoBehaviour))
        {
            VornaEngine::ComponentRequirementAttribute* requirement = Requirement(attributes, 0);
            ManagedArray* slots = NewTypeArray(3);
            Element(slots, 0) = reinterpret_cast<ManagedObject*>(requirement->firstType);
            Element(slots, 1) = reinterpret_cast<ManagedObject*>(requirement->secondType);
            Element(slots, 2) = reinterpret_cast<ManagedObject*>(requirement->thirdType);
            return slots;
        }
    }
    if (!anyFound)
        return nullptr;
    ManagedArray* types = NewTypeArray(CollectRequirements(klass_, nullptr));
    CollectRequirements(klass_, types);
    return types;
}

bool VornaEngine_AttributeHelperEngine_CheckIsEditorScript_System_Type(Type* klass_, const ZentuMethod*)
{
    for (Type* type = FirstInWalk(klass_); type != nullptr; type = NextInWalk(type))
        if (Length(DeclaredAttributes(type, zentu::gen::kType_VornaEngine_EditModeScriptAttribute)) > 0)
            return true;
    return false;
}

// ---- Component attributes ----

void VornaEngine_ComponentRequirementAttribute_ctor_System_Type(VornaEngine::ComponentRequirementAttribute* self,
                                                                Type* requiredComponent_, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->firstType = requiredComponent_;
}
void VornaEngine_SingleInstanceComponentAttribute_ctor(VornaEngine::SingleInstanceComponentAttribute* self,
                                                       const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_EditModeScriptAttribute_ctor(VornaEngine::EditModeScriptAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_ComponentMenuAttribute_ctor_String(VornaEngine::ComponentMenuAttribute* self, ManagedString* menuName_,
                                                    const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->menuPath = menuName_;
    self->order = 0;
}
void VornaEngine_ComponentMenuAttribute_ctor_String_Int32(VornaEngine::ComponentMenuAttribute* self,
                                                          ManagedString* menuName_, int32_t order_, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->menuPath = menuName_;
    self->order = order_;
}

// ---- Field and declaration attributes ----

void VornaEngine_SerializeField_ctor(VornaEngine::SerializeField* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_HideInInspector_ctor(VornaEngine::HideInInspector* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_SerializePrivateVariables_ctor(VornaEngine::SerializePrivateVariables* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_InternalCallMarkAttribute_ctor(VornaEngine::InternalCallMarkAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_NativeNameMarkAttribute_ctor(VornaEngine::NativeNameMarkAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_ComponentAppearanceMarkAttribute_ctor(VornaEngine::ComponentAppearanceMarkAttribute* self,
                                                       const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_ApiExcludedMarkAttribute_ctor(VornaEngine::ApiExcludedMarkAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_SingleUseMarkAttribute_ctor(VornaEngine::SingleUseMarkAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_ApiNoteAttribute_ctor_String(VornaEngine::ApiNoteAttribute* self, ManagedString* text_,
                                              const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->text = text_;
}
void VornaEngine_Serialization_FormerlySerializedAsAttribute_ctor_String(
    VornaEngine::Serialization::FormerlySerializedAsAttribute* self, ManagedString* oldName_, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->oldName = oldName_;
}

void VornaEngine_ParameterDefaultAttribute_ctor_String(VornaEngine::ParameterDefaultAttribute* self,
                                                       ManagedString* value_, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->m_Value = reinterpret_cast<ManagedObject*>(value_);
}
ManagedObject* VornaEngine_ParameterDefaultAttribute_get_Value(VornaEngine::ParameterDefaultAttribute* self,
                                                               const ZentuMethod*)
{
    return self->m_Value;
}
bool VornaEngine_ParameterDefaultAttribute_Equals_Object(VornaEngine::ParameterDefaultAttribute* self,
                                                         ManagedObject* obj_, const ZentuMethod*)
{
    VornaEngine::ParameterDefaultAttribute* other = IsInst_VornaEngine_ParameterDefaultAttribute(obj_);
    if (other == nullptr)
        return false;
    if (self->m_Value == nullptr)
        return other->m_Value == nullptr;
    return CallVirtual_System_Object_Equals_Object(reinterpret_cast<System::Object*>(self->m_Value), other->m_Value);
}
int32_t VornaEngine_ParameterDefaultAttribute_GetHashCode(VornaEngine::ParameterDefaultAttribute* self,
                                                          const ZentuMethod*)
{
    if (self->m_Value == nullptr)
        return Call_System_Object_GetHashCode(self);
    return reinterpret_cast<System::Object*>(self->m_Value)->GetHashCode();
}
void VornaEngine_DocsExcludedAttribute_ctor(VornaEngine::DocsExcludedAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}

void VornaEngine_MethodRuleAttribute_ctor_VornaEngine_MethodRule(VornaEngine::MethodRuleAttribute* self, int32_t rule_,
                                                                 const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    // The rule's name, as its ToString gives it.
    ManagedObject* boxed =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_MethodRule), &rule_);
    self->rule = reinterpret_cast<System::Object*>(boxed)->ToString();
}
void VornaEngine_MethodRuleAttribute_ctor_String(VornaEngine::MethodRuleAttribute* self, ManagedString* rule_,
                                                 const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
    self->rule = rule_;
}
ManagedString* VornaEngine_MethodRuleAttribute_ToString(VornaEngine::MethodRuleAttribute* self, const ZentuMethod*)
{
    return self->rule;
}

// ---- Editor field attributes ----

void VornaEngine_EditorFieldAttribute_ctor(VornaEngine::EditorFieldAttribute* self, const ZentuMethod*)
{
    Call_System_Attribute_ctor(self);
}
void VornaEngine_FieldTooltipAttribute_ctor_String(VornaEngine::FieldTooltipAttribute* self, ManagedString* tooltip_,
                                                   const ZentuMethod*)
{
    Call_VornaEngine_EditorFieldAttribute_ctor(self);
    self->tooltip = tooltip_;
}
void VornaEngine_FieldFloatAttribute_ctor_Single(VornaEngine::FieldFloatAttribute* self, float value_,
                                                 const ZentuMethod*)
{
    Call_VornaEngine_EditorFieldAttribute_ctor(self);
    self->value = value_;
}
void VornaEngine_FieldRangeAttribute_ctor_Single_Single(VornaEngine::FieldRangeAttribute* self, float min_, float max_,
                                                        const ZentuMethod*)
{
    Call_VornaEngine_EditorFieldAttribute_ctor(self);
    self->min = min_;
    self->max = max_;
}
void VornaEngine_FieldIntAttribute_ctor_Int32(VornaEngine::FieldIntAttribute* self, int32_t value_, const ZentuMethod*)
{
    Call_VornaEngine_EditorFieldAttribute_ctor(self);
    self->value = value_;
}
void VornaEngine_FieldIntRangeAttribute_ctor_Int32_Int32(VornaEngine::FieldIntRangeAttribute* self, int32_t min_,
                                                         int32_t max_, const ZentuMethod*)
{
    Call_VornaEngine_EditorFieldAttribute_ctor(self);
    self->min = min_;
    self->max = max_;
}
