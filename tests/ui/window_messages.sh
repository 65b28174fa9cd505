#!/usr/bin/env bash
# What the Windows program does with the messages that the taskbar, another
# program or the keyboard send or post to its top-level windows: the hidden
# owner "Ругоплет" while the age question, the main window or the error box
# is showing, and each of those three windows. In each of these, each way
# (sent, posted):
# - SC_MINIMIZE minimises the program (hidden owner, main window) or changes
#   nothing (age question, error box: no minimise box); SC_RESTORE to the
#   same window, and after the program was minimised by its owner, brings
#   back what was showing, in front, with one taskbar button;
# - WM_ACTIVATE to the hidden owner brings the window showing to the front;
# - WM_CLOSE, or SC_CLOSE in another run, ends the program with status 0,
#   leaving no window behind.
# The program is the one of the zip, unpacked into a folder with a Cyrillic
# name, on an X server of its own under a window manager.
# Usage: window_messages.sh ZIP TOP_WINDOWS LAUNCHER...
set -uo pipefail
zip=$1
top_windows=$2
shift 2
launcher=("$@")

work=$(mktemp -d)
source "$(dirname "$0")/x_session.sh"
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  end_x_session
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

start_x_session 1024x768 || echo "FAIL: no window manager"
unpack_zip "$zip" || { echo "FAIL: cannot unpack $zip"; exit 1; }
cp "$app_dir/rugo.ini" "$work/rugo.ini"

# top_windows.exe with these arguments, its lines without CR.
ask() { "${launcher[@]}" "$top_windows" "$@" 2>/dev/null | tr -d '\r'; }

# The line of the visible window titled $1 in the program's list; none when
# it is not visible.
line_of() { ask | grep -m1 " text=$1\$"; }

# Waits (up to 10 s) until `$@` succeeds.
within() {
  for _ in $(seq 40); do "$@" && return 0; sleep 0.25; done
  return 1
}

shown() { line_of "$1" | grep -q ' iconic=0 '; }
minimised() {
  local listed
  listed=$(ask)
  grep -q ' iconic=1 .* text=Ругоплет$' <<<"$listed" && ! grep -q " text=$1\$" <<<"$listed"
}
in_front() { [[ "$(ask --front)" == "front=$1" ]]; }

# The program shows window $1 again, in front, with one taskbar button.
check_restored() {
  local what=$1 title=$2 buttons
  within shown "$title" || fail "$what: '$title' not shown: $(ask | tr '\n' '|')"
  within in_front "$title" || fail "$what: in front: $(ask --front)"
  grep -q ' iconic=1 ' <<<"$(line_of Ругоплет)" && fail "$what: the program is still minimised"
  buttons=$(ask | sed -n 's/^taskbar=1 .* text=//p')
  [[ "$buttons" == "Ругоплет" ]] || fail "$what: taskbar buttons: $(tr '\n' '|' <<<"$buttons")"
}

# Delivers ($1: send or post) message $3 to the window titled $2.
deliver() {
  local said
  said=$(ask "--$1" "$2" "$3")
  [[ "$said" == "${1}ed" || "$said" == "sent" ]] || fail "$1 $3 to '$2': $said"
}

click() {
  local id info x y
  id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [[ -n "$id" ]] && info=$(xwininfo -id "$id" 2>/dev/null) || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  xdotool mousemove --sync $((x + $2)) $((y + $3)) click 1
}

# Starts the program and brings it to state $1: intro, main or box; echoes
# the title of the window showing then.
start_in() {
  rm -f "$app_dir/rugo.ini"
  [[ $1 == box ]] || cp "$work/rugo.ini" "$app_dir/rugo.ini"
  (cd / && exec "${launcher[@]}" "$app_dir/rugoplet.exe" >/dev/null 2>&1) &
  pid=$!
  case $1 in
    intro) within shown "Вступление" ;;
    box) within shown "Ошибочка" ;;
    main)
      within shown "Вступление" && within click "Вступление" 276 204 &&
        within shown "Ругоплет v1.1"
      ;;
  esac
}

title_of() {
  case $1 in
    intro) echo "Вступление" ;;
    main) echo "Ругоплет v1.1" ;;
    box) echo "Ошибочка" ;;
  esac
}

# The program ends with status 0 within 10 s, no window of it left.
check_ended() {
  local what=$1 status
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: still running: $(ask | tr '\n' '|')"
    kill "$pid"
  fi
  wait "$pid"
  status=$?
  pid=
  [[ $status -eq 0 ]] || fail "$what: exit status $status"
  [[ -z "$(ask)" ]] || fail "$what: windows left: $(ask | tr '\n' '|')"
}

# The first start in a new prefix takes Wine long to set up.
(cd / && exec "${launcher[@]}" "$app_dir/rugoplet.exe" >/dev/null 2>&1) &
pid=$!
for _ in $(seq 120); do shown "Вступление" && break; sleep 1; done
deliver send "Вступление" close
check_ended "first start"

results=()
for state in intro main box; do
  showing=$(title_of "$state")
  for window in "Ругоплет" "$showing"; do
    for way in send post; do
      for close in close sc-close; do
        what="$way to '$window' while '$showing' shows"
        before=$failures
        if ! start_in "$state"; then
          fail "$what: '$showing' never showed"
          kill "$pid"
          wait "$pid"
          pid=
          continue
        fi
        if [[ $close == close ]]; then
          # Minimise and restore, then activation, once per window and way.
          deliver "$way" "$window" sc-minimize
          if [[ $window == "Ругоплет" || $state == main ]]; then
            within minimised "$showing" || fail "$what: not minimised: $(ask | tr '\n' '|')"
          else
            sleep 1
            shown "$showing" && ! minimised "$showing" ||
              fail "$what: minimised without a minimise box: $(ask | tr '\n' '|')"
          fi
          deliver "$way" "$window" sc-restore
          check_restored "$what: restored" "$showing"
          if [[ $window != "Ругоплет" ]]; then
            deliver "$way" "Ругоплет" sc-minimize
            within minimised "$showing" || fail "$what: not minimised by its owner"
            deliver "$way" "$window" sc-restore
            check_restored "$what: restored after the owner's minimise" "$showing"
          else
            activate=(--activate)
            [[ $way == post ]] && activate+=(--post)
            front=$(ask "${activate[@]}")
            [[ "$front" == "front=$showing" ]] || fail "$what: activated: $front"
          fi
        fi
        deliver "$way" "$window" "$close"
        check_ended "$what: $close"
        result=passed
        ((failures > before)) && result=FAILED
        results+=("$way $close to '$window' while '$showing' shows: $result")
      done
    done
  done
done

printf '%s\n' "${results[@]}"
echo "$failures failures"
((failures == 0))
