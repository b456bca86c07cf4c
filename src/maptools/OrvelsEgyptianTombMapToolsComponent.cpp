/*
 * Pairs the tomb's own auto splitter with the shared reload tools, under the key "orvelstomb" that
 * its saved variables carry.
 */
#include "OrvelsEgyptianTombMapToolsComponent.h"

#include "autosplitters/OrvelsEgyptianTombAutoSplitterComponent.h"

OrvelsEgyptianTombMapToolsComponent::OrvelsEgyptianTombMapToolsComponent(Splitwright* plugin)
    : ReloadMapToolsComponent(plugin,
                              std::make_shared<OrvelsEgyptianTombAutoSplitterComponent>(plugin),
                              "Orvel's Egyptian Tomb", "orvelstomb") {}
