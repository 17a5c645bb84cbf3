#!/usr/bin/env bash
# Checks that every tracked C++ file under src app tests bench fuzz is formatted as .clang-format
# says. Changes no file: it lists the files to fix and the command that fixes them.
#   scripts/check-format.sh           check everything
#   scripts/check-format.sh FILE...   check only these files
# Exit status: 0 formatted, 1 files to fix, 2 clang-format missing.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format is not installed; install the Debian package clang-format" >&2
  echo "check-format: (scripts/install-deps.sh installs it: apt-get install clang-format)" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -d '' files < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'app/*.h' 'app/*.cpp' 'tests/*.h' \
    'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no files to check" >&2
  exit 0
fi

# --dry-run --Werror reports each misformatted spot as "FILE:LINE:COL: error: code should be
# clang-formatted" and changes nothing. One process at a time: parallel ones interleave their lines.
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 100 "$clang_format" --style=file --dry-run --Werror 2>&1 >/dev/null || true)
violation=': error: code should be clang-formatted'
mapfile -t unformatted < <(printf '%s\n' "$report" | grep -e "$violation" |
  sed 's/:[0-9]*:[0-9]*: error: .*//' | sort -u)
# Anything else clang-format says is an error is a file it could not read or a bad .clang-format.
mapfile -t other < <(printf '%s\n' "$report" | grep -v -e "$violation" |
  grep -e '^Error' -e '^No such file' -e ': error: ' | sort -u || true)

if [ ${#unformatted[@]} -eq 0 ] && [ ${#other[@]} -eq 0 ]; then
  echo "check-format: ${#files[@]} files formatted ($("$clang_format" --version | head -n 1))"
  exit 0
fi

if [ ${#other[@]} -gt 0 ]; then
  printf 'check-format: %s\n' "${other[@]}" >&2
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted as .clang-format says:"
  printf '  %s\n' "${unformatted[@]}"
  echo "Fix them with ($("$clang_format" --version | head -n 1)):"
  echo "  $clang_format -i ${unformatted[*]}"
fi
exit 1
