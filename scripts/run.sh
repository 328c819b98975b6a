#!/usr/bin/env bash
# Installs what is missing and builds Quillory. With a display (DISPLAY or WAYLAND_DISPLAY set) it
# copies the sample book into the build folder and starts the application on the copy, so that
# nothing the application writes reaches examples/. Without one it builds the sample book into a
# web site with quillory-build, in build/sample-site (or $QUILLORY_BUILD_DIR/sample-site).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    copy="$build/sample-book"
    rm -rf "$copy"
    cp -r "$here/examples/sample-book" "$copy"
    echo "Starting Quillory on a copy of the sample book in $copy"
    exec "$build/bin/quillory" "$copy/Quillory Sample Book.zo5i"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): building the sample book into a web site instead."
book="$here/examples/sample-book/Quillory Sample Book.zo5i"
"$build/bin/quillory-build" --target "${QUILLORY_TARGET:-web}" --library "$here/examples/sample-book" \
    --dest "$build/sample-site" --yes "$book"
echo "Open $build/sample-site in a web browser to read the built help."
