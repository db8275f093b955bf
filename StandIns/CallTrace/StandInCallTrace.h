// The calls that stand-ins note, in order, shared by every stand-in that notes its calls: tests compare
// it with the order they expect. Main thread only.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& GetStandInCallTrace();
// Appends the call's name to the trace.
inline void NoteStandInCall(const char* name) { GetStandInCallTrace().push_back(name); }
