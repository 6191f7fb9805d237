# Two entry points for a fresh machine:
#   make run   installs what is missing, builds, runs the three benches to their end
#   make test  installs what is missing, builds and runs the tests: plainly,
#              under AddressSanitizer + UndefinedBehaviorSanitizer, and a short
#              fuzz run of the command line and of the simulation cycle
# and for a longer look:
#   make sanitize             the sanitizer build and its test run alone
#   make fuzz [FUZZ_TIME=s]   fuzzes the command line, then the simulation cycle
#                             against the reference model, FUZZ_TIME seconds in all
BUILD ?= build/release
BIN := $(BUILD)/bin
SANITIZE_BUILD ?= build/sanitize
FUZZ_BUILD ?= build/fuzz
FUZZ_TIME ?= 120
TEST_FUZZ_TIME ?= 10

# A sanitizer report aborts the program, so no test can take it for an
# ordinary exit status. Leaks are not looked for: the runtime frees nothing
# before exit, by design.
SANITIZER_ENV := \
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1

.PHONY: run test sanitize fuzz deps build clean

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
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory fuzz FUZZ_TIME=$(TEST_FUZZ_TIME)

sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIM_SANITIZE=ON > /dev/null
	@ninja -C $(SANITIZE_BUILD)
	@$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$$(nproc)

# Each target gets half of FUZZ_TIME. New inputs go to $(FUZZ_BUILD)/corpus
# (the command line) and $(FUZZ_BUILD)/design_corpus (designs), failing ones
# to $(FUZZ_BUILD)/crashes; fuzz/corpus holds the command line's seeds. The
# design target leaves leaks unchecked: the runtime frees nothing, by design.
FUZZ_HALF = $$(( ($(FUZZ_TIME) + 1) / 2 ))
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSIM_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
	@ninja -C $(FUZZ_BUILD) options_fuzz design_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/design_corpus $(FUZZ_BUILD)/crashes
	@echo "fuzzing the command line for $(FUZZ_HALF) s"
	@$(FUZZ_BUILD)/bin/options_fuzz -max_total_time=$(FUZZ_HALF) -timeout=5 -print_final_stats=1 \
	  -dict=fuzz/options.dict -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus fuzz/corpus 2> $(FUZZ_BUILD)/fuzz.log \
	  || { cat $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -E '^stat::number_of_executed_units|^Done' $(FUZZ_BUILD)/fuzz.log
	@echo "fuzzing the simulation cycle against the model for $(FUZZ_HALF) s"
	@ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/bin/design_fuzz -max_total_time=$(FUZZ_HALF) -timeout=10 -detect_leaks=0 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/design_corpus 2> $(FUZZ_BUILD)/design_fuzz.log \
	  || { cat $(FUZZ_BUILD)/design_fuzz.log; exit 1; }
	@grep -E '^stat::number_of_executed_units|^Done' $(FUZZ_BUILD)/design_fuzz.log

clean:
	rm -rf build
