// The toolkit's callback types: the class library's delegate constructor and chain call (oldest handler
// first; a hit test's answer is the last handler's).
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UISupport.h"

using zentu::vm::ZentuMethod;

// Each callback type pairs a constructor from this macro with an `Invoke` that hands the
// delegate's chain to `InvokeChain`; only the result type and arguments differ.
ZENTU_DELEGATE_CTOR(Game_Widget_DimensionsChangedHandler)
void Game_Widget_DimensionsChangedHandler_Invoke(Game_Widget_DimensionsChangedHandler_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_Widget_HitTestHandler)
bool Game_Widget_HitTestHandler_Invoke_VornaEngine_Vector3(Game_Widget_HitTestHandler_t* self,
                                                           VornaEngine::Vector3 worldPoint, const ZentuMethod*)
{
    // Every handler gets the same point, and earlier answers are dropped: true followed by false
    // gives false.
    return corlib::delegates::InvokeChain<bool>(ZENTU_DELEGATE_CHAIN(self), worldPoint);
}
ZENTU_DELEGATE_CTOR(Game_Panel_GeometryUpdatedHandler)
void Game_Panel_GeometryUpdatedHandler_Invoke(Game_Panel_GeometryUpdatedHandler_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
// `SpringPanel` raises this after disabling itself and placing the panel, so a handler that calls
// `Begin` again leaves the spring enabled.
ZENTU_DELEGATE_CTOR(Game_SpringPanel_FinishedHandler)
void Game_SpringPanel_FinishedHandler_Invoke(Game_SpringPanel_FinishedHandler_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
