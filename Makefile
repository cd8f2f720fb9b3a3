# Lexivante: `make run` builds and starts the program, `make test` builds
# and runs every test, `make bench` prints every benchmark figure. They
# install the Debian packages they need first (as root), or say which
# command to run.

PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
	libvterm-dev tmux apertium-eng-spa lttoolbox lttoolbox-dev libxml2-dev libicu-dev zlib1g-dev \
	wordnet-base dict-freedict-eng-spa dict-freedict-spa-eng hunspell-es wspanish \
	clang libclang-rt-dev groff-base locales vttest screen python3

# What `make bench` measures against: sdcv and dict with dictd (a lookup),
# python3 (the timed scripts).
BENCH_PACKAGES := sdcv dictd dict python3

BUILD ?= build
# The fuzz targets: a clang build with the sanitizers, beside the main one.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
ARGS ?=
# Where `make install` puts the program: per user unless told otherwise.
PREFIX ?= $(HOME)/.local

.PHONY: all deps bench-deps build run test fuzz bench install uninstall pictures clean

all: build

# Installs the packages of $(1) that are missing (as root), or names the
# command to run and then runs $(2) (exit 1: stop; true: go on without them).
define install_missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run as root:"; \
	    echo "  apt-get install -y $$missing"; \
	    $(2); \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES),exit 1)

# The peers `make bench` measures the program against (the build does not
# need them); without them their figures are skipped.
bench-deps:
	$(call install_missing,$(BENCH_PACKAGES),echo "(the figures against them are skipped)")

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/lexivant $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

# Replays every fuzz corpus, then fuzzes each target for FUZZ_SECONDS.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLEX_FUZZ=ON -DLEX_SANITIZE=ON -DLEX_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure

# The program directory to PREFIX/lib/lexivante, the lexivant link to PREFIX/bin,
# the manual page to PREFIX/share/man/man1. Only what is installed is built
# (the program and its data, not the tests), and the program goes in stripped.
INSTALL_TARGETS := lexivant_exe dict_data help_data
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@case ":$$PATH:" in *":$(PREFIX)/bin:"*) ;; \
	  *) echo "Note: $(PREFIX)/bin is not on your PATH; add it to run lexivant by name." ;; esac

# Removes what install wrote under PREFIX; a user's auxiliary dictionaries stay.
uninstall:
	cmake -DPREFIX=$(PREFIX) -P install/uninstall.cmake

# The README's pictures, made again from the current build (doc/pictures/).
pictures: build
	@command -v rsvg-convert >/dev/null && command -v vim >/dev/null && command -v python3 >/dev/null || \
	  if [ "$$(id -u)" = 0 ]; then apt-get install -y -qq librsvg2-bin vim python3; \
	  else echo "Run as root: apt-get install -y librsvg2-bin vim python3"; exit 1; fi
	bash tools/pictures/make_pictures.sh $(BUILD)/bin doc/pictures

bench: build bench-deps
	bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
