# Two commands for a new machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEBIAN_PACKAGES := g++ cmake make pkg-config libgtest-dev libbenchmark-dev libvterm-dev libncurses-dev libutf8proc-dev \
                   util-linux valgrind clang libclang-rt-14-dev libcups2-dev cups python3
# What `make deb` needs besides the build packages: the packaging tools.
DEB_PACKAGES := build-essential debhelper devscripts lintian
# Our own builds treat warnings as errors; a plain cmake or the package does not.
CMAKE_OPTIONS := -DVORN_WERROR=ON

.PHONY: all deps deb-deps configure build test test-asan fuzz run bench install deb clean

all: build

# Installs the missing Debian packages of the list $(1) when run as root;
# otherwise says which line to run.
define require_packages
	@command -v dpkg-query >/dev/null 2>&1 || exit 0; \
	missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call require_packages,$(DEBIAN_PACKAGES))

deb-deps:
	$(call require_packages,$(DEB_PACKAGES))

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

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
	@cmake -S . -B $(BUILD)-asan $(CMAKE_OPTIONS) -DVORN_SANITIZE=ON >/dev/null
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
	JOBS=$(JOBS) tests/fuzz/run.sh

# The sample is copied first, so that saving it never changes the bundled one.
run: build
	@mkdir -p $(BUILD)/run && cp -n samples/report.txt $(BUILD)/run/ 2>/dev/null || true
	cd $(BUILD)/run && ../vorned report.txt

bench: deps
	cmake -S . -B $(BUILD)-bench $(CMAKE_OPTIONS) -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=ON >/dev/null
	cmake --build $(BUILD)-bench -j$(JOBS)
	cmake --build $(BUILD)-bench --target run-engine-bench
	cmake --build $(BUILD)-bench --target run-bench
	cmake --build $(BUILD)-bench --target run-editor-bench
	cmake --build $(BUILD)-bench --target run-paste-bench

# Installs what was built, stripped (the debug information stays in the build
# tree); builds first only when there is no build.
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The Debian package, left in the project's folder as vorn_VERSION_ARCH.deb
# (with its debug symbols, .buildinfo and .changes) and checked by lintian.
# It builds without the tests, and the tree is cleaned after it.
deb: deps deb-deps
	dpkg-buildpackage -us -uc -b --post-clean -J$(JOBS)
	@version=$$(dpkg-parsechangelog -S Version); arch=$$(dpkg-architecture -qDEB_HOST_ARCH); \
	for f in vorn_$${version}_$$arch.deb vorn-dbgsym_$${version}_$$arch.deb \
	         vorn_$${version}_$$arch.buildinfo vorn_$${version}_$$arch.changes; do \
	  mv ../$$f . || exit 1; \
	done; \
	echo "lintian vorn_$${version}_$$arch.changes"; lintian vorn_$${version}_$$arch.changes

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan build-fuzz
	rm -f vorn_*.deb vorn-dbgsym_*.deb vorn_*.buildinfo vorn_*.changes
