# Sourced by run-fuzzer and fuzz-rates: fuzz_inputs ROOT NAME sets
# `seed_dirs` (the written seeds in build/fuzz/seeds/NAME and the committed
# ones in tests/corpus/NAME) and `seed_options` (input size, dictionary).
# A target with written seeds keeps its inputs as small as they are, at
# least 4 KiB: small inputs run fast, and a mutation lands on a header more
# often. Others take libFuzzer's default, the size of their largest seed.
fuzz_inputs() {
  local root=$1 name=$2
  local seeds="$root/build/fuzz/seeds/$name"
  seed_dirs=()
  seed_options=()
  if [ -d "$seeds" ]; then
    seed_dirs+=("$seeds")
    local largest
    largest=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -n 1)
    seed_options+=("-max_len=$((largest > 4096 ? largest : 4096))")
  fi
  [ -d "$root/tests/corpus/$name" ] && seed_dirs+=("$root/tests/corpus/$name")
  [ -f "$seeds.dict" ] && seed_options+=("-dict=$seeds.dict")
  return 0
}
