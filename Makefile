# Thin wrapper over CMake: `make demo`, `make test`, `make check`, `make bench`, `make fuzz`.
# Each target first installs the Debian packages it needs and the host lacks
# (tools/install_packages.sh).
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
JOBS := $(shell nproc 2>/dev/null || echo 2)
PROGRAMS := qvrinst qvrconv qvrtool
PACKAGES := tools/install_packages.sh

# configure DIR, OPTIONS: Ninja where the host has it, chosen when DIR is first made (cmake
# refuses another generator for a directory it has set up). It runs every time, after the
# packages: a build directory made before GoogleTest was there turns its tests on.
configure = cmake -S . -B $(1) $$(test -f $(1)/CMakeCache.txt || ! command -v ninja >/dev/null || echo -G Ninja) $(2)
# build/ has one configuration for every target, the one CI tests: going from one target to
# another never recompiles it.
configure_build = $(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_WERROR=ON)
# The sanitizer build: clang where the host has it, whose instrumented code compiles in less
# than half the time of g++'s, and whose warnings then fail the tests' code too.
configure_asan = $(call configure,$(ASAN_BUILD),$$(! command -v clang++ >/dev/null || echo -DCMAKE_CXX_COMPILER=clang++) -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE=ON -DQVR_WERROR=ON)
# Scratch files in memory, unless TMPDIR says where they go.
scratch_in_memory = if [ -z "$${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi;

.PHONY: all build test check bench demo fuzz clean

all: build

# The three programs, nothing else: they need no GoogleTest.
build:
	@$(PACKAGES) programs
	@$(configure_build)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# The quick loop: build/ with its tests, and every test there through ctest.
check:
	@$(PACKAGES) programs tests
	@$(configure_build)
	cmake --build $(BUILD) -j $(JOBS)
	@$(scratch_in_memory) cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Every test through ctest, then all of them again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target over its seed corpus for a fixed number
# of inputs. Warnings fail the build.
test:
	@$(PACKAGES) programs tests fuzz
	@$(configure_build)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)
	@$(configure_asan)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --no-tests=error -j $(JOBS)
	JOBS=$(JOBS) fuzz/run.sh regress $(FUZZ_BUILD)

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan + UBSan); findings in
# $(FUZZ_BUILD)/findings.
fuzz:
	@$(PACKAGES) programs fuzz
	JOBS=$(JOBS) fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A ready package in demo/ and the installer started on it in this terminal; when the
# package cannot be made, qvrtool's reason stops make and no installer starts. The stand-in
# QVRHST.EXE is a shell script, and unpacked files carry no execute permission: sh starts it.
# It runs the qvrtool on PATH, which is the kit's own here.
demo: build
	@$(BUILD)/qvrtool demo demo >/dev/null
	@cd demo && PATH="$(abspath $(BUILD)):$$PATH" ./QVRINST.EXE --run-with sh

# Every benchmark runs even when one before it fails; make fails after them if any did.
bench:
	@$(PACKAGES) programs
	@$(configure_build)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS) dos_bench
	@failed=0; for b in bench/*.sh; do \
	  bash "$$b" $(BUILD) || { echo "make bench: $$b failed" >&2; failed=1; }; \
	done; exit $$failed

# The README's pictures of the installer's screens made afresh from the demo package;
# make test fails while they differ from what the installer shows.
.PHONY: screens
screens: build
	tests/readme_screens.sh $(BUILD) --write

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) demo
