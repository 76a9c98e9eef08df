# Front end of the CMake build. `make run` starts the program, `make test` runs every test.
# The program alone (no tests, no benchmarks, no test packages) builds into $(RUN_BUILD), so a
# first `make run` or `make install` is quick; everything builds into $(BUILD).
BUILD ?= build
RUN_BUILD ?= build-run
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps test-deps build program run test install install-files uninstall package sanitize-test fuzz bench format format-check attack clean

all: build

# The packages to build and run the program; the test and benchmark frameworks and tools on top.
deps:
	@tools/install-deps.sh

test-deps: deps
	@tools/install-deps.sh tools/test-packages.txt

$(BUILD)/build.ninja: | test-deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: test-deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(RUN_BUILD)/build.ninja: | deps
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSOLNEA_BENCH=OFF \
		$(CMAKE_FLAGS)

program: deps $(RUN_BUILD)/build.ninja
	cmake --build $(RUN_BUILD) -j $(JOBS)

# Without any display the window cannot open: draw this month's calendar to a PNG instead.
run: program
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(RUN_BUILD)/app/solnea; else \
		out=$(RUN_BUILD)/calendar-$$(date +%Y-%m).png; \
		$(RUN_BUILD)/app/solnea render --layout month --year $$(date +%Y) --month $$(date +%-m) \
			$(RUN_BUILD)/app/sample-landscape.jpg $$out >/dev/null && \
		echo "画面（DISPLAY）がないためウィンドウを開けません。今月のカレンダーを $$out に描きました。"; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Into PREFIX (/usr/local unless given, which needs root: `make program && sudo make install`),
# e.g. `make install PREFIX=$$HOME/.local`; DESTDIR stages it. `make uninstall` (with the same
# PREFIX and DESTDIR) removes what the last install there put. Each prefix has its own list,
# $(RUN_BUILD)/installed-usr-local.txt and the like, so a root install and a user's own do not
# meet; CMake's install_manifest.txt is moved there (removed first: root's copy would stop the
# user's install).
INSTALLED = $(abspath $(RUN_BUILD))/installed$(subst /,-,$(abspath $(DESTDIR)$(PREFIX))).txt

install: program
	@$(MAKE) --no-print-directory install-files

install-files:
	rm -f $(RUN_BUILD)/install_manifest.txt
	DESTDIR=$(DESTDIR) cmake --install $(RUN_BUILD) --prefix $(PREFIX)
	mv -f $(RUN_BUILD)/install_manifest.txt $(INSTALLED)

uninstall:
	cmake -DMANIFEST=$(INSTALLED) -P cmake/uninstall.cmake

# The Debian package of debian/, quickly from the program's own build (no tests, so none of their
# packages): $(RUN_BUILD)/solnea_<version>_amd64.deb, installed with
# `apt-get install ./$(RUN_BUILD)/solnea_*.deb`. File times are the last commit's, so the same
# commit gives the same bytes. `dpkg-buildpackage -us -uc -b` makes the same package the Debian way.
package: program
	cd $(RUN_BUILD) && SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git -C $(CURDIR) log -1 --format=%ct 2>/dev/null || \
		dpkg-parsechangelog -l $(CURDIR)/debian/changelog -STimestamp)} cpack -G DEB

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer. Without
# intercept_tls_get_addr=0 the leak check can crash on the thread storage of unloaded Qt plugins.
sanitize-test: test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLNEA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The events reader and store under libFuzzer for FUZZ_SECONDS, built with clang into $(FUZZ_BUILD).
# Seeds: the calendar corpus and what earlier runs found; new finds go to $(FUZZ_BUILD)/fuzz-corpus,
# a crash to $(FUZZ_BUILD)/crash-* (minimise it with -minimize_crash=1 into tests/data/ics/fuzz-found).
fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLNEA_FUZZ=ON \
		-DBUILD_TESTING=OFF -DSOLNEA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target ics_fuzz
	mkdir -p $(FUZZ_BUILD)/fuzz-corpus $(FUZZ_BUILD)/fuzz-seeds
	cp tests/data/ics/*.ics tests/data/ics/fuzz-found/*.ics $(FUZZ_BUILD)/fuzz-seeds/
	cd $(FUZZ_BUILD) && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
		tests/fuzz/ics_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
		fuzz-corpus fuzz-seeds

bench: build
	@tools/install-deps.sh tools/bench-packages.txt
	$(BUILD)/bench/bench_engine
	$(BUILD)/bench/bench_preview
	$(BUILD)/bench/bench_print
	$(BUILD)/bench/bench_looks
	$(BUILD)/bench/bench_printshop
	$(BUILD)/bench/bench_faces
	$(BUILD)/bench/bench_wallpaper
	$(BUILD)/bench/bench_monitors
	$(BUILD)/bench/bench_startup
	$(BUILD)/bench/bench_events
	$(BUILD)/bench/bench_subscriptions
	$(BUILD)/bench/bench_caldav
	$(BUILD)/bench/bench_settings
	$(BUILD)/bench/bench_window
	bench/thumbnails.sh $(BUILD)
	bench/launch.sh $(BUILD)

SOURCES = find $(wildcard engine platform mainwin preview print wallpaper drawing events heif app tests bench tools) \
	\( -name '*.cpp' -o -name '*.h' \) -print0

# The scripted attack run (slow; as root for the cases run as another user): 0 crash, 0 loss, 0 false
# success, 0 hang and no write outside the program's folders, or it fails.
attack: build
	tests/attack.sh $(BUILD)

format: test-deps
	$(SOURCES) | xargs -0 clang-format -i

# What CI checks: every source as clang-format would write it.
format-check: test-deps
	$(SOURCES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
