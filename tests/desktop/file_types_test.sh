#!/usr/bin/env bash
# The file types in a scratch XDG data folder: installs the build there, builds the MIME and
# desktop caches, and asks xdg-mime what each kind of file is and which program opens it.
# Usage: file_types_test.sh BUILD_DIR. Exits 77 (skipped) when a tool is missing.
set -euo pipefail
build=$1
for tool in xdg-mime gio update-mime-database update-desktop-database; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
share=$scratch/usr/share
export XDG_DATA_HOME=$scratch/home XDG_DATA_DIRS=$share:/usr/share
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
export XDG_CONFIG_HOME=$scratch/config XDG_CONFIG_DIRS=$scratch/config
# xdg-mime asks gio for a file's type under GNOME, which reads the shared-mime-info caches.
export XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

# NAME SIGNATURE SIZE: a file that begins with SIGNATURE and is padded with zeros to SIZE bytes.
make_file() {
  { printf '%s' "$2"; head -c "$(($3 - ${#2}))" /dev/zero; } > "$scratch/$1"
}
make_file elma.lev POT14 962
make_file across.lev POT06 208
make_file across12.lev '@@^!@' 962
make_file elma.leb POT14 962
make_file across.leb POT06 208
make_file elma-no-extension POT14 962
make_file across12-no-extension '@@^!@' 962
make_file grid.vel '' 10201
make_file run.rec '' 100
make_file RUN.REC '' 100

failures=0
# FILE TYPE: xdg-mime names TYPE for FILE.
expect_type() {
  local got
  got=$(xdg-mime query filetype "$scratch/$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1 is $got, expected $2"
    failures=$((failures + 1))
  fi
}
expect_type elma.lev application/x-elastomania-level
expect_type across.lev application/x-across-level
expect_type across12.lev application/x-across-level
expect_type elma.leb application/x-elastomania-level
expect_type across.leb application/x-across-level
expect_type elma-no-extension application/x-elastomania-level
expect_type across12-no-extension application/x-across-level
expect_type grid.vel application/x-across-grid-level
expect_type run.rec application/x-elastomania-replay
expect_type RUN.REC application/x-elastomania-replay

# A double click opens each type in the window: the launcher is the default for all of them.
for type in application/x-elastomania-level application/x-across-level \
            application/x-across-grid-level application/x-elastomania-replay; do
  got=$(xdg-mime query default "$type")
  if [ "$got" != io.github.velmora.Velmora.desktop ]; then
    echo "FAIL: $type opens with '$got', expected io.github.velmora.Velmora.desktop"
    failures=$((failures + 1))
  fi
done
((failures == 0)) && echo "every file type is recognised and opens in Velmora"
exit $((failures != 0))
