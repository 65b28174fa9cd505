# Sourced by the tests that drive the program's windows: an X server of the
# test's own with a window manager that frames the windows, and the Windows
# zip unpacked as a user unpacks it. Both keep their files in $work, a
# folder the test has made, which end_x_session removes.
server_pid=
manager_pid=

# Ends the X server and the window manager, and removes $work.
end_x_session() {
  [[ -n "$manager_pid" ]] && kill "$manager_pid" 2>/dev/null
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}

# Starts Xvfb with a screen of $1 (WIDTHxHEIGHT) and openbox on it, and sets
# DISPLAY and XDG_RUNTIME_DIR for what the test starts; fails when no window
# manager is up.
start_x_session() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
  manager_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  return 1
}

# Unpacks zip $1 into a folder with a Cyrillic name and a blank, and sets
# app_dir to the program's folder in it; fails when it cannot.
unpack_zip() {
  mkdir "$work/Мои программы"
  (cd "$work/Мои программы" && cmake -E tar xf "$1") || return 1
  app_dir=$(echo "$work/Мои программы"/*)
}
