# make run   configure, build (Release) and start the engine at its console
# make test  configure, build and run every test
# make asan  every test under AddressSanitizer and UndefinedBehaviorSanitizer
# make tsan  every test under ThreadSanitizer
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps asan tsan clean

run: build
	./$(BUILD)/varkel

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The compiler and what the tests run; the match opponents come with bench/match.sh.
deps:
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
asan: deps
	$(call sanitized_tests,build-asan,-DVARKEL_SANITIZE=ON)

# A race report fails the program that found it.
tsan: export TSAN_OPTIONS ?= halt_on_error=1
tsan: export VARKEL_TEST_TIME_SCALE ?= 10
tsan: deps
	$(call sanitized_tests,build-tsan,-DVARKEL_TSAN=ON)

clean:
	rm -rf build build-asan build-tsan
