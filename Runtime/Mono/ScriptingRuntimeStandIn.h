// Observation of the stand-in scripting runtime (ScriptingRuntimeStandIn.cpp), for tests.
#pragma once

struct ScriptingRuntimeStandInCounts
{
    int attaches;
    int detaches;
    int badDetaches;  // handles not given out by an attach, or detached twice
};
ScriptingRuntimeStandInCounts GetScriptingRuntimeStandInCounts();
