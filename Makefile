# Thin wrapper over CMake: `make demo`, `make test`, `make bench`, `make fuzz`.
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
JOBS := $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build test bench demo fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Every test through ctest, then all of them again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target over its seed corpus for a fixed number
# of inputs (skipped without clang and libFuzzer).
# Warnings fail the test build.
test:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVR_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQVR_SANITIZE=ON -DQVR_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) fuzz/run.sh regress $(FUZZ_BUILD)

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan + UBSan); findings in
# $(FUZZ_BUILD)/findings.
fuzz:
	JOBS=$(JOBS) fuzz/run.sh fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A ready package in demo/ and the installer started on it in this terminal; when the
# package cannot be made, qvrtool's reason stops make and no installer starts. The stand-in
# QVRHST.EXE is a shell script, and unpacked files carry no execute permission: sh starts it.
# It runs the qvrtool on PATH, which is the kit's own here.
demo: build
	@$(BUILD)/qvrtool demo demo >/dev/null
	@cd demo && PATH="$(abspath $(BUILD)):$$PATH" ./QVRINST.EXE --run-with sh

# Every benchmark runs even when one before it fails; make fails after them if any did.
bench: build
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
