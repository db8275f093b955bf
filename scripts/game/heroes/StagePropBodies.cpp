// The battle scene's small behaviours: the fly-by group, the two texture scrollers, the bouncing drop and
// the two jump-arc movers, which share the arc computation.
#include <cmath>

#include "scripts/game/services/GameScript.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// The material's texture property the scrollers move (the engine's main texture).
constexpr const char* kScrollTextureProperty = "_MainTex";
constexpr float kFlyTime = 8.0f;
constexpr float kFlyChildStep = 0.08f;

// The arc through start and target with its apex at apexY after apexTime seconds: the gravity and launch
// speed that reach the apex, the later time the arc passes the target's height, the side speed that
// arrives there.
struct Arc
{
    // Gravity is kept as a positive number that ArcY subtracts. The rise is negative when the
    // target lies below the start.
    float apexHeight, gravity, launchSpeed, rise, flightTime, speedX;
};
// Needs an apex above the start, a target no higher than the apex and a nonzero apexTime;
// otherwise a division by zero or the root of a negative number can give results that are not
// finite. Example: start (0, 0), target (3, 0), apexY 2 and apexTime 0.25 give gravity 64, launch
// speed 16, flight time 0.5 and side speed 6.
Arc ComputeArc(float startX, float startY, float targetX, float targetY, float apexY, float apexTime)
{
    Arc a{};
    a.apexHeight = apexY - startY;
    // Falling from the apex for apexTime covers the apex height, h = g * t * t / 2, solved here
    // for g. The launch speed below is the one that gravity uses up over the same height.
    a.gravity = 2.0f * a.apexHeight / (apexTime * apexTime);
    a.launchSpeed = std::sqrt(2.0f * a.gravity * a.apexHeight);
    a.rise = targetY - startY;
    // The height equation has two roots, one on the way up and one on the way down. Adding the
    // square root picks the later one, so the mover lands on the target from above.
    a.flightTime =
        (2.0f * a.launchSpeed + std::sqrt(4.0f * a.launchSpeed * a.launchSpeed - 8.0f * a.gravity * a.rise)) /
        (2.0f * a.gravity);
    a.speedX = (targetX - startX) / a.flightTime;
    return a;
}
// Copies the result into the behaviour's own fields, so that Update only has to evaluate ArcX and
// ArcY. It is a template because the drop and both jump movers carry fields of the same names.
template <class T>
void StoreArc(T* self, const Arc& a)
{
    self->apexHeight = a.apexHeight;
    self->gravity = a.gravity;
    self->launchSpeed = a.launchSpeed;
    self->rise = a.rise;
    self->flightTime = a.flightTime;
    self->speedX = a.speedX;
}
// The position is computed from the start and the total time, not added up frame by frame. A
// change of speedX during the flight therefore shifts the whole path travelled so far.
template <class T>
float ArcX(const T* self)
{
    return self->start.x + self->speedX * self->t;
}
// With launch speed 16 and gravity 64, t = 0.25 gives 4 - 2 = 2 above the start, the apex, and t =
// 0.5 gives 8 - 8 = 0, back at the starting height.
template <class T>
float ArcY(const T* self)
{
    return self->start.y + self->launchSpeed * self->t - self->gravity * self->t * self->t / 2.0f;
}

// The cast from void* is unchecked, so the argument has to be the address of a component.
VornaEngine::Material* OwnMaterial(void* component)
{
    auto* renderer = Component<VornaEngine::Renderer>(static_cast<VornaEngine::Component*>(component));
    return renderer->material();
}
ManagedObject* TextObject(const char* text) { return zentu::gen::Upcast<ManagedObject>(Text(text)); }
// Turns a NaN coordinate into 0, so that an arc without a real solution does not put NaN into a
// transform.
float NumberOrZero(float v) { return std::isnan(v) ? 0.0f : v; }

} // namespace

// ---- FlyByGroup

void Game_FlyByGroup_ctor(Game::FlyByGroup* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->children = NewArray(zentu::gen::kType_VornaEngine_GameObject, 10);
    self->startX = -2075.0f;
    self->endX = 945.0f;
    self->startY = -442.0f;
    self->endY = 452.0f;
}

void Game_FlyByGroup_Start(Game::FlyByGroup* self, const ZentuMethod*)
{
    VornaEngine::Transform* own = TransformOf(self);
    for (int32_t i = 0; i < 10; ++i)
    {
        // The names count from 1 and the slots from 0: slot 0 gets the prefix with 1, slot 9 the
        // prefix with 10.
        const std::string name = std::string(roles::kFlyByChildPrefix) + std::to_string(i + 1);
        VornaEngine::Transform* child = own->Find(Text(name));
        At<VornaEngine::GameObject*>(self->children, i) =
            Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(child, nullptr)
                ? nullptr
                : child->gameObject();
    }
    StartCoroutineNamed(self, roles::kFlyCoroutine);
}

// States: 0 sets out; 1 + i has just shown child i; 11 has waited the pause.
bool Game_FlyByGroup_U3CFlyU3Ec_Iterator_MoveNext(Game_FlyByGroup_U3CFlyU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::FlyByGroup* self = it->m_This;
    const int32_t state = it->m_State;
    if (state == 0)
    {
        TransformOf(self)->set_localPosition(VornaEngine::Vector3{self->startX, self->startY, 0.0f});
        // Drawn again on each pass, so the gaps between the fly-bys vary.
        self->pause = Call_VornaEngine_Random_Range_Single_Single(10.0f, 24.0f);
        // Five pairs with the key in the even slot and its value in the odd one after it.
        ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 10);
        At<ManagedObject*>(pairs, 0) = TextObject(roles::kTweenXKey);
        At<ManagedObject*>(pairs, 1) = BoxFloat(self->endX);
        At<ManagedObject*>(pairs, 2) = TextObject(roles::kTweenYKey);
        At<ManagedObject*>(pairs, 3) = BoxFloat(self->endY);
        At<ManagedObject*>(pairs, 4) = TextObject(roles::kTweenLocalKey);
        At<ManagedObject*>(pairs, 5) = BoxBool(true);
        At<ManagedObject*>(pairs, 6) = TextObject(roles::kTweenEaseKey);
        At<ManagedObject*>(pairs, 7) = TextObject(roles::kShotEase);
        At<ManagedObject*>(pairs, 8) = TextObject(roles::kTweenTimeKey);
        At<ManagedObject*>(pairs, 9) = BoxFloat(kFlyTime);
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
            GameObjectOf(self), Game::TweenDriver::MakeTweenArgs(pairs));
        // All children are hidden before the first is shown, since the previous pass left them
        // visible. State 0 then runs on into the next block and shows child 0 in the same step.
        for (int32_t i = 0; i < 10; ++i)
            At<VornaEngine::GameObject*>(self->children, i)->SetActive(false);
    }
    // The state doubles as the child index: state 3 shows child 3 and yields as state 4, which
    // resumes 0.08 s later.
    if (state >= 0 && state < 10)
    {
        At<VornaEngine::GameObject*>(self->children, state)->SetActive(true);
        return zentu::gen::Yield(it, state + 1, Wait(kFlyChildStep));
    }
    if (state == 10)
        return zentu::gen::Yield(it, 11, Wait(self->pause));
    // The loop is a new coroutine of the same name, which starts again at state 0, while this
    // iterator finishes.
    if (state == 11)
        StartCoroutineNamed(self, roles::kFlyCoroutine);
    return zentu::gen::Finish(it);
}

// ---- FadingScroller and VerticalScroller

void Game_FadingScroller_ctor(Game::FadingScroller* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->alphaLimit = 0.6f;
    self->scrollSpeed = 0.06f;
}

void Game_FadingScroller_Start(Game::FadingScroller* self, const ZentuMethod*)
{
    // The material is fetched once and kept, because Update needs it in each frame.
    self->material = OwnMaterial(self);
    const VornaEngine::Vector2 offset = self->material->GetTextureOffset(Text(kScrollTextureProperty));
    self->offsetX = offset.x;
    self->offsetY = offset.y;
    // Starts fully transparent; Update raises the alpha from there.
    self->material->set_color(VornaEngine::Color{1.0f, 1.0f, 1.0f, 0.0f});
}

void Game_FadingScroller_Update(Game::FadingScroller* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    VornaEngine::Material* material = zentu::gen::NotNull(self->material);
    // The alpha grows by 0.1 a second, so from 0 the limit of 0.6 is reached in about 6 s. The
    // test comes before the addition, so the last value can pass the limit by one frame's step;
    // after that the colour is no longer written.
    if (self->alpha <= self->alphaLimit)
    {
        self->alpha += dt * 0.1f;
        material->set_color(VornaEngine::Color{1.0f, 1.0f, 1.0f, self->alpha});
    }
    self->offsetX -= dt * self->scrollSpeed;
    material->SetTextureOffset(Text(kScrollTextureProperty), VornaEngine::Vector2{self->offsetX, self->offsetY});
}

void Game_VerticalScroller_ctor(Game::VerticalScroller* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->scrollSpeed = 0.06f;
}

void Game_VerticalScroller_Start(Game::VerticalScroller* self, const ZentuMethod*)
{
    self->material = OwnMaterial(self);
    const VornaEngine::Vector2 offset = self->material->GetTextureOffset(Text(kScrollTextureProperty));
    self->offsetX = offset.x;
    self->offsetY = offset.y;
}

void Game_VerticalScroller_Update(Game::VerticalScroller* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    float y = self->upward ? self->offsetY + dt * self->scrollSpeed : self->offsetY - dt * self->scrollSpeed;
    // The offset goes back to 0 after a whole texture length in either direction, which keeps it
    // between -1 and 1. At 0.06 a second that takes about 16.7 s.
    if (y >= 1.0f || y <= -1.0f)
        y = 0.0f;
    self->offsetY = y;
    zentu::gen::NotNull(self->material)
        ->SetTextureOffset(Text(kScrollTextureProperty), VornaEngine::Vector2{self->offsetX, y});
}

// ---- BouncingDrop

void Game_BouncingDrop_ctor(Game::BouncingDrop* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->hop1 = true;
}

namespace
{
// Sets the landing point and computes the arc to it. The start, apexY and apexTime have to be set
// before the call, because the arc is built from them; every hop aims at the same height of -0.7.
void DropArc(Game::BouncingDrop* self, float targetX)
{
    self->target = VornaEngine::Vector3{targetX, -0.7f, 0.0f};
    StoreArc(self,
             ComputeArc(self->start.x, self->start.y, self->target.x, self->target.y, self->apexY, self->apexTime));
}
void SampleCamera(Game::BouncingDrop* self) { self->cameraPosition = self->cameraTransform->position(); }
void MoveOnArc(Game::BouncingDrop* self)
{
    TransformOf(self)->set_localPosition(
        VornaEngine::Vector3{NumberOrZero(ArcX(self)), NumberOrZero(ArcY(self)), 0.0f});
}
} // namespace

void Game_BouncingDrop_Start(Game::BouncingDrop* self, const ZentuMethod*)
{
    VornaEngine::GameObject* camera = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
    self->cameraTransform = camera->transform();
    self->start = TransformOf(self)->localPosition();
    VornaEngine::GameObject* player = VornaEngine::GameObject::FindWithTag(Text(roles::kPlayerTag));
    const float playerX = player->transform()->localPosition().x;
    float offset;
    // The drop hops away from the player: with the player at 3 and the drop at 1 it heads for -3.
    // When the player is not to the right, an awayLeft that is already set still sends it left.
    // The second hop reads the same flag.
    if (playerX > self->start.x)
    {
        self->awayLeft = true;
        offset = -4.0f;
    }
    else
        offset = self->awayLeft ? -4.0f : 4.0f;
    self->t = 0.0f;
    self->hop1 = true;
    self->apexY = 1.2f;
    self->apexTime = 0.2f;
    DropArc(self, self->start.x + offset);
}

// One clock serves all hops, and the flags choose which one is active. With every flag off, as in
// the wait before the fly-off, the clock runs on but the drop stays where it is.
void Game_BouncingDrop_Update(Game::BouncingDrop* self, const ZentuMethod*)
{
    self->t += VornaEngine::Time::deltaTime();
    if (self->hop1)
    {
        // On the landing frame the drop is not moved, so it rests at its last point on the arc.
        // The second hop starts from that point, not from the exact target.
        if (self->t >= self->flightTime)
        {
            StartCoroutineNamed(self, roles::kSecondHopCoroutine);
            self->hop1 = false;
        }
        else
            MoveOnArc(self);
    }
    else if (self->hop2)
    {
        if (self->t >= self->flightTime)
        {
            // Cleared before the wait in the fly-off coroutine; otherwise this branch would start
            // that coroutine again in each frame.
            self->hop2 = false;
            StartCoroutineNamed(self, roles::kFlyOffCoroutine);
        }
        else
            MoveOnArc(self);
    }
    else if (self->hop3)
    {
        if (self->t >= self->flightTime)
            self->hop3 = false;
        else
        {
            MoveOnArc(self);
            SampleCamera(self);
            // Recomputed after the move from the camera's current place, so it counts from the
            // next frame on. With the start level with the camera in x and a flight of 3 s it is
            // -44 / 3, about -14.7.
            self->speedX = -(44.0f + 8.0f * (self->start.x - self->cameraPosition.x)) / self->flightTime;
        }
    }
}

bool Game_BouncingDrop_U3CSecondHopU3Ec_Iterator_MoveNext(Game_BouncingDrop_U3CSecondHopU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::BouncingDrop* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    // The clock restarts together with the new arc; with the old time the drop would begin partway
    // along it.
    self->t = 0.0f;
    self->flightTime = 0.0f;
    self->hop2 = true;
    self->apexY = 0.6f;
    self->apexTime = 0.2f;
    // Read before DropArc, which measures both the side step and the apex height from this start.
    self->start = TransformOf(self)->localPosition();
    DropArc(self, self->awayLeft ? self->start.x - 2.0f : self->start.x + 2.0f);
    return zentu::gen::Yield(it, 1, nullptr);
}

bool Game_BouncingDrop_U3CFlyOffU3Ec_Iterator_MoveNext(Game_BouncingDrop_U3CFlyOffU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    Game::BouncingDrop* self = it->m_This;
    ZENTU_ITERATOR(it);
    // The drop lies still for this second, then the fields of the last arc are replaced in one go.
    ZENTU_YIELD(Wait(1.0f));
    self->t = 0.0f;
    self->flightTime = 0.0f;
    self->hop3 = true;
    self->apexY = 10.0f;
    self->apexTime = 1.5f;
    self->start = TransformOf(self)->localPosition();
    // DropArc's argument below uses the camera's place, so it is sampled first.
    SampleCamera(self);
    DropArc(self, self->start.x - 40.0f + 8.0f * (self->start.x - self->cameraPosition.x));
    Game::TweenAlpha::Begin(GameObjectOf(self), 1.2f, 0.0f);
    // The delayed destruction ends the flight: from a height of -0.7 the arc would last about 3 s,
    // while the object goes after 2 s. The fade of 1.2 s is over before that, and so is the 0.6 s
    // wait for the message.
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(GameObjectOf(self), 2.0f);
    ZENTU_YIELD(Wait(0.6f));
    {
        VornaEngine::GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
        Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(manager), Text(roles::kDropMessage));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- PlayerJumpArc and RiderJumpArc

void Game_PlayerJumpArc_ctor(Game::PlayerJumpArc* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->apexTime = 0.26f;
}

void Game_PlayerJumpArc_Start(Game::PlayerJumpArc* self, const ZentuMethod*)
{
    auto* screen = Component<Game::BattleScreenController>(self);
    // The script sits beside the battle screen controller but moves that controller's player
    // object, not its own.
    self->movedTransform = zentu::gen::NotNull(screen)->playerObject->transform();
}

// The seconds are the time to the apex, not the whole flight, and dy is the apex height above the
// start. Landing is at groundY whatever the starting height. Needs the transform that Start
// stores; a call during a jump begins a new arc at the current position.
void Game_PlayerJumpArc_Jump_Single_Single_Single(Game::PlayerJumpArc* self, float dx_, float dy_, float seconds_,
                                                  const ZentuMethod*)
{
    self->t = 0.0f;
    self->apexTime = seconds_;
    self->start = self->movedTransform->localPosition();
    self->target = VornaEngine::Vector3{self->start.x + dx_, self->groundY, 0.0f};
    self->apexY = self->start.y + dy_;
    StoreArc(self,
             ComputeArc(self->start.x, self->start.y, self->target.x, self->target.y, self->apexY, self->apexTime));
    self->active = true;
}

void Game_PlayerJumpArc_Update(Game::PlayerJumpArc* self, const ZentuMethod*)
{
    if (!self->active)
        return;
    self->t += VornaEngine::Time::deltaTime();
    VornaEngine::Transform* moved = zentu::gen::NotNull(self->movedTransform);
    const VornaEngine::Vector3 current = moved->localPosition();
    if (self->t >= self->flightTime)
    {
        self->active = false;
        // Landing sets y to exactly groundY, which a frame past the flight time would otherwise
        // miss. The x stays at its last value, so it can be a frame's travel short of the target.
        moved->set_localPosition(VornaEngine::Vector3{current.x, self->groundY, current.z});
    }
    else
        moved->set_localPosition(VornaEngine::Vector3{ArcX(self), ArcY(self), current.z});
}

void Game_RiderJumpArc_ctor(Game::RiderJumpArc* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->apexTime = 0.26f;
}

void Game_RiderJumpArc_Start(Game::RiderJumpArc* self, const ZentuMethod*) { self->ownTransform = TransformOf(self); }

// The same jump as PlayerJumpArc's, on the object's own transform and with flat start and target
// points. From y = 2 with the ground at 0, dy 2 and 0.25 s, the rise is -2 and the flight takes
// about 0.6 s instead of 0.5 s, since the fall is longer than the climb.
void Game_RiderJumpArc_Jump_Single_Single_Single(Game::RiderJumpArc* self, float dx_, float dy_, float seconds_,
                                                 const ZentuMethod*)
{
    self->t = 0.0f;
    self->apexTime = seconds_;
    const VornaEngine::Vector3 position = self->ownTransform->localPosition();
    self->start = VornaEngine::Vector2{position.x, position.y};
    self->target = VornaEngine::Vector2{self->start.x + dx_, self->groundY};
    self->apexY = self->start.y + dy_;
    StoreArc(self,
             ComputeArc(self->start.x, self->start.y, self->target.x, self->target.y, self->apexY, self->apexTime));
    self->active = true;
}

void Game_RiderJumpArc_Update(Game::RiderJumpArc* self, const ZentuMethod*)
{
    if (!self->active)
        return;
    self->t += VornaEngine::Time::deltaTime();
    VornaEngine::Transform* own = zentu::gen::NotNull(self->ownTransform);
    const VornaEngine::Vector3 current = own->localPosition();
    // Compared before moving, so a position below the ground is not shown; z is carried over
    // because the arc has none.
    if (self->t >= self->flightTime)
    {
        self->active = false;
        own->set_localPosition(VornaEngine::Vector3{current.x, self->groundY, current.z});
    }
    else
        own->set_localPosition(VornaEngine::Vector3{ArcX(self), ArcY(self), current.z});
}

// ---- Spinner: a rotation tween adding -360 degrees about its axis in local space, repeated, at six times
// its speed setting in degrees a second.

void Game_Spinner_ctor(Game::Spinner* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 40.0f;
    self->repeat = true;
    self->axisKey = Text("z");
}

// Runs before Start, which passes the result on. The default of 40 becomes 240, so a full turn
// takes 1.5 s. The absolute value means a negative setting does not reverse the spin; the
// direction comes from the -360 in Start.
void Game_Spinner_Awake(Game::Spinner* self, const ZentuMethod*) { self->speed = std::fabs(self->speed * 6.0f); }

void Game_Spinner_Start(Game::Spinner* self, const ZentuMethod*)
{
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 10);
    // The axis name is itself the key of the first pair, so changing axisKey before Start turns
    // the object about another axis.
    At<ManagedObject*>(pairs, 0) = zentu::gen::Upcast<ManagedObject>(self->axisKey);
    At<ManagedObject*>(pairs, 1) = BoxFloat(-360.0f);
    At<ManagedObject*>(pairs, 2) = TextObject(roles::kTweenLocalKey);
    At<ManagedObject*>(pairs, 3) = BoxBool(true);
    At<ManagedObject*>(pairs, 4) = TextObject("looptype");
    At<ManagedObject*>(pairs, 5) = TextObject(self->repeat ? "Repeat" : "None");
    At<ManagedObject*>(pairs, 6) = TextObject("speed");
    At<ManagedObject*>(pairs, 7) = BoxFloat(self->speed);
    At<ManagedObject*>(pairs, 8) = TextObject(roles::kTweenEaseKey);
    At<ManagedObject*>(pairs, 9) = TextObject(roles::kShotEase);
    Call_Game_TweenDriver_RotateAdd_VornaEngine_GameObject_System_Collections_Hashtable(
        GameObjectOf(self), Game::TweenDriver::MakeTweenArgs(pairs));
}
