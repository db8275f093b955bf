// Game.FlaggedObjectList and Game.MaterialWarmup.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

void Game_FlaggedObjectEntry_ctor(Game_FlaggedObjectEntry_t*, const ZentuMethod*) {}
void Game_FlaggedObjectList_ctor(Game_FlaggedObjectList_t*, const ZentuMethod*) {}

ManagedObject* Game_FlaggedObjectList_FlaggedObjects(Game_FlaggedObjectList_t* self, const ZentuMethod*)
{
    return Call_Game_FlaggedObjectList_Walk_Game_FlaggedObjectEntryArray(self, self->entries);
}

// m_State is the index of the next entry to look at (the array's length is the walked array's own).
bool Game_FlaggedObjectList_U3CWalkU3Ec_Iterator_MoveNext(Game_FlaggedObjectList_U3CWalkU3Ec_Iterator_t* self,
                                                          const ZentuMethod*)
{
    if (self->m_State < 0 || self->walked == nullptr)
        return zentu::gen::Finish(self);
    const int32_t length = static_cast<int32_t>(self->walked->length);
    for (int32_t i = self->m_State; i < length; ++i)
    {
        Game_FlaggedObjectEntry_t* entry = zentu::gen::NotNull(ElementsOf<Game_FlaggedObjectEntry_t*>(self->walked)[i]);
        if (entry->flag)
            return zentu::gen::Yield(self, i + 1, reinterpret_cast<ManagedObject*>(entry->target));
    }
    return zentu::gen::Finish(self);
}

void Game_FlaggedObjectList_DestroyAll(Game_FlaggedObjectList_t* self, const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    if (entries == nullptr)
        return;
    for (uint64_t i = 0; i < entries->length; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            zentu::gen::NotNull(ElementsOf<Game_FlaggedObjectEntry_t*>(entries)[i])->target);
    self->entries = nullptr;
}

void Game_MaterialWarmup_ctor(Game_MaterialWarmup_t*, const ZentuMethod*) {}

void Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(VornaEngine_GameObject_t* root_, const ZentuMethod*)
{
    ManagedArray* renderers =
        Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
            zentu::gen::NotNull(root_), TypeObjectOf(zentu::gen::kType_VornaEngine_Renderer), true, true, true, false);
    if (renderers == nullptr)
        return;
    for (uint64_t i = 0; i < renderers->length; ++i)
    {
        auto* renderer = reinterpret_cast<VornaEngine_Renderer_t*>(ElementsOf<VornaEngine_Component_t*>(renderers)[i]);
        ManagedArray* materials = Call_VornaEngine_Renderer_get_sharedMaterials(zentu::gen::NotNull(renderer));
        if (materials == nullptr)
            continue;
        for (uint64_t m = 0; m < materials->length; ++m)
            Call_VornaEngine_Material_get_mainTexture(
                zentu::gen::NotNull(ElementsOf<VornaEngine_Material_t*>(materials)[m]));
    }
}

// ---- GameState.NameMatcher ----

void Game_GameState_NameMatcher_ctor_String(Game_GameState_NameMatcher_t* self, ManagedString* text_,
                                            const ZentuMethod*)
{
    self->text = text_;
}

bool Game_GameState_NameMatcher_Matches_VornaEngine_Object(Game_GameState_NameMatcher_t* self,
                                                           VornaEngine_Object_t* candidate_, const ZentuMethod*)
{
    return SameText(Call_VornaEngine_Object_get_name(zentu::gen::NotNull(candidate_)), self->text);
}

// ---- Game.BehaviourSwitchSet ----

void Game_BehaviourSwitchSet_ctor(Game_BehaviourSwitchSet_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_BehaviourSwitchSet_SetAllEnabled_Boolean(Game_BehaviourSwitchSet_t* self, bool enabled_, const ZentuMethod*)
{
    for (zentu::vm::ManagedArray* set : {self->first, self->second})
    {
        if (set == nullptr)
            continue;
        for (uint32_t k = 0; k < set->length; ++k)
            if (auto* behaviour = game::At<VornaEngine_Behaviour_t*>(set, static_cast<int32_t>(k));
                Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(behaviour))
                Call_VornaEngine_Behaviour_set_enabled_Boolean(behaviour, enabled_);
    }
}
