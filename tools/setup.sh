# Shared set-up of tools/test, tools/run and tools/wine-run (sourced, not run).
# Installs what a fresh machine lacks, builds with CMake, prepares the private Wine prefix.

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$TOP/build}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$TOP/$BUILD_DIR ;; esac
WINE_ROOT=$BUILD_DIR/wine
export WINEPREFIX=$WINE_ROOT/prefix
WINE_HOME=$WINE_ROOT/home

PACKAGES="g++-mingw-w64-x86-64-posix wine64 wine xvfb x11-utils fonts-ipafont-gothic fonts-ipafont-mincho
  libstb-dev googletest cmake libgl1-mesa-dri imagemagick xdotool vorbis-tools locales python3 strace"

log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# The 64-bit Wine loader: Debian keeps it out of PATH when the 32-bit half is not installed.
wine_loader() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
  elif command -v wine64 >/dev/null 2>&1; then command -v wine64
  else command -v wine; fi
}
wineserver_bin() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64
  elif [ -x /usr/lib/wine/wineserver ]; then echo /usr/lib/wine/wineserver
  else command -v wineserver; fi
}

ensure_packages() {
  local missing=() p
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Wine runs under the Japanese UTF-8 locale: it gives the ANSI code page 932 and lets Wine name
# files with Japanese characters (stage and picture names) on the Linux side.
ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  log "generating the ja_JP.UTF-8 locale"
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8 >&2 || log "could not generate ja_JP.UTF-8"
}

# Builds the targets named (every target without a name) into BUILD_DIR, configured first.
build_project() {
  local jobs targets=()
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$TOP" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DTARVIX_WINE_RUN="$TOP/tools/wine-run" >&2
  fi
  cmake --build "$BUILD_DIR" -j "$jobs" "${targets[@]}" >&2
}

# Starts Xvfb on the first free display of FIRST..LAST: sets STARTED_DISPLAY and STARTED_XVFB_PID.
start_xvfb() {
  local n i pid
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then STARTED_DISPLAY=":$n"; STARTED_XVFB_PID=$pid; return 0; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
  done
  return 1
}
# Starts Xvfb on a free display when none is set; XVFB_PID tells whether we own one.
XVFB_PID=
start_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  start_xvfb 90 190 || { log "could not start Xvfb"; return 1; }
  XVFB_PID=$STARTED_XVFB_PID
  export DISPLAY=$STARTED_DISPLAY
}
stop_display() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=; fi
}

# Without a display of the caller's: the prefix's own Xvfb, shared by every program of the prefix
# that runs without one (Wine's desktop process lives on the display of the program that started
# it, so programs running side by side, e.g. under ctest -j, need the same one). The first starts
# it, the last one out stops it; a shared lock on file descriptor 8, held while the program runs
# (and dropped by the kernel however the holder ends), counts them. Sets DISPLAY.
use_prefix_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  # The start lock (fd 9) is held only while the screen is looked at or started; the count lock
  # (fd 8) is held shared by every program using the screen, so they run side by side.
  exec 9>"$WINE_ROOT/display.start.lock"
  flock -x 9
  local display pid
  { read -r display pid < "$WINE_ROOT/display"; } 2>/dev/null || true
  if [ -z "${pid:-}" ] || ! kill -0 "$pid" 2>/dev/null || [ ! -e "/tmp/.X11-unix/X${display#:}" ]; then
    # Started from a subshell that ends at once, Xvfb is no child of this program's: ctest ending
    # this one at its time limit leaves it to the others. Xvfb must not hold the start lock.
    ( start_xvfb 90 190 && printf '%s %s\n' "$STARTED_DISPLAY" "$STARTED_XVFB_PID" > "$WINE_ROOT/display" ) 9>&- ||
      { log "could not start Xvfb"; exec 9>&-; return 1; }
    read -r display pid < "$WINE_ROOT/display"
  fi
  export DISPLAY=$display
  exec 8>"$WINE_ROOT/display.lock"
  flock -s 8
  exec 9>&-
  PREFIX_DISPLAY=1
}
# Stops the prefix's Xvfb when no other program uses it.
PREFIX_DISPLAY=
leave_prefix_display() {
  if [ -z "$PREFIX_DISPLAY" ]; then return 0; fi
  PREFIX_DISPLAY=
  exec 9>"$WINE_ROOT/display.start.lock"
  flock -x 9
  if flock -x -n 8; then
    local display pid
    { read -r display pid < "$WINE_ROOT/display"; } 2>/dev/null || true
    if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -f "$WINE_ROOT/display"
  fi
  exec 8>&- 9>&-
}

# A second screen for the tests that take the input lock: they read their windows' pictures
# from the screen and hold the focus, so windows of the tests running beside them (on the first
# screen) never cover theirs. They run in a Wine server of their own as well (make_lock_prefix):
# the desktop, the focus and the cursor clipping of one Wine server are shared by all its
# programs, and a program on one screen that uses the desktop's windows of the other's meets X
# errors that end it.
LOCK_XVFB_PID=
start_lock_display() {
  if start_xvfb 191 250; then
    LOCK_XVFB_PID=$STARTED_XVFB_PID
    export TARVIX_LOCK_DISPLAY=$STARTED_DISPLAY
  else
    log "could not start a second Xvfb; the locked tests share the first screen"
  fi
}
# The locked tests' copy of the prefix, for a Wine server of their own: hard links (no room
# taken) but for the registry files, which Wine writes in place. Made afresh for each run; sets
# TARVIX_LOCK_PREFIX, which tools/wine-run takes for a locked test.
LOCK_PREFIX=$WINE_ROOT/prefix-locked
make_lock_prefix() {
  rm -rf "$LOCK_PREFIX"
  cp -al "$WINEPREFIX" "$LOCK_PREFIX" || return 1
  local reg
  for reg in "$WINEPREFIX"/*.reg; do cp --remove-destination "$reg" "$LOCK_PREFIX/" || return 1; done
  export TARVIX_LOCK_PREFIX=$LOCK_PREFIX
}
remove_lock_prefix() {
  if [ -n "${TARVIX_LOCK_PREFIX:-}" ]; then rm -rf "$TARVIX_LOCK_PREFIX"; unset TARVIX_LOCK_PREFIX; fi
}
stop_lock_display() {
  if [ -n "$LOCK_XVFB_PID" ]; then kill "$LOCK_XVFB_PID" 2>/dev/null; wait "$LOCK_XVFB_PID" 2>/dev/null; LOCK_XVFB_PID=; fi
}

# Wine sees this environment only; the rest of the tools keep the caller's locale.
wine_env() {
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
}

# The set-up of the prefix, versioned: a change here recreates the prefix.
PREFIX_STAMP_TEXT="tarvix-prefix-5"

prefix_setup() {
  local loader=$1
  mkdir -p "$WINE_HOME"
  printf 'pcm.!default { type null }\n' > "$WINE_HOME/.asoundrc"
  HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$loader" wineboot -i >/dev/null 2>&1 || return 1
  # The Japanese faces the programs ask for are served by the IPA fonts from Debian.
  local reg=$WINE_ROOT/fonts.reg
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ ゴシック"="IPAGothic"\r\n"MS Gothic"="IPAGothic"\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS PGothic"="IPAPGothic"\r\n"MS UI Gothic"="IPAPGothic"\r\n'
    printf '"ＭＳ 明朝"="IPAMincho"\r\n"MS Mincho"="IPAMincho"\r\n'
    printf '"ＭＳ Ｐ明朝"="IPAPMincho"\r\n"MS PMincho"="IPAPMincho"\r\n'
    # The other Japanese faces of the game's font table, by their kind (faces not named here
    # fall back to IPAGothic).
    printf '"メイリオ"="IPAPGothic"\r\n"Meiryo"="IPAPGothic"\r\n'
    printf '"HGPｺﾞｼｯｸE"="IPAPGothic"\r\n"HGPｺﾞｼｯｸM"="IPAPGothic"\r\n"HGP創英角ｺﾞｼｯｸUB"="IPAPGothic"\r\n'
    printf '"HGP創英角ﾎﾟｯﾌﾟ体"="IPAPGothic"\r\n"HGP創英ﾌﾟﾚｾﾞﾝｽEB"="IPAPMincho"\r\n'
    local face
    for face in HG明朝B HGS明朝B HG明朝E HGS明朝E HG行書体 HGS行書体 HG教科書体 HGS教科書体 HG正楷書体-PRO \
        HG創英ﾌﾟﾚｾﾞﾝｽEB HGS創英ﾌﾟﾚｾﾞﾝｽEB; do
      printf '"%s"="IPAMincho"\r\n' "$face"
    done
    for face in HGP明朝B HGP明朝E HGP行書体 HGP教科書体; do printf '"%s"="IPAPMincho"\r\n' "$face"; done
  } | iconv -f UTF-8 -t UTF-16 > "$reg"
  HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$loader" regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1 || true
  # A program that crashes ends at once: no debugger is started for it. Wine's own (winedbg) would
  # show its crash dialog on the screen and wait there for a click that no one gives, holding a
  # test until its time limit. Wine's line in the program's output ("wine: Unhandled page fault
  # ... at address ...") tells where it crashed.
  HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /d '' /f >/dev/null 2>&1 || return 1
  "$(wineserver_bin)" -w 2>/dev/null || true
}
winepath_of() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's#/#\\#g')"; }

# Creates the prefix once; parallel callers wait on a lock instead of racing.
ensure_prefix() {
  wine_env
  mkdir -p "$WINE_ROOT"
  local loader
  loader=$(wine_loader)
  (
    flock 9
    if [ "$(cat "$WINE_ROOT/prefix.stamp" 2>/dev/null)" != "$PREFIX_STAMP_TEXT" ]; then
      rm -rf "$WINEPREFIX"
      log "preparing the Wine prefix in $WINEPREFIX"
      prefix_setup "$loader" || { log "wineboot failed"; exit 1; }
      printf '%s' "$PREFIX_STAMP_TEXT" > "$WINE_ROOT/prefix.stamp"
    fi
  ) 9>"$WINE_ROOT/prefix.lock"
}

# Starts the prefix's wine server for the whole run and lets its services and desktop come up
# before programs start in parallel (many first starts at once can leave one hanging at exit).
# The desktop process comes up on this display: started by the first program that shows a
# window, it would live on that program's screen, and the programs on the other screen would meet
# X errors over the desktop's window.
start_wine_server() {
  wine_env
  "$(wineserver_bin)" -p 2>/dev/null || true
  HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 timeout 120 "$(wine_loader)" cmd.exe /c exit 0 >/dev/null 2>&1 || true
  ( HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$(wine_loader)" explorer.exe /desktop >/dev/null 2>&1 & )
  local i dir program
  for i in $(seq 1 60); do
    for dir in /proc/[0-9]*; do
      program=
      { IFS= read -r -d '' program < "$dir/cmdline"; } 2>/dev/null || true
      if [ "$program" = 'C:\windows\system32\explorer.exe' ] &&
        grep -qzxF "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null; then
        return 0
      fi
    done
    sleep 0.5
  done
  log "the Wine desktop did not come up"
}
# Whether Wine hands its top-level windows to a window manager: on a desktop it should. On an
# Xvfb of our own there is none, and Wine would wait two seconds for one at every show of such a
# window (a dialog opened and closed costs four); unmanaged, the windows show at once.
set_window_management() {
  HOME=$WINE_HOME LC_ALL=ja_JP.UTF-8 "$(wine_loader)" reg add 'HKCU\Software\Wine\X11 Driver' \
    /v Managed /d "$1" /f >/dev/null 2>&1 || true
}
stop_wine_server() {
  "$(wineserver_bin)" -k 2>/dev/null || true
}

# Ends a process and every process below it, the way ctest ends a test at its timeout: stopped
# first so it starts no more, then its children, then itself. Windows programs another Wine
# program started are not below it on the Linux side: the test programs end those themselves
# (their job object).
kill_tree() {
  local pid=$1 child
  kill -STOP "$pid" 2>/dev/null || return 0
  for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do kill_tree "$child"; done
  kill -KILL "$pid" 2>/dev/null || true
}

# The Windows programs running in this build's prefix, one "pid command line" a line, without
# Wine's own. Other builds' prefixes on the machine are not looked at.
prefix_programs() {
  local dir program line
  for dir in /proc/[0-9]*; do
    program=
    { IFS= read -r -d '' program < "$dir/cmdline"; } 2>/dev/null || true
    # Wine's own programs run from C:\windows or by their bare name (start.exe).
    case "$program" in
      [Cc]:\\[Ww][Ii][Nn][Dd][Oo][Ww][Ss]\\*) continue ;;
      *[/\\]*.[Ee][Xx][Ee]) ;;
      *) continue ;;
    esac
    if ! grep -qzxF "WINEPREFIX=$WINEPREFIX" "$dir/environ" 2>/dev/null; then continue; fi
    line=$({ tr '\0' ' ' < "$dir/cmdline"; } 2>/dev/null)
    printf '%s %s\n' "${dir#/proc/}" "$(printf '%s' "$line" | sed 's/ *$//')"
  done
}

# Fails with the list when a Windows program of the run is still running after `seconds` (a
# program a test started ends with its test; what is left holds files, mutexes and windows that
# the next run's tests would trip over).
check_no_programs_left() {
  local seconds=${1:-5} left i
  for i in $(seq 0 "$seconds"); do
    left=$(prefix_programs)
    if [ -z "$left" ]; then return 0; fi
    if [ "$i" -lt "$seconds" ]; then sleep 1; fi
  done
  log "programs of the run are still running:"
  printf '%s\n' "$left" | sed 's/^/  /' >&2
  return 1
}
