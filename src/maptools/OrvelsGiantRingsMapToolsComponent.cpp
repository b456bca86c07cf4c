/*
 * Supplies the shared ring-course tools with this course's splitter, title and key; resets and
 * level jumps come from the base class.
 */
#include "OrvelsGiantRingsMapToolsComponent.h"

#include "autosplitters/OrvelsGiantRingsAutoSplitterComponent.h"

OrvelsGiantRingsMapToolsComponent::OrvelsGiantRingsMapToolsComponent(Splitwright* plugin)
    : OrvelsRingsMapToolsComponent(plugin,
                                   std::make_shared<OrvelsGiantRingsAutoSplitterComponent>(plugin),
                                   "Orvel's Giant Rings", "orvelsgiant") {}
