// The demonstration scenes' shared behaviours.
#include "VornaDemos.gen.h"

using zentu::vm::ZentuMethod;

void VornaDemos_DemoSceneReport_ctor(VornaDemos_DemoSceneReport_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The line is written in the second update: by then the first frame, with every canvas rebuilt, has been
// drawn, so a frame written after the line shows the scene as declared.
void VornaDemos_DemoSceneReport_Update(VornaDemos_DemoSceneReport_t* self, const ZentuMethod*)
{
    if (self->reported)
        return;
    if (++self->frames < 2)
        return;
    self->reported = true;
    zentu::vm::ManagedString* line = Call_System_String_Concat_String_String(
        zentu::vm::ZentuStringNewFromCString("Demo scene ready: "), self->sceneName);
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<zentu::vm::ManagedObject*>(line));
}
