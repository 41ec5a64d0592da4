#!/usr/bin/env bash
# cpack -G DEB: the package builds, holds the same files as `cmake --install` (under /usr),
# depends on the libraries its programs link, dpkg installs it into a temporary root (not into
# this system), and the program it unpacks runs.
#
# Environment: CMAKE, CPACK, OSTRA_BUILD_DIR.
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$CPACK" -G DEB --config "$OSTRA_BUILD_DIR/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls -l "$work/out"; fail "cpack made no single .deb"; }
deb="${debs[0]}"

# The same files as an install into a prefix.
"$CMAKE" --install "$OSTRA_BUILD_DIR" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . ! -type d | sed 's|^\./|/usr/|' | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort >"$work/packed"
diff -u "$work/installed" "$work/packed" || fail "the package's files differ from the install's"

# The control fields: name, version, and the libraries found by dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = ostra ] || fail "Package is not ostra"
dpkg-deb -f "$deb" Version | grep -qx '[0-9]\+\.[0-9]\+\.[0-9]\+' || fail "Version"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in liballegro4.4 libloadpng4.4 libc6 libstdc++6; do
  echo "$depends" | grep -q "\b$lib\b" || fail "Depends ($depends) lacks $lib"
done

# dpkg installs it into an empty root of its own (its dependencies are not there: forced).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
     -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i into a temporary root"; }
dpkg --root="$root" -s ostra | grep -qx 'Status: install ok installed' || fail "dpkg does not list ostra as installed"
"$root/usr/bin/ostra" --version | grep -qx "ostra $(dpkg-deb -f "$deb" Version)" ||
  fail "the packaged ostra --version"
echo "package: $(basename "$deb"), $(wc -l <"$work/packed") files, Depends: $depends"
