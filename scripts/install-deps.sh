#!/usr/bin/env bash
# Installs the Debian packages Quillory builds and tests with; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # The pinned formatter the test script checks the tree with.
  clang-format-14
  qt6-base-dev qt6-qpa-plugins qt6-webengine-dev libsqlite3-dev libtidy-dev libpugixml-dev
  # Spelling marks in the editor, and the dictionary used when the desktop's language has none.
  libhunspell-dev hunspell-en-us
  # The update's signature check.
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Tools the tests use to check our output as a user would.
  # fp-utils-3.2.2 provides chmcmd (through the /usr/bin/chmcmd alternative).
  tidy libxml2-utils sqlite3 unrtf pandoc fp-utils-3.2.2 libchm-bin libplist-utils
  # A save killed at a chosen system call (SaveSafetyTest).
  strace
  # The checks of the desktop entry and the software-centre description.
  desktop-file-utils appstream
  # Reading the web views as a screen reader does (scripts/check-accessibility.sh), and the
  # keyboard journey under a window manager with real key events (tests/accessibility).
  # The order of the windows on the screen is read with xprop (x11-utils).
  xvfb dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 openbox xdotool x11-utils
  # The fuzz targets.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
