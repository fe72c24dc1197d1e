#!/usr/bin/env bash
# zlib for the web build (the PNG writer needs it): Debian's source package, fetched from Debian's
# archive by apt with a sources list of its own (apt checks the archive's signature and the
# files' checksums), the original tarball checked again against the .dsc, built with emscripten
# and installed into build/web/zlib. Skipped when that is there already.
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
# zlib's own configure and Makefile, as Debian builds it; only the static library, which is all
# a wasm program links.
(cd "$work/src" && emconfigure ./configure --static --prefix="$out/zlib" >/dev/null &&
  emmake make -j "${JOBS:-$(nproc)}" libz.a >/dev/null && emmake make install >/dev/null)
rm -rf "$work"
