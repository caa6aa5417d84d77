# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps configure build run test bench clean format format-check tidy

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

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benches
	@scripts/run-benches $(BUILD_DIR)

format:
	@scripts/source-files | xargs clang-format -i

# Fails when a file differs from what `make format` would make of it.
format-check:
	@scripts/source-files | xargs clang-format --dry-run --Werror

# The bug-prone checks of .clang-tidy over every source file; fails on any finding.
tidy: build
	@run-clang-tidy -quiet -p $(BUILD_DIR) -j $(JOBS) '$(CURDIR)/(src|tests|bench)/' > $(BUILD_DIR)/tidy.log 2>&1 \
	  || { grep -E "(warning|error):" $(BUILD_DIR)/tidy.log | sort -u; echo "tidy: findings above"; exit 1; }
	@echo "tidy: clean"

clean:
	rm -rf $(BUILD_DIR)
