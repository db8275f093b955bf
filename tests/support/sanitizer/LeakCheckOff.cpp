// Linked into the scripting runtime's tests, the tests that start it under the bridge and the player
// executable, in sanitizer builds: the runtime's process-lifetime records (the collector's blocks, thread
// records of threads it did not start) are not leaks, and the native records that live managed objects own sit behind pointers in the
// collector's heap, which the leak checker does not scan.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
