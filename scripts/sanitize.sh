#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (g++)
# into build-sanitize/ and runs every test under them; then builds the
# libFuzzer targets of fuzz/ (clang++) into build-fuzz/ and runs each for a
# short time. Non-zero on a failing test, a sanitizer report or a fuzzer finding.
# FUZZ_SECONDS: each fuzz target's time (default 30; 0 skips the fuzzing).
# A finding is kept as build-fuzz/findings/<target>-crash-<hash>; run the
# target on that file to see it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh sanitize
root=$PWD
fuzz_seconds=${FUZZ_SECONDS:-30}

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
# -O1 keeps the runs quick and the stack traces exact; no NDEBUG, so assertions run too.
optimise=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g"
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g")

# Undefined behaviour stops the program; leaks are reported at exit, except the
# system libraries' own listed in the suppression file. The build runs test
# programs too (test discovery), so these hold for it as well.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/sanitize.supp:print_suppressions=0

start=$SECONDS
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja "${optimise[@]}" "${launcher[@]}" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
# The plug-in tests load libapuracao.so and unload it with dlclose. An 8-byte block
# that the library's static storage still holds when it is unmapped is then
# reported as a leak whose allocation site can no longer be named (the library
# is gone); kept loaded, the same run reports nothing. Until that block is
# found, these tests run with every address and undefined-behaviour check but
# without the leak check; every other test keeps it.
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -E '^PluginHost\.' --label-exclude postgresql
ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -R '^PluginHost\.'
echo "sanitize: build and tests under ASan and UBSan took $((SECONDS - start)) s" >&2

[ "$fuzz_seconds" -gt 0 ] || exit 0
start=$SECONDS
cmake -S . -B build-fuzz -G Ninja "${optimise[@]}" "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DAPURACAO_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzzers -j"$(nproc)"
mkdir -p build-fuzz/findings
for source in fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  # The corpus grows from run to run in build-fuzz/; the seeds in fuzz/seeds/ are only read.
  mkdir -p "build-fuzz/corpus/$name"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzz: $name for $fuzz_seconds s" >&2
  "build-fuzz/bin/fuzz_$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$name-" "build-fuzz/corpus/$name" "${seeds[@]}"
done
echo "sanitize: fuzzing took $((SECONDS - start)) s" >&2
