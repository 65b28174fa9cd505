# The commands of the README. Everything else is CMake's.
.PHONY: setup build test test-windows run fuzz bench package reproducible windows clean

FUZZ_SECONDS ?= 60

setup:
	@scripts/setup test

build: setup
	cmake --preset default
	cmake --build --preset default

# Every test, then every test again built with the address and
# undefined-behaviour sanitizers; at the end, each test skipped and why. The
# tests run with none of the user's own settings (scripts/test-env).
test: build
	scripts/test-env build/test-home ctest --preset default
	cmake --preset sanitize
	cmake --build --preset sanitize
	scripts/test-env build-sanitize/test-home ctest --preset sanitize
	@scripts/skipped-tests build build-sanitize

# The engine, rugo.exe and their tests built for 64- and 32-bit Windows
# with MinGW-w64, and run under Wine.
test-windows:
	@scripts/test-windows

# The program and rugo, optimised, each beside the sample word file; the
# program is started, and where rugo is is said.
run:
	@scripts/setup run
	cmake --preset release
	cmake --build --preset release --target rugoplet rugo
	@scripts/run

# Each fuzz target for FUZZ_SECONDS seconds.
fuzz:
	@scripts/setup fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/fuzz $(FUZZ_SECONDS)

# Every benchmark of the optimised build, each figure beside its reference.
bench:
	@scripts/setup bench
	cmake --preset bench
	cmake --build --preset bench
	scripts/bench

# The Debian package, made by dpkg-buildpackage from debian/: the .deb, its
# -dbgsym package, the .changes and the .buildinfo, in build-package/.
package: setup
	scripts/build-package build-package

# Whether two clones of the last commit, in other folders and at other
# times, give the same package byte for byte (in build-reproducible/).
reproducible: setup
	scripts/check-reproducible build-reproducible

# The Windows program as a folder and a zip of the optimised build, for
# 64-bit Windows in build-windows64-release/ and for 32-bit Windows in
# build-windows32-release/; Qt for Windows is built first when this machine
# has none yet.
windows:
	@scripts/setup windows
	scripts/build-qt-windows x86_64-w64-mingw32
	scripts/build-qt-windows i686-w64-mingw32
	cmake --preset windows64-release
	cmake --build --preset windows64-release --target windows_zip
	cmake --preset windows32-release
	cmake --build --preset windows32-release --target windows_zip

clean:
	rm -rf build build-package build-reproducible build-release build-sanitize build-fuzz build-bench build-windows64 build-windows64-release build-windows32 build-windows32-release
