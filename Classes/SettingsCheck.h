// The player's start-up check of its environment settings: each value of the wrong form is named with the
// form expected, then either ignored (the setting is removed, so that every reader sees it unset) or the
// start stops.
#pragma once

#include <string>
#include <vector>

// What a setting of the wrong form does.
enum class SettingAction
{
    kIgnore, // named, then removed from the environment: the player runs as if it were unset
    kStop,   // named, and the start stops
};

struct SettingProblem
{
    std::string name;
    std::string message; // one line, naming the setting, its value and the form expected
    SettingAction action;
};

// Checks the environment's settings and answers the ones of the wrong form (none when all are well).
// Reads the environment only.
std::vector<SettingProblem> FindSettingProblems();

// Prints each problem to standard error, removes the ignored settings from the environment and answers
// false when one stops the start. Call before anything reads a setting, while the process has one thread.
bool CheckEnvironmentSettings();

// The forms, for the tests.
bool SettingIsHttpUrl(const std::string& value);
bool SettingIsWholeNumber(const std::string& value, long long low, long long high);
