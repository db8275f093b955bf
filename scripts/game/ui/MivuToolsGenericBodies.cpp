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
System::Type* TypeOfT(const ZentuMethod* method)
{
    // The callers below hand on the `method` they were given, unchanged: with a shared body, it
    // alone tells one T from another.
    return game::Cast<System::Type>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
}

// Compares character by character, so case counts, and an empty prefix matches every text.
bool HasPrefix(ManagedString* text, ManagedString* prefix)
{
    // Must come before the loop, which indexes `text` up to the prefix's length.
    if (text->length < prefix->length)
        return false;
    for (int32_t i = 0; i < prefix->length; ++i)
        if (text->chars[i] != prefix->chars[i])
            return false;
    return true;
}

// The type text without the toolkit's 2-character prefix, else without the engine's namespace.
ManagedString* ShortName(System::Type* type)
{
    ManagedString* text = type->ToString();
    // The 2 here, like the 12 below, is a fixed count and must match the length of its prefix
    // text. A 10-character name with the short prefix gives Substring(2, 8). Returning at once
    // means that at most one prefix is removed.
    if (HasPrefix(text, UI_TEXT(MivuTools_PrefixShortUI)))
        return reinterpret_cast<System::String*>(text)->Substring(2, text->length - 2);
    if (HasPrefix(text, UI_TEXT(MivuTools_PrefixEngine)))
        return reinterpret_cast<System::String*>(text)->Substring(12, text->length - 12);
    return text;
}

ManagedObject* AddNamedChild(GameObject* parent, System::Type* type)
{
    GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(parent);
    // Named before the component is added, so any code the add runs already sees the final name.
    child->set_name(ShortName(type));
    return zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_GameObject_AddComponent_System_Type(child, type));
}

// The T component of the object, or null (GetComponent answers a missing component as null).
ManagedObject* ComponentOfType(GameObject* holder, System::Type* type)
{
    ManagedObject* found = zentu::gen::Upcast<ManagedObject>(holder->GetComponent(type));
    // Turning a result that is not alive into a plain null lets SearchUpward test with `nullptr`
    // alone.
    return Alive(found) ? found : nullptr;
}

// The nearest match wins, the start object included. With T only on the grandparent, the start and
// the parent miss, the third lookup hits, and higher ancestors are not asked.
ManagedObject* SearchUpward(GameObject* start, System::Type* type)
{
    ManagedObject* found = ComponentOfType(start, type);
    if (found != nullptr)
        return found;
    Transform* parent = start->transform()->parent();
    // Past the topmost transform `parent` is no longer alive, which ends the walk with null.
    while (found == nullptr && Alive(parent))
    {
        found = ComponentOfType(parent->gameObject(), type);
        parent = parent->parent();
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
    // T has to be a Widget type here, as the size and depth setters below need one.
    auto* widget = game::Cast<Widget>(AddNamedChild(parent_, TypeOfT(method)));
    widget->set_width(100);
    widget->set_height(100);
    widget->set_depth(depth);
    GameObjectOf(widget)->set_layer(LayerOf(parent_));
    return zentu::gen::Upcast<ManagedObject>(widget);
}

// Unlike the sized variant, this sets no size, depth or layer itself, so T can be any component
// type.
ManagedObject* Game_MivuTools_AddChildComponent_VornaEngine_GameObject_Object(GameObject* parent_,
                                                                              const ZentuMethod* method)
{
    return AddNamedChild(parent_, TypeOfT(method));
}

ManagedString* Game_MivuTools_ShortTypeNameOf_Object(const ZentuMethod* method) { return ShortName(TypeOfT(method)); }

zentu::vm::ManagedArray* Game_MivuTools_FindAllOfType_Object(const ZentuMethod* method)
{
    return VornaEngine::Object::FindObjectsOfType(TypeOfT(method));
}

ManagedObject* Game_MivuTools_FindComponentUpward_VornaEngine_GameObject_Object(GameObject* start_,
                                                                                const ZentuMethod* method)
{
    // A start that is null or no longer alive gives null instead of raising, so this test precedes
    // the transform reads in SearchUpward.
    if (!Alive(start_))
        return nullptr;
    return SearchUpward(start_, TypeOfT(method));
}

ManagedObject* Game_MivuTools_FindComponentUpwardFrom_VornaEngine_Component_Object(VornaEngine::Component* start_,
                                                                                   const ZentuMethod* method)
{
    // The component itself is tested before its object is read.
    if (!Alive(start_))
        return nullptr;
    // The search begins on the component's own object, so a `start_` of type T can itself be the
    // answer.
    return SearchUpward(start_->gameObject(), TypeOfT(method));
}
