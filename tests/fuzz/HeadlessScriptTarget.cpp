// The headless back end's script (VORNA_HEADLESS_SCRIPT) as the player reads it at start-up: the bytes are
// the script's text. A wrong token must stop the start with the token named, never an exception or a crash.
// The verdict: the events' kinds in order (HostScriptEventKind's numbers), each with its text when it has one,
// or "refused" (the token named is checked to be one of the input's).
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Host/Backend.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzHeadlessScript(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<HostScriptEvent> events;
    std::string error;
    if (!HostParseScript(text, events, &error))
    {
        // The refusal names the token, as the start's message does.
        if (error.empty() || text.find(error) == std::string::npos)
            abort();
        return kFuzzRefused;
    }
    std::string readBack = std::to_string(events.size()) + " events";
    for (size_t i = 0; i < events.size(); ++i)
    {
        readBack += (i == 0 ? ": " : ",") + std::to_string(static_cast<int>(events[i].kind));
        if (!events[i].text.empty())
            readBack += " '" + events[i].text + "'";
    }
    return FuzzAccepted(readBack);
}

std::vector<FuzzInput> FuzzHeadlessScriptSeeds()
{
    const auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    // Kinds: 0 launch, 1 active, 6 terminate, 8 ticks, 10 touch, 17 typed text, 18 keyboard key.
    std::vector<FuzzInput> seeds = {
        {"launch-ticks-terminate", bytes("launch,active,ticks:3,terminate"), "accepted: 4 events: 0,1,8,6"},
        {"typed-text", bytes("type:a%2Cb keyboard:return"), "accepted: 2 events: 17 'a,b',18 'return'"},
        {"touches", bytes("touch:began:1:20:30 touch:ended:1:20:30:2"), "accepted: 2 events: 10,10"},
    };
    // The fifth campaign's find: "type" alone read its text from past the token's end (std::out_of_range
    // ended the player). It and the other malformed tokens are refused, naming the token.
    for (const char* bad : {"type", "type:", "type:%4", "type:%zz", "type:%00", "keyboard", "keyboard:tab", "pad",
                            "pad:1", "pad:1:lx", "pad:x:pause", "accel:1:2", "touch", "touch:began:1:2:3:x", "until",
                            "clock:adjust", "screen", "openurl", "ticks:", "wait:x"})
    {
        std::string name = std::string("crafted-script-") + bad;
        for (char& c : name)
            if (c == ':' || c == '%')
                c = '_';
        seeds.push_back({name, bytes(std::string("launch ") + bad), "refused"});
    }
    return seeds;
}
