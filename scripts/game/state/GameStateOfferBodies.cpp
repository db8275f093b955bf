// The game state's offer and options values: plain preference integers under their own keys, 0 when never
// written.
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;

namespace game_state_offers
{

// Game data: the preference keys.
constexpr const char* kOfferWeeklyDoneKey = "offer.WeeklyDone";
// The key texts tie these values to existing saves. Changing one leaves the old number behind
// under the old key, and the property then reads 0 as if nothing had been stored.
constexpr const char* kOfferCDoneKey = "offer.CDone";
constexpr const char* kOfferDDoneKey = "offer.DDone";
constexpr const char* kOfferEDoneKey = "offer.EDone";
constexpr const char* kOfferCStartedKey = "offer.CStarted";
constexpr const char* kOfferDStartedKey = "offer.DStarted";
constexpr const char* kOfferEStartedKey = "offer.EStarted";
constexpr const char* kOfferCycleSettingKey = "options.CycleSetting";
constexpr const char* kOfferLinkVisitedKey = "options.LinkVisited";

int32_t OfferPrefRead(const char* key) { return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(game::Text(key), 0); }
void OfferPrefWrite(const char* key, int32_t value) { VornaEngine::PlayerPrefs::SetInt(game::Text(key), value); }

} // namespace game_state_offers

// Each use defines a getter and setter pair with names pasted from Name: OfferCDone gives
// Game_GameState_get_OfferCDone and Game_GameState_set_OfferCDone_Int32. No static copy is kept,
// so a value written to the same key elsewhere shows up at the next get. The key argument is
// expanded outside the namespace, which is why the uses below qualify it in full.
#define GAME_STATE_OFFER_INT(Name, key)                                                                                \
    int32_t Game_GameState_get_##Name(const ZentuMethod*) { return game_state_offers::OfferPrefRead(key); }            \
    void Game_GameState_set_##Name##_Int32(int32_t value_, const ZentuMethod*)                                         \
    {                                                                                                                  \
        game_state_offers::OfferPrefWrite(key, value_);                                                                \
    }

// The property name and the key may differ: WeeklyOfferDone is stored under "offer.WeeklyDone".
// Renaming the property affects callers, not saves.
GAME_STATE_OFFER_INT(WeeklyOfferDone, game_state_offers::kOfferWeeklyDoneKey)
GAME_STATE_OFFER_INT(OfferCDone, game_state_offers::kOfferCDoneKey)
GAME_STATE_OFFER_INT(OfferDDone, game_state_offers::kOfferDDoneKey)
GAME_STATE_OFFER_INT(OfferEDone, game_state_offers::kOfferEDoneKey)
GAME_STATE_OFFER_INT(OfferCStarted, game_state_offers::kOfferCStartedKey)
GAME_STATE_OFFER_INT(OfferDStarted, game_state_offers::kOfferDStartedKey)
GAME_STATE_OFFER_INT(OfferEStarted, game_state_offers::kOfferEStartedKey)
GAME_STATE_OFFER_INT(CycleSetting, game_state_offers::kOfferCycleSettingKey)
GAME_STATE_OFFER_INT(OptionsLinkVisited, game_state_offers::kOfferLinkVisitedKey)

#undef GAME_STATE_OFFER_INT
