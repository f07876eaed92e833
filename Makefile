# The two commands: `make run` starts the program, `make test` runs every test headless.
# Both install what is missing and build first.

PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@scripts/run

test: build
	@scripts/test

bench: build
	@scripts/bench

fuzz: deps
	@scripts/fuzz

clean:
	rm -rf build
