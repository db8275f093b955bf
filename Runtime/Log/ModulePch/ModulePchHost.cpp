// The target that compiles the modules' shared precompiled header (VORNA_MODULE_PCH, the top CMakeLists.txt); the
// modules reuse it. It holds no code of its own.
