#!/usr/bin/env bash
# Regenerates docs/screenshots: the plugin window with each of its tabs, as a user sees it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Each picture from a fresh host folder: the settings a run saves (the chosen map, an enabled
# auto splitter, a connection at load) would change the next one.
kordane() {
    rm -rf "$home" && mkdir "$home"
    build/release/kordane --kordane-path "$home" "$@"
}
out=docs/screenshots
mkdir -p "$out"
rm -f "$out"/*.png

# The scene every screenshot is taken in.
# The run is in its third level, so that the auto splitter's live view has something to say.
scene=(-c "sim_map orvelsgiant" -c "sim_kismet Level int 1" -c "sim_kismet Timing bool false"
       -c "sim_kismet Deaths int 2" -c "sim_kismet Spawn vector 120 -4500 17"
       -c "sim_kismet displaytimer string 01:23" -c "sim_car_velocity 0 900 0"
       -c "speedrun_livesplit_connect" -c "sim_tick 120" -c "speedrun_savestate_save" -c ui_open
       -c "ui_pick_map giant \"Orvel's Giant Rings\""
       -c "ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map"
       -c "sim_kismet Timing bool true" -c "sim_wait 3" -c "sim_kismet Level int 2"
       -c "sim_wait 4" -c "sim_kismet Level int 3" -c "sim_wait 2")

kordane "${scene[@]}" -c "ui_screenshot $out/window.png" >/dev/null
mapfile -t tabs < <(kordane "${scene[@]}" -c ui_tabs | sed -n 's/^tab: //p')
for tab in "${tabs[@]}"; do
    slug=$(echo "$tab" | tr 'A-Z ' 'a-z-')
    kordane "${scene[@]}" -c "ui_tab $tab" -c "sim_tick 4" \
        -c "ui_screenshot $out/$slug.png" >/dev/null
    echo "$out/$slug.png"
done
echo "$out/window.png"

# The map view during a Speed Jump Rings 2 run: two sections done, the third's end awaited.
kordane -c "livesplit_segments 11" -c "speedrun_livesplit_connect" \
    -c ui_open -c "ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"" -c "sim_map sjr2" \
    -c "sim_kismet displaytimer string 01:07" -c "sim_tick 2" \
    -c "ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map" \
    -c "sim_kismet displaytimer string 00:00" -c "sim_wait 1" \
    -c "sim_car -2913 -23904 8240" -c "sim_tick 2" -c "sim_car 5025 -34555 12800" -c "sim_tick 2" \
    -c "sim_car 16500 -39500 10500 0 1500 0" -c "sim_player_add 2 Partner 12000 -36000 10000" \
    -c "sim_tick 2" -c "ui_click Map Tools/Auto Splitter/Map View" \
    -c "ui_click Map Tools/Auto Splitter/Map View/Fit" -c "sim_tick 4" \
    -c "ui_screenshot $out/map-view.png" >/dev/null
echo "$out/map-view.png"

# Practice on Speed Jump Rings 2: section 3 practised eight times from its checkpoint, the ninth
# attempt running. The panel with its plot, then the map view with the ghost of the best.
practice=(-c ui_open -c "ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"" -c "sim_map sjr2"
          -c "sim_kismet displaytimer string 01:07" -c "sim_tick 2"
          -c "ui_check Map Tools/Auto Splitter/Practice on"
          -c "ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map")
for seconds in 9.5 9.1 9.75 8.9 9.3 9.0 9.4 8.95; do
    practice+=(-c "speedrun_maptools_sjr2_cp3" -c "sim_car_velocity 1400 250 0"
               -c "sim_wait $seconds" -c "sim_car 26619 -37756 12944" -c "sim_tick 2")
done
practice+=(-c "speedrun_maptools_sjr2_cp3" -c "sim_car_velocity 1450 230 0" -c "sim_wait 4.2"
           -c "ui_click Map Tools/sjr2/Speed Jump Rings 2" -c "ui_click Map Tools/Checkpoints")
for picture in practice practice-ghost; do
    # Each picture's practice starts without times.
    rm -rf "$home/$picture"
    shown=(-c "sim_tick 4")
    if [ "$picture" = practice-ghost ]; then
        shown=(-c "ui_click Map Tools/Auto Splitter/Map View"
               -c "ui_click Map Tools/Auto Splitter/Map View/Fit" -c "sim_tick 4")
    fi
    "$kordane" --kordane-path "$home/$picture" --livesplit off "${practice[@]}" "${shown[@]}" \
        -c "ui_screenshot $out/$picture.png" >/dev/null
    echo "$out/$picture.png"
done
