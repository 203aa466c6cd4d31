#!/bin/sh
# tools/campaign.sh [BUILD_DIR]: the whole campaign from an empty save, every level of every mode
# and every bus, through the real busgame-sim with the end-to-end test's checks (CI runs it too,
# among the other tests). Prints the wall time. BUILD_DIR defaults to build/debug.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
tests=$build/tests/e2e/e2e_tests
[ -x "$tests" ] || { echo "campaign: no $tests (build first)" >&2; exit 2; }
start=$(date +%s)
ALSOFT_DRIVERS=null "$tests" --gtest_filter='FromASave/CampaignRunTest.*/EmptySave'
echo "campaign: the whole campaign took $(( $(date +%s) - start )) s of wall time"
