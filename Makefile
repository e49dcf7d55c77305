# The two commands of the README: `make` builds every build and leaves the
# products in dist/; `make check` builds and runs every test.
PRESETS := linux-x64 linux-x86 windows-x86
SANITIZE := linux-x64-sanitize
BUILDS := $(addprefix build-,$(PRESETS) $(SANITIZE))
TESTS := $(addprefix test-,$(PRESETS) $(SANITIZE))

# Static pattern rules: make applies no implicit rule to a phony target.
.PHONY: all check packages clean $(BUILDS) $(TESTS)

all: $(addprefix build-,$(PRESETS))
	cmake --install build/linux-x64 --prefix dist/linux-x64
	cmake --install build/linux-x86 --prefix dist/linux-x86
	cmake --install build/windows-x86 --prefix dist
	@echo "Built: $$(cd dist && ls Ombrel.dll linux-x64/libOmbrel.so linux-x86/libOmbrel.so | tr '\n' ' ')"

check: all $(TESTS)

packages:
	@scripts/install-packages

$(BUILDS): build-%: packages
	cmake --preset $* >/dev/null
	cmake --build --preset $*

test-linux-x64 test-linux-x86 test-linux-x64-sanitize: test-%: build-%
	ctest --preset $*

test-windows-x86: build-windows-x86
	scripts/with-wineserver build/windows-x86 ctest --preset windows-x86

clean:
	rm -rf build dist
