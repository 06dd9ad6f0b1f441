# The two entry points of the README. Both install what is missing first.
.PHONY: run test deps

deps:
	tools/install-deps.sh

run: deps
	tools/run-demo

test: deps
	tools/run-tests
