# Installs the Debian packages the build, the game and the tests need, when
# any is missing. Sourced by play.sh and test.sh.
zarv_packages=(
  build-essential cmake pkg-config clang clang-format
  libgtest-dev
  libglut-dev libgl-dev libx11-dev libopenal-dev zlib1g-dev console-data
  tmux xvfb xdotool x11-apps x11-utils xterm procps
)

zarv_install_deps() {
  local missing=()
  local p
  for p in "${zarv_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
