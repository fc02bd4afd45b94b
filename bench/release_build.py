"""The Release build the benchmark scripts measure: configured once without windows or tests, then
only the targets a script runs are built."""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build(build_dir, *targets, bench=True):
    """bench: with the benchmark programs (KELVO_BENCH), as the folder build-bench holds them."""
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        options = ["-DKELVO_BENCH=ON"] if bench else []
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        *options, "-DKELVO_GUI=OFF", "-DKELVO_TESTS=OFF"], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", *targets], check=True,
                   stdout=subprocess.DEVNULL)
