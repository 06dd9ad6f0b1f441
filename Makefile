# The entry points of the README. All install what is missing first.
.PHONY: run test fuzz deps

deps:
	tools/install-deps.sh

run: deps
	tools/run-demo

test: deps
	tools/run-tests

# make fuzz [MINUTES=n]: every fuzz target for n minutes (default 10), side by side.
MINUTES ?= 10
fuzz: deps
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $$(nproc)
	tools/run-fuzzers $(MINUTES)
