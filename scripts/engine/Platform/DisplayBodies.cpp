// VornaEngine.Display: the list of displays (one placeholder with a zero handle until the engine rebuilds
// it by name), the main display, the updated event, and the per-display queries over internal calls.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/DelegateBodies.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Display = VornaEngine::Display;
using DisplaysUpdated = VornaEngine_Display_DisplaysUpdatedDelegate_t;

namespace
{

// Returns the address of an element, not the element, so the same helper serves for reading and
// for storing a Display. It makes no range check of its own; callers keep the index below the
// length they allocated.
Display** DisplaySlot(ManagedArray* displays, int32_t index)
{
    return static_cast<Display**>(zentu::vm::ZentuArrayGetElementAddress(displays, sizeof(void*), index));
}

// Combine and Remove work on the base delegate type, so the handler is viewed as one here and goes
// back through the checked Cast_ call before it is stored.
System::Delegate* AsDelegate(DisplaysUpdated* handler) { return reinterpret_cast<System::Delegate*>(handler); }

} // namespace

// Gives the class a usable state before the engine has reported any display: a one-element list,
// and a main display that is the same object as element 0.
void VornaEngine_Display_cctor(const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Display();
    statics->displays = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Display), 1);
    *DisplaySlot(statics->displays, 0) = New_VornaEngine_Display();
    // Read back from the list, not created a second time, so that main and displays[0] are one
    // object. The slot must be filled first, since a new array holds null.
    statics->_mainDisplay = *DisplaySlot(statics->displays, 0);
    statics->displaysUpdated = nullptr;
}

// Makes the placeholder. Its zero handle is what the queries below pass on to the engine until
// RecreateDisplayList puts displays with real handles in the list.
void VornaEngine_Display_ctor(Display* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->nativeDisplay = 0;
}

// Keeps the handle exactly as given. Nothing here frees it, so the Display only refers to the
// engine's display and does not own it.
void VornaEngine_Display_ctor_IntPtr(Display* self, intptr_t nativeDisplay_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->nativeDisplay = nativeDisplay_;
}

// One engine call yields both extents through out parameters, and each getter keeps the one it
// needs. Nothing is cached, so reading width and then height makes two calls, and a change of
// resolution between them shows up in the second.
int32_t VornaEngine_Display_get_renderingWidth(Display* self, const ZentuMethod*)
{
    int32_t width = 0, height = 0;
    VornaEngine::Display::GetRenderingExtImpl(self->nativeDisplay, &width, &height);
    return width;
}

int32_t VornaEngine_Display_get_renderingHeight(Display* self, const ZentuMethod*)
{
    int32_t width = 0, height = 0;
    VornaEngine::Display::GetRenderingExtImpl(self->nativeDisplay, &width, &height);
    return height;
}

// The same pattern as the rendering extents, but through GetSystemExtImpl, so the two pairs of
// values may differ for one display.
int32_t VornaEngine_Display_get_systemWidth(Display* self, const ZentuMethod*)
{
    int32_t width = 0, height = 0;
    VornaEngine::Display::GetSystemExtImpl(self->nativeDisplay, &width, &height);
    return width;
}

int32_t VornaEngine_Display_get_systemHeight(Display* self, const ZentuMethod*)
{
    int32_t width = 0, height = 0;
    VornaEngine::Display::GetSystemExtImpl(self->nativeDisplay, &width, &height);
    return height;
}

// The engine hands out both buffers together, so two locals are needed even though one is dropped.
// Both start zeroed, which leaves no indeterminate value to return.
VornaEngine::RenderBuffer VornaEngine_Display_get_colorBuffer(Display* self, const ZentuMethod*)
{
    VornaEngine::RenderBuffer color{}, depth{};
    VornaEngine::Display::GetRenderingBuffersImpl(self->nativeDisplay, &color, &depth);
    return color;
}

VornaEngine::RenderBuffer VornaEngine_Display_get_depthBuffer(Display* self, const ZentuMethod*)
{
    VornaEngine::RenderBuffer color{}, depth{};
    VornaEngine::Display::GetRenderingBuffersImpl(self->nativeDisplay, &color, &depth);
    return depth;
}

void VornaEngine_Display_Activate(Display* self, const ZentuMethod*)
{
    VornaEngine::Display::ActivateDisplayImpl(self->nativeDisplay);
}

// The sizes go to the engine unchecked, and no copy is kept on the object. The rendering getters
// ask the engine again instead of returning w_ and h_.
void VornaEngine_Display_SetRenderingResolution_Int32_Int32(Display* self, int32_t w_, int32_t h_, const ZentuMethod*)
{
    VornaEngine::Display::SetRenderingResolutionImpl(self->nativeDisplay, w_, h_);
}

// Reads the cached reference, so the result changes only when RecreateDisplayList stores a new
// one. A caller that kept an earlier main display still holds the old object with its old handle.
Display* VornaEngine_Display_get_main(const ZentuMethod*) { return Statics_VornaEngine_Display()->_mainDisplay; }

void VornaEngine_Display_add_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(DisplaysUpdated* value_,
                                                                                           const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Display();
    // Delegates are immutable: Combine returns a new chain, and the subscription exists only once
    // that is stored back. With no handler yet, the result is simply the new one.
    statics->displaysUpdated = Cast_VornaEngine_Display_DisplaysUpdatedDelegate(
        System::Delegate::Combine(AsDelegate(statics->displaysUpdated), AsDelegate(value_)));
}

void VornaEngine_Display_remove_onDisplaysUpdated_VornaEngine_Display_DisplaysUpdatedDelegate(DisplaysUpdated* value_,
                                                                                              const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Display();
    // Remove takes out the last matching entry and returns null when the chain becomes empty,
    // which is the state FireDisplaysUpdated tests for. A handler that was added twice is still
    // subscribed once after one removal.
    statics->displaysUpdated = Cast_VornaEngine_Display_DisplaysUpdatedDelegate(
        System::Delegate::Remove(AsDelegate(statics->displaysUpdated), AsDelegate(value_)));
}

// The new list is stored before the main display is taken from it, so an empty list is kept and the
// read of its first element raises IndexOutOfRangeException.
void VornaEngine_Display_RecreateDisplayList_IntPtrArray(ManagedArray* nativeDisplay_, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_Display();
    // A null array raises here, before any static is replaced, so the previous list and main
    // display survive that failure.
    const int32_t count = static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(nativeDisplay_)));
    statics->displays = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Display), count);
    // Makes a new Display for each handle, even one that was in the old list. Handles {5, 9} give
    // displays[0] with handle 5, which becomes the main display, and displays[1] with handle 9.
    for (int32_t i = 0; i < count; ++i)
    {
        const intptr_t handle =
            *static_cast<intptr_t*>(zentu::vm::ZentuArrayGetElementAddress(nativeDisplay_, sizeof(intptr_t), i));
        *DisplaySlot(statics->displays, i) = New_VornaEngine_Display_IntPtr(handle);
    }
    // DisplaySlot does not check its index, so the empty case must be raised by hand before
    // element 0 is read. The main display then remains the one from the previous list.
    if (count == 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    statics->_mainDisplay = *DisplaySlot(statics->displays, 0);
}

void VornaEngine_Display_FireDisplaysUpdated(const ZentuMethod*)
{
    // The field is read once into a local, so the handler tested is the handler called, and
    // without subscribers nothing happens. This does not rebuild the list; handlers see whatever
    // RecreateDisplayList stored last.
    if (DisplaysUpdated* handler = Statics_VornaEngine_Display()->displaysUpdated)
        Call_VornaEngine_Display_DisplaysUpdatedDelegate_Invoke(handler);
}

ZENTU_DELEGATE_CTOR(VornaEngine_Display_DisplaysUpdatedDelegate)

void VornaEngine_Display_DisplaysUpdatedDelegate_Invoke(DisplaysUpdated* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
