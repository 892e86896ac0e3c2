#!/usr/bin/env bash
# Builds the Debian package zelkmap_VERSION_amd64.deb in build-package (ZELK_PACKAGE_DIR names
# another folder), checks its metainfo with appstreamcli and the package with lintian (no error
# allowed), and compares its file list with tests/package/files.txt. Extra CMake options may
# follow, e.g. -DZELK_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
zelk_install_missing $zelk_package_packages
dir="${ZELK_PACKAGE_DIR:-build-package}"

# Debian's own hardening and optimisation flags, all of them, as dpkg-buildpackage would give.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$dir" -j "$(zelk_jobs)"
rm -f "$dir"/zelkmap_*.deb
# CPack's progress stays in its log unless it fails.
if ! (cd "$dir" && cpack -G DEB > cpack.log 2>&1); then
  cat "$dir/cpack.log" >&2
  exit 1
fi
deb="$(ls "$dir"/zelkmap_*_amd64.deb)"

echo "== appstreamcli"
echo "The AppStream id stays \"zelkmap\", not a reverse domain name: the project has no domain of its own, and the id is the package's and the desktop entry's name."
# That one warning is known; any other is shown, and only an error fails the package.
if ! appstreamcli validate --no-net --no-color --override=cid-desktopapp-is-not-rdns=pedantic \
    res/package/zelkmap.metainfo.xml > "$dir/appstream.txt"; then
  cat "$dir/appstream.txt"
  if grep -q '^E:' "$dir/appstream.txt"; then
    echo "appstreamcli found errors" >&2
    exit 1
  fi
fi

echo "== lintian"
# As root (in CI) lintian warns that it runs as root; the package is only read, never installed.
lintian --allow-root --fail-on error --info "$deb"

echo "== file list"
# Each entry's mode, owner and path, without sizes and times.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' > "$dir/files.txt"
if ! diff -u tests/package/files.txt "$dir/files.txt"; then
  echo "the package's files differ from tests/package/files.txt" >&2
  exit 1
fi
echo "Made $deb"
