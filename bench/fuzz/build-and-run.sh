#!/usr/bin/env bash
# Builds the fuzz targets of the profile reader, the history reader, the valid-map parser, the
# waiting file's reader, the journal's reader and the reader of the list of saved pictures with
# libFuzzer and the address and undefined-behaviour sanitizers (clang 14), and runs them side by
# side for TIME_SECONDS each (default 60). Not part of ./test.
#
#   bench/fuzz/build-and-run.sh [TIME_SECONDS]
#   FUZZ_RUNS=10000000 bench/fuzz/build-and-run.sh      # a number of executions instead of a time
#   FUZZ_TARGETS="fuzz_history" bench/fuzz/build-and-run.sh 600   # only some of the targets
#
# Work goes to build-fuzz/ (or $FUZZ_OUT): objects, the grown corpora (kept between runs, seeded
# from bench/fuzz/corpus/), logs, and crash inputs under artifacts-<target>/. The exit status is
# 1 when any target found a failure.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++-14}
read -r -a targets <<<"${FUZZ_TARGETS:-fuzz_profile fuzz_history fuzz_validmap fuzz_waiting fuzz_journal fuzz_saved}"
if [[ -n ${FUZZ_RUNS:-} ]]; then limit=(-runs="$FUZZ_RUNS"); else limit=(-max_total_time="$seconds"); fi

command -v "$cxx" >/dev/null || { echo "build-and-run: $cxx not found (scripts/install-deps)" >&2; exit 2; }

common=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
        -fno-sanitize-recover=undefined -I"$root/src" -I"$here" -w)
mkdir -p "$out/obj"

# The support, model and store libraries, compiled once, again only where a source or header changed.
newest_header=$(find "$root/src/support" "$root/src/model" "$root/src/store" -name '*.h' -printf '%T@\n' |
                sort -n | tail -1)
objects=()
pending=()
for src in "$root"/src/support/*.cpp "$root"/src/model/*.cpp "$root"/src/store/*.cpp; do
  rel=${src#"$root/src/"}
  obj="$out/obj/${rel//\//_}.o"
  objects+=("$obj")
  if [[ ! -f $obj || $src -nt $obj ]] ||
     awk -v h="$newest_header" -v o="$(stat -c %Y "$obj")" 'BEGIN { exit !(h > o) }'; then
    pending+=("$src|$obj")
  fi
done
if ((${#pending[@]})); then
  echo "build-and-run: compiling ${#pending[@]} library sources"
  printf '%s\n' "${pending[@]}" |
    xargs -P "$(nproc)" -I{} bash -c '
      src=${1%%|*}; obj=${1##*|}; shift
      # The tree and its reset routines carry no coverage: the targets reset the tree for every
      # input, and that work tells the fuzzer nothing about the readers.
      case $src in */zqmutils.cpp|*/zqodata.cpp) cov=() ;; *) cov=(-fsanitize=fuzzer-no-link) ;; esac
      "$@" "${cov[@]}" -c "$src" -o "$obj"' _ {} "$cxx" "${common[@]}"
fi
for t in "${targets[@]}"; do
  [[ -f $here/$t.cpp ]] || { echo "build-and-run: no target $t" >&2; exit 2; }
  "$cxx" "${common[@]}" -fsanitize=fuzzer "$here/$t.cpp" "${objects[@]}" -lturbojpeg -ljpeg \
    -o "$out/$t"
done

# Run them side by side, with their files in a scratch folder (in memory where possible).
scratch=$(mktemp -d "$( [[ -d /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/dalmir-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export DALMIR_FUZZ_DIR=$scratch
pids=()
for t in "${targets[@]}"; do
  corpus="$out/corpus-$t"
  mkdir -p "$corpus" "$out/artifacts-$t"
  seeds=()
  [[ -d $here/corpus/$t ]] && seeds=("$here/corpus/$t")
  dict=()
  [[ -f $here/$t.dict ]] && dict=(-dict="$here/$t.dict")
  (cd "$out" && "./$t" "${limit[@]}" -timeout=10 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts-$t/" "${dict[@]}" "$corpus" "${seeds[@]}" \
      >"$out/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1 || true)
  took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$out/$t.log" | grep -o '[0-9]* second' || true)
  echo "$t: $result, ${runs:-?} executions${took:+ in ${took}s}, $cov, corpus $(ls "$out/corpus-$t" | wc -l) inputs (log: $out/$t.log)"
done
exit $status
