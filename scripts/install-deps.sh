#!/bin/sh
# Installs the Debian packages the build and the tests need, if missing,
# saying at each step what it does: apt-get runs quietly and, on a fresh
# machine, for minutes.
#   cmake ninja-build g++ make   the build
#   libgtest-dev                 the tests
#   zlib1g-dev                   compressed waveforms
#   verilator                    the FST writer's sources (fstapi)
#   gtkwave                      the tests' waveform converters
#   clang libclang-rt-dev        the fuzz target (libFuzzer, sanitizer runtimes)
set -eu

packages="cmake ninja-build g++ make libgtest-dev zlib1g-dev verilator gtkwave clang libclang-rt-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
echo "install-deps: missing packages:$missing"
echo "install-deps: updating the package lists (apt-get update)"
$sudo apt-get update -qq
echo "install-deps: installing$missing (apt-get install, with their dependencies)"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
echo "install-deps: done"
