// Game.FlaggedObjectList and Game.MaterialWarmup.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

void Game_FlaggedObjectEntry_ctor(Game::FlaggedObjectEntry*, const ZentuMethod*) {}
// Leaves entries unset; the walk and DestroyAll both accept a null array as nothing to do.
void Game_FlaggedObjectList_ctor(Game::FlaggedObjectList*, const ZentuMethod*) {}

ManagedObject* Game_FlaggedObjectList_FlaggedObjects(Game::FlaggedObjectList* self, const ZentuMethod*)
{
    return self->Walk(self->entries);
}

// m_State is the index of the next entry to look at (the array's length is the walked array's own).
bool Game_FlaggedObjectList_U3CWalkU3Ec_Iterator_MoveNext(Game_FlaggedObjectList_U3CWalkU3Ec_Iterator_t* self,
                                                          const ZentuMethod*)
{
    // A negative state means the walk is over. A null array ends it too, giving an empty sequence
    // instead of an error.
    if (self->m_State < 0 || self->walked == nullptr)
        return zentu::gen::Finish(self);
    const int32_t length = static_cast<int32_t>(self->walked->length);
    // Resumes where the last call stopped. With flags false, true, false, true, the first call
    // from state 0 yields entry 1 and stores 2, the next yields entry 3 and stores 4, and the
    // third finishes.
    for (int32_t i = self->m_State; i < length; ++i)
    {
        // A null entry raises, but a flagged entry's target is handed on unchecked, so callers may
        // receive null.
        Game::FlaggedObjectEntry* entry = zentu::gen::NotNull(ElementsOf<Game::FlaggedObjectEntry*>(self->walked)[i]);
        if (entry->flag)
            return zentu::gen::Yield(self, i + 1, entry->target);
    }
    return zentu::gen::Finish(self);
}

// Destroys the targets of all entries, whether flagged or not.
void Game_FlaggedObjectList_DestroyAll(Game::FlaggedObjectList* self, const ZentuMethod*)
{
    ManagedArray* entries = self->entries;
    if (entries == nullptr)
        return;
    for (uint64_t i = 0; i < entries->length; ++i)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(
            zentu::gen::NotNull(ElementsOf<Game::FlaggedObjectEntry*>(entries)[i])->target);
    // Dropped only after the whole loop, so a repeated call returns early. A walk already under
    // way keeps its own reference to the array and is not ended by this.
    self->entries = nullptr;
}

void Game_MaterialWarmup_ctor(Game::MaterialWarmup*, const ZentuMethod*) {}

void Game_MaterialWarmup_TouchMainTextures_VornaEngine_GameObject(VornaEngine::GameObject* root_, const ZentuMethod*)
{
    ManagedArray* renderers = zentu::gen::NotNull(root_)->GetComponentsInternal(
        TypeObjectOf(zentu::gen::kType_VornaEngine_Renderer), true, true, true, false);
    if (renderers == nullptr)
        return;
    for (uint64_t i = 0; i < renderers->length; ++i)
    {
        auto* renderer = game::Cast<VornaEngine::Renderer>(ElementsOf<VornaEngine::Component*>(renderers)[i]);
        ManagedArray* materials = renderer->sharedMaterials();
        // Skips just this renderer; the remaining ones are still visited.
        if (materials == nullptr)
            continue;
        // The returned texture is discarded, as the read itself is the point. A material shared by
        // several renderers is read once for each of them.
        for (uint64_t m = 0; m < materials->length; ++m)
            ElementsOf<VornaEngine::Material*>(materials)[m]->mainTexture();
    }
}

// ---- GameState.NameMatcher ----

void Game_GameState_NameMatcher_ctor_String(Game_GameState_NameMatcher_t* self, ManagedString* text_,
                                            const ZentuMethod*)
{
    self->text = text_;
}

bool Game_GameState_NameMatcher_Matches_VornaEngine_Object(Game_GameState_NameMatcher_t* self,
                                                           VornaEngine::Object* candidate_, const ZentuMethod*)
{
    // The name is read at match time, so a renamed object is compared by its current name. The
    // candidate must not be null.
    return SameText(candidate_->name(), self->text);
}

// ---- Game.BehaviourSwitchSet ----

void Game_BehaviourSwitchSet_ctor(Game::BehaviourSwitchSet* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_BehaviourSwitchSet_SetAllEnabled_Boolean(Game::BehaviourSwitchSet* self, bool enabled_, const ZentuMethod*)
{
    // Either set may be missing without affecting the other. A behaviour listed in both is simply
    // given the same value twice.
    for (zentu::vm::ManagedArray* set : {self->first, self->second})
    {
        if (set == nullptr)
            continue;
        // Empty slots and destroyed behaviours fail the implicit test and are passed over, so the
        // sets may hold stale elements.
        for (uint32_t k = 0; k < set->length; ++k)
            if (auto* behaviour = game::At<VornaEngine::Behaviour*>(set, static_cast<int32_t>(k));
                Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(behaviour))
                behaviour->set_enabled(enabled_);
    }
}
