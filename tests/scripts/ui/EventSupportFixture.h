// The event tests' fixture is the UI library's (UIScriptFixture.h), under the name the event tests use: it
// holds an input manager the tests press keys and move the mouse on, the event system's objects as script
// components, recorders that write "<label>:<event>" to the call record, and the generic ExecuteEvents
// methods called through their instances' records.
#pragma once

#include "tests/scripts/ui/UIScriptFixture.h"

using UIEventTest = UIScriptTest;
