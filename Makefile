# The two commands of the README: `make test` and `make run`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: test run build setup configure

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	bash scripts/run $(BUILD)

# Checks outside `make test`: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (`make test-asan`, in build-asan), the fuzz targets (`make fuzz`, with clang in build-fuzz,
# each target for FUZZ_SECONDS), and the drawing of outside SVG files (`make fidelity`).
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SANITIZER_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: test-asan fuzz fidelity

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DROVAVU_SANITIZE=ON -DROVAVU_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz:
	bash fuzz/setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DROVAVU_FUZZ=ON -DROVAVU_SANITIZE=ON -DROVAVU_BENCH=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_all -j $(JOBS)
	$(SANITIZER_ENV) bash fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# How faithfully the host draws other people's SVG files (fidelity/README.md): rovavu against
# rsvg-convert and Inkscape on Debian's SVG test files and tests/fidelity/. FIDELITY_FILTER keeps
# the files whose "SOURCE/NAME" matches that regular expression.
FIDELITY_FILTER ?=
fidelity:
	bash fidelity/setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVAVU_FIDELITY=ON
	cmake --build $(BUILD) --target rovavu fidelity_compare -j $(JOBS)
	bash fidelity/run $(BUILD) '$(FIDELITY_FILTER)'
