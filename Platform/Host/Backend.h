// Back ends of the host: what drives the application (scripted headless events, or an SDL window).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"

class HostApplication;
struct HostFrame;
struct HostFrameTarget;

class HostBackend
{
public:
    virtual ~HostBackend() = default;
    virtual const char* Name() const = 0;
    // Runs the application until it terminates; answers the exit status.
    virtual int Run(HostApplication& app) = 0;
    // A frame was presented (the last one is also kept by HostPresentFrame).
    virtual void PresentFrame(const HostFrame& frame) {}
    // Its own image for a frame of width x height, which a present reads the frame into (HostFrameTargetFor):
    // false (the default) takes frames through PresentFrame. An image offered must be of that size.
    virtual bool FrameTarget(int width, int height, HostFrameTarget& target) { return false; }
    // The frame was read into the image FrameTarget offered last: show it.
    virtual void PresentFrameTarget() {}
    // Whether presented frames must carry their pixels (HostFramePixelsWanted); a back end that neither shows
    // nor keeps them answers false and presents skip the read-back.
    virtual bool WantsFramePixels() const { return true; }
    // Asked once for each frame the player runs (HostFrameDrawWanted): whether it draws and presents it, or
    // only updates the game. A back end that shows every frame answers true.
    virtual bool WantsFrameDrawn() { return true; }
};

// The back end running now; null outside Run.
HostBackend* HostCurrentBackend();
void HostSetCurrentBackend(HostBackend* backend);

// From VORNA_PLATFORM: "headless" (also when unset) or "sdl". Prints a reason and answers null for
// another value or an SDL back end that cannot start.
std::unique_ptr<HostBackend> HostCreateBackendFromEnvironment();

enum class HostScriptEventKind
{
    Launch,
    BecomeActive,
    ResignActive,
    EnterBackground,
    EnterForeground,
    MemoryWarning,
    Terminate,
    // Ends the process at once with SIGKILL, as the system kills an application: nothing is saved.
    Kill,
    Ticks,
    // Ticks until a file exists (another process's signal), at most `count` of them.
    TicksUntil,
    Touch,
    OpenURL,
    Wait,
    Rotate,
    Screen,
    Accelerate,
    Controller,
    TypeText,
    KeyboardKey,
    // The virtual wall clock moves: time passes while the device sleeps (text "pass"), or the user sets the
    // device's clock (text "adjust"), by `seconds`.
    Clock,
    // Reads more of the script while it runs, a line at a time, from a file or pipe (`text`; empty: standard
    // input): another process plays the game by deciding each line from what the game printed so far.
    // Last, so that the kinds before it keep their numbers (the fuzz seeds' verdicts name them).
    Feed,
};

struct HostScriptEvent
{
    explicit HostScriptEvent(HostScriptEventKind kind = HostScriptEventKind::Launch, int count = 0)
        : kind(kind), count(count)
    {
    }
    HostScriptEventKind kind;
    // Ticks, TicksUntil: number of screen refreshes (at most); Rotate: the device's interface orientation (1..4).
    int count;
    // Screen: the new size in points and scale.
    HostSize size;
    float scale = 1.0f;
    // Wait: seconds of clock time; Clock: whole seconds the wall clock moves.
    double seconds = 0.0;
    HostTouch touch;
    // TicksUntil: the file waited for; Feed: the file read (empty: standard input); TypeText, OpenURL,
    // KeyboardKey: the text.
    std::string text;
    // Accelerate: the sample (x, y, z) in g; Controller: the control's value in values[0].
    double values[3] = {0, 0, 0};
};

// Parses a script: events separated by commas or white space.
//   launch, active, resign, background, foreground, memory, terminate, ticks:N, wait:SECONDS,
//   until:N:PATH (ticks until the file PATH exists, at most N),
//   feed or feed:PATH (the script goes on with the lines read from standard input or PATH as they come:
//   "headless: feed open" is printed on standard output, then each line's events run and "headless: feed
//   line N done" is printed; the feed ends at the
//   end of its input, at a line that does not parse or at one longer than kMaxFeedLine bytes, both reported
//   on standard error; a feed line holds no feed),
//   touch:PHASE:ID:X:Y[:TAPS] (PHASE began/moved/stationary/ended/cancelled; X, Y in points of the window),
//   rotate:N (the device turns to interface orientation N, 1..4), screen:WxH[@S] (the main screen's size in
//   points and scale changes), openurl:URL, accel:X:Y:Z (an accelerometer sample in g),
//   pad:connect[:basic] (a game controller connects: extended, or basic), pad:I:pause (controller I's pause
//   button), pad:I:CONTROL:VALUE (CONTROL lx ly rx ry dx dy up right down left l1 r1 l2 r2 y b a x; sticks
//   and pad -1..1, buttons pressed above 0.5), type:TEXT (typed on the keyboard; %XX is the byte XX, so
//   "%20" a space), keyboard:KEY (return, backspace, done, cancel),
//   clock:+SECONDS (that many seconds pass while the device sleeps: the wall clock and the uptime move, the
//   monotonic clock does not), clock:adjust:+SECONDS or clock:adjust:-SECONDS (the user sets the device's
//   clock forward or back: the wall clock and the boot time move); whole seconds, at most 10^10; the clock
//   events move only the virtual wall clock
// Answers false and the offending token in `error` on a malformed script.
bool HostParseScript(const std::string& text, std::vector<HostScriptEvent>& events, std::string* error);

// The headless back end: a fixed screen, a scripted event list, an optional virtual clock.
class HostHeadlessBackend : public HostBackend
{
public:
    // Screen refreshes per second, and the virtual clock's step per refresh.
    static constexpr double kRefreshRate = 60.0;

    // The virtual wall clock's start when VORNA_HEADLESS_DATE does not give one: 2026-01-01T10:00:00Z.
    static constexpr int64_t kDefaultVirtualDate = 1767261600;

    // With the virtual clock, the wall clock (BootClock.h) starts at `virtualDate` (seconds since 1970)
    // and advances with the virtual ticks.
    HostHeadlessBackend(std::vector<HostScriptEvent> script, bool virtualClock,
                        int64_t virtualDate = kDefaultVirtualDate);
    ~HostHeadlessBackend() override;
    const char* Name() const override { return "headless"; }
    int Run(HostApplication& app) override;
    // Only a run that writes the last frame as PNG (VORNA_HEADLESS_PNG) takes the pixels.
    bool WantsFramePixels() const override { return !m_PngPath.empty(); }
    // Every frame, unless SetDrawEvery asked for every Nth: then the first frame, every Nth after it, and
    // the script's last kLastTicksDrawn ticks (so the last presented frame, the one written as PNG, is the
    // run's last).
    bool WantsFrameDrawn() override;
    // Draw one frame in `every` (1: all); a test setting that spares the rasteriser in long scripted
    // sessions. VORNA_HEADLESS_DRAW_EVERY sets it (DrawEveryFromEnvironment).
    void SetDrawEvery(int every) { m_DrawEvery = every < 1 ? 1 : every; }

    // One event, then a drained run loop. Usable without Run (tests drive events one at a time).
    void Dispatch(HostApplication& app, const HostScriptEvent& event);
    // One screen refresh: the clock steps (virtual), display links fire, the run loop drains. While outside
    // work is pending (HostOutsideWorkBegin), a virtual tick takes at least its refresh interval of real time.
    void Tick();
    long TickCount() const { return m_Ticks; }
    // Virtual seconds since the back end started (0 with the real clock).
    double VirtualTime() const;

    // The default script: launch, active, VORNA_HEADLESS_FRAMES ticks (default 120), terminate;
    // VORNA_HEADLESS_SCRIPT replaces it (a terminate is appended when it has none). After the run,
    // VORNA_HEADLESS_PNG names a file for the last presented frame, and VORNA_HEADLESS_REPORT prints
    // the tick and frame counts to stderr.
    static bool ScriptFromEnvironment(std::vector<HostScriptEvent>& events, std::string* error);
    // The virtual wall clock's start: VORNA_HEADLESS_DATE ("YYYY-MM-DDTHH:MM:SSZ"), else kDefaultVirtualDate;
    // false and the text in `error` when it is set to anything else.
    static bool VirtualDateFromEnvironment(int64_t& seconds, std::string* error);
    // VORNA_HEADLESS_DRAW_EVERY: 1 to kMaxDrawEvery (1 when unset); false and the text in `error` otherwise.
    static bool DrawEveryFromEnvironment(int& every, std::string* error);
    // VORNA_HEADLESS_SCREEN: unset, or "WxH" or "WxH@S" within bounds; false and the text in `error` otherwise.
    static bool ScreenSettingValid(std::string* error);
    static constexpr int kMaxDrawEvery = 60;
    // The last ticks of a script drawn whole when one frame in N is drawn: a tenth of a second, so the run's
    // last frame is drawn and presented; each drawn tick costs the software rasteriser a full frame.
    static constexpr int kLastTicksDrawn = 6;
    // The longest line a feed takes (bytes, its line end included).
    static constexpr size_t kMaxFeedLine = 65536;

private:
    void PaceWhileOutsideWorkPending();
    // A feed event: its input's lines dispatched one at a time, each answered on standard output.
    void RunFeed(HostApplication& app, const std::string& path);

    std::vector<HostScriptEvent> m_Script;
    bool m_VirtualClock;
    long m_Ticks = 0;
    int m_DrawEvery = 1;
    long m_FramesAsked = 0;
    // Set while the script's last ticks run: every frame of them is drawn.
    bool m_DrawingEveryFrame = false;
    // Index in m_Script of the last event that ticks (-1: none); Run sets it.
    long m_LastTickingEvent = -1;
    bool m_InLastTickingEvent = false;
    // The longest a virtual tick waits for pending outside work (machine seconds).
    static constexpr double kOutsideWorkWaitSeconds = 0.05;
    // VORNA_HEADLESS_PNG at construction; empty for none.
    std::string m_PngPath;
    // Last reported location of each finger on the screen.
    std::map<int, HostPoint> m_LastTouchLocations;
};

// The SDL back end; null when SDL cannot open a window (the reason is printed).
std::unique_ptr<HostBackend> HostCreateSdlBackend();
