// VornaEngine.UI.GraphicRegistry: a set of graphics per canvas; sets stay once made.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using GraphicsRegistry = VornaEngine_UI_GraphicRegistry_t;
using GraphicSet = VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_t;

// Keeps, for each canvas, the set of graphics registered on it, behind static calls that share one
// lazily made instance. Adding creates a canvas's set on first use, removing takes a graphic out
// but leaves the set in the map, and reading hands out the set itself or a shared empty list.
void VornaEngine_UI_GraphicRegistry_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_UI_GraphicRegistry()->s_EmptyList = New_System_Collections_Generic_List_1_VornaEngine_UI_Graphic();
}

void VornaEngine_UI_GraphicRegistry_ctor(GraphicsRegistry* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->m_Graphics = New_System_Collections_Generic_Dictionary_2_VornaEngine_Canvas_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic();
}

GraphicsRegistry* VornaEngine_UI_GraphicRegistry_get_instance(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_GraphicRegistry();
    if (statics->s_Instance == nullptr)
        statics->s_Instance = New_VornaEngine_UI_GraphicRegistry();
    return statics->s_Instance;
}

namespace
{
GraphicSet* GraphicSetOf(GraphicsRegistry* registry, VornaEngine_Canvas_t* canvas)
{
    // Starts as null and stays so when the canvas has no entry, which is how the callers tell a
    // miss from a set that is merely empty.
    GraphicSet* set = nullptr;
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_Canvas_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_TryGetValue_TKey_TValueRef(
        registry->m_Graphics, canvas, &set);
    return set;
}
} // namespace

void VornaEngine_UI_GraphicRegistry_AddGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(VornaEngine_Canvas_t* c_, VornaEngine_UI_Graphic_t* graphic_,
                                                                                        const ZentuMethod*)
{
    // Without a live canvas there is nothing to file the graphic under, so the call does nothing
    // and makes no set.
    if (!Live(c_))
        return;
    GraphicsRegistry* registry = Call_VornaEngine_UI_GraphicRegistry_get_instance();
    if (GraphicSet* set = GraphicSetOf(registry, c_))
    {
        Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_Add_T(set, graphic_);
        return;
    }
    // First graphic for this canvas. Adding to the map is right only after the miss above, since a
    // dictionary's Add throws on a key it already holds.
    GraphicSet* set = New_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic();
    Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_Add_T(set, graphic_);
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_Canvas_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_Add_TKey_TValue(
        registry->m_Graphics, c_, set);
}

void VornaEngine_UI_GraphicRegistry_RemoveGraphic_VornaEngine_Canvas_VornaEngine_UI_Graphic(VornaEngine_Canvas_t* c_,
                                                                                           VornaEngine_UI_Graphic_t* graphic_, const ZentuMethod*)
{
    if (!Live(c_))
        return;
    // A canvas that never had a graphic has no set, and the removal is then silently ignored.
    if (GraphicSet* set = GraphicSetOf(Call_VornaEngine_UI_GraphicRegistry_get_instance(), c_))
        Call_VornaEngine_UI_IndexedSet_1_VornaEngine_UI_Graphic_Remove_T(set, graphic_);
}

// A null canvas fails in the map lookup with its argument error.
zentu::vm::ManagedObject* VornaEngine_UI_GraphicRegistry_GetGraphics_VornaEngine_Canvas(VornaEngine_Canvas_t* canvas_, const ZentuMethod*)
{
    // Returns the registry's own set, not a copy: later adds and removes show through it, so a
    // caller that loops over it must not register or remove graphics meanwhile.
    if (GraphicSet* set = GraphicSetOf(Call_VornaEngine_UI_GraphicRegistry_get_instance(), canvas_))
        return Obj(set);
    // One list serves all canvases without a set. Callers must only read it, as anything added
    // would appear for every such canvas.
    return Obj(Statics_VornaEngine_UI_GraphicRegistry()->s_EmptyList);
}
