// The callback types of the scrolling and layout components: the class library's delegate constructor and
// chain call (oldest handler first).
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UISupport.h"

using zentu::vm::ZentuMethod;

#define SCROLL_PLAIN_DELEGATE(Name)                                                                                    \
    ZENTU_DELEGATE_CTOR(Name)                                                                                          \
    void Name##_Invoke(Name##_t* self, const ZentuMethod*)                                                             \
    {                                                                                                                  \
        corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));                                              \
    }

SCROLL_PLAIN_DELEGATE(Game_ProgressBar_DragNotification)
SCROLL_PLAIN_DELEGATE(Game_ScrollView_DragNotification)
SCROLL_PLAIN_DELEGATE(Game_Grid_LayoutDone)
SCROLL_PLAIN_DELEGATE(Game_Table_LayoutDone)
