#!/usr/bin/env bash
# Runs a command inside a fresh Xvfb server of 1024x768 pixels at 24 bits.
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
