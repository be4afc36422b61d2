#!/usr/bin/env bash
# Measures the real program: time from start to a shown main window, resident memory once four
# virtual devices are attached, CPU over 20 s with the keyboard page shown and animating, and
# idle CPU over 20 s with the window hidden.
# Usage: [PAGE=keyboard|mouse] [EFFECT=N [SPEED=0-4]] bench/app/shell_bench.sh [BIN_DIR] (default build/bin).
# Needs Xvfb, dbus-daemon, gdbus.
# It measures only; nothing here passes or fails on a figure.
set -euo pipefail
bin=$(cd "${1:-$(dirname "$0")/../../build/bin}" && pwd)
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-20}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A private bus and X server, so nothing of the desktop's is touched.
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
  read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; buspid=$pid"; })"
pids+=("$buspid")
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
display=$(cat "$work/display")
export DISPLAY=":$display" TARVIX_AUTOMATION=1 TARVIX_VHID_DIR="$work/vhid" XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
mkdir -p "$TARVIX_VHID_DIR"

mkfifo "$work/vdev.in"
"$bin/tarvix-vdev" <"$work/vdev.in" >"$work/vdev.log" 2>&1 &
pids+=("$!")
exec 3>"$work/vdev.in"
for d in keyboard mouse mousepad headset; do echo "plug $d" >&3; done
sleep 0.5

call() {
  gdbus call --session -d org.tarvix.Automation -o /org/tarvix/Automation \
    -m "org.tarvix.Automation1.$1" "${@:2}" 2>/dev/null || true
}
now_ms() { date +%s%3N; }

startups=()
for run in $(seq "$runs"); do
  start=$(now_ms)
  "$bin/tarvix" >"$work/tarvix.log" 2>&1 &
  tarvix=$!
  shown=""
  for _ in $(seq 2000); do
    if call Windows | grep -q MainWnd; then shown=$(now_ms); break; fi
    sleep 0.005
  done
  [ -n "$shown" ] && startups+=($((shown - start)))
  if [ "$run" -lt "$runs" ]; then
    call Click '""' '"closebtn"' >/dev/null
    wait "$tarvix" 2>/dev/null || true
  fi
done
pids+=("$tarvix")

# Every device attached (their entries shown), then memory and idle load with the window hidden.
for _ in $(seq 200); do
  n=0
  for e in keyboard mouse MousePad HD; do
    call Control '""' "\"device_entry_$e\"" | grep -q "'visible': <true>" && n=$((n + 1))
  done
  [ "$n" -eq 4 ] && break
  sleep 0.1
done
rss_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$tarvix/status")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# "<tid> <ns on a CPU> <name>" for each thread: schedstat counts nanoseconds, where a thread
# that wakes rarely would round to 0 clock ticks.
thread_times() {
  local t ns name
  for t in /proc/"$1"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    name=$(cat "$t/comm" 2>/dev/null) || continue
    echo "${t##*/} $ns $name"
  done
}
hz=$(getconf CLK_TCK)
# The keyboard page shown (or PAGE=mouse: the mouse's), its preview animating (the default
# profile's effect moves, or the effect EFFECT at speed SPEED, 0-4, chosen on the lighting tab
# as a user would).
page=${PAGE:-keyboard}
call Click '""' "\"device_entry_$page\"" >/dev/null
if [ -n "${EFFECT:-}" ]; then
  call Click '""' '"deng_Op_tab"' >/dev/null
  call Select '""' '"light_combo_modeSelect"' "$EFFECT" >/dev/null
  call SetValue '""' '"deng_speed_slider"' "${SPEED:-4}" >/dev/null
fi
sleep 2
v0=$(ticks "$tarvix")
sleep "$idle_seconds"
v1=$(ticks "$tarvix")
call Click '""' '"nodevice_ok_btn"' >/dev/null
sleep 2
t0=$(ticks "$tarvix")
thread_times "$tarvix" >"$work/threads0"
sleep "$idle_seconds"
t1=$(ticks "$tarvix")
thread_times "$tarvix" >"$work/threads1"

sorted=$(printf '%s\n' "${startups[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "devices attached:          $n of 4"
echo "start-up to shown window:  median ${median} ms over ${#startups[@]} runs ($(echo $sorted | tr '\n' ' ')ms)"
echo "resident memory:           $((rss_kb / 1024)) MB (${rss_kb} kB)"
awk -v d=$((v1 - v0)) -v hz="$hz" -v s="$idle_seconds" \
  -v page="$page" 'BEGIN {printf "CPU, %s page shown:  %.2f %% of one core over %d s\n", page, 100 * d / hz / s, s}'
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$idle_seconds" \
  'BEGIN {printf "idle CPU, window hidden:   %.2f %% of one core over %d s\n", 100 * d / hz / s, s}'
# Where the hidden program's time went, by thread (threads that used none are left out).
awk -v s="$idle_seconds" '
  NR == FNR { before[$1] = $2; next }
  { d = $2 - before[$1]; if (d > 0) { $1 = $2 = ""; sub(/^ +/, "");
      printf "  thread %-16s %.3f %%\n", $0, 100 * d / 1e9 / s } }' "$work/threads0" "$work/threads1"
call Click '""' '"closebtn"' >/dev/null
