#!/bin/sh
# The compilers' launcher: ccache for every compile, and for the precompiled headers another checkout's copy
# of which is safe to take. The managed programs' headers are precompiled by file name, so with ccache's
# base folder the compiler is handed paths relative to the build folder and a precompiled header names the
# same files in every checkout of the tree; clang (run with -fno-pch-timestamp) then loads one made in
# another checkout, so its precompiled headers all go through the cache. GCC's are compiled bare (one taken
# from another checkout named that checkout's headers, and this checkout's own then counted as second
# copies: "redefinition" errors), but the tests' shared one (vorna_test_pch_host), which holds only system
# headers. The compiles over a precompiled header hit the cache only when it is byte for byte the one they
# were cached with, so only over one that came from the cache itself.
# Usage: CompilerLauncher.sh <ccache> <compiler> <arguments>...
ccache="$1"
shift
case "$1" in
  *clang*)
    # ccache hashes the paths it does not know to rewrite as they are: the precompiled header's, which
    # CMake passes to clang behind -Xclang. Those lie in the build folder, the working folder here, so they
    # are made relative to it, as ccache does with the others.
    count=$#
    previous=
    while [ "$count" -gt 0 ]; do
      argument="$1"
      shift
      count=$((count - 1))
      if [ "$previous" = -Xclang ]; then
        case "$argument" in
          "$PWD"/*) argument="${argument#"$PWD"/}" ;;
        esac
      fi
      set -- "$@" "$argument"
      previous="$argument"
    done
    exec "$ccache" "$@"
    ;;
esac
for argument in "$@"; do
  case "$argument" in
    */vorna_test_pch_host.dir/*.gch) exec "$ccache" "$@" ;;
    *.gch) exec "$@" ;;
  esac
done
exec "$ccache" "$@"
