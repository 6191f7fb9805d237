# Two entry points for a fresh machine:
#   make run   installs what is missing, builds, runs the three benches to their end
#   make test  installs what is missing, builds and runs the tests
BUILD ?= build/release
BIN := $(BUILD)/bin

.PHONY: run test deps build clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
	@ninja -C $(BUILD)

# Each bench's stop time lies just after its end-of-test report.
run: build
	@set -e; \
	for bench in noughtrig:10200us unityrig:5916us shiftrig:1851ns; do \
	  prog=$${bench%%:*}; stop=$${bench#*:}; \
	  if [ -x $(BIN)/$$prog ]; then \
	    echo "== $$prog --stop-time=$$stop"; \
	    $(BIN)/$$prog --stop-time=$$stop; \
	  fi; \
	done

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

clean:
	rm -rf build
