// Game.DamagePopupSpawner: the floating numbers and hit sparks over enemies. Enemies start its coroutines
// by name with an argument list; popups come from the stage director's first shared pool (the slots shared
// with the hero's own numbers) and sparks from its second, each given back after its time.
#include "scripts/game/battle/PopupSupport.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Spawner = Game::DamagePopupSpawner;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using V3 = VornaEngine::Vector3;

constexpr const char* kSpawnerMissingText = "DamagePopupSpawner: the spawner could not be created";
constexpr int32_t kCriticalFontSize = 24;
constexpr float kSpawnerPopupScale = 0.015f;

// Item k of the argument list, cast to the class it must be: a wrong type raises the runtime's cast error.
ManagedObject* ArgumentAt(System::Collections::ArrayList* args, int32_t k) { return args->get_Item(k); }
zentu::vm::ManagedClass* ClassOfType(int32_t type) { return zentu::vm::ZentuTypeFromIndex(type); }
// A boxed value of the list: one of another type raises the runtime's cast error.
template <typename T>
T UnboxedArgument(System::Collections::ArrayList* args, int32_t k, int32_t type)
{
    ManagedObject* boxed =
        zentu::gen::CastTo<ManagedObject>(zentu::gen::NotNull(ArgumentAt(args, k)), ClassOfType(type));
    return *static_cast<T*>(zentu::vm::ZentuUnbox(boxed));
}
Transform* TransformArgument(System::Collections::ArrayList* args, int32_t k)
{
    ManagedObject* item = ArgumentAt(args, k);
    return item == nullptr ? nullptr : Cast<Transform>(item);
}
V3 PointArgument(System::Collections::ArrayList* args, int32_t k)
{
    return UnboxedArgument<V3>(args, k, zentu::gen::kType_VornaEngine_Vector3);
}

// The stage director's pools, found once. The spawner is made on demand by the first hit of a battle, and
// that hit starts its popup inside the same call, before the engine has run the new component's Start: the
// popup looks the pools up itself then, so the battle's first number is shown like every other.
void FindPools(Spawner* self)
{
    if (self->stageDirector != nullptr)
        return;
    GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    if (manager == nullptr)
        return;
    self->stageDirector = Component<Game::StageDirector>(manager);
    if (self->stageDirector == nullptr)
        return;
    self->popupSlots = self->stageDirector->sharedSlotsA;
    self->sparkSlots = self->stageDirector->sharedSlotsB;
}

// The popup's steps 2 to 7: a free slot, a copy from the pool placed 1.4 above the position at z -10 under
// the parent, its label written and its depth lowered, the critical marker for size 24, the popup state.
// Returns the slot, or -1 when none was shown.
int32_t ShowPopup(Spawner* self, Transform* parent, V3 at, ManagedString* text, int32_t size)
{
    FindPools(self);
    const int32_t slot = popups::FreeSlot(self->popupSlots);
    if (slot < 0)
        return -1;
    GameObject* popup = popups::TakeInto(zentu::gen::NotNull(self->stageDirector)->sharedPoolA, self->popupSlots, slot);
    if (popup == nullptr)
        return -1;
    popup->SetActive(true);
    Transform* t = TransformOf(popup);
    t->set_localScale(V3{kSpawnerPopupScale, kSpawnerPopupScale, kSpawnerPopupScale});
    t->set_position(V3{at.x, at.y + 1.4f, -10.0f});
    t->set_parent(parent);
    Game::UILabel* label = zentu::gen::NotNull(popups::PopupLabel(popup));
    label->set_text(text);
    label->set_fontSize(size);
    // The digits a pixel tighter than the font's own advance: the popup's number is tightened for its style,
    // and a tightening of 14 (as wide as a digit of this font at the popups' sizes) folded every number into
    // one unreadable glyph.
    label->set_spacingX(-1);
    label->set_depth(10);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(roles::kLowerLabelDepthCoroutine),
                                                                AsObject(label));
    popups::ShowChild(popup, roles::kPopupCriticalChild, size == kCriticalFontSize);
    popups::PlayPopupState(popup);
    return slot;
}

// The three popup forms: the spark first (on the anchor, at the point, or none), then the popup, whose
// slot its own coroutine gives back after the second.
enum class PopupForm
{
    AtTransform,
    AtPoint,
    Plain,
};
bool PopupStep(Spawner* self, System::Collections::ArrayList* args, PopupForm form)
{
    Transform* parent = TransformArgument(args, 0);
    V3 at{};
    if (form == PopupForm::AtPoint)
    {
        at = PointArgument(args, 1);
        System::Collections::ArrayList* sparkArgs = New_System_Collections_ArrayList();
        sparkArgs->Add(AsObject(parent));
        sparkArgs->Add(ArgumentAt(args, 1));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(roles::kSparkAtPointCoroutine),
                                                                    AsObject(sparkArgs));
    }
    else
    {
        Transform* anchor = zentu::gen::NotNull(TransformArgument(args, 1));
        if (form == PopupForm::AtTransform)
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, Text(roles::kSparkOnTransformCoroutine),
                                                                        AsObject(anchor));
        at = anchor->position();
    }
    ManagedObject* textItem = ArgumentAt(args, 2);
    ManagedString* text =
        textItem == nullptr ? nullptr
                            : zentu::gen::CastTo<ManagedString>(textItem, ClassOfType(zentu::gen::kType_System_String));
    const int32_t size = UnboxedArgument<int32_t>(args, 3, zentu::gen::kType_System_Int32);
    const int32_t slot = ShowPopup(self, parent, at, text, size);
    if (slot >= 0)
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->ReturnPopup(slot));
    return false;
}

// A spark's first step: a free slot and a copy of the second pool, on the target or at the point; the
// release coroutine takes it from there. False when nothing was taken.
bool TakeSpark(Spawner* self, Transform* target, const V3* point)
{
    FindPools(self);
    const int32_t slot = popups::FreeSlot(self->sparkSlots);
    if (slot < 0)
        return false;
    GameObject* spark = popups::TakeInto(zentu::gen::NotNull(self->stageDirector)->sharedPoolB, self->sparkSlots, slot);
    if (spark == nullptr)
        return false;
    Transform* t = TransformOf(spark);
    if (point != nullptr)
    {
        t->set_parent(nullptr);
        t->set_position(*point);
    }
    else
    {
        t->set_parent(target);
        t->set_localPosition(self->sparkOffset);
    }
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, self->ReleaseSpark(slot));
    return true;
}
} // namespace

void Game_DamagePopupSpawner_ctor(Spawner* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

Spawner* Game_DamagePopupSpawner_get_Instance(const ZentuMethod*)
{
    Game_DamagePopupSpawner_StaticFields* s = Statics_Game_DamagePopupSpawner();
    if (!game::Alive(s->s_Instance))
    {
        GameObject* holder = New_VornaEngine_GameObject_String(Text(roles::kPopupSpawnerObject));
        s->s_Instance = AddComponent<Game::DamagePopupSpawner>(holder);
        if (!game::Alive(s->s_Instance))
            Log(Text(kSpawnerMissingText));
    }
    return s->s_Instance;
}

void Game_DamagePopupSpawner_Start(Spawner* self, const ZentuMethod*)
{
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->stageDirector = Component<Game::StageDirector>(manager);
    self->popupSlots = zentu::gen::NotNull(self->stageDirector)->sharedSlotsA;
    self->sparkSlots = self->stageDirector->sharedSlotsB;
}

bool Game_DamagePopupSpawner_U3CPopupAtTransformU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CPopupAtTransformU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State == 0)
        PopupStep(it->m_This, it->args, PopupForm::AtTransform);
    return zentu::gen::Finish(it);
}
bool Game_DamagePopupSpawner_U3CPopupAtPointU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CPopupAtPointU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State == 0)
        PopupStep(it->m_This, it->args, PopupForm::AtPoint);
    return zentu::gen::Finish(it);
}
bool Game_DamagePopupSpawner_U3CPlainPopupAtTransformU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CPlainPopupAtTransformU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State == 0)
        PopupStep(it->m_This, it->args, PopupForm::Plain);
    return zentu::gen::Finish(it);
}

bool Game_DamagePopupSpawner_U3CSparkAtPointU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CSparkAtPointU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const V3 point = PointArgument(it->args, 1);
    if (!TakeSpark(it->m_This, nullptr, &point))
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

bool Game_DamagePopupSpawner_U3CSparkOnTransformU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CSparkOnTransformU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    if (!TakeSpark(it->m_This, it->target, nullptr))
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

bool Game_DamagePopupSpawner_U3CReleaseSparkU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CReleaseSparkU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Spawner* self = it->m_This;
    GameObject* spark = self->sparkSlots != nullptr && it->slot < static_cast<int32_t>(self->sparkSlots->length)
                            ? At<GameObject*>(self->sparkSlots, it->slot)
                            : nullptr;
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(0.06f));
    if (game::Alive(spark))
        Call_VornaEngine_Transform_SetParent_VornaEngine_Transform_Boolean(TransformOf(spark), nullptr, true);
    ZENTU_YIELD(Wait(0.3f));
    if (game::Alive(spark))
    {
        zentu::gen::NotNull(self->stageDirector)->sharedPoolB->Return(spark);
        At<GameObject*>(self->sparkSlots, it->slot) = nullptr;
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_DamagePopupSpawner_U3CReturnPopupU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CReturnPopupU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, Wait(1.0f));
    if (it->m_State == 1)
        popups::ReturnSlot(zentu::gen::NotNull(it->m_This->stageDirector)->sharedPoolA, it->m_This->popupSlots,
                           it->slot);
    return zentu::gen::Finish(it);
}

// Depth 10, 9, ... 1, each held 0.1 s; the state is the depth set last.
bool Game_DamagePopupSpawner_U3CLowerLabelDepthU3Ec_Iterator_MoveNext(
    Game_DamagePopupSpawner_U3CLowerLabelDepthU3Ec_Iterator_t* it, const ZentuMethod*)
{
    const int32_t state = it->m_State;
    if (state < 0 || state == 1)
        return zentu::gen::Finish(it);
    const int32_t depth = state == 0 ? 10 : state - 1;
    if (game::Alive(it->label))
        it->label->set_depth(depth);
    return zentu::gen::Yield(it, depth, Wait(0.1f));
}
