#!/usr/bin/env bash
# Installs what is missing and builds the application and its tools (scripts/test.sh builds the
# tests). With a display (DISPLAY or WAYLAND_DISPLAY set) it starts the application on a copy of
# the sample book in the build folder, so that nothing the application writes reaches examples/;
# the copy is made once and kept, with the writer's changes, for the next run. Without a display
# it builds the sample book into a web site with quillory-build, in build/sample-site (or
# $QUILLORY_BUILD_DIR/sample-site).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
QUILLORY_BUILD_TARGETS="quillory quillory-build quillory-make-book quillory-outline-book resources help_books" \
    bash "$here/scripts/build.sh"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    copy="$build/sample-book"
    if [ -e "$copy" ]; then
        echo "Using the copy of the sample book in $copy (delete it to start again from examples/)"
        # Copies made before the sample kept its pages in pages/ hold the settings file in their
        # source folder, where the settings window refuses every change of folders.
        if [ ! -d "$copy/pages" ]; then
            echo "This copy keeps its pages beside its settings file, so the book settings window will not change its folders; delete it to get the sample with its pages in pages/"
        fi
    else
        cp -r "$here/examples/sample-book" "$copy"
        echo "Copied the sample book to $copy"
    fi
    # The sample's pages use placeholders of its own; the application reads placeholders only
    # from its library, so a library that has none yet starts with the sample's.
    library="${XDG_DATA_HOME:-$HOME/.local/share}/org.quillory.Quillory/Library Files"
    if [ ! -e "$library/ZOV Placeholders.xml" ]; then
        mkdir -p "$library"
        cp "$here/examples/sample-book/ZOV Placeholders.xml" "$library/ZOV Placeholders.xml"
        echo "Put the sample book's placeholders into the application's library ($library)"
    fi
    # The book builds into the folder beside it; Export needs the folder to be there.
    mkdir -p "$copy-site"
    echo "Starting Quillory on $copy; Export builds it into $copy-site"
    exec "$build/bin/quillory" "$copy/Quillory Sample Book.zo5i"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): building the sample book into a web site instead."
book="$here/examples/sample-book/Quillory Sample Book.zo5i"
"$build/bin/quillory-build" --target "${QUILLORY_TARGET:-web}" --library "$here/examples/sample-book" \
    --dest "$build/sample-site" --yes "$book"
echo "Open $build/sample-site in a web browser to read the built help."
