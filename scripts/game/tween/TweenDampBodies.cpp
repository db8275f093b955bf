// The damped per-call updates: each call reads the object's value, takes one critically damped step
// (a fresh zero velocity every call) towards the target and writes it back; and the linear approaches.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// Moves an object's position, scale or rotation one damped step nearer to a target, so a caller
// repeats the call to get there. The table versions first turn the table's numbers into floats,
// then read the current value, work out the end value from the keys, damp the components
// separately and write the result back. The typed versions pack their arguments into a small table
// and go through the table versions. Position can also trigger the look step, and position and
// rotation pass their result to the Rigidbody if a live one is present. The linear approaches
// touch no object and simply return a value.
float Damp(float current, float target, float smoothTime)
{
    float velocity = 0.0f;
    return Call_VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single(current, target, &velocity, smoothTime);
}
// Works in degrees and takes the shorter way round: from 350 towards 10 the angle climbs through
// 360 instead of falling by 340.
float DampAngle(float current, float target, float smoothTime)
{
    float velocity = 0.0f;
    return Call_VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single(current, target, &velocity,
                                                                                 smoothTime);
}
V3 DampV3(V3 current, V3 target, float s)
{
    return Vec(Damp(current.x, target.x, s), Damp(current.y, target.y, s), Damp(current.z, target.z, s));
}
V3 DampAngles(V3 current, V3 target, float s)
{
    return Vec(DampAngle(current.x, target.x, s), DampAngle(current.y, target.y, s), DampAngle(current.z, target.z, s));
}

// The caller's table has its numbers turned into floats in place; the lower-cased copy is not used.
void Normalize(Table* args) { Game::TweenDriver::NormalizeArgs(args); }

// The factor scales just a time given in the table; the default updateTime is used as it stands.
// The callers run Normalize first, so the time is already a float here.
float SmoothTime(Table* args)
{
    auto* defaults = Statics_Game_TweenDefaults();
    return Has(args, TWEEN_TEXT(TweenKey_Time)) ? GetFloat(args, TWEEN_TEXT(TweenKey_Time)) * defaults->updateTimeFactor
                                                : defaults->updateTime;
}

bool UseLocal(Table* args) { return BoolOr(args, TWEEN_TEXT(TweenKey_Local), Statics_Game_TweenDefaults()->useLocal); }

// On entry, end holds the object's current value, and whatever the keys do not set stays that way.
// The pose function decides which property is read when the target is given as a Transform. It is
// sampled on this call, so repeated calls follow a moving target.
void EndFromKeys(Table* args, ManagedString* key, V3& end, V3 (*pose)(Transform*))
{
    if (Has(args, key))
    {
        ManagedObject* value = Get(args, key);
        if (IsExactly(value, zentu::gen::kType_VornaEngine_Transform))
            end = pose(game::Cast<Transform>(value));
        else if (IsExactly(value, zentu::gen::kType_VornaEngine_Vector3))
            end = Unbox<V3>(value, zentu::gen::kType_VornaEngine_Vector3);
        // Returning here even when the value has neither type keeps the single-axis keys out of
        // play whenever the main key is present.
        return;
    }
    // With a current value of (1, 2, 3) and just an x of 5, end becomes (5, 2, 3), so the damping
    // moves x and leaves y and z alone.
    if (Has(args, TWEEN_TEXT(TweenKey_X)))
        end.x = GetFloat(args, TWEEN_TEXT(TweenKey_X));
    if (Has(args, TWEEN_TEXT(TweenKey_Y)))
        end.y = GetFloat(args, TWEEN_TEXT(TweenKey_Y));
    if (Has(args, TWEEN_TEXT(TweenKey_Z)))
        end.z = GetFloat(args, TWEEN_TEXT(TweenKey_Z));
}

// The list alternates key and value, which is why the order of the four slots matters. The time is
// boxed as a float under the ordinary time key, so the table versions treat it like a time from
// any other table.
Table* ShortArgs(ManagedString* key, ManagedObject* value, float time)
{
    ManagedArray* list = NewArray(zentu::gen::kType_System_Object, 4);
    At<ManagedObject*>(list, 0) = Obj(key);
    At<ManagedObject*>(list, 1) = value;
    At<ManagedObject*>(list, 2) = Obj(TWEEN_TEXT(TweenKey_Time));
    At<ManagedObject*>(list, 3) = BoxFloat(time);
    return Game::TweenDriver::MakeTweenArgs(list);
}

} // namespace

void Game_TweenDriver_DampPosition_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_,
                                                                                       Table* args_, const ZentuMethod*)
{
    Normalize(args_);
    Transform* t = TransformOf(zentu::gen::NotNull(target_));
    // Taken before anything is written, because the Rigidbody branch at the end has to put the
    // object back here.
    const V3 p0 = WorldPosition(t);
    const float s = SmoothTime(args_);
    const bool local = UseLocal(args_);
    const V3 current = Position(t, local);
    V3 end = current;
    // The single-axis keys are read only without TweenKey.Position.
    EndFromKeys(args_, TWEEN_TEXT(TweenKey_Position), end, WorldPosition);
    const V3 result = DampV3(current, end, s);
    // The next position becomes the look target, replacing a LookAt the caller gave. It is written
    // into the caller's own table and remains there after the call.
    if (Has(args_, TWEEN_TEXT(TweenKey_OrientToPath)) && GetBool(args_, TWEEN_TEXT(TweenKey_OrientToPath)))
        Put(args_, TWEEN_TEXT(TweenKey_LookAt), BoxV3(result));
    // The look step has to run before the new position is written. With orient-to-path the look
    // target is that very position, and an object already standing on it would have no direction
    // to face.
    if (Has(args_, TWEEN_TEXT(TweenKey_LookAt)))
        Call_Game_TweenDriver_DampLook_VornaEngine_GameObject_System_Collections_Hashtable(target_, args_);
    SetPosition(t, local, result);
    VornaEngine::Rigidbody* body = target_->rigidbody();
    if (Alive(body))
    {
        // The new position is read back in world space because MovePosition expects world
        // coordinates, even after a local move. The transform then returns to its start so that
        // the physics body makes the move itself.
        const V3 p1 = WorldPosition(t);
        t->set_position(p0);
        body->MovePosition(p1);
    }
}

void Game_TweenDriver_DampPosition_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 position_,
                                                                                     float time_, const ZentuMethod*)
{
    // The time goes through SmoothTime like a table entry, so it is multiplied by updateTimeFactor
    // before use.
    Call_Game_TweenDriver_DampPosition_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortArgs(TWEEN_TEXT(TweenKey_Position), BoxV3(position_), time_));
}

void Game_TweenDriver_DampScale_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    Normalize(args_);
    Transform* t = TransformOf(zentu::gen::NotNull(target_));
    const float s = SmoothTime(args_);
    const V3 current = LocalScale(t);
    V3 end = current;
    // A Transform given as the target contributes its local scale, matching the local scale read
    // and written here. There is no world variant and no Rigidbody step.
    EndFromKeys(args_, TWEEN_TEXT(TweenKey_Scale), end, LocalScale);
    SetLocalScale(t, DampV3(current, end, s));
}

void Game_TweenDriver_DampScale_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 scale_,
                                                                                  float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_DampScale_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortArgs(TWEEN_TEXT(TweenKey_Scale), BoxV3(scale_), time_));
}

void Game_TweenDriver_DampRotation_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_,
                                                                                       Table* args_, const ZentuMethod*)
{
    Normalize(args_);
    Transform* t = TransformOf(zentu::gen::NotNull(target_));
    const V3 e0 = WorldEuler(t);
    const float s = SmoothTime(args_);
    const bool local = UseLocal(args_);
    const V3 current = Euler(t, local);
    V3 end = Vec(0, 0, 0);
    if (Has(args_, TWEEN_TEXT(TweenKey_Rotation)))
    {
        ManagedObject* value = Get(args_, TWEEN_TEXT(TweenKey_Rotation));
        if (IsExactly(value, zentu::gen::kType_VornaEngine_Transform))
            end = WorldEuler(game::Cast<Transform>(value));
        else if (IsExactly(value, zentu::gen::kType_VornaEngine_Vector3))
            end = Unbox<V3>(value, zentu::gen::kType_VornaEngine_Vector3);
    }
    SetEuler(t, local, DampAngles(current, end, s));
    VornaEngine::Rigidbody* body = target_->rigidbody();
    if (Alive(body))
    {
        // Same exchange as for position: read the new world angles, restore the old ones, then let
        // the body turn. MoveRotation takes a quaternion, hence the conversion from Euler angles.
        const V3 e1 = WorldEuler(t);
        SetWorldEuler(t, e0);
        body->MoveRotation(Call_VornaEngine_Quaternion_Euler_VornaEngine_Vector3(e1));
    }
}

void Game_TweenDriver_DampRotation_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 rotation_,
                                                                                     float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_DampRotation_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortArgs(TWEEN_TEXT(TweenKey_Rotation), BoxV3(rotation_), time_));
}

void Game_TweenDriver_DampLook_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                   const ZentuMethod*)
{
    Normalize(args_);
    // This step has its own smoothing and does not use SmoothTime. LookTime wins over Time: a
    // LookTime of 2 gives 2 * 0.05 = 0.1, while a Time of 2 gives 2 * 0.15 * 0.05 = 0.015, so the
    // turn settles well ahead of a move with the same Time.
    float s = 0.05f;
    if (Has(args_, TWEEN_TEXT(TweenKey_LookTime)))
        s = GetFloat(args_, TWEEN_TEXT(TweenKey_LookTime)) * 0.05f;
    else if (Has(args_, TWEEN_TEXT(TweenKey_Time)))
        s = GetFloat(args_, TWEEN_TEXT(TweenKey_Time)) * 0.15f * 0.05f;
    Transform* t = TransformOf(zentu::gen::NotNull(target_));
    const V3 current = WorldEuler(t);
    // Checked before the object is turned, so a missing target leaves the rotation untouched.
    if (!Has(args_, TWEEN_TEXT(TweenKey_LookAt)))
    {
        LogError(TWEEN_TEXT(TweenMessage_DampLookTargetMissing));
        return;
    }
    V3 up = Statics_Game_TweenDefaults()->up;
    ManagedObject* upValue = Get(args_, TWEEN_TEXT(TweenKey_Up));
    if (IsExactly(upValue, zentu::gen::kType_VornaEngine_Vector3))
        up = Unbox<V3>(upValue, zentu::gen::kType_VornaEngine_Vector3);
    ManagedObject* look = Get(args_, TWEEN_TEXT(TweenKey_LookAt));
    // The engine's LookAt is used as a measuring tool: it turns the object fully, the resulting
    // angles are read as the end value, and the starting angles are put back before the damped
    // step. A target of another type causes no turn, so end equals current and the object keeps
    // its rotation.
    if (IsExactly(look, zentu::gen::kType_VornaEngine_Transform))
        Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(t, game::Cast<Transform>(look), up);
    else if (IsExactly(look, zentu::gen::kType_VornaEngine_Vector3))
        Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(
            t, Unbox<V3>(look, zentu::gen::kType_VornaEngine_Vector3), up);
    const V3 end = WorldEuler(t);
    SetWorldEuler(t, current);
    V3 result = DampAngles(current, end, s);
    SetWorldEuler(t, result);
    // Keeps the damped angle on the named axis and the starting angles on the other two. From (10,
    // 20, 30) with a result of (12, 25, 30), axis y gives (10, 25, 30). Text that names no axis
    // leaves the full result in place.
    if (Has(args_, TWEEN_TEXT(TweenKey_Axis)))
    {
        ManagedString* axis = GetText(args_, TWEEN_TEXT(TweenKey_Axis));
        if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_X)))
            result = Vec(result.x, current.y, current.z);
        else if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_Y)))
            result = Vec(current.x, result.y, current.z);
        else if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_Z)))
            result = Vec(current.x, current.y, result.z);
        SetWorldEuler(t, result);
    }
}

void Game_TweenDriver_DampLook_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 point_,
                                                                                 float time_, const ZentuMethod*)
{
    // The time lands under the Time key, not LookTime, so the shorter of the two scalings applies:
    // 2 becomes 0.015.
    Call_Game_TweenDriver_DampLook_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ShortArgs(TWEEN_TEXT(TweenKey_LookAt), BoxV3(point_), time_));
}

float Game_TweenDriver_ApproachFloat_Single_Single_Single(float current_, float target_, float speed_,
                                                          const ZentuMethod*)
{
    // Covers the fraction speed * deltaTime of the remaining distance. From 0 to 10 at speed 5
    // with a frame of 0.02, the first call gives 1 and the next 1.9, so the steps shrink near the
    // target. The fraction is not clamped: 1 lands on the target and more goes past it.
    return current_ + (target_ - current_) * speed_ * VornaEngine::Time::deltaTime();
}

V2 Game_TweenDriver_ApproachVector2_VornaEngine_Vector2_VornaEngine_Vector2_Single(V2 current_, V2 target_,
                                                                                   float speed_, const ZentuMethod*)
{
    return V2{Game::TweenDriver::ApproachFloat(current_.x, target_.x, speed_),
              Game::TweenDriver::ApproachFloat(current_.y, target_.y, speed_)};
}

V3 Game_TweenDriver_ApproachVector3_VornaEngine_Vector3_VornaEngine_Vector3_Single(V3 current_, V3 target_,
                                                                                   float speed_, const ZentuMethod*)
{
    // The axes share one fraction, so the point travels in a straight line towards the target.
    return Vec(Game::TweenDriver::ApproachFloat(current_.x, target_.x, speed_),
               Game::TweenDriver::ApproachFloat(current_.y, target_.y, speed_),
               Game::TweenDriver::ApproachFloat(current_.z, target_.z, speed_));
}

RectValue Game_TweenDriver_ApproachRect_VornaEngine_Rect_VornaEngine_Rect_Single(RectValue current_, RectValue target_,
                                                                                 float speed_, const ZentuMethod*)
{
    // Position and size move by the same fraction, so the far edges close in at the same rate as
    // the near ones.
    return RectValue{Game::TweenDriver::ApproachFloat(current_.m_XMin, target_.m_XMin, speed_),
                     Game::TweenDriver::ApproachFloat(current_.m_YMin, target_.m_YMin, speed_),
                     Game::TweenDriver::ApproachFloat(current_.m_Width, target_.m_Width, speed_),
                     Game::TweenDriver::ApproachFloat(current_.m_Height, target_.m_Height, speed_)};
}
