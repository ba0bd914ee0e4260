#!/usr/bin/env bash
# End-to-end test of the desktop program under a virtual X display:
#   end_to_end.sh PROGRAM STEADY_PROGRAM
# 1. The program on a fixture game folder opens its window, stops with a fatal
#    error in the "The game stopped:" box, closes and writes its settings (exit 0).
# 2. A reset failure (a saves path too long for the machine) shows one error box
#    and exits 1 without a window and without writing settings.
# 3. The idling variant runs frames until a scripted Alt+F4 closes it (exit 0),
#    paced by the clock without sound and by the audio queue with SDL's dummy
#    audio device, at the PAL rate (never faster; slower only when the machine
#    held it back); its CPU use is printed.
# 4. With no sound device at all the program starts quietly (nothing of the
#    sound libraries on stderr) and paces by the clock.
# 5. The desktop's theme is read in the background: a slow reader (1.5 s) does
#    not hold the start or the frames back, and its answer is applied.
# 6. SIGTERM or SIGINT while a real message box or the folder picker is open
#    ends the program in order: after the stop box with exit code 0 and the
#    settings written; during the start-up's boxes and picker with exit code 1.
#    Nothing the box started is left behind unreaped (checked where python3 is
#    installed, under a parent that reaps nothing else).
# 7. Under a window manager (openbox, when installed) the saved window position
#    is the frame's and comes back the same: five starts do not move it, nor
#    does a trip to full screen and back.
# 8. With a third argument, the demonstration folder: the program plays it with
#    key presses sent by xdotool (Return, the arrow keys, Esc), ends through the
#    game's own end (exit 0, no message box), leaves the score in the saves
#    folder and the game folder unchanged; its CPU use is printed. Screenshots
#    (by xwd, when installed) are checked by pixels at known places: the title's
#    prompt and best score in glyph text (two shots); the background along the
#    picture's four edges (two shots in a row) and the sprites at a few pixels;
#    the score's letters before and after the first touch; the player whole at
#    the bottom, left, right and top edges; "SAVING" after Esc. The glyphs are
#    read from the demonstration's FONT.txt. Played in the window and again in
#    full screen.
# 9. A window moved while the stop box is open is saved at the place it went to.
# 10. Without a folder picker (neither zenity nor kdialog) a start without a game
#    folder shows one box, which says how to start with --data (also after a
#    wrong --data); the boxes take the desktop's dark choice where gsettings
#    answers 'default' and GTK_THEME names a dark theme.
# 11. Without a display the program says so on stderr and exits 1, also where
#    SDL falls back to a video driver that shows nothing; one named in
#    SDL_VIDEODRIVER is used.
# 12. A real box whose text holds a 260-character path (a wrong --data folder)
#    fits the screen it opens on: its window lies inside a display of 1024x768,
#    and inside one of 640x480.
# Skips (exit 77) when xvfb-run or xdotool is missing. Every wait is bounded, and
# generously: a loaded machine (or a sanitizer build) only makes it slower.
set -uo pipefail

program="$1"
steady="$2"
demo="${3:-}"
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "xvfb-run or xdotool is missing: skipped"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/bin" "$work/fake"
# A MAIN.CO of its headers alone (22 bytes, as many as its header says): no
# script, so the game stops with a fatal error.
{ printf '\0\0\0\026'; head -c 18 /dev/zero; } > "$work/game/MAIN.CO"
# Copies of the programs, so that their settings file lands in the test's folder.
cp "$program" "$work/bin/dravone64"
cp "$steady" "$work/bin/dravone64_steady"
export DRAVONE64_TEST_LOG=1 SDL_AUDIODRIVER=dummy
# In a sanitizer build: the system's D-Bus library, used by SDL, keeps a buffer
# until the process ends; that is not a leak of this program.
printf 'leak:libdbus-1.so\n' > "$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- 1. The program stops with the dispatcher's message -------------------------
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/bin/dravone64" --data "$work/game" \
  >"$work/out1" 2>"$work/err1"
code=$?
cat "$work/err1"
[ "$code" -eq 0 ] || fail "program exit code $code (expected 0)"
grep -q '^window open ' "$work/err1" || fail "no window opened"
grep -q '^message box (error): The game stopped:$' "$work/err1" || fail "no stop box"
# The fixture's MAIN.CO is no real script, so the game always stops with a fatal
# error; which one depends on how far the game's layers reach (while they are
# missing, the dispatcher's "The game jumped to $......, which is not
# recompiled code."). It ends with the register dump.
grep -q '^PC=\$[0-9A-F]\{6,\} SR=\$[0-9A-F]\{4\}$' "$work/err1" || fail "no register dump in the stop box"
[ "$(grep -c '^message box' "$work/err1")" -eq 1 ] || fail "expected exactly one message box"
grep -q '^window closed' "$work/err1" || fail "window not closed"
cfg="$work/bin/dravone64.cfg"
if [ -f "$cfg" ]; then
  head -1 "$cfg" | grep -q $'^# Dravone 64rov 1.0.0 settings\r$' || fail "settings header"
  grep -q $'^data='"$work/game"$'\r$' "$cfg" || fail "settings do not name the game folder"
  grep -q $'^window=[0-9-]*,[0-9-]*,960,600\r$' "$cfg" || fail "settings have no window line"
else
  fail "no settings written"
fi

# --- 2. A reset failure: one error box, exit 1, no window ---------------------------
deep="$work/deep"
for i in $(seq 1 9); do deep="$deep/$(printf 'd%.0s' $(seq 1 110))"; done
mkdir -p "$deep"
cp "$program" "$deep/dravone64"
timeout 120 xvfb-run -a "$deep/dravone64" --data "$work/game" >"$work/out2" 2>"$work/err2"
code=$?
cat "$work/err2"
[ "$code" -eq 1 ] || fail "reset failure exit code $code (expected 1)"
[ "$(grep -c '^message box (error)' "$work/err2")" -eq 1 ] || fail "expected one error box"
grep -q 'saves folder is longer' "$work/err2" || fail "reset message not shown"
grep -q '^window open' "$work/err2" && fail "a window opened"
[ -f "$deep/dravone64.cfg" ] && fail "settings written after a failed start"

# --- 3. The idling variant runs until a scripted close ----------------------------
cat >"$work/steady.sh" <<EOF
"$work/bin/dravone64_steady" --data "$work/game" &
pid=\$!
wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
[ -n "\$wid" ] || { echo "no window found"; kill \$pid; wait \$pid; exit 3; }
sleep 1
t0=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
sleep 3
t1=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
echo "cpu: \$(( (t1 - t0) * 100 / (3 * \$(getconf CLK_TCK)) ))% of one core over 3 s"
timeout 30 xdotool windowfocus --sync "\$wid"
timeout 30 xdotool key alt+F4  # through the server, not sent to the window: it is gone once the keys are up
for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not close"; kill -9 \$pid; wait \$pid; exit 4; fi
wait \$pid
EOF
# Run once without sound (paced by the clock) and once with SDL's dummy audio
# device (paced by the audio queue, which the device drains in real time).
# The audio-paced rate may start a few frames ahead while the queue fills.
# Too fast is always a fault: no load can make the program run frames early.
# Too slow is a fault only when nothing held the program back: the program
# reports how long its threads waited for a processor and for the display, and
# how much of the machine a hypervisor took, over the same time as its frames.
for driver in none dummy; do
  rm -f "$work/bin/dravone64.cfg"
  SDL_AUDIODRIVER=$driver timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/steady.sh" \
    >"$work/out3" 2>"$work/err3"
  code=$?
  echo "[audio driver: $driver]"
  cat "$work/out3" "$work/err3"
  [ "$code" -eq 0 ] || fail "idling program exit code $code (expected 0) with audio driver $driver"
  frames=$(sed -n 's/^window closed after \([0-9]*\) emulated and [0-9]* presented frames in [0-9]* ms$/\1/p' "$work/err3")
  ms=$(sed -n 's/^window closed after [0-9]* emulated and [0-9]* presented frames in \([0-9]*\) ms$/\1/p' "$work/err3")
  if [ -n "$frames" ] && [ -n "$ms" ] && [ "$ms" -gt 0 ]; then
    rate=$((frames * 1000 / ms))
    echo "ran $frames frames in $ms ms: $rate a second (PAL: 49.92)"
    # Not much faster than the PAL rate (SDL's dummy device may play each
    # 512-frame buffer in a whole 10 ms, which paces at 53.3 a second).
    [ "$rate" -le 56 ] || fail "frames faster than the PAL rate: $rate a second ($driver)"
    [ "$frames" -gt 0 ] || fail "no frame ran ($driver)"
    load=$(sed -n 's/^load: waited \([0-9]*\) ms for a processor, \([0-9]*\) ms for the display; \([0-9]*\)% of the machine stolen$/\1 \2 \3/p' "$work/err3")
    if [ "$rate" -lt 40 ]; then
      if [ -n "$load" ]; then
        read -r run_wait display_wait stolen <<<"$load"
        if [ $(( (run_wait + display_wait) * 10 )) -lt "$ms" ] && [ "$stolen" -lt 5 ]; then
          fail "frames slower than the PAL rate although nothing held the program back: $rate a second ($driver)"
        else
          echo "slower than the PAL rate on a loaded machine: not judged"
        fi
      else
        echo "slower than the PAL rate, and the machine's load is unknown: not judged"
      fi
    fi
  else
    fail "no frame count ($driver)"
  fi
  grep -q '^message box' "$work/err3" && fail "unexpected message box ($driver)"
  grep -q $'^data='"$work/game"$'\r$' "$work/bin/dravone64.cfg" || fail "settings not written at close ($driver)"
done

# --- 4. No sound device: one line says so, and the clock paces -----------------------
# Neither a sound server (an address where none listens) nor an ALSA device (a
# configuration that defines none) is there; SDL tries its drivers in turn.
printf '' >"$work/alsa.conf"
cat >"$work/quiet.sh" <<EOF
"$work/bin/dravone64_steady" --data "$work/game" &
pid=\$!
wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
sleep 4
timeout 30 xdotool windowfocus --sync "\$wid"
timeout 30 xdotool key alt+F4  # through the server, not sent to the window: it is gone once the keys are up
for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
wait \$pid
EOF
rm -f "$work/bin/dravone64.cfg"
env -u SDL_AUDIODRIVER PULSE_SERVER="unix:$work/no-server" ALSA_CONFIG_PATH="$work/alsa.conf" \
  timeout 150 xvfb-run -a bash "$work/quiet.sh" >"$work/out4" 2>"$work/err4"
code=$?
echo "[no sound device]"
cat "$work/err4"
[ "$code" -eq 0 ] || fail "no-sound run exit code $code"
[ "$(grep -c '^audio: ' "$work/err4")" = 1 ] &&
  grep -Eq '^audio: no sound device could be opened \(.+\); the clock paces the frames, without sound, and a device is tried again every 3 s$' "$work/err4" ||
  fail "not one line saying that no sound device could be opened, and why"
grep -v '^audio: ' "$work/err4" | grep -Eiq 'alsa|pulse|jack|pipewire|sndio' && fail "sound library lines on stderr"
frames=$(sed -n 's/^window closed after \([0-9]*\) emulated and [0-9]* presented frames in [0-9]* ms$/\1/p' "$work/err4")
ms=$(sed -n 's/^window closed after [0-9]* emulated and [0-9]* presented frames in \([0-9]*\) ms$/\1/p' "$work/err4")
if [ -n "$frames" ] && [ -n "$ms" ] && [ "$ms" -gt 0 ]; then
  [ $((frames * 1000 / ms)) -le 56 ] || fail "without sound the frames ran faster than the clock"
  [ "$frames" -gt 0 ] || fail "without sound no frame ran"
else
  fail "no frame count without sound"
fi

# --- 5. A slow theme reader holds nothing back ---------------------------------------
printf '#!/bin/sh\nsleep 1.5\necho "'"'"'prefer-dark'"'"'"\n' >"$work/fake/gsettings"
chmod +x "$work/fake/gsettings"
rm -f "$work/bin/dravone64.cfg"
PATH="$work/fake:$PATH" SDL_AUDIODRIVER=none timeout 150 xvfb-run -a bash "$work/quiet.sh" >"$work/out5" 2>"$work/err5"
code=$?
echo "[slow theme reader]"
cat "$work/err5"
[ "$code" -eq 0 ] || fail "slow-theme run exit code $code"
grep -Eq '^theme read: dark after (1[5-9][0-9][0-9]|[2-9][0-9][0-9][0-9]) ms$' "$work/err5" ||
  fail "the slow reader's answer was not taken"
frames=$(sed -n 's/^after the first 3 s: \([0-9]*\) frames in [0-9]* ms$/\1/p' "$work/err5")
[ -n "$frames" ] && [ "$frames" -gt 0 ] || fail "no frames ran while the theme was read"

# --- 6. Signals while a box or the picker is open --------------------------------------
# The program without the test hook shows real boxes (as a helper process of
# itself) and runs the picker (a stand-in zenity that never answers).
printf '#!/bin/sh\necho started >"%s"\nexec sleep 121.5\n' "$work/zenity-started" >"$work/fake/zenity"
chmod +x "$work/fake/zenity"
cat >"$work/signal.sh" <<EOF
# signal.sh SIGNAL MODE: MODE stop (the stop box), info (the start-up's
# information box) or picker (OK in that box, then the picker).
sig=\$1; mode=\$2
set -m  # the program's SIGINT is not ignored as a plain background job's is
if [ "\$mode" = stop ]; then
  "$work/bin/dravone64" --data "$work/game" &
else
  "$work/bin/dravone64" &
fi
pid=\$!
boxes() { pgrep -f -- "$work/bin/dravone64 --dravone64-message-box" | wc -l; }
# On a failure nothing of this run is left behind.
cleanup() { pkill -f -- "$work/bin/dravone64 --dravone64-message-box"; pkill -fx "sleep 121.5"; }
for i in \$(seq 1 600); do [ "\$(boxes)" -gt 0 ] && break; sleep 0.1; done
[ "\$(boxes)" -gt 0 ] || { echo "no box appeared"; kill -9 \$pid; cleanup; exit 3; }
sleep 0.5
if [ "\$mode" = picker ]; then
  # The box is the newest window (its name is not one xdotool matches).
  box=\$(xdotool search --class '.*' | tail -1)
  timeout 30 xdotool windowfocus --sync "\$box" key Return
  for i in \$(seq 1 300); do [ -f "$work/zenity-started" ] && break; sleep 0.1; done
  [ -f "$work/zenity-started" ] || { echo "the picker did not start"; kill -9 \$pid; cleanup; exit 3; }
  sleep 0.5
fi
kill -\$sig \$pid
for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not end"; kill -9 \$pid; wait \$pid; cleanup; exit 4; fi
wait \$pid
code=\$?
echo "exit \$code"
sleep 0.2
[ "\$(boxes)" -eq 0 ] || { echo "a box was left open"; cleanup; exit 5; }
pgrep -fx "sleep 121.5" >/dev/null && { echo "the picker was left open"; cleanup; exit 5; }
exit \$code
EOF
# reaper.py COMMAND...: runs COMMAND as a parent for whatever its descendants
# leave behind (a child subreaper) that reaps nothing but COMMAND, then names
# what was left to it: a process no one reaped stays there as a zombie.
cat >"$work/reaper.py" <<'EOF'
import ctypes, os, subprocess, sys, time
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
code = subprocess.call(sys.argv[1:])
time.sleep(0.5)
left = []
for d in os.listdir("/proc"):
    try:
        with open("/proc/%s/stat" % d) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        continue
    if int(fields[1]) == os.getpid():
        left.append("%s (%s)" % (d, fields[0]))
print("left behind: " + (", ".join(left) if left else "nothing"))
sys.exit(code)
EOF
reaper=()
command -v python3 >/dev/null && reaper=(python3 "$work/reaper.py")
for run in "TERM stop 0" "INT info 1" "TERM picker 1"; do
  read -r sig mode want <<<"$run"
  rm -f "$work/bin/dravone64.cfg" "$work/zenity-started"
  env -u DRAVONE64_TEST_LOG PATH="$work/fake:$PATH" SDL_AUDIODRIVER=none \
    timeout 150 xvfb-run -a "${reaper[@]}" bash "$work/signal.sh" "$sig" "$mode" >"$work/out6" 2>"$work/err6"
  code=$?
  echo "[SIG$sig with the $mode box open]"
  cat "$work/out6"
  [ "$code" -eq "$want" ] || fail "SIG$sig during the $mode box: exit code $code (expected $want)"
  if [ "${#reaper[@]}" -gt 0 ]; then
    grep -q '^left behind: nothing$' "$work/out6" || fail "SIG$sig during the $mode box: a process was left unreaped"
  fi
  if [ "$mode" = stop ]; then
    grep -q $'^data='"$work/game"$'\r$' "$work/bin/dravone64.cfg" 2>/dev/null ||
      fail "SIG$sig during the stop box: settings not written"
  else
    [ -f "$work/bin/dravone64.cfg" ] && fail "SIG$sig during the $mode box: settings written after a failed start"
  fi
done

# --- 7. The window's place under a window manager ---------------------------------------
if command -v openbox >/dev/null; then
  cat >"$work/place.sh" <<EOF
openbox >/dev/null 2>&1 &
wm=\$!
sleep 1
for i in 1 2 3 4 5; do
  "$work/bin/dravone64_steady" --data "$work/game" 2>"$work/place-err" &
  pid=\$!
  wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
  sleep 1
  if [ "\$i" -eq 3 ]; then
    timeout 30 xdotool windowfocus --sync "\$wid" key alt+Return
    sleep 1
    timeout 30 xdotool windowfocus --sync "\$wid" key alt+Return
    sleep 1
  fi
  timeout 30 xdotool windowfocus --sync "\$wid"
  timeout 30 xdotool key alt+F4  # through the server, not sent to the window: it is gone once the keys are up
  for k in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
  wait \$pid
  grep '^window frame' "$work/place-err"
  sed -n 's/^window=\(.*\)\r\$/start '"\$i"': \1/p' "$work/bin/dravone64.cfg"
done
kill \$wm
EOF
  printf '# Dravone 64rov 1.0.0 settings\r\ndata=%s\r\nwindow=100,212,640,400\r\n' "$work/game" \
    >"$work/bin/dravone64.cfg"
  SDL_AUDIODRIVER=none timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/place.sh" \
    >"$work/out7" 2>"$work/err7"
  echo "[window place under openbox]"
  cat "$work/out7"
  [ "$(grep -c '^start [1-5]: 100,212,640,400$' "$work/out7")" -eq 5 ] ||
    fail "the window's saved place moved over five starts"
else
  echo "[window place under a window manager: openbox is missing, skipped]"
fi

# --- 8. The demonstration played to its end --------------------------------------
# shot_colour FILE X Y: the colour ("RRGGBB") at (X, Y) of an X window dump (xwd's
# format: a header of big-endian words, a colour table, then the rows), or
# nothing when the dump is not one of 32-bit true-colour pixels.
shot_colour() {
  local header
  read -r -a header < <(od -An -v -tu4 --endian=big -N 100 "$1" 2>/dev/null | tr -s ' \n' ' ')
  [ "${#header[@]}" -eq 25 ] || return
  # Words: 0 header size, 4 width, 5 height, 7 byte order, 11 bits a pixel,
  # 12 bytes a row, 14-16 red, green and blue masks, 19 colour table entries.
  [ "${header[11]}" -eq 32 ] && [ "${header[14]}" -eq $((0xFF0000)) ] && [ "${header[15]}" -eq $((0xFF00)) ] &&
    [ "${header[16]}" -eq $((0xFF)) ] || return
  [ "$2" -ge 0 ] && [ "$2" -lt "${header[4]}" ] && [ "$3" -ge 0 ] && [ "$3" -lt "${header[5]}" ] || return
  local offset=$(( header[0] + header[19] * 12 + $3 * header[12] + $2 * 4 )) b
  read -r -a b < <(od -An -v -tu1 -j "$offset" -N 4 "$1")
  [ "${#b[@]}" -eq 4 ] || return
  if [ "${header[7]}" -eq 0 ]; then
    printf '%02X%02X%02X\n' "${b[2]}" "${b[1]}" "${b[0]}"
  else
    printf '%02X%02X%02X\n' "${b[1]}" "${b[2]}" "${b[3]}"
  fi
}
# shot_size FILE: the dump's width and height.
shot_size() { od -An -v -tu4 --endian=big -j 16 -N 8 "$1" 2>/dev/null | tr -s ' \n' ' '; }
# near COLOUR EXPECTED: within 8 of it in each component (the two greys of the
# scene are 17 apart).
near() {
  [ -n "$1" ] || return 1
  local i a b
  for i in 0 2 4; do
    a=$((16#${1:i:2})); b=$((16#${2:i:2}))
    [ $((a - b)) -le 8 ] && [ $((b - a)) -le 8 ] || return 1
  done
}
# check_shot FILE LABEL: the scene in a screenshot of the window, which shows
# the 320x200 picture scaled by a whole factor and centred on black: the sky
# and the floor of the background, a black border where there is one, and on
# the objects' row (y = 100) the player (yellow, or magenta while it flashes on
# a touch) and a roamer (red). Each point is the middle of its scaled pixel.
check_shot() {
  local size w h n x0 y0 c x player=0 roamer=0
  size=$(shot_size "$1")
  read -r w h <<<"$size"
  if [ -z "$w" ] || [ -z "$(shot_colour "$1" 0 0)" ]; then
    fail "the screenshot of the $2 is no readable 32-bit window dump"
    return
  fi
  n=$(( w / 320 < h / 200 ? w / 320 : h / 200 ))
  [ "$n" -ge 1 ] || { fail "the $2 (${w}x${h}) is smaller than the picture"; return; }
  x0=$(( (w - 320 * n) / 2 )); y0=$(( (h - 200 * n) / 2 ))
  at() { shot_colour "$1" $(( x0 + $2 * n + n / 2 )) $(( y0 + $3 * n + n / 2 )); }
  echo "[screenshot of the $2: ${w}x${h}, the picture scaled by $n at $x0,$y0]"
  c=$(at "$1" 4 20); near "$c" 333333 || fail "the $2's sky at (4, 20) is $c, not 333333"
  c=$(at "$1" 4 190); near "$c" 444444 || fail "the $2's floor at (4, 190) is $c, not 444444"
  c=$(at "$1" 316 140); near "$c" 333333 || fail "the $2's sky at (316, 140) is $c, not 333333"
  if [ "$x0" -gt 0 ]; then
    c=$(shot_colour "$1" $(( x0 / 2 )) $(( h / 2 ))); near "$c" 000000 || fail "the $2's left border is $c, not black"
  fi
  if [ "$y0" -gt 0 ]; then
    c=$(shot_colour "$1" $(( w / 2 )) $(( y0 / 2 ))); near "$c" 000000 || fail "the $2's top border is $c, not black"
  fi
  for x in $(seq 0 2 319); do
    c=$(at "$1" "$x" 100)
    if near "$c" EEEE00 || near "$c" EE00EE; then player=$((player + 1)); fi
    if near "$c" EE0000; then roamer=$((roamer + 1)); fi
  done
  echo "on the objects' row: $player samples of the player, $roamer of the roamers"
  [ "$player" -gt 0 ] || fail "no player on the objects' row of the $2"
  [ "$roamer" -gt 0 ] || fail "no roamer on the objects' row of the $2"
}

# shot_grid FILE OUT: the colours of the 320x200 picture in a screenshot (the
# middle of each scaled pixel, as check_shot takes them) into OUT, a line a row
# of 320 "RRGGBB " entries; false when the dump is not one of 32-bit pixels.
shot_grid() {
  local header w h n x0 y0
  read -r -a header < <(od -An -v -tu4 --endian=big -N 100 "$1" 2>/dev/null | tr -s ' \n' ' ')
  [ "${#header[@]}" -eq 25 ] && [ -n "$(shot_colour "$1" 0 0)" ] || return 1
  w=${header[4]}; h=${header[5]}
  n=$(( w / 320 < h / 200 ? w / 320 : h / 200 ))
  [ "$n" -ge 1 ] || return 1
  x0=$(( (w - 320 * n) / 2 )); y0=$(( (h - 200 * n) / 2 ))
  od -An -v -tu1 -w"${header[12]}" -j $(( header[0] + header[19] * 12 )) -N $(( header[12] * h )) "$1" |
    awk -v n="$n" -v x0="$x0" -v y0="$y0" -v order="${header[7]}" '
      { y = NR - 1
        if (y < y0 || (y - y0) % n != int(n / 2) || (y - y0 - int(n / 2)) / n >= 200) next
        line = ""
        for (x = 0; x < 320; x++) {
          i = (x0 + x * n + int(n / 2)) * 4 + 1
          if (order == 0) line = line sprintf("%02X%02X%02X ", $(i + 2), $(i + 1), $i)
          else line = line sprintf("%02X%02X%02X ", $(i + 1), $(i + 2), $(i + 3))
        }
        print line }' >"$2"
  [ "$(wc -l <"$2")" -eq 200 ]
}
# The glyph font: font[CHARACTER,ROW] is a row of five '#' or '.' (FONT.txt).
declare -A font
font_file="$(cd "$(dirname "$0")/../.." && pwd)/tools/demo/FONT.txt"
load_font() {
  local line glyph="" row=7
  while IFS= read -r line; do
    line=${line%$'\r'}
    case "$line" in ''|';'*) continue ;; esac
    if [ "$row" -lt 7 ]; then font[$glyph,$row]=$line; row=$((row + 1)); continue; fi
    glyph=$line; [ "$glyph" = space ] && glyph=' '
    row=0
  done <"$1"
}
# In the picture of a grid (the array grid): pixel X Y.
pixel() { printf '%s' "${grid[$2]:$(( $1 * 7 )):6}"; }
# text_faults TEXT X Y INK GROUND: the count of the text's glyph pixels that
# are not INK where the glyph has one, or not GROUND elsewhere, with the pen
# (the middle of a 5x7 cell, 6 pixels a character) at (X, Y) for the first.
text_faults() {
  local text=$1 x=$2 y=$3 ink=$4 ground=$5 i r c cells px want faults=0
  for (( i = 0; i < ${#text}; i++ )); do
    for (( r = 0; r < 7; r++ )); do
      cells=${font[${text:i:1},$r]:-}
      [ ${#cells} -eq 5 ] || { faults=$((faults + 35)); continue; }
      for (( c = 0; c < 5; c++ )); do
        px=$(( x + i * 6 - 2 + c ))
        if [ "${cells:c:1}" = '#' ]; then want=$ink; else want=$ground; fi
        near "$(pixel "$px" $(( y - 3 + r )))" "$want" || faults=$((faults + 1))
      done
    done
  done
  echo "$faults"
}
# check_text LABEL TEXT X Y INK GROUND: the text is in the grid.
check_text() {
  local faults
  faults=$(text_faults "$2" "$3" "$4" "$5" "$6")
  echo "\"$2\" in the $1: $faults pixels wrong"
  [ "$faults" -eq 0 ] || fail "\"$2\" is not in the $1 ($faults pixels wrong)"
}
# The background's colour at (X, Y): the sky, or the floor from row 150.
ground_at() { if [ "$2" -lt 150 ]; then echo 333333; else echo 444444; fi; }
# check_edges LABEL: the background along row 0, row 199, column 0 and column 319.
check_edges() {
  local x y c bad=0
  for (( x = 0; x < 320; x++ )); do
    for y in 0 199; do c=$(pixel "$x" "$y"); near "$c" "$(ground_at "$x" "$y")" || bad=$((bad + 1)); done
  done
  for (( y = 0; y < 200; y++ )); do
    for x in 0 319; do c=$(pixel "$x" "$y"); near "$c" "$(ground_at "$x" "$y")" || bad=$((bad + 1)); done
  done
  echo "the picture's edges in the $1: $bad pixels not the background"
  [ "$bad" -eq 0 ] || fail "the background does not cover the picture's edges in the $1 ($bad pixels)"
}
# check_player LABEL X Y BX BY: the player's inside (yellow, or magenta while it
# flashes) at (X, Y) and its white border at (BX, BY).
check_player() {
  local c b
  c=$(pixel "$2" "$3"); b=$(pixel "$4" "$5")
  echo "the player at the $1: $c at ($2, $3), $b at ($4, $5)"
  { near "$c" EEEE00 || near "$c" EE00EE; } && near "$b" FFFFFF || fail "the player is not whole at the $1 edge"
}
# check_score LABEL DIGITS: "SCORE " and one of DIGITS after it.
check_score() {
  local d faults
  check_text "$1" "SCORE " 12 8 FFFFFF 333333
  for d in $2; do
    faults=$(text_faults "$d" $(( 12 + 6 * 6 )) 8 FFFFFF 333333)
    [ "$faults" -eq 0 ] && { echo "the score in the $1: $d"; return; }
  done
  fail "the score in the $1 is none of $2"
}
# check_demo_shots MODE: the screenshots of a play of the demonstration.
check_demo_shots() {
  local shot label
  for shot in title-1 title-2 early-1 early-2 scene score bottom left right top saving; do
    label="$1 shot $shot"
    if ! shot_grid "$work/shot-$1-$shot.xwd" "$work/grid"; then
      fail "the $label is no readable 32-bit window dump"
      continue
    fi
    mapfile -t grid <"$work/grid"
    case $shot in
      title-*)
        check_text "$label" "PRESS RETURN TO START" 100 120 FFFFFF 000000
        check_text "$label" "BEST 0" 142 140 FFFFFF 000000 ;;
      early-*) check_edges "$label"; check_score "$label" 0 ;;
      score) check_score "$label" "1 2 3 4 5 6 7 8 9" ;;
      bottom) # the player's place is not known along x: its inside on row 192
        local x found=
        for (( x = 7; x <= 311; x++ )); do
          if near "$(pixel "$x" 192)" EEEE00 || near "$(pixel "$x" 192)" EE00EE; then found=$x; break; fi
        done
        if [ -n "$found" ]; then check_player bottom "$found" 192 "$found" 199
        else fail "no player at the bottom edge"; fi ;;
      left) check_player left 7 191 0 191 ;;
      right) check_player right 311 191 319 191 ;;
      top) check_player top 311 7 311 0 ;;
      saving) check_text "$label" SAVING 145 70 FFFFFF 333333 ;;
    esac
  done
  check_shot "$work/shot-$1-scene.xwd" "$([ "$1" = full ] && echo "full screen" || echo window)"
}

if [ -n "$demo" ] && [ -f "$demo/MAIN.CO" ]; then
  load_font "$font_file"
  [ "${#font[@]}" -ge 37 ] || fail "the glyph font $font_file is not readable"
  # demo.sh SHOTS [wm]: plays the demonstration, with screenshots taken into the
  # files SHOTS-NAME.xwd (when xwd is there) on its way, and its CPU use
  # measured; with wm under openbox. The arrow keys are held long enough for
  # the player to reach each edge at 3 pixels a tick.
  cat >"$work/demo.sh" <<EOF
wm=
if [ "\${2:-}" = wm ]; then openbox >/dev/null 2>&1 & wm=\$!; sleep 1; fi
"$work/bin/dravone64" --data "$work/demo" &
pid=\$!
wid=\$(timeout 60 xdotool search --sync --name '^Dravone 64rov\$' | head -1)
[ -n "\$wid" ] || { echo "no window found"; kill \$pid; wait \$pid; exit 3; }
shot() { if command -v xwd >/dev/null; then timeout 30 xwd -silent -id "\$wid" -out "\$1-\$2.xwd" || echo "no screenshot \$2"; fi; }
# hold KEY SECONDS: held for a while (the game polls its keys once a tick).
hold() { timeout 30 xdotool windowfocus --sync "\$wid" keydown "\$1"; sleep "\$2"; timeout 30 xdotool keyup "\$1"; }
sleep 2
shot "\$1" title-1
shot "\$1" title-2
hold Return 0.3
shot "\$1" early-1
shot "\$1" early-2
sleep 0.7
hold Right 0.5
shot "\$1" scene
t0=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
sleep 3
t1=\$(awk '{print \$14+\$15}' /proc/\$pid/stat)
echo "demo cpu: \$(( (t1 - t0) * 100 / (3 * \$(getconf CLK_TCK)) ))% of one core over 3 s"
shot "\$1" score
hold Down 2; sleep 0.3; shot "\$1" bottom
hold Left 2; sleep 0.3; shot "\$1" left
hold Right 4; sleep 0.3; shot "\$1" right
hold Up 3; sleep 0.3; shot "\$1" top
hold Escape 0.3
sleep 1
shot "\$1" saving
# Saving waits 400 game ticks after the write before the game ends.
for i in \$(seq 1 600); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not end"; kill -9 \$pid; wait \$pid; exit 4; fi
wait \$pid
code=\$?
[ -z "\$wm" ] || kill \$wm
exit \$code
EOF
  # In the default 960x600 window, then in full screen on a 1920x1080 display:
  # under a window manager, which makes the window as large as the screen
  # (without one it keeps its size).
  modes=window
  if command -v openbox >/dev/null; then modes="window full"; else echo "[demonstration in full screen: openbox is missing, skipped]"; fi
  for mode in $modes; do
    rm -rf "$work/bin/saves" "$work/bin/dravone64.cfg" "$work/demo" "$work/shot-$mode"-*.xwd
    cp -r "$demo" "$work/demo"
    screen="1280x1024x24"
    if [ "$mode" = full ]; then
      screen="1920x1080x24"
      printf '# Dravone 64rov 1.0.0 settings\r\ndata=%s\r\nfullscreen=1\r\n' "$work/demo" >"$work/bin/dravone64.cfg"
    fi
    SDL_AUDIODRIVER=dummy timeout 200 xvfb-run -a -s "-screen 0 $screen" bash "$work/demo.sh" "$work/shot-$mode" \
      "$([ "$mode" = full ] && echo wm)" \
      >"$work/out8" 2>"$work/err8"
    code=$?
    echo "[demonstration: $mode]"
    cat "$work/out8" "$work/err8"
    [ "$code" -eq 0 ] || fail "demonstration exit code $code (expected 0, $mode)"
    grep -q '^message box' "$work/err8" && fail "unexpected message box in the demonstration ($mode)"
    [ "$(stat -c %s "$work/bin/saves/SCORE.DAT" 2>/dev/null)" = 2 ] || fail "no score in the saves folder ($mode)"
    diff -r "$demo" "$work/demo" >/dev/null || fail "the demonstration's game folder changed ($mode)"
    if ! command -v xwd >/dev/null; then
      echo "[screenshots: xwd is missing, skipped]"
    else
      check_demo_shots "$mode"
    fi
  done
fi

# --- 9. The window moved while the stop box is open -------------------------------
# The real box (no test log); the window is moved by the window system while the
# program waits for the box, and the box is closed with Return.
cat >"$work/move.sh" <<EOF
wm=
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=\$!; sleep 1; fi
"$work/bin/dravone64" --data "$work/game" &
pid=\$!
boxes() { pgrep -f -- "$work/bin/dravone64 --dravone64-message-box" | wc -l; }
for i in \$(seq 1 600); do [ "\$(boxes)" -gt 0 ] && break; sleep 0.1; done
[ "\$(boxes)" -gt 0 ] || { echo "no box appeared"; kill -9 \$pid; wait \$pid; exit 3; }
sleep 1
wid=\$(xdotool search --name '^Dravone 64rov\$' | head -1)
timeout 30 xdotool windowmove --sync "\$wid" 300 250
sleep 0.5
if [ -n "\$wm" ]; then
  timeout 30 xdotool key Return  # the box, the newest window, has the focus
else
  box=\$(xdotool search --class '.*' | tail -1)  # the newest window
  timeout 30 xdotool windowfocus --sync "\$box" key Return
fi
for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not end"; kill -9 \$pid; wait \$pid; exit 4; fi
wait \$pid
code=\$?
[ -z "\$wm" ] || kill \$wm
exit \$code
EOF
printf '# Dravone 64rov 1.0.0 settings\r\ndata=%s\r\nwindow=100,212,640,400\r\n' "$work/game" >"$work/bin/dravone64.cfg"
env -u DRAVONE64_TEST_LOG SDL_AUDIODRIVER=none timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$work/move.sh" >"$work/out9" 2>"$work/err9"
code=$?
echo "[window moved during the stop box]"
cat "$work/out9"
sed -n 's/^window=\(.*\)\r$/saved: \1/p' "$work/bin/dravone64.cfg"
[ "$code" -eq 0 ] || fail "window moved during the stop box: exit code $code (expected 0)"
grep -q $'^window=300,250,640,400\r$' "$work/bin/dravone64.cfg" ||
  fail "the window moved during the stop box was not saved at its new place"

# --- 10. No folder picker: one box ------------------------------------------------------
# A PATH with neither zenity nor kdialog, and a gsettings that answers 'default'.
mkdir -p "$work/nopicker"
printf '#!/bin/sh\necho "'"'"'default'"'"'"\n' >"$work/nopicker/gsettings"
chmod +x "$work/nopicker/gsettings"
for run in "none information" "wrong warning"; do
  read -r data kind <<<"$run"
  rm -f "$work/bin/dravone64.cfg"
  args=()
  [ "$data" = wrong ] && args=(--data "$work/wrong")
  GTK_THEME=Adwaita:dark timeout 120 xvfb-run -a env PATH="$work/nopicker" "$work/bin/dravone64" "${args[@]}" \
    >"$work/out10" 2>"$work/err10"
  code=$?
  echo "[no folder picker, --data: $data]"
  cat "$work/err10"
  [ "$code" -eq 1 ] || fail "without a picker (--data: $data): exit code $code (expected 1)"
  [ "$(grep -c '^message box' "$work/err10")" -eq 1 ] || fail "without a picker (--data: $data): not one box"
  grep -q "^message box ($kind, dark): " "$work/err10" ||
    fail "without a picker (--data: $data): no $kind box in the dark theme"
  grep -q 'given: --data FOLDER' "$work/err10" || fail "without a picker (--data: $data): the box does not say how to start"
  grep -q '^folder picker' "$work/err10" && fail "without a picker (--data: $data): a picker was run"
  grep -q '^window open' "$work/err10" && fail "without a picker (--data: $data): a window opened"
done

# --- 11. No display ------------------------------------------------------------------
# Without a display (no DISPLAY, no WAYLAND_DISPLAY) SDL falls back to a video
# driver that shows nothing: the program says so on stderr and ends with exit
# code 1 at once, before any box or window. Named in SDL_VIDEODRIVER, the same
# driver is used: the program runs (and stops on the fixture as in 1).
rm -f "$work/bin/dravone64.cfg"
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$work/bin/dravone64" --data "$work/game" \
  >"$work/out11" 2>"$work/err11"
code=$?
echo "[no display]"
cat "$work/err11"
[ "$code" -eq 1 ] || fail "without a display: exit code $code (expected 1)"
grep -q '^Dravone 64rov: no display (' "$work/err11" || fail "without a display: no message on stderr"
grep -q '^message box' "$work/err11" && fail "without a display: a message box was shown"
grep -q '^window open' "$work/err11" && fail "without a display: a window opened"
[ -f "$work/bin/dravone64.cfg" ] && fail "without a display: settings written"
for driver in offscreen dummy; do
  timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver "$work/bin/dravone64" --data "$work/game" \
    >"$work/out11" 2>"$work/err11"
  code=$?
  echo "[SDL_VIDEODRIVER=$driver]"
  head -3 "$work/err11"
  [ "$code" -eq 0 ] || fail "with SDL_VIDEODRIVER=$driver: exit code $code (expected 0)"
  grep -q '^window open ' "$work/err11" || fail "with SDL_VIDEODRIVER=$driver: no window opened"
  grep -q '^message box (error): The game stopped:$' "$work/err11" || fail "with SDL_VIDEODRIVER=$driver: no stop box"
done

# --- 12. A box fits the screen ------------------------------------------------------------
# The real box (no test log) about a --data folder whose path is 260 characters
# long; without a picker it is the start-up's one box. Its lines are broken to
# the display's width, so that its window (SDL centres it, and there is no
# window manager) lies inside the screen. The box is closed with Return.
long="$work/long"
while [ ${#long} -lt 260 ]; do long="$long/abcdefghij"; done
long=${long:0:260}
cat >"$work/fit.sh" <<EOF
env PATH="$work/nopicker" "$work/bin/dravone64" --data "$long" &
pid=\$!
boxes() { pgrep -f -- "$work/bin/dravone64 --dravone64-message-box" | wc -l; }
for i in \$(seq 1 600); do [ "\$(boxes)" -gt 0 ] && break; sleep 0.1; done
[ "\$(boxes)" -gt 0 ] || { echo "no box appeared"; kill -9 \$pid; wait \$pid; exit 3; }
# The box's window: named with the program's title, which xdotool's name
# search does not find in the UTF-8 form SDL sets (its getwindowname reads it).
box=
for i in \$(seq 1 600); do
  for w in \$(xdotool search --onlyvisible --class '.*'); do
    [ "\$(xdotool getwindowname "\$w")" = "Dravone 64rov" ] && box=\$w
  done
  [ -n "\$box" ] && break
  sleep 0.1
done
sleep 0.5
[ -n "\$box" ] || { echo "the box's window was not found"; kill -9 \$pid; wait \$pid; exit 3; }
xwininfo -root | sed -n 's/^ *Width: *\([0-9]*\)\$/screen_w=\1/p; s/^ *Height: *\([0-9]*\)\$/screen_h=\1/p'
xwininfo -id "\$box" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)\$/box_x=\1/p
  s/^ *Absolute upper-left Y: *\(-*[0-9]*\)\$/box_y=\1/p
  s/^ *Width: *\([0-9]*\)\$/box_w=\1/p; s/^ *Height: *\([0-9]*\)\$/box_h=\1/p'
timeout 30 xdotool windowfocus --sync "\$box" key Return
for i in \$(seq 1 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "did not end"; kill -9 \$pid; wait \$pid; exit 4; fi
wait \$pid
EOF
if command -v xwininfo >/dev/null; then
  for screen in 1024x768 640x480; do
    rm -f "$work/bin/dravone64.cfg"
    env -u DRAVONE64_TEST_LOG SDL_AUDIODRIVER=none timeout 120 xvfb-run -a -s "-screen 0 ${screen}x24" \
      bash "$work/fit.sh" >"$work/out12" 2>"$work/err12"
    code=$?
    echo "[a box of a 260-character path on $screen]"
    cat "$work/out12"
    [ "$code" -eq 1 ] || fail "the box of a long path on $screen: exit code $code (expected 1)"
    screen_w= screen_h= box_x= box_y= box_w= box_h=
    eval "$(grep -E '^(screen|box)_[a-z]=-?[0-9]+$' "$work/out12")"
    if [ -n "$screen_w" ] && [ -n "$screen_h" ] && [ -n "$box_x" ] && [ -n "$box_y" ] && [ -n "$box_w" ] &&
      [ -n "$box_h" ]; then
      echo "the box: ${box_w}x${box_h} at $box_x,$box_y on ${screen_w}x${screen_h}"
      [ "$box_x" -ge 0 ] && [ "$box_y" -ge 0 ] && [ $((box_x + box_w)) -le "$screen_w" ] &&
        [ $((box_y + box_h)) -le "$screen_h" ] || fail "the box of a long path does not fit the screen of $screen"
    else
      fail "the box of a long path on $screen: no geometry measured"
    fi
  done
else
  echo "[a box of a long path: xwininfo is missing, skipped]"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "end-to-end: all passed"
