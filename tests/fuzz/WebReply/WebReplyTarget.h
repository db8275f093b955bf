// The web client's reply handling as a fuzz target (WebReplyTarget.cpp), run on a bound online menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Game_OnlineMenuController_t;

// "accepted: <state>" or "refused (<exception class>): <state>", where the state is the gems, the online
// code and the number of server entries after the handler ran.
std::string FuzzWebReply(Game_OnlineMenuController_t* controller, const uint8_t* data, size_t size);
