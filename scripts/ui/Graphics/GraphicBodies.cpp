// VornaEngine.UI.Graphic: the drawable element's base.
#include "VornaEngine.UI.gen.h"
#include "scripts/ui/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using Graphic = VornaEngine_UI_Graphic_t;

void VornaEngine_UI_Graphic_ctor(Graphic* self, const ZentuMethod*) { Call_VornaEngine_EventSystems_UIBehaviour_ctor(self); }
void VornaEngine_UI_Graphic_Rebuild_VornaEngine_UI_CanvasRebuildPhase(Graphic*, int32_t, const ZentuMethod*) {}
