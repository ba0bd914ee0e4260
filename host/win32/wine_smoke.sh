#!/usr/bin/env bash
# Smoke test of the Windows program under Wine and a virtual X display:
#   wine_smoke.sh PROGRAM.exe STEADY_PROGRAM.exe
# 1. The program on a fixture game folder opens its window, stops with a fatal
#    error in the "The game stopped:" box (answered by the test hook), closes,
#    writes its settings beside the executable and exits 0.
# 2. The idling variant runs frames without a sound device (Wine's audio drivers
#    are switched off), so it is paced by the clock: a screenshot of the screen
#    shows the shell's own picture in the client area (the right button's menu
#    drawn into it), Alt+Enter switches to full screen, a scripted Alt+F4 closes
#    it (exit 0, settings written with full screen and the window from before), and
#    its frame rate is the PAL rate (never faster; far slower is a fault, a little
#    slower is only reported, as the machine's load cannot be measured from
#    inside Wine).
# Before that, the program is checked to import only the system's own DLLs.
# Skips (exit 77) when wine, xvfb-run or xdotool is missing. Every wait is
# bounded; a fresh Wine prefix is made in a temporary folder and removed again.
set -uo pipefail

program="$1"
steady="$2"
for tool in wine wineboot wineserver winepath xvfb-run xdotool od; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: skipped"
    exit 77
  fi
done

work="$(mktemp -d)"
export WINEPREFIX="$work/prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/game" "$work/bin" "$work/fb"
printf 'fixture' > "$work/game/MAIN.CO"
cp "$program" "$work/bin/dravone64.exe"
cp "$steady" "$work/bin/dravone64_steady.exe"
# No sound driver, no .NET or HTML engine installers; quiet Wine.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv=" \
       DRAVONE64_TEST_LOG=1

# Everything runs inside one virtual display, whose screen Xvfb keeps as an XWD
# image file in the fb folder.
cat >"$work/inner.sh" <<'EOF'
set -uo pipefail
work="$1"
timeout 180 wineboot -i >/dev/null 2>&1
game="$(winepath -w "$work/game")"

# --- 1. The program stops with the game's fatal error -----------------------------
timeout 120 wine "$work/bin/dravone64.exe" --data "$game" >"$work/out1" 2>"$work/raw1"
echo "$?" >"$work/code1"
tr -d '\r' <"$work/raw1" >"$work/err1"

# --- 2. The idling variant: picture, close, pacing -------------------------------
wine "$work/bin/dravone64_steady.exe" --data "$game" >"$work/out2" 2>"$work/raw2" &
pid=$!
for i in $(seq 1 300); do grep -q '^window open ' "$work/raw2" && break; sleep 0.1; done
wid=$(timeout 30 xdotool search --sync --name '^Dravone 64rov$' | head -1)
if [ -z "$wid" ]; then
  echo "no window found"
  kill "$pid"; wait "$pid"; echo 3 >"$work/code2"; exit 0
fi
sleep 1
t0=$(awk '{print $14+$15}' /proc/$pid/stat 2>/dev/null || echo 0)
sleep 2
t1=$(awk '{print $14+$15}' /proc/$pid/stat 2>/dev/null || echo 0)
echo "cpu: $(( (t1 - t0) * 100 / (2 * $(getconf CLK_TCK)) ))% of one core over 2 s" >"$work/cpu"
cp "$work/fb/Xvfb_screen0" "$work/before.xwd"
read -r cx cy < <(tr -d '\r' <"$work/raw2" | sed -n 's/^window open [0-9]*x[0-9]*, client area at \(-\?[0-9]*\),\(-\?[0-9]*\)$/\1 \2/p')
echo "${cx:-0} ${cy:-0}" >"$work/origin"
# The right button opens the menu, which the shell draws into its picture.
xdotool mousemove $((cx + 100)) $((cy + 100)) click 3
sleep 1
cp "$work/fb/Xvfb_screen0" "$work/menu.xwd"
xdotool key Escape
sleep 1
# Alt+Enter: full screen over the whole screen; closed in full screen, the
# settings keep the window as it was before.
timeout 30 xdotool windowfocus --sync "$wid" key alt+Return
sleep 2
# The menu opened near the screen's corner, outside where the window was.
xdotool mousemove 20 20 click 3
sleep 1
cp "$work/fb/Xvfb_screen0" "$work/full.xwd"
xdotool key Escape
sleep 1
timeout 30 xdotool windowfocus --sync "$wid" key alt+F4
for i in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "did not close"; kill -9 "$pid"; fi
wait "$pid"
echo "$?" >"$work/code2"
tr -d '\r' <"$work/raw2" >"$work/err2"
EOF

timeout 480 xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $work/fb" bash "$work/inner.sh" "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- 0. One self-contained file: only the system's own DLLs are imported -----------
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  echo "imports:" $dlls
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|winmm.dll|msvcrt.dll) ;;
      *) fail "imports $dll, which is not part of Windows" ;;
    esac
  done
fi

# --- 1. ------------------------------------------------------------------------------
cat "$work/err1" 2>/dev/null
code=$(cat "$work/code1" 2>/dev/null || echo none)
[ "$code" = 0 ] || fail "program exit code $code (expected 0)"
grep -q '^window open 960x600, client area at ' "$work/err1" || fail "no window opened"
grep -q '^message box (error): The game stopped:$' "$work/err1" || fail "no stop box"
grep -q '^PC=\$[0-9A-F]\{6,\} SR=\$[0-9A-F]\{4\}$' "$work/err1" || fail "no register dump in the stop box"
[ "$(grep -c '^message box' "$work/err1")" -eq 1 ] || fail "expected exactly one message box"
grep -q '^window closed' "$work/err1" || fail "window not closed"
cfg="$work/bin/dravone64.cfg"
game_win="Z:$(echo "$work/game" | tr / '\\')"
if [ -f "$cfg" ]; then
  head -1 "$cfg" | grep -q $'^# Dravone 64rov 1.0.0 settings\r$' || fail "settings header"
  grep -qF "data=$game_win"$'\r' "$cfg" || fail "settings do not name the game folder ($game_win)"
  grep -q $'^window=[0-9-]*,[0-9-]*,960,600\r$' "$cfg" || fail "settings have no window line"
else
  fail "no settings written"
fi

# --- 2. ------------------------------------------------------------------------------
echo "[idling program]"
cat "$work/out2" "$work/err2" "$work/cpu" 2>/dev/null
code=$(cat "$work/code2" 2>/dev/null || echo none)
[ "$code" = 0 ] || fail "idling program exit code $code (expected 0)"
grep -q '^message box' "$work/err2" && fail "unexpected message box"
grep -qF "data=$game_win"$'\r' "$cfg" || fail "settings not written at close"
grep -q $'^fullscreen=1\r$' "$cfg" || fail "settings do not say full screen"
grep -q $'^window=[0-9-]*,[0-9-]*,960,600\r$' "$cfg" || fail "settings do not keep the window from before full screen"

# A pixel of an XWD screen image as RRGGBB (32 bits a pixel, either byte order).
xwd_field() { od -An -t u4 --endian=big -j "$2" -N 4 "$1" | tr -d ' '; }
pixel() {
  local f=$1 x=$2 y=$3
  local hs bpl nc order
  hs=$(xwd_field "$f" 0); order=$(xwd_field "$f" 28); bpl=$(xwd_field "$f" 48); nc=$(xwd_field "$f" 76)
  local b
  read -r -a b < <(od -An -t x1 -j $((hs + nc * 12 + y * bpl + x * 4)) -N 4 "$f")
  if [ "$order" -eq 0 ]; then echo "${b[2]}${b[1]}${b[0]}"; else echo "${b[1]}${b[2]}${b[3]}"; fi
}
# Whether every channel of a pixel lies within lo..hi.
grey_within() {
  local p=$1 lo=$2 hi=$3 i
  for i in 0 2 4; do
    local v=$((16#${p:i:2}))
    [ "$v" -ge "$lo" ] && [ "$v" -le "$hi" ] || return 1
  done
}
if [ -f "$work/before.xwd" ] && [ -f "$work/menu.xwd" ] && [ -f "$work/full.xwd" ] && [ -f "$work/origin" ]; then
  read -r cx cy <"$work/origin"
  # The idling machine shows a black picture; the menu opened at client (100,100)
  # has a grey edge on its top row and a light face inside, at the picture's
  # scale of 1 below 900 lines.
  inside_before=$(pixel "$work/before.xwd" $((cx + 105)) $((cy + 105)))
  inside=$(pixel "$work/menu.xwd" $((cx + 105)) $((cy + 105)))
  edge=$(pixel "$work/menu.xwd" $((cx + 150)) $((cy + 100)))
  far=$(pixel "$work/menu.xwd" $((cx + 900)) $((cy + 550)))
  # In full screen the client area covers the whole screen: the menu opened at
  # the screen's (20,20) is drawn there.
  full_menu=$(pixel "$work/full.xwd" 25 25)
  echo "screenshot: before $inside_before, menu face $inside, menu edge $edge, far corner $far;" \
       "full screen at the menu $full_menu"
  grey_within "$full_menu" 224 255 || fail "the picture does not cover the screen in full screen ($full_menu)"
  grey_within "$inside_before" 0 16 || fail "the client area is not the black picture before the menu ($inside_before)"
  grey_within "$inside" 224 255 || fail "no menu face in the client area ($inside)"
  grey_within "$edge" 128 192 || fail "no menu edge in the client area ($edge)"
  grey_within "$far" 0 16 || fail "the picture away from the menu is not black ($far)"
else
  fail "no screenshot taken"
fi

frames=$(sed -n 's/^window closed after \([0-9]*\) emulated and [0-9]* presented frames in [0-9]* ms$/\1/p' "$work/err2")
ms=$(sed -n 's/^window closed after [0-9]* emulated and [0-9]* presented frames in \([0-9]*\) ms$/\1/p' "$work/err2")
if [ -n "$frames" ] && [ -n "$ms" ] && [ "$ms" -gt 0 ]; then
  rate=$((frames * 1000 / ms))
  echo "ran $frames frames in $ms ms: $rate a second (PAL: 49.92)"
  [ "$frames" -gt 0 ] || fail "no frame ran"
  # Paced by the clock, never ahead of it: at most one frame period early overall.
  [ "$rate" -le 51 ] || fail "frames faster than the PAL rate: $rate a second"
  # Far too slow is a pacing fault (a wait that sleeps whole periods through);
  # somewhat slow may be the machine's load, which cannot be measured from
  # inside Wine: reported, not judged.
  [ "$rate" -ge 30 ] || fail "frames far slower than the PAL rate: $rate a second"
  [ "$rate" -ge 40 ] || echo "slower than the PAL rate ($rate a second); the machine's load is unknown: not judged"
else
  fail "no frame count"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "wine smoke test: all passed"
