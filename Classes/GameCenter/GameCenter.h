// The shell's Game Center bridge: the script API's social platform over the host's game service kit
// (Platform/GameKit). It answers the scripts by calling static methods of
// VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform (and methods of a GcLeaderboard) by name:
// record lists at once, their ends and the outcome of reports through a callback queue that the player
// loop drains one entry a frame. The kit is looked up once; without it the platform is unavailable.
#pragma once

#include <cstdint>
#include <string>

// Installs the social services table (start-up, main thread).
void InstallGameCenterServices();

// The callback queue: a method of GameCenterPlatform by name, called with the value or, for
// kNoCallbackArgument, without an argument. Any thread.
constexpr int32_t kNoCallbackArgument = -1000;
void QueueGameCenterCallback(const char* method, int32_t value);
// Main thread, once a frame: runs the kit's due completions and the screens it closed, then delivers at
// most one queued callback, with the queue's lock held during the call.
void PumpGameCenterCallbackQueue();

// Tests: the bridge forgets the kit it looked up, its player image, its achievement cache, its banner
// setting, its leaderboard requests and its queue, so the next call looks the kit up again.
void ResetGameCenterForTesting();
// Tests: the number of queued callbacks.
size_t GameCenterQueuedCallbackCountForTesting();
