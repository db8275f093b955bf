// The canvas module's class registration.
#include "Runtime/UI/UIModule.h"

#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

// Calls the registration functions of the UI classes in a fixed sequence, keeping no state and
// reporting no result.
void RegisterUIModuleClasses()
{
    RegisterClass_CanvasRenderer();
    RegisterClass_CanvasGroup();
    RegisterClass_RectTransform();
    RegisterClass_Canvas();
}
