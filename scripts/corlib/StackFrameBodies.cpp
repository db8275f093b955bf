// System.Diagnostics StackFrame and StackTrace: the frames of the current thread and of an exception's
// trace, over the stack-trace natives.
#include "mscorlib.Types.gen.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Frames = zentu::icalls::mscorlib::Reflection::StackTraceFrames;

namespace
{

// Counted out from the caller of the constructor; a frame outside the stack keeps no method.
void FillFrame(System_Diagnostics_StackFrame_t* frame, int32_t skip)
{
    ManagedObject* method = nullptr;
    if (Frames::GetFrameInfo(skip, &method))
        frame->methodBase = reinterpret_cast<System_Reflection_MethodBase_t*>(method);
}

} // namespace

void System_Diagnostics_StackFrame_ctor(System_Diagnostics_StackFrame_t* self, const ZentuMethod*)
{
    FillFrame(self, 0);
}
void System_Diagnostics_StackFrame_ctor_Int32(System_Diagnostics_StackFrame_t* self, int32_t skipFrames_,
                                              const ZentuMethod*)
{
    FillFrame(self, skipFrames_);
}
System_Reflection_MethodBase_t* System_Diagnostics_StackFrame_GetMethod(System_Diagnostics_StackFrame_t* self,
                                                                        const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->methodBase;
}

// Innermost first: the caller of the constructor, then its caller, out to the thread's first frame.
void System_Diagnostics_StackTrace_ctor(System_Diagnostics_StackTrace_t* self, const ZentuMethod*)
{
    static zentu::vm::ManagedClass* const frameClass =
        zentu::vm::ZentuClassFromName(nullptr, "System.Diagnostics", "StackFrame");
    int32_t count = 0;
    for (ManagedObject* method = nullptr; Frames::GetFrameInfo(count, &method);)
        ++count;
    self->frames = zentu::vm::ZentuArrayNewFromElementClass(frameClass, count);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* frame = reinterpret_cast<System_Diagnostics_StackFrame_t*>(zentu::vm::ZentuObjectNew(frameClass));
        static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(self->frames, sizeof(void*), 0))[i] =
            reinterpret_cast<ManagedObject*>(frame);
        FillFrame(frame, i);
    }
}
void System_Diagnostics_StackTrace_ctor_System_Exception(System_Diagnostics_StackTrace_t* self, System_Exception_t* e_,
                                                         const ZentuMethod*)
{
    if (!e_)
        corlib::RaiseArgumentNull("e");
    self->frames = Frames::FromException(reinterpret_cast<ManagedObject*>(e_), 0);
}
int32_t System_Diagnostics_StackTrace_get_FrameCount(System_Diagnostics_StackTrace_t* self, const ZentuMethod*)
{
    ManagedArray* frames = zentu::gen::NotNull(self)->frames;
    return frames ? static_cast<int32_t>(frames->length) : 0;
}
// Null outside the frames, as the class library's documentation gives it.
System_Diagnostics_StackFrame_t* System_Diagnostics_StackTrace_GetFrame_Int32(System_Diagnostics_StackTrace_t* self,
                                                                              int32_t index_, const ZentuMethod*)
{
    ManagedArray* frames = zentu::gen::NotNull(self)->frames;
    if (!frames || index_ < 0 || static_cast<uint32_t>(index_) >= frames->length)
        return nullptr;
    return static_cast<System_Diagnostics_StackFrame_t**>(
        zentu::vm::ZentuArrayGetElementAddress(frames, sizeof(void*), 0))[index_];
}
