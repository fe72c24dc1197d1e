#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR, then checks the installed tree: every file in its
# place, the launcher and the metainfo accepted by their validators, the icon's PNGs of their
# sizes, and the man pages rendered without a warning.
# Usage: install_tree_test.sh BUILD_DIR. Exits 77 (skipped) when a validator is missing.
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli man groff; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null
root=$destdir/usr
id=io.github.velmora.Velmora
sizes=(16 22 24 32 48 64 128 256)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected=(bin/velmora bin/velmora-render
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml" "share/icons/hicolor/scalable/apps/$id.svg"
  "share/thumbnailers/$id.thumbnailer"
  share/man/man1/velmora.1 share/man/man1/velmora-render.1)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do [ -f "$root/$file" ] || fail "$file is not installed"; done
for program in bin/velmora bin/velmora-render; do
  [ -x "$root/$program" ] || fail "$program is not executable"
done
# Nothing else: a stray file (a test, a header) would land on the user's system.
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] || fail "installed files differ: $(diff <(echo "$wanted") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"

# The validators print hints too; only errors and warnings fail the check.
out=$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
if echo "$out" | grep -E 'error|warning'; then fail "desktop-file-validate warns"; fi
out=$(appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
grep -q "<release version=\"$("$root/bin/velmora-render" --version | cut -d' ' -f2)\"" \
  "$root/share/metainfo/$id.metainfo.xml" || fail "the metainfo's release is not the program's version"
grep -qx "Exec=velmora %f" "$root/share/applications/$id.desktop" || fail "Exec is not 'velmora %f'"
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "Icon is not $id"

# The thumbnailer runs the installed program with options it has, on level types the file types
# define (a type no definition names would never be thumbnailed).
thumbnailer=$root/share/thumbnailers/$id.thumbnailer
if [ -f "$thumbnailer" ]; then
  head -n1 "$thumbnailer" | grep -qx '\[Thumbnailer Entry\]' || fail "the thumbnailer's group is not [Thumbnailer Entry]"
  grep -qx "TryExec=velmora-render" "$thumbnailer" || fail "the thumbnailer's TryExec is not velmora-render"
  exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
  [[ $exec_line == velmora-render\ * ]] || fail "the thumbnailer does not run velmora-render: $exec_line"
  help=$("$root/bin/velmora-render" --help)
  for option in $(grep -o -- '--[a-z-]*' <<<"$exec_line"); do
    grep -q -- "$option" <<<"$help" || fail "the thumbnailer's $option is not an option of velmora-render"
  done
  for code in %s %i %o; do
    grep -q -- "$code" <<<"$exec_line" || fail "the thumbnailer's Exec lacks $code"
  done
  types=$(sed -n 's/^MimeType=//p' "$thumbnailer" | tr ';' '\n' | sed '/^$/d')
  [ -n "$types" ] || fail "the thumbnailer names no MIME type"
  for type in $types; do
    grep -q "<mime-type type=\"$type\">" "$root/share/mime/packages/$id.xml" ||
      fail "the thumbnailer's $type is not a defined file type"
  done
fi

# A PNG's width and height are the two big-endian 32-bit words at offset 16.
for size in "${sizes[@]}"; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || continue
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

for page in velmora velmora-render; do
  file=$root/share/man/man1/$page.1
  [ -f "$file" ] || continue
  out=$(groff -man -ww -z "$file" 2>&1) || fail "groff on $page.1: $out"
  [ -z "$out" ] || fail "groff warns on $page.1: $out"
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) ||
    fail "man -l $page.1 failed: $out"
  [ -z "$out" ] || fail "man warns on $page.1: $out"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l $page.1 shows no NAME"
  grep -q '@PROJECT_VERSION@' "$file" && fail "$page.1 still holds @PROJECT_VERSION@"
done
((failures == 0)) && echo "the installed tree is complete and valid"
exit $((failures != 0))
