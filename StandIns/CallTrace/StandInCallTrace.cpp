/*
 * Keeps one process-wide list of noted call names, built on first use.
 */
#include "StandIns/CallTrace/StandInCallTrace.h"

std::vector<std::string>& GetStandInCallTrace()
{
    static std::vector<std::string> trace;
    return trace;
}
