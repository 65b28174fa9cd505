# The two commands of the README. Everything else is CMake's.
.PHONY: setup test run build clean

setup:
	@scripts/setup test

build: setup
	cmake --preset default
	cmake --build --preset default

test: build
	ctest --preset default

run: build
	@scripts/run

clean:
	rm -rf build build-release
