#!/usr/bin/env bash
# Installs the Debian packages of scripts/debian-packages.txt that are missing: those needed to
# build and run the program, and with --test those that the tests need as well. Without dpkg and
# apt (another distribution), or with --check, nothing is installed: the tools and the Qt that
# building (and testing) needs are looked for instead, and whatever is missing is named.
# Without root and without sudo the apt-get command is printed for the user to run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=$here/debian-packages.txt

usage() { echo "Usage: $0 [--test] [--check]"; }
tests=no check=no
for arg in "$@"; do
  case $arg in
    --test) tests=yes ;;
    --check) check=yes ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

# The package names of the list: the bare ones, and with --test those marked "test" too.
wanted_packages() {
  awk -v tests="$tests" -v list="$list" '
    /^[ \t]*(#|$)/ { next }
    NF > 2 || (NF == 2 && $2 != "test") { printf "%s:%d: not \"NAME\" or \"NAME test\": %s\n", list, NR, $0 > "/dev/stderr"; bad = 1; next }
    NF == 1 || tests == "yes" { print $1 }
    END { exit bad }' "$list"
}

version_at_least() { # VERSION MINIMUM
  [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -n1)" = "$2" ]
}

# Qt's version and header folder, from whichever of its query tools is on PATH.
qt_query() {
  local tool
  for tool in qtpaths6 qtpaths qmake6 qmake-qt6 qmake; do
    command -v "$tool" >/dev/null || continue
    case $tool in
      qtpaths*) "$tool" --qt-query "$1" 2>/dev/null && return 0 ;;
      *) "$tool" -query "$1" 2>/dev/null && return 0 ;;
    esac
  done
  return 1
}

# Looks for what the build (and with --test the tests) runs, by command name; prints what is
# missing and fails when something that building needs is not there.
check_tools() {
  local missing=() missing_tests=() tool version headers
  if command -v cmake >/dev/null; then
    version=$(cmake --version | awk 'NR == 1 { print $3 }')
    version_at_least "$version" 3.25 || missing+=("cmake >= 3.25 (found $version)")
  else
    missing+=(cmake)
  fi
  command -v ninja >/dev/null || missing+=("ninja")
  command -v c++ >/dev/null || command -v g++ >/dev/null || command -v clang++ >/dev/null ||
    missing+=("a C++20 compiler (g++ >= 11 or clang++ >= 14)")
  if version=$(qt_query QT_VERSION); then
    version_at_least "$version" 6.4 || missing+=("Qt >= 6.4 (found $version)")
    headers=$(qt_query QT_INSTALL_HEADERS || true)
    [ -f "$headers/QtWidgets/QWidget" ] || missing+=("Qt 6 development files (QtWidgets headers)")
    [ -x "$(qt_query QT_HOST_LIBEXECS || true)/moc" ] || missing+=("Qt 6 build tools (moc)")
  else
    missing+=("Qt >= 6.4 with its development files (qtpaths6 or qmake6 on PATH)")
  fi
  if [ "$tests" = yes ]; then
    [ -n "${headers:-}" ] && ! compgen -G "$headers/QtGui/*/QtGui/qpa/qplatformdrag.h" >/dev/null &&
      missing+=("Qt 6 private headers (QtGui/<version>/QtGui/qpa)")
    for tool in Xvfb xdotool convert import compare identify clang-format desktop-file-validate \
      appstreamcli update-mime-database xdg-mime gio rsvg-convert groff; do
      command -v "$tool" >/dev/null || missing_tests+=("$tool")
    done
  fi
  if [ ${#missing_tests[@]} -gt 0 ]; then
    echo "Not found, the tests that use them are skipped: ${missing_tests[*]}" >&2
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing to build Vireon:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    return 1
  fi
}

wanted=$(wanted_packages)
if [ "$check" = yes ] || ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  check_tools
  exit
fi

step() { echo "==> $*"; }
what="building and running"
[ "$tests" = yes ] && what="building and the tests"
step "checking the Debian packages that $what need (scripts/debian-packages.txt)"
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  step "all $(wc -w <<<"$wanted") are installed"
  exit 0
fi

command="apt-get update -q && apt-get install -y -q --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root:" >&2
  echo "  $command" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# apt's own lines go to a log, shown when it fails.
log=$(mktemp "${TMPDIR:-/tmp}/vireon-apt.XXXXXX.log")
apt_quietly() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "apt-get $1 failed; its whole output is in $log" >&2
    exit 1
  }
}
step "updating the package lists (apt-get update, about a minute)"
apt_quietly update -q
# What apt will put in place: the missing packages with what they need, and what it fetches.
count=$(apt-get install -s -q --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
megabytes=$(apt-get install --print-uris -qq --no-install-recommends "${missing[@]}" 2>/dev/null |
  awk '/^\047/ { bytes += $3 } END { printf "%d", bytes / 1048576 }')
# About a second a package to fetch, unpack and set up, and a minute more for the triggers.
minutes=$(( (count + 59) / 60 + 1 ))
step "installing ${#missing[@]} missing packages, $count with what they need ($megabytes MB to download; about $minutes minutes)"
apt_quietly install -y -q --no-install-recommends "${missing[@]}"
step "installed $count packages (apt's output: $log)"
