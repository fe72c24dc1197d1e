#!/usr/bin/env bash
# The Debian package in a fresh Debian 12: makes a bookworm minbase root with debootstrap,
# installs there what the package's Depends name (from the archive, without recommended
# packages: the programs must work with their dependencies alone), then the package with
# apt-get, checks through commands in the root that the programs run, the icon, the file
# types, the launcher and the thumbnailer are in place and known to the system's caches, then
# purges it and checks that nothing of it is left: the root is as it was before the install.
# The install and purge are done twice: first without running anything (a purge must not depend
# on the programs having run), then with every check between them.
# Usage, as root: bash tools/package-test.sh [PACKAGE.deb]
# Without PACKAGE.deb it builds one with tools/package.sh. The root is made in
# build/package-test/root and removed when every check passed; VELMORA_KEEP_ROOT=1 keeps a
# copy of the fresh root there (bookworm-minbase.tar) for the next run.
# VELMORA_DEBIAN_MIRROR names another mirror (default http://deb.debian.org/debian).
set -euo pipefail
# The same run whatever the caller's locale: file names and messages in UTF-8, the C order and
# number formats.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 2; }

if (($#)); then
  deb=$(realpath "$1")
  bash tools/install-deps.sh package
else
  bash tools/package.sh
  deb=$(realpath build/package/velmora_*.deb)
fi
[ -f "$deb" ] || { echo "$0: $deb: no such package" >&2; exit 2; }
mirror=${VELMORA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
scratch=$(realpath -m build/package-test)
root=$scratch/root
pristine=$scratch/bookworm-minbase.tar
id=io.github.velmora.Velmora
sizes=(16 22 24 32 48 64 128 256)
# What the checks use in the root besides the package: xdg-mime (xdg-utils) through gio
# (libglib2.0-bin), and the caches' builders whose triggers the package relies on.
tools=(xdg-utils libglib2.0-bin shared-mime-info desktop-file-utils)

mounts=()
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
  mounts=()
}
trap unmount_all EXIT
mount_in_root() {  # mount ARGS... TARGET
  local target=${*: -1}
  mount "$@"
  mounts+=("$target")
}
# Removes the root; refuses while anything is still mounted below it, so that a bound /dev is
# never deleted through.
remove_root() {
  if grep -q " $root[/ ]" /proc/mounts; then
    echo "$0: $root still has mounts; not removed" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
}
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

mkdir -p "$scratch"
remove_root
if [ -f "$pristine" ]; then
  echo "== The Debian 12 root, from $pristine"
  mkdir "$root"
  tar -C "$root" --numeric-owner -xpf "$pristine"
else
  echo "== A Debian 12 minbase root from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
    { tail -n 20 "$scratch/debootstrap.log"; echo "$0: debootstrap failed" >&2; exit 1; }
  in_root apt-get clean
  if [ -n "${VELMORA_KEEP_ROOT:-}" ]; then tar -C "$root" --numeric-owner -cpf "$pristine" .; fi
fi
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# No service of any package is started inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mount_in_root -t proc proc "$root/proc"
mount_in_root -t sysfs sysfs "$root/sys"
mount_in_root --bind /dev "$root/dev"
mount_in_root --bind /dev/pts "$root/dev/pts"

echo "== The test tools: ${tools[*]}"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null
mkdir -p "$root/tmp/pkg"
cp "$deb" "$root/tmp/pkg/"
deb_in_root=/tmp/pkg/$(basename "$deb")
echo "== The package's dependencies"
in_root apt-get satisfy -y -qq --no-install-recommends "$(dpkg-deb --field "$deb" Depends)" \
  >"$scratch/depends.log" 2>&1 ||
  { cat "$scratch/depends.log"; echo "$0: the package's Depends cannot be installed" >&2; exit 1; }

failures=0 passes=0
check() {  # DESCRIPTION COMMAND...: one check, passed when COMMAND succeeds
  local what=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

# Every path in the root with its type, less what is not the system's files: the mounted
# file systems, the temporary folders, apt's and dpkg's own state, caches and logs. The caches
# the package's triggers rebuild are held by content too: once the package is gone they must
# be as they were.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
      -o -path ./tmp -o -path ./var/tmp -o -path ./var/cache -o -path ./var/log \
      -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) -prune -o -printf '%y %p\n' | sort
   find ./usr/share/mime ./usr/share/applications -type f -exec md5sum {} + | sort -k2)
}
install_package() {
  in_root apt-get install -y -qq "$deb_in_root" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; echo "$0: apt-get install failed" >&2; exit 1; }
}
# Purges the package and compares the root with BEFORE.
purge_and_compare() {  # BEFORE WHEN
  in_root apt-get purge -y -qq velmora >"$scratch/purge.log" 2>&1 ||
    { cat "$scratch/purge.log"; echo "$0: apt-get purge failed" >&2; exit 1; }
  check "$2: dpkg still knows velmora" \
    test -z "$(in_root dpkg-query -W -f '${db:Status-Abbrev}' velmora 2>/dev/null)"
  check "$2: dpkg keeps files of velmora" \
    test -z "$(find "$root/var/lib/dpkg/info" -name 'velmora.*')"
  local after
  after=$(snapshot)
  check "$2: the root differs from the one before the install:
$(diff <(echo "$1") <(echo "$after") | grep '^[<>]' | head -n 40)" test "$1" = "$after"
}

before=$(snapshot)

echo "== Install and purge, the programs never run"
install_package
check "velmora is not installed" \
  test "$(in_root dpkg-query -W -f '${Status}' velmora)" = "install ok installed"
purge_and_compare "$before" "purge after an install alone"

echo "== Install and check"
install_package
t=/tmp/velmora-test
mkdir -p "$root$t" "$root/tmp/home"
chmod 700 "$root/tmp/home"
cp examples/* "$root$t/"
version=$(dpkg-deb --field "$deb" Version)

# The two programs answer without a display.
help_lists_size() { in_root velmora-render --help | grep -q -- --size; }
check "velmora-render --help fails or does not list --size" help_lists_size
check "velmora-render --version is not $version" \
  test "$(in_root velmora-render --version | cut -d' ' -f2)" = "$version"
window_version() { in_root velmora --version | grep -qF -- "$version"; }
check "velmora --version does not name $version" window_version

# FILE: "WxH" of a PNG (its IHDR) or of a bitmap (a top-down bitmap's height is negative).
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
bmp_size() { od -An -td4 -j18 -N8 "$1" | awk '{h = $2 < 0 ? -$2 : $2; print $1 "x" h}'; }
is_png() { [ -f "$1" ] && [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ]; }
icon_of_size() { is_png "$1" && [ "$(png_size "$1")" = "$2x$2" ]; }
is_bmp() { [ "$(head -c2 "$1")" = BM ] && [ "$(od -An -tu4 -j2 -N4 "$1" | tr -d ' ')" = "$(stat -c %s "$1")" ]; }

# A bundled example to PNG and to a bitmap: each of the size the summary line gives.
for format in png bmp; do
  map=$t/nested.$format
  summary=$(in_root velmora-render "$t/nested.lev" -o "$map" 2>&1) || summary=
  size=${summary##* }
  size=${size/×/x}
  check "velmora-render nested.lev -o nested.$format: '$summary'" test -n "$summary"
  check "nested.$format is not a $format file" "is_$format" "$root$map"
  check "nested.$format is $("${format}_size" "$root$map"), the summary says $size" \
    test "$("${format}_size" "$root$map")" = "$size"
done
check "a replay with the level found beside it is not drawn" \
  in_root velmora-render --replay "$t/ride131.rec" -o "$t/ride131.png" >/dev/null
check "ride131.png is not a PNG" is_png "$root$t/ride131.png"

# The window on the offscreen platform: still running after 5 seconds with a level opened, its
# event loop up, and then ended by timeout's SIGTERM (exit 124).
set +e
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/home \
  timeout 5 velmora "$t/nested.lev" >"$scratch/window.log" 2>&1
window_status=$?
set -e
check "the window ended with $window_status before 5 s: $(cat "$scratch/window.log")" \
  test "$window_status" = 124
if [ -s "$scratch/window.log" ]; then sed 's/^/  the window said: /' "$scratch/window.log"; fi

# The icon: a PNG of each size and the SVG, under the name the launcher gives.
icons=$root/usr/share/icons/hicolor
for size in "${sizes[@]}"; do
  png=$icons/${size}x${size}/apps/$id.png
  check "the ${size}x${size} icon is missing or not ${size}x${size}" icon_of_size "$png" "$size"
done
check "the scalable icon is not an SVG" grep -q '<svg' "$icons/scalable/apps/$id.svg"
desktop=/usr/share/applications/$id.desktop
check "the launcher's icon is not $id" grep -qx "Icon=$id" "$root$desktop"

# The launcher: valid, and the default for every type it names (desktop-file-utils' trigger
# wrote mimeinfo.cache).
validate=$(in_root desktop-file-validate "$desktop" 2>&1) || validate="failed: $validate"
check "desktop-file-validate: $validate" test -z "$(grep -E 'failed|error|warning' <<<"$validate")"
types=$(sed -n 's/^MimeType=//p' "$root$desktop" | tr ';' '\n' | sed '/^$/d')
check "the launcher names no file type" test -n "$types"
for type in $types; do
  check "xdg-mime: the default for $type is not $id.desktop" \
    test "$(in_root xdg-mime query default "$type")" = "$id.desktop"
done

# The file types, by content and by name (shared-mime-info's trigger rebuilt its caches).
# NAME CONTENT SIZE: a file that begins with CONTENT, padded with zeros to SIZE bytes.
mkdir -p "$root$t/types"
make_file() { { printf '%s' "$2"; head -c "$(($3 - ${#2}))" /dev/zero; } >"$root$t/types/$1"; }
make_file elma.lev POT14 962
make_file across.lev POT06 208
make_file across12.leb '@@^!@' 962
make_file elma-no-extension POT14 962
make_file grid.vel '' 10201
make_file RUN.REC '' 100
while read -r file type; do
  got=$(in_root env XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$t/types/$file" 2>&1) || true
  check "xdg-mime: $file is $got, not $type" test "$got" = "$type"
done <<EOF2
elma.lev application/x-elastomania-level
across.lev application/x-across-level
across12.leb application/x-across-level
elma-no-extension application/x-elastomania-level
grid.vel application/x-across-grid-level
RUN.REC application/x-elastomania-replay
EOF2

# The thumbnailer's own command line, as a file manager fills it in: a map within 128 x 128,
# and for a file that is no level a clean failure within a second and no thumbnail.
thumbnailer=$root/usr/share/thumbnailers/$id.thumbnailer
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
check "the thumbnailer has no Exec line" test -n "$exec_line"
thumbnail() {  # INPUT OUTPUT: runs the thumbnailer's Exec with size 128
  local args=() word
  for word in $exec_line; do
    case $word in %s) args+=(128) ;; %i) args+=("$1") ;; %o) args+=("$2") ;; *) args+=("$word") ;; esac
  done
  in_root timeout 5 "${args[@]}" >/dev/null 2>&1
}
check "the thumbnailer fails on nested.lev" thumbnail "$t/nested.lev" "$t/thumb.png"
thumb=$root$t/thumb.png
check "the thumbnail is not a PNG" is_png "$thumb"
thumb_size=$(png_size "$thumb" 2>/dev/null || echo none)
check "the thumbnail is $thumb_size, not 128 on its longer side and within 128x128" \
  awk -F x -v s="$thumb_size" 'BEGIN { split(s, d, "x"); exit !(d[1] > 0 && d[2] > 0 && d[1] <= 128 && d[2] <= 128 && (d[1] == 128 || d[2] == 128)) }'
# Files that are no level: a level's signature over bytes of 0xFF, text, zeros.
{ printf POT14; head -c 4096 /dev/zero | tr '\0' '\377'; } >"$root$t/junk-signature.lev"
printf 'no level\n' >"$root$t/junk-text.lev"
head -c 4096 /dev/zero >"$root$t/junk-zeros.lev"
for junk in junk-signature junk-text junk-zeros; do
  set +e
  start=$(date +%s%N)
  thumbnail "$t/$junk.lev" "$t/$junk.png"
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  set -e
  check "the thumbnailer on $junk.lev ended with $status (0 is success, 124 a hang)" \
    test "$status" -ne 0 -a "$status" -lt 124
  check "the thumbnailer on $junk.lev took $ms ms" test "$ms" -lt 1000
  check "the thumbnailer left a thumbnail of $junk.lev" test ! -e "$root$t/$junk.png"
done

# The man pages, compressed as Debian keeps them; the copyright file and the changelog.
first_line_of_gzip() { gzip -t "$1" && zcat "$1" | head -n1 | grep -q "$2"; }
for page in velmora velmora-render; do
  check "$page.1.gz is not a man page" \
    first_line_of_gzip "$root/usr/share/man/man1/$page.1.gz" "^\.TH ${page^^} 1 "
done
check "no copyright file" test -s "$root/usr/share/doc/velmora/copyright"
check "no changelog of $version" \
  first_line_of_gzip "$root/usr/share/doc/velmora/changelog.gz" "^velmora ($version) "
# (lintian warns of running as root, as this test must.)
lintian_clean() { lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2); }
check "lintian finds errors or warnings" lintian_clean

echo "== Purge"
purge_and_compare "$before" "purge after the checks"

# A root that passed is of no more use; one that failed is kept to look into.
unmount_all
if ((failures == 0)); then remove_root; else echo "The root is kept in $root"; fi
echo "package-test: $passes passed, $failures failed"
((failures == 0))
