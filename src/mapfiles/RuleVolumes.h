//! A map file's boxes and checkpoints as the map view shows them, read from the parsed rules.
#pragma once

#include <string>
#include <vector>

#include "autosplitters/MapView.h"
#include "autosplitters/SplitVolume.h"
#include "mapfiles/MapDefinition.h"

namespace mapfile {

// Every rule with a box condition; its text starts with the file and the rule's line.
std::vector<SplitVolume> RuleVolumes(const MapDefinition& map, const std::string& fileName);
// Every checkpoint that puts the local car somewhere: where its last `car` step puts it.
std::vector<MapView::CheckpointPlace> CheckpointPlaces(const MapDefinition& map);

}  // namespace mapfile
