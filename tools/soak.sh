#!/bin/sh
# Soak: the bot plays headless for HOURS of game time, restarting the game every few levels.
#   tools/soak.sh HOURS [BINARY]
exec python3 "$(dirname "$0")/soak.py" "$@"
