// The launchers: each normalises the caller's table, makes its launch-time preparation, writes its type and
// method and hands the table to LaunchTween; the list forms build the table from their fixed arguments.
#include "TweenColour.h"
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// Turns a request to tween an object into a finished argument table and hands it over for launch.
// A fixed-argument form packs its values into a table and calls the table form, which turns down a
// null table or a dead object, normalises, prepares, and writes type and method just before the
// launch. The from launchers swap the ends: they read the present pose or colour, put the object
// at the start value at once and store what they read as the destination of an ordinary To tween.
// Colour launchers first pass copies of the table down to the children.
enum class Prep
{
    None,
    Snapshot, // a Transform under the launcher's key becomes position, rotation and (not for Look) scale
    MoveFrom,
    ScaleFrom,
    RotateFrom,
    PunchEase,  // Punch replaces any ease
    LinearEase, // Linear when no ease is given
};

// The entry that holds the destination of a to launcher, chosen by type text. Whatever is not
// Move, Scale or Look falls through to the rotation key, which is how Rotate is served; another
// type prepared with Snapshot would land there too unless it gets its own test.
ManagedString* SnapshotKey(ManagedString* type)
{
    if (SameText(type, TWEEN_TEXT(TweenType_Move)))
        return TWEEN_TEXT(TweenKey_Position);
    if (SameText(type, TWEEN_TEXT(TweenType_Scale)))
        return TWEEN_TEXT(TweenKey_Scale);
    if (SameText(type, TWEEN_TEXT(TweenType_Look)))
        return TWEEN_TEXT(TweenKey_LookAt);
    return TWEEN_TEXT(TweenKey_Rotation);
}

// An entry in the table wins over the shared default. It must be a boxed bool, since GetBool
// raises on another kind and on a stored null.
bool TweenLauncherUseLocal(Table* args)
{
    return BoolOr(args, TWEEN_TEXT(TweenKey_Local), Statics_Game_TweenDefaults()->useLocal);
}

// The start value of a from launcher: under the key, a Transform's pose or a Vector3 as given (any other
// value: current); without the key, current with the axis keys replacing components.
V3 FromValue(Table* args, ManagedString* key, V3 current, V3 (*pose)(Transform*))
{
    // A present key decides alone, so axis keys beside it have no effect. A stored null also
    // counts as present; it matches neither kind and gives current.
    if (Has(args, key))
    {
        ManagedObject* value = Get(args, key);
        // The pose function lets one routine serve position, scale and angles: the caller passes
        // the reader that suits the key.
        if (IsExactly(value, zentu::gen::kType_VornaEngine_Transform))
            return pose(game::Cast<Transform>(value));
        if (IsExactly(value, zentu::gen::kType_VornaEngine_Vector3))
            return Unbox<V3>(value, zentu::gen::kType_VornaEngine_Vector3);
        return current;
    }
    // Only the named axes change: with current (1, 2, 3) and a y entry of 5 the start is (1, 5,
    // 3). With no axis entry the start equals current and the object stays where it is.
    V3 start = current;
    if (Has(args, TWEEN_TEXT(TweenKey_X)))
        start.x = GetFloat(args, TWEEN_TEXT(TweenKey_X));
    if (Has(args, TWEEN_TEXT(TweenKey_Y)))
        start.y = GetFloat(args, TWEEN_TEXT(TweenKey_Y));
    if (Has(args, TWEEN_TEXT(TweenKey_Z)))
        start.z = GetFloat(args, TWEEN_TEXT(TweenKey_Z));
    return start;
}

// Puts the object at the start of its move and makes its present position the end. A path entry
// takes precedence: that branch returns before the position key is looked at.
void PrepareMoveFrom(GameObject* target, Table* args)
{
    const bool local = TweenLauncherUseLocal(args);
    Transform* t = TransformOf(target);
    // Must be read before SetPosition in either branch, because this value becomes the destination
    // and is lost once the object has moved.
    const V3 current = Position(t, local);
    if (Has(args, TWEEN_TEXT(TweenKey_Path)))
    {
        ManagedObject* value = Get(args, TWEEN_TEXT(TweenKey_Path));
        // The entry has to be exactly a one-dimensional Vector3 or Transform array; the two array
        // classes are fetched here to compare against the value's own class.
        ManagedClass* v3Array = zentu::vm::ZentuClassGetArrayClass(ClassOf(zentu::gen::kType_VornaEngine_Vector3), 1);
        ManagedClass* transformArray =
            zentu::vm::ZentuClassGetArrayClass(ClassOf(zentu::gen::kType_VornaEngine_Transform), 1);
        auto* given = reinterpret_cast<ManagedArray*>(zentu::gen::NotNull(value));
        // Runs after NotNull above, since klass is read through value. The error names Vector3 as
        // the expected kind, although a Transform array is accepted as well.
        if (value->klass != v3Array && value->klass != transformArray)
            RaiseInvalidCast(value, zentu::gen::kType_VornaEngine_Vector3);
        const int32_t n = Length(given);
        // An empty path raises the index-out-of-range error here.
        const V3 last = value->klass == v3Array ? At<V3>(given, n - 1)
                                                : WorldPosition(zentu::gen::NotNull(At<Transform*>(given, n - 1)));
        // The tween must end where the object stands now. With 3 points whose last lies elsewhere,
        // the new array has 4 elements and index 3 holds current; if the last point already
        // coincides with current, the array stays at 3, which avoids a final step of no length.
        const bool closeOnCurrent = !SamePoint(last, current);
        ManagedArray* path = NewArray(zentu::gen::kType_VornaEngine_Vector3, closeOnCurrent ? n + 1 : n);
        // Transforms are turned into fixed points here, before the object is moved, so a Transform
        // attached to the moving object is read at its old place.
        for (int32_t i = 0; i < n; ++i)
            At<V3>(path, i) = value->klass == v3Array ? At<V3>(given, i)
                                                      : WorldPosition(zentu::gen::NotNull(At<Transform*>(given, i)));
        if (closeOnCurrent)
            At<V3>(path, n) = current;
        // Element 0 exists at this point, because an empty path has already raised above.
        SetPosition(t, local, At<V3>(path, 0));
        // Replaces the caller's entry, so a Transform array leaves here as a Vector3 array.
        Put(args, TWEEN_TEXT(TweenKey_Path), Obj(path));
        return;
    }
    // FromValue reads the position entry, so this line has to come before the Put that overwrites
    // the same entry with the destination.
    SetPosition(t, local, FromValue(args, TWEEN_TEXT(TweenKey_Position), current, WorldPosition));
    Put(args, TWEEN_TEXT(TweenKey_Position), BoxV3(current));
}

// Applies one launcher's preparation to the normalised table and, for the from cases, to the
// object itself. The pose change is immediate, so the object already stands at its start value
// when LaunchTween is called.
void Prepare(GameObject* target, Table* args, ManagedString* type, Prep prep)
{
    Transform* t = TransformOf(target);
    switch (prep)
    {
    case Prep::Snapshot:
    {
        // A missing entry reads as null, which IsExactly turns down, so a table with a plain
        // Vector3 or without the key passes through unchanged.
        ManagedObject* value = Get(args, SnapshotKey(type));
        if (IsExactly(value, zentu::gen::kType_VornaEngine_Transform))
        {
            // The source is held in a local because the Puts below may overwrite the entry it came
            // from: for Move the first one replaces the Transform under the position key.
            auto* source = game::Cast<Transform>(value);
            Put(args, TWEEN_TEXT(TweenKey_Position), BoxV3(WorldPosition(source)));
            Put(args, TWEEN_TEXT(TweenKey_Rotation), BoxV3(WorldEuler(source)));
            // Look is left without a scale entry, so turning towards an object does not bring in
            // that object's scale.
            if (!SameText(type, TWEEN_TEXT(TweenType_Look)))
                Put(args, TWEEN_TEXT(TweenKey_Scale), BoxV3(LocalScale(source)));
        }
        break;
    }
    case Prep::MoveFrom:
        PrepareMoveFrom(target, args);
        break;
    case Prep::ScaleFrom:
    {
        // Read, apply, then store, in that order. An object at scale (1, 1, 1) with an x entry of
        // 0 is set to (0, 1, 1) at once, and the table then asks for (1, 1, 1).
        const V3 current = LocalScale(t);
        SetLocalScale(t, FromValue(args, TWEEN_TEXT(TweenKey_Scale), current, LocalScale));
        Put(args, TWEEN_TEXT(TweenKey_Scale), BoxV3(current));
        break;
    }
    case Prep::RotateFrom:
    {
        // One flag serves both the read and the write, so the angles stored as destination are in
        // the same space as the angles being set.
        const bool local = TweenLauncherUseLocal(args);
        const V3 current = Euler(t, local);
        SetEuler(t, local, FromValue(args, TWEEN_TEXT(TweenKey_Rotation), current, WorldEuler));
        Put(args, TWEEN_TEXT(TweenKey_Rotation), BoxV3(current));
        break;
    }
    case Prep::PunchEase:
        // Written without a test, so an ease given by the caller is lost for punches.
        Put(args, TWEEN_TEXT(TweenKey_Ease), Box<int32_t>(zentu::gen::kType_Game_EaseKind, 32));
        break;
    case Prep::LinearEase:
        // Only fills a gap: an ease entry already in the table is kept, even when its value is
        // null.
        if (!Has(args, TWEEN_TEXT(TweenKey_Ease)))
            Put(args, TWEEN_TEXT(TweenKey_Ease), Box<int32_t>(zentu::gen::kType_Game_EaseKind, 21));
        break;
    case Prep::None:
        break;
    }
}

// The common path of the launchers made by the macro. A null table or a dead object ends the call
// silently, before the table is normalised or a pose is touched.
void Launch(GameObject* target, Table* given, ManagedString* type, ManagedString* method, Prep prep)
{
    if (given == nullptr || !Alive(target))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(given);
    Prepare(target, args, type, prep);
    // Type and method replace whatever the caller put under these keys, so a table cannot turn one
    // launcher into another.
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(type));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(method));
    Game::TweenDriver::LaunchTween(target, args);
}

// The list form's table: key, value, then time under its key.
Table* ListArgs(ManagedString* key, ManagedObject* value, float time)
{
    // Keys and values alternate, so the order of the four elements matters. The value arrives
    // boxed, and its kind must be the one that readers of the key unbox, as those reads do not
    // convert.
    ManagedArray* list = NewArray(zentu::gen::kType_System_Object, 4);
    At<ManagedObject*>(list, 0) = Obj(key);
    At<ManagedObject*>(list, 1) = value;
    At<ManagedObject*>(list, 2) = Obj(TWEEN_TEXT(TweenKey_Time));
    At<ManagedObject*>(list, 3) = BoxFloat(time);
    return Game::TweenDriver::MakeTweenArgs(list);
}

// Children of colour tweens: each direct child gets a clone of the table marked as a child's, launched by
// the same launcher (which recurses further down).
void ColorChildren(GameObject* target, Table* args, bool from)
{
    // Without the entry the walk goes down; only an explicit false stops it. The entry is copied
    // along with the rest of the table, so an explicit true reaches the deeper levels too.
    if (Has(args, TWEEN_TEXT(TweenKey_Children)) && !GetBool(args, TWEEN_TEXT(TweenKey_Children)))
        return;
    Transform* t = TransformOf(target);
    for (int32_t i = 0; i < t->childCount(); ++i)
    {
        // A fresh copy per child keeps the marker out of the parent's table, which is launched
        // afterwards, and keeps one child's changes away from its siblings. The copy is shallow:
        // the values themselves are shared.
        auto* clone = Cast<Table>(args->Clone());
        Put(clone, TWEEN_TEXT(TweenKey_ChildMarker), BoxBool(true));
        GameObject* child = t->GetChild(i)->gameObject();
        // The direction has to be passed on, because for a from tween each child must read its own
        // present colour as its destination.
        if (from)
            Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(child, clone);
        else
            Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(child, clone);
    }
}

} // namespace

// Defines the table form and the Vector3 form of one launcher. The second calls the first, so both
// go through the same checks in Launch. ListKey must be the key that the preparation reads:
// MoveFrom looks under Position, so a value packed under another key would not become the start.
#define TWEEN_LAUNCHER(Name, Type, Method, Preparation, ListKey)                                                       \
    void Game_TweenDriver_##Name##_VornaEngine_GameObject_System_Collections_Hashtable(                                \
        GameObject* target_, Table* args_, const ZentuMethod*)                                                         \
    {                                                                                                                  \
        Launch(target_, args_, TWEEN_TEXT(TweenType_##Type), TWEEN_TEXT(TweenMethod_##Method), Prep::Preparation);     \
    }                                                                                                                  \
    void Game_TweenDriver_##Name##_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 value_,   \
                                                                                     float time_, const ZentuMethod*)  \
    {                                                                                                                  \
        Call_Game_TweenDriver_##Name##_VornaEngine_GameObject_System_Collections_Hashtable(                            \
            target_, ListArgs(TWEEN_TEXT(TweenKey_##ListKey), BoxV3(value_), time_));                                  \
    }

// The From rows use method To, since their preparation has already swapped start and destination.
// The rows with Snapshot leave the Vector3 form's value alone, as only a Transform is replaced. To
// add a launcher, its type, method and key texts must exist under the matching literal names.
TWEEN_LAUNCHER(MoveTo, Move, To, Snapshot, Position)
TWEEN_LAUNCHER(MoveFrom, Move, To, MoveFrom, Position)
TWEEN_LAUNCHER(MoveAdd, Move, Add, None, Amount)
TWEEN_LAUNCHER(MoveBy, Move, By, None, Amount)
TWEEN_LAUNCHER(ScaleTo, Scale, To, Snapshot, Scale)
TWEEN_LAUNCHER(ScaleFrom, Scale, To, ScaleFrom, Scale)
TWEEN_LAUNCHER(ScaleAdd, Scale, Add, None, Amount)
TWEEN_LAUNCHER(ScaleBy, Scale, By, None, Amount)
TWEEN_LAUNCHER(RotateTo, Rotate, To, Snapshot, Rotation)
TWEEN_LAUNCHER(RotateFrom, Rotate, To, RotateFrom, Rotation)
TWEEN_LAUNCHER(RotateAdd, Rotate, Add, None, Amount)
TWEEN_LAUNCHER(RotateBy, Rotate, By, None, Amount)
TWEEN_LAUNCHER(LookTo, Look, To, Snapshot, LookAt)
TWEEN_LAUNCHER(ShakePosition, Shake, Position, None, Amount)
TWEEN_LAUNCHER(ShakeScale, Shake, Scale, None, Amount)
TWEEN_LAUNCHER(ShakeRotation, Shake, Rotation, None, Amount)
TWEEN_LAUNCHER(PunchPosition, Punch, Position, PunchEase, Amount)
TWEEN_LAUNCHER(PunchRotation, Punch, Rotation, PunchEase, Amount)
TWEEN_LAUNCHER(PunchScale, Punch, Scale, PunchEase, Amount)

void Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                  const ZentuMethod*)
{
    if (args_ == nullptr || !Alive(target_))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(args_);
    // Done before this object's own ease, type and method are written, so the children's copies
    // hold the normalised entries and each child fills in the rest for itself.
    ColorChildren(target_, args, false);
    Prepare(target_, args, TWEEN_TEXT(TweenType_Color), Prep::LinearEase);
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_Color)));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(TWEEN_TEXT(TweenMethod_To)));
    Game::TweenDriver::LaunchTween(target_, args);
}

void Game_TweenDriver_ColorTo_VornaEngine_GameObject_VornaEngine_Color_Single(GameObject* target_, Colour color_,
                                                                              float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ListArgs(TWEEN_TEXT(TweenKey_Color), Box(zentu::gen::kType_VornaEngine_Color, color_), time_));
}

void Game_TweenDriver_FadeTo_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                 const ZentuMethod*)
{
    // The table goes on unchanged; a fade differs from a colour tween only in the entries it
    // carries. Null and dead targets are turned down by ColorTo.
    Call_Game_TweenDriver_ColorTo_VornaEngine_GameObject_System_Collections_Hashtable(target_, args_);
}

void Game_TweenDriver_FadeTo_VornaEngine_GameObject_Single_Single(GameObject* target_, float alpha_, float time_,
                                                                  const ZentuMethod*)
{
    Call_Game_TweenDriver_FadeTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ListArgs(TWEEN_TEXT(TweenKey_Alpha), BoxFloat(alpha_), time_));
}

void Game_TweenDriver_AnimateValue_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_,
                                                                                       Table* args_, const ZentuMethod*)
{
    if (args_ == nullptr || !Alive(target_))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(args_);
    // Only the presence of the three entries is tested, and a failure is logged and ends the call
    // with nothing launched.
    if (!Has(args, TWEEN_TEXT(TweenKey_UpdateCallback)) || !Has(args, TWEEN_TEXT(TweenKey_From)) ||
        !Has(args, TWEEN_TEXT(TweenKey_To)))
    {
        LogError(TWEEN_TEXT(TweenMessage_AnimateValueArguments));
        return;
    }
    ManagedObject* from = Get(args, TWEEN_TEXT(TweenKey_From));
    ManagedString* method = nullptr;
    // The kind of the start value alone picks the method; the end value is not compared with it
    // here. Kinds must match exactly: a boxed float 1 selects Float, while a boxed integer 1 or a
    // null reaches the error branch.
    if (IsExactly(from, zentu::gen::kType_VornaEngine_Vector2))
        method = TWEEN_TEXT(TweenMethod_Vector2);
    else if (IsExactly(from, zentu::gen::kType_VornaEngine_Vector3))
        method = TWEEN_TEXT(TweenMethod_Vector3);
    else if (IsExactly(from, zentu::gen::kType_VornaEngine_Rect))
        method = TWEEN_TEXT(TweenMethod_Rect);
    else if (IsExactly(from, zentu::gen::kType_System_Single))
        method = TWEEN_TEXT(TweenMethod_Float);
    else if (IsExactly(from, zentu::gen::kType_VornaEngine_Color))
        method = TWEEN_TEXT(TweenMethod_Color);
    else
    {
        LogError(TWEEN_TEXT(TweenMessage_AnimateValueType));
        return;
    }
    Prepare(target_, args, TWEEN_TEXT(TweenType_Value), Prep::LinearEase);
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_Value)));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(method));
    Game::TweenDriver::LaunchTween(target_, args);
}

void Game_TweenDriver_Prewarm_VornaEngine_GameObject(GameObject* target_, const ZentuMethod*)
{
    // A move by nothing in no time, sent through the normal launch path.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_VornaEngine_Vector3_Single(target_, Vec(0, 0, 0), 0.0f);
}

void Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    if (args_ == nullptr || !Alive(target_))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(args_);
    // Must come before the entries below are removed and the colour is overwritten. The children
    // need the caller's start values, not this object's present colour.
    ColorChildren(target_, args, true);
    // The current colour of the first colour holder the object has ((0, 0, 0, 0) with none), which the
    // start colour replaces at once.
    const ColourTarget holder = FindColourTarget(target_);
    const Colour current = ReadMainColour(holder);
    Colour start = current;
    // A whole colour takes precedence over the single channels. It must be a boxed Color, as Unbox
    // raises on a null or another kind.
    if (Has(args, TWEEN_TEXT(TweenKey_Color)))
        start = Unbox<Colour>(Get(args, TWEEN_TEXT(TweenKey_Color)), zentu::gen::kType_VornaEngine_Color);
    else
    {
        // Channels without an entry keep their present value.
        start.r = FloatOr(args, TWEEN_TEXT(TweenKey_Red), start.r);
        start.g = FloatOr(args, TWEEN_TEXT(TweenKey_Green), start.g);
        start.b = FloatOr(args, TWEEN_TEXT(TweenKey_Blue), start.b);
        start.a = FloatOr(args, TWEEN_TEXT(TweenKey_AlphaChannel), start.a);
    }
    // Overrides the alpha chosen above, whether it came from the colour or the channel entry, and
    // the amount key is asked before the alpha key. The entry is taken out once read because it
    // describes the start, while the table launched below describes the destination.
    if (Has(args, TWEEN_TEXT(TweenKey_Amount)))
    {
        start.a = GetFloat(args, TWEEN_TEXT(TweenKey_Amount));
        args->Remove(Obj(TWEEN_TEXT(TweenKey_Amount)));
    }
    else if (Has(args, TWEEN_TEXT(TweenKey_Alpha)))
    {
        start.a = GetFloat(args, TWEEN_TEXT(TweenKey_Alpha));
        args->Remove(Obj(TWEEN_TEXT(TweenKey_Alpha)));
    }
    // The swap of ends: an object at (1, 1, 1, 1) given alpha 0 turns to (1, 1, 1, 0) now, and the
    // table asks for (1, 1, 1, 1).
    WriteMainColour(holder, start);
    Put(args, TWEEN_TEXT(TweenKey_Color), Box(zentu::gen::kType_VornaEngine_Color, current));
    Prepare(target_, args, TWEEN_TEXT(TweenType_Color), Prep::LinearEase);
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_Color)));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(TWEEN_TEXT(TweenMethod_To)));
    Game::TweenDriver::LaunchTween(target_, args);
}

void Game_TweenDriver_ColorFrom_VornaEngine_GameObject_VornaEngine_Color_Single(GameObject* target_, Colour color_,
                                                                                float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ListArgs(TWEEN_TEXT(TweenKey_Color), Box(zentu::gen::kType_VornaEngine_Color, color_), time_));
}

void Game_TweenDriver_FadeFrom_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                   const ZentuMethod*)
{
    Call_Game_TweenDriver_ColorFrom_VornaEngine_GameObject_System_Collections_Hashtable(target_, args_);
}

void Game_TweenDriver_FadeFrom_VornaEngine_GameObject_Single_Single(GameObject* target_, float alpha_, float time_,
                                                                    const ZentuMethod*)
{
    Call_Game_TweenDriver_FadeFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ListArgs(TWEEN_TEXT(TweenKey_Alpha), BoxFloat(alpha_), time_));
}

void Game_TweenDriver_LookFrom_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                   const ZentuMethod*)
{
    if (args_ == nullptr || !Alive(target_))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(args_);
    // With nothing to look at there is no start pose, so the call ends without a message and
    // without a tween.
    if (!Has(args, TWEEN_TEXT(TweenKey_LookAt)))
        return;
    Transform* t = TransformOf(target_);
    // Read before LookAt turns the object; these angles are both the destination and the source of
    // the axes restored below.
    const V3 starting = WorldEuler(t);
    const V3 up =
        Has(args, TWEEN_TEXT(TweenKey_Up)) ? GetV3(args, TWEEN_TEXT(TweenKey_Up)) : Statics_Game_TweenDefaults()->up;
    ManagedObject* look = Get(args, TWEEN_TEXT(TweenKey_LookAt));
    // A value of neither kind leaves the object unturned, yet the tween is still launched.
    if (IsExactly(look, zentu::gen::kType_VornaEngine_Transform))
        Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(t, game::Cast<Transform>(look), up);
    else if (IsExactly(look, zentu::gen::kType_VornaEngine_Vector3))
        Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(
            t, Unbox<V3>(look, zentu::gen::kType_VornaEngine_Vector3), up);
    if (Has(args, TWEEN_TEXT(TweenKey_Axis)))
    {
        // Keep the turn to the named axis.
        V3 facing = WorldEuler(t);
        ManagedString* axis = GetText(args, TWEEN_TEXT(TweenKey_Axis));
        // From (10, 20, 30), a look that gives (5, 90, 0) with axis y ends at (10, 90, 30). A null
        // or unknown axis text keeps all three turned angles. A value that is not a string raises
        // in GetText.
        if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_X)))
            facing = Vec(facing.x, starting.y, starting.z);
        else if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_Y)))
            facing = Vec(starting.x, facing.y, starting.z);
        else if (axis != nullptr && SameText(axis, TWEEN_TEXT(TweenKey_Z)))
            facing = Vec(starting.x, starting.y, facing.z);
        SetWorldEuler(t, facing);
    }
    // The object now faces the target, so the way back is an ordinary rotation to the saved world
    // angles, launched with type Rotate.
    Put(args, TWEEN_TEXT(TweenKey_Rotation), BoxV3(starting));
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_Rotate)));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(TWEEN_TEXT(TweenMethod_To)));
    Game::TweenDriver::LaunchTween(target_, args);
}

void Game_TweenDriver_LookFrom_VornaEngine_GameObject_VornaEngine_Vector3_Single(GameObject* target_, V3 lookTarget_,
                                                                                 float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_LookFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, ListArgs(TWEEN_TEXT(TweenKey_LookAt), BoxV3(lookTarget_), time_));
}
