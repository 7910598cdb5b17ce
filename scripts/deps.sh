#!/usr/bin/env bash
# Installs what building, testing and playing need, on Debian. Does nothing
# when every package is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev rapidjson-dev libstb-dev
  libmp3lame-dev libfreetype-dev fonts-dejavu-core fontconfig
  libcli11-dev libxxhash-dev libspng-dev libimgui-dev
  libtinyobjloader-dev libtinygltf-dev nlohmann-json3-dev
  xvfb xauth x11-utils libgl1-mesa-dri
  ffmpeg
  help2man dpkg-dev patchelf xdotool
  python3 python3-jsonschema
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
