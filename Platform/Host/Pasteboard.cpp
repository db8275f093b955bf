// The process's general pasteboard.
#include "Platform/Host/Pasteboard.h"

HostPasteboard& HostPasteboard::General()
{
    static HostPasteboard pasteboard;
    return pasteboard;
}
