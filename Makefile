# The two commands: `make run` starts the program, `make test` runs every test headless.
# Both install what is missing and build first: `make run` only the two programs, `make test`
# everything. `make package` builds the Debian package (build/package/tessvale_*.deb).

PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test package bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: configure
	@cmake --build --preset $(PRESET) --target Tessvale tessvale-plan
	@scripts/run

test: build
	@scripts/test

package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package

bench: build
	@scripts/bench

fuzz: deps
	@scripts/fuzz

clean:
	rm -rf build
