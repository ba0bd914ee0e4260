#!/usr/bin/env bash
# Smoke test of the Windows program under Wine and a virtual X display:
#   wine_smoke.sh PROGRAM.exe STEADY_PROGRAM.exe NAMES_CHECK.exe THEME_BROADCAST.exe \
#                 KEYS_CHECK.exe START_SHOWN.exe
# 1. The program on a fixture game folder opens its window, stops with a fatal
#    error in the "The game stopped:" box (answered by the test hook), closes,
#    writes its settings beside the executable and exits 0.
# 2. The idling variant runs frames without a sound device (Wine's audio drivers
#    are switched off), so it is paced by the clock: a screenshot of the screen
#    shows the shell's own picture in the client area; the right button held
#    over it reaches the machine (its POTGOR register) and opens no menu of the
#    shell's own, whose commands are all in the system menu; the system menu's About item (Alt+Space, then its access
#    letter) opens the About dialog: its controls, its icon, its licence text
#    (which names no library the program does not hold), the link (written
#    by the test hook, the dialog stays open), closed with its OK button; opened
#    again, it turns dark when the dark theme is chosen in the registry and the
#    change is announced to the windows as the system does (the dark colours,
#    OK's pressed face while the button is held), and closes with Esc. Alt+Enter switches to full screen, where the cursor at
#    rest is hidden by the window's timer and shown again when the mouse moves;
#    a scripted Alt+F4 closes
#    it (exit 0, settings written with full screen and the window from before), and
#    its frame rate is the PAL rate (never faster; far slower is a fault, a little
#    slower is only reported, as the machine's load cannot be measured from
#    inside Wine).
# 3. The check of folder names (NAMES_CHECK.exe): names alike but for case are
#    the same folder for the reset's and the shell's folder checks. The check of
#    the letter keys (KEYS_CHECK.exe): the layout's letter comes from the key
#    message's own virtual key, and none from a keyboard state that cannot be read.
# 4. Started as a shortcut asks (START_SHOWN.exe), the window is first shown
#    maximized, or minimized (no frames run then). A --data folder whose files
#    lie in its data subfolder is remembered with that subfolder, and the
#    settings file's and saves folder's paths are formed with '\'. From a folder
#    whose path is longer than 260 characters, the program knows that folder
#    and writes its settings there, never into the folder it was started from.
#    With a sound device of the test's own (ALSA's null device), wave-out is
#    opened with its event, its twelve headers prepared at once, buffers played
#    and seen done, and at the close reset once and all twelve unprepared. With
#    no game found, the information box comes first and the picker's Cancel
#    ends the program with exit code 1; so does a picker that cannot be
#    created, with no further box.
# 5. A real box (no test hook) about a --data folder named by 300 letters and
#    no separator fits the screen: its lines are broken by the program, as
#    Wine's box breaks no word.
# Before that, the program is checked to import only the system's own DLLs and
# to hold its icon among its resources.
# Skips (exit 77) when wine, xvfb-run or xdotool is missing. Every wait is
# bounded; a fresh Wine prefix is made in a temporary folder and removed again.
set -uo pipefail

program="$1"
steady="$2"
names="$3"
broadcast="$4"
keys="$5"
start_shown="$6"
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
# A MAIN.CO of its headers alone (22 bytes, as many as its header says): no
# script, so the game stops with a fatal error.
{ printf '\0\0\0\026'; head -c 18 /dev/zero; } > "$work/game/MAIN.CO"
cp "$program" "$work/bin/dravone64.exe"
cp "$steady" "$work/bin/dravone64_steady.exe"
cp "$names" "$work/bin/dravone64_names_check.exe"
cp "$broadcast" "$work/bin/dravone64_theme_broadcast.exe"
cp "$keys" "$work/bin/dravone64_keys_check.exe"
cp "$start_shown" "$work/bin/dravone64_start_shown.exe"
# The runs of 4, each in a folder of its own (their settings files apart).
mkdir -p "$work/outer/data" "$work/max" "$work/min" "$work/paths" "$work/none" "$work/sound" "$work/cwd" \
         "$work/home"
cp "$work/game/MAIN.CO" "$work/outer/data/MAIN.CO"
cp "$program" "$work/max/dravone64.exe"
cp "$steady" "$work/min/dravone64_steady.exe"
cp "$program" "$work/paths/dravone64.exe"
cp "$program" "$work/none/dravone64.exe"
cp "$steady" "$work/sound/dravone64_steady.exe"
long="$work/long/$(printf 'a%.0s' $(seq 1 120))/$(printf 'b%.0s' $(seq 1 120))"
mkdir -p "$long"
cp "$program" "$long/dravone64.exe"
echo "$long" >"$work/long_folder"
# ALSA's null device: takes the sound and plays it nowhere.
printf 'pcm.!default { type null }\n' >"$work/home/.asoundrc"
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

# --- 3. Folder names -------------------------------------------------------------------
timeout 60 wine "$work/bin/dravone64_names_check.exe" 2>/dev/null | tr -d '\r' >"$work/names"
echo "${PIPESTATUS[0]}" >"$work/code3"
timeout 60 wine "$work/bin/dravone64_keys_check.exe" 2>/dev/null | tr -d '\r' >"$work/keys"
echo "${PIPESTATUS[0]}" >"$work/code3k"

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
# The right button held over the picture: for the game, no menu drawn.
xdotool mousemove $((cx + 100)) $((cy + 100)) mousedown 3
sleep 1
cp "$work/fb/Xvfb_screen0" "$work/menu.xwd"
xdotool mouseup 3
sleep 1
# The About dialog through the system menu; its controls' places come from the
# test hook's lines.
about_item() { tr -d '\r' <"$work/raw2" | sed -n "s/^about item $1 [A-Za-z]* at \(-\?[0-9]*\),\(-\?[0-9]*\) size \([0-9]*\)x\([0-9]*\),.*/\1 \2 \3 \4/p" | tail -1; }
wait_line() {
  local i
  for i in $(seq 1 100); do [ "$(tr -d '\r' <"$work/raw2" | grep -c "$1")" -ge "$2" ] && return 0; sleep 0.1; done
  return 1
}
timeout 30 xdotool windowfocus --sync "$wid" key alt+space
sleep 1
xdotool key a
if wait_line '^about dialog open ' 1; then
  timeout 10 xdotool search --sync --name '^About Dravone 64rov v1.0.0$' | head -1 >"$work/about_window"
  sleep 1
  cp "$work/fb/Xvfb_screen0" "$work/about.xwd"
  about_item 202 >"$work/about_link"
  about_item 1 >"$work/about_ok"
  about_item 201 >"$work/about_icon"
  about_item 203 >"$work/about_licence"
  about_item 65535 >"$work/about_static"
  read -r lx ly lw lh <"$work/about_link"
  xdotool mousemove $((lx + 20)) $((ly + lh / 2)) click 1
  wait_line '^open address: ' 1
  sleep 0.5
  read -r ox oy ow oh <"$work/about_ok"
  xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
  wait_line '^about dialog closed after ' 1
  # Opened again, then dark apps are chosen in the registry and the change is
  # announced: the open dialog follows it.
  timeout 30 xdotool windowfocus --sync "$wid" key alt+space
  sleep 1
  xdotool key a
  wait_line '^about dialog open (light)' 2
  timeout 30 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
    /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1
  timeout 30 wine "$work/bin/dravone64_theme_broadcast.exe" >/dev/null 2>&1
  if wait_line '^about dialog theme changed (dark)$' 1; then
    sleep 1
    cp "$work/fb/Xvfb_screen0" "$work/about_dark.xwd"
    about_item 1 >"$work/about_ok_dark"
    about_item 203 >"$work/about_licence_dark"
    about_item 65535 >"$work/about_static_dark"
    # OK held down shows its pressed face; let go away from it, it does nothing.
    read -r ox oy ow oh <"$work/about_ok_dark"
    xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) mousedown 1
    sleep 1
    cp "$work/fb/Xvfb_screen0" "$work/about_pressed.xwd"
    xdotool mousemove $((ox - 60)) $((oy - 60)) mouseup 1
    sleep 0.5
    xdotool key Escape
    wait_line '^about dialog closed after ' 2
  fi
  # Light apps again, announced: the window follows (its title bar and menu).
  timeout 30 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
    /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null 2>&1
  timeout 30 wine "$work/bin/dravone64_theme_broadcast.exe" >/dev/null 2>&1
  sleep 1
fi
sleep 1
# Alt+Enter: full screen over the whole screen; closed in full screen, the
# settings keep the window as it was before.
timeout 30 xdotool windowfocus --sync "$wid" key alt+Return
sleep 1
# The cursor rests over the picture: hidden after two seconds, shown on a move.
xdotool mousemove 640 512
sleep 3
xdotool mousemove 600 500
sleep 1
timeout 30 xdotool windowfocus --sync "$wid" key alt+F4
for i in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "did not close"; kill -9 "$pid"; fi
wait "$pid"
echo "$?" >"$work/code2"
tr -d '\r' <"$work/raw2" >"$work/err2"

# --- 4. Show commands, paths, a long folder, wave-out, the picker -------------------
run4() {  # name, then the command
  local name=$1
  shift
  timeout 90 "$@" >/dev/null 2>"$work/raw_$name"
  echo "$?" >"$work/code_$name"
  tr -d '\r' <"$work/raw_$name" >"$work/err_$name"
}
start="$work/bin/dravone64_start_shown.exe"
run4 max wine "$start" 3 0 "$(winepath -w "$work/max/dravone64.exe")" --data "$game"
run4 min wine "$start" 2 2000 "$(winepath -w "$work/min/dravone64_steady.exe")" --data "$game"
run4 paths wine "$work/paths/dravone64.exe" --data "$(winepath -w "$work/outer")"
long="$(cat "$work/long_folder")"
(cd "$work/cwd" && run4 long wine "$long/dravone64.exe" --data "$game")
HOME="$work/home" WINEDLLOVERRIDES="mscoree,mshtml,winepulse.drv,wineoss.drv=" \
  run4 sound wine "$start" 1 3000 "$(winepath -w "$work/sound/dravone64_steady.exe")" --data "$game"
run4 none wine "$work/none/dravone64.exe"
# The picker's class no longer registered: it cannot be created.
timeout 30 wine reg delete 'HKCR\CLSID\{DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}' /f >/dev/null 2>&1
run4 nopicker wine "$work/none/dravone64.exe"

# --- 5. A real box of a long name fits the screen ----------------------------------
# Without the test hook: the box about a --data folder named by 300 letters and
# no separator. The box's window (with the program's title; the window itself
# is never opened) is measured, then the program is ended.
letters="$(printf 'x%.0s' $(seq 1 300))"
if command -v xwininfo >/dev/null; then
  env -u DRAVONE64_TEST_LOG wine "$work/none/dravone64.exe" --data "$letters" >/dev/null 2>&1 &
  pid=$!
  box=
  for i in $(seq 1 600); do
    box=$(xdotool search --onlyvisible --name '^Dravone 64rov$' | tail -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -n "$box" ]; then
    sleep 1
    xwininfo -root | sed -n 's/^ *Width: *\([0-9]*\)$/screen_w=\1/p' >"$work/box5"
    xwininfo -id "$box" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)$/box_x=\1/p
      s/^ *Width: *\([0-9]*\)$/box_w=\1/p' >>"$work/box5"
  fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
fi
EOF

timeout 480 xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $work/fb" bash "$work/inner.sh" "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- 0. One self-contained file: only the system's own DLLs are imported, and the
# icon is among its resources (the type ICON, 3, and GROUP_ICON, 14) ------------------
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  echo "imports:" $dlls
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|winmm.dll|msvcrt.dll) ;;
      *) fail "imports $dll, which is not part of Windows" ;;
    esac
  done
  x86_64-w64-mingw32-objdump -h "$program" | grep -q ' \.rsrc ' || fail "no resource section"
  # The resource directory's types (three spaces in) and the first name under each.
  types=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n '/^The .rsrc Resource Directory section/,$p' |
          awk '/^[0-9a-f]+   Entry: ID: / { type = $4 } /^[0-9a-f]+     Entry: ID: / && type { print type, $4; type = "" }')
  echo "resources (type, first name):" $types
  echo "$types" | grep -q '^0x000003, ' || fail "no icon images among the resources"
  echo "$types" | grep -q '^0x00000e, 0x000001,$' || fail "no icon 1 among the resources"
  echo "$types" | grep -q '^0x000018, 0x000001,$' || fail "no manifest among the resources"
fi
grep -qa 'requestedExecutionLevel level="asInvoker"' "$program" || fail "the manifest does not ask to run as invoker"
grep -qa '>PerMonitorV2<' "$program" || fail "the manifest lost its per-monitor DPI awareness"
grep -q '^window icons: large loaded, small loaded$' "$work/err1" || fail "the window class's icons did not load"

# --- 3. ------------------------------------------------------------------------------
echo "[folder names]"
cat "$work/names" 2>/dev/null
[ "$(cat "$work/code3" 2>/dev/null)" = 0 ] || fail "folder names check"
echo "[letter keys]"
cat "$work/keys" 2>/dev/null
[ "$(cat "$work/code3k" 2>/dev/null)" = 0 ] || fail "letter keys check"

# --- 1. ------------------------------------------------------------------------------
cat "$work/err1" 2>/dev/null
code=$(cat "$work/code1" 2>/dev/null || echo none)
[ "$code" = 0 ] || fail "program exit code $code (expected 0)"
grep -q '^window open 960x600, client area at ' "$work/err1" || fail "no window opened"
grep -q '^window shown with show command 10: normal$' "$work/err1" ||
  fail "a plain start did not show the window with the default show command"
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
if [ -f "$work/before.xwd" ] && [ -f "$work/menu.xwd" ] && [ -f "$work/origin" ]; then
  read -r cx cy <"$work/origin"
  # The idling machine shows a black picture, and the right button held over
  # it draws nothing into it (where the shell's own menu would have its face,
  # clear of the pointer, and its edge, at the picture's scale of 1 below 900
  # lines).
  inside_before=$(pixel "$work/before.xwd" $((cx + 160)) $((cy + 130)))
  inside=$(pixel "$work/menu.xwd" $((cx + 160)) $((cy + 130)))
  edge=$(pixel "$work/menu.xwd" $((cx + 150)) $((cy + 100)))
  far=$(pixel "$work/menu.xwd" $((cx + 900)) $((cy + 550)))
  echo "screenshot: before $inside_before; right button held: $inside, $edge, far corner $far"
  grey_within "$inside_before" 0 16 || fail "the client area is not the black picture before the right button ($inside_before)"
  grey_within "$inside" 0 16 || fail "the right button drew something into the picture ($inside)"
  grey_within "$edge" 0 16 || fail "the right button drew something into the picture ($edge)"
  grey_within "$far" 0 16 || fail "the picture away from the pointer is not black ($far)"
else
  fail "no screenshot taken"
fi
# In full screen the client area covers the whole screen (whose bare parts are
# as black as the idle picture, so this is the backend's word for it).
grep -q '^full screen on: client area 1280x1024 at 0,0$' "$work/err2" ||
  fail "the full-screen client area is not the whole screen"
# The right button reached the machine: pressed, then released, and only then.
[ "$(grep '^machine POTGOR ' "$work/err2" | sed -n 's/.*right button //p' | tr '\n' ' ')" = "pressed released " ] ||
  fail "the right button did not reach the machine's POTGOR once, pressed then released"
grep -q '^machine POTGOR \$BB00: right button pressed$' "$work/err2" || fail "POTGOR does not read \$BB00 with the right button held"

# The About dialog: found by its title, its seven controls with their texts,
# its icon, the link written (not opened) while it stayed open, closed by OK.
if [ -s "$work/about_window" ]; then
  echo "about dialog: window $(cat "$work/about_window")"
else
  fail "no About dialog window found by its title"
fi
grep -q '^about dialog open (light) at ' "$work/err2" || fail "the About dialog did not open (light)"
for line in '^about item 201 Static at .*, 0 characters: $' \
            '^about item 65535 Static at .*: Dravone 64rov 1.0.0: the Amiga game, recompiled\.$' \
            "^about item 65535 Static at .*: Needs your own copy of the game's files\.\$" \
            '^about item 202 Static at .*: https://dravone64rov\.example\.org/$' \
            '^about item 65535 Static at .*: Licenses:$' \
            '^about item 203 Edit at .*, [0-9]\{4,\} characters: Dravone 64rov \.\.\.$' \
            '^about item 1 Button at .*: OK$' '^about icon loaded$'; do
  grep -q "$line" "$work/err2" || fail "About dialog: no line matching $line"
done
[ "$(grep -c '^about item ' "$work/err2")" -eq 14 ] || fail "expected seven About items, twice"
# The licence text: this program's own notice, and none of a library it does not hold.
grep -qx 'about licence: Copyright (c) 2026 the Dravone 64rov developers.' "$work/err2" ||
  fail "the licence box does not hold the program's own notice"
grep -qx 'about licence: The game Dravone and its files are not part of this program.' "$work/err2" ||
  fail "the licence box does not say the game is not part of the program"
grep '^about licence: ' "$work/err2" | grep -q 'SDL' && fail "the licence box names SDL, which this program does not hold"
grep -qx 'open address: https://dravone64rov.example.org/' "$work/err2" || fail "the link was not followed"
link_at=$(grep -n '^open address: ' "$work/err2" | head -1 | cut -d: -f1)
closed_at=$(grep -n '^about dialog closed after ' "$work/err2" | head -1 | cut -d: -f1)
[ -n "$link_at" ] && [ -n "$closed_at" ] && [ "$link_at" -lt "$closed_at" ] || fail "the dialog did not stay open after the link"
[ "$(grep -c '^about dialog closed after [0-9]* ms$' "$work/err2")" -eq 2 ] || fail "the About dialog did not close twice (OK, Esc)"
[ "$(grep -c '^about dialog open (light) at ' "$work/err2")" -eq 2 ] || fail "the About dialog did not open light twice"
grep -q '^about dialog theme changed (dark)$' "$work/err2" || fail "the open About dialog did not turn dark"
# The window followed the theme's changes while it ran: dark, then light again.
tr '\n' ' ' <"$work/err2" | grep -q 'title bar light .*title bar dark .*title bar light ' ||
  fail "the window's title bar did not follow the theme (dark, then light)"
# Full screen: the resting cursor hidden by the timer, shown again on a move.
grep -q '^cursor hidden$' "$work/err2" || fail "the cursor was not hidden in full screen"
grep -q '^cursor shown$' "$work/err2" || fail "the cursor was not shown again"

if [ -f "$work/about.xwd" ] && [ -s "$work/about_icon" ]; then
  read -r ix iy iw ih <"$work/about_icon"
  read -r ex ey ew eh <"$work/about_licence"
  read -r sx sy sw sh <"$work/about_static"  # the licence heading
  casing=$(pixel "$work/about.xwd" $((ix + 2)) $((iy + 16)))
  sky=$(pixel "$work/about.xwd" $((ix + 16)) $((iy + 7)))
  face=$(pixel "$work/about.xwd" $((sx + sw - 4)) $((sy + sh / 2)))
  box=$(pixel "$work/about.xwd" $((ex + 3)) $((ey + eh - 3)))
  echo "About screenshot: icon casing $casing, sky $sky; face $face; licence box $box"
  blue() { local p=$1; [ $((16#${p:4:2})) -ge $((16#${p:0:2} + 40)) ]; }
  blue "$casing" || fail "no icon's casing in the About dialog ($casing)"
  blue "$sky" || fail "no icon's sky in the About dialog ($sky)"
  grey_within "$face" 192 255 || fail "the About dialog's face is not light ($face)"
  grey_within "$box" 240 255 || fail "the licence box is not white ($box)"
else
  fail "no screenshot of the About dialog"
fi
if [ -f "$work/about_dark.xwd" ] && [ -s "$work/about_ok_dark" ]; then
  read -r ox oy ow oh <"$work/about_ok_dark"
  read -r ex ey ew eh <"$work/about_licence_dark"
  read -r sx sy sw sh <"$work/about_static_dark"
  face=$(pixel "$work/about_dark.xwd" $((sx + sw - 4)) $((sy + sh / 2)))
  box=$(pixel "$work/about_dark.xwd" $((ex + 3)) $((ey + eh - 3)))
  button=$(pixel "$work/about_dark.xwd" $((ox + 4)) $((oy + 4)))
  edge=$(pixel "$work/about_dark.xwd" "$ox" $((oy + oh / 2)))
  echo "dark About screenshot: face $face, licence box $box, OK face $button, OK edge $edge"
  [ "$face" = 202020 ] || fail "the dark About dialog's face is not (32,32,32) ($face)"
  [ "$box" = 2b2b2b ] || fail "the dark licence box is not (43,43,43) ($box)"
  [ "$button" = 3c3c3c ] || fail "the dark OK button is not (60,60,60) ($button)"
  [ "$edge" = 60cdff ] || fail "the focused dark OK button has no (96,205,255) edge ($edge)"
  pressed=$(pixel "$work/about_pressed.xwd" $((ox + 4)) $((oy + 4)))
  echo "dark OK button held down: face $pressed"
  [ "$pressed" = 2d2d2d ] || fail "the dark OK button held down is not (45,45,45) ($pressed)"
else
  fail "no screenshot of the dark About dialog"
fi

frames=$(sed -n 's/^window closed after \([0-9]*\) emulated and [0-9]* presented frames in [0-9]* ms$/\1/p' "$work/err2")
ms=$(sed -n 's/^window closed after [0-9]* emulated and [0-9]* presented frames in \([0-9]*\) ms$/\1/p' "$work/err2")
# No frames run while the About dialog is open: that time is left out.
about_ms=$(sed -n 's/^about dialog closed after \([0-9]*\) ms$/\1/p' "$work/err2" | awk '{ t += $1 } END { print t + 0 }')
[ -n "$ms" ] && ms=$((ms - about_ms))
if [ -n "$frames" ] && [ -n "$ms" ] && [ "$ms" -gt 0 ]; then
  rate=$((frames * 1000 / ms))
  echo "ran $frames frames in $ms ms outside the About dialog: $rate a second (PAL: 49.92)"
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

# --- 4. ------------------------------------------------------------------------------
echo "[show commands, paths, long folder, wave-out, picker]"
for name in max min paths long sound none nopicker; do
  echo "($name: exit code $(cat "$work/code_$name" 2>/dev/null))"
  grep -v '^\(PC\|D[0-9]\|A[0-9]\|SR\|SSP\|USP\)' "$work/err_$name" 2>/dev/null | grep -v '^$'
done
# Shown as the start asked: maximized (and so remembered), or minimized, when
# no frame runs until the window is closed.
[ "$(cat "$work/code_max" 2>/dev/null)" = 0 ] || fail "the maximized start did not end with exit code 0"
grep -q '^window shown with show command 3: maximized$' "$work/err_max" || fail "not shown maximized as the start asked"
grep -q $'^maximized=1\r$' "$work/max/dravone64.cfg" 2>/dev/null || fail "the maximized start was not remembered"
[ "$(cat "$work/code_min" 2>/dev/null)" = 0 ] || fail "the minimized start did not end with exit code 0"
grep -q '^window shown with show command 2: minimized$' "$work/err_min" || fail "not shown minimized as the start asked"
grep -q '^window closed after 0 emulated and 0 presented frames in ' "$work/err_min" ||
  fail "frames ran while the window was minimized"
# Paths with '\': the data subfolder remembered, the settings and saves beside
# the executable.
paths_win="Z:$(echo "$work/paths" | tr / '\\')"
outer_win="Z:$(echo "$work/outer" | tr / '\\')"
[ "$(cat "$work/code_paths" 2>/dev/null)" = 0 ] || fail "the run on the outer folder did not end with exit code 0"
grep -qxF "settings file: $paths_win\\dravone64.cfg" "$work/err_paths" || fail "the settings file's path is not formed with '\\'"
grep -qxF "saves folder: $paths_win\\saves" "$work/err_paths" || fail "the saves folder's path is not formed with '\\'"
grep -qF "data=$outer_win\\data"$'\r' "$work/paths/dravone64.cfg" 2>/dev/null ||
  fail "the outer folder's data subfolder is not remembered as $outer_win\\data"
# A folder path longer than 260 characters is known: the settings go there,
# and nothing goes to the folder the program was started from.
long="$(cat "$work/long_folder")"
long_win="Z:$(echo "$long" | tr / '\\')"
[ "$(cat "$work/code_long" 2>/dev/null)" = 0 ] || fail "the run from the long folder did not end with exit code 0"
grep -qxF "settings file: $long_win\\dravone64.cfg" "$work/err_long" || fail "the long folder was not known"
[ -f "$long/dravone64.cfg" ] || fail "no settings written in the long folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "something was written into the folder the program was started from"
# Wave-out on the null device, paced by its queue.
[ "$(cat "$work/code_sound" 2>/dev/null)" = 0 ] || fail "the run with sound did not end with exit code 0"
grep -qx 'wave-out open: event callback, 12 headers of 2048 bytes prepared' "$work/err_sound" ||
  fail "wave-out was not opened with its event and its twelve headers prepared"
closed=$(sed -n 's/^wave-out closed: \([0-9]*\) buffers written, \([0-9]*\) seen played, \([0-9]*\) reset, \([0-9]*\) headers unprepared$/\1 \2 \3 \4/p' "$work/err_sound")
read -r written played resets unprepared <<<"${closed:-0 0 0 0}"
[ "$written" -gt 12 ] || fail "wave-out: too few buffers written ($written)"
[ "$played" -gt 12 ] || fail "wave-out: too few buffers seen played ($played)"
[ "$resets" = 1 ] || fail "wave-out: reset $resets times at the close (expected once)"
[ "$unprepared" = 12 ] || fail "wave-out: $unprepared headers unprepared at the close (expected 12)"
grep -q '^window closed after [1-9][0-9]* emulated ' "$work/err_sound" || fail "no frames ran with sound"
# No game: the information box, then the picker; cancelled, or not there at all,
# the program ends with exit code 1 and no further box.
for name in none nopicker; do
  [ "$(cat "$work/code_$name" 2>/dev/null)" = 1 ] || fail "$name: exit code $(cat "$work/code_$name") (expected 1)"
  [ "$(grep -c '^message box' "$work/err_$name")" -eq 1 ] || fail "$name: expected exactly one message box"
  grep -q "^message box (information): Dravone 64rov needs the files" "$work/err_$name" ||
    fail "$name: no information box before the picker"
  [ -f "$work/none/dravone64.cfg" ] && fail "$name: settings written by a failed start-up"
done
grep -qxF "folder picker: Choose the folder of the Amiga game (it holds MAIN.CO) (answered: cancelled)" "$work/err_none" ||
  fail "the picker was not created and cancelled"
grep -qxF "folder picker: Choose the folder of the Amiga game (it holds MAIN.CO) (could not be created)" "$work/err_nopicker" ||
  fail "the picker's class was still found after its registration was removed"

# --- 5. ------------------------------------------------------------------------------
screen_w= box_x= box_w=
[ -f "$work/box5" ] && eval "$(grep -E '^(screen|box)_[a-z]=-?[0-9]+$' "$work/box5")"
if ! command -v xwininfo >/dev/null; then
  echo "[the box of a long name: xwininfo is missing, skipped]"
elif [ -n "$screen_w" ] && [ -n "$box_x" ] && [ -n "$box_w" ]; then
  echo "[the box of a 300-letter name: $box_w pixels wide at $box_x on a screen of $screen_w]"
  [ "$box_x" -ge 0 ] && [ $((box_x + box_w)) -le "$screen_w" ] || fail "the box of a long name does not fit the screen"
else
  fail "the box of a long name was not found"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "wine smoke test: all passed"
