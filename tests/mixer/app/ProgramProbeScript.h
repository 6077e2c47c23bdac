#pragma once
// The shell script the program tests run the program with (argument 0: the
// program or the run script, argument 1: its argument).
namespace lmx::apptest {

// Starts the program, waits up to 60 s for its X client to appear and up to
// 30 s more for its window (or, minimized, its tray icon), records
// whether its main window (a child of the root) is viewable and whether its
// tray icon sits in the tray host's panel, asks it to terminate and passes on
// its exit code. Runs in a shell so the test reads the program's own exit
// status (`scripts/run` execs the program, so its process is the program's).
inline const char* kProgramProbeScript = R"(
"$0" $1 &
p=$!
for i in $(seq 1 600); do
  xwininfo -root -tree 2>/dev/null | grep -q 'Qt Selection Owner for lanternmix' && break
  sleep 0.1
done
top='^     0x[0-9a-f]* "Lanternmix": ("lanternmix"'
# The main window, not the tray icon: until the tray host docks it, the icon
# is a small top-level of the same name and class.
viewable() {
  id=$(xwininfo -root -tree | grep "$top" | awk '{ for (f = 1; f <= NF; ++f) if ($f ~ /^[0-9]+x[0-9]+[+-]/) { split($f, s, "x"); if (s[1] + 0 > 64) { print $1; exit } } }')
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'
}
intray() {
  xwininfo -root -tree | grep -A4 '"panel": ("panel" "trayer")' | grep -q '("lanternmix"'
}
# Start-up ends with the window shown, or (minimized) with the icon in the
# tray; a loaded machine may take seconds, so both are awaited, not assumed.
# The state is the one seen at that moment.
state='Map State: none'
for i in $(seq 1 300); do
  if viewable; then state='Map State: IsViewable'; break; fi
  if [ "$1" = "-startminimized" ] && intray; then
    sleep 1
    viewable && state='Map State: IsViewable'
    break
  fi
  sleep 0.1
done
echo "$state"
[ "$state" = 'Map State: none' ] && xwininfo -root -tree | grep -i lanternmix | head -5
if intray; then
  echo 'Tray: icon'
else
  echo 'Tray: none'
fi
kill -TERM "$p"
wait "$p"
echo "exit=$?"
)";

}  // namespace lmx::apptest
