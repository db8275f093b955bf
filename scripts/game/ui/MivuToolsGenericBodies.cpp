// Game.MivuTools's generic helpers: one shared body each for every class T, whose type is the entry 0 of
// the method's runtime generic context.
#include "libzentu/vm/Generic.h"
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace mivu_tools_generic
{

// T of the running instance.
System_Type_t* TypeOfT(const ZentuMethod* method)
{
    return reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
}

bool HasPrefix(ManagedString* text, ManagedString* prefix)
{
    if (text->length < prefix->length)
        return false;
    for (int32_t i = 0; i < prefix->length; ++i)
        if (text->chars[i] != prefix->chars[i])
            return false;
    return true;
}

// The type text without the toolkit's 2-character prefix, else without the engine's namespace.
ManagedString* ShortName(System_Type_t* type)
{
    ManagedString* text = CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(type));
    if (HasPrefix(text, UI_TEXT(MivuTools_PrefixShortUI)))
        return Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(text), 2, text->length - 2);
    if (HasPrefix(text, UI_TEXT(MivuTools_PrefixEngine)))
        return Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(text), 12,
                                                        text->length - 12);
    return text;
}

ManagedObject* AddNamedChild(GameObject* parent, System_Type_t* type)
{
    GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(parent);
    Call_VornaEngine_Object_set_name_String(child, ShortName(type));
    return reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_AddComponent_System_Type(child, type));
}

// The T component of the object, or null (GetComponent answers a missing component as null).
ManagedObject* ComponentOfType(GameObject* holder, System_Type_t* type)
{
    ManagedObject* found =
        reinterpret_cast<ManagedObject*>(Call_VornaEngine_GameObject_GetComponent_System_Type(holder, type));
    return Alive(found) ? found : nullptr;
}

ManagedObject* SearchUpward(GameObject* start, System_Type_t* type)
{
    ManagedObject* found = ComponentOfType(start, type);
    if (found != nullptr)
        return found;
    Transform* parent = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(start));
    while (found == nullptr && Alive(parent))
    {
        found = ComponentOfType(Call_VornaEngine_Component_get_gameObject(parent), type);
        parent = Call_VornaEngine_Transform_get_parent(parent);
    }
    return found;
}

} // namespace mivu_tools_generic

using namespace mivu_tools_generic;

ManagedObject* Game_MivuTools_AddSizedChildWidget_VornaEngine_GameObject_Object(GameObject* parent_,
                                                                                const ZentuMethod* method)
{
    // Taken before the child exists, so the new widget does not count itself; a null parent raises here.
    const int32_t depth = Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(zentu::gen::NotNull(parent_));
    auto* widget = reinterpret_cast<Widget*>(AddNamedChild(parent_, TypeOfT(method)));
    Call_Game_Widget_set_width_Int32(zentu::gen::NotNull(widget), 100);
    Call_Game_Widget_set_height_Int32(widget, 100);
    Call_Game_Widget_set_depth_Int32(widget, depth);
    Call_VornaEngine_GameObject_set_layer_Int32(GameObjectOf(widget), LayerOf(parent_));
    return reinterpret_cast<ManagedObject*>(widget);
}

ManagedObject* Game_MivuTools_AddChildComponent_VornaEngine_GameObject_Object(GameObject* parent_,
                                                                              const ZentuMethod* method)
{
    return AddNamedChild(parent_, TypeOfT(method));
}

ManagedString* Game_MivuTools_ShortTypeNameOf_Object(const ZentuMethod* method) { return ShortName(TypeOfT(method)); }

zentu::vm::ManagedArray* Game_MivuTools_FindAllOfType_Object(const ZentuMethod* method)
{
    return Call_VornaEngine_Object_FindObjectsOfType_System_Type(TypeOfT(method));
}

ManagedObject* Game_MivuTools_FindComponentUpward_VornaEngine_GameObject_Object(GameObject* start_,
                                                                                const ZentuMethod* method)
{
    if (!Alive(start_))
        return nullptr;
    return SearchUpward(start_, TypeOfT(method));
}

ManagedObject* Game_MivuTools_FindComponentUpwardFrom_VornaEngine_Component_Object(VornaEngine_Component_t* start_,
                                                                                   const ZentuMethod* method)
{
    if (!Alive(start_))
        return nullptr;
    return SearchUpward(Call_VornaEngine_Component_get_gameObject(start_), TypeOfT(method));
}
