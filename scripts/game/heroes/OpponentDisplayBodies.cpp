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
using Display = Game::OpponentHeroDisplay;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;

} // namespace

void Game_OpponentHeroDisplay_Start(Display* self, const ZentuMethod*)
{
    GameObject* own = self->gameObject();
    self->firstChild = FindChild(own, roles::kOpponentDisplayFirstChild);
    self->secondChild = FindChild(own, roles::kOpponentDisplaySecondChild);
    self->thirdChild = FindChild(own, roles::kOpponentDisplayThirdChild);
    self->thirdChildLabel = ComponentIfAny<Game::UILabel>(FindChild(self->thirdChild, roles::kCommonLabelChild));

    auto* prefab = IsInst_VornaEngine_GameObject(
        zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Resources_Load_String(Text(roles::kAiHeroPrefab))));
    if (prefab != nullptr)
    {
        self->opponentModel = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(prefab)));
        // The copy is a picture: it drops the prefab's opponent tag, so that nothing that looks for the
        // opponent by its tag (the pilots, the radar, the skills' props) takes the picture for it.
        if (self->opponentModel != nullptr)
            self->opponentModel->set_tag(Text(roles::kNoTagValue));
        self->opponentAnimator =
            ComponentIfAny<VornaEngine::Animator>(FindChild(self->opponentModel, roles::kBodySpriteChild));
    }

    self->bubbleTemplate = FindChild(own, roles::kSpeechBubbleChild);
    self->bubblePanel = ComponentIfAny<Game::Panel>(self->bubbleTemplate);
    self->bubbleLabel = ComponentIfAny<Game::UILabel>(FindChild(self->bubbleTemplate, roles::kCommonLabelChild));

    if (self->opponentModel != nullptr)
    {
        Transform* model = self->opponentModel->transform();
        model->set_parent(self->transform());
        model->set_localPosition(VornaEngine::Vector3{-3034.0f, -868.0f, -169.0f});
        model->set_localScale(VornaEngine::Vector3{4.0f, 4.0f, 1.0f});
        HidePlaceholderSprites(self->opponentModel);
    }
    if (self->firstChild != nullptr)
        self->firstChild->SetActive(false);
    if (self->opponentAnimator != nullptr)
        Call_VornaEngine_Animator_Play_String(self->opponentAnimator, Text(roles::kOpponentDisplayState));
}
