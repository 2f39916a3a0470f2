# Shared helpers of the project's scripts: packages, ODBC driver, build, private MariaDB server.
# Sourced, not run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BREVIX_BUILD_DIR:-$ROOT/build}
BIN_DIR=$BUILD_DIR/bin

PACKAGES=(
  cmake g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-odbc libqt6charts6-dev libqt6opengl6-dev
  libgl-dev libsodium-dev libgtest-dev libbenchmark-dev
  mariadb-server mariadb-client odbc-mariadb unixodbc unixodbc-dev
  fonts-liberation famfamfam-flag-png tango-icon-theme gnome-calculator xdg-utils poppler-utils
)

say() { printf '== %s\n' "$*"; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    say "installing Debian packages: ${missing[*]}"
    local sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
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

build() {
  say "building in $BUILD_DIR"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BREVIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$BUILD_DIR" -j "${BREVIX_JOBS:-$(nproc)}"
}

# A free TCP port on the loopback, from $1 upwards.
free_port() {
  local port=$1
  while (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port"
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
  if mariadb-admin --no-defaults --socket="$data/mysqld.sock" ping >/dev/null 2>&1; then
    return 0
  fi
  say "starting the database server on 127.0.0.1:$port"
  mariadbd --no-defaults --datadir="$data" --socket="$data/mysqld.sock" --pid-file="$data/mysqld.pid" \
    --port="$port" --bind-address=127.0.0.1 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci --log-error="$data/mysqld.err" "${user_opt[@]}" \
    >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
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
