#!/usr/bin/env bash
# Runs a command inside a private network namespace with only loopback up, so nothing it
# sends (the start-up UDP query included) can leave the machine.
set -euo pipefail
if [ "${LUMORA_IN_NETNS:-}" = 1 ]; then exec "$@"; fi
export LUMORA_IN_NETNS=1
if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
  exec unshare --net bash -c 'ip link set lo up && exec "$@"' netns "$@"
elif unshare --user --map-root-user --net true 2>/dev/null; then
  exec unshare --user --map-root-user --net bash -c 'ip link set lo up && exec "$@"' netns "$@"
fi
echo "netns: cannot make a private network namespace (needs root or user namespaces);" >&2
echo "netns: running without one, so traffic is not confined to loopback" >&2
exec "$@"
