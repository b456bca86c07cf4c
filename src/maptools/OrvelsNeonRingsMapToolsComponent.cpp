/*
 * Differs from the other ring course only in the splitter, title and key it passes to the shared
 * base class.
 */
#include "OrvelsNeonRingsMapToolsComponent.h"

#include "autosplitters/OrvelsNeonRingsAutoSplitterComponent.h"

OrvelsNeonRingsMapToolsComponent::OrvelsNeonRingsMapToolsComponent(Splitwright* plugin)
    : OrvelsRingsMapToolsComponent(plugin,
                                   std::make_shared<OrvelsNeonRingsAutoSplitterComponent>(plugin),
                                   "Orvel's Neon Rings", "orvelsneon") {}
