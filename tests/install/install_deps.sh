#!/usr/bin/env bash
# scripts/install-deps.sh on a machine that lacks packages says what it does in a line per step:
# how many packages of the list are missing, how many go in with what they need, the download and
# about how long; apt's own output goes to a log. Here dpkg-query, apt-get and id are stand-ins on
# PATH that report every package missing and record what they were asked; nothing is installed.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
begin_work
fake=$WORK/bin
mkdir -p "$fake"
cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$fake/id" <<'FAKE'
#!/bin/sh
echo 0
FAKE
# 90 packages go in, 3 of them to fetch (3 MB in all); every call is logged.
cat >"$fake/apt-get" <<'FAKE'
#!/bin/bash
echo "$*" >>"$APT_CALLS"
case " $* " in
*" -s "*) for i in $(seq 90); do echo "Inst package$i (1.0 Debian:12/stable [amd64])"; done ;;
*" --print-uris "*) for i in 1 2 3; do echo "'http://deb.example/p$i.deb' p${i}_1.0_amd64.deb 1048576 SHA256:00"; done ;;
*) echo "apt's own line" ;;
esac
FAKE
chmod +x "$fake"/*
export APT_CALLS=$WORK/apt-calls TMPDIR=$WORK
out=$(PATH=$fake:$PATH "$SOURCE_DIR/scripts/install-deps.sh" 2>&1) || fail "install-deps.sh failed: $out"
echo "$out"
listed=$(grep -cvE '^[[:space:]]*(#|$)|[[:space:]]test$' "$SOURCE_DIR/scripts/debian-packages.txt")
grep -q "^==> checking the Debian packages that building and running need" <<<"$out" ||
    problem "no line for the check"
grep -q "^==> updating the package lists" <<<"$out" || problem "no line for apt-get update"
grep -qx "==> installing $listed missing packages, 90 with what they need (3 MB to download; about 3 minutes)" <<<"$out" ||
    problem "the install line does not tell the $listed packages, the 90 in all, the 3 MB and the time"
grep -q "^==> installed 90 packages (apt's output: $WORK/" <<<"$out" || problem "no line for the end"
grep -q "apt's own line" <<<"$out" && problem "apt's own lines are shown"
grep -Eq "^install -y -q --no-install-recommends" "$APT_CALLS" || problem "apt-get install was not run"
finish
