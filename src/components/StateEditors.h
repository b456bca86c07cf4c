//! Editors of a car's and a ball's state, shared by the save-state and general tools tabs.
#pragma once

#include "components/ActorState.h"
#include "components/CarState.h"

// Each draws a tree node (open by default) with the state's fields; a field changes the
// record only when its edit is committed with Enter. Returns whether a field was committed
// this frame. The record's address is the editor's ID scope, so two editors never clash.
bool RenderCarStateEditor(CarState& state);
bool RenderBallStateEditor(ActorState& state);

// The speed bar's fill for a speed (a full bar from 2300 on).
float SpeedBarFraction(float speed);
