#!/bin/sh
# The compilers' launcher: ccache for every compile but most precompiled headers'. A precompiled header
# names the absolute paths of the headers it was made from, so one made in another checkout of the tree
# would make this checkout's own headers count as second copies ("redefinition" errors); those compiles
# run bare. GCC's tests' shared header (vorna_test_pch_host) holds only system headers, whose paths are the
# same in every checkout, so it goes through the cache: then it is the same file in every checkout, and the
# tests compiled over it hit the cache in another clone of the same tree too. clang's names its own
# header file's absolute path as well, and refuses to load once that checkout is gone, so with clang every
# precompiled header is compiled bare.
# Usage: CompilerLauncher.sh <ccache> <compiler> <arguments>...
ccache="$1"
shift
# The precompiled header a compile writes is its output (-o); the compiles that read one go through the cache.
previous=
for argument in "$@"; do
  if [ "$previous" = -o ]; then
    case "$argument" in
      */vorna_test_pch_host.dir/*.gch) exec "$ccache" "$@" ;;
      *.gch | *.pch) exec "$@" ;;
    esac
  fi
  previous="$argument"
done
exec "$ccache" "$@"
