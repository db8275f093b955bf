// Linked into every test executable in the address-sanitizer builds (cmake/VornaModule.cmake): the
// sanitizer's own defaults for them (ASAN_OPTIONS still overrides each).
//
// intercept_tls_get_addr=0: the sanitizer follows each thread's dynamic TLS blocks (those of libraries
// loaded at run time, the GL driver's) so that the leak checker scans them, and it guesses a block's bounds
// from its address. A block the C library allocated 16 bytes past a page boundary reads as an old C
// library's block with a header in front of it, so the leak checker's thread scanned from 0xf33 over 96 GB at
// exit and crashed ("Tracer caught signal 11"): the drawing tests whose environment put the GL driver's block
// on such an address (those run by ctest, not from a shell) failed after passing. Without the interception
// the blocks are still scanned as the heap blocks they are, reached through the thread's block vector.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
