// Target generation (start, end and working values of each kind of tween, chosen by type and method, with
// the speed rules) and value application (the apply step that writes the value for the current progress
// to the object, with the hand-over to a rigid body).
#include <cmath>

#include "TweenColour.h"
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// The apply steps, held in the component's applyFunction.
enum TweenValuesApply : int32_t
{
    // This stays in applyFunction when no type and method pair matches, and ApplyValues then
    // raises a null reference from its default branch.
    kApplyNone = 0,
    kApplyFloat,
    kApplyVector2,
    kApplyVector3,
    // Eases a colour pair from the args and hands it back through them, whereas kApplyColor below
    // writes to the object's materials or other colour holder.
    kApplyColorValue,
    kApplyRect,
    kApplyColor,
    // The one vector step whose vector3Values hold spline control points instead of the start, end
    // and working slots.
    kApplyPath,
    kApplyMoveTo,
    // Serves both By and Add, because the two differ only in how the end value was worked out, not
    // in how it is applied.
    kApplyMoveRelative,
    kApplyScale,
    kApplyRotateTo,
    kApplyRotateRelative,
    kApplyLook,
    kApplyShakePosition,
    kApplyShakeScale,
    kApplyShakeRotation,
    kApplyPunchPosition,
    kApplyPunchRotation,
    kApplyPunchScale,
    kApplyAudio,
    kApplyOneShot, // does nothing: the sound plays when the tween begins
};

// A null text matches nothing, so a tween without a method or an axis text falls through the
// comparisons instead of failing.
bool Is(ManagedString* text, ManagedString* literal) { return text != nullptr && SameText(text, literal); }

ManagedArray* NewV3s(int32_t n) { return NewArray(zentu::gen::kType_VornaEngine_Vector3, n); }
// Returns a reference into the array that vector3Values holds at that moment, so the array must be
// allocated first, and a reference must not be kept across a new allocation. In most cases slot 0
// is the start, 1 the end or amount, and 2 the working value; slots 3 and 4 differ by case.
V3& S3(Driver* self, int32_t slot) { return At<V3>(self->vector3Values, slot); }

float Component(V3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
// The conditional yields the component itself, not a copy, so the assignment writes into v. As in
// Component, any axis other than 0 or 1 means z.
void SetComponent(V3& v, int axis, float value) { (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value; }
ManagedString* AxisKey(int axis)
{
    return axis == 0 ? TWEEN_TEXT(TweenKey_X) : (axis == 1 ? TWEEN_TEXT(TweenKey_Y) : TWEEN_TEXT(TweenKey_Z));
}

enum class AxisRule
{
    Set,      // end.axis = v
    Add,      // end.axis = start.axis + v
    Multiply, // end.axis = start.axis × v
    Turns,    // end.axis = start.axis + v × 360
};

// The end value from the single-axis keys, each changing one component of `end`.
void ApplyAxisKeys(Table* args, V3 start, V3& end, AxisRule rule)
{
    // The axes are independent: one without a key keeps what the caller put in `end`, which is why
    // callers fill `end` with the start value or zeros first.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!Has(args, AxisKey(axis)))
            continue;
        const float v = GetFloat(args, AxisKey(axis));
        // The base is taken from `start`, not from `end`, so the result does not depend on what
        // `end` held. With a start of 90 and a key of 0.25, Add gives 90.25, Multiply 22.5 and
        // Turns 180.
        const float s = Component(start, axis);
        switch (rule)
        {
        case AxisRule::Set:
            SetComponent(end, axis, v);
            break;
        case AxisRule::Add:
            SetComponent(end, axis, s + v);
            break;
        case AxisRule::Multiply:
            SetComponent(end, axis, s * v);
            break;
        case AxisRule::Turns:
            SetComponent(end, axis, s + v * 360.0f);
            break;
        }
    }
}

// Chooses what TransformOrVector reads when the key holds a Transform: position and angles in
// world space, scale in local space.
enum class Pose
{
    Position,
    Euler,
    Scale,
};

// A key that may hold a Transform or a Vector3: exactly a Transform gives its pose, exactly a Vector3 itself,
// any other kind leaves `end` as it is.
void TransformOrVector(ManagedObject* value, Pose pose, V3& end)
{
    if (IsExactly(value, zentu::gen::kType_VornaEngine_Transform))
    {
        auto* t = game::Cast<Transform>(value);
        end = pose == Pose::Position ? WorldPosition(t) : (pose == Pose::Euler ? WorldEuler(t) : LocalScale(t));
    }
    else if (IsExactly(value, zentu::gen::kType_VornaEngine_Vector3))
        end = Unbox<V3>(value, zentu::gen::kType_VornaEngine_Vector3);
}

void SpeedRule(Driver* self, float distance)
{
    // Replaces the duration with distance over speed, and without the key leaves it alone. Callers
    // run this after the end value is final, since the distance depends on it. The absolute value
    // is there for the float case, which passes a signed difference: from 4 to 10 at speed 3 gives
    // -6, and so 2 seconds.
    if (Has(self->args, TWEEN_TEXT(TweenKey_Speed)))
        self->duration = std::fabs(distance) / GetFloat(self->args, TWEEN_TEXT(TweenKey_Speed));
}

void OrientToPath(Driver* self, V3 end)
{
    // Overwrites any look target in the args with the end point. The key's presence matters later
    // too: TranslateStep and the position shake check for it to decide whether to swap headings. A
    // false flag leaves the args unchanged.
    if (Has(self->args, TWEEN_TEXT(TweenKey_OrientToPath)) && GetBool(self->args, TWEEN_TEXT(TweenKey_OrientToPath)))
        Put(self->args, TWEEN_TEXT(TweenKey_LookAt), BoxV3(end));
}

// The shake and punch amount: slot 1 from TweenKey.Amount, else from the axis keys (absent axes 0).
void AmountSlot(Driver* self)
{
    // Needs vector3Values to be allocated already. The axis keys use the Set rule over zeros, so a
    // lone y key of 2 gives (0, 2, 0); when TweenKey.Amount is present the axis keys are not read.
    Table* args = self->args;
    V3 amount = Vec(0, 0, 0);
    if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
        amount = GetV3(args, TWEEN_TEXT(TweenKey_Amount));
    else
        ApplyAxisKeys(args, Vec(0, 0, 0), amount, AxisRule::Set);
    S3(self, 1) = amount;
}

// Finds the angles that face the target by really turning the object, reading its angles back and
// then restoring `start`. The caller must therefore pass the current angles in the space useLocal
// selects, or the object would be left turned.
V3 FaceAndRead(Driver* self, V3 start)
{
    Table* args = self->args;
    Transform* own = TransformOf(self);
    V3 up = Statics_Game_TweenDefaults()->up;
    ManagedObject* upValue = Get(args, TWEEN_TEXT(TweenKey_Up));
    // Only an exact Vector3 replaces the default up vector; a missing key or a value of another
    // kind keeps the default.
    if (IsExactly(upValue, zentu::gen::kType_VornaEngine_Vector3))
        up = Unbox<V3>(upValue, zentu::gen::kType_VornaEngine_Vector3);
    if (Has(args, TWEEN_TEXT(TweenKey_LookAt)))
    {
        ManagedObject* target = Get(args, TWEEN_TEXT(TweenKey_LookAt));
        if (IsExactly(target, zentu::gen::kType_VornaEngine_Transform))
            Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(
                own, game::Cast<Transform>(target), up);
        else if (IsExactly(target, zentu::gen::kType_VornaEngine_Vector3))
            Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(
                own, Unbox<V3>(target, zentu::gen::kType_VornaEngine_Vector3), up);
    }
    else
    {
        LogError(TWEEN_TEXT(TweenMessage_LookTargetMissing));
        self->DisposeTween();
    }
    // The angles must be read before the next line puts the object back, and in the same space as
    // `start` so that the two can be compared axis by axis.
    const V3 end = Euler(own, self->useLocal);
    SetEuler(own, self->useLocal, start);
    return end;
}

// The path's points in the space the tween writes; a lead-in from the object's place unless it stands on the
// first point or TweenKey.MoveToPath is false.
void BuildPath(Driver* self)
{
    Table* args = self->args;
    ManagedObject* value = Get(args, TWEEN_TEXT(TweenKey_Path));
    // A missing path is raised as a managed null reference here, before the class check below
    // reads through the pointer.
    if (value == nullptr)
        zentu::vm::ZentuExceptionRaiseNullReference();
    // The two accepted kinds are told apart by exact array class, so the element type of the array
    // decides, not what its elements look like.
    ManagedClass* v3Array = zentu::vm::ZentuClassGetArrayClass(ClassOf(zentu::gen::kType_VornaEngine_Vector3), 1);
    ManagedClass* transformArray =
        zentu::vm::ZentuClassGetArrayClass(ClassOf(zentu::gen::kType_VornaEngine_Transform), 1);
    auto* given = reinterpret_cast<ManagedArray*>(value);
    ManagedArray* points = nullptr;
    if (value->klass == v3Array)
    {
        // The points are copied into a new array, so nothing here writes to the array in the args.
        points = NewV3s(Length(given));
        for (int32_t i = 0; i < Length(given); ++i)
            At<V3>(points, i) = At<V3>(given, i);
    }
    else
    {
        // Anything that is neither kind of array ends in an invalid cast exception that names the
        // class found and the class expected.
        if (value->klass != transformArray)
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidCast(
                zentu::vm::ZentuExceptionFormatInvalidCastMessage(value->klass, transformArray).c_str()));
        // The positions are sampled once, at this moment, so waypoints that move later do not bend
        // the path. A null Transform in the array raises a null reference.
        points = NewV3s(Length(given));
        for (int32_t i = 0; i < Length(given); ++i)
            At<V3>(points, i) = WorldPosition(zentu::gen::NotNull(At<Transform*>(given, i)));
    }
    if (Length(points) == 1)
    {
        LogError(TWEEN_TEXT(TweenMessage_PathTooShort));
        self->DisposeTween();
    }
    // Read in the space selected by useLocal, because kApplyPath writes the interpolated point in
    // that same space.
    const V3 current = Position(TransformOf(self), self->useLocal);
    ManagedArray* path = points;
    // An absent MoveToPath counts as true. For an object at (0, 0, 0) and points (1, 0, 0) and (2,
    // 0, 0), the path becomes three points beginning at the object; if the object already stands
    // on the first point, adding it would only double that point.
    const bool leadIn = !SamePoint(current, At<V3>(points, 0)) &&
                        (!Has(args, TWEEN_TEXT(TweenKey_MoveToPath)) || GetBool(args, TWEEN_TEXT(TweenKey_MoveToPath)));
    if (leadIn)
    {
        path = NewV3s(Length(points) + 1);
        At<V3>(path, 0) = current;
        for (int32_t i = 0; i < Length(points); ++i)
            At<V3>(path, i + 1) = At<V3>(points, i);
    }
    // The order matters: the spline and the length measure both read the control points stored by
    // this line, and the speed rule needs that length.
    self->vector3Values = Game::TweenDriver::BuildControlPoints(path);
    self->pathSpline = New_Game_TweenSpline_VornaEngine_Vector3Array(self->vector3Values);
    SpeedRule(self, Call_Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(self->vector3Values));
}

// The vector cases: start, the slots they keep, the end value and the rules after it. Returns the apply step.
int32_t BuildVectorCase(Driver* self, bool isMove, bool isScale, bool isRotate, bool isShake, bool isPunch,
                        ManagedString* method)
{
    Table* args = self->args;
    Transform* own = TransformOf(self);
    const bool to = Is(method, TWEEN_TEXT(TweenMethod_To));
    const bool by = Is(method, TWEEN_TEXT(TweenMethod_By));
    const bool add = Is(method, TWEEN_TEXT(TweenMethod_Add));
    if (isMove && to)
    {
        // Slots: 0 start, 1 end, 2 the eased value of the current step.
        self->vector3Values = NewV3s(3);
        S3(self, 0) = Position(own, self->useLocal);
        // Starting from the current position means that axes without a key do not move: from (1,
        // 2, 3) with only an x key of 5, the end is (5, 2, 3).
        V3 end = S3(self, 0);
        if (Has(args, TWEEN_TEXT(TweenKey_Position)))
            TransformOrVector(Get(args, TWEEN_TEXT(TweenKey_Position)), Pose::Position, end);
        else
            ApplyAxisKeys(args, S3(self, 0), end, AxisRule::Set);
        S3(self, 1) = end;
        OrientToPath(self, end);
        SpeedRule(self, Distance(S3(self, 0), end));
        return kApplyMoveTo;
    }
    if (isMove && (by || add))
    {
        // Two slots beyond the usual three: 3 holds the value applied by the previous step, and 4
        // the world angles at generation, which TranslateStep uses while a look target is set.
        self->vector3Values = NewV3s(5);
        S3(self, 0) = WorldPosition(own);
        // The previous value begins at the start, so the first step translates only by what easing
        // has added, not by the whole world position.
        S3(self, 3) = S3(self, 0);
        S3(self, 4) = WorldEuler(own);
        V3 end = S3(self, 0);
        // By and Add mean the same for a move: the amount is added to the start. A full vector
        // takes precedence over the axis keys.
        if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
            end = Add(S3(self, 0), GetV3(args, TWEEN_TEXT(TweenKey_Amount)));
        else
            ApplyAxisKeys(args, S3(self, 0), end, AxisRule::Add);
        S3(self, 1) = end;
        OrientToPath(self, end);
        SpeedRule(self, Distance(S3(self, 0), end));
        return kApplyMoveRelative;
    }
    if (isScale && (to || by || add))
    {
        self->vector3Values = NewV3s(3);
        const V3 start = LocalScale(own);
        S3(self, 0) = start;
        V3 end = start;
        if (to)
        {
            if (Has(args, TWEEN_TEXT(TweenKey_Scale)))
                TransformOrVector(Get(args, TWEEN_TEXT(TweenKey_Scale)), Pose::Scale, end);
            else
                ApplyAxisKeys(args, start, end, AxisRule::Set);
        }
        else if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
        {
            const V3 amount = GetV3(args, TWEEN_TEXT(TweenKey_Amount));
            // Here By and Add differ. A scale of 2 with an amount of 1.5 ends at 3 under By and at
            // 3.5 under Add.
            end = by ? Vec(start.x * amount.x, start.y * amount.y, start.z * amount.z) : Add(start, amount);
        }
        else
            ApplyAxisKeys(args, start, end, by ? AxisRule::Multiply : AxisRule::Add);
        S3(self, 1) = end;
        SpeedRule(self, Distance(start, end));
        return kApplyScale;
    }
    if (isRotate && to)
    {
        self->vector3Values = NewV3s(3);
        // Start and end use the space chosen by useLocal, which is also the space
        // SetDriverRotation writes.
        const V3 start = Euler(own, self->useLocal);
        S3(self, 0) = start;
        V3 end = start;
        if (Has(args, TWEEN_TEXT(TweenKey_Rotation)))
            TransformOrVector(Get(args, TWEEN_TEXT(TweenKey_Rotation)), Pose::Euler, end);
        else
            ApplyAxisKeys(args, start, end, AxisRule::Set);
        // The short way round.
        for (int axis = 0; axis < 3; ++axis)
            SetComponent(end, axis, Game::TweenDriver::AngleLerp(Component(start, axis), Component(end, axis), 1.0f));
        S3(self, 1) = end;
        // Measured after the short way has been applied, so that speed covers the turn really
        // made. If a start of 350 and an end of 10 become 350 and 370, the distance is 20 and not
        // 340.
        SpeedRule(self, Distance(start, end));
        return kApplyRotateTo;
    }
    if (isRotate && (by || add))
    {
        // Slot 3 again keeps the value of the previous step, since RotateStep turns by
        // differences; it is seeded with the start below.
        self->vector3Values = NewV3s(4);
        const V3 start = WorldEuler(own);
        S3(self, 0) = start;
        S3(self, 3) = start;
        V3 end = start;
        if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
        {
            const V3 amount = GetV3(args, TWEEN_TEXT(TweenKey_Amount));
            // By counts in full turns and Add in degrees: an amount of 0.5 under By means 180
            // degrees. The end is not wrapped here, so an amount of 2 remains 720 degrees and the
            // object spins twice.
            end = by ? Add(start, Mul(amount, 360.0f)) : Add(start, amount);
        }
        else
            ApplyAxisKeys(args, start, end, by ? AxisRule::Turns : AxisRule::Add);
        S3(self, 1) = end;
        SpeedRule(self, Distance(start, end));
        return kApplyRotateRelative;
    }
    const bool position = Is(method, TWEEN_TEXT(TweenMethod_Position));
    const bool rotation = Is(method, TWEEN_TEXT(TweenMethod_Rotation));
    const bool scale = Is(method, TWEEN_TEXT(TweenMethod_Scale));
    if (isShake && (position || rotation || scale))
    {
        // A position shake needs a fourth slot for the world angles at generation. They sit in
        // slot 3 here, but in slot 4 for moves and punches, where slot 3 holds the previous value.
        self->vector3Values = NewV3s(position ? 4 : 3);
        if (position)
        {
            // This is the resting place each step returns to before adding a new offset, read in
            // the space the apply step writes.
            S3(self, 0) = Position(own, self->useLocal);
            S3(self, 3) = WorldEuler(own);
        }
        else
            S3(self, 0) = scale ? LocalScale(own) : WorldEuler(own);
        AmountSlot(self);
        return position ? kApplyShakePosition : (scale ? kApplyShakeScale : kApplyShakeRotation);
    }
    if (isPunch && (position || rotation || scale))
    {
        // Position and rotation punches are applied as differences and so need slot 3 for the
        // previous value. It is not seeded, because a punch is an offset from rest: the first step
        // relies on the new element being zero. A scale punch adds to slot 0 and needs no previous
        // value.
        self->vector3Values = NewV3s(position ? 5 : (rotation ? 4 : 3));
        if (position)
        {
            S3(self, 0) = WorldPosition(own);
            S3(self, 4) = WorldEuler(own);
        }
        else
            S3(self, 0) = rotation ? WorldEuler(own) : LocalScale(own);
        AmountSlot(self);
        return position ? kApplyPunchPosition : (rotation ? kApplyPunchRotation : kApplyPunchScale);
    }
    // Reached when the type is none of the five or the method does not belong to it, such as a
    // scale with the method of a position shake.
    return kApplyNone;
}

// The text of the tween's named colour property (the member's name).
ManagedString* ColourPropertyName(Driver* self)
{
    return TextOf(Box(zentu::gen::kType_Game_NamedColorKind, self->colorProperty));
}

// Colour rows: one per colour the object's holder has (every material of a renderer, by the named
// property), each starting and ending at the colour read; then the end colours from the table.
void BuildColourRows(Driver* self, Table* args)
{
    const ColourTarget target = FindColourTarget(GameObjectOf(self));
    // Only a renderer has several colours to track; for any other holder the null here leads to a
    // single row for the main colour.
    ManagedArray* materials = target.kind == ColourHolder::Renderer ? target.renderer->materials() : nullptr;
    const int32_t rows = materials != nullptr ? Length(materials) : 1;
    // Rows lie end to end with three colours each: row 2 uses elements 6, 7 and 8 for its start,
    // end and working colour.
    self->colorValues = NewArray(zentu::gen::kType_VornaEngine_Color, rows * 3);
    ManagedString* property = materials != nullptr ? ColourPropertyName(self) : nullptr;
    for (int32_t r = 0; r < rows; ++r)
    {
        Colour* c = &At<Colour>(self->colorValues, r * 3);
        c[0] = materials != nullptr ? Call_VornaEngine_Material_GetColor_String(MaterialAt(materials, r), property)
                                    : ReadMainColour(target);
        // Copying the start first lets a tween name just some channels: with only a red key, the
        // green, blue and alpha of each row stay as they were read.
        c[1] = c[0];
        if (Has(args, TWEEN_TEXT(TweenKey_Color)))
            c[1] = Unbox<Colour>(Get(args, TWEEN_TEXT(TweenKey_Color)), zentu::gen::kType_VornaEngine_Color);
        else
        {
            if (Has(args, TWEEN_TEXT(TweenKey_Red)))
                c[1].r = GetFloat(args, TWEEN_TEXT(TweenKey_Red));
            if (Has(args, TWEEN_TEXT(TweenKey_Green)))
                c[1].g = GetFloat(args, TWEEN_TEXT(TweenKey_Green));
            if (Has(args, TWEEN_TEXT(TweenKey_Blue)))
                c[1].b = GetFloat(args, TWEEN_TEXT(TweenKey_Blue));
            if (Has(args, TWEEN_TEXT(TweenKey_AlphaChannel)))
                c[1].a = GetFloat(args, TWEEN_TEXT(TweenKey_AlphaChannel));
        }
        // The alpha is settled last, so Amount or Alpha overrides even the alpha of a full colour
        // or of the alpha channel key. Amount wins when both are present.
        if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
            c[1].a = GetFloat(args, TWEEN_TEXT(TweenKey_Amount));
        else if (Has(args, TWEEN_TEXT(TweenKey_Alpha)))
            c[1].a = GetFloat(args, TWEEN_TEXT(TweenKey_Alpha));
    }
}

// Writes slot `slot` of every row to the holder the object has now: row 0 as the main colour, or each
// row to its material of a renderer under the named property.
void WriteColourRows(Driver* self, int32_t slot)
{
    // The holder is looked up again at each write instead of being kept from generation, so the
    // write goes to what the object has now.
    const ColourTarget target = FindColourTarget(GameObjectOf(self));
    if (target.kind != ColourHolder::Renderer)
    {
        // The slot alone serves as the index because only row 0 is written, and its colours are
        // the first three elements.
        WriteMainColour(target, At<Colour>(self->colorValues, slot));
        return;
    }
    ManagedArray* materials = target.renderer->materials();
    ManagedString* property = ColourPropertyName(self);
    // The number of rows is the one fixed at generation, so materials that a renderer has gained
    // since then are left untouched.
    const int32_t rows = Length(self->colorValues) / 3;
    for (int32_t r = 0; r < rows; ++r)
        Call_VornaEngine_Material_SetColor_String_VornaEngine_Color(MaterialAt(materials, r), property,
                                                                    At<Colour>(self->colorValues, r * 3 + slot));
}

} // namespace

// Picks the case from tweenType and tweenMethod, fills the value arrays and possibly the duration,
// then records the apply step for ApplyValues. It must run before the first step. A null type, or
// a colour, audio or look tween whose method is not To, returns early and leaves applyFunction as
// it was.
void Game_TweenDriver_BuildTweenValues(Driver* self, const ZentuMethod*)
{
    Table* args = self->args;
    ManagedString* type = self->tweenType;
    ManagedString* method = self->tweenMethod;
    if (type == nullptr)
        return;
    int32_t apply = kApplyNone;
    if (Is(type, TWEEN_TEXT(TweenType_Value)))
    {
        // From and To are fetched once for all value methods; each branch then unboxes them as the
        // type its method demands.
        ManagedObject* from = Get(args, TWEEN_TEXT(TweenKey_From));
        ManagedObject* to = Get(args, TWEEN_TEXT(TweenKey_To));
        if (Is(method, TWEEN_TEXT(TweenMethod_Float)))
        {
            self->floatValues = NewArray(zentu::gen::kType_System_Single, 3);
            At<float>(self->floatValues, 0) = Unbox<float>(from, zentu::gen::kType_System_Single);
            At<float>(self->floatValues, 1) = Unbox<float>(to, zentu::gen::kType_System_Single);
            // The difference is signed; SpeedRule takes its absolute value.
            SpeedRule(self, At<float>(self->floatValues, 0) - At<float>(self->floatValues, 1));
            apply = kApplyFloat;
        }
        else if (Is(method, TWEEN_TEXT(TweenMethod_Vector2)))
        {
            self->vector2Values = NewArray(zentu::gen::kType_VornaEngine_Vector2, 3);
            const V2 a = Unbox<V2>(from, zentu::gen::kType_VornaEngine_Vector2);
            const V2 b = Unbox<V2>(to, zentu::gen::kType_VornaEngine_Vector2);
            At<V2>(self->vector2Values, 0) = a;
            At<V2>(self->vector2Values, 1) = b;
            // The vectors are lifted to three components with z at 0 so that the shared distance
            // function serves both sizes.
            SpeedRule(self, Distance(Vec(a.x, a.y, 0.0f), Vec(b.x, b.y, 0.0f)));
            apply = kApplyVector2;
        }
        else if (Is(method, TWEEN_TEXT(TweenMethod_Vector3)))
        {
            self->vector3Values = NewV3s(3);
            S3(self, 0) = Unbox<V3>(from, zentu::gen::kType_VornaEngine_Vector3);
            S3(self, 1) = Unbox<V3>(to, zentu::gen::kType_VornaEngine_Vector3);
            SpeedRule(self, Distance(S3(self, 0), S3(self, 1)));
            apply = kApplyVector3;
        }
        else if (Is(method, TWEEN_TEXT(TweenMethod_Color)))
        {
            // Colours and rects have no speed rule, so their duration stays as it was set.
            self->colorValues = NewArray(zentu::gen::kType_VornaEngine_Color, 3);
            At<Colour>(self->colorValues, 0) = Unbox<Colour>(from, zentu::gen::kType_VornaEngine_Color);
            At<Colour>(self->colorValues, 1) = Unbox<Colour>(to, zentu::gen::kType_VornaEngine_Color);
            apply = kApplyColorValue;
        }
        else if (Is(method, TWEEN_TEXT(TweenMethod_Rect)))
        {
            self->rectValues = NewArray(zentu::gen::kType_VornaEngine_Rect, 3);
            At<RectValue>(self->rectValues, 0) = Unbox<RectValue>(from, zentu::gen::kType_VornaEngine_Rect);
            At<RectValue>(self->rectValues, 1) = Unbox<RectValue>(to, zentu::gen::kType_VornaEngine_Rect);
            apply = kApplyRect;
        }
    }
    else if (Is(type, TWEEN_TEXT(TweenType_Color)))
    {
        if (!Is(method, TWEEN_TEXT(TweenMethod_To)))
            return;
        BuildColourRows(self, args);
        apply = kApplyColor;
    }
    else if (Is(type, TWEEN_TEXT(TweenType_Move)) && Is(method, TWEEN_TEXT(TweenMethod_To)) &&
             Has(args, TWEEN_TEXT(TweenKey_Path)))
    {
        // This branch has to come before the general vector case, which also accepts Move with To
        // and would ignore the path.
        BuildPath(self);
        apply = kApplyPath;
    }
    else if (Is(type, TWEEN_TEXT(TweenType_Audio)))
    {
        if (!Is(method, TWEEN_TEXT(TweenMethod_To)))
            return;
        self->BuildAudioValues();
        apply = kApplyAudio;
    }
    else if (Is(type, TWEEN_TEXT(TweenType_OneShot)))
    {
        // The method is not checked for this type, unlike audio above.
        self->BuildOneShotValues();
        apply = kApplyOneShot;
    }
    else if (Is(type, TWEEN_TEXT(TweenType_Look)))
    {
        if (!Is(method, TWEEN_TEXT(TweenMethod_To)))
            return;
        self->vector3Values = NewV3s(3);
        const V3 start = Euler(TransformOf(self), self->useLocal);
        S3(self, 0) = start;
        // The object is turned and turned back inside this call, so generation leaves it facing as
        // before.
        V3 end = FaceAndRead(self, start);
        if (Has(args, TWEEN_TEXT(TweenKey_Axis)))
        {
            // Limits the turn to one axis by taking the other two from the start. With start (0,
            // 10, 0), end (20, 90, 5) and axis y, the end becomes (0, 90, 0).
            ManagedString* axis = GetText(args, TWEEN_TEXT(TweenKey_Axis));
            if (Is(axis, TWEEN_TEXT(TweenKey_X)))
                end = Vec(end.x, start.y, start.z);
            else if (Is(axis, TWEEN_TEXT(TweenKey_Y)))
                end = Vec(start.x, end.y, start.z);
            else if (Is(axis, TWEEN_TEXT(TweenKey_Z)))
                end = Vec(start.x, start.y, end.z);
        }
        for (int axis = 0; axis < 3; ++axis)
            SetComponent(end, axis, Game::TweenDriver::AngleLerp(Component(start, axis), Component(end, axis), 1.0f));
        // Stored after the axis limit and the short-way step, so both the easing and the speed
        // rule below see the final angles.
        S3(self, 1) = end;
        SpeedRule(self, Distance(start, end));
        apply = kApplyLook;
    }
    else
    {
        apply = BuildVectorCase(self, Is(type, TWEEN_TEXT(TweenType_Move)), Is(type, TWEEN_TEXT(TweenType_Scale)),
                                Is(type, TWEEN_TEXT(TweenType_Rotate)), Is(type, TWEEN_TEXT(TweenType_Shake)),
                                Is(type, TWEEN_TEXT(TweenType_Punch)), method);
    }
    // Also stores kApplyNone when nothing matched, which replaces a step left from an earlier
    // generation.
    self->applyFunction = apply;
}

// Eases between two numbers at the tween's current progress. Since progress is read from the
// driver, all components eased during one step share the same moment. Without an ease function it
// raises a null reference.
float Game_TweenDriver_EaseValue_Single_Single(Driver* self, float start_, float end_, const ZentuMethod*)
{
    if (!self->hasEaseFunction)
        zentu::vm::ZentuExceptionRaiseNullReference();
    return Game::TweenDriver::Ease(self->easeKind, start_, end_, self->progress);
}

namespace
{

float E(Driver* self, float a, float b) { return self->EaseValue(a, b); }
// Each component is eased on its own with the same curve and progress, so the point stays on the
// straight line through a and b, even where the curve overshoots.
V3 EaseV3(Driver* self, V3 a, V3 b) { return Vec(E(self, a.x, b.x), E(self, a.y, b.y), E(self, a.z, b.z)); }
Colour EaseColour(Driver* self, Colour a, Colour b)
{
    return Colour{E(self, a.r, b.r), E(self, a.g, b.g), E(self, a.b, b.b), E(self, a.a, b.a)};
}

// With physics on, undoes the step on the transform and asks the rigid body to make the same move
// instead. preApplyValue and postApplyValue must both hold world positions taken around the step.
void HandOverPosition(Driver* self)
{
    if (!self->usePhysics)
        return;
    // Putting the transform back first means the body starts from the old place and has the whole
    // move still to make.
    TransformOf(self)->set_position(self->preApplyValue);
    GameObjectOf(self)->rigidbody()->MovePosition(self->postApplyValue);
}

void HandOverRotation(Driver* self)
{
    if (!self->usePhysics)
        return;
    // The same exchange as for positions, with world angles in the two fields; the body takes a
    // quaternion, hence the conversion below.
    SetWorldEuler(TransformOf(self), self->preApplyValue);
    zentu::gen::NotNull(GameObjectOf(self)->rigidbody())
        ->MoveRotation(Call_VornaEngine_Quaternion_Euler_VornaEngine_Vector3(self->postApplyValue));
}

void SetDriverRotation(Driver* self, V3 euler)
{
    const VornaEngine::Quaternion rotation = Call_VornaEngine_Quaternion_Euler_VornaEngine_Vector3(euler);
    if (self->useLocal)
        TransformOf(self)->set_localRotation(rotation);
    else
        TransformOf(self)->set_rotation(rotation);
}

// A random offset within ±(1 − p) × amount per component, drawn x, y, z.
V3 ShakeOffset(Driver* self)
{
    // The range shrinks as the tween advances: an amount of 2 at progress 0.25 gives ±1.5, and at
    // progress 1 the offset is zero, so a shake ends at its start value.
    const float k = 1.0f - self->progress;
    const V3 amount = S3(self, 1);
    // The draws are separate statements because C++ does not fix the order in which function
    // arguments are evaluated; folded into the Vec call, the random sequence could be spread over
    // the axes differently.
    const float x = Call_VornaEngine_Random_Range_Single_Single(-(k * amount.x), k * amount.x);
    const float y = Call_VornaEngine_Random_Range_Single_Single(-(k * amount.y), k * amount.y);
    const float z = Call_VornaEngine_Random_Range_Single_Single(-(k * amount.z), k * amount.z);
    return Vec(x, y, z);
}

V3 PunchValue(Driver* self)
{
    const V3 amount = S3(self, 1);
    V3 value = Vec(0, 0, 0);
    // An axis with no amount skips the curve and remains exactly 0.
    for (int axis = 0; axis < 3; ++axis)
        if (Component(amount, axis) != 0.0f)
            SetComponent(value, axis, Game::TweenDriver::PunchCurve(Component(amount, axis), self->progress));
    return value;
}

// Move relative and punch position: translate by the change since the previous step, with the heading of
// generation while a look target is set.
void TranslateStep(Driver* self, V3 current)
{
    Transform* own = TransformOf(self);
    // Taken before anything changes, as HandOverPosition returns the transform to it.
    self->preApplyValue = WorldPosition(own);
    const bool facing = Has(self->args, TWEEN_TEXT(TweenKey_LookAt));
    V3 heading = Vec(0, 0, 0);
    if (facing)
    {
        // A translation along the object's own axes depends on its rotation. A look target may
        // have turned the object since generation, so the original heading is put back for the
        // move and the present one restored afterwards.
        heading = WorldEuler(own);
        SetWorldEuler(own, S3(self, 4));
    }
    S3(self, 2) = current;
    // Moves by a difference, so motion from elsewhere between steps is kept. If x was 0.4 after
    // the last step and is 1.0 now, the object moves by 0.6.
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(
        own, Sub(S3(self, 2), S3(self, 3)), self->space);
    // Must follow the translation; updated any earlier, the difference would be zero and the
    // object would stand still.
    S3(self, 3) = S3(self, 2);
    if (facing)
        SetWorldEuler(own, heading);
    self->postApplyValue = WorldPosition(own);
    HandOverPosition(self);
}

// The rotating counterpart of TranslateStep: turns by the change since the previous step in the
// tween's space, then records the value in slot 3 for the next one. For a punch `current` is an
// offset from rest, for By and Add it is an angle, and the difference works for both.
void RotateStep(Driver* self, V3 current)
{
    Transform* own = TransformOf(self);
    self->preApplyValue = WorldEuler(own);
    S3(self, 2) = current;
    own->Rotate(Sub(S3(self, 2), S3(self, 3)), self->space);
    S3(self, 3) = S3(self, 2);
    self->postApplyValue = WorldEuler(own);
    HandOverRotation(self);
}

} // namespace

// Performs one step for the current progress with the step chosen at generation, so the value
// arrays must match applyFunction. Value tweens leave their result in the args; the others write
// to the object, and those that move or turn it, apart from look tweens, also record the world
// pose before and after for the rigid body.
void Game_TweenDriver_ApplyValues(Driver* self, const ZentuMethod*)
{
    Table* args = self->args;
    Transform* own = TransformOf(self);
    // An exact comparison: the final snap to the end value happens only when progress is exactly
    // 1, and a value just below it gets the eased result.
    const bool atEnd = self->progress == 1.0f;
    ManagedString* paramsKey = TWEEN_TEXT(TweenKey_UpdateCallbackParams);
    switch (self->applyFunction)
    {
    case kApplyFloat:
    {
        float* v = Elements<float>(self->floatValues);
        v[2] = E(self, v[0], v[1]);
        Put(args, paramsKey, BoxFloat(v[2]));
        // Replaces the eased value with the stored end, so that the last result is exact even if
        // the curve does not land on it.
        if (atEnd)
            Put(args, paramsKey, BoxFloat(v[1]));
        break;
    }
    case kApplyVector2:
    {
        // Same pattern as the float case: ease into slot 2, publish it in the args, then publish
        // the end itself on the last step.
        V2* v = Elements<V2>(self->vector2Values);
        v[2] = V2{E(self, v[0].x, v[1].x), E(self, v[0].y, v[1].y)};
        Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Vector2, v[2]));
        if (atEnd)
            Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Vector2, v[1]));
        break;
    }
    case kApplyVector3:
        S3(self, 2) = EaseV3(self, S3(self, 0), S3(self, 1));
        Put(args, paramsKey, BoxV3(S3(self, 2)));
        if (atEnd)
            Put(args, paramsKey, BoxV3(S3(self, 1)));
        break;
    case kApplyColorValue:
    {
        Colour* c = Elements<Colour>(self->colorValues);
        c[2] = EaseColour(self, c[0], c[1]);
        Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Color, c[2]));
        if (atEnd)
            Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Color, c[1]));
        break;
    }
    case kApplyRect:
    {
        RectValue* r = Elements<RectValue>(self->rectValues);
        // The four stored fields are eased separately, so position and size change together but
        // independently.
        r[2] = RectValue{E(self, r[0].m_XMin, r[1].m_XMin), E(self, r[0].m_YMin, r[1].m_YMin),
                         E(self, r[0].m_Width, r[1].m_Width), E(self, r[0].m_Height, r[1].m_Height)};
        Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Rect, r[2]));
        if (atEnd)
            Put(args, paramsKey, Box(zentu::gen::kType_VornaEngine_Rect, r[1]));
        break;
    }
    case kApplyColor:
    {
        // Every row eases; with no colour component on the object nothing is written.
        const int32_t rows = Length(self->colorValues) / 3;
        for (int32_t r = 0; r < rows; ++r)
        {
            Colour* c = &At<Colour>(self->colorValues, r * 3);
            c[2] = EaseColour(self, c[0], c[1]);
        }
        // The working colours go out first; on the last step a second pass writes the end colours
        // of slot 1 over them.
        WriteColourRows(self, 2);
        if (atEnd)
            WriteColourRows(self, 1);
        break;
    }
    case kApplyPath:
    {
        self->preApplyValue = WorldPosition(own);
        float t = E(self, 0.0f, 1.0f);
        // Curves that overshoot can leave the range 0 to 1, and the spline is asked only for
        // points on the path: 1.08 becomes 1 and -0.05 becomes 0.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        SetPosition(own, self->useLocal, self->pathSpline->Interpolate(t));
        if (Has(args, TWEEN_TEXT(TweenKey_OrientToPath)) && GetBool(args, TWEEN_TEXT(TweenKey_OrientToPath)))
        {
            const float ahead = FloatOr(args, TWEEN_TEXT(TweenKey_LookAhead), Statics_Game_TweenDefaults()->lookAhead);
            // Looks a little further along the path. With progress 0.9 and a look-ahead of 0.2 the
            // sum of 1.1 is capped at 1, so near the end the target is the last point.
            float later = self->progress + ahead;
            later = later < 1.0f ? later : 1.0f;
            // Calls Ease directly because EaseValue would use the current progress, not the later
            // one computed above.
            float t2 = Game::TweenDriver::Ease(zentu::gen::NotNull(self)->hasEaseFunction ? self->easeKind : -1, 0.0f,
                                               1.0f, later);
            t2 = t2 < 0.0f ? 0.0f : (t2 > 1.0f ? 1.0f : t2);
            // Only stores the point as the look target; this step does not turn the object itself.
            Put(args, TWEEN_TEXT(TweenKey_LookAt), BoxV3(self->pathSpline->Interpolate(t2)));
        }
        self->postApplyValue = WorldPosition(own);
        HandOverPosition(self);
        break;
    }
    case kApplyMoveTo:
        self->preApplyValue = WorldPosition(own);
        S3(self, 2) = EaseV3(self, S3(self, 0), S3(self, 1));
        SetPosition(own, self->useLocal, S3(self, 2));
        // The end is written before postApplyValue is read, so the rigid body is also sent to the
        // exact end.
        if (atEnd)
            SetPosition(own, self->useLocal, S3(self, 1));
        self->postApplyValue = WorldPosition(own);
        HandOverPosition(self);
        break;
    case kApplyMoveRelative:
        TranslateStep(self, EaseV3(self, S3(self, 0), S3(self, 1)));
        break;
    case kApplyScale:
        S3(self, 2) = EaseV3(self, S3(self, 0), S3(self, 1));
        // Scale has no counterpart on the rigid body, so there is no hand-over here.
        SetLocalScale(own, S3(self, 2));
        if (atEnd)
            SetLocalScale(own, S3(self, 1));
        break;
    case kApplyRotateTo:
        self->preApplyValue = WorldEuler(own);
        S3(self, 2) = EaseV3(self, S3(self, 0), S3(self, 1));
        // Eased angles are set as an absolute rotation, which overrides turning done elsewhere
        // between steps, unlike the relative case below.
        SetDriverRotation(self, S3(self, 2));
        if (atEnd)
            SetDriverRotation(self, S3(self, 1));
        self->postApplyValue = WorldEuler(own);
        HandOverRotation(self);
        break;
    case kApplyRotateRelative:
        RotateStep(self, EaseV3(self, S3(self, 0), S3(self, 1)));
        break;
    case kApplyLook:
        // Uses the angles found at generation, so a target that moves during the tween is not
        // followed.
        S3(self, 2) = EaseV3(self, S3(self, 0), S3(self, 1));
        SetDriverRotation(self, S3(self, 2));
        break;
    case kApplyShakePosition:
    {
        self->preApplyValue = WorldPosition(own);
        const bool facing = Has(args, TWEEN_TEXT(TweenKey_LookAt));
        V3 heading = Vec(0, 0, 0);
        if (facing)
        {
            heading = WorldEuler(own);
            SetWorldEuler(own, S3(self, 3));
        }
        // Returning to the start before each draw keeps the offsets from adding up, so the object
        // shakes around one place instead of drifting.
        SetPosition(own, self->useLocal, S3(self, 0));
        S3(self, 2) = ShakeOffset(self);
        SetPosition(own, self->useLocal, Add(Position(own, self->useLocal), S3(self, 2)));
        if (facing)
            SetWorldEuler(own, heading);
        self->postApplyValue = WorldPosition(own);
        HandOverPosition(self);
        break;
    }
    case kApplyShakeScale:
        // The scale is reset first for the same reason; the offset is added to the start scale,
        // not to the last shaken one.
        SetLocalScale(own, S3(self, 0));
        S3(self, 2) = ShakeOffset(self);
        SetLocalScale(own, Add(LocalScale(own), S3(self, 2)));
        break;
    case kApplyShakeRotation:
        self->preApplyValue = WorldEuler(own);
        // Reset to the starting angles, then turned by a fresh offset in the tween's space, so
        // successive offsets do not build up.
        SetWorldEuler(own, S3(self, 0));
        S3(self, 2) = ShakeOffset(self);
        own->Rotate(S3(self, 2), self->space);
        self->postApplyValue = WorldEuler(own);
        HandOverRotation(self);
        break;
    case kApplyPunchPosition:
        TranslateStep(self, PunchValue(self));
        break;
    case kApplyPunchRotation:
        RotateStep(self, PunchValue(self));
        break;
    case kApplyPunchScale:
        S3(self, 2) = PunchValue(self);
        // Adds to the start scale in slot 0 instead of the current one, so the result depends on
        // progress alone and needs no record of the previous step.
        SetLocalScale(own, Add(S3(self, 0), S3(self, 2)));
        break;
    case kApplyAudio:
        self->ApplyAudio();
        break;
    case kApplyOneShot:
        break;
    default:
        // No apply step was chosen (an unrecognised type or method): stepping fails as a call through none.
        zentu::vm::ZentuExceptionRaiseNullReference();
    }
}
