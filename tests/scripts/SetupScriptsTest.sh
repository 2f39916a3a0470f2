#!/usr/bin/env bash
# The setup scripts' functions, run against stand-ins for dpkg-query, apt-get, id and sudo, and
# against ports taken or free on the loopback.
source "$(cd "$(dirname "$0")/../.." && pwd)/scripts/lib.sh"
set +e  # the checks look at each failure themselves

failures=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok - $name"; else echo "FAILED - $name"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" "$1"; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# ---- Packages

STUBS=$WORK/bin
mkdir -p "$STUBS"
for tool in grep env cat rm; do ln -s "$(command -v "$tool")" "$STUBS/$tool"; done
cat >"$STUBS/dpkg-query" <<'STUB'
#!/bin/bash
name=${!#}
if grep -qx -- "$name" "$FAKE/installed" 2>/dev/null; then echo -n 'install ok installed'; else echo -n 'unknown ok not-installed'; fi
STUB
cat >"$STUBS/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$FAKE/apt.log"
case $(cat "$FAKE/apt.mode") in
  locked) echo "E: Could not get lock /var/lib/dpkg/lock-frontend" >&2; exit 100 ;;
  provides) exit 0 ;;  # the name is only provided by another package
esac
if [ "$1" = install ]; then for a in "$@"; do case $a in install|-*) ;; *) echo "$a" >>"$FAKE/installed" ;; esac; done; fi
STUB
cat >"$STUBS/id" <<'STUB'
#!/bin/bash
echo "$FAKE_UID"
STUB
chmod +x "$STUBS"/*

# install_with MODE UID INSTALLED...: runs install_packages for the packages pkg-a and pkg-b.
install_with() {
  export FAKE=$WORK/fake FAKE_UID=$2
  rm -rf "$FAKE" && mkdir -p "$FAKE"
  echo "$1" >"$FAKE/apt.mode"
  shift 2
  printf '%s\n' "$@" >"$FAKE/installed"
  local PACKAGES=(pkg-a pkg-b)
  PATH=$STUBS install_packages >"$WORK/out" 2>&1
}

install_with ok 0 pkg-a pkg-b
check "nothing missing: apt-get is not run" test ! -e "$FAKE/apt.log"

install_with ok 0 pkg-a
status=$?
check "a missing package is installed" test "$status" = 0
check "apt-get installs only the missing name" contains "$FAKE/apt.log" "install -y -qq --no-install-recommends pkg-b"

install_with ok 1000 pkg-a
status=$?
check "not root without sudo: refused" test "$status" != 0
check "not root without sudo: no apt-get" test ! -e "$FAKE/apt.log"
check "not root without sudo: says why" contains "$WORK/out" "this needs root, and sudo is not installed"
check "not root without sudo: says what to install" contains "$WORK/out" "apt-get install pkg-b"

install_with locked 0 pkg-a
status=$?
check "apt-get locked: refused" test "$status" != 0
check "apt-get locked: its own message is shown" contains "$WORK/out" "Could not get lock"
check "apt-get locked: says what to install" contains "$WORK/out" "apt-get install pkg-b"

install_with provides 0 pkg-a
status=$?
check "a name only provided by another package: refused" test "$status" != 0
check "a name only provided by another package: named" contains "$WORK/out" "still not installed packages"

# The real list, on the machine that runs the tests (scripts/test has installed it): every name
# is a package of its own, so that apt-get does not run every time.
mapfile -t missing < <(missing_packages)
check "every listed package is installed under its own name (missing: ${missing[*]})" test ${#missing[@]} = 0

# ---- The server's port

VARDIR=$WORK/var
DATADIR=$VARDIR/mysql
mkdir -p "$VARDIR"
# The tests' server, whose connection file is the first argument: another program listens there.
taken=$(sed -n 's/^port=//p' "${1:?the connection file of the test server}")

echo "$taken" >"$VARDIR/port"
server_port "$VARDIR" "$DATADIR" >"$WORK/out"
check "a kept port taken by another program is left" test "$PORT" != "$taken"
check "the new port is kept" test "$(cat "$VARDIR/port")" = "$PORT"
check "the new port is free" bash -c "! (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null"
check "the move is said" contains "$WORK/out" "port $taken is taken by another program"

free=$(free_port 40000)
echo "$free" >"$VARDIR/port"
server_port "$VARDIR" "$DATADIR" >"$WORK/out"
check "a free kept port is kept" test "$PORT" = "$free"

echo "$taken" >"$VARDIR/port"
db_running() { true; }  # the project's own server runs on its kept port
server_port "$VARDIR" "$DATADIR" >"$WORK/out"
check "the running server keeps its port" test "$PORT" = "$taken"
unset -f db_running

rm -f "$VARDIR/port"
server_port "$VARDIR" "$DATADIR" >"$WORK/out"
check "a first port is chosen and kept" test "$(cat "$VARDIR/port")" = "$PORT"

# ---- config.ini in step with the port

WRITER=$WORK/write-config
cat >"$WRITER" <<'STUB'
#!/bin/bash
printf '%s|%s|%s|%s|$sb1$secret|\r\n' "$2" "$3" "$4" "$5" >"$1"
echo "$1" >>"${1%/*}/writes"
STUB
chmod +x "$WRITER"
echo password >"$VARDIR/db-password"
INI=$WORK/bin-dir/config.ini
mkdir -p "${INI%/*}"
rm -f "$VARDIR/config.sum"

PORT=33310
sync_config "$INI" "$VARDIR" "$WRITER" >"$WORK/out"
check "a missing config.ini is written" test "$(config_port "$INI")" = 33310
sync_config "$INI" "$VARDIR" "$WRITER" >"$WORK/out"
check "run again, config.ini is left as it is" test "$(wc -l <"${INI%/*}/writes")" = 1

PORT=33311
sync_config "$INI" "$VARDIR" "$WRITER" >"$WORK/out"
check "the script's config.ini follows the server's new port" test "$(config_port "$INI")" = 33311

printf '192.168.1.5|3306|brevix|brevix|$sb1$other|\r\n' >"$INI"
PORT=33312
sync_config "$INI" "$VARDIR" "$WRITER" >"$WORK/out"
check "a config.ini written from the connection window is kept" test "$(config_port "$INI")" = 3306
check "... with a warning" contains "$WORK/out" "left as it is"

rm -f "$VARDIR/config.sum"
printf '127.0.0.1|33306|brevix|brevix|$sb1$older|\r\n' >"$INI"
sync_config "$INI" "$VARDIR" "$WRITER" >"$WORK/out"
check "an older script's config.ini follows the server too" test "$(config_port "$INI")" = 33312

# ---- Stopping the server when Brevix ends

sleep() { :; }
db_running() { true; }
db_stop() { echo stopped >>"$WORK/stops"; }
db_sql() { echo "$CONNECTED"; }
CONNECTED=0 stop_unused_server "$DATADIR" >"$WORK/out"
check "no Brevix connected: the server stops" test "$(cat "$WORK/stops" 2>/dev/null)" = stopped
rm -f "$WORK/stops"
CONNECTED=1 stop_unused_server "$DATADIR" >"$WORK/out"
check "another Brevix connected: the server keeps running" test ! -e "$WORK/stops"

echo "$failures failure(s)"
[ "$failures" = 0 ]
