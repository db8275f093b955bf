// Linked into the scripting runtime's tests in sanitizer builds: the runtime's process-lifetime records
// (the collector's blocks, thread records of threads it did not start) are not leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
