# The two commands of the README: `make` builds every build, leaves the
# products in dist/ and shows them working; `make check` builds and runs
# every test. `make fuzz` fuzzes longer; `make bench` measures speed.
PRESETS := linux-x64 linux-x86 windows-x86
SANITIZE := linux-x64-sanitize
# ThreadSanitizer: every test, the module and ufhost instrumented. The whole
# set takes under a minute on 8 cores, so none is left out; the tests that
# read dates and convert values on several threads at once are the ones
# that matter here.
TSAN := linux-x64-tsan
FUZZ := linux-x64-fuzz
BUILDS := $(addprefix build-,$(PRESETS) $(SANITIZE) $(TSAN) $(FUZZ))
TESTS := $(addprefix test-,$(PRESETS) $(SANITIZE) $(TSAN))
# The one version number is CMakeLists.txt's; the archive is named after it.
VERSION := $(shell sed -nE 's/^ +VERSION ([0-9.]+)$$/\1/p' CMakeLists.txt)
RELEASE := Ombrel-$(VERSION)-win32.zip
UNPACKED := build/windows-x86/package/unpacked
# The release archive's time stamps: the last commit's time.
export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 1767225600)
WINE := scripts/with-wineserver build/windows-x86
# Each test case is a ctest test of its own: run them side by side.
JOBS := $(shell nproc 2>/dev/null || echo 2)

# Static pattern rules: make applies no implicit rule to a phony target.
.PHONY: all check fuzz bench packages clean $(BUILDS) $(TESTS) test-whole-range test-fuzz test-static

all: $(addprefix build-,$(PRESETS))
	@echo "== make: the products into dist/, and the release archive checked"
	cmake --install build/linux-x64 --prefix dist/linux-x64
	cmake --install build/linux-x86 --prefix dist/linux-x86
	cmake --install build/windows-x86 --prefix dist
	cd build/windows-x86 && cpack -B package >/dev/null
	cp build/windows-x86/package/$(RELEASE) build/windows-x86/package/$(RELEASE).sha256 dist/
	# dist/SHA256SUMS: the Windows files the install put there, and the archive.
	cd dist && cat $(RELEASE).sha256 >> SHA256SUMS && sha256sum -c --quiet SHA256SUMS
	# The archive checks itself once unpacked, as its install text says.
	rm -rf $(UNPACKED) && mkdir -p $(UNPACKED)
	cd $(UNPACKED) && cmake -E tar xf $(CURDIR)/dist/$(RELEASE) && cd Ombrel-$(VERSION) && sha256sum -c --quiet SHA256SUMS
	@# Every file in dist/, so that no product goes unnamed.
	@echo "Built, in dist/:" && cd dist && find . -type f | sort | sed 's|^\./|  |'
	@echo
	$(WINE) wine dist/ufhost.exe list
	$(WINE) wine dist/ufhost.exe call 'DateTo2000(1950-06-15, 50)'

# The ctest runs come last, so that the run ends on their summaries.
check: all test-static test-fuzz test-whole-range $(TESTS)

packages:
	@echo "== make: Debian packages that the builds and tests need"
	@scripts/install-packages
	@scripts/install-node-packages

$(BUILDS): build-%: packages
	@echo "== make: build $*"
	cmake --preset $* >/dev/null
	cmake --build --preset $*

test-linux-x64 test-linux-x86 test-linux-x64-sanitize test-linux-x64-tsan: test-%: build-%
	@echo "== make check: the tests of $*"
	tests/run-ctest --preset $* -j$(JOBS)

test-windows-x86: build-windows-x86
	@echo "== make check: the tests of windows-x86, under Wine"
	$(WINE) tests/run-ctest --preset windows-x86 -j$(JOBS)

# Every 32-bit day number on all three builds; the digests must agree.
test-whole-range: $(addprefix build-,$(PRESETS))
	@echo "== make check: every 32-bit day number on all three builds"
	$(WINE) tests/whole_range/run-whole-range $(addprefix build/,$(PRESETS))

# Each fuzz target's corpus replayed, then a minute of fuzzing each.
test-fuzz: build-$(FUZZ)
	@echo "== make check: the fuzz targets' corpora, then a minute of fuzzing each"
	tests/run-ctest --preset $(FUZZ) -j$(JOBS)
	tests/fuzz/run-fuzzers build/$(FUZZ) 60

# clang-tidy and cppcheck over the library and tools.
test-static: build-linux-x64
	@echo "== make check: clang-tidy and cppcheck"
	tests/static/run-static-checks build/linux-x64

# Ten minutes of fuzzing each.
fuzz: build-$(FUZZ)
	ctest --preset $(FUZZ) -j$(JOBS)
	tests/fuzz/run-fuzzers build/$(FUZZ) 600

# Speed on the 64-bit and the 32-bit build, and ufhost map's throughput.
bench: build-linux-x64 build-linux-x86
	build/linux-x64/bin/ombrel_bench
	build/linux-x86/bin/ombrel_bench
	bench/map-throughput build/linux-x64/bin/ufhost

clean:
	rm -rf build dist
