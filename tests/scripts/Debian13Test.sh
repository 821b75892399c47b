#!/usr/bin/env bash
# What scripts/debian13 reads of the machine it runs on: the Debian mirror
# its apt sources name, and the mounts under its folder, whatever
# characters their paths hold. Runs copies of the script in trees of their
# own, at a path with a space, as a clone's may be, and at one without.
#
#   Debian13Test.sh SOURCE-TREE
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf --one-file-system "$work"' EXIT
tree="$work/a tree"
for copy in "$tree" "$work/tree"; do
  mkdir -p "$copy/scripts"
  cp "$source/scripts/debian13" "$copy/scripts/"
done
script=$tree/scripts/debian13
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
failed=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    printf 'FAILED: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failed=1
  fi
}

# mirror_of CASE EXPECTED [FILE CONTENT]...: an apt folder holding those
# files, and the mirror the root is made from with it.
mirror_of() {
  local name=$1 expected=$2 apt
  shift 2
  apt=$work/apt/$name
  mkdir -p "$apt/sources.list.d"
  while (($#)); do
    printf '%s\n' "$2" >"$apt/$1"
    shift 2
  done
  expect "$name" "$expected" "$(env -u ZT_DEBIAN_MIRROR "$script" mirror "$apt")"
}

mirror_of "deb822: the release's suite, not its security suite before it" \
  http://mirror.test/debian \
  sources.list.d/debian.sources "Types: deb
URIs: http://security.test/debian-security
Suites: $codename-security
Components: main

Types: deb deb-src
# a comment inside a stanza
URIs: http://mirror.test/debian
Suites: $codename $codename-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"

mirror_of "deb822: fields over several lines, names in any case, a switched-off stanza" \
  https://second.test/debian \
  sources.list.d/debian.sources "Types: deb
URIs: http://off.test/debian
Suites: $codename
Components: main
Enabled: no

types: deb
uris:
 https://second.test/debian
 http://third.test/debian
suites: stable
components: main"

# apt reads Enabled as a boolean: a number as strtol reads it, or a word.
for value in no False OFF without disable 0 00 0x0 08 yes true on 1 2 maybe; do
  case $value in
    no | False | OFF | without | disable | 0 | 00 | 0x0 | 08) expected=http://second.test/debian ;;
    *) expected=http://first.test/debian ;;
  esac
  mirror_of "deb822: Enabled: $value" $expected sources.list.d/debian.sources "Types: deb
URIs: http://first.test/debian
Suites: $codename
Components: main
Enabled: $value

Types: deb
URIs: http://second.test/debian
Suites: $codename
Components: main"
done

mirror_of "one-line: options, source packages and comments skipped" \
  http://one-line.test/debian \
  sources.list "# deb http://commented.test/debian $codename main
deb-src http://sources.test/debian $codename main
deb [ arch=amd64 signed-by=/usr/share/keyrings/k.gpg ] http://one-line.test/debian $codename main non-free-firmware"

mirror_of "another vendor's suite, components without main and unusable schemes skipped" \
  file:/srv/mirror/debian \
  sources.list.d/a-vendor.sources "Types: deb
URIs: https://vendor.test/node_20.x
Suites: nodistro
Components: main" \
  sources.list.d/b-contrib.list "deb http://contrib.test/debian $codename contrib" \
  sources.list.d/c-mirrors.sources "Types: deb
URIs: mirror+file:/etc/apt/mirrors.txt
Suites: $codename
Components: main" \
  sources.list.d/d-local.list "deb file:/srv/mirror/debian $codename main"

mirror_of "sources.list before sources.list.d/, which is read by name, whatever the form" \
  http://first.test/debian \
  sources.list.d/b.list "deb http://b.test/debian $codename main" \
  sources.list.d/a.sources "Types: deb
URIs: http://a.test/debian
Suites: $codename
Components: main" \
  sources.list "deb http://first.test/debian $codename main"

mirror_of "files apt does not read" "" \
  sources.list.d/debian.list.disabled "deb http://disabled.test/debian $codename main" \
  sources.list.d/debian.list.save "deb http://saved.test/debian $codename main"

expect "ZT_DEBIAN_MIRROR before the sources" http://chosen.test/debian \
  "$(ZT_DEBIAN_MIRROR=http://chosen.test/debian "$script" mirror "$work/apt/one-line: options, source packages and comments skipped")"

# Mounts under the folder, in a mount namespace of this test's own: the
# script names each, decoded, with how to unmount it, and deletes nothing.
# In the tree at a path with a space as well as in one without, where the
# space would not stop the step first. The mirror leads nowhere, should a
# step get as far as making a root.
mounted_in() {  # TREE
  local out=$1/build-debian13 point said
  mkdir -p "$out/root"
  touch "$out/root/kept"
  said=$(unshare --mount --propagation private bash -c '
    out=$1 script=$2
    mkdir -p "$out/root/with space" "$out/root/tab	and \\ backslash"
    mount -t tmpfs one "$out/root/with space"
    mkdir -p "$out/root/with space/deeper"
    mount -t tmpfs two "$out/root/with space/deeper"
    mount -t tmpfs three "$out/root/tab	and \\ backslash"
    status=0
    ZT_DEBIAN_MIRROR=http://127.0.0.1:9/debian "$script" root 2>&1 || status=$?
    echo "status $status"
    if test -e "$out/root/kept"; then echo kept; else echo deleted; fi' bash "$out" "$1/scripts/debian13")
  expect "$1: a step stops where something is mounted" "status 1" "$(grep '^status' <<<"$said")"
  expect "$1: and deletes nothing" kept "$(tail -n 1 <<<"$said")"
  for point in "$out/root/with space" "$out/root/with space/deeper" "$out/root/tab	and \\ backslash"; do
    expect "names $point" "  $point" "$(grep -Fx "  $point" <<<"$said" || true)"
    expect "says how to unmount $point" "  umount $(printf %q "$point")" \
      "$(grep -Fx "  umount $(printf %q "$point")" <<<"$said" || true)"
  done
  expect "$1: deepest first" "  umount $(printf %q "$out/root/with space/deeper")" \
    "$(grep -F "umount" <<<"$said" | grep -F "with" | head -n 1)"
  rm -rf "$out/root"
}
if unshare --mount --propagation private true 2>/dev/null; then
  mounted_in "$tree"
  mounted_in "$work/tree"
else
  echo "skipped: mounts under the folder (no private mount namespace here: no root rights, or a chroot)"
fi

status=0
said=$("$script" root 2>&1) || status=$?
expect "no root is made under a path with a space" \
  "1: debian13: debootstrap cannot make a root under a path with a space" "$status: $(cut -d, -f1 <<<"$said")"

exit $failed
