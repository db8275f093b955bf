// The stored argument list and its flag and option queries.
#include "Runtime/Core/CommandLine.h"

#include "Runtime/Core/StringUtils.h"

namespace
{
// Written once on the main thread before other engine threads start; read-only afterwards.
int gArgumentCount = 0;
const char* const* gArguments = nullptr;
bool gBatchMode = false;
bool gAutomated = false;
// Main thread only.
std::string gCopyBufferText;

// An argument names the flag when it is '-' followed by the name, ASCII case ignored.
bool ArgumentNames(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && CompareCaseInsensitive(argument + 1, name) == 0;
}
} // namespace

void StoreCommandLine(int argc, const char* const* argv)
{
    gArgumentCount = (argv != nullptr && argc > 0) ? argc : 0;
    gArguments = argv;
    gBatchMode = CommandLineHasFlag(kCommandLineBatchMode);
    gAutomated = CommandLineHasFlag(kCommandLineAutomated);
}

bool CommandLineHasFlag(const char* name)
{
    for (int i = 0; i < gArgumentCount; ++i)
    {
        if (ArgumentNames(gArguments[i], name))
            return true;
    }
    return false;
}

std::vector<std::string> CommandLineValues(const char* name)
{
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(gArgumentCount));
    bool seen = false;
    for (int i = 0; i < gArgumentCount; ++i)
    {
        const char* argument = gArguments[i];
        if (argument == nullptr)
        {
            if (seen)
                break;
            continue;
        }
        if (!seen)
        {
            seen = ArgumentNames(argument, name);
            continue;
        }
        if (argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

std::string CommandLineFirstValue(const char* name)
{
    std::vector<std::string> values = CommandLineValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveRun() { return !gBatchMode && !gAutomated; }

std::string GetCopyBufferText() { return gCopyBufferText; }

void SetCopyBufferText(const std::string& text) { gCopyBufferText = text; }
