#!/usr/bin/env bash
# Installs the Debian packages Lumora needs to build, test and run (only the missing ones).
set -euo pipefail
pkgs=(cmake g++ make pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
      qt6-image-formats-plugins libtiff-dev libfftw3-dev libgl-dev xvfb xauth iproute2 util-linux python3
      fonts-ipafont-gothic)
[ "${LUMORA_BENCH:-0}" = 1 ] && pkgs+=(libbenchmark-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
