# Two commands for a new machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEBIAN_PACKAGES := g++ cmake make pkg-config libgtest-dev libbenchmark-dev libvterm-dev libncurses-dev \
                   util-linux valgrind clang libclang-rt-14-dev libcups2-dev cups

.PHONY: all deps configure build test test-asan fuzz run bench install clean

all: build

# Installs missing Debian build packages when run as root; otherwise says
# which line to run.
deps:
	@command -v dpkg-query >/dev/null 2>&1 || exit 0; \
	missing=""; \
	for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Missing build packages. Run:"; echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	$(MAKE) test-asan

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Reports go to files (the programs' standard error is the test's terminal,
# where a report would only garble the screen); any report fails the run.
SANITIZER_LOGS = $(CURDIR)/$(BUILD)-asan/sanitizer-logs
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -DVORN_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-asan -j$(JOBS)
	@rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS) && chmod 1777 $(SANITIZER_LOGS)
	@status=0; \
	ASAN_OPTIONS=log_path=$(SANITIZER_LOGS)/asan UBSAN_OPTIONS=log_path=$(SANITIZER_LOGS)/ubsan:print_stacktrace=1 \
	  ctest --test-dir $(BUILD)-asan --output-on-failure -j$(JOBS) || status=1; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then cat $(SANITIZER_LOGS)/*; status=1; fi; \
	exit $$status

# Each fuzz target for FUZZ_SECONDS (default 60) with clang's libFuzzer; an
# input that breaks a target is kept in tests/fuzz/regressions/.
fuzz: deps
	tests/fuzz/run.sh

# The sample is copied first, so that saving it never changes the bundled one.
run: build
	@mkdir -p $(BUILD)/run && cp -n samples/report.txt $(BUILD)/run/ 2>/dev/null || true
	cd $(BUILD)/run && ../vorned report.txt

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=ON >/dev/null
	cmake --build $(BUILD)-bench -j$(JOBS)
	cmake --build $(BUILD)-bench --target run-engine-bench
	cmake --build $(BUILD)-bench --target run-bench

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan build-fuzz
