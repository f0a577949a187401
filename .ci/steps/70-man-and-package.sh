# The man page renders without warnings; the install rules put the binary, the man page, the
# copyright file and the changelog under the prefix; the Debian package passes lintian without
# errors or warnings and installs a binary that answers a good, a bad and a fatal date.
set -euo pipefail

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
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLBRIX_TESTS=OFF -DTOLBRIX_WERROR=ON
cmake --build "$build" -j "$(nproc)"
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

root=$build/unpacked
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
binary=$root/usr/bin/tolbrix
[[ -f $root/usr/share/man/man1/tolbrix.1.gz ]]
echo "binary: $(stat -c %s "$binary") bytes"

hex='[0-9A-F][0-9A-F][0-9A-F][0-9A-F]'
failures=0
# Runs the unpacked binary on one argument; standard output must match the pattern (a glob), the
# exit code must be 0 and standard error must stay empty.
check() {
  local argument=$1 pattern=$2 out err status=0
  out=$("$binary" "$argument" </dev/null 2>"$root/err"; echo "=$?") || true
  status=${out##*=}
  out=${out%=*}
  err=$(cat "$root/err")
  local shown
  shown=$(printf '%s' "$out" | od -An -c | tr -s ' \n' ' ')
  if [[ $status != 0 || -n $err || $out != $pattern ]]; then
    echo "FAIL $argument: exit $status, stdout:$shown, stderr: $err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $argument: exit 0, stdout:$shown"
  fi
}
check 12/25/1990 $'\r\nA cold Tuesday\r\n'
check 13/01/1990 $'\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n'
check 1/1/32768 $'\r\n\r\nOverflow in module TOLBRIX  at address '"$hex:$hex"$'\r\n'
((failures == 0))
