#!/usr/bin/env bash
# installed_program_check.sh BUILD_DIR SOURCE_DIR
# Installs the build into a fresh prefix, moves the prefix, checks the layout and the desktop
# files, then runs the installed tarvix and tarvix-vdev from the moved prefix alone: the main
# window must appear with the emulated keyboard's and mouse's entries, found through the
# automation interface.
set -euo pipefail
fail() { echo "install check: $*" >&2; exit 1; }

# ---- the run, from a copy of this script, with the trees possibly hidden ------------------
pids=()
prefix_running() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [[ $(readlink "$exe" 2>/dev/null) == "$1"/bin/* ]] && return 0
  done
  return 1
}
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # The sound recorder tarvix started ends by itself once tarvix has left the bus; the prefix
  # is removed only after that, or it would find its runtime folder again.
  local deadline=$((SECONDS + 10))
  while prefix_running "$prefix" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
}
run_installed() {
  local p=$1 work=$2
  prefix=$p
  trap stop_all EXIT
  cd /
  export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
  export XDG_RUNTIME_DIR=$work/runtime TARVIX_VHID_DIR=$work/runtime/vhid
  export QT_QPA_PLATFORM=xcb TARVIX_AUTOMATION=1 LANG=C.UTF-8 LANGUAGE=en
  unset TARVIX_TRACE
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>"$work/bus.log" &
  pids+=($!)
  local deadline=$((SECONDS + 20))
  until [ -s "$work/display" ] && [ -s "$work/bus" ]; do
    [ $SECONDS -lt $deadline ] || fail "Xvfb or the session bus did not start"
    sleep 0.1
  done
  export DISPLAY=:$(head -n1 "$work/display") DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

  # The emulator keeps serving after its input closes.
  "$p/bin/tarvix-vdev" --dir "$TARVIX_VHID_DIR" keyboard mouse </dev/null >"$work/vdev.log" &
  pids+=($!)
  "$p/bin/tarvix" 2>"$work/tarvix.log" &
  local program=$!
  pids+=($program)

  call() {
    gdbus call --session --dest org.tarvix.Automation --object-path /org/tarvix/Automation \
      --method "org.tarvix.Automation1.$1" "${@:2}" 2>/dev/null
  }
  local windows="" entries=""
  deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$program" 2>/dev/null || { cat "$work/tarvix.log" >&2; fail "tarvix ended"; }
    windows=$(call Windows || true)
    if [[ $windows == *MainWnd* ]]; then
      entries=$(call Control '' device_entry_keyboard || true)$(call Control '' device_entry_mouse || true)
      [ "$(grep -o "'visible': <true>" <<<"$entries" | wc -l)" -eq 2 ] && break
    fi
    sleep 0.2
  done
  [[ $windows == *MainWnd* ]] || { cat "$work/tarvix.log" >&2; fail "no main window ($windows)"; }
  [ "$(grep -o "'visible': <true>" <<<"$entries" | wc -l)" -eq 2 ] ||
    fail "the emulated keyboard and mouse did not both appear: $entries"
  # Drawn from the installed skin: a screenshot of the window has its real size.
  call Screenshot '' "$work/main.png" | grep -q true || fail "no screenshot"
  # Where the program's data came from: the moved prefix, by its own location.
  local maps
  maps=$(grep -c "$p/bin/tarvix" "/proc/$program/maps" || true)
  [ "$maps" -gt 0 ] || fail "the running program is not the installed one"
  # The installed peer reaches the installed program over the same bus.
  if [ -x "$p/bin/tarvixctl" ]; then
    "$p/bin/tarvixctl" query >"$work/query.log" 2>&1 || { cat "$work/query.log" >&2; fail "tarvixctl query"; }
  fi
  echo "install check: installed tarvix shows its main window with both devices ($windows)"
}

if [ "${1:-}" = --run ]; then
  run_installed "$2" "$3"
  exit 0
fi

build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d /tmp/tarvix-install-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

# ---- install, then move: nothing installed may depend on the prefix it went to -----------
cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
mv "$work/first" "$work/prefix"
p=$work/prefix

for f in bin/tarvix bin/tarvix-vdev share/tarvix/DefaultData/keyboard.Json \
         share/tarvix/skin/skin.xml share/tarvix/skin/lan_en.xml share/tarvix/skin/lan_cn.xml \
         lib/udev/rules.d/70-tarvix.rules share/applications/org.tarvix.Tarvix.desktop \
         share/metainfo/org.tarvix.Tarvix.metainfo.xml share/icons/hicolor/scalable/apps/tarvix.svg \
         share/icons/hicolor/48x48/apps/tarvix.png share/icons/hicolor/256x256/apps/tarvix.png \
         share/man/man1/tarvix.1.gz share/doc/tarvix/copyright; do
  [ -s "$p/$f" ] || fail "missing $f"
done
# The other programs, when this build made them.
for program in tarvixctl tarvix-audiorecord; do
  if [ -x "$build/bin/$program" ]; then
    [ -x "$p/bin/$program" ] || fail "$program was built but not installed"
    [ -s "$p/share/man/man1/$program.1.gz" ] || fail "no manual page for $program"
  fi
done
for b in "$p"/bin/*; do
  if readelf -d "$b" | grep -Eq 'R(UN)?PATH'; then fail "$b keeps a library search path"; fi
done
[ -n "$(find "$p/share/tarvix/skin" -name '*.png' -print -quit)" ] ||
  fail "the skin images rendered at build time are missing"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/org.tarvix.Tarvix.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/org.tarvix.Tarvix.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "metainfo"; }
fi

# ---- run from the prefix, from a copy of this script outside the trees ------------------
cp "$0" "$work/check.sh"
if unshare --mount --map-root-user true 2>/dev/null; then
  echo "install check: the source and build trees are hidden from the installed program"
  unshare --mount --map-root-user sh -c \
    'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' \
    sh "$build" "$source" bash "$work/check.sh" --run "$p" "$work"
else
  echo "install check: no mount namespace here; the trees stay visible"
  bash "$work/check.sh" --run "$p" "$work"
fi
