// Sprite rig objects for the rig tests: game objects placed in the world, parented as bones, carrying the
// rig's script components, and their poses read back through the engine's transforms.
#pragma once

#include <cmath>
#include <string>

#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace rig_test
{

using V3 = VornaEngine_Vector3_t;
using Quat = VornaEngine_Quaternion_t;
using TransformRef = VornaEngine_Transform_t*;

inline Quat Turn(float degrees, V3 axis)
{
    return Call_VornaEngine_Quaternion_AngleAxis_Single_VornaEngine_Vector3(degrees, axis);
}
inline V3 Rotated(Quat q, V3 v)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(q, v);
}
inline V3 Position(TransformRef t) { return Call_VornaEngine_Transform_get_position(t); }
inline void Place(TransformRef t, V3 p) { Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(t, p); }
inline V3 Scale(TransformRef t) { return Call_VornaEngine_Transform_get_localScale(t); }
inline Quat Rotation(TransformRef t) { return Call_VornaEngine_Transform_get_rotation(t); }
inline double Gap(V3 a, V3 b)
{
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}
inline std::string Show(V3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class SpriteRigTest : public testing::Test
{
protected:
    // The game's ground: the script world and the tables' helpers.
    VORNA_GAME_SCRIPT_HELPERS

    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // Records of a fixture's own engine classes, registered after the game's own.
    virtual void RegisterExtraClasses() {}
    void SetUp() override
    {
        m_Game.Start([this] { RegisterExtraClasses(); });
    }
    void TearDown() override { m_Game.Stop(); }

    // A game object at a world position, under a parent when one is given.
    GameObject& Object(V3 position, GameObject* parent = nullptr)
    {
        GameObject& object = NewGameObject();
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform());
        Place(TransformOf(object), position);
        return object;
    }
    static TransformRef TransformOf(GameObject& object)
    {
        return Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(&object));
    }
    template <typename T>
    T* Add(GameObject& object, const char* className)
    {
        return Wrap<T>(AddScript(object, className));
    }
    // A chain of bones from the origin along y, of lengths a and b (root, middle, end parented in turn),
    // a free pole object, and the solver on a handle object; all under `parent` when one is given. The
    // solver's up vector is z, and its correction turn about x puts a look rotation's z axis on the
    // bones' y axis, along which they are drawn.
    Game_TwoBoneIkSolver_t* Chain(float a, float b, V3 handle, GameObject* parent = nullptr)
    {
        root = &Object(V3{0, 0, 0}, parent);
        middle = &Object(V3{0, a, 0}, root);
        end = &Object(V3{0, a + b, 0}, middle);
        pole = &Object(V3{0, 0, 0}, parent);
        holder = &Object(handle, parent);
        auto* solver = Add<Game_TwoBoneIkSolver_t>(*holder, "TwoBoneIkSolver");
        solver->RootBone = TransformOf(*root);
        solver->MiddleBone = TransformOf(*middle);
        solver->EndBone = TransformOf(*end);
        solver->PoleTarget = TransformOf(*pole);
        solver->UpVector = V3{0, 0, 1};
        solver->OffsetAxis = V3{1, 0, 0};
        return solver;
    }

    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* end = nullptr;
    GameObject* pole = nullptr;
    GameObject* holder = nullptr;
};

} // namespace rig_test
