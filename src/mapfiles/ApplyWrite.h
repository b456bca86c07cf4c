//! A map file's write of a kismet variable, made through the store.
#pragma once

#include "components/KismetVariable.h"
#include "mapfiles/MapDefinition.h"

class KismetVariableManager;

namespace mapfile {

// Written only when the game's variable has the write's kind, as every store write is.
WriteResult ApplyWrite(KismetVariableManager& store, const VariableWrite& write);

}  // namespace mapfile
