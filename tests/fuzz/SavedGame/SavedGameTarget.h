// The saved game at start-up as a fuzz target (SavedGameTarget.cpp), run on the game's program with the
// shipped data tables (the game-start fixture of the script tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes are the preferences file the game starts on. Every input starts from a new game's working
// values: the store emptied and a new game started and put away, then the file written and the game state
// started on it as a launch starts it. The verdict: "started: <what the game shows>" (the player's name,
// level, gold, gems, energy, stage and the eight stats), or "raised <exception class> in the start" (or "in
// what the game shows") when the start, or reading back what the game shows, ended in a managed exception.
std::string FuzzSavedGame(const uint8_t* data, size_t size);
// The whole text of the managed exception the last start ended in (its class, message and trace), or "".
const std::string& SavedGameLastRaised();

struct SavedGameSeed
{
    std::string name;
    std::vector<uint8_t> bytes;
    std::string verdict;
};
// Saves written by the game itself (a new game's, and one with progress) and damaged copies of them, each
// with the verdict it was made for. Needs the game's program, as the target does.
std::vector<SavedGameSeed> SavedGameSeeds();
