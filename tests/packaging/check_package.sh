#!/usr/bin/env bash
# Makes the .deb from the build's install tree, unpacks the
# .deb into a scratch root as dpkg would, and runs the programs from there:
# check_package.sh BUILD-DIR. Exit 77 (skipped) when a packaging tool is missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate xmllint update-mime-database; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

# The .deb only: the .tar.gz is the same install tree in another wrapping,
# and compressing it again would double the time the check takes.
(cd "$build" && cpack -G DEB -B "$scratch/packages" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/packages/orvex_*.deb)
[ -f "${debs[0]}" ] || fail "no orvex_*.deb was made"
deb=${debs[0]}

# dpkg-shlibdeps found the libraries the programs and the window plugin need.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libpng libgif libqt6widgets6 libsdl2; do
    [[ $depends == *"$library"* ]] || fail "Depends names no $library"
done

# Debian shows a description line that begins with two blanks as it is:
# the long description is one paragraph of lines with one.
dpkg-deb -f "$deb" Description | tail -n +2 | grep -q '^  ' && fail "the description has lines shown verbatim"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for program in orn ork orx orfpc ormi orvdemo orvdemw; do
    [ -x "$usr/bin/$program" ] || fail "usr/bin/$program is missing"
done

# A sample played from a copy of the installed samples, offscreen.
cp -r "$usr/share/orvex/examples" "$scratch/work"
(cd "$scratch/work" && env -u DISPLAY -u WAYLAND_DISPLAY ORVEX_SCREEN=png:spin.png "$usr/bin/orn" spin) ||
    fail "orn spin from the package"
[ -s "$scratch/work/spin.png" ] || fail "orn wrote no picture"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/ormi" --version) || fail "ormi --version"
[[ $version == "ormi "* ]] || fail "ormi --version said: $version"
env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/orvdemw" --help | grep -q '^Usage: orvdemw' || fail "orvdemw --help"

desktop-file-validate "$usr/share/applications/ormi.desktop" || fail "desktop-file-validate"
xmllint --noout "$usr/share/mime/packages/orvex.xml" || fail "xmllint"
# The database desktops build from it knows both types by their names.
update-mime-database "$usr/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
for type in text/x-orvex-script text/x-orvex-object-source; do
    grep -qx "$type" "$usr/share/mime/types" || fail "the MIME database lacks $type"
done
for program in orn ork orx orfpc ormi orvdemo orvdemw; do
    [ -s "$usr/share/man/man1/$program.1.gz" ] || fail "no compressed manual page for $program"
done
if command -v man >/dev/null; then
    man -l "$usr/share/man/man1/orn.1.gz" 2>/dev/null | grep -q 'gif:' || fail "man cannot read the page of orn"
fi
for size in 16 22 24 32 48 64 128 256; do
    [ -s "$usr/share/icons/hicolor/${size}x${size}/apps/ormi.png" ] || fail "no ${size}x${size} icon"
done

# The installed documents link only to what is installed.
for page in "$usr"/share/doc/orvex/*.md "$usr"/share/orvex/examples/*.md "$usr"/share/orvex/help/*.md; do
    while IFS= read -r link; do
        target=${link%%#*}
        [ -z "$target" ] && continue
        [ -e "$(dirname "$page")/$target" ] || fail "${page#"$root"} links to $target, which is not installed"
    done < <(grep -v '^ *```' "$page" | grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//')
done
echo "package checked: $(basename "$deb")"
