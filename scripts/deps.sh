#!/usr/bin/env bash
# Installs the Debian packages Kalvora needs, when missing.
# Installing runs apt-get as root, or through sudo for another user.
#   deps.sh programs   what building and running the five programs needs
#                      (./run.sh): compiler, Qt, SQLCipher, keyring, curl,
#                      the fonts (Liberation, whose letters are as wide as
#                      the Windows fonts the windows are laid out for)
#   deps.sh            the above and what the tests need (./test.sh): GoogleTest,
#                      the FTP server of the upload tests, Java and the HTML
#                      checker from npm, Xvfb for the timing tool, lld (the
#                      faster linker of the many test programs)
#   deps.sh sanitize   the above and what the sanitizer build and the fuzz
#                      targets need (clang, its runtimes, llvm-symbolizer)
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6printsupport6 libsqlcipher-dev sqlcipher
      fonts-dejavu-core fonts-liberation qt6-translations-l10n
      qtkeychain-qt6-dev gnome-keyring dbus-bin
      libcurl4-openssl-dev libssl-dev)
tests=1
[ "${1:-}" = programs ] && tests=0
if [ $tests = 1 ]; then
  pkgs+=(libgtest-dev libgmock-dev default-jre-headless python3-pyftpdlib xvfb lld)
  # npm for the HTML checker: Debian's, unless a Node.js installation brings its own.
  command -v npm >/dev/null 2>&1 || pkgs+=(npm)
fi
if [ "${1:-}" = sanitize ]; then
  pkgs+=(clang libclang-rt-14-dev llvm)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
# The HTML checker of Webkurier's tests (the Nu Html Checker, run with
# Debian's Java) comes from npm, once.
vnu_missing=0
if [ $tests = 1 ] && ! [ -f "$(npm root -g 2>/dev/null)/vnu-jar/build/dist/vnu.jar" ]; then
  vnu_missing=1
fi
[ ${#missing[@]} -gt 0 ] || [ $vnu_missing = 1 ] || exit 0

# Both installs need root: as root, or through sudo when this user may use
# it (without a password, or after asking for it on a terminal). Otherwise
# the script names every command still to run, for root, and stops.
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 \
     || ! { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    cmds=()
    [ ${#missing[@]} -gt 0 ] && echo "Missing Debian packages: ${missing[*]}" >&2 \
      && cmds+=("apt-get install ${missing[*]}")
    [ $vnu_missing = 1 ] && echo "Missing the HTML checker vnu-jar (npm)" >&2 \
      && cmds+=("npm install -g --no-fund --no-audit vnu-jar")
    echo "They are installed as root, and sudo is not available to this user." >&2
    joined=$(printf ' && %s' "${cmds[@]}")
    echo "Install them as root:  su -c '${joined# && }'" >&2
    echo "or run this command again as root." >&2
    exit 1
  fi
  SUDO=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # Another apt run (a second checkout being set up) holds the lock: wait for it.
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
if [ $vnu_missing = 1 ]; then
  echo "Installing the HTML checker vnu-jar (npm)"
  "${SUDO[@]}" npm install -g --no-fund --no-audit vnu-jar
fi
