#!/usr/bin/env bash
# cmake --install into a temporary prefix: exactly the expected files are there, the man pages
# render without a warning and name every option of their program's --help, the desktop entry
# validates and starts an installed program, the icons have their sizes, and the installed
# programs run (ostra headless for a few frames on the firmware of this build).
#
# Environment: CMAKE, OSTRA_BUILD_DIR, OSTRA_SOURCE_DIR, OSTRA_PROGRAMS, OSTRA_MAN_PAGES (the
# last two space-separated, as dist/install.cmake lists them).
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

"$CMAKE" --install "$OSTRA_BUILD_DIR" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }

# The files: the programs, the man pages, the desktop entry and icons, the README and docs/.
{
  for p in $OSTRA_PROGRAMS; do echo "bin/$p"; done
  for m in $OSTRA_MAN_PAGES; do echo "share/man/man${m##*.}/$m.gz"; done
  echo share/applications/ostra.desktop
  echo share/icons/hicolor/48x48/apps/ostra.png
  echo share/icons/hicolor/256x256/apps/ostra.png
  echo share/doc/ostra/README.md
  (cd "$OSTRA_SOURCE_DIR" && find docs -type f \( -name '*.md' -o -name '*.png' -o -name '*.jpg' \
                                                   -o -name '*.svg' \) | sed 's|^|share/doc/ostra/|')
} | sort >"$work/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "the installed files differ from the expected ones"
for p in $OSTRA_PROGRAMS; do [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"; done

# Man pages: no warning from man and groff, and every long option of the program's --help
# (and of each of its subcommands') is described.
for m in $OSTRA_MAN_PAGES; do
  page="$prefix/share/man/man${m##*.}/$m.gz"
  program="${m%.*}"
  MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/page.err"
  [ ! -s "$work/page.err" ] || { cat "$work/page.err"; fail "$m: man reports warnings"; }
  grep -q "^NAME" "$work/page.txt" || fail "$m: no NAME section"
  "$prefix/bin/$program" --help >"$work/help.txt"
  for sub in $(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' "$work/help.txt"); do
    "$prefix/bin/$program" "$sub" --help >>"$work/help.txt"
  done
  zcat "$page" | sed 's/\\-/-/g' >"$work/source.txt"
  for option in $(grep -o -- '--[a-z][a-z0-9-]*' "$work/help.txt" | sort -u); do
    grep -q -e "$option\b" "$work/source.txt" || fail "$m does not describe $option of $program --help"
  done
  "$prefix/bin/$program" --version | grep -qx "$program [0-9.]*" || fail "$program --version"
done

# The desktop entry: valid, its program and icon installed.
desktop="$prefix/share/applications/ostra.desktop"
desktop-file-validate "$desktop" >"$work/validate.txt" 2>&1 || true
[ ! -s "$work/validate.txt" ] || { cat "$work/validate.txt"; fail "desktop-file-validate"; }
exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, not installed"
grep -qx 'Icon=ostra' "$desktop" || fail "the desktop entry's icon is not ostra"
for size in 48 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/ostra.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is not a $size x $size PNG"
done

# The installed emulator runs: a few headless frames, a screenshot of the TO8's screen.
(cd "$work" && env -u DISPLAY "$prefix/bin/ostra" --headless --bios "$OSTRA_BUILD_DIR/firmware" \
   --frames 5 --screenshot shot.png >run.log 2>&1) || { cat "$work/run.log"; fail "the installed ostra"; }
file "$work/shot.png" | grep -q "PNG image data, 640 x 400," || fail "the installed ostra's screenshot"
echo "install: $(wc -l <"$work/installed") files, every check passed"
