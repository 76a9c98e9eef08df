# Front end of the CMake build. `make run` starts the program, `make test` runs every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all deps build run test install package sanitize-test bench format clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Without any display the window cannot open: draw this month's calendar to a PNG instead.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/app/solnea; else \
		out=$(BUILD)/calendar-$$(date +%Y-%m).png; \
		$(BUILD)/app/solnea render --layout month --year $$(date +%Y) --month $$(date +%-m) \
			$(BUILD)/app/sample-landscape.jpg $$out >/dev/null && \
		echo "画面（DISPLAY）がないためウィンドウを開けません。今月のカレンダーを $$out に描きました。"; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Into PREFIX (/usr/local unless given), e.g. `make install PREFIX=$$HOME/.local`; DESTDIR stages it.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD)/, installed with `apt-get install ./$(BUILD)/solnea_*.deb`.
package: build
	cd $(BUILD) && cpack -G DEB

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer. Without
# intercept_tls_get_addr=0 the leak check can crash on the thread storage of unloaded Qt plugins.
sanitize-test: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLNEA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@tools/install-deps.sh tools/bench-packages.txt
	$(BUILD)/bench/bench_engine
	$(BUILD)/bench/bench_preview
	$(BUILD)/bench/bench_print
	$(BUILD)/bench/bench_looks
	$(BUILD)/bench/bench_wallpaper
	$(BUILD)/bench/bench_startup
	$(BUILD)/bench/bench_settings
	bench/thumbnails.sh $(BUILD)

format:
	find engine platform mainwin preview print wallpaper app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
