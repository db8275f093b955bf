// The headless back end: runs a scripted list of life-cycle events, ticks and touches.
//
// The screen is 1136 x 640 points at scale 2 unless `VORNA_HEADLESS_SCREEN=WxH@S`. `VORNA_HEADLESS_SCRIPT`'s words
// (`HostParseScript`): launch active resign background foreground memory terminate kill ticks:N until:N:PATH feed
// feed:PATH wait:S touch:PHASE:ID:X:Y[:TAPS] rotate:N screen:WxH[@S] openurl:URL accel:X:Y:Z pad:connect[:basic]
// pad:I:pause pad:I:CONTROL:VALUE type:TEXT (with %XX escapes) keyboard:return|backspace|done|cancel|escape
// clock:+S clock:adjust:+S clock:adjust:-S; without a script: launch, active, `VORNA_HEADLESS_FRAMES` ticks
// (default 120), terminate. The run
// loop is drained after every event and tick. Rules kept:
// - `kill` ends the process with SIGKILL, nothing saved; `until:N:PATH` ticks until PATH exists, at most N ticks.
// - `feed` (standard input) and `feed:PATH` read the script on while it runs, a line at a time: "headless: feed
//   open" at its start and "headless: feed line N done" after each line's events are flushed to standard output,
//   where the game's log goes too, so a process that plays the game reads what the game printed up to there and
//   then writes its next line. The run waits for each line: on the virtual clock such a session plays the same
//   every run.
// - SIGINT or SIGTERM (TerminationSignals.h) drops the rest of the script at the next event or tick and ends the
//   run as a `terminate` does, with "headless: SIGTERM: the run ends as a terminate" (or SIGINT) first.
// - `clock:+S` moves the wall clock and the uptime (the device slept), not the monotonic clock; `clock:adjust:±S`
//   moves the wall clock and the boot time (the user set the clock); both move only the virtual wall clock.
// - `VORNA_HEADLESS_CLOCK=virtual` steps the monotonic clock 1/60 s a tick and the wall clock from
//   `VORNA_HEADLESS_DATE` (default 2026-01-01T10:00:00Z, another form stops the start with "Bad headless clock:
//   ..."); the device has been up 1000 s at the start; managed `DateTime.Now` and the random seeds follow it, so a
//   scripted session draws the same numbers every run. While a network transfer is out (`HostOutsideWorkBegin`),
//   each virtual tick waits up to 50 ms for it (`HostSetOutsideWorkPoller`), so an answer is heard at the same tick
//   in every run however loaded the machine.
// - Only a run with `VORNA_HEADLESS_PNG` reads frames' pixels back. `VORNA_HEADLESS_DRAW_EVERY=N` (1 to 60) draws
//   one frame in N and every frame of the script's last six ticks (`HostFrameDrawWanted`); the frames between still
//   run the whole update in batch mode, and the frame `VORNA_SCREENSHOT` names is drawn.
// - `VORNA_HEADLESS_REPORT` prints tick and frame counts and "host: first frame presented" at the first present.
//   Every run names each address the game opens ("host: opened URL <address>", recorded, never launched) and each
//   system alert shown and closed (Alerts.h), the views a player would see.
#include <poll.h>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <time.h>

#include "Platform/Host/Application.h"
#include "Platform/Host/Backend.h"
#include "Platform/Host/BootClock.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/Frame.h"
#include "Platform/Host/Motion.h"
#include "Platform/Host/TextInput.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/Host/TerminationSignals.h"
#include "Platform/Host/View.h"
#include "Platform/NumberText/NumberText.h"

namespace
{
HostBackend* gCurrentBackend = nullptr;

// The virtual clock starts at an arbitrary positive time; only differences matter.
double gVirtualSeconds = 1000.0;
double VirtualClockNow() { return gVirtualSeconds; }

double RealSeconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

bool ParseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 100000000)
        return false;
    out = (int)value;
    return true;
}

// Whole seconds of a clock event: an optional sign, then digits, at most 10^10.
bool ParseSeconds(const std::string& text, bool sign, double& out)
{
    size_t at = 0;
    bool negative = false;
    if (sign && !text.empty() && (text[0] == '+' || text[0] == '-'))
    {
        negative = text[0] == '-';
        at = 1;
    }
    if (at == text.size() || text.size() - at > 11)
        return false;
    int64_t value = 0;
    for (; at < text.size(); ++at)
    {
        if (text[at] < '0' || text[at] > '9')
            return false;
        value = value * 10 + (text[at] - '0');
    }
    if (value > 10000000000ll)
        return false;
    out = negative ? -(double)value : (double)value;
    return true;
}

bool ParseFloat(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = CLocaleStrtod(text.c_str(), &end);
    return *end == '\0';
}

std::vector<std::string> SplitAt(const std::string& text, char separator, size_t maxParts)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < maxParts)
    {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "WxH" or "WxH@S", the whole text: sizes in points from 1, a scale above 0, bounded so a mistyped size
// cannot ask the renderer for an impossible drawable (at most 16384 pixels each way).
bool ParseScreenText(const char* text, float& width, float& height, float& scale)
{
    width = height = 0;
    scale = 1;
    CLocaleScope numbersInTheCLocale;
    int used = 0;
    if (sscanf(text, "%fx%f%n", &width, &height, &used) != 2 || used == 0)
        return false;
    if (text[used] == '@')
    {
        int more = 0;
        if (sscanf(text + used + 1, "%f%n", &scale, &more) != 1 || more == 0)
            return false;
        used += 1 + more;
    }
    return text[used] == '\0' && strchr(text, 'x') != nullptr && width >= 1 && height >= 1 && scale > 0 &&
           width * scale <= 16384 && height * scale <= 16384;
}

constexpr const char* kScreenExpected =
    "expected WxH or WxH@S: points from 1, a scale above 0, at most 16384 pixels each way";

void ApplyScreenFromEnvironment()
{
    const char* text = getenv("VORNA_HEADLESS_SCREEN");
    float width = 0, height = 0, scale = 1;
    if (text != nullptr && ParseScreenText(text, width, height, scale))
        HostScreen::Main() = HostScreen{HostRectMake(0, 0, width, height), scale};
}
}

HostBackend* HostCurrentBackend() { return gCurrentBackend; }
void HostSetCurrentBackend(HostBackend* backend) { gCurrentBackend = backend; }

bool HostParseScript(const std::string& text, std::vector<HostScriptEvent>& events, std::string* error)
{
    events.clear();
    std::string token;
    auto flush = [&]() -> bool
    {
        if (token.empty())
            return true;
        HostScriptEvent event;
        const bool onePath = token.rfind("openurl:", 0) == 0 || token.rfind("feed:", 0) == 0;
        const std::vector<std::string> parts = SplitAt(token, ':', onePath ? 2 : token.rfind("until:", 0) == 0 ? 3 : 8);
        const std::string& name = parts[0];
        bool ok = parts.size() == 1;
        if (name == "launch")
            event.kind = HostScriptEventKind::Launch;
        else if (name == "active")
            event.kind = HostScriptEventKind::BecomeActive;
        else if (name == "resign")
            event.kind = HostScriptEventKind::ResignActive;
        else if (name == "background")
            event.kind = HostScriptEventKind::EnterBackground;
        else if (name == "foreground")
            event.kind = HostScriptEventKind::EnterForeground;
        else if (name == "memory")
            event.kind = HostScriptEventKind::MemoryWarning;
        else if (name == "terminate")
            event.kind = HostScriptEventKind::Terminate;
        else if (name == "kill")
            event.kind = HostScriptEventKind::Kill;
        else if (name == "ticks")
        {
            event.kind = HostScriptEventKind::Ticks;
            ok = parts.size() == 2 && ParseInt(parts[1], event.count);
        }
        else if (name == "until")
        {
            event.kind = HostScriptEventKind::TicksUntil;
            ok = parts.size() == 3 && ParseInt(parts[1], event.count) && event.count >= 0 && !parts[2].empty();
            if (ok)
                event.text = parts[2];
        }
        else if (name == "feed")
        {
            event.kind = HostScriptEventKind::Feed;
            ok = parts.size() == 1 || (parts.size() == 2 && !parts[1].empty());
            if (ok && parts.size() == 2)
                event.text = parts[1];
        }
        else if (name == "wait")
        {
            event.kind = HostScriptEventKind::Wait;
            ok = parts.size() == 2 && ParseFloat(parts[1], event.seconds) && event.seconds >= 0.0;
        }
        else if (name == "clock")
        {
            event.kind = HostScriptEventKind::Clock;
            event.text = parts.size() == 3 ? parts[1] : "pass";
            ok = (parts.size() == 2 && !parts[1].empty() && parts[1][0] != '-' &&
                  ParseSeconds(parts[1], true, event.seconds)) ||
                 (parts.size() == 3 && parts[1] == "adjust" && ParseSeconds(parts[2], true, event.seconds));
        }
        else if (name == "openurl")
        {
            event.kind = HostScriptEventKind::OpenURL;
            ok = parts.size() == 2 && !parts[1].empty();
            if (ok)
                event.text = parts[1];
        }
        else if (name == "touch")
        {
            event.kind = HostScriptEventKind::Touch;
            static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
            int phase = -1;
            const bool tapsOk =
                parts.size() != 6 || (ParseInt(parts[5], event.touch.tapCount) && event.touch.tapCount >= 1);
            if (tapsOk && (parts.size() == 5 || parts.size() == 6))
                for (int i = 0; i < 5; ++i)
                    if (parts[1] == kPhases[i])
                        phase = i;
            double x = 0, y = 0;
            ok = phase >= 0 && ParseInt(parts[2], event.touch.identifier) && ParseFloat(parts[3], x) &&
                 ParseFloat(parts[4], y);
            event.touch.phase = (HostTouchPhase)phase;
            event.touch.location = HostPoint{(float)x, (float)y};
        }
        else if (name == "rotate")
        {
            event.kind = HostScriptEventKind::Rotate;
            ok = parts.size() == 2 && ParseInt(parts[1], event.count) && event.count >= 1 && event.count <= 4;
        }
        else if (name == "screen")
        {
            event.kind = HostScriptEventKind::Screen;
            float width = 0, height = 0, scale = 1;
            // Read as VORNA_HEADLESS_SCREEN is, so a script cannot ask for an impossible drawable.
            ok = parts.size() == 2 && ParseScreenText(parts[1].c_str(), width, height, scale);
            event.size = HostSize{width, height};
            event.scale = scale;
        }
        else if (name == "accel")
        {
            event.kind = HostScriptEventKind::Accelerate;
            ok = parts.size() == 4;
            for (size_t i = 1; ok && i < 4; ++i)
                ok = ParseFloat(parts[i], event.values[i - 1]) && event.values[i - 1] > -100 &&
                     event.values[i - 1] < 100;
        }
        else if (name == "pad")
        {
            event.kind = HostScriptEventKind::Controller;
            if (parts.size() >= 2 && parts[1] == "connect")
            {
                ok = parts.size() == 2 || (parts.size() == 3 && parts[2] == "basic");
                event.text = parts.size() == 3 ? "connect-basic" : "connect";
            }
            else if (parts.size() == 3 && parts[2] == "pause")
            {
                ok = ParseInt(parts[1], event.count);
                event.text = "pause";
            }
            else
            {
                ok = parts.size() == 4 && ParseInt(parts[1], event.count) && HostGamepadControl(parts[2]) != nullptr &&
                     ParseFloat(parts[3], event.values[0]) && event.values[0] >= -1 && event.values[0] <= 1;
                event.text = parts.size() == 4 ? parts[2] : "";
            }
        }
        else if (name == "type")
        {
            event.kind = HostScriptEventKind::TypeText;
            // "type" alone has no text: refused like "type:".
            const std::string raw = token.size() > 5 ? token.substr(5) : std::string();
            ok = !raw.empty();
            for (size_t i = 0; ok && i < raw.size(); ++i)
            {
                if (raw[i] != '%')
                {
                    event.text += raw[i];
                    continue;
                }
                ok = i + 2 < raw.size() && isxdigit((unsigned char)raw[i + 1]) && isxdigit((unsigned char)raw[i + 2]);
                const long value = ok ? strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16) : 0;
                ok = ok && value != 0;
                event.text += (char)value;
                i += 2;
            }
        }
        else if (name == "keyboard")
        {
            event.kind = HostScriptEventKind::KeyboardKey;
            ok = parts.size() == 2 && (parts[1] == "return" || parts[1] == "backspace" || parts[1] == "done" ||
                                       parts[1] == "cancel" || parts[1] == "escape");
            event.text = parts.size() == 2 ? parts[1] : "";
        }
        else
            ok = false;
        if (!ok)
        {
            if (error != nullptr)
                *error = token;
            return false;
        }
        events.push_back(event);
        token.clear();
        return true;
    };
    for (char c : text)
    {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n')
        {
            if (!flush())
                return false;
        }
        else
            token += c;
    }
    return flush();
}

HostHeadlessBackend::HostHeadlessBackend(std::vector<HostScriptEvent> script, bool virtualClock,
                                         int64_t virtualDate)
    : m_Script(std::move(script)), m_VirtualClock(virtualClock)
{
    ApplyScreenFromEnvironment();
    if (const char* path = getenv("VORNA_HEADLESS_PNG"); path != nullptr)
        m_PngPath = path;
    if (m_VirtualClock)
    {
        gVirtualSeconds = 1000.0;
        HostSetMonotonicClockSource(&VirtualClockNow);
        HostStartVirtualWallClock(virtualDate);
    }
}

HostHeadlessBackend::~HostHeadlessBackend()
{
    if (m_VirtualClock)
    {
        HostStopVirtualWallClock();
        HostSetMonotonicClockSource(nullptr);
    }
    if (gCurrentBackend == this)
        gCurrentBackend = nullptr;
}

double HostHeadlessBackend::VirtualTime() const { return m_VirtualClock ? gVirtualSeconds - 1000.0 : 0.0; }

void HostHeadlessBackend::Tick()
{
    ++m_Ticks;
    if (m_VirtualClock)
    {
        gVirtualSeconds += 1.0 / kRefreshRate;
        PaceWhileOutsideWorkPending();
    }
    HostDisplayLink::ScreenRefresh(GetMonotonicSeconds());
    HostRunLoop::Main().Drain();
}

bool HostHeadlessBackend::WantsFrameDrawn()
{
    const bool draw = m_DrawEvery <= 1 || m_DrawingEveryFrame || m_FramesAsked % m_DrawEvery == 0;
    ++m_FramesAsked;
    return draw;
}

void HostHeadlessBackend::PaceWhileOutsideWorkPending()
{
    // A reply from outside takes real time. While one is pending, the tick waits for it, polling the
    // work's owner, up to a bound: a peer that answers at once (or a connection refused) is heard at the
    // same tick on every run however loaded the machine, so what the game does with it (and every draw
    // of its random numbers after that) does not depend on the machine's speed; a peer that holds its
    // reply back sees the clock run slower than real time, so timeouts measured on the game's clock are
    // not outrun by a fast machine. Without outside work the clock runs free.
    if (HostOutsideWorkPending() <= 0)
        return;
    const double deadline = RealSeconds() + kOutsideWorkWaitSeconds;
    while (HostOutsideWorkPending() > 0)
    {
        const double left = deadline - RealSeconds();
        if (left <= 0.0)
            break;
        if (HostOutsideWorkPoller poll = HostGetOutsideWorkPoller())
            poll(std::min(left, 0.005));
        else
        {
            const double wait = std::min(left, 0.001);
            struct timespec pause{0, (long)(wait * 1e9)};
            nanosleep(&pause, nullptr);
        }
    }
}

void HostHeadlessBackend::Dispatch(HostApplication& app, const HostScriptEvent& event)
{
    switch (event.kind)
    {
    case HostScriptEventKind::Launch:
        app.SendDidFinishLaunching();
        break;
    case HostScriptEventKind::BecomeActive:
        app.SendDidBecomeActive();
        break;
    case HostScriptEventKind::ResignActive:
        app.SendWillResignActive();
        break;
    case HostScriptEventKind::EnterBackground:
        app.SendDidEnterBackground();
        break;
    case HostScriptEventKind::EnterForeground:
        app.SendWillEnterForeground();
        break;
    case HostScriptEventKind::MemoryWarning:
        app.SendDidReceiveMemoryWarning();
        break;
    case HostScriptEventKind::Terminate:
        app.SendWillTerminate();
        break;
    case HostScriptEventKind::Kill:
        fflush(stdout);
        fflush(stderr);
        raise(SIGKILL);
        break;
    case HostScriptEventKind::Ticks:
        for (int i = 0; i < event.count && !app.IsTerminated() && HostTerminationSignal() == 0; ++i)
        {
            // The script's last ticks are drawn whole, so its last frame is.
            m_DrawingEveryFrame = m_InLastTickingEvent && event.count - i <= kLastTicksDrawn;
            Tick();
        }
        m_DrawingEveryFrame = false;
        return;
    case HostScriptEventKind::TicksUntil:
    {
        // How long it runs is known only at its end: as the script's last ticks, every frame is drawn.
        m_DrawingEveryFrame = m_InLastTickingEvent;
        struct stat seen{};
        for (int i = 0; i < event.count && !app.IsTerminated() && HostTerminationSignal() == 0 &&
                        stat(event.text.c_str(), &seen) != 0;
             ++i)
            Tick();
        m_DrawingEveryFrame = false;
        return;
    }
    case HostScriptEventKind::Feed:
        RunFeed(app, event.text);
        break;
    case HostScriptEventKind::Touch:
    {
        HostTouch touch = event.touch;
        touch.timestamp = GetMonotonicSeconds();
        // The previous location is where the finger was last reported; a new finger starts where it lands.
        auto last = m_LastTouchLocations.find(touch.identifier);
        touch.previousLocation =
            last != m_LastTouchLocations.end() && touch.phase != kHostTouchBegan ? last->second : touch.location;
        if (touch.phase == kHostTouchEnded || touch.phase == kHostTouchCancelled)
            m_LastTouchLocations.erase(touch.identifier);
        else
            m_LastTouchLocations[touch.identifier] = touch.location;
        app.SendTouches(touch.phase, {touch});
        break;
    }
    case HostScriptEventKind::OpenURL:
        app.SendOpenURL(event.text, nullptr, nullptr);
        break;
    case HostScriptEventKind::Wait:
        if (m_VirtualClock)
            gVirtualSeconds += event.seconds;
        break;
    case HostScriptEventKind::Clock:
        if (event.text == "adjust")
            HostVirtualWallClockAdjust((int64_t)event.seconds);
        else
            HostVirtualWallClockPass((int64_t)event.seconds);
        break;
    case HostScriptEventKind::Rotate:
        app.SendDeviceOrientation(event.count);
        break;
    case HostScriptEventKind::Screen:
        app.SendScreenResize(event.size.width, event.size.height, event.scale);
        break;
    case HostScriptEventKind::TypeText:
        HostKeyboardInsertText(event.text);
        break;
    case HostScriptEventKind::KeyboardKey:
        if (event.text == "return")
            HostKeyboardReturn();
        else if (event.text == "backspace")
            HostKeyboardDeleteBackward();
        else if (event.text == "done")
            HostKeyboardDone();
        else if (event.text == "escape")
            HostKeyboardEscape();
        else
            HostKeyboardCancel();
        break;
    case HostScriptEventKind::Accelerate:
        HostDeliverAccelerometerSample(event.values[0], event.values[1], event.values[2]);
        break;
    case HostScriptEventKind::Controller:
        if (event.text == "connect" || event.text == "connect-basic")
            HostConnectGameController(event.text == "connect");
        else if (event.count < (int)HostGameControllers().size())
        {
            HostGameController* controller = HostGameControllers()[event.count];
            if (event.text == "pause")
                controller->PressPause();
            else
                HostGamepadControl(event.text)->Set(controller->state, (float)event.values[0]);
        }
        break;
    }
    HostRunLoop::Main().Drain();
}

void HostHeadlessBackend::RunFeed(HostApplication& app, const std::string& path)
{
    FILE* input = path.empty() ? stdin : fopen(path.c_str(), "r");
    if (input == nullptr)
    {
        fprintf(stderr, "Bad headless feed: %s cannot be read\n", path.c_str());
        return;
    }
    // Unbuffered, so that waiting on the descriptor sees every byte not yet taken: the wait for a line must also
    // see SIGINT or SIGTERM, which the handler's restarting reads would not.
    setvbuf(input, nullptr, _IONBF, 0);
    const auto lineOrSignal = [&]
    {
        pollfd waiting{fileno(input), POLLIN, 0};
        while (HostTerminationSignal() == 0)
            if (poll(&waiting, 1, 100) != 0)
                return true;
        return false;
    };
    std::vector<char> buffer(kMaxFeedLine + 1);
    long line = 0;
    printf("headless: feed open\n");
    fflush(stdout);
    while (!app.IsTerminated() && lineOrSignal() && fgets(buffer.data(), (int)buffer.size(), input) != nullptr)
    {
        ++line;
        std::string text(buffer.data());
        if (text.empty() || text.back() != '\n')
        {
            // A last line without its end is taken whole; anything longer than the buffer is not.
            if (text.size() >= kMaxFeedLine)
            {
                fprintf(stderr, "Bad headless feed line %ld: longer than %zu bytes\n", line, kMaxFeedLine);
                break;
            }
        }
        std::vector<HostScriptEvent> events;
        std::string error;
        if (!HostParseScript(text, events, &error))
        {
            fprintf(stderr, "Bad headless feed line %ld: %s\n", line, error.c_str());
            break;
        }
        const bool nested = std::any_of(events.begin(), events.end(),
                                        [](const HostScriptEvent& e) { return e.kind == HostScriptEventKind::Feed; });
        if (nested)
        {
            fprintf(stderr, "Bad headless feed line %ld: a feed inside a feed\n", line);
            break;
        }
        for (const HostScriptEvent& event : events)
        {
            if (app.IsTerminated() || HostTerminationSignal() != 0)
                break;
            Dispatch(app, event);
        }
        printf("headless: feed line %ld done\n", line);
        fflush(stdout);
    }
    if (input != stdin)
        fclose(input);
}

int HostHeadlessBackend::Run(HostApplication& app)
{
    gCurrentBackend = this;
    m_LastTickingEvent = -1;
    for (size_t i = 0; i < m_Script.size(); ++i)
        if ((m_Script[i].kind == HostScriptEventKind::Ticks || m_Script[i].kind == HostScriptEventKind::TicksUntil) &&
            m_Script[i].count > 0)
            m_LastTickingEvent = (long)i;
    for (size_t i = 0; i < m_Script.size(); ++i)
    {
        if (app.IsTerminated() || HostTerminationSignal() != 0)
            break;
        m_InLastTickingEvent = (long)i == m_LastTickingEvent;
        Dispatch(app, m_Script[i]);
    }
    m_InLastTickingEvent = false;
    // Ctrl-C or SIGTERM: the rest of the script is dropped and the run ends as its terminate would.
    if (const int signal = HostTerminationSignal(); signal != 0 && !app.IsTerminated())
    {
        fprintf(stderr, "headless: %s: the run ends as a terminate\n", HostTerminationSignalName(signal));
        Dispatch(app, HostScriptEvent{HostScriptEventKind::Terminate});
    }
    gCurrentBackend = nullptr;
    if (!m_PngPath.empty())
    {
        std::string error;
        if (!HostWriteFramePNG(HostLastPresentedFrame(), m_PngPath, &error))
            fprintf(stderr, "headless: no PNG written to %s: %s\n", m_PngPath.c_str(), error.c_str());
    }
    if (getenv("VORNA_HEADLESS_REPORT") != nullptr)
        fprintf(stderr, "headless: %ld ticks, %ld frames presented\n", m_Ticks, HostPresentedFrameCount());
    return 0;
}

bool HostHeadlessBackend::ScriptFromEnvironment(std::vector<HostScriptEvent>& events, std::string* error)
{
    if (const char* script = getenv("VORNA_HEADLESS_SCRIPT"); script != nullptr && script[0] != '\0')
    {
        if (!HostParseScript(script, events, error))
            return false;
        // A script that never launches the application would tick and terminate a game that was never started
        // (its engine uninitialised): it starts with the launch it left out.
        if (std::none_of(events.begin(), events.end(),
                         [](const HostScriptEvent& e) { return e.kind == HostScriptEventKind::Launch; }))
            events.insert(events.begin(), HostScriptEvent{HostScriptEventKind::Launch});
        if (events.empty() ||
            (events.back().kind != HostScriptEventKind::Terminate && events.back().kind != HostScriptEventKind::Kill))
            events.push_back(HostScriptEvent{HostScriptEventKind::Terminate});
        return true;
    }
    int frames = 120;
    if (const char* text = getenv("VORNA_HEADLESS_FRAMES"); text != nullptr && !ParseInt(text, frames))
    {
        if (error != nullptr)
            *error = std::string("VORNA_HEADLESS_FRAMES=") + text;
        return false;
    }
    events = {HostScriptEvent{HostScriptEventKind::Launch}, HostScriptEvent{HostScriptEventKind::BecomeActive},
              HostScriptEvent{HostScriptEventKind::Ticks, frames}, HostScriptEvent{HostScriptEventKind::Terminate}};
    return true;
}

bool HostHeadlessBackend::VirtualDateFromEnvironment(int64_t& seconds, std::string* error)
{
    seconds = kDefaultVirtualDate;
    const char* text = getenv("VORNA_HEADLESS_DATE");
    if (text == nullptr || HostParseUtcDate(text, seconds))
        return true;
    if (error != nullptr)
        *error = std::string("VORNA_HEADLESS_DATE=") + text + " (expected YYYY-MM-DDTHH:MM:SSZ)";
    return false;
}

bool HostHeadlessBackend::DrawEveryFromEnvironment(int& every, std::string* error)
{
    every = 1;
    const char* text = getenv("VORNA_HEADLESS_DRAW_EVERY");
    if (text == nullptr || text[0] == '\0')
        return true;
    if (ParseInt(text, every) && every >= 1 && every <= kMaxDrawEvery)
        return true;
    every = 1;
    if (error != nullptr)
        *error = std::string("VORNA_HEADLESS_DRAW_EVERY=") + text + " (expected 1 to " +
                 std::to_string(kMaxDrawEvery) + ")";
    return false;
}

bool HostHeadlessBackend::ScreenSettingValid(std::string* error)
{
    const char* text = getenv("VORNA_HEADLESS_SCREEN");
    float width = 0, height = 0, scale = 1;
    if (text == nullptr || text[0] == '\0' || ParseScreenText(text, width, height, scale))
        return true;
    if (error != nullptr)
        *error = std::string("VORNA_HEADLESS_SCREEN=") + text + " (" + kScreenExpected + ")";
    return false;
}

std::unique_ptr<HostBackend> HostCreateBackendFromEnvironment()
{
    const char* platform = getenv("VORNA_PLATFORM");
    if (platform == nullptr || platform[0] == '\0' || strcmp(platform, "headless") == 0)
    {
        std::vector<HostScriptEvent> script;
        std::string error;
        if (!HostHeadlessBackend::ScriptFromEnvironment(script, &error))
        {
            fprintf(stderr, "Bad headless script entry: %s\n", error.c_str());
            return nullptr;
        }
        int64_t date = 0;
        if (!HostHeadlessBackend::VirtualDateFromEnvironment(date, &error))
        {
            fprintf(stderr, "Bad headless clock: %s\n", error.c_str());
            return nullptr;
        }
        int every = 1;
        if (!HostHeadlessBackend::DrawEveryFromEnvironment(every, &error))
        {
            fprintf(stderr, "Bad headless drawing: %s\n", error.c_str());
            return nullptr;
        }
        if (!HostHeadlessBackend::ScreenSettingValid(&error))
        {
            fprintf(stderr, "Bad headless screen: %s\n", error.c_str());
            return nullptr;
        }
        const char* clock = getenv("VORNA_HEADLESS_CLOCK");
        if (clock != nullptr && clock[0] != '\0' && strcmp(clock, "virtual") != 0)
        {
            fprintf(stderr, "Unknown VORNA_HEADLESS_CLOCK '%s' (expected 'virtual', or unset for the machine's clock)\n",
                    clock);
            return nullptr;
        }
        auto backend = std::make_unique<HostHeadlessBackend>(std::move(script),
                                                             clock != nullptr && strcmp(clock, "virtual") == 0, date);
        backend->SetDrawEvery(every);
        return backend;
    }
    if (strcmp(platform, "sdl") == 0)
        return HostCreateSdlBackend();
    fprintf(stderr, "Unknown VORNA_PLATFORM '%s' (expected 'headless' or 'sdl')\n", platform);
    return nullptr;
}
