// The record of script calls the shared script-component fixture keeps; the UI library's test scripts write
// it and the fixture clears it each frame.
#include "tests/Runtime/Mono/fixtures/ScriptCallRecord.h"

std::vector<std::string>& ScriptCallRecord()
{
    static std::vector<std::string> calls;
    return calls;
}
