# The man page renders without warnings; the install rules put the binary, the man page, the
# copyright file and the changelog under the prefix; the Debian package passes lintian without
# errors or warnings, built again in another folder it is the same bytes, and the end-to-end tests
# pass on the binary it installs.
# packages: cmake g++ groff-base man-db dpkg-dev lintian libasound2 libgtest-dev strace
set -euo pipefail
source .ci/lib.sh

echo "--- man page"
groff -ww -man -z doc/tolbrix.1 2>&1 | tee build-ci-man-warnings.txt
man --warnings -l doc/tolbrix.1 2>&1 >/dev/null | tee -a build-ci-man-warnings.txt
if [[ -s build-ci-man-warnings.txt ]]; then
  echo "the man page renders with warnings" >&2
  exit 1
fi
rm build-ci-man-warnings.txt

echo "--- install"
build=build-ci-package
build_package
prefix=$build/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix"
for file in bin/tolbrix share/man/man1/tolbrix.1.gz share/doc/tolbrix/copyright \
  share/doc/tolbrix/changelog.gz; do
  [[ -f $prefix/$file ]] || { echo "cmake --install left out $file" >&2; exit 1; }
done
[[ -x $prefix/bin/tolbrix ]] || { echo "bin/tolbrix is not executable" >&2; exit 1; }
cmp <(gzip -dc "$prefix/share/man/man1/tolbrix.1.gz") doc/tolbrix.1
cmp <(gzip -dc "$prefix/share/doc/tolbrix/changelog.gz") packaging/changelog

echo "--- package"
(cd "$build" && cpack -G DEB)
mapfile -t debs < <(find "$build" -maxdepth 1 -name 'tolbrix_*.deb')
((${#debs[@]} == 1)) || { echo "expected one package, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
[[ $(dpkg-deb --field "$deb" Package) == tolbrix ]]
dpkg-deb --field "$deb" Depends | grep -q '^libc6'
# Lintian fails only on the kinds named, and 'warning' does not take in 'error'.
lintian --fail-on error,warning --info "$deb"

# Reproducible, as Debian's reproducible builds check it: the same sources built again in another
# folder give the same package, byte for byte.
again=build-ci-package-again
build_configuration "$again" -DCMAKE_BUILD_TYPE=Release -DTOLBRIX_TESTS=OFF -DTOLBRIX_WERROR=ON
(cd "$again" && cpack -G DEB)
cmp "$deb" "$again/$(basename "$deb")" || { echo "the package differs when built again" >&2; exit 1; }

root=$build/unpacked
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
binary=$root/usr/bin/tolbrix
[[ -f $root/usr/share/man/man1/tolbrix.1.gz ]]
echo "binary: $(stat -c %s "$binary") bytes"

# The tests of the whole binary run the installed one.
build_tests
TOLBRIX_BINARY=$PWD/$binary run_tests build-ci -L binary
