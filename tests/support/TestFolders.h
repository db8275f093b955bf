#pragma once

// Folders and files of the source and build trees that tests read. A test executable's CMakeLists names
// each one by a macro (vorna_test_folders, cmake/VornaModule.cmake) whose value calls one of these with the
// path below its tree. Only this library's generated source names the trees themselves, so the tests'
// compile commands are the same in every checkout of the project, and a build in another clone of the same
// tree hits the compiler cache.
// The returned text lives as long as the process; an empty relative path gives the tree's own folder.
const char* VornaTestSourcePath(const char* relative);
const char* VornaTestBuildPath(const char* relative);
