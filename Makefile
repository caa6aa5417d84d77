# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
# The sanitizer build carries debug information; without this ccache would key every object by the folder
# it was built in, and a fresh clone elsewhere would compile everything again.
export CCACHE_NOHASHDIR := 1

# The sanitizer build: its own folder, so it never disturbs the ordinary one.
ASAN_BUILD_DIR ?= build-asan
# Any report fails the test that made it: ASan stops at the first error, UBSan at any undefined
# behaviour (the build also compiles it so), LeakSanitizer reports what the program never freed.
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:exitcode=23 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=24 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

.PHONY: deps configure build run test bench clean format format-check tidy tidy-all configure-sanitize test-sanitize fuzz

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-program $(BUILD_DIR)

# The database-level tests also run on a throwaway PostgreSQL cluster, started before and stopped after.
test: build
	@scripts/pg-test-cluster run sh -c 'cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)'

configure-sanitize: deps
	@if [ ! -f $(ASAN_BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(ASAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARIX_SANITIZE=ON; \
	fi

test-sanitize: configure-sanitize
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	@scripts/pg-test-cluster run sh -c 'cd $(ASAN_BUILD_DIR) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)'

# Mutated statements through the translator under the sanitizers (FUZZ_ARGS: see fuzz/fuzz_translator.cpp).
FUZZ_ARGS ?= --statements 300000
fuzz: configure-sanitize
	@cmake --build $(ASAN_BUILD_DIR) -j $(JOBS) --target fuzz_translator
	@$(SANITIZER_ENV) $(ASAN_BUILD_DIR)/bin/fuzz_translator --sources $(CURDIR) $(FUZZ_ARGS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benches
	@scripts/run-benches $(BUILD_DIR)

format:
	@scripts/source-files | xargs clang-format -i

# Fails when a file differs from what `make format` would make of it.
format-check:
	@scripts/source-files | xargs clang-format --dry-run --Werror

# The bug-prone checks of .clang-tidy; fails on any finding. Files whose inputs have not changed since a
# clean check (kept in ~/.cache) or since the baseline commit in .ci/tidy-baseline are skipped.
tidy: build
	@scripts/tidy-cached $(BUILD_DIR) $(JOBS)

# Every file, whatever the baseline says; a clean, committed tree becomes the new baseline.
tidy-all: build
	@scripts/tidy-cached $(BUILD_DIR) $(JOBS) --all

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR)
