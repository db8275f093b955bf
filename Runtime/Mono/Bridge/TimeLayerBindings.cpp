// Natives of VornaEngine.Time (the time manager's clocks, read as floats), VornaEngine.LayerMask (the
// layer names of the tag registry) and VornaEngine.Gradient (the native gradient a managed one owns).
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Time/TimeManager.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/HostValues.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

namespace
{

// A gradient's native pointer is its first field after the object header.
GradientNEW*& NativeGradient(VornaEngine_Gradient_t* gradient)
{
    return *reinterpret_cast<GradientNEW**>(reinterpret_cast<uint8_t*>(gradient) + sizeof(zentu::vm::ManagedObject));
}

// Tells the scripts where the frame count lives: the time manager's slot in the manager table (its address
// is fixed) and the count's offset within the manager, the same for every time manager. Scripts then read
// the count of whichever manager the slot holds, as this call does, without the call.
void PublishFrameCounterPlace(const TimeManager& time)
{
    static bool s_Published = false;
    if (s_Published)
        return;
    s_Published = true;
    const Object* owner = &time;
    const ptrdiff_t offset =
        reinterpret_cast<const char*>(time.GetFrameCountAddress()) - reinterpret_cast<const char*>(owner);
    const Object* const* slot = &GetGlobalManagerTable().managers[kTimeManager];
    zentu::vm::ZentuPublishFrameCounter(reinterpret_cast<const void* const*>(slot), offset);
}

} // namespace

namespace zentu::icall
{

float VornaEngine_Time_get_time() { return static_cast<float>(GetTimeManager().GetCurTime()); }
float VornaEngine_Time_get_deltaTime() { return GetTimeManager().GetDeltaTime(); }
float VornaEngine_Time_get_unscaledTime() { return static_cast<float>(GetTimeManager().GetUnscaledTime()); }
float VornaEngine_Time_get_unscaledDeltaTime() { return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime()); }
float VornaEngine_Time_get_timeScale() { return GetTimeManager().GetTimeScale(); }
void VornaEngine_Time_set_timeScale_Single(float value_) { GetTimeManager().SetTimeScale(value_); }
int32_t VornaEngine_Time_get_frameCount()
{
    const TimeManager& time = GetTimeManager();
    PublishFrameCounterPlace(time);
    return time.GetFrameCount();
}
float VornaEngine_Time_get_realtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}

ManagedString* VornaEngine_LayerMask_LayerToName_Int32(int32_t layer_)
{
    return zentu::vm::ZentuApiStringNew(LayerToName(layer_).c_str());
}

int32_t VornaEngine_LayerMask_NameToLayer_String(ManagedString* layerName_)
{
    return NameToLayer(ScriptingStringToUTF8(reinterpret_cast<ManagedObject*>(layerName_)));
}

void VornaEngine_Gradient_Init(VornaEngine_Gradient_t* self) { NativeGradient(self) = new GradientNEW(); }

void VornaEngine_Gradient_Cleanup(VornaEngine_Gradient_t* self)
{
    GradientNEW*& gradient = NativeGradient(self);
    delete gradient;
    gradient = nullptr;
}

} // namespace zentu::icall
