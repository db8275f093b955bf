// Game.OfferWallContentPanel: the offer wall's content drawn on the scene flow's overlay, shown while the kit
// shows a placement's content and closed through the kit.
#include "scripts/game/flow/FlowSupport.h"

using namespace game;
using namespace game::flow;
using zentu::vm::ZentuMethod;
using ContentPanel = Game::OfferWallContentPanel;

namespace
{

// Game data: the page's path under the scene flow's object, its labels, the video placement's name (the
// offer-wall link's preloaded one) and the page's texts by kind.
constexpr const char* kContentPagePath = "OverlayRoot/OfferWallContent";
constexpr const char* kContentTitlePath = "Title";
constexpr const char* kContentTextPath = "Text";
// A placement whose name equals this gets the video texts; the comparison is on the whole name.
constexpr const char* kVideoPlacementName = "bonus_video";
constexpr const char* kOffersTitleKey = "offerwall.page.offers_title";
constexpr const char* kOffersTextKey = "offerwall.page.offers_text";
constexpr const char* kVideoTitleKey = "offerwall.page.video_title";
constexpr const char* kVideoTextKey = "offerwall.page.video_text";

// Resolves a method token to the pointer-sized value that the handler's constructor takes as its
// method.
intptr_t ContentMethod(uint32_t token) { return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token)); }

// Binds the method to this panel, so the kit's event calls back into the same instance whose page
// was looked up.
Game::OfferWallPlacementHandler* ContentHandler(ContentPanel* self, uint32_t token)
{
    return New_Game_OfferWallPlacementHandler_Object_IntPtr(AsObject(self), ContentMethod(token));
}

// Adds or removes both handlers together. Each call builds new handler objects, so removal relies
// on a handler matching by its target and method, not by being the same object; both directions
// must therefore use the same tokens.
void ListenToKit(ContentPanel* self, bool listen)
{
    using namespace zentu::gen;
    auto* shown = ContentHandler(self, kToken_Game_OfferWallContentPanel_OnContentShown_Game_OfferWallPlacement);
    auto* dismissed =
        ContentHandler(self, kToken_Game_OfferWallContentPanel_OnContentDismissed_Game_OfferWallPlacement);
    if (listen)
    {
        Game::OfferWallSdk::add_ContentShown(shown);
        Game::OfferWallSdk::add_ContentDismissed(dismissed);
    }
    else
    {
        Game::OfferWallSdk::remove_ContentShown(shown);
        Game::OfferWallSdk::remove_ContentDismissed(dismissed);
    }
}

} // namespace

void Game_OfferWallContentPanel_ctor(ContentPanel* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The page is looked up before the handlers are added, because both event methods raise
// NullReferenceException when it is null.
void Game_OfferWallContentPanel_Start(ContentPanel* self, const ZentuMethod*)
{
    self->page = ChildAt(self, kContentPagePath);
    ListenToKit(self, true);
}

// The kit's events are static and outlive the panel, so the handlers must go with it; otherwise a
// later event would reach a destroyed panel.
void Game_OfferWallContentPanel_OnDestroy(ContentPanel* self, const ZentuMethod*) { ListenToKit(self, false); }

void Game_OfferWallContentPanel_OnContentShown_Game_OfferWallPlacement(ContentPanel* self,
                                                                       Game::OfferWallPlacement* placement_,
                                                                       const ZentuMethod*)
{
    // A null placement or one with another name falls back to the offers texts.
    const bool video = placement_ != nullptr && SameText(placement_->GetName(), Text(kVideoPlacementName));
    VornaEngine::GameObject* page = zentu::gen::NotNull(self->page);
    // Both texts are replaced while the page is still to be shown, so it does not open with those
    // of the previous placement.
    SetLabelText(LabelOn(zentu::gen::NotNull(ChildAt(page, kContentTitlePath))),
                 Localized(video ? kVideoTitleKey : kOffersTitleKey));
    SetLabelText(LabelOn(zentu::gen::NotNull(ChildAt(page, kContentTextPath))),
                 Localized(video ? kVideoTextKey : kOffersTextKey));
    SetShown(page, true);
}

// The placement is ignored: whichever content was dismissed, the one page is hidden.
void Game_OfferWallContentPanel_OnContentDismissed_Game_OfferWallPlacement(ContentPanel* self,
                                                                           Game::OfferWallPlacement*,
                                                                           const ZentuMethod*)
{
    SetShown(zentu::gen::NotNull(self->page), false);
}

// Only asks the kit to close. The page is hidden by OnContentDismissed when the kit raises its
// event, so the page and the kit's state change together.
void Game_OfferWallContentPanel_CloseOfferWallContent(ContentPanel*, const ZentuMethod*)
{
    PlayClick();
    Game::OfferWallSdk::CloseContent();
}
