#!/usr/bin/env bash
# A program's --help and its man page name the same options: every long option in one appears
# in the other, and every short option of --help ("-o,--output") is in the man page with it.
# Usage: man_matches_help_test.sh PROGRAM MAN_PAGE. Exits 77 (skipped) without man.
set -euo pipefail
program=$1 page=$2
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }
help=$("$program" --help)
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
long_options() { grep -oE -- '(^|[^[:alnum:]-])--[[:alnum:]][[:alnum:]-]*' | grep -oE -- '--.*' | sort -u; }
in_help=$(long_options <<<"$help")
in_man=$(long_options <<<"$text")
failures=0
[ -n "$in_help" ] || { echo "FAIL: no long option in $program --help"; failures=1; }
for option in $(comm -23 <(echo "$in_help") <(echo "$in_man")); do
  echo "FAIL: $option is in --help but not in $(basename "$page")"; failures=$((failures + 1))
done
for option in $(comm -13 <(echo "$in_help") <(echo "$in_man")); do
  echo "FAIL: $option is in $(basename "$page") but not in --help"; failures=$((failures + 1))
done
# "-o,--output" in --help; the man page writes "-o, --output".
while read -r short long; do
  grep -qE -- "(^|[^[:alnum:]-])$short, $long([^[:alnum:]-]|$)" <<<"$text" ||
    { echo "FAIL: $short, $long is not in $(basename "$page")"; failures=$((failures + 1)); }
done < <(grep -oE -- '^ +-[[:alnum:]],--[[:alnum:]][[:alnum:]-]*' <<<"$help" | tr ',' ' ')
((failures == 0)) && echo "$(basename "$program") --help and $(basename "$page") agree"
exit $((failures != 0))
