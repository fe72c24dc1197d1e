#!/usr/bin/env bash
# zlib for the web build (the PNG writer needs it): Debian's source package, fetched from Debian's
# archive by apt with a sources list of its own (apt checks the archive's signature and the
# files' checksums), the original tarball checked again against the .dsc, its library built
# with emcc into build/web/zlib. Skipped when that is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/web-env.sh
out=$PWD/build/web
[ -f "$out/zlib/lib/libz.a" ] && exit 0
suite=bookworm
work=$out/zlib-fetch
rm -rf "$work" && mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
  >"$work/apt/sources.list"
apt_opts=(-q -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
          -o Debug::NoLocking=1)
# apt drops to its sandbox user to download, which cannot write into a root-made build folder.
[ "$(id -u)" = 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update >/dev/null
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only zlib >/dev/null)
dsc=$(ls "$work"/zlib_*.dsc)
orig=$(ls "$work"/zlib_*.orig.tar.*)
want=$(awk -v f="$(basename "$orig")" '/^Checksums-Sha256:/{s=1; next} /^[^ ]/{s=0} s && $3==f {print $1}' "$dsc")
have=$(sha256sum "$orig" | cut -d' ' -f1)
if [ -z "$want" ] || [ "$want" != "$have" ]; then
  echo "web-zlib: $(basename "$orig") does not match the checksum in $(basename "$dsc")" >&2
  exit 1
fi
echo "web-zlib: $(basename "$orig") sha256 $have matches $(basename "$dsc")"
mkdir -p "$work/src" && tar -xf "$orig" -C "$work/src" --strip-components=1
# The library's sources as zlib's Makefile lists them (OBJC), compiled with emcc. zconf.h is
# edited as zlib's configure edits it on finding unistd.h and stdarg.h (they are there), so that
# its dozens of test links, each slow with emcc, are not run; the library and its users then
# agree on z_off_t.
for have in HAVE_UNISTD_H HAVE_STDARG_H; do
  sed -i "/^#ifdef $have.* may be/s/def $have\(.*\) may be/ 1\1 was/" "$work/src/zconf.h"
done
[ "$(grep -c '^#if 1    /\* was set to #if 1 by ./configure \*/' "$work/src/zconf.h")" = 2 ]
sources=(adler32 crc32 deflate infback inffast inflate inftrees trees zutil
         compress uncompr gzclose gzlib gzread gzwrite)
mkdir -p "$work/obj" "$out/zlib/lib" "$out/zlib/include"
printf '%s\n' "${sources[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} \
  emcc -O3 -c "$work/src/{}.c" -o "$work/obj/{}.o"
objects=()
for name in "${sources[@]}"; do objects+=("$work/obj/$name.o"); done
emar rcs "$out/zlib/lib/libz.a" "${objects[@]}"
cp "$work/src/zlib.h" "$work/src/zconf.h" "$out/zlib/include/"
rm -rf "$work"
