#!/bin/bash
# zgamedata epochs over the packed real content exits 0 with every list printed. Over
# broken copies: an epoch without its background prints the default -1, an id repeated in
# the blitz list reads as the regular epoch's (group 1), each breach is named and the exit
# status is 1; without the file the catalogue is empty and the missing file is a problem.
set -euo pipefail
zgamedata=$1 pak=$2 data=$3
tool=$zgamedata
source "$(dirname "$0")/tool_test_common.sh"

run 0 "$work/shipped.txt" --pak "$pak" epochs
expect "$work/shipped.txt" "regular epochs: 3"
expect "$work/shipped.txt" "  epoch 0: title 'epoch_hamlet', background 0, music 'level_theme_1', 4 constructions"
expect "$work/shipped.txt" "  construction well_01: epoch 0, group 1, background 0"
expect "$work/shipped.txt" "  construction palace_01: final, group 0"
expect "$work/shipped.txt" "  construction tourney_statue_01: tourney, group 2"
expect "$work/shipped.txt" "  resource 1: 'res_name_1' 0xFFE4483C"
expect "$work/shipped.txt" "0 breaches"
expect "$work/shipped.txt" "0 problems in the log"

run 2 "$work/usage.txt" --pak "$pak" epochs 1
expect "$work/usage.txt" "usage: zgamedata"

cp -r "$data" "$work/data"
epochs="$work/data/Settings/Scenes/Shop/epochs.xml"
sed -i 's|<Epoch title="epoch_hamlet" background="0"|<Epoch title="epoch_hamlet"|' "$epochs"
sed -i 's|<Construction id="blitz_obelisk_01"|<Construction id="well_01"|' "$epochs"
run 1 "$work/broken.txt" --data "$work/data" epochs
expect "$work/broken.txt" "  epoch 0: title 'epoch_hamlet', background -1,"
expect "$work/broken.txt" "  construction well_01: blitz, group 1, background 0"
expect "$work/broken.txt" "breach: epoch backgrounds: Settings/Scenes/Shop/epochs.xml: Epoch 1 sets no background"
expect "$work/broken.txt" "breach: construction ids: Settings/Scenes/Shop/epochs.xml: BlitzEpoch construction 'well_01' repeats an id"
expect "$work/broken.txt" "2 breaches"

rm "$epochs"
run 1 "$work/missing.txt" --data "$work/data" epochs
expect "$work/missing.txt" "regular epochs: 0"
expect "$work/missing.txt" "failed to open xml file 'Settings/Scenes/Shop/epochs.xml'"
echo "zgamedata epochs: all cases passed"
