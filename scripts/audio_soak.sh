#!/usr/bin/env bash
# Audio soak benchmark: audio_soak.sh SECONDS [--load] [--server-as-user] [--suspend TIMES] [--latency MS]
#                                      [--starts N] [--build DIR]
#
# Plays a steady tone through the emulated audio channels for SECONDS, through a
# real sound server, and counts what went wrong on the way:
#  - a PulseAudio of its own (no configuration of the machine is used), with one
#    48 kHz null sink, its log at the most verbose level: the server's underruns
#    of the program's stream are counted from it;
#  - a recording of the sink's monitor (parec), checked against the expected
#    continuous tone (build/host/main/capture_check): every run of silence of a
#    millisecond or more is a gap;
#  - the real program (build/host/main/dravone64_tone, the desktop program around
#    a machine that plays one looped sine on all four channels) in a window under
#    Xvfb, with SDL's pulseaudio driver; its CPU use and frame rate are reported.
# --load runs stress-ng with one CPU worker per core for the whole time.
# --suspend TIMES (seconds after the program's stream appeared, comma-separated,
# rising) suspends the sink at the first time, resumes it at the second, and so
# on; a first time of 0 suspends it before the program starts. Each change is
# printed ("sink suspended at 7.0 s"), and the recording is judged from its
# start (the suspended sink records nothing, so the recording begins when it
# first plays).
# --latency MS runs the program with PULSE_LATENCY_MSEC=MS, as a user who set
# it (without it the variable is unset and the program's own value is used).
# --starts N first starts and closes the program N times on the running sink,
# one after another, before the measured run, and prints the audio lines of
# each ("start 2: audio: ..."); each of them runs about a second.
#
# The program runs as an ordinary user, so its audio thread has no raised
# priority (nice 0, no real-time scheduling), as for a player without root or
# rtkit; started as root, the script runs itself as the user "nobody". The sound
# server is started first, as root, so that it takes the priorities a desktop's
# sound server is given (nice -11, real-time scheduling for its sink thread):
# a player's program is an ordinary user's, the server they play through is not.
# With --server-as-user the server runs as that user too, at nice 0 like the
# program (a harsher case than any desktop's).
# Besides the program, a stream of silence with a short latency plays through
# the same sink ("keeper"); its underruns are the server's own (a late turn of
# the sink's thread), told apart from the program's.
# A benchmark: not run by the tests. Needs pulseaudio, pulseaudio-utils, xvfb,
# xdotool and (for --load) stress-ng, which scripts/setup.sh installs.
set -uo pipefail

usage() {
  echo "usage: audio_soak.sh SECONDS [--load] [--server-as-user] [--suspend TIMES] [--latency MS] [--starts N] [--build DIR]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
seconds="$1"; shift
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 5 ] || usage
load=0
server_as_user=0
suspend=""
latency=""
starts=0
build="$(cd "$(dirname "$0")/.." && pwd)/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --load) load=1 ;;
    --server-as-user) server_as_user=1 ;;
    --suspend) shift; [[ "${1:-}" =~ ^[0-9]+(\.[0-9]+)?(,[0-9]+(\.[0-9]+)?)*$ ]] || usage; suspend="$1" ;;
    --latency) shift; [[ "${1:-}" =~ ^[0-9]+$ ]] || usage; latency="$1" ;;
    --starts) shift; [[ "${1:-}" =~ ^[0-9]+$ ]] || usage; starts="$1" ;;
    --build) shift; [ $# -gt 0 ] || usage; build="$(cd "$1" && pwd)" ;;
    *) usage ;;
  esac
  shift
done

for tool in pulseaudio parec pactl xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ "$load" -eq 0 ] || command -v stress-ng >/dev/null || { echo "stress-ng is missing" >&2; exit 1; }
program="$build/host/main/dravone64_tone"
checker="$build/host/main/capture_check"
if [ -n "${AUDIO_SOAK_BIN:-}" ]; then
  program="$AUDIO_SOAK_BIN/dravone64_tone"
  checker="$AUDIO_SOAK_BIN/capture_check"
fi
[ -x "$program" ] && [ -x "$checker" ] || { echo "build the desktop programs first (scripts/build.sh build)" >&2; exit 1; }

# As root: the same run as an ordinary user, in a folder of its own.
if [ "$(id -u)" -eq 0 ] && [ -z "${AUDIO_SOAK_AS_USER:-}" ]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing" >&2; exit 1; }
  home="$(mktemp -d /tmp/audio-soak-user.XXXXXX)"
  mkdir -p "$home/bin"
  cp "$program" "$checker" "$home/bin/"
  cp "$0" "$home/bin/audio_soak.sh"
  chown -R nobody:nogroup "$home"
  args=("$seconds")
  [ "$load" -eq 1 ] && args+=(--load)
  [ "$server_as_user" -eq 1 ] && args+=(--server-as-user)
  [ -n "$suspend" ] && args+=(--suspend "$suspend")
  [ -n "$latency" ] && args+=(--latency "$latency")
  [ "$starts" -gt 0 ] && args+=(--starts "$starts")
  server_dir=""
  server_pid=""
  if [ "$server_as_user" -eq 0 ]; then
    # The server as root, reachable by the user through its socket (the
    # protocol module takes clients without a cookie); its log is read there.
    server_dir="$(mktemp -d /tmp/audio-soak-server.XXXXXX)"
    chmod 755 "$server_dir"
    mkdir -p "$server_dir/runtime"
    chmod 700 "$server_dir/runtime"
    ( umask 000
      exec env -i PATH="$PATH" HOME="$server_dir" XDG_RUNTIME_DIR="$server_dir/runtime" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --high-priority=yes --realtime=yes \
        --log-target="file:$server_dir/pulse.log" --log-time=true -vvv \
        --load="module-null-sink sink_name=soak rate=48000 format=s16le channels=2" \
        --load="module-native-protocol-unix socket=$server_dir/pulse.sock auth-anonymous=1" \
        >"$server_dir/pulse.out" 2>&1 ) &
    server_pid=$!
    for i in $(seq 1 100); do [ -S "$server_dir/pulse.sock" ] && break; sleep 0.1; done
    chmod 644 "$server_dir/pulse.log" 2>/dev/null
  fi
  env -i PATH="$PATH" HOME="$home" AUDIO_SOAK_AS_USER=1 AUDIO_SOAK_BIN="$home/bin" \
    ${AUDIO_SOAK_KEEP:+AUDIO_SOAK_KEEP=1} ${server_dir:+AUDIO_SOAK_SERVER_DIR="$server_dir"} \
    setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    bash "$home/bin/audio_soak.sh" "${args[@]}"
  code=$?
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    [ -n "${AUDIO_SOAK_KEEP:-}" ] && echo "kept: $server_dir" || rm -rf "$server_dir"
  fi
  rm -rf "$home"
  exit $code
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/audio-soak.XXXXXX")"
cd "$work" || exit 1
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "${AUDIO_SOAK_KEEP:-}" ] && { echo "kept: $work"; return; }
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime" "$work/home" "$work/game" "$work/bin"
chmod 700 "$work/runtime"
printf 'fixture' > "$work/game/MAIN.CO"
cp "$program" "$work/bin/dravone64_tone"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
unset PULSE_LATENCY_MSEC
[ -n "$latency" ] && export PULSE_LATENCY_MSEC="$latency"

# --- The sound server ----------------------------------------------------------------
if [ -n "${AUDIO_SOAK_SERVER_DIR:-}" ]; then
  # Started by the root part of this script, with a desktop server's priorities.
  server_dir="$AUDIO_SOAK_SERVER_DIR"
  server_kind="started as root (nice -11, real-time sink thread)"
else
  server_dir="$work"
  server_kind="as this user (nice 0)"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --log-target="file:$work/pulse.log" --log-time=true -vvv \
    --load="module-null-sink sink_name=soak rate=48000 format=s16le channels=2" \
    --load="module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1" \
    >"$work/pulse.out" 2>&1 &
  pids+=($!)
fi
export PULSE_SERVER="unix:$server_dir/pulse.sock"
for i in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "the sound server did not start:"; cat "$server_dir/pulse.out"; exit 1; }
pactl set-default-sink soak
server="$(pactl info | sed -n 's/^Server Name: //p') $(pactl info | sed -n 's/^Server Version: //p')"

if [ "$load" -eq 1 ]; then
  # In a session of its own, as a program started from another terminal is.
  setsid stress-ng --cpu "$(nproc)" --temp-path "$work" --timeout "$((seconds + 40))s" \
    >"$work/stress.out" 2>&1 &
  pids+=($!)
  sleep 1
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "stress-ng did not start:"; cat "$work/stress.out"; exit 1; }
fi

# --- The program -----------------------------------------------------------------------
cat >"$work/run.sh" <<EOF
"$work/bin/dravone64_tone" --data "$work/game" &
pid=\$!
wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
[ -n "\$wid" ] || { echo "no window found"; kill \$pid; wait \$pid; exit 3; }
t0=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
sleep $seconds
t1=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
echo "cpu: \$(( (t1 - t0) * 1000 / ($seconds * \$(getconf CLK_TCK)) ))"
nice=\$(for t in /proc/\$pid/task/*; do awk '{print \$19}' \$t/stat; done | sort -u | tr '\n' ' ')
echo "nice: \$nice"
timeout 30 xdotool windowfocus --sync "\$wid" key alt+F4
for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not close"; kill -9 \$pid; wait \$pid; exit 4; fi
wait \$pid
EOF
# A null sink without a stream renders ahead in blocks of up to two seconds and
# does not render again before that time has passed: a stream that started then
# would wait for it (no real device does that). A stream of silence with a short
# latency keeps the sink rendering in short steps from then on. The sink
# rendered such a block when the server started, and the keeper, too, waits
# for its end: the program starts once the sink's monitor has recorded 20 ms
# (the sink renders again), at least a second after the keeper.
pacat --playback --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 \
  --client-name=soak-keeper --stream-name=keeper /dev/zero >/dev/null 2>&1 &
pids+=($!)
sleep 1
timeout 5 parec -d soak.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=10 2>/dev/null |
  head -c 3840 >/dev/null
if [ "$starts" -gt 0 ]; then
  # Starts in quick succession on the running sink, each closed after a second.
  cat >"$work/starts.sh" <<EOF
for k in \$(seq 1 $starts); do
  "$work/bin/dravone64_tone" --data "$work/game" 2>"$work/start-\$k.err" &
  pid=\$!
  wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
  [ -n "\$wid" ] || { echo "start \$k: no window found"; kill \$pid; wait \$pid; exit 3; }
  sleep 1
  timeout 30 xdotool windowfocus --sync "\$wid" key alt+F4
  for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 \$pid 2>/dev/null; then echo "start \$k: did not close"; kill -9 \$pid; wait \$pid; exit 4; fi
  wait \$pid || { echo "start \$k: exit \$?"; exit 5; }
done
EOF
  DRAVONE64_TEST_LOG=1 SDL_AUDIODRIVER=pulseaudio \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/starts.sh" >"$work/starts.out" 2>&1
  starts_code=$?
  cat "$work/starts.out"
  [ "$starts_code" -eq 0 ] || { echo "the starts failed (exit $starts_code)"; exit 1; }
  for k in $(seq 1 "$starts"); do sed -n "s/^audio: /start $k: audio: /p" "$work/start-$k.err"; done
fi
IFS=, read -r -a flips <<<"$suspend"
first_flip=0
if [ "${#flips[@]}" -gt 0 ] && awk -v t="${flips[0]}" 'BEGIN { exit !(t == 0) }'; then
  pactl suspend-sink soak 1
  echo "sink suspended at 0.0 s" >"$work/flips"
  first_flip=1
fi
DRAVONE64_TEST_LOG=1 SDL_AUDIODRIVER=pulseaudio \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" >"$work/run.out" 2>"$work/run.err" &
runner=$!
# The program's stream: other streams than the keeper (which is there already).
for i in $(seq 1 600); do
  [ "$(pactl list short sink-inputs 2>/dev/null | wc -l)" -gt 1 ] && break
  sleep 0.05
done
parec -d soak.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=20 \
  >"$work/capture.raw" 2>"$work/parec.err" &
recorder=$!
if [ "${#flips[@]}" -gt "$first_flip" ]; then
  ( t0=$(date +%s.%N)
    state=$first_flip
    for ((k = first_flip; k < ${#flips[@]}; k++)); do
      at="${flips[$k]}"
      left=$(awk -v t0="$t0" -v at="$at" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + at - now; print (d > 0 ? d : 0) }')
      sleep "$left"
      state=$((1 - state))
      pactl suspend-sink soak "$state"
      echo "sink $([ "$state" -eq 1 ] && echo suspended || echo resumed) at $at s" >>"$work/flips"
    done ) &
  pids+=($!)
fi
wait $runner
code=$?
kill $recorder 2>/dev/null
wait $recorder 2>/dev/null

# --- Figures ----------------------------------------------------------------------------
echo "audio soak: $seconds s$([ "$load" -eq 1 ] && echo ", stress-ng --cpu $(nproc)"), as user $(id -un), server $server $server_kind"
[ -f "$work/flips" ] && cat "$work/flips"
[ "$code" -eq 0 ] || { echo "the program failed (exit $code):"; cat "$work/run.out" "$work/run.err"; exit 1; }
grep -q '^audio: ' "$work/run.err" && grep '^audio: ' "$work/run.err"
frames=$(sed -n 's/^window closed after \([0-9]*\) emulated and [0-9]* presented frames in [0-9]* ms$/\1/p' "$work/run.err")
ms=$(sed -n 's/^window closed after [0-9]* emulated and [0-9]* presented frames in \([0-9]*\) ms$/\1/p' "$work/run.err")
cpu=$(sed -n 's/^cpu: //p' "$work/run.out")
steady=$(sed -n 's/^after the first 3 s: \([0-9]*\) frames in \([0-9]*\) ms$/\1 \2/p' "$work/run.err")
echo "program: $frames frames in $ms ms; after the first 3 s $(echo "$steady" | awk '{ printf "%d frames in %d ms: %.2f a second", $1, $2, $1 * 1000 / $2 }');" \
  "CPU $(awk -v c="$cpu" 'BEGIN { printf "%.1f", c / 10 }')% of one core; thread nice levels: $(sed -n 's/^nice: //p' "$work/run.out")"
# The server's underruns of the program's stream while it played ("Implicit
# underrun" lines, one for each time the stream ran dry); the stream's end at
# the close, when it plays out, is not one.
awk -v name="'Dravone 64rov'" '
  { t = $2 + 0 }
  /Created input/ && index($0, "\"Dravone 64rov\"") { n = 0 }  # the measured run is the last start
  index($0, "Implicit underrun of " name) { n++; at[n] = t; line[n] = $0 }
  /Freeing input/ && index($0, "\"Dravone 64rov\"") { freed = t }
  index($0, "Implicit underrun of '"'"'keeper'"'"'") { keeper++ }
  END {
    count = 0
    for (i = 1; i <= n; i++) if (!freed || at[i] < freed - 1) { count++; if (count <= 20) print "  " line[i] }
    print count " " keeper + 0
  }' "$server_dir/pulse.log" >"$work/underruns"
echo "server: $(tail -1 "$work/underruns" | cut -d' ' -f1) underrun(s) of the program's stream;" \
  "$(tail -1 "$work/underruns" | cut -d' ' -f2) of the server's own stream of silence (10 ms latency)"
sed '$d' "$work/underruns"
server_ms=$(awk '/Created input/ && index($0, "\"Dravone 64rov\"") { mine = 1 }
  mine && /Final latency/ { sub(/.*Final latency /, ""); sub(/ ms.*/, ""); ms = $0; mine = 0 }
  END { if (ms != "") print ms }' "$server_dir/pulse.log")
queue_ms=$(sed -n 's/^audio: closed after [0-9]* ms; \([0-9.]*\) ms of sound waited in the queue on average$/\1/p' "$work/run.err")
held_ms=$(sed -n 's/^audio: \([0-9.]*\) ms of sound held for the next frame on average$/\1/p' "$work/run.err")
echo "latency: ${held_ms:-?} ms held for the next frame + ${queue_ms:-?} ms in the program's queue on average" \
  "+ ${server_ms:-?} ms in the server" \
  "= $(awk -v h="$held_ms" -v a="$queue_ms" -v b="$server_ms" 'BEGIN { printf "%.0f", h + a + b }') ms"
"$checker" "$work/capture.raw" --skip "$([ -n "$suspend" ] && echo 0 || echo 2)" --gap-ms 1
