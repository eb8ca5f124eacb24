#!/usr/bin/env bash
# Installs the Debian 12 packages Tessaroll builds, runs and tests with.
# With --list it prints them, one a line, and installs nothing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-translations-l10n libleptonica-dev libsane-dev sane-utils
  libgtest-dev libgmock-dev poppler-utils qpdf
  libbenchmark-dev unpaper libtiff-tools libtiff-dev
  clang libclang-rt-dev clang-format
  fonts-noto-cjk xvfb xauth
)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
