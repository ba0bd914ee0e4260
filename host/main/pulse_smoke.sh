#!/usr/bin/env bash
# The desktop program through a real sound server: pulse_smoke.sh AUDIO_SOAK BUILD_DIR
#
# A short run of the audio soak (its own PulseAudio with a null sink, the tone
# program under Xvfb): the program takes SDL's PulseAudio driver, runs each
# frame when the device asks for more and has its take wait for it, keeps the
# PAL rate, plays its tone into the sink and closes normally. The sink is
# suspended when the program starts, until 3 s after its stream appeared,
# again from 7 s to 11 s, and from 15 s on, so that the program closes while it
# is suspended: the program says when its sound stopped and when it played
# again, keeps the rate meanwhile, its tone is back in the sink within 2 s of
# each resume and stays, and it still closes at once. Before that the program
# is started and closed three times on the running sink: no start says that
# its sound has not started. Underruns and short gaps
# are not counted here (a loaded test machine has its own); the soak benchmark
# measures them. Skipped (77) without the soak's tools.
set -uo pipefail
soak="$1"
build="$2"
for tool in pulseaudio parec pactl pacat xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: setpriv is missing"; exit 77; }
  id nobody >/dev/null 2>&1 || { echo "skipped: no user nobody"; exit 77; }
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
timeout 300 bash "$soak" 16 --starts 3 --suspend 0,3,7,11,15 --build "$build" >"$out" 2>&1
code=$?
cat "$out"
fail() { echo "FAIL: $*"; exit 1; }
[ "$code" -eq 0 ] || fail "the soak ended with exit $code"
grep -q '^audio: pulseaudio, 48000 Hz, device buffer 512 frames; a take waits up to 12.5 ms$' "$out" ||
  fail "the program did not open the server's stream with the take's wait"
grep -q '^audio: [0-9]* takes waited for the next frame' "$out" || fail "no figures of the take's wait"
rate=$(sed -n 's/^program: .* after the first 3 s [0-9]* frames in [0-9]* ms: \([0-9.]*\) a second;.*/\1/p' "$out")
[ -n "$rate" ] || fail "no frame rate"
awk -v r="$rate" 'BEGIN { exit !(r >= 45 && r <= 50.2) }' || fail "frame rate $rate (expected 45 to 50.2 a second)"
peak=$(sed -n 's/.*(tone peak \([0-9]*\))$/\1/p' "$out")
[ -n "$peak" ] && [ "$peak" -gt 10000 ] || fail "the tone did not reach the sink (peak ${peak:-none})"
grep -q '^latency: [0-9.]* ms held' "$out" || fail "no latency figures"
# Three starts on the running sink before that: each plays from its open, with
# no line saying that the sound has not started.
for k in 1 2 3; do
  grep -q "^start $k: audio: pulseaudio, 48000 Hz" "$out" || fail "start $k did not open the server's stream"
done
grep -q '^start [0-9]*: audio: the sound has not started' "$out" && fail "a start on the running sink was taken for one that has not started"
# The sound stopped (or had not started) and played again, in turn: three
# times stopped, and twice again at least (a loaded machine may add a pair).
turns=$(sed -n 's/^audio: the sound \(stopped\|has not started\) at [0-9]* ms.*/S/p;
                s/^audio: the sound \(plays again\|started\) at [0-9]* ms$/B/p' "$out" | tr -d '\n')
[[ "$turns" =~ ^S(BS)+$ ]] && [ "${#turns}" -ge 5 ] ||
  fail "the lines on the sound stopping and playing again came as $turns (expected SBSBS)"
# Every gap in the recording (which begins when the sink first plays and ends
# when it is suspended at the end) is shorter than 2 s: the tone came back
# after each resume and stayed.
longest=$(sed -n 's/^gaps [0-9]* longest \([0-9.]*\) ms .*/\1/p' "$out")
[ -n "$longest" ] || fail "no gaps line from the recording"
awk -v l="$longest" 'BEGIN { exit !(l < 2000) }' || fail "the tone was missing for $longest ms in the recording"
echo "pulse smoke: passed"
