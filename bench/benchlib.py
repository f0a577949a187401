"""What bench/run and bench/filter share: the Release builds they measure, the instruction count
of a run under callgrind, and Wine's environment for a prefix."""

import os
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class RunFailed(Exception):
    pass


def run_quietly(cmd):
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.stdout.write(done.stdout)
        raise RunFailed(f"build failed: {' '.join(cmd)}")


def build(windows=False):
    """The Release tolbrix (or tolbrix.exe, cross-built) without tests, in build-bench/ or
    $BENCH_BUILD_DIR (build-bench-windows/ or $BENCH_WINDOWS_BUILD_DIR); returns its path."""
    if windows:
        build_dir = os.environ.get("BENCH_WINDOWS_BUILD_DIR",
                                   os.path.join(REPO, "build-bench-windows"))
        options = ["--toolchain", os.path.join(REPO, "cmake", "mingw-w64-x86_64.cmake")]
    else:
        build_dir = os.environ.get("BENCH_BUILD_DIR", os.path.join(REPO, "build-bench"))
        options = ["-DTOLBRIX_SANITIZE=OFF"]
    print(f"building Release{' for Windows' if windows else ''} in {build_dir}", flush=True)
    run_quietly(["cmake", "-S", REPO, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                 "-DTOLBRIX_TESTS=OFF"] + options)
    run_quietly(["cmake", "--build", build_dir, "-j", str(min(8, os.cpu_count() or 4)),
                 "--target", "tolbrix"])
    return os.path.join(build_dir, "tolbrix.exe" if windows else "tolbrix")


def instructions(argv, env=None):
    """The guest instructions callgrind counts for a whole run of argv, every thread's."""
    with tempfile.TemporaryDirectory(prefix="tolbrix-callgrind.") as scratch:
        out = os.path.join(scratch, "callgrind.out")
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--"] + argv,
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            text=True, start_new_session=True)
        if done.returncode < 0 or not os.path.exists(out):
            sys.stderr.write(done.stderr)
            raise RunFailed(f"callgrind failed on {' '.join(argv)}")
        with open(out) as f:
            for line in f:
                # "totals:" is the sum over all threads; "summary:" the older spelling.
                if line.startswith(("totals:", "summary:")):
                    return int(line.split()[1])
    raise RunFailed(f"callgrind counted nothing for {' '.join(argv)}")


def wine_environment(prefix):
    """This environment with Wine's for `prefix`, as cmake/wine-prefix.sh sets it for the tests
    (which also makes the prefix and starts its wineserver if none runs)."""
    script = os.path.join(REPO, "cmake", "wine-prefix.sh")
    done = subprocess.run(["bash", "-c", '. "$0" "$1" && env -0', script, prefix],
                          stdin=subprocess.DEVNULL, capture_output=True, check=True)
    entries = (entry.split("=", 1) for entry in done.stdout.decode().split("\0") if "=" in entry)
    return dict(os.environ, **{name: value for name, value in entries if name.startswith("WINE")})
