// Offer-wall replies: the first byte picks the reply's kind (connect, content, balance, claim), the rest is
// the body the game's service answered with (status 200), handed to the offer-wall kit; what it made of the
// reply is its verdict. Nothing leaves the process: the kit's service address is no address.
#include <string>

#include "Platform/OfferWall/OfferWall.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzOfferWallReply(const uint8_t* data, size_t size)
{
    if (size == 0)
        return kFuzzRefused;
    OfferWallKit kit;
    OfferWallSettings settings;
    settings.server = "";
    settings.player = "P";
    settings.key = "fuzz";
    kit.Configure(settings);
    kit.TakeReply(data[0] % 4, 200, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::string events;
    OfferWallEvent event;
    while (kit.NextEvent(event))
        events += (events.empty() ? "" : ",") + std::to_string(static_cast<int>(event.kind)) + ":" + std::to_string(event.amount);
    const bool paid = events.find(std::to_string(static_cast<int>(OfferWallEventKind::EarnedCurrency)) + ":") == 0 ||
                      events.find("," + std::to_string(static_cast<int>(OfferWallEventKind::EarnedCurrency)) + ":") != std::string::npos;
    kit.Reset();
    return paid || events.find(std::to_string(static_cast<int>(OfferWallEventKind::ConnectSuccess)) + ":") == 0 ||
                   events.find(std::to_string(static_cast<int>(OfferWallEventKind::RequestSuccess)) + ":") == 0 ||
                   events.find(std::to_string(static_cast<int>(OfferWallEventKind::BalanceResponse)) + ":") == 0
               ? FuzzAccepted(events)
               : kFuzzRefused;
}

namespace
{
std::vector<uint8_t> Seed(uint8_t kind, const std::string& body)
{
    std::vector<uint8_t> bytes{kind};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
} // namespace

std::vector<FuzzInput> FuzzOfferWallReplySeeds()
{
    return {
        {"connect", Seed(0, R"({"status":"ok"})"), FuzzAccepted("1:0")},
        {"content", Seed(1, R"({"status":"ok","available":true,"kind":"video","seconds":2})"), FuzzAccepted("9:0,11:0")},
        {"content-unreadable", Seed(1, R"({"status":"ok","available":1})"), kFuzzRefused},
        {"balance-unsigned", Seed(2, R"({"status":"ok","currency":"gems","balance":"5","awards":["a"],"sig":"x"})"), kFuzzRefused},
        {"claim-unsigned", Seed(3, R"({"status":"ok","award":"award-1","currency":"gems","amount":"5","sig":"x"})"), kFuzzRefused},
        {"damaged", Seed(2, "{\"status\":\"ok\",\x00}{"), kFuzzRefused},
    };
}
