# Thin driver over CMake. Every target installs or builds what it needs first,
# so `make test` and `make run` work on a fresh Debian 12 machine.

BUILD    ?= build
RUNDIR   ?= $(BUILD)/run
JOBS     ?= $(shell nproc)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
FONT_SRC ?= /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb
WORDNET  ?= /usr/share/wordnet
XVFB     := xvfb-run -a -s "-screen 0 1024x768x24"

PACKAGES := build-essential cmake pkg-config clang libclang-rt-14-dev \
            freeglut3-dev libglu1-mesa-dev libftgl-dev libfreetype-dev libjpeg-dev \
            libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick \
            libtiff-tools libjpeg-turbo-progs wordnet-base fonts-urw-base35

.PHONY: all deps build test run data font snapshot clean format bench fuzz

SNAPSHOT_SECONDS ?= 60
SNAPSHOT        ?= $(BUILD)/snapshot.png

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The working directory of the program: dictionary files, font, grabs.
font: deps
	@mkdir -p $(RUNDIR)
	@cmp -s $(FONT_SRC) $(RUNDIR)/SCALS___.PFB || cp $(FONT_SRC) $(RUNDIR)/SCALS___.PFB

data: build
	@mkdir -p $(RUNDIR)
	@if [ ! -s $(RUNDIR)/index.def ] || [ ! -s $(RUNDIR)/data.def ] || \
	    [ $(BUILD)/tools/mkdict -nt $(RUNDIR)/index.def ]; then \
	  $(BUILD)/tools/mkdict --wordnet $(WORDNET) --out $(RUNDIR); \
	fi

# Benchmarks report ratios against baselines measured in the same run; they
# run where the program runs, next to the dictionary files and the font, under
# an X server of their own, and print one table (full output: BUILD/bench.log).
bench: build data font
	@$(XVFB) bench/run_benches.sh $(BUILD) $(RUNDIR)

# The fuzz target is built with clang and the address and undefined-behaviour
# sanitizers, apart from the normal build, and runs for FUZZ_TIME seconds from
# the kept inputs. An input that finds a fault is written to $(FUZZ_DIR);
# keep it in tests/data/dict/fuzz/ as a regression input.
FUZZ_DIR  ?= $(BUILD)/fuzz
FUZZ_TIME ?= 60
FUZZ_SRC  := fuzz/dict_fuzz.cpp $(wildcard dict/*.cpp)

$(FUZZ_DIR)/dict_fuzz: $(FUZZ_SRC) $(wildcard dict/*.h) | deps
	@mkdir -p $(FUZZ_DIR)
	clang++ -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
	  -fno-sanitize-recover=undefined -Idict $(FUZZ_SRC) -o $@

fuzz: $(FUZZ_DIR)/dict_fuzz
	@mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/dict_fuzz -max_total_time=$(FUZZ_TIME) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=$(CURDIR)/$(FUZZ_DIR)/ \
	  $(CURDIR)/$(FUZZ_DIR)/corpus $(CURDIR)/tests/data/dict/fuzz

run: build font data
	@if [ -z "$$DISPLAY" ]; then \
	  echo "No X display (DISPLAY is not set): run 'make snapshot' to see the program headless."; \
	  exit 1; \
	fi
	cd $(RUNDIR) && PATH="$(CURDIR)/$(BUILD)/tools:$$PATH" $(CURDIR)/$(BUILD)/app/wordsnake

# The program under Xvfb for about a minute, then a grab as a PNG.
snapshot: build data font
	PATH="$(CURDIR)/$(BUILD)/tools:$$PATH" tools/snapshot.sh $(CURDIR)/$(BUILD)/app/wordsnake \
	  $(RUNDIR) $(SNAPSHOT) $(SNAPSHOT_SECONDS)

clean:
	rm -rf $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
