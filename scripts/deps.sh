# Sourced by run.sh and test.sh: installs the Debian packages the build needs, only those missing.
zelk_packages="cmake ninja-build g++ cmark-gfm librsvg2-bin qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev binutils-mingw-w64-x86-64 libxcb1-dev xvfb"
# What only the tests need: pdftoppm reads printed pages back; openbox is a real window manager
# for the hand-over's activation, and xdotool clicks as a user does; GDAL's ogrinfo reads exports back.
zelk_test_packages="poppler-utils openbox xdotool gdal-bin"

zelk_install_missing() {
  local missing=()
  for pkg in $zelk_packages "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zelk_jobs() { nproc 2>/dev/null || echo 2; }

# Only scripts/fuzz.sh installs these: clang and its runtime with libFuzzer and the sanitizers.
zelk_fuzz_packages="clang libclang-rt-14-dev"

# Only scripts/package.sh installs these: dpkg-shlibdeps and the build flags, the AppStream and
# Debian package checkers.
zelk_package_packages="dpkg-dev appstream lintian"
