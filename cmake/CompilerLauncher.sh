#!/bin/sh
# The compilers' launcher: ccache for every compile but most precompiled headers'. A cached .gch names the
# absolute paths of the headers it was made from, so one made in another checkout of the tree would make
# this checkout's own headers count as second copies ("redefinition" errors); those compiles run bare.
# The tests' shared header (vorna_test_pch_host) holds only system headers, whose paths are the same in
# every checkout, so it goes through the cache: then its .gch is the same file in every checkout, and the
# tests compiled over it hit the cache in another clone of the same tree too.
# Usage: CompilerLauncher.sh <ccache> <compiler> <arguments>...
ccache="$1"
shift
for argument in "$@"; do
  case "$argument" in
    */vorna_test_pch_host.dir/*.gch | */vorna_test_pch_host.dir/*.pch) exec "$ccache" "$@" ;;
    *.gch | *.pch) exec "$@" ;;
  esac
done
exec "$ccache" "$@"
