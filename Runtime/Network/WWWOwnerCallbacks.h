// The download object's side of the shell's HTTP connection bridge: the six calls the bridge makes on the
// owner of a connection (the opaque pointer it was started with). Defined by the download object
// (Runtime/Network/WWW.cpp); whoever links the bridge links their definitions. Main thread only.
#pragma once

#include <cstdint>

// An HTTP status outside 200-299, with the platform's reason text.
void WWWOwnerResponseFailed(void* owner, int status, const char* reason);
// Every response; the header text is null when the response was not an HTTP response.
void WWWOwnerResponseReceived(void* owner, uint32_t expectedLength, const char* headers);
void WWWOwnerDataReceived(void* owner, int32_t received, int32_t expected);
void WWWOwnerFailed(void* owner, const char* error);
void WWWOwnerFinished(void* owner);
void WWWOwnerBodySent(void* owner, uint32_t written, uint32_t expected);
