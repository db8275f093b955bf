// The component requirement table: which components a class needs on its GameObject, which it cannot
// live with, and which classes may occur several times on one GameObject. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds the table on the first call (the class registry must be complete); later calls do nothing until
// the classes are initialized again (GetClassRegistryGeneration), when the table is built again.
void BuildComponentRequirements();
// Ascending, duplicate-free ClassIDs (base classes) that the class requires; empty when it has none.
// The reference stays valid until the table is destroyed at shut-down or built again.
const std::vector<int32_t>& GetRequiredComponentClasses(int classID);
// Ascending ClassIDs whose derived components cannot share a GameObject with the class.
const std::vector<int32_t>& GetConflictingComponentClasses(int classID);
// Exact membership: derived classes do not inherit it.
bool AllowsMultipleComponents(int classID);

// The start-up and shut-down callbacks (registered at order 0 by this module's static initialiser).
void InitializeComponentRequirements();
void CleanupComponentRequirements();

// Number of entries in the requirement map (queries add empty entries), for tests.
size_t GetComponentRequirementEntryCountForTests();
