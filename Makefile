# Thin driver over CMake. Every target installs or builds what it needs first,
# so `make test` and `make run` work on a fresh Debian 12 machine.

BUILD    ?= build
# The dictionary: its sources in order, each "wordnet" or the name of a dictd
# database that Debian ships (gcide, devil, jargon, foldoc: package dict-NAME);
# a later source's definition of a term replaces an earlier one. The default
# keeps its files in build/run itself, as it always has; any other list gets a
# folder of its own there (build/run/gcide, build/run/wordnet+devil).
DICT     ?= wordnet
empty    :=
DICT_DIR := $(subst $(empty) $(empty),+,$(strip $(DICT)))
RUNDIR   ?= $(BUILD)/run$(if $(filter-out wordnet,$(DICT_DIR)),/$(DICT_DIR))
JOBS     ?= $(shell nproc)
# The tests mostly wait for frames (an X test takes 0.15 to 0.4 of a core, a
# page test in chromium about one): CTest counts its processors in half
# cores, each test's PROCESSORS saying how many it takes (tests/CMakeLists.txt),
# and runs twice JOBS of them; at most 16, as beyond 8 cores the longest
# test (kiosk_savers_e2e, some 140 s of xscreensaver's minutes) sets the
# suite's time.
TEST_JOBS ?= $(shell j=$$(( 2 * $(JOBS) )); [ $$j -le 16 ] || j=16; echo $$j)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
FONT_SRC ?= /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb
# The fonts for the characters FONT_SRC lacks, in order (FallbackGlyphFont).
FONT_FALLBACKS ?= /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
                  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
WORDNET  ?= /usr/share/wordnet
XVFB     := xvfb-run -a -s "-screen 0 1024x768x24"

PACKAGES := build-essential cmake pkg-config clang libclang-rt-14-dev \
            freeglut3-dev libglu1-mesa-dev libftgl-dev libfreetype-dev libjpeg-dev \
            libgtest-dev libbenchmark-dev libx11-dev libxfixes-dev libxss-dev libxext-dev libxrandr-dev \
            libdbus-1-dev \
            xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick \
            libtiff-tools libjpeg-turbo-progs ffmpeg wordnet-base fonts-urw-base35 fonts-dejavu-core fonts-droid-fallback zlib1g-dev \
            lintian desktop-file-utils
# The package of each dictd database that DICT names; the tests use all four.
PACKAGES += $(addprefix dict-,$(filter-out wordnet,$(DICT)))
test test-asan: PACKAGES += dict-gcide dict-devil dict-jargon dict-foldoc
# xscreensaver runs the hack and the kiosk is kept from it, with the GL visual
# that xscreensaver-gl finds for its GL hacks, as on a desktop with the GL
# hacks (releases newer than Debian's run no hack without it); a bus of the
# tests' own, and python's D-Bus, answer the kiosk's inhibit.
test test-asan: PACKAGES += xscreensaver xscreensaver-gl dbus-daemon python3-dbus python3-gi
# The web page: emscripten builds it, Debian's chromium shows it in the tests
# and benchmarks, python3 serves it; node and npm only when the machine has
# none (a node from elsewhere will do).
WEB_PACKAGES := emscripten chromium python3 $(if $(shell command -v node),,nodejs) \
                $(if $(shell command -v npm),,npm)
test bench web web-serve web-deps: PACKAGES += $(WEB_PACKAGES)

.PHONY: all display deps build build-run test run run-args-check data font snapshot poster video film package clean format \
        bench fuzz fuzz-campaign test-asan soak soak-screens web web-serve web-deps

SNAPSHOT_SECONDS ?= 60
SNAPSHOT        ?= $(BUILD)/snapshot.png

all: build

# `make run` needs a display that answers; it looks before it installs or
# builds anything, as everything else hangs off deps.
display:
	@tools/check_display.sh $(SNAPSHOT)

deps: | $(if $(filter run,$(MAKECMDGOALS)),display)
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get -o DPkg::Lock::Timeout=600 update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
	    install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what runs the program: the program, the dictionary builder and the
# grab command, without the tests and benchmarks, so that the first window
# of a fresh clone comes soon.
RUN_TARGETS := wordsnake mkdict scrsave

build-run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

test: build web
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The whole test suite built with clang's AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer, in a build folder of its own; any report
# fails its test. Options and leak suppressions: tests/robust/.
ASAN_BUILD ?= build-asan

$(ASAN_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWS_SANITIZE=ON

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The working directory of the program: dictionary files, font, grabs.
font: deps
	@mkdir -p $(RUNDIR)
	@cmp -s $(FONT_SRC) $(RUNDIR)/SCALS___.PFB || cp $(FONT_SRC) $(RUNDIR)/SCALS___.PFB

data: build-run
	@mkdir -p $(RUNDIR)
	@if [ ! -s $(RUNDIR)/index.def ] || [ ! -s $(RUNDIR)/data.def ] || \
	    [ $(BUILD)/tools/mkdict -nt $(RUNDIR)/index.def ]; then \
	  $(BUILD)/tools/mkdict $(foreach s,$(DICT),$(if $(filter wordnet,$(s)),--wordnet $(WORDNET),--dictd $(s))) \
	    --keep-fitting --out $(RUNDIR); \
	fi

# Benchmarks report ratios against baselines measured in the same run; they
# run where the program runs, next to the dictionary files and the font, under
# an X server of their own, and print one table (full output: BUILD/bench.log).
bench: build data font web
	@$(XVFB) bench/run_benches.sh $(BUILD) $(RUNDIR)

# Fuzz targets, one for each place where outside bytes enter: the dictionary
# loader (dict), the web page's parts of a dictionary and their merge into the
# running dictionary (part), a ring built from a definition text (snake, which needs an X
# server and runs under Xvfb), the builder's TSV, WordNet and dictd readers
# (tsv, wordnet, dictd). Each is built with clang, libFuzzer and the address and
# undefined-behaviour sanitizers, apart from the normal build, and runs for
# FUZZ_TIME seconds from its kept inputs. An input that finds a fault is
# written to $(FUZZ_DIR); keep it with the kept inputs (tests/data/dict/fuzz
# for dict, tests/data/robust/fuzz/TARGET for the others), where the tests
# run it, and fix the fault. The figures of the last run: $(FUZZ_DIR)/summary,
# with the executions per second of each target; a target slower than
# FUZZ_MIN_RATE a second is flagged SLOW there, since it explores little.
FUZZ_DIR     ?= $(BUILD)/fuzz
FUZZ_TIME    ?= 45
FUZZ_TARGETS ?= dict part snake tsv wordnet dictd
FUZZ_MIN_RATE ?= 100
FUZZ_CXX     := clang++ -std=c++17 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
                -fno-sanitize-recover=undefined
DICT_SRC     := $(wildcard dict/*.cpp)
APP_SRC      := $(filter-out app/main.cpp,$(wildcard app/*.cpp)) \
                $(wildcard text/*.cpp text/desktop/*.cpp framework/*.cpp framework/desktop/*.cpp)
SANITIZER_ENV := ASAN_OPTIONS=allocator_may_return_null=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/robust/lsan.supp:print_suppressions=0

$(FUZZ_DIR)/dict_fuzz: fuzz/dict_fuzz.cpp fuzz/reference_text.h $(DICT_SRC) $(wildcard dict/*.h) | deps
	@mkdir -p $(FUZZ_DIR)
	$(FUZZ_CXX) -Idict fuzz/dict_fuzz.cpp $(DICT_SRC) -o $@

$(FUZZ_DIR)/part_fuzz: fuzz/part_fuzz.cpp fuzz/reference_text.h $(DICT_SRC) $(wildcard dict/*.h) | deps
	@mkdir -p $(FUZZ_DIR)
	$(FUZZ_CXX) -Idict fuzz/part_fuzz.cpp $(DICT_SRC) -o $@

READER_SRC   := builder/TermCollector.cpp builder/DictdDatabase.cpp builder/DictdProse.cpp \
                builder/DictdHeadword.cpp
$(FUZZ_DIR)/%_fuzz: fuzz/%_fuzz.cpp fuzz/term_checks.h $(READER_SRC) $(READER_SRC:.cpp=.h) $(DICT_SRC) | deps
	@mkdir -p $(FUZZ_DIR)
	$(FUZZ_CXX) -Idict -Ibuilder $< $(READER_SRC) $(DICT_SRC) -lz -o $@

$(FUZZ_DIR)/snake_fuzz: fuzz/snake_fuzz.cpp $(APP_SRC) $(DICT_SRC) $(wildcard app/*.h text/*.h text/desktop/*.h dict/*.h framework/*.h) | deps
	@mkdir -p $(FUZZ_DIR)
	$(FUZZ_CXX) -Iapp -Itext -Itext/desktop -Idict -Iframework -DWS_FONT='"$(FONT_SRC)"' $$(pkg-config --cflags glut ftgl freetype2 dbus-1) \
	  fuzz/snake_fuzz.cpp $(APP_SRC) $(DICT_SRC) tests/robust/keep_libraries_loaded.cpp \
	  $$(pkg-config --libs glut ftgl freetype2 dbus-1) -lGLU -lGL -lX11 -lXrandr -lXss -lXext -ljpeg -o $@

fuzz: $(foreach t,$(FUZZ_TARGETS),$(FUZZ_DIR)/$(t)_fuzz)
	@rm -f $(FUZZ_DIR)/summary
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus-$$t; \
	  echo "== $${t}_fuzz for $(FUZZ_TIME) s"; \
	  case $$t in dict) kept=tests/data/dict/fuzz; len=4096; run=;; \
	    snake) kept=tests/data/robust/fuzz/snake; len=40000; run=tests/xrun.sh;; \
	    *) kept=tests/data/robust/fuzz/$$t; len=4096; run=;; esac; \
	  $(SANITIZER_ENV) $$run $(FUZZ_DIR)/$${t}_fuzz -max_total_time=$(FUZZ_TIME) -max_len=$$len \
	    -timeout=10 -print_final_stats=1 -artifact_prefix=$(CURDIR)/$(FUZZ_DIR)/$$t- \
	    $(CURDIR)/$(FUZZ_DIR)/corpus-$$t $(CURDIR)/$$kept 2>$(FUZZ_DIR)/$$t.log; \
	  status=$$?; \
	  runs=$$(sed -n 's/^stat::number_of_executed_units: *//p' $(FUZZ_DIR)/$$t.log); \
	  rate=$$(sed -n 's/^stat::average_exec_per_sec: *//p' $(FUZZ_DIR)/$$t.log); \
	  slow=; [ "$${rate:-0}" -ge $(FUZZ_MIN_RATE) ] || slow=" SLOW: below $(FUZZ_MIN_RATE)/s"; \
	  echo "$$t: $${runs:-?} executions in $(FUZZ_TIME) s, $${rate:-?}/s, exit status $$status$$slow" | \
	    tee -a $(FUZZ_DIR)/summary; \
	  [ $$status = 0 ] || { tail -40 $(FUZZ_DIR)/$$t.log; failed=1; }; \
	done; echo "== summary"; cat $(FUZZ_DIR)/summary; [ -z "$$failed" ]

# A campaign: each target until its coverage stops growing for PLATEAU
# seconds or LIMIT seconds have passed (defaults 600 and 1800); what it found
# is merged into its kept inputs. Figures: $(FUZZ_DIR)/campaign.
fuzz-campaign: $(foreach t,$(FUZZ_TARGETS),$(FUZZ_DIR)/$(t)_fuzz)
	fuzz/campaign.sh $(FUZZ_DIR) $(FUZZ_TARGETS)

# The soak run: the program of the sanitizer build under Xvfb, growing to a
# full word registry while the pointer moves and grabs are made, for
# SOAK_SECONDS in all and at least SOAK_AFTER after the registry is full;
# resident memory and frames over time go to $(ASAN_BUILD)/soak.txt. See
# tests/robust/soak.sh for the other settings.
# SOAK_REGROW=MINUTES soaks the installation mode instead, as a screen that
# runs all day: the program of the normal build grows WordNet's tree
# SOAK_REGROWTHS + 1 times (10 regrowths), films each complete tree for 4 s
# (100 +- 15 frames) and checks that resident memory stays flat (the last
# five regrowths within 2 MB); the figures go to $(BUILD)/soak.txt.
# SOAK_DICT=soak keeps the soak dictionary and the sanitizer build for it.
# See tests/robust/soak.sh for the other settings.
SOAK_SECONDS ?= 300
SOAK_AFTER   ?= 120
SOAK_REGROW  ?=
SOAK_DICT    ?= $(if $(SOAK_REGROW),wordnet,soak)
SOAK_REGROWTHS ?= $(if $(filter wordnet,$(SOAK_DICT)),10,3)
SOAK_BUILD   := $(if $(filter wordnet,$(SOAK_DICT)),$(BUILD),$(ASAN_BUILD))

soak: deps $(SOAK_BUILD)/CMakeCache.txt
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target wordsnake make_soak_dict mkdict
	WS_BUILD_DIR=$(CURDIR)/$(SOAK_BUILD) WS_FONT=$(FONT_SRC) SOAK_SECONDS=$(SOAK_SECONDS) \
	  SOAK_AFTER=$(SOAK_AFTER) SOAK_REGROW=$(SOAK_REGROW) SOAK_DICT=$(SOAK_DICT) \
	  SOAK_REGROWTHS=$(SOAK_REGROWTHS) SOAK_FILM=$(if $(filter wordnet,$(SOAK_DICT)),1,0) \
	  tests/xrun.sh tests/robust/soak.sh

# ARGS are the program's options: make run ARGS="--kiosk --start ocean".
# They reach the program through tools/run_args.sh, not through a shell, so
# that a quote is itself (ARGS="--start caf'e"); a part in double quotes is
# one argument (ARGS='--start "two words"').
ARGS ?=

# The installation's screen: the program as the service runs it, with
# WordNet, nobody at the pointer, a picture of the screen every SCREENS_EVERY
# seconds (5) for SCREENS_MINUTES (10), none of them less than 1% drawn after
# the first 10 s of each tree, the tree's middle on the screen in all,
# a new tree every SCREENS_REGROW minutes after the last is complete (1), and
# on until SCREENS_REGROWTHS new trees have grown (4), on a screen of
# SCREENS_SIZE (1920x1080; 3840x2160 for 4K, 1024x768 as the tests').
# Figures: $(BUILD)/screens.txt.
SCREENS_MINUTES   ?= 10
SCREENS_REGROW    ?= 1
SCREENS_REGROWTHS ?= 4
SCREENS_SIZE      ?= 1920x1080
SCREENS_EVERY     ?= 5

soak-screens: build-run data font
	SCREENS_MINUTES=$(SCREENS_MINUTES) SCREENS_EVERY=$(SCREENS_EVERY) SCREENS_REGROW=$(SCREENS_REGROW) SCREENS_REGROWTHS=$(SCREENS_REGROWTHS) \
	  SCREENS_LOG=$(CURDIR)/$(BUILD)/screens-$(SCREENS_SIZE).txt XRUN_SCREEN=$(SCREENS_SIZE)x24 \
	  tests/xrun.sh tests/robust/screens_soak.sh $(CURDIR)/$(BUILD)/app/wordsnake $(abspath $(RUNDIR)) \
	  $(CURDIR)/$(BUILD)/tests/app/imgstat

run: export MAKE_RUN_ARGS = $(ARGS)
run: display build-run font data
	cd $(RUNDIR) && PATH="$(CURDIR)/$(BUILD)/tools:$$PATH" $(CURDIR)/tools/run_args.sh \
	  $(CURDIR)/$(BUILD)/app/wordsnake

# The program under Xvfb for about a minute, then a grab as a PNG. It runs in
# a folder of its own, beside the dictionary files and the font of RUNDIR, so
# that the grabs of `make run` keep their numbering.
SNAPDIR ?= $(BUILD)/snapshot-run

snapshot: build-run data font
	@rm -rf $(SNAPDIR) && mkdir -p $(SNAPDIR)
	@for f in index.def data.def SCALS___.PFB; do ln -s $(abspath $(RUNDIR))/$$f $(SNAPDIR)/$$f; done
	PATH="$(CURDIR)/$(BUILD)/tools:$$PATH" tools/snapshot.sh $(CURDIR)/$(BUILD)/app/wordsnake \
	  $(SNAPDIR) $(SNAPSHOT) $(SNAPSHOT_SECONDS)

# A poster of a grown tree, the way `make snapshot` makes its grab: the
# program under Xvfb for POSTER_SECONDS in a folder of its own, then `p`, into
# $(POSTER) (WORDSNAKE_POSTER times 1024 x 768: 4096 x 3072 by default), with
# a preview PNG 1024 pixels wide beside it ($(POSTER:.tif=.png)).
POSTER_SECONDS ?= 60
POSTER         ?= $(BUILD)/poster.tif
POSTDIR        ?= $(BUILD)/poster-run

poster: build-run data font
	@rm -rf $(POSTDIR) && mkdir -p $(POSTDIR)
	@for f in index.def data.def SCALS___.PFB; do ln -s $(abspath $(RUNDIR))/$$f $(POSTDIR)/$$f; done
	tools/poster.sh $(CURDIR)/$(BUILD)/app/wordsnake $(POSTDIR) $(POSTER) $(POSTER_SECONDS)

# The Debian packages, PACKAGE_DIR/wordsnake_VERSION_ARCH.deb (the program)
# and wordsnake-data_VERSION_all.deb (the dictionary), made from the normal
# build (see packaging/), and lintian's verdict on them: any error fails.
PACKAGE_DIR ?= $(BUILD)
DEBS = $(PACKAGE_DIR)/wordsnake_*.deb $(PACKAGE_DIR)/wordsnake-data_*.deb

package: build
	@rm -f $(DEBS)
	cd $(BUILD) && cpack -G DEB -B $(abspath $(PACKAGE_DIR))
	lintian --fail-on error --tag-display-limit 0 $(DEBS)
	@ls $(DEBS)

# The program filmed under Xvfb for VIDEO_SECONDS, in a folder of its own
# ($(BUILD)/video), into $(VIDEO); beside it the looping animation made from
# the film ($(VIDEO:.mp4=.webp)), which docs/ keeps for the README.
VIDEO_SECONDS ?= 60
VIDEO         ?= $(BUILD)/wordsnake.mp4

video: build-run data font
	tools/video.sh $(CURDIR)/$(BUILD)/app/wordsnake $(RUNDIR) $(BUILD)/video $(VIDEO) $(VIDEO_SECONDS)

# A film rendered frame by frame rather than recorded: the program under
# Xvfb renders the first FILM_SECONDS of WordNet's tree at FILM_SIZE and
# FILM_RATE frames a second (--film), every frame, into $(FILM); beside it
# the looping animation made from the film ($(FILM:.mp4=.webp)), as the
# README's is made (FILM_SIZE=1024x768).
FILM_SECONDS ?= 60
FILM_SIZE    ?= 1920x1080
FILM_RATE    ?= 25
FILM         ?= $(BUILD)/film.mp4
FILMDIR      ?= $(BUILD)/film-run

# What make run hands the program, for the check of ARGS
# (tests/app/run_args_test.sh): RUN_ARGS_PROGRAM stands in for it.
run-args-check: export MAKE_RUN_ARGS = $(ARGS)
run-args-check:
	@tools/run_args.sh $(RUN_ARGS_PROGRAM)

film: export MAKE_RUN_ARGS = $(ARGS)
film: build-run data font
	@rm -rf $(FILMDIR)
	tests/xrun.sh tools/run_args.sh $(CURDIR)/$(BUILD)/app/wordsnake --data $(abspath $(RUNDIR)) \
	  --output $(FILMDIR) --film $(FILM_SECONDS) --film-size $(FILM_SIZE) --film-rate $(FILM_RATE)
	@mv $(FILMDIR)/film-0000.mp4 $(FILM) && rm -rf $(FILMDIR) && echo "The film is $(FILM)"
	@echo "The animation is $$(tools/animation.sh $(FILM) $(FILM:.mp4=.webp))"

# The web page, a static folder: index.html, its script, the program as
# WebAssembly, and one folder of data files for each dictionary of DICT, each
# a name as `make run DICT=` takes it, several joined by "+" (make web
# DICT="wordnet gcide wordnet+devil" builds three; ?dict=NAME picks one,
# wordnet by default). The program and the data files are kept gzipped
# (NAME.gz), and the page inflates them, so that they travel compressed from
# any server; the dictionary is also cut into parts (parts/N.gz, with term
# lists terms/HH.gz and parts.json, by build/tools/cutdict) that the page
# streams in the order the tree needs them;
# dicts.json lists the dictionary folders the page folder holds. The program
# is built from the same sources as the desktop's, with emscripten, in a CMake
# build of its own; the glyph files of each dictionary are baked from the
# desktop's font under Xvfb, at the words' raster and four times finer (for
# smooth text and posters, fetched only for those). The page works offline
# once visited: its service worker, sw.js, is written last (web/release.sh)
# with the list of the folder's files and their digests, so that every build
# is a release of its own; its manifest's icons are cut from docs/snapshot.png.
WEB_DIR   ?= $(BUILD)/web
WEB_CMAKE := $(BUILD)/web-cmake
WEB_PORT  ?= 8000
# emcc needs Debian's node modules (acorn) even with another node.
EMENV     := NODE_PATH=/usr/share/nodejs

# npm ci again whenever the lock file differs from the one last installed.
web-deps: deps
	@cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json || \
	  (cd tests/web && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.installed-lock.json)

PAGE_SCRIPTS := accent-fold.js page-stream.js page-reading.js page-canvas.js page-input.js page-caption.js \
  wordsnake-page.js page-share.js page-offline.js

web: build web-deps
	@[ -f $(WEB_CMAKE)/CMakeCache.txt ] || $(EMENV) emcmake cmake -S web -B $(WEB_CMAKE)
	$(EMENV) cmake --build $(WEB_CMAKE) -j $(JOBS)
	@mkdir -p $(WEB_DIR)
	@cp web/index.html web/wordsnake.webmanifest $(WEB_DIR)/
	@# The scripts go without their comment lines: a visitor fetches a quarter less.
	@for f in $(PAGE_SCRIPTS); do \
	  sed '/^[[:space:]]*\/\//d' web/$$f >$(WEB_DIR)/$$f.part && mv $(WEB_DIR)/$$f.part $(WEB_DIR)/$$f || exit 1; \
	done
	@cmp -s $(word 1,$(FONT_FALLBACKS)) $(WEB_DIR)/DejaVuSans.ttf || \
	  cp $(word 1,$(FONT_FALLBACKS)) $(WEB_DIR)/DejaVuSans.ttf
	@for size in 192 512; do \
	  [ $(WEB_DIR)/icon-$$size.png -nt docs/snapshot.png ] || \
	    ffmpeg -v error -y -i docs/snapshot.png -frames:v 1 -compression_level 9 -filter_complex \
	      "crop=512:512:300:120,scale=$$size:$$size:flags=area,split[a][b];[a]palettegen=max_colors=32:reserve_transparent=0[p];[b][p]paletteuse=dither=none" \
	      $(WEB_DIR)/icon-$$size.png || exit 1; \
	done
	@rm -f $(WEB_DIR)/wordsnake.js $(WEB_DIR)/wordsnake.wasm
	@for f in wordsnake.js wordsnake.wasm; do \
	  gzip -9 -n -c $(WEB_CMAKE)/$$f >$(WEB_DIR)/$$f.gz.part && mv $(WEB_DIR)/$$f.gz.part $(WEB_DIR)/$$f.gz || exit 1; \
	done
	@for d in $(DICT); do \
	  sources=$$(echo $$d | tr + ' '); \
	  $(MAKE) --no-print-directory data DICT="$$sources" || exit 1; \
	  from=$(BUILD)/run$$([ $$d = wordnet ] || echo /$$d); \
	  to=$(WEB_DIR)/$$d; \
	  mkdir -p $$to; rm -f $$to/index.def $$to/data.def $$to/glyphs.bin; \
	  for f in index.def data.def; do \
	    if [ ! -s $$to/$$f.gz ] || [ $$from/$$f -nt $$to/$$f.gz ]; then \
	      gzip -9 -n -c $$from/$$f >$$to/$$f.gz.part && mv $$to/$$f.gz.part $$to/$$f.gz || exit 1; \
	    fi; \
	  done; \
	  if [ ! -s $$to/parts.json ] || [ $$to/data.def.gz -nt $$to/parts.json ] || \
	     [ $(BUILD)/tools/cutdict -nt $$to/parts.json ]; then \
	    $(BUILD)/tools/cutdict $$from $$to >/dev/null || exit 1; \
	  fi; \
	  for g in glyphs:1 glyphs-finer:4; do \
	    name=$${g%:*}; finer=$${g#*:}; \
	    if [ ! -s $$to/$$name.bin.gz ] || [ $$to/data.def.gz -nt $$to/$$name.bin.gz ] || \
	       [ $(BUILD)/tools/bakeglyphs -nt $$to/$$name.bin.gz ]; then \
	      tests/xrun.sh $(BUILD)/tools/bakeglyphs --finer $$finer $$from/data.def $(FONT_SRC) $$to/$$name.bin.part \
	        $(FONT_FALLBACKS) && \
	        gzip -9 -n -c $$to/$$name.bin.part >$$to/$$name.bin.gz && rm -f $$to/$$name.bin.part || exit 1; \
	    fi; \
	  done; \
	done
	@cd $(WEB_DIR) && ls -d */index.def.gz 2>/dev/null | sed 's|/index.def.gz$$||' | \
	  awk 'BEGIN { printf "[" } { printf "%s\"%s\"", (NR > 1 ? ", " : ""), $$0 } END { print "]" }' >dicts.json
	@web/release.sh $(WEB_DIR)
	@echo "The page is in $(WEB_DIR)/ (make web-serve serves it)"

# Serves the page on 127.0.0.1 (WEB_PORT; 0 picks a free port) until Ctrl-C.
web-serve: deps
	@[ -f $(WEB_DIR)/index.html ] || { echo "no page in $(WEB_DIR): run make web first" >&2; exit 1; }
	web/serve.sh $(WEB_DIR) $(WEB_PORT)

clean:
	rm -rf $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
