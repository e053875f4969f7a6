#!/usr/bin/env bash
# Installs the whole build tree into a temporary prefix, then checks what a user of the library
# finds there: the shared library with its soname, the public header without the internal one,
# a program built with `pkg-config --cflags --libs ruvidevi` and one built with
# find_package(Ruvidevi), both run; and every installed program and plug-in finds its libraries.
# usage: install_test.sh <build dir> <consumer source dir> <libdir> <includedir> <C compiler>
#                        <version> <soversion>
set -euo pipefail
build=$1 consumer=$2 libdir=$3 includedir=$4 cc=$5 version=$6 soversion=$7
work=$(mktemp -d /tmp/ruvidevi-install-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "cmake --install of the build tree"; }
case $libdir in /*) lib=$libdir ;; *) lib=$prefix/$libdir ;; esac
case $includedir in /*) include=$includedir ;; *) include=$prefix/$includedir ;; esac

# The library: real file, soname link, development link.
real=$lib/libruvidevi.so.$version
[ -f "$real" ] && [ ! -L "$real" ] || fail "no $real"
[ "$(readlink "$lib/libruvidevi.so.$soversion")" = "libruvidevi.so.$version" ] \
  || fail "libruvidevi.so.$soversion does not name libruvidevi.so.$version"
[ "$(readlink "$lib/libruvidevi.so")" = "libruvidevi.so.$soversion" ] \
  || fail "libruvidevi.so does not name libruvidevi.so.$soversion"
soname=$(readelf -d "$real" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libruvidevi.so.$soversion" ] || fail "soname is '$soname'"
[ -f "$include/ruvidevi.h" ] || fail "no $include/ruvidevi.h"
[ -z "$(find "$prefix" -name 'ruvidevi_internal.h' -o -name 'libruvidevi_static*' \
          -o -name 'omb_private.h')" ] || fail "internal files installed"

# pkg-config, with the prefix the tree was installed into.
export PKG_CONFIG_PATH=$lib/pkgconfig
[ "$(pkg-config --modversion ruvidevi)" = "$version" ] || fail "pkg-config version"
[ "$(pkg-config --variable=libdir ruvidevi)" = "$lib" ] || fail "pkg-config libdir"
# shellcheck disable=SC2046
"$cc" -std=c11 -Wall -Wextra -Werror -o "$work/with_pkg_config" "$consumer/consumer.c" \
  $(pkg-config --cflags --libs ruvidevi) -Wl,-rpath,"$lib" || fail "build with pkg-config"
out=$("$work/with_pkg_config") || fail "program built with pkg-config: status $?"
[[ $out == "installed library "*": count 42" ]] || fail "program built with pkg-config said '$out'"

# find_package, in a project of its own.
cmake -S "$consumer" -B "$work/cmake-build" -G Ninja -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" -DEXPECTED_VERSION="$version" >"$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log" >&2; fail "configure with find_package(Ruvidevi)"; }
cmake --build "$work/cmake-build" >"$work/cmake-build.log" 2>&1 \
  || { cat "$work/cmake-build.log" >&2; fail "build with find_package(Ruvidevi)"; }
out2=$("$work/cmake-build/consumer") || fail "program built with find_package: status $?"
[ "$out2" = "$out" ] || fail "program built with find_package said '$out2'"

# Every installed program and shared object finds its libraries without LD_LIBRARY_PATH.
unset LD_LIBRARY_PATH
checked=0
while IFS= read -r file; do
  head -c 4 "$file" | grep -q "ELF" || continue
  missing=$(ldd "$file" 2>/dev/null | grep 'not found' || true)
  [ -z "$missing" ] || fail "$file: $missing"
  checked=$((checked + 1))
done < <(find "$prefix" -type f)
echo "installed into $prefix: library $version, $checked programs and libraries resolve"
echo "$out"
