// Control of the stand-in reachability pass (ScriptingLivenessStandIn.cpp), for tests: managed objects
// are the object base's stand-in wrappers, and what they reach is declared here.
#pragma once

// A managed object held by a static field.
void StandInAddStaticRoot(void* managedObject);
// `reached` is referenced by `from`: tracing from `from` reaches it (and what it reaches).
void StandInAddManagedReference(void* from, void* reached);
// Number of passes begun and ended since the last reset.
int StandInLivenessPassesBegun();
int StandInLivenessPassesEnded();
void StandInResetLiveness();
