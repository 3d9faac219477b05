# make       installs what is missing, builds dist/x86 and dist/x64 TYPEFERRY.dll
# make test  installs, builds every configuration, runs every test
JOBS ?= $(shell nproc)
CMAKE_BUILD = cmake --build

.PHONY: all deps dlls win32 win64 native test clean

all: dlls

deps:
	bash scripts/install-deps.sh

win32 win64 native: deps
	cmake --preset $@ >/dev/null
	$(CMAKE_BUILD) --preset $@ -j $(JOBS)

dlls: win32 win64

test: dlls native
	ctest --test-dir build/native --output-on-failure -j $(JOBS) --timeout 900

clean:
	rm -rf build dist
