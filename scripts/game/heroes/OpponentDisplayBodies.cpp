// Game.OpponentHeroDisplay: the versus opponent's hero shown inside an interface panel. At start it finds its
// children (the three it keeps, the third's label, the speech bubble template with its panel and label),
// makes a copy of the versus AI hero prefab (untagged) as a scaled child of its own object, hides the copy's
// editing aids (PlaceholderSprites.h), hides its first child and plays the display state on the copy's body.
// A missing child or prefab skips only the steps that need it.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/PlaceholderSprites.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Display = Game_OpponentHeroDisplay_t;
using GameObject = VornaEngine_GameObject_t;
using Transform = VornaEngine_Transform_t;

} // namespace

void Game_OpponentHeroDisplay_Start(Display* self, const ZentuMethod*)
{
    GameObject* own = Call_VornaEngine_Component_get_gameObject(self);
    self->firstChild = FindChild(own, roles::kOpponentDisplayFirstChild);
    self->secondChild = FindChild(own, roles::kOpponentDisplaySecondChild);
    self->thirdChild = FindChild(own, roles::kOpponentDisplayThirdChild);
    self->thirdChildLabel = ComponentIfAny<Game_UILabel_t>(FindChild(self->thirdChild, roles::kCommonLabelChild));

    auto* prefab = IsInst_VornaEngine_GameObject(
        reinterpret_cast<ManagedObject*>(Call_VornaEngine_Resources_Load_String(Text(roles::kAiHeroPrefab))));
    if (prefab != nullptr)
    {
        self->opponentModel = IsInst_VornaEngine_GameObject(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(prefab))));
        // The copy is a picture: it drops the prefab's opponent tag, so that nothing that looks for the
        // opponent by its tag (the pilots, the radar, the skills' props) takes the picture for it.
        if (self->opponentModel != nullptr)
            Call_VornaEngine_GameObject_set_tag_String(self->opponentModel, Text(roles::kNoTagValue));
        self->opponentAnimator =
            ComponentIfAny<VornaEngine_Animator_t>(FindChild(self->opponentModel, roles::kBodySpriteChild));
    }

    self->bubbleTemplate = FindChild(own, roles::kSpeechBubbleChild);
    self->bubblePanel = ComponentIfAny<Game_Panel_t>(self->bubbleTemplate);
    self->bubbleLabel = ComponentIfAny<Game_UILabel_t>(FindChild(self->bubbleTemplate, roles::kCommonLabelChild));

    if (self->opponentModel != nullptr)
    {
        Transform* model = Call_VornaEngine_GameObject_get_transform(self->opponentModel);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(model,
                                                                    Call_VornaEngine_Component_get_transform(self));
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(
            model, VornaEngine_Vector3_t{-3034.0f, -868.0f, -169.0f});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(model, VornaEngine_Vector3_t{4.0f, 4.0f, 1.0f});
        HidePlaceholderSprites(self->opponentModel);
    }
    if (self->firstChild != nullptr)
        Call_VornaEngine_GameObject_SetActive_Boolean(self->firstChild, false);
    if (self->opponentAnimator != nullptr)
        Call_VornaEngine_Animator_Play_String(self->opponentAnimator, Text(roles::kOpponentDisplayState));
}
