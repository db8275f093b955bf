#!/bin/sh
# The compilers' launcher: ccache for every compile but a precompiled header's. A cached .gch names the
# absolute paths of the headers it was made from, so one made in another checkout of the tree would make
# this checkout's own headers count as second copies ("redefinition" errors); those few compiles run bare.
# Usage: CompilerLauncher.sh <ccache> <compiler> <arguments>...
ccache="$1"
shift
for argument in "$@"; do
  case "$argument" in
    *.gch) exec "$@" ;;
  esac
done
exec "$ccache" "$@"
