#!/usr/bin/env bash
# Drives the real program on its own X server, under a window manager, as a
# person would: windows found by their exact titles, buttons clicked where
# they are, the edit box read back through the clipboard. Each window is
# checked for the name a taskbar shows, its class against the desktop entry,
# and for sitting, frame and all, in the middle of the screen.
# Usage: end_to_end.sh RUGOPLET CLOSE_WINDOW DESKTOP_ENTRY
#        end_to_end.sh --zip ZIP CLOSE_WINDOW TOP_WINDOWS OPEN_RECORDER LAUNCHER...
# With --zip, the Windows package is unpacked into a folder with a Cyrillic
# name and its rugoplet.exe started by the launcher (Wine), first with the
# word file it ships with; a Windows message box's text is read by Ctrl+C,
# and TOP_WINDOWS (top_windows.exe, started by the same launcher) tells the
# taskbar buttons and the frames of the program's windows; OPEN_RECORDER
# (open_recorder.exe) is registered in the Wine prefix, the launcher's last
# argument, as what opens mailto:, http: and https: links, and the links'
# targets expected are $RUGO_MAIL_TARGET and $RUGO_WEB_TARGET.
set -uo pipefail
zip=
program=
desktop_entry=
top_windows=
if [[ $1 == --zip ]]; then
  zip=$2
  close_window=$3
  top_windows=$4
  open_recorder=$5
  shift 5
else
  program=$1
  close_window=$2
  desktop_entry=$3
  shift 3
fi
launcher=("$@")

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
trap end_x_session EXIT

failures=0
passed=0
failed=0
failures_before=0
# Starts the next scenario, counting the one before as passed or failed.
scenario() {
  if [[ -n "${current:-}" ]]; then
    if ((failures > failures_before)); then failed=$((failed + 1)); else passed=$((passed + 1)); fi
  fi
  current=$1
  failures_before=$failures
  [[ -n "$1" ]] && echo "$1"
}
fail() {
  echo "FAIL: $*"
  [[ -s "$work/log" ]] && sed "s/^/  program: /" "$work/log" | head -n 40
  failures=$((failures + 1))
}

# Room for the main window at twice its size, and a window manager that
# frames the windows and says how wide its frames are.
start_x_session 1280x1024 || echo "FAIL: no window manager"
export XDG_CONFIG_HOME="$work/config"  # no word file of the user's
unset QT_QPA_PLATFORM
screen_width=1280
screen_height=1024
[[ -z $desktop_entry ]] || startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")

# The program, alone in a folder, later with a word file whose every slot
# has one fragment, so that each press makes the same phrase.
if [[ -n $zip ]]; then
  unpack_zip "$zip" || { echo "FAIL: cannot unpack $zip"; exit 1; }
  app=$app_dir/rugoplet.exe
else
  app_dir=$work/app
  mkdir "$app_dir"
  app=$app_dir/rugoplet
  cp "$program" "$app"
fi
printf '[config]\r\ncount=1\r\n[1]\r\nname=One\r\ncount=2\r\n[1.1]\r\n1="\xcd\xf3 \xf2\xfb \xe8 "\r\n[1.2]\r\n1=\xef\xe5\xed\xfc!\r\n' \
  >"$work/rugo.ini"
expected_phrase='Ну ты и пень!'

# Window id of the program's visible window titled exactly $1; waits for it.
find_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    # Wine may replace a window just after mapping it: only one that still
    # exists counts.
    [[ -n "$id" ]] && xwininfo -id "$id" >/dev/null 2>&1 && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Clicks at client coordinates ($2, $3) of the window titled $1, looked up
# afresh each time: Wine may replace a window while it settles.
click() {
  local id info x y
  for _ in 1 2 3; do
    id=$(find_window "$1") || return 1
    if info=$(xwininfo -id "$id" 2>/dev/null); then
      x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
      y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
      xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
      return 0
    fi
  done
  return 1
}

# The program's visible top-level windows as Windows sees them, one line
# each (see top_windows.cpp).
windows_of_program() { "${launcher[@]}" "$top_windows" 2>/dev/null | tr -d '\r'; }

# Under Wine: the taskbar shows one button for the program, "Ругоплет", and
# the window titled $2 ($1 says what it is) has the frame $3 (top_windows's
# fields, which must all be on its line).
check_on_windows() {
  local listed buttons line field
  listed=$(windows_of_program)
  buttons=$(sed -n 's/^taskbar=1 .* text=//p' <<<"$listed")
  [[ "$buttons" == "Ругоплет" ]] || fail "$1: taskbar buttons: $(tr '\n' '|' <<<"$buttons")"
  line=$(grep -m1 " text=$2\$" <<<"$listed")
  for field in $3; do
    [[ " $line " == *" $field "* ]] || fail "$1: not $field: '$line'"
  done
}

# Checks window $1 (what it is: $2; $3 is "dialog" for the age question and
# the boxes, "main" for the main window; $4 its title): its icon name, the
# name taskbars show, is the application's title; its class is the desktop
# entry's; it is one of the program's group; and its place on the screen.
# Under Wine: the taskbar and the window's frame.
check_window() {
  local icccm net class
  # Under Wine the names are Wine's, and Wine does not know the frame that
  # the X window manager draws, so what "centred" means to it is not what
  # the screen shows: Windows is asked instead.
  if [[ -n $zip ]]; then
    case "$4" in
      Вступление) frame="taskbar=0 owned=1 sizing=0 sysmenu=1 minimize=0 maximize=0 dialogframe=1" ;;
      "Ругоплет v1.1") frame="taskbar=0 owned=1 sizing=0 sysmenu=1 minimize=1 maximize=0" ;;
      *) frame="taskbar=0 owned=1" ;;
    esac
    check_on_windows "$2" "$4" "$frame"
    return
  fi
  icccm=$(xprop -id "$1" WM_ICON_NAME | sed -n 's/^WM_ICON_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
  net=$(xprop -id "$1" _NET_WM_ICON_NAME | sed -n 's/^_NET_WM_ICON_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [[ "$icccm" == "Ругоплет" ]] || fail "$2: WM_ICON_NAME is '$icccm'"
  [[ "$net" == "Ругоплет" ]] || fail "$2: _NET_WM_ICON_NAME is '$net'"
  class=$(xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
  [[ -n "$class" && "$class" == "$startup_class" ]] ||
    fail "$2: WM_CLASS class '$class', desktop entry's StartupWMClass '$startup_class'"
  # The window belongs to the program's group; a dialog or box is transient
  # for the group's leader.
  local leader group transient
  leader=$(xprop -id "$1" WM_CLIENT_LEADER | sed -n 's/.*window id # //p')
  group=$(xprop -id "$1" WM_HINTS | sed -n 's/.*group leader: //p')
  transient=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [[ -n "$leader" && "$group" == "$leader" ]] || fail "$2: group '$group', client leader '$leader'"
  [[ "$3" != dialog || "$transient" == "$leader" ]] || fail "$2: transient for '$transient'"
  check_place "$@"
}

# Checks that the middle of window $1 ($2 says what it is) with its frame is
# the screen's, within 2 pixels.
check_place() {
  local extents x y width height left right top bottom
  # The frame is known once the window manager has framed the window.
  for _ in $(seq 100); do
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
    [[ -n "$extents" ]] && break
    sleep 0.05
  done
  IFS=', ' read -r left right top bottom <<<"$extents"
  if [[ -z "$bottom" ]]; then
    fail "$2: no frame extents"
    return
  fi
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  height=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  # Twice the offset of the framed window's middle from the screen's.
  local dx=$((2 * (x - left) + width + left + right - screen_width))
  local dy=$((2 * (y - top) + height + top + bottom - screen_height))
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4)) ||
    fail "$2: framed window's middle off the screen's by ($dx/2, $dy/2)" \
      "(client ${width}x${height}+$x+$y, frame $extents)"
}

# Starts the program, $1 when given, else the one in the app folder.
start() {
  local executable=${1:-$app}
  (cd / && exec "${launcher[@]}" "$executable" >"$work/log" 2>&1) &
  pid=$!
}

# Waits for the program to end and checks its exit status: $2, or 0.
expect_exit_0() {
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: still running"
    kill "$pid"
  fi
  wait "$pid"
  local status=$?
  [[ $status -eq ${2:-0} ]] || fail "$1: exit status $status"
}

# Confirms the age question, presses "Придумать" and reads the edit box
# back until it is non-empty or, with an argument, holds that phrase; then
# closes the main window. Every press with the fixture makes the same phrase,
# so a press or a copy lost while the window settles is simply tried again.
confirm_and_press() {
  local what=$1 wanted=${2:-}
  start
  if intro=$(find_window "Вступление"); then
    check_window "$intro" "$what: age question" dialog "Вступление"
    # The dialog has no default or cancel button: Esc and Enter leave it open.
    xdotool windowfocus --sync "$(find_window "Вступление")" 2>/dev/null
    xdotool key Escape Return KP_Enter
    sleep 0.5
    kill -0 "$pid" 2>/dev/null && find_window "Вступление" >/dev/null ||
      fail "$what: Esc or Enter ended the age question"
    click "Вступление" 276 204  # "Мне 18 или больше"
    if main=$(find_window "Ругоплет v1.1"); then
      check_window "$main" "$what: main window" main "Ругоплет v1.1"
      if [[ -n $zip ]]; then
        # Its taskbar button brings the main window back to the front.
        front=$("${launcher[@]}" "$top_windows" --activate 2>/dev/null | tr -d '\r')
        [[ "$front" == "front=Ругоплет v1.1" ]] || fail "$what: taskbar button: $front"
      fi
      phrase=
      for _ in $(seq 20); do
        click "Ругоплет v1.1" 45 108  # "Придумать"
        click "Ругоплет v1.1" 130 81  # the edit box
        xdotool key --clearmodifiers ctrl+a ctrl+c
        sleep 0.1
        phrase=$(xclip -o -selection clipboard 2>/dev/null)
        if [[ -n $wanted ]]; then [[ "$phrase" == "$wanted" ]] && break; else [[ -n "$phrase" ]] && break; fi
      done
      if [[ -n $wanted ]]; then
        [[ "$phrase" == "$wanted" ]] || fail "$what: edit box holds '$phrase'"
      else
        [[ -n "$phrase" ]] || fail "$what: no phrase in the edit box"
      fi
      "$close_window" "$(find_window "Ругоплет v1.1")"
    else
      fail "$what: no main window"
      kill "$pid"
    fi
  else
    fail "$what: no age question"
    kill "$pid"
  fi
  expect_exit_0 "$what"
}

if [[ -n $zip ]]; then
  # The first window of a program in a new Wine prefix takes Wine many
  # seconds to set up (12 s seen here), and a start ended before its window
  # shows leaves that work to the next start. One start that may take its
  # time comes first, so that the waits below time the program, not Wine.
  start
  for _ in $(seq 1200); do
    xdotool search --all --pid "$pid" --onlyvisible --name "^Вступление\$" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if intro=$(find_window "Вступление"); then
    "$close_window" "$intro"
    expect_exit_0 "first start"
  else
    fail "first start: no age question within two minutes"
    kill "$pid"
    wait "$pid"
  fi

  scenario "unpacked: the word file beside it makes phrases"
  confirm_and_press "unpacked"
fi

scenario "confirmed: a press shows the phrase"
cp "$work/rugo.ini" "$app_dir/rugo.ini"
confirm_and_press "confirmed" "$expected_phrase"

# The colours, one a line, of the history list's pixels in a column right
# of its texts, from the top of its first row down through its last whole
# one, in the main window $1.
history_column() {
  import -window "$1" -crop 1x143+200+145 +repage txt:- 2>/dev/null | sed -n 's/^0,\([0-9]*\): .*\(#[0-9A-F]\{6\}\).*/\1 \2/p'
}

# The rows (0 to 10) of the history list in the main window $1 that show a
# highlight: those whose pixels in that column are not the list's own colour,
# the one most of them have.
highlighted_rows() {
  local column base
  column=$(history_column "$1")
  base=$(cut -d' ' -f2 <<<"$column" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
  awk -v base="$base" '$2 != base { print int($1 / 13) }' <<<"$column" | sort -un | tr '\n' ' '
}

scenario "history keys: the current line stays in view"
start
if find_window "Вступление" >/dev/null && click "Вступление" 276 204 &&  # "Мне 18 или больше"
  main=$(find_window "Ругоплет v1.1"); then
  # Twice as many lines as the list shows: all alike, so only the highlight
  # tells where the current line is.
  # (Clicked at two places in turn: xdotool waits for the pointer to move.)
  for press in $(seq 22); do click "Ругоплет v1.1" $((40 + press % 2 * 10)) 108; done  # "Придумать"
  sleep 0.5
  click "Ругоплет v1.1" 100 150  # the first line
  keys=("End|10" "Home|0" "Next|10" "ctrl+End|10" "Prior|0" "ctrl+Home|0" "End Up Up|8")
  for case in "${keys[@]}"; do
    read -ra pressed <<<"${case%|*}"
    xdotool key --clearmodifiers "${pressed[@]}"
    rows=
    for _ in $(seq 20); do
      sleep 0.1
      rows=$(highlighted_rows "$(find_window "Ругоплет v1.1")")
      [[ "$rows" == "${case#*|} " ]] && break
    done
    [[ "$rows" == "${case#*|} " ]] ||
      fail "history keys: after ${case%|*} the highlight is in rows '$rows', not ${case#*|}"
  done
  "$close_window" "$(find_window "Ругоплет v1.1")"
else
  fail "history keys: no main window"
  kill "$pid"
fi
expect_exit_0 "history keys"

if [[ -n $zip ]]; then
  scenario "links: the shell opens each target as written, owned by the main window"
  prefix=${launcher[-1]}
  windows_path() { echo "Z:${1//\//\\}"; }
  opened=$work/opened.log
  for scheme in mailto http https; do
    "${launcher[@]}" "$prefix/drive_c/windows/system32/reg.exe" add \
      "HKCR\\$scheme\\shell\\open\\command" /ve /f \
      /d "\"$(windows_path "$open_recorder")\" \"$(windows_path "$opened")\" \"%1\"" >/dev/null 2>&1 ||
      fail "links: cannot register a program for $scheme:"
  done
  # Wine's trace of the shell's calls: what the program asked of it.
  traced=("${launcher[@]:0:${#launcher[@]}-1}" --trace exec "$prefix")
  (cd / && exec "${traced[@]}" "$app" >"$work/log" 2>&1) &
  pid=$!
  if find_window "Вступление" >/dev/null && click "Вступление" 276 204 &&
    find_window "Ругоплет v1.1" >/dev/null; then
    handle=$("${launcher[@]}" "$top_windows" --handle "Ругоплет v1.1" 2>/dev/null | tr -d '\r')
    click "Ругоплет v1.1" 60 322  # the e-mail address
    for _ in $(seq 100); do [[ $(wc -l <"$opened" 2>/dev/null) -ge 1 ]] && break; sleep 0.1; done
    click "Ругоплет v1.1" 60 338  # the web address
    for _ in $(seq 100); do [[ $(wc -l <"$opened" 2>/dev/null) -ge 2 ]] && break; sleep 0.1; done
    "$close_window" "$(find_window "Ругоплет v1.1")"
  else
    fail "links: no main window"
    kill "$pid"
  fi
  expect_exit_0 "links"
  # Each target reached the program that opens it as written (the blank of
  # the name as %20, the address in angle brackets, nothing else encoded),
  # which was to show its window (SW_SHOW, 5).
  recorded=$(tr -d '\r' <"$opened" 2>/dev/null)
  for target in "$RUGO_MAIL_TARGET" "$RUGO_WEB_TARGET"; do
    grep -qxF "show=5 \"$(windows_path "$open_recorder")\" \"$(windows_path "$opened")\" \"$target\"" \
      <<<"$recorded" || fail "links: not opened as '$target': $(tr '\n' '|' <<<"$recorded")"
  done
  [[ $(wc -l <<<"$recorded") -eq 2 ]] || fail "links: opened: $(tr '\n' '|' <<<"$recorded")"
  # The call itself: the main window as owner, the verb "open", no
  # parameters or folder, SW_SHOW.
  calls=$(grep -a ':SHELL_execute mask=' "$work/log" | tr -d '\r')
  for target in "$RUGO_MAIL_TARGET" "$RUGO_WEB_TARGET"; do
    call=$(grep -aF "file=L\"$target\"" <<<"$calls" | head -n 1)
    called_handle=$(sed -n 's/.* hwnd=\(0x\)\{0,1\}\([0-9a-fA-F]*\) .*/\2/p' <<<"$call")
    [[ -n "$call" && -n "$called_handle" && -n "${handle#handle=}" ]] &&
      (( 16#$called_handle == 16#${handle#handle=} )) ||
      fail "links: '$target' not opened by the main window ($handle): '$call'"
    [[ "$call" == *' verb=L"open" '* && "$call" == *' parm=(null) dir=(null) show=0x00000005 '* ]] ||
      fail "links: '$target': $call"
  done
fi

scenario "refused: the program ends"
start
if find_window "Вступление" >/dev/null; then
  click "Вступление" 276 236  # "Мне еще нет 18"
else
  fail "refused: no age question"
  kill "$pid"
fi
expect_exit_0 "refused"

scenario "closed: the age question's close box ends the program"
start
if find_window "Вступление" >/dev/null; then
  "$close_window" "$(find_window "Вступление")"
else
  fail "closed: no age question"
  kill "$pid"
fi
expect_exit_0 "closed"

scenario "missing word file: the box, then the end"
rm "$app_dir/rugo.ini"
start
if box=$(find_window "Ошибочка"); then
  check_window "$box" "error box" dialog "Ошибочка"
  xdotool windowfocus --sync "$(find_window "Ошибочка")" 2>/dev/null
  if [[ -n $zip ]]; then
    # The system's message box: its text and its button are child windows.
    box_text=$(windows_of_program | sed -n 's/^  child text=//p')
    grep -qx "Не найден файл с матом" <<<"$box_text" || fail "missing: the box says '$box_text'"
    grep -qx "ОК" <<<"$box_text" || fail "missing: the box's button: '$box_text'"
  fi
  xdotool key Return
else
  fail "missing: no error box"
  kill "$pid"
fi
expect_exit_0 "missing"
xdotool search --onlyvisible --name "^Ругоплет v1.1\$" >/dev/null 2>&1 && fail "missing: main window shown"

if [[ -n $zip ]]; then
  # Only the files beside the program copied, not its folders: Qt cannot
  # start without its platform plug-in, and a box says which file is missing.
  scenario "without platforms\\qwindows.dll: a box names the file, status 1"
  mkdir "$work/Только файлы"
  find "$app_dir" -maxdepth 1 -type f -exec cp {} "$work/Только файлы/" \;
  cp "$work/rugo.ini" "$work/Только файлы/"
  start "$work/Только файлы/rugoplet.exe"
  if box=$(find_window "Ругоплет"); then
    # The system's message box: its text is a child window's.
    box_text=$(windows_of_program | sed -n 's/^  child text=//p')
    grep -qF "Не найден файл Z:${work//\//\\}\\Только файлы\\platforms\\qwindows.dll." <<<"$box_text" ||
      fail "without the plug-in: the box says '$box_text'"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
  else
    fail "without the plug-in: no box"
    kill "$pid"
  fi
  expect_exit_0 "without the plug-in" 1
fi

# The rest is about the Linux program: a window destroyed from outside, a
# scale factor, folder names in bytes of no encoding Windows paths have, an
# address-space limit, and no X display.
if [[ -z $zip ]]; then
  # Another client destroys the age question's window (xdotool windowclose
  # calls XDestroyWindow): the program ends as on a refusal.
  scenario "destroyed: the age question's window destroyed from outside ends the program"
  cp "$work/rugo.ini" "$app_dir/rugo.ini"
  start
  if intro=$(find_window "Вступление"); then
    xdotool windowclose "$intro"
  else
    fail "destroyed: no age question"
    kill "$pid"
  fi
  expect_exit_0 "destroyed"

  # Twice the size, every window still in the middle of the screen.
  scenario "scale factor 2: the windows are centred"
  QT_SCALE_FACTOR=2 start
  if intro=$(find_window "Вступление"); then
    check_place "$intro" "scale 2: age question"
    click "Вступление" $((276 * 2)) $((204 * 2))  # "Мне 18 или больше"
    if main=$(find_window "Ругоплет v1.1"); then
      check_place "$main" "scale 2: main window"
      "$close_window" "$main"
    else
      fail "scale 2: no main window"
      kill "$pid"
    fi
  else
    fail "scale 2: no age question"
    kill "$pid"
  fi
  expect_exit_0 "scale 2"
  rm "$app_dir/rugo.ini"
  QT_SCALE_FACTOR=2 start
  if box=$(find_window "Ошибочка"); then
    check_place "$box" "scale 2: error box"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
  else
    fail "scale 2: no error box"
    kill "$pid"
  fi
  expect_exit_0 "scale 2, error box"

  # Folder names as an old archive unpacks them (Windows-1251) and a lone byte
  # that no encoding reads: the word file beside the program is found all the
  # same.
  for folder in $'\xd0\xf3\xe3\xee\xef\xeb\xe5\xf2' $'\xff'; do
    name=$(printf '%q' "$folder")
    scenario "folder $name: the word file is found"
    mkdir "$work/$folder"
    cp "$program" "$work/rugo.ini" "$work/$folder/"
    start "$work/$folder/rugoplet"
    if intro=$(find_window "Вступление"); then
      "$close_window" "$intro"
    else
      fail "folder $name: no age question"
      kill "$pid"
    fi
    expect_exit_0 "folder $name"
  done

  # A word file larger than the memory the program may take reads as one that
  # cannot be read: no exception box, an empty size list. The sanitizers need
  # more address space than any such limit leaves. (grep reads all of ldd's
  # list: with -q it stops at the match, and ldd, writing on, may die of
  # SIGPIPE, which pipefail would take for a build without them.)
  if ! ldd "$program" | grep libasan >/dev/null; then
    scenario "word file larger than memory: no exception box"
    cp "$work/rugo.ini" "$work/app/rugo.ini"
    truncate -s 4G "$work/app/rugo.ini"  # sparse NUL bytes after the words
    (ulimit -v 1500000 && cd / && exec "$work/app/rugoplet" >"$work/log" 2>&1) &
    pid=$!
    if intro=$(find_window "Вступление"); then
      click "Вступление" 276 204  # "Мне 18 или больше"
      if main=$(find_window "Ругоплет v1.1"); then
        click "Ругоплет v1.1" 45 108  # "Придумать"
        sleep 0.5
        xdotool search --all --pid "$pid" --onlyvisible --name "^Ругоплет\$" >/dev/null 2>&1 &&
          fail "larger than memory: an exception box after a press"
        "$close_window" "$main"
      else
        fail "larger than memory: no main window"
        kill "$pid"
      fi
    else
      fail "larger than memory: no age question"
      kill "$pid"
    fi
    expect_exit_0 "larger than memory"
    rm "$work/app/rugo.ini"
  fi

  # Without a usable display: one line that says the program needs one, and
  # status 1, not Qt's abort.
  no_display=(
    "DISPLAY not set|-u DISPLAY -u WAYLAND_DISPLAY"
    "DISPLAY of no server|DISPLAY=:65000"
    "no such Qt platform|QT_QPA_PLATFORM=bogus"
  )
  for case in "${no_display[@]}"; do
    what=${case%%|*}
    read -ra settings <<<"${case#*|}"
    scenario "$what: one line, status 1"
    (cd / && exec env "${settings[@]}" "$work/app/rugoplet" >"$work/out" 2>"$work/err")
    status=$?
    [[ $status -eq 1 ]] || fail "$what: exit status $status"
    [[ ! -s "$work/out" ]] || fail "$what: wrote to standard output"
    [[ $(wc -l <"$work/err") -eq 1 ]] && grep -q '^rugoplet: needs a display, ' "$work/err" ||
      fail "$what: said: $(cat "$work/err")"
  done
fi

scenario ""
echo "$passed passed, $failed failed"
[[ $failures -eq 0 ]]
