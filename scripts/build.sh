#!/usr/bin/env bash
# Configures and builds Quillory into build/ (or $QUILLORY_BUILD_DIR). QUILLORY_BUILD_TARGETS, when
# set, names the targets to build instead of everything. CMAKE_BUILD_PARALLEL_LEVEL, when set,
# caps the compilers that run at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
if [ -n "${QUILLORY_BUILD_TARGETS:-}" ]; then
    # shellcheck disable=SC2086 # the names are separated by blanks
    cmake --build "$build" --target $QUILLORY_BUILD_TARGETS
else
    cmake --build "$build"
fi
