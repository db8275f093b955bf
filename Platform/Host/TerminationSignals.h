// SIGINT and SIGTERM as the user's request to quit: the handler only records which signal came; the back ends'
// run loops see it at their next turn and end the run as a terminate does (the delegate's terminate, the save,
// the closing report). Main thread only, except the handler itself.
#pragma once

// Installs the handlers until the scope ends, when the handlers found before are put back. A second signal while
// the run winds down changes nothing.
class HostTerminationSignalScope
{
public:
    HostTerminationSignalScope();
    ~HostTerminationSignalScope();
    HostTerminationSignalScope(const HostTerminationSignalScope&) = delete;
    HostTerminationSignalScope& operator=(const HostTerminationSignalScope&) = delete;
};

// The signal that asked the run to end (SIGINT or SIGTERM), or 0 when none has come since the scope began.
int HostTerminationSignal();
// Its name for messages: "SIGINT" or "SIGTERM" ("no signal" for 0 or another number).
const char* HostTerminationSignalName(int signal);
