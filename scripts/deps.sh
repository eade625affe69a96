#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# "deps.sh sanitize" adds what the sanitizer build and the fuzz targets need
# (clang, its sanitizer and libFuzzer runtimes, llvm-symbolizer for reports).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6printsupport6 libsqlcipher-dev
      libgtest-dev libgmock-dev fonts-dejavu-core qt6-translations-l10n)
if [ "${1:-}" = sanitize ]; then
  pkgs+=(clang libclang-rt-14-dev llvm)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
