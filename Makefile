# make run   configure, build (Release) and start the engine at its console
# make test  configure, build and run every test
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

deps:
	@./scripts/install-deps.sh

# The board and interface tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKEL_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L "board|interface"

# The tablebase cache read by eight threads at once, under ThreadSanitizer.
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKEL_TSAN=ON
	cmake --build build-tsan -j $(JOBS) --target egtb_tests
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/egtb_tests --gtest_filter='*CacheThreads*'

clean:
	rm -rf build build-asan build-tsan
