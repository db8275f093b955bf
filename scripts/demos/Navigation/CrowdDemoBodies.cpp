// The crowd demonstration scene's walkers and director.
#include <cmath>

#include "VornaDemos.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace crowd_demo
{
ManagedString* CrowdText(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }

ManagedString* CrowdConcat(ManagedString* a, ManagedString* b) { return Call_System_String_Concat_String_String(a, b); }

ManagedString* CrowdNumber(int32_t value)
{
    // The call takes a pointer to the value, so the number is first held in a local struct.
    System_Int32_t boxed{value};
    return Call_System_Int32_ToString(&boxed);
}

VornaEngine_Transform_t* CrowdTransform(void* self)
{
    return Call_VornaEngine_Component_get_transform(static_cast<VornaEngine_Component_t*>(self));
}

VornaEngine_NavMeshAgent_t* CrowdAgentOf(void* self)
{
    // The component lookup wants a type object, so the generated type index is resolved to one
    // first. The result is cast without a type check, and the walker's Update handles a null
    // agent.
    System_Type_t* type = reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_NavMeshAgent)->byvalType));
    return reinterpret_cast<VornaEngine_NavMeshAgent_t*>(
        Call_VornaEngine_Component_GetComponent_System_Type(static_cast<VornaEngine_Component_t*>(self), type));
}
} // namespace crowd_demo

using namespace crowd_demo;

void VornaDemos_CrowdWalker_ctor(VornaDemos_CrowdWalker_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_CrowdWalker_Awake(VornaDemos_CrowdWalker_t*, const ZentuMethod*)
{
    // This total is what the director measures arrivals against, so each walker must add itself
    // exactly once.
    ++Statics_VornaDemos_CrowdWalker()->walkers;
}

void VornaDemos_CrowdWalker_Update(VornaDemos_CrowdWalker_t* self, const ZentuMethod*)
{
    auto* s = Statics_VornaDemos_CrowdWalker();
    VornaEngine_NavMeshAgent_t* agent = CrowdAgentOf(self);
    if (agent == nullptr)
        return;
    if (!self->started)
    {
        // Set before the request, so a refused goal is counted once and not asked for again. A
        // refused walker still belongs to the total, so unless it is already near its goal the
        // director ends on its frame limit.
        self->started = true;
        if (!Call_VornaEngine_NavMeshAgent_SetDestination_VornaEngine_Vector3(agent, self->goal))
            ++s->refused;
        return;
    }
    // Latched per walker: several frames on a link, or a second link, still add one. The test
    // stands before the arrival return, so a crossing after arrival counts too.
    if (!self->crossedLink && Call_VornaEngine_NavMeshAgent_get_isOnOffMeshLink(agent))
    {
        self->crossedLink = true;
        ++s->linkCrossings;
    }
    if (self->arrived)
        return;
    const VornaEngine_Vector3_t at = Call_VornaEngine_Transform_get_position(CrowdTransform(self));
    const float dx = at.x - self->goal.x, dz = at.z - self->goal.z;
    // Height is left out and squares are compared, which makes the radius 0.3. Offsets of 0.2 and
    // 0.2 give 0.08 and count as arrived.
    if (dx * dx + dz * dz < 0.09f)
    {
        self->arrived = true;
        ++s->arrivedCount;
    }
}

void VornaDemos_CrowdDirector_ctor(VornaDemos_CrowdDirector_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void VornaDemos_CrowdDirector_Start(VornaDemos_CrowdDirector_t* self, const ZentuMethod*)
{
    self->origin = Call_VornaEngine_Transform_get_position(CrowdTransform(self));
}

void VornaDemos_CrowdDirector_Update(VornaDemos_CrowdDirector_t* self, const ZentuMethod*)
{
    ++self->seen;
    // A period of zero or less keeps the object still and avoids a modulo by zero.
    if (self->period > 0)
    {
        // A triangle wave: out along +z, back through the start, out along -z.
        const int cycle = self->seen % (4 * self->period);
        const float phase = float(cycle) / float(self->period);
        // With a period of 60, frame 30 gives 0.5, frame 60 the peak 1, frame 120 gives 0, frame
        // 180 gives -1 and frame 210 gives -0.5.
        const float offset = phase < 1.0f ? phase : phase < 3.0f ? 2.0f - phase : phase - 4.0f;
        VornaEngine_Vector3_t at = self->origin;
        // Added to the stored start rather than the current position, so errors do not build up.
        at.z += offset * self->amplitude;
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(CrowdTransform(self), at);
    }
    auto* s = Statics_VornaDemos_CrowdWalker();
    // The caption's status follows the count as the agents arrive.
    if (!self->reported)
    {
        ManagedString* status = CrowdConcat(CrowdNumber(s->arrivedCount), CrowdConcat(CrowdText(" of "), CrowdNumber(s->walkers)));
        status = CrowdConcat(status, CrowdConcat(CrowdText(" at goals|"), CrowdNumber(s->linkCrossings)));
        Call_VornaDemos_DemoCaption_Say_String(CrowdConcat(status, CrowdText(" crossed the link")));
    }
    // With no walkers, 0 < 0 is false and the report comes on the first update. The swing above
    // goes on after the report.
    if (self->reported || (s->arrivedCount < s->walkers && self->seen < self->frames))
        return;
    self->reported = true;
    ManagedString* line = CrowdConcat(CrowdText("Crowd: "), CrowdNumber(s->arrivedCount));
    line = CrowdConcat(line, CrowdConcat(CrowdText(" of "), CrowdNumber(s->walkers)));
    line = CrowdConcat(line, CrowdConcat(CrowdText(" agents at their goals after "), CrowdNumber(self->seen)));
    line = CrowdConcat(line, CrowdConcat(CrowdText(" frames, "), CrowdNumber(s->linkCrossings)));
    line = CrowdConcat(line, CrowdText(" crossed the link"));
    Call_VornaEngine_Debug_Log_Object(reinterpret_cast<ManagedObject*>(line));
}
