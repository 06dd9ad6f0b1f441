#!/usr/bin/env bash
# Makes the audio decoder's fixtures in tests/fixtures/speech/ from phrase.s16
# with the ffmpeg command-line tool:
#   phrase.mp2   MPEG-1 layer II, 48 kHz mono at 64 kbit/s (192-byte frames), the first twelve frames;
#   phrase.aac   AAC-LC in ADTS, 8 kHz mono at 16 kbit/s.
# No AMR encoder is available here; the AMR tests make their frames by hand.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../../.." && pwd)/tests/fixtures/speech
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -y -f s16le -ar 8000 -ac 1 -i "$dir/phrase.s16" -ar 48000 \
  -c:a mp2 -b:a 64k -f mp2 "$work/phrase.mp2"
head -c 2304 "$work/phrase.mp2" >"$dir/phrase.mp2"
ffmpeg -loglevel error -y -f s16le -ar 8000 -ac 1 -i "$dir/phrase.s16" \
  -c:a aac -b:a 16k -f adts "$dir/phrase.aac"
