// What the sprite mesh tools' bodies share: the game's value-type, array and pose helpers (from the tween
// engine's support, which the game's scripts share) and the quaternion operations of the rig.
#pragma once

#include "Game.gen.h"
#include "scripts/game/tween/TweenSupport.h"

namespace spritemesh
{

using zentu::vm::ManagedArray;
using V2 = VornaEngine::Vector2;
using V3 = VornaEngine::Vector3;
using Quat = VornaEngine::Quaternion;
using Transform = VornaEngine::Transform;

using tween::Add;
using namespace game::objects;
using tween::At;
using tween::Distance;
using tween::Length;
using tween::LocalScale;
using tween::Mul;
using tween::NewArray;
using tween::SetLocalScale;
using tween::Sub;
using tween::TypeObject;

// The Hamilton product (b applied first) and a vector turned by a rotation, as the engine's value types.
inline Quat Multiply(Quat a, Quat b)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
}
inline V3 Rotate(Quat q, V3 v)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(q, v);
}
inline V3 ComponentProduct(V3 a, V3 b) { return V3{a.x * b.x, a.y * b.y, a.z * b.z}; }
inline void SetRotation(Transform* t, Quat q) { t->set_rotation(q); }

} // namespace spritemesh
