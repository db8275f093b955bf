// Process-wide state of the application shell: life-cycle flags, OS-version flags, font lists,
// and the plain functions shared by the shell's classes. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdio>

struct VornaFrameStats;

// Set by showGameUI, never cleared.
extern bool ShellFlagEngineStarted;
// Set by applicationWillResignActive:, cleared at the end of applicationDidBecomeActive:.
extern bool ShellFlagResigned;
// Set around frames rendered outside the display link.
extern bool ShellFlagForcedFrame;
// Set by callbackGfxInited, never cleared.
extern bool ShellFlagGraphicsInited;
// Set by the first applicationDidBecomeActive:, never cleared.
extern bool ShellFlagStartScheduled;

// True when the running system version is that version or later.
extern bool ShellOSVersion6_0;
extern bool ShellOSVersion7_0;
extern bool ShellOSVersion8_0;
extern bool ShellOSVersion8_1;
extern bool ShellOSVersion8_2;
extern bool ShellOSVersion9_0;
// Every supported system has what it guards.
extern bool ShellFacilityFlag;

// Null-terminated lists for the dynamic-font code.
extern const char* const ShellSystemFontFolders[];
extern const char* const ShellFallbackFontNames[];

// Numeric comparison of dotted version texts: negative, 0 or positive as a < b, a == b, a > b.
int ShellCompareVersions(const char* a, const char* b);
// Sets the six OS-version flags from a system version text.
void ShellSetOSVersionFlags(const char* systemVersion);

// Process preparation before the application runs (uncaught-exception handler, flags, console hook,
// "XDG_CONFIG_HOME", game controllers).
void ShellPreInit();
// Writes one newline to `out`; when its position then reads negative (not seekable), installs
// ShellLogToSystemLog as the engine's console hook.
void ShellSetUpConsoleHook(FILE* out);
// Console hook: the message also goes to the system log (standard error), unless standard error is the
// same file as standard output; answers 1 so standard output still gets it.
int ShellLogToSystemLog(int level, const char* format, va_list args);

// The process entry (main): answers the exit status.
int VornaShellMain(int argc, char** argv);

// One engine frame; the resigning form runs the player loop although the player is paused.
void ShellRenderFrame(bool resigning);
// The engine's graphics callbacks into the application controller.
void ShellNotifyGfxInited();
void ShellNotifyPresent(const VornaFrameStats* stats);
// The graphics device's present: frame statistics to the application controller.
void VornaFrameStatsPresent();

// Back to the start state: flags false, no application controller. Tests only.
void ShellResetStateForTesting();
// The rendering part of that reset: no API chosen, no launch context.
void ShellResetRenderingStateForTesting();
