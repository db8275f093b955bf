// Stand-in listener (81), source (82) and reverb zone (167) classes over the audio manager's member
// interfaces, and a rigid body (54), registered by the audio tests' environment. Each records its calls.
#pragma once

#include <string>
#include <vector>

void RegisterAudioTestClasses();
// The calls made on the test members, in order ("<name>.<call>").
std::vector<std::string>& AudioTestCalls();
