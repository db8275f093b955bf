// VornaEngine.ParticleSystem: the start colour passed by reference, and Play and Clear on the system alone
// or on it and every particle system below it, found depth first through the transforms' children; a
// child without a particle system ends its branch.
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Reflection.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using ParticleSystem = VornaEngine::ParticleSystem;
using SystemList = System_Collections_Generic_List_1_VornaEngine_ParticleSystem_t;
using Transform = VornaEngine::Transform;

namespace
{

// Uses the engine's own conversion to bool, which is also false for a destroyed object whose
// pointer is not null. A plain pointer test would let such objects through.
bool Alive(VornaEngine::Object* object) { return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(object); }

// Runs the internal call on every system of the hierarchy in order; a destroyed root raises
// NullReferenceException (no list), as does a null entry before its call.
template <typename Call>
void ForHierarchy(ParticleSystem* self, Call call)
{
    // The whole list is gathered before the first call, so the loop runs over a snapshot, and
    // systems added below the root meanwhile are not visited. If an entry raises, the systems
    // before it have already been handled.
    ManagedArray* systems = zentu::gen::NotNull(VornaEngine::ParticleSystem::CollectParticleSystems(self));
    const uint32_t count = zentu::vm::ZentuApiArrayLength(systems);
    for (uint32_t i = 0; i < count; ++i)
        call(zentu::gen::NotNull(*static_cast<ParticleSystem**>(
            zentu::vm::ZentuArrayGetElementAddress(systems, sizeof(void*), static_cast<int32_t>(i)))));
}

void DisposeIfDisposable(ManagedObject* enumerator)
{
    // The type test yields null for an enumerator that is not disposable, and then nothing is
    // done.
    if (auto* disposable = IsInst_System_IDisposable(enumerator))
        CallInterface_System_IDisposable_Dispose(disposable);
}

} // namespace

void VornaEngine_ParticleSystem_set_startColor_VornaEngine_Color(ParticleSystem* self, VornaEngine::Color value_,
                                                                 const ZentuMethod*)
{
    self->INTERNAL_set_startColor(&value_);
}

void VornaEngine_ParticleSystem_Play(ParticleSystem* self, const ZentuMethod*)
{
    // Playing without an argument includes the children; Clear uses the same default.
    Call_VornaEngine_ParticleSystem_Play_Boolean(self, true);
}
void VornaEngine_ParticleSystem_Play_Boolean(ParticleSystem* self, bool withChildren_, const ZentuMethod*)
{
    if (!withChildren_)
    {
        // With false the internal call goes to this system directly. No list is built and the
        // liveness test in CollectParticleSystems is not reached, so the two paths treat a
        // destroyed system differently.
        self->Internal_Play();
        return;
    }
    ForHierarchy(self, [](ParticleSystem* system) { system->Internal_Play(); });
}
void VornaEngine_ParticleSystem_Clear(ParticleSystem* self, const ZentuMethod*)
{
    Call_VornaEngine_ParticleSystem_Clear_Boolean(self, true);
}
void VornaEngine_ParticleSystem_Clear_Boolean(ParticleSystem* self, bool withChildren_, const ZentuMethod*)
{
    if (!withChildren_)
    {
        self->Internal_Clear();
        return;
    }
    ForHierarchy(self, [](ParticleSystem* system) { system->Internal_Clear(); });
}

ManagedArray* VornaEngine_ParticleSystem_CollectParticleSystems_VornaEngine_ParticleSystem(ParticleSystem* root_,
                                                                                           const ZentuMethod*)
{
    // Returns null and not an empty array, which is what ForHierarchy's null check relies on. A
    // live root gives at least one element, the root itself.
    if (!Alive(root_))
        return nullptr;
    SystemList* systems = New_System_Collections_Generic_List_1_VornaEngine_ParticleSystem();
    // The root goes in first, so it sits at index 0 and is played or cleared before its
    // descendants.
    Call_System_Collections_Generic_List_1_VornaEngine_ParticleSystem_Add_T(systems, root_);
    VornaEngine::ParticleSystem::CollectChildParticleSystems(root_->transform(), systems);
    // The count is taken only after the recursion has filled the list, so the array has exactly
    // the length that CopyTo needs.
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_ParticleSystem_get_Count(systems);
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_ParticleSystem), count);
    Call_System_Collections_Generic_List_1_VornaEngine_ParticleSystem_CopyTo_TArray_Int32(systems, array, 0);
    return array;
}

// Appends to the caller's list and recurses with the same one, so the result is flat. The
// transform passed in is not examined itself; its caller has already added that system.
void VornaEngine_ParticleSystem_CollectChildParticleSystems_VornaEngine_Transform_System_Collections_Generic_List_1_VornaEngine_ParticleSystem(
    Transform* transform_, SystemList* systems_, const ZentuMethod*)
{
    System::Type* systemType = reinterpret_cast<System::Type*>(zentu::vm::ZentuReflectionGetTypeObject(
        zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_ParticleSystem))));
    ManagedObject* children = Call_VornaEngine_Transform_GetEnumerator(transform_);
    try
    {
        while (CallInterface_System_Collections_IEnumerator_MoveNext(children))
        {
            Transform* child =
                Cast_VornaEngine_Transform(CallInterface_System_Collections_IEnumerator_get_Current(children));
            ParticleSystem* system = IsInst_VornaEngine_ParticleSystem(child->gameObject()->GetComponent(systemType));
            // The component may be absent, and then the walk skips everything below this child
            // too. If the first child has a system and a grandchild with one, both are added; if
            // the second child has none, a system on its own child is left out.
            if (!Alive(system))
                continue;
            // Adding before the recursion puts a parent ahead of its descendants, and a child's
            // whole branch ahead of its next sibling.
            Call_System_Collections_Generic_List_1_VornaEngine_ParticleSystem_Add_T(systems_, system);
            VornaEngine::ParticleSystem::CollectChildParticleSystems(child, systems_);
        }
    }
    catch (...)
    {
        // The catch and the line after the loop together act as a finally block: the enumerator is
        // disposed once whether the walk ends normally or raises, and the exception travels on
        // unchanged.
        DisposeIfDisposable(children);
        throw;
    }
    DisposeIfDisposable(children);
}
