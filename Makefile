# make run   configure, build (Release) and start the engine at its console
# make build configure and build; both install only the compiler, make and
#            CMake, and configure without the tests unless build/ has them
# make test  configure with the tests, build and run every test
# make asan  every test under AddressSanitizer and UndefinedBehaviorSanitizer
# make tsan  every test under ThreadSanitizer
# make win64 the Windows x64 build (mingw-w64) and its tests under wine; make
#            test runs it too when the cross compiler and wine are installed
BUILD ?= build
WIN64_BUILD ?= build-win64
HAVE_WIN64 := $(shell command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null && echo yes)
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build configure-tests deps deps-test asan tsan win64 clean

run: build
	./$(BUILD)/varkel

test: configure-tests
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
ifeq ($(HAVE_WIN64),yes)
	$(MAKE) win64
endif

win64: deps-test
	cmake -S . -B $(WIN64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WIN64_BUILD) -j $(JOBS)
	ctest --test-dir $(WIN64_BUILD) --output-on-failure -j $(JOBS)

# A first configuration leaves the tests out (they need GoogleTest and the
# Gaviota tables); a later one keeps what the build folder was set to.
FIRST_CONFIGURE = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DVARKEL_TESTS=OFF)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(FIRST_CONFIGURE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

configure-tests: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVARKEL_TESTS=ON $(CMAKE_FLAGS)

# What building needs, and what the tests use; the match opponents come with
# bench/match.sh.
deps:
	@./scripts/install-deps.sh build

deps-test:
	@./scripts/install-deps.sh test

# A build of its own with the sanitizer options $(2) in folder $(1), and every
# test in it; the tests wait VARKEL_TEST_TIME_SCALE times longer, as the
# program runs that many times slower.
define sanitized_tests
	cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKEL_TEST_TIMEOUT=900 $(2) $(CMAKE_FLAGS)
	cmake --build $(1) -j $(JOBS)
	ctest --test-dir $(1) --output-on-failure -j $(JOBS)
endef

asan: export VARKEL_TEST_TIME_SCALE ?= 3
asan: deps-test
	$(call sanitized_tests,build-asan,-DVARKEL_SANITIZE=ON)

# A race report fails the program that found it.
tsan: export TSAN_OPTIONS ?= halt_on_error=1
tsan: export VARKEL_TEST_TIME_SCALE ?= 10
tsan: deps-test
	$(call sanitized_tests,build-tsan,-DVARKEL_TSAN=ON)

clean:
	rm -rf build build-asan build-tsan build-win64
