#!/usr/bin/env bash
# Installs everything the project needs on Debian 12 and configures + builds it.
# Idempotent: safe to run again. Needs root (or sudo) for the package step.
#   scripts/setup.sh            install packages, configure and build the default preset
#   scripts/setup.sh --deps     install packages only
#   scripts/setup.sh --preset P configure and build preset P (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET=default
DEPS_ONLY=0
while [ $# -gt 0 ]; do
  case "$1" in
    --deps) DEPS_ONLY=1 ;;
    --preset) PRESET="$2"; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libsdl2-dev libsdl2-image-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  nvidia-cg-dev libcg libcggl
  libunrar-dev rar
  libopenal-dev
  libfcl-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  x11-xkb-utils libxtst-dev
  libfreetype-dev fonts-dejavu-core libpng-dev
  libassimp-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

ensure_non_free() {
  # The Cg runtime, UnRAR library and rar live in Debian's non-free component.
  if grep -rqsE '^(Components:.*non-free( |$)|deb .* non-free( |$))' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  $SUDO tee /etc/apt/sources.list.d/mox-non-free.sources >/dev/null <<SRC
Types: deb
URIs: http://deb.debian.org/debian
Suites: ${suite} ${suite}-updates
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
}

install_packages() {
  local missing
  missing="$(missing_packages)"
  [ -z "$missing" ] && return 0
  ensure_non_free
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
}

install_packages
[ "$DEPS_ONLY" = 1 ] && exit 0

cmake --preset "$PRESET"
cmake --build --preset "$PRESET"
