// The internal calls of the engine assembly: each declared one has its native registered by the time the
// runtime has started, under the name without the parameter list, and resolves by its full name.
#include "EngineScriptFixture.h"
#include "libzentu/vm/InternalCalls.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_binding_tests
{

namespace
{

TEST_F(EngineScriptTest, EveryEngineInternalCallHasANative)
{
    for (const std::string& name : zentu::vm::ZentuInternalCallsWithoutNative())
        EXPECT_NE(name.rfind("VornaEngine.", 0), 0u) << name;
    const char* const fullNames[] = {
        "VornaEngine.Object::CompareBaseObjectsInternal(VornaEngine.Object,VornaEngine.Object)",
        "VornaEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VornaEngine.Vector3&)",
        "VornaEngine.Matrix4x4::INTERNAL_CALL_TRS(VornaEngine.Vector3&,VornaEngine.Quaternion&,VornaEngine.Vector3&)",
        "VornaEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(VornaEngine.Ray&,VornaEngine.Bounds&,System.Single&)",
        "VornaEngine.Random::INTERNAL_get_insideUnitSphere(VornaEngine.Vector3&)",
        "VornaEngine.Time::get_deltaTime()",
        "VornaEngine.LayerMask::NameToLayer(System.String)",
        "VornaEngine.Gradient::Init()",
    };
    for (const char* name : fullNames)
        EXPECT_NE(zentu::vm::ZentuResolveInternalCall(name), nullptr) << name;
    EXPECT_EQ(zentu::vm::ZentuResolveInternalCall("VornaEngine.Time::get_noSuchClock()"), nullptr);
}

} // namespace

} // namespace engine_binding_tests
