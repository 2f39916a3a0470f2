# Shared helpers of the project's scripts: packages, ODBC driver, build, private MariaDB server.
# Sourced, not run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BREVIX_BUILD_DIR:-$ROOT/build}
BIN_DIR=$BUILD_DIR/bin

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-odbc qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libgl-dev libsodium-dev libgtest-dev libbenchmark-dev
  mariadb-server mariadb-client odbc-mariadb unixodbc unixodbc-dev
  fonts-liberation famfamfam-flag-png tango-icon-theme gnome-calculator xdg-utils poppler-utils zip unzip
)

say() { printf '== %s\n' "$*"; }

# The listed packages that are not installed, one a line.
missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Says plainly why the missing packages could not be installed and how to install them.
cannot_install() {
  local why=$1
  shift
  printf 'Brevix cannot install the Debian packages it needs: %s.\n' "$why" >&2
  printf 'Install them as root, then run this command again:\n  apt-get install %s\n' "$*" >&2
}

# Installs the missing packages with apt-get (through sudo when not root); apt-get runs only
# when something is missing.
install_packages() {
  local missing=()
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]})) || return 0
  say "installing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      cannot_install "this needs root, and sudo is not installed" "${missing[@]}"
      return 1
    fi
    sudo=(sudo)
  fi
  if ! "${sudo[@]}" apt-get update -qq ||
     ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
         "${missing[@]}" >/dev/null; then
    cannot_install "apt-get failed (its message is above; another program may be holding its lock)" "${missing[@]}"
    return 1
  fi
  mapfile -t missing < <(missing_packages)
  if ((${#missing[@]})); then
    cannot_install "after apt-get these names are still not installed packages" "${missing[@]}"
    return 1
  fi
}

# The program names its driver "MySQL ODBC 3.51 Driver": register the MariaDB driver under that name.
register_odbc_driver() {
  if ! odbcinst -q -d -n "MySQL ODBC 3.51 Driver" >/dev/null 2>&1; then
    say "registering the MariaDB ODBC driver as \"MySQL ODBC 3.51 Driver\""
    local lib; lib=$(find /usr/lib -name libmaodbc.so 2>/dev/null | head -n 1)
    local tmp; tmp=$(mktemp)
    printf '[MySQL ODBC 3.51 Driver]\nDescription=MariaDB Connector/ODBC\nDriver=%s\nThreading=0\n' "$lib" >"$tmp"
    local sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo odbcinst -i -d -f "$tmp" >/dev/null
    rm -f "$tmp"
  fi
}

# build [TARGET...]: builds the named targets, or everything (program, tests, benchmarks).
# Ninja prints what it builds and nothing when everything is up to date.
build() {
  say "building in $BUILD_DIR"
  local cache=$BUILD_DIR/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    say "the build folder was made with another build tool: it is made again with Ninja"
    rm -rf "$cache" "$BUILD_DIR/CMakeFiles"
  fi
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BREVIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$BUILD_DIR" -j "${BREVIX_JOBS:-$(nproc)}" "${targets[@]}"
}

# Whether a program accepts connections on this loopback port.
port_taken() { (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null; }

# A free TCP port on the loopback, from $1 upwards.
free_port() {
  local port=$1
  while port_taken "$port"; do port=$((port + 1)); done
  echo "$port"
}

db_running() { mariadb-admin --no-defaults --socket="$1/mysqld.sock" ping >/dev/null 2>&1; }

# server_port VARDIR DATADIR: sets PORT to the port of the project's server. The port kept in
# VARDIR/port stays while that server runs on it or while it is free; when another program has
# taken it, a free port is chosen and kept instead.
server_port() {
  local var=$1 data=$2 kept=""
  [ -f "$var/port" ] && kept=$(cat "$var/port")
  if [ -n "$kept" ] && { db_running "$data" || ! port_taken "$kept"; }; then
    PORT=$kept
    return 0
  fi
  PORT=$(free_port "${kept:-33306}")
  [ -n "$kept" ] && say "port $kept is taken by another program: the database server moves to port $PORT"
  echo "$PORT" >"$var/port"
}

# The port named by a config.ini (its second field).
config_port() {
  local host port rest
  IFS='|' read -r host port rest <"$1" || true
  echo "$port"
}

# Whether this script wrote that config.ini, which has not been changed since: its checksum is
# the one kept when it was written. A file written before checksums were kept counts as the
# script's when it names the project's own server, base and user.
config_written_here() {
  local ini=$1 sum=$2
  if [ -f "$sum" ]; then
    [ "$(sha256sum <"$ini")" = "$(cat "$sum")" ]
    return
  fi
  local host port base user rest
  IFS='|' read -r host port base user rest <"$ini" || true
  [ "$host" = 127.0.0.1 ] && [ "$base" = brevix ] && [ "$user" = brevix ]
}

# sync_config INI VARDIR WRITER: writes config.ini for the project's server on PORT when it is
# missing, and when the server moved to another port and the file is still the script's; a file
# written from Brevix's connection window is left as it is, with a warning.
sync_config() {
  local ini=$1 var=$2 writer=$3
  if [ -f "$ini" ]; then
    [ "$(config_port "$ini")" = "$PORT" ] && return 0
    if ! config_written_here "$ini" "$var/config.sum"; then
      say "warning: $ini names port $(config_port "$ini") but the project's server listens on $PORT;" \
          "it was changed from Brevix's connection window, so it is left as it is"
      return 0
    fi
    say "$ini follows the database server to port $PORT"
  else
    say "writing $ini"
  fi
  "$writer" "$ini" 127.0.0.1 "$PORT" brevix brevix <"$var/db-password"
  sha256sum <"$ini" >"$var/config.sum"
}

# stop_unused_server DATADIR: stops the project's server once no Brevix is connected to it.
stop_unused_server() {
  local data=$1 connected=1
  db_running "$data" || return 0
  # A program that has just ended may still be listed for a moment.
  for _ in $(seq 1 10); do
    connected=$(db_sql "$data" -N -e "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'brevix'" \
                2>/dev/null || echo 0)
    [ "$connected" = 0 ] && break
    sleep 0.2
  done
  if [ "$connected" = 0 ]; then
    say "stopping the database server"
    db_stop "$data"
  else
    say "the database server keeps running: another Brevix is still connected to it"
  fi
}

# db_start DATADIR PORT: a private server for this project, listening on 127.0.0.1 only.
db_start() {
  local data=$1 port=$2
  local user_opt=(); [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  if [ ! -d "$data/mysql" ]; then
    say "creating the database server's files in $data"
    mkdir -p "$data"
    mariadb-install-db --no-defaults --datadir="$data" "${user_opt[@]}" \
      --auth-root-authentication-method=socket --skip-test-db >"$data.install.log" 2>&1
  fi
  db_running "$data" && return 0
  say "starting the database server on 127.0.0.1:$port"
  mariadbd --no-defaults --datadir="$data" --socket="$data/mysqld.sock" --pid-file="$data/mysqld.pid" \
    --port="$port" --bind-address=127.0.0.1 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci --log-error="$data/mysqld.err" "${user_opt[@]}" \
    >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$data/mysqld.sock" ping >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "the database server did not start; see $data/mysqld.err" >&2
  return 1
}

db_stop() {
  local data=$1
  mariadb-admin --no-defaults --socket="$data/mysqld.sock" shutdown >/dev/null 2>&1 || true
}

# db_sql DATADIR: run SQL from standard input as the server's administrator.
db_sql() {
  mariadb --no-defaults --socket="$1/mysqld.sock" -u root "${@:2}"
}

random_password() {
  # Letters, digits and a few signs that the connection string must quote.
  head -c 18 /dev/urandom | base64 | tr '/+' ';}' | tr -d '=\n'
}
