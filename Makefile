# make       installs what is missing, builds dist/x86 and dist/x64 TYPEFERRY.dll
# make test  installs, builds every configuration, runs every test (x86 ones in the test VM)
# make demo  builds everything, runs the demo program without and with TypeFerry
#            under wine64 and xvfb-run, writes demo/out/before-after.png
# make test-x86  the 32-bit end-to-end cases in the test VM (builds its image once)
# make fuzz  fuzzes the settings reader, the hookkit decoder against Capstone in 32-bit and
#            64-bit mode, then the tunnel table reader, each on one core for FUZZ_SECONDS
#            (not part of make test); make fuzz-settings, fuzz-decoder and fuzz-text run one part
# make bench benchmarks the settings reader (optimised build, no sanitizers)
# make release  builds the shipped files of both architectures, writes
#            release/typeferry-VERSION/ (with SHA256SUMS) and release/typeferry-VERSION.zip
#            (VERSION: the VERSION file); the debug files stay in build/<config>/debug/
JOBS ?= $(shell nproc)
CMAKE_BUILD = cmake --build

.PHONY: all deps dlls win32 win64 native vm-image-early test test-x86 demo fuzz fuzz-settings fuzz-decoder fuzz-text bench release clean

all: dlls

deps:
	bash scripts/install-deps.sh

win32 win64 native: deps
	cmake --preset $@ >/dev/null
	$(CMAKE_BUILD) --preset $@ -j $(JOBS)

dlls: win32 win64

# Both end with the time limits that were in force (tests/limit_report.py), so
# a failure on a busy machine can be told from a fault.
CTEST_TIMEOUT = 900
CTEST = ctest --test-dir build/native --output-on-failure -j $(JOBS) --timeout $(CTEST_TIMEOUT)
LIMITS = python3 tests/limit_report.py build/native --since build/native/.test-start \
  --ctest-timeout $(CTEST_TIMEOUT)

# The test VM's image takes minutes on a new machine, mostly downloading and
# unpacking: it starts beside the builds, and the test that needs it
# (e2e.x86.vm.image) waits for it, since build-image.sh builds under a lock.
# A cached image makes this a no-op.
vm-image-early: deps
	mkdir -p build
	setsid bash scripts/vm/build-image.sh >build/vm-image-early.log 2>&1 </dev/null &

test: vm-image-early dlls native
	touch build/native/.test-start
	$(CTEST); status=$$?; $(LIMITS); exit $$status

test-x86: vm-image-early dlls native
	touch build/native/.test-start
	$(CTEST) -L x86vm; status=$$?; $(LIMITS); exit $$status

FUZZ_SECONDS ?= 600
fuzz: fuzz-settings fuzz-decoder fuzz-text

fuzz-settings: deps
	cmake --preset fuzz >/dev/null
	$(CMAKE_BUILD) --preset fuzz -j $(JOBS) --target ini_settings_fuzz
	mkdir -p build/fuzz/corpus build/fuzz/findings
	cd build/fuzz && ./settings/ini_settings_fuzz -jobs=1 -workers=1 -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=findings/ corpus ../../settings/fuzz/seeds; status=$$?; tail -n 3 fuzz-0.log; exit $$status

fuzz-decoder: deps
	cmake --preset fuzz >/dev/null
	$(CMAKE_BUILD) --preset fuzz -j $(JOBS) --target decoder_fuzz_x86 decoder_fuzz_x64
	for mode in x86 x64; do \
	  mkdir -p build/fuzz/decoder-$$mode/corpus build/fuzz/decoder-$$mode/findings && \
	  (cd build/fuzz/decoder-$$mode && ../hookkit/decoder_fuzz_$$mode -max_len=24 -print_final_stats=1 \
	    -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=findings/ corpus) || exit 1; \
	done

fuzz-text: deps
	cmake --preset fuzz >/dev/null
	$(CMAKE_BUILD) --preset fuzz -j $(JOBS) --target tunnel_table_fuzz
	mkdir -p build/fuzz/text/corpus build/fuzz/text/findings
	cd build/fuzz/text && ../text/tunnel_table_fuzz -print_final_stats=1 -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=findings/ corpus ../../../text/fuzz/seeds

bench: deps
	cmake --preset bench >/dev/null
	$(CMAKE_BUILD) --preset bench -j $(JOBS) --target ini_settings_bench
	build/bench/settings/ini_settings_bench

# Only the shipped files (target `shipped`), from the same build folders and
# steps as the ones the tests run.
release: deps
	for config in win32 win64; do \
	  cmake --preset $$config >/dev/null && $(CMAKE_BUILD) --preset $$config -j $(JOBS) --target shipped || exit 1; \
	done
	python3 scripts/release/make_release.py . release
	python3 scripts/release/check_release.py . release

demo: dlls native
	bash demo/run_demo.sh

clean:
	rm -rf build dist release
