#!/usr/bin/env bash
# Runs the installer in a real terminal (a detached tmux pane with a shell in it) and checks
# what a user sees: the title screen and its colours, the moving highlight, the drive table
# build, the enlarge notice of a small terminal and the keys it holds, the refusal of a
# terminal that cannot place the cursor, and that the terminal is given back as it was (modes,
# cursor, colours), with the exit banner left on the normal screen, after a normal end and
# after Ctrl-C, SIGTERM and SIGHUP while the installer waits for a key, pauses, copies a large
# member (headless too) or runs the main program; and a plain installation of the demo
# package to its end, the started main program having the terminal in its normal mode and
# the installer's page coming back afterwards.
# Usage: run.sh BUILD_DIR. Exit 0 passed, 1 failed, 77 skipped (no tmux).
# Blocks of their own near the end check a long copy as it runs (its line drawn, the status
# line below the page of a taller terminal, cleared afterwards) and frames drawn under LC_ALL=C.
set -u

build_dir=${1:?usage: run.sh BUILD_DIR}
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed; skipping the terminal test"
  exit 77
fi
program=$(cd "$build_dir" && pwd)/qvrinst
if [ ! -x "$program" ]; then
  echo "FAIL: $program has not been built"
  exit 1
fi
# The demo's stand-in QVRHST.EXE runs the qvrtool on PATH, which `make demo` provides.
export PATH="$(dirname "$program"):$PATH"

work=$(mktemp -d)
export TMUX_TMPDIR=$work
unset TMUX
export LC_ALL=C.UTF-8
{
  echo "set -g status off"
  echo "set -g history-limit 2000"
  infocmp tmux-256color >/dev/null 2>&1 || echo "set -g default-terminal screen"
} >"$work/tmux.conf"

tm() { tmux -L qvrterm -f "$work/tmux.conf" "$@"; }
# Where the large package of the copy checks goes: memory where the machine has it.
big=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p "$work")
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work" "$big"
}
trap cleanup EXIT
# KEEP=1 leaves the tmux server and its panes behind for a look (TMUX_TMPDIR is printed).
[ -n "${KEEP:-}" ] && trap - EXIT && echo "TMUX_TMPDIR=$work"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# wait_for SECONDS COMMAND...: polls COMMAND every 50 ms until it succeeds.
wait_for() {
  local tries=$(($1 * 20))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -le 0 ] && return 1
    sleep 0.05
  done
}

# The visible pane, one line per row.
screen() { tm capture-pane -p -t "$1"; }
# Everything the pane has shown, scrollback included, wrapped lines joined.
history() { tm capture-pane -p -J -S - -t "$1"; }
# One row (1-based) with its SGR sequences, starting from the default style.
row_sgr() { tm capture-pane -p -e -t "$1" -S $(($2 - 1)) -E $(($2 - 1)); }

# style_at SESSION ROW TEXT: the style (colours and attributes) in force where TEXT begins on
# the row, or "missing".
style_at() {
  row_sgr "$1" "$2" | LC_ALL=C awk -v text="$3" '
    function reset() { fg = "-"; bg = "-"; split("", on) }
    function sgr(params,   n, p, i, c, v) {
      n = split(params, p, ";")
      if (n == 0) { n = 1; p[1] = 0 }
      for (i = 1; i <= n; i++) {
        c = p[i] + 0
        if (c == 0) reset()
        else if (c == 38 || c == 48) {
          v = (p[i + 1] == 5) ? p[i + 2] : p[i + 2] "," p[i + 3] "," p[i + 4]
          i += (p[i + 1] == 5) ? 2 : 4
          if (c == 38) fg = "x" v; else bg = "x" v
        }
        else if (c == 39) fg = "-"
        else if (c == 49) bg = "-"
        else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c
        else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) bg = c
        else if (c >= 1 && c <= 9) on[c] = 1
        else if (c == 22) { delete on[1]; delete on[2] }
        else if (c >= 23 && c <= 29) delete on[c - 20]
      }
    }
    function state(   s, k) {
      s = fg "/" bg "/"
      for (k = 1; k <= 9; k++) if (k in on) s = s k
      return s
    }
    BEGIN { reset() }
    {
      line = $0
      while (line != "") {
        if (substr(line, 1, length(text)) == text) { print state(); found = 1; exit }
        if (match(line, "^\033\\[[0-9;:]*m")) {
          sgr(substr(line, 3, RLENGTH - 3))
          line = substr(line, RLENGTH + 1)
        } else {
          line = substr(line, 2)
        }
      }
    }
    END { if (!found) print "missing" }'
}

entries=("Install QVR HST and QVRfer" "Build QVR HST Drive Table"
  "QVR HST License / Order Info" "Quit to DOS")

# The row (10-13) whose entry looks different from the other three, which look alike; or
# "none".
highlighted_row() {
  local styles=() row other
  for row in 10 11 12 13; do styles+=("$(style_at "$1" "$row" "${entries[$((row - 10))]}")"); done
  for row in 0 1 2 3; do
    local others=()
    for other in 0 1 2 3; do [ "$other" != "$row" ] && others+=("${styles[$other]}"); done
    if [ "${styles[$row]}" != missing ] && [ "${others[0]}" != missing ] &&
      [ "${others[0]}" = "${others[1]}" ] && [ "${others[1]}" = "${others[2]}" ] &&
      [ "${styles[$row]}" != "${others[0]}" ]; then
      echo $((row + 10))
      return
    fi
  done
  echo none
}
highlight_is() { [ "$(highlighted_row "$1")" = "$2" ]; }

# start SESSION COLS ROWS ARGS...: a shell in a pane of that size runs the installer, then
# reports its exit code and whether the terminal modes are as before. With job_control=off the shell
# runs it without job control, so that a stopped installer stays in the foreground. The shell
# stands in $cwd (default: here), as the installer starts in the drive that holds it (a folder
# on no drive is drive A); $program may name another installer (a package's ./QVRINST.EXE).
start() {
  local session=$1 cols=$2 rows=$3
  shift 3
  tm new-session -d -s "$session" -x "$cols" -y "$rows" -c "${cwd:-$PWD}" \
    "env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
  local line
  # The installer's process id goes to SESSION.pid, for the signal checks.
  line="$([ "${job_control:-}" = off ] && echo 'set +m; ')"
  line+="modes=\$(stty -g); sh -c 'echo \$\$ >\"\$0\"; exec \"\$@\"' "
  line+="$(printf '%q ' "$work/$session.pid" "$program" "$@")"
  line+="; echo \"EXIT=\$?\"; [ \"\$(stty -g)\" = \"\$modes\" ] && echo TTY=same || echo TTY=changed"
  wait_for 5 pane_has "$session" '^\$'
  tm send-keys -t "$session" -l "$line"
  tm send-keys -t "$session" Enter
}
pane_has() { screen "$1" | grep -q -- "$2"; }
title_shown() { pane_has "$1" "QVR HST" && pane_has "$1" "Quit to DOS"; }
ended() { history "$1" | grep -q '^TTY='; }

# check_end SESSION CODE: the installer ended with CODE and gave the terminal back as it was.
check_end() {
  local session=$1 code=$2
  if ! wait_for 5 ended "$session"; then
    fail "$session: the installer did not end"
    return
  fi
  local text
  text=$(history "$session")
  grep -q "^EXIT=$code\$" <<<"$text" || fail "$session: exit code $(grep '^EXIT=' <<<"$text"), expected $code"
  grep -q '^TTY=same$' <<<"$text" || fail "$session: terminal modes not restored"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] ||
    fail "$session: still on the alternate screen"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$session: cursor left hidden"
  # What the shell writes afterwards comes in the terminal's own colours.
  local row style
  row=$(screen "$session" | grep -n '^EXIT=' | tail -n 1 | cut -d: -f1)
  style=$(style_at "$session" "${row:-1}" EXIT=)
  [ "$style" = "-/-/" ] || fail "$session: colours not reset after the end (style $style)"
}

pid_of() { cat "$work/$1.pid"; }

# send_signal SESSION NAME: INT is Ctrl-C typed in the pane; the others are sent with kill.
send_signal() {
  if [ "$2" = INT ]; then
    tm send-keys -t "$1" C-c
  else
    kill -"$2" "$(pid_of "$1")"
  fi
}

# install_to_qvr SESSION: from the main menu, a first installation into C:\QVR (entry A, Y,
# no settings carried over, the path, Y); false, with the question that did not come
# reported, when it cannot be given.
install_to_qvr() {
  local session=$1
  tm send-keys -t "$session" a
  wait_for 5 pane_has "$session" "Install QVR HST (Y/n)" || { fail "$session: no first question"; return 1; }
  tm send-keys -t "$session" y
  wait_for 5 pane_has "$session" "Do you wish to proceed" || { fail "$session: no transfer question"; return 1; }
  tm send-keys -t "$session" n
  wait_for 5 pane_has "$session" "where QVR HST is to be installed" || { fail "$session: no path prompt"; return 1; }
  tm send-keys -t "$session" -l 'c:\qvr'
  tm send-keys -t "$session" Enter
  wait_for 5 pane_has "$session" 'Install QVR HST on C:.QVR' || { fail "$session: no confirmation"; return 1; }
  tm send-keys -t "$session" y
}

check_title() {
  local session=$1 text row
  text=$(screen "$session")
  for frame in ┌ ┐ └ ┘ ─ │; do
    grep -q "$frame" <<<"$text" || fail "$session: no frame character $frame on the title screen"
  done
  sed -n 2p <<<"$text" | grep -q "QVR HST" || fail "$session: row 2 lacks 'QVR HST'"
  for row in 10 11 12 13; do
    sed -n "${row}p" <<<"$text" | grep -qF "${entries[$((row - 10))]}" ||
      fail "$session: row $row lacks '${entries[$((row - 10))]}'"
  done
}

# A colour terminal of 80 x 25: the title screen, the highlight moving, quitting.
start colour 80 25
if wait_for 5 title_shown colour; then
  check_title colour
  wait_for 2 highlight_is colour 13 || fail "colour: highlight on row $(highlighted_row colour), expected 13 (Quit to DOS)"
  tm send-keys -t colour Up
  wait_for 2 highlight_is colour 12 || fail "colour: after Up the highlight is on row $(highlighted_row colour), expected 12"
  tm send-keys -t colour Down
  wait_for 2 highlight_is colour 13 || fail "colour: after Down the highlight is on row $(highlighted_row colour), expected 13"
  tm send-keys -t colour Enter
  check_end colour 0
  banner_lines=$(history colour | awk '/^\$ modes=/ { n = 0 } /^║/ { n++ } /^EXIT=/ { print n + 0 }')
  [ "${banner_lines:-0}" -ge 4 ] ||
    fail "colour: the exit banner (lines beginning with ║) is not left on the screen"
else
  fail "colour: no title screen"$'\n'"$(screen colour)"
fi

# A monochrome display: the highlight still shows, with no colour at all.
start mono 80 25 --mono
if wait_for 5 title_shown mono; then
  wait_for 2 highlight_is mono 13 || fail "mono: highlight on row $(highlighted_row mono), expected 13"
  if tm capture-pane -p -e -t mono | grep -qE $'\033\\[([0-9]*;)*(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]'; then
    fail "mono: colours on a monochrome display"
  fi
  tm send-keys -t mono Enter
  check_end mono 0
else
  fail "mono: no title screen"
fi

# Entry B on a small mapped tree: the marking screen, a mark, the save question answered N,
# back to the menu; the work file is gone afterwards.
mkdir -p "$work/tree/DOS" "$work/tree/UTIL"
cwd=$work/tree start drive 80 25 --drive "C=$work/tree" b
if wait_for 5 pane_has drive "Stored =   0"; then
  pane_has drive "Building QVR Drive Configuration Table From C" || fail "drive: no build box title"
  screen drive | sed -n 3p | grep -qF "2... C:\\DOS" || fail "drive: row 3 lacks entry 2, C:\\DOS"
  tm send-keys -t drive -l mq
  wait_for 2 pane_has drive "Save Drive Table (Y/n)" || fail "drive: no save question after a mark"
  tm send-keys -t drive -l n
  if wait_for 5 title_shown drive; then
    tm send-keys -t drive -l d
    check_end drive 0
  else
    fail "drive: no main menu after the build"
  fi
  [ -e "$work/tree/QVRDRV.TBL" ] && fail "drive: QVRDRV.TBL left behind"
else
  fail "drive: no marking screen"$'\n'"$(screen drive)"
fi

# Ctrl-C in the marking screen ends the program, and the work file goes with it.
cwd=$work/tree start drivec 80 25 --drive "C=$work/tree" b
if wait_for 5 pane_has drivec "Stored =   0"; then
  [ -e "$work/tree/QVRDRV.TBL" ] || fail "drivec: no QVRDRV.TBL while the paths are marked"
  tm send-keys -t drivec C-c
  check_end drivec 130
  [ -e "$work/tree/QVRDRV.TBL" ] && fail "drivec: QVRDRV.TBL left behind after Ctrl-C"
else
  fail "drivec: no marking screen"
fi

# A small terminal shows the notice until it is enlarged; Ctrl-C then ends the program.
start small 60 20
notice="Please enlarge the terminal to at least 80 x 25"
wait_for 5 pane_has small "$notice" || fail "small: no enlarge notice"$'\n'"$(screen small)"
tm resize-window -t small -x 80 -y 25
if wait_for 5 title_shown small; then
  check_title small
  pane_has small "$notice" && fail "small: the notice stays after the resize"
else
  fail "small: no title screen after the resize"
fi
tm send-keys -t small C-c
check_end small 130

# Keys typed while the notice hides the page are held: Enter does not quit unseen, but once
# the page can be seen again.
start held 60 20
if wait_for 5 pane_has held "$notice"; then
  tm send-keys -t held Enter
  sleep 1
  ended held && fail "held: a key acted on the hidden page"
  pane_has held "$notice" || fail "held: the notice went away while the terminal is small"
  tm resize-window -t held -x 80 -y 25
  check_end held 0
else
  fail "held: no enlarge notice"
fi

# A terminal type that cannot place the cursor is refused with what to use instead.
tm new-session -d -s dumb -x 80 -y 25 \
  "env TERM=dumb $(printf '%q' "$program"); echo EXIT=\$?; sleep 30"
dumb_ended() { pane_has dumb '^EXIT='; }
if wait_for 5 dumb_ended; then
  pane_has dumb '^EXIT=2$' || fail "dumb: $(screen dumb | grep '^EXIT='), expected EXIT=2"
  # Wrapped at the pane's edge: looked for with the lines joined.
  history dumb | grep -qF 'cannot use the terminal (TERM=dumb); use --keys SCRIPT to run without a terminal' ||
    fail "dumb: the refusal does not say what to use"$'\n'"$(screen dumb)"
else
  fail "dumb: the installer did not end"
fi

# SIGTERM and SIGHUP end the program at a key wait as Ctrl-C does, each with its own code.
for case in "term TERM 143" "hup HUP 129"; do
  read -r session signal code <<<"$case"
  start "$session" 80 25
  if wait_for 5 title_shown "$session"; then
    send_signal "$session" "$signal"
    check_end "$session" "$code"
  else
    fail "$session: no title screen"
  fi
done

# An installation without a master file: its error screen pauses for two seconds (and the
# installation one more) before the main menu comes back. A signal ends the pause at once,
# and the program ends on that screen.
for case in "pauseint INT 130" "pauseterm TERM 143" "pausehup HUP 129"; do
  read -r session signal code <<<"$case"
  mkdir -p "$work/$session"
  start "$session" 80 25 --drive "C=$work/$session"
  if ! wait_for 5 title_shown "$session"; then
    fail "$session: no title screen"
  elif install_to_qvr "$session"; then
    if wait_for 5 pane_has "$session" "cannot find QUIVER_R.HST master file"; then
      send_signal "$session" "$signal"
      check_end "$session" "$code"
      history "$session" | grep -q "cannot find QUIVER_R.HST master file" ||
        fail "$session: the program went on past the pause"
    else
      fail "$session: no install error screen"$'\n'"$(screen "$session")"
    fi
  fi
done

# A package of one large member. To send the signal while the member is being copied, the
# installer is stopped once part of it is written, the signal sent, and the installer let go
# on: it must end in the copy, whose line then lacks its "Done!", and take back what it had
# written of the installation.
big_size=$((300 * 1024 * 1024))
mkdir -p "$big/files" "$big/pkg"
head -c "$big_size" /dev/zero >"$big/files/BIG.DAT"
"$(dirname "$program")/qvrtool" pack "$big/pkg/QUIVER_R.HST" "$big/files/BIG.DAT" >/dev/null ||
  fail "copy: no large package"
rm -f "$big/files/BIG.DAT"
# partly_copied: a file of the install directory holds some but not all of the member.
partly_copied() {
  find "$big/pkg/QVR" -maxdepth 1 -type f -printf '%s\n' 2>/dev/null |
    awk -v full="$big_size" '$1 > 0 && $1 < full { found = 1 } END { exit !found }'
}
# no_member_left SESSION: the install directory holds no file, whole or part.
no_member_left() {
  [ -z "$(find "$big/pkg/QVR" -type f 2>/dev/null)" ] || fail "$1: files left: $(ls "$big/pkg/QVR")"
}
stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = T ]; }
# stop_in_copy PID: stops the installer while it copies the member; false when it was missed.
stop_in_copy() {
  local deadline=$((SECONDS + 20))
  until partly_copied; do [ "$SECONDS" -ge "$deadline" ] && return 1; done
  kill -STOP "$1"
  wait_for 5 stopped "$1" && partly_copied
}
for case in "copyint INT 130" "copyterm TERM 143" "copyhup HUP 129"; do
  read -r session signal code <<<"$case"
  rm -rf "$big/pkg/QVR"
  job_control=off cwd=$big/pkg start "$session" 80 25 --drive "C=$big/pkg"
  if ! wait_for 5 title_shown "$session"; then
    fail "$session: no title screen"
  elif install_to_qvr "$session"; then
    pid=$(pid_of "$session")
    stop_in_copy "$pid" || fail "$session: the copy of the large member was not caught running"
    # Sent with kill: without job control Ctrl-C would reach the shell as well.
    kill -"$signal" "$pid"
    kill -CONT "$pid"
    check_end "$session" "$code"
    line=$(history "$session" | grep -F 'Installing C:\QVR\BIG.DAT')
    [ -n "$line" ] || fail "$session: the copy's line is not on the last page"
    grep -q 'Done!' <<<"$line" && fail "$session: the copy went on to its end"
    no_member_left "$session"
  fi
done
# Headless the installer takes the signals as well: it ends in the copy with the signal's code
# and still writes its screen file, which it would not if the signal had killed it.
rm -rf "$big/pkg/QVR"
(cd "$big/pkg" && exec "$program" --drive "C=$big/pkg" --keys 'aync:\qvr{Enter}y' \
  --screen "$big/screen.txt") >/dev/null 2>&1 &
pid=$!
stop_in_copy "$pid" || fail "headless: the copy of the large member was not caught running"
kill -TERM "$pid"
kill -CONT "$pid"
wait "$pid"
code=$?
[ "$code" = 143 ] || fail "headless: exit code $code, expected 143"
line=$(grep -F 'Installing C:\QVR\BIG.DAT' "$big/screen.txt" 2>/dev/null)
[ -n "$line" ] || fail "headless: no screen file with the copy's line"
grep -q 'Done!' <<<"$line" && fail "headless: the copy went on to its end"
no_member_left headless
rm -rf "$big/pkg"

# main_program_runs SESSION: from the main menu, the installation of the demo package up to
# the started main program waiting for a key; the drive table that comes between gets the
# first directory marked, the list quit, the table saved.
main_program_runs() {
  local session=$1 key
  install_to_qvr "$session" || return 1
  wait_for 10 pane_has "$session" "Stored =   0" || { fail "$session: no drive table"; return 1; }
  for key in m q y; do tm send-keys -t "$session" -l "$key"; done
  wait_for 10 pane_has "$session" "Press any key to go back to the installer" && return
  fail "$session: the main program was not started"$'\n'"$(screen "$session")"
  return 1
}

# A plain installation of the demo package into C:\QVR, as a new user runs it (`make demo`):
# the package's own installer, started in its folder.
"$(dirname "$program")/qvrtool" demo "$work/demo" >/dev/null || fail "install: no demo package"
cwd=$work/demo program=./QVRINST.EXE start install 80 25 --run-with sh
if ! wait_for 5 title_shown install; then
  fail "install: no title screen"
elif main_program_runs install; then
  pane_has install "Arguments: *\/p" || fail "install: the main program did not get /p"
  pane_has install "Path table: *1 of 120 entries, enabled" ||
    fail "install: the main program's file lacks the stored path"
  [ "$(tm display -p -t install '#{alternate_on}')" = 0 ] ||
    fail "install: the started program has no normal screen"
  tm send-keys -t install x
  wait_for 5 pane_has install "Installing QVRINST Utility" ||
    fail "install: the installer's page did not come back"
  wait_for 5 title_shown install || fail "install: no main menu after the installation"
  tm send-keys -t install Enter
  check_end install 0
  [ -f "$work/demo/QVR/SUPP/QVRPROTS.LST" ] || fail "install: no protocol list"
fi

# While the main program runs, the installer waits for it. SIGTERM sent to the installer
# alone: the program keeps the terminal until its key, then the installer ends. SIGHUP sent
# to the whole job, as a hang-up does: the program dies with the terminal in its own raw
# mode, and the installer still gives the terminal back as it was.
for case in "runterm TERM 143" "runhup HUP 129"; do
  read -r session signal code <<<"$case"
  "$(dirname "$program")/qvrtool" demo "$work/$session" >/dev/null || fail "$session: no demo package"
  cwd=$work/$session start "$session" 80 25 --drive "C=$work/$session" --run-with sh
  if ! wait_for 5 title_shown "$session"; then
    fail "$session: no title screen"
  elif main_program_runs "$session"; then
    pid=$(pid_of "$session")
    if [ "$signal" = TERM ]; then
      kill -TERM "$pid"
      sleep 0.5
      ended "$session" && fail "$session: the installer ended while its main program ran"
      pane_has "$session" "Press any key to go back to the installer" ||
        fail "$session: the main program lost the terminal"
      tm send-keys -t "$session" x
    else
      kill -HUP -- "-$pid"
    fi
    check_end "$session" "$code"
    history "$session" | grep -q "Quit to DOS" && fail "$session: the main menu came back"
  fi
done

# A long copy in a terminal of 30 rows: while the large member is copied its line is on the
# screen without "Done!", and the row below the page names the member with the bytes copied
# of its size and the percentage; the page above keeps its 25 rows; once the copy is over the
# row is empty again. The installer is stopped in the copy and let run in bursts of 10 ms:
# the first step after a pause of more than 50 ms draws the page.
status_pkg="$big/status"
status_size=$((300 * 1024 * 1024))
mkdir -p "$status_pkg/files" "$status_pkg/pkg"
head -c "$status_size" /dev/zero >"$status_pkg/files/BIG.DAT"
"$(dirname "$program")/qvrtool" pack "$status_pkg/pkg/QUIVER_R.HST" "$status_pkg/files/BIG.DAT" \
  >/dev/null || fail "status: no large package"
rm -rf "$status_pkg/files"
# The installer copies itself beside the member; a small file stands in for it.
echo installer >"$status_pkg/pkg/QVRINST.EXE"
status_row() { screen status | sed -n 26p; }
status_running() {
  status_row | grep -qE '^C:\\QVR\\BIG\.DAT  [0-9,]+ of 314,572,800 bytes  [0-9]{1,2}%$'
}
status_copied() {
  find "$status_pkg/pkg/QVR" -maxdepth 1 -type f -printf '%s\n' 2>/dev/null |
    awk -v full="$status_size" '$1 > 0 && $1 < full { found = 1 } END { exit !found }'
}
job_control=off cwd=$status_pkg/pkg start status 80 30 --drive "C=$status_pkg/pkg"
if ! wait_for 5 title_shown status; then
  fail "status: no title screen"
elif install_to_qvr status; then
  pid=$(pid_of status)
  deadline=$((SECONDS + 20))
  until status_copied || [ "$SECONDS" -ge "$deadline" ]; do :; done
  kill -STOP "$pid"
  if ! wait_for 5 stopped "$pid" || ! status_copied; then
    fail "status: the copy of the large member was not caught running"
  else
    wait_for 2 pane_has status 'Installing C:.QVR.BIG.DAT *\.\.\. ' ||
      fail "status: the copy's line is not on the screen while it runs"$'\n'"$(screen status)"
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      wait_for 1 status_running && break
      sleep 0.06
      kill -CONT "$pid"
      sleep 0.01
      kill -STOP "$pid"
      wait_for 5 stopped "$pid"
    done
    wait_for 1 status_running || fail "status: no status line below the page: '$(status_row)'"
    screen status | sed -n 25p | grep -q '^└─*┘$' ||
      fail "status: row 25 is not the page's last: $(screen status | sed -n 25p)"
    [ -z "$(screen status | sed -n '27,$p' | tr -d ' \n')" ] ||
      fail "status: rows below the status line used"
    pane_has status 'BIG.DAT.*Done!' && fail "status: the copy was over before the check"
  fi
  kill -CONT "$pid"
  if wait_for 20 pane_has status "Stored =   0"; then
    [ -z "$(status_row)" ] || fail "status: the status line stays after the copy: '$(status_row)'"
    send_signal status TERM
    check_end status 143
  else
    fail "status: no drive table after the copy"$'\n'"$(screen status)"
  fi
fi
rm -rf "$status_pkg"

# Under LC_ALL=C curses cannot put a Unicode frame on the screen: the frames come from the
# terminal's line-drawing set (tmux keeps such cells as the VT100 letters l, q, k, x, m, j
# behind a shift to that set, SO), and the exit banner left in the scrollback is ASCII.
tm new-session -d -s plain -x 80 -y 25 \
  "env LC_ALL=C $(printf '%q' "$program"); echo EXIT=\$?; sleep 30"
plain_ended() { pane_has plain '^EXIT='; }
if wait_for 5 title_shown plain; then
  text=$(screen plain)
  sed -n 1p <<<"$text" | grep -qx 'lq\{78\}k' ||
    fail "plain: row 1 is not a frame top: $(sed -n 1p <<<"$text")"
  sed -n 25p <<<"$text" | grep -qx 'mq\{78\}j' ||
    fail "plain: row 25 is not a frame bottom: $(sed -n 25p <<<"$text")"
  sed -n 12p <<<"$text" | grep -q '^x  *x c) QVR HST License / Order Info  *x  *x$' ||
    fail "plain: the menu box has no sides: $(sed -n 12p <<<"$text")"
  row_sgr plain 1 | grep -q $'\016lq' ||
    fail "plain: the frame is not drawn from the line-drawing set"
  tm send-keys -t plain Enter
  if wait_for 5 plain_ended; then
    pane_has plain '^EXIT=0$' || fail "plain: $(screen plain | grep '^EXIT='), expected EXIT=0"
    [ "$(history plain | grep -c '^|')" -ge 4 ] ||
      fail "plain: no exit banner (lines beginning with |) left on the screen"$'\n'"$(history plain)"
  else
    fail "plain: the installer did not end"
  fi
else
  fail "plain: no title screen"$'\n'"$(screen plain)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures terminal check(s) failed"
  exit 1
fi
echo "terminal checks passed"
