#!/usr/bin/env bash
# Starts the application on a copy of a book under an X server and a session bus of their own, with
# the accessibility bus, and runs a reader of this folder against it. The further tools named must
# be installed; openbox among them is started as the window manager, so that windows take the
# focus as on a desktop. Exit code 77: a tool or the reader's Python bindings are missing.
# Usage: reader-session.sh APP BOOKDIR READER.py [TOOL...]
set -euo pipefail
app="$1"
sample="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
reader="$here/$3"
shift 3
tools=("$@")
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3 "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "Skipped: $tool is not installed."
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
    echo "Skipped: the AT-SPI Python bindings (python3-gi, gir1.2-atspi-2.0) are not installed."
    exit 77
fi

work="$(mktemp -d)"
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
copy="$work/$(basename "$sample")"
cp -r "$sample" "$copy"
book="$(find "$copy" -maxdepth 1 -name '*.zo5i' | head -n 1)"
# The sample builds into the folder beside it; a reader may remove it to be told that it is gone.
mkdir -p "$copy-site"

# A display of its own, whichever number is free: tests run side by side.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "The X server did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# A reader may start from the preferences of a last run: READER.ini beside it. Every start from
# the second on looks for an update: the feed points at a closed local port, never the network.
mkdir -p "$XDG_CONFIG_HOME/org.quillory.Quillory"
{
    echo "[General]"
    echo "UpdateFeedURL=http://127.0.0.1:9/zov/appcast.xml"
    if [ -f "${reader%.py}.ini" ]; then grep -vxF "[General]" "${reader%.py}.ini"; fi
} >"$XDG_CONFIG_HOME/org.quillory.Quillory/org.quillory.Quillory.ini"
if [[ " ${tools[*]} " == *" openbox "* ]]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # The windows the application opens are managed only once the window manager has taken the
    # display; on a busy machine that takes a while.
    if command -v xprop >/dev/null; then
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
            sleep 0.1
        done
    fi
fi
export QT_QPA_PLATFORM=xcb
# Qt builds its accessibility tree only while an assistive technology listens; this reader is one.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The web engine refuses to run as root inside its sandbox (the application never turns it off).
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QUILLORY_APP="$app" QUILLORY_BOOK="$book" QUILLORY_READER="$reader" QUILLORY_WORK="$work"
export QUILLORY_SITE="$copy-site"

status=0
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    "$QUILLORY_APP" "$QUILLORY_BOOK" >"$QUILLORY_WORK/app.log" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 "$QUILLORY_READER" || status=$?
    # A termination quits as File > Quit does, which waits for an open modal box: the reader may
    # leave one up, so the application gets a few seconds before it is killed.
    kill "$app" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    exit "$status"
' || status=$?
if [ "$status" -ne 0 ]; then
    echo "The application's output:"
    cat "$work/app.log"
fi
exit "$status"
