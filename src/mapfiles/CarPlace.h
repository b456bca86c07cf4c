//! Where a car stands, written as the map-file lines that need it: a box condition that holds
//! there and a checkpoint action that puts the car back.
#pragma once

#include <optional>
#include <string>

#include "host/Rotator.h"
#include "host/Vector.h"

class CarWrapper;

struct CarPlace {
    // Roomy enough to hold the whole car at any turn, small enough not to meet the next ring.
    static constexpr Vector kBoxSize{400.0f, 400.0f, 300.0f};

    Vector location;
    Rotator rotation;
    // 0 to 1.
    float boost = 0.0f;

    // Nothing for a missing car, or one whose location is not a finite number.
    static std::optional<CarPlace> Of(const CarWrapper& car);

    // Whether every coordinate is within the range a map file takes.
    bool FitsAMapFile() const;
    // "location 3000 -1200 17.01, rotation -100 16384 0 (pitch yaw roll), boost 33"
    std::string Text() const;
    // "local_car_in 3000 -1200 17.01 400 400 300 16384": the box of kBoxSize around the car,
    // turned by its yaw.
    std::string BoxCondition() const;
    // "car 3000 -1200 17.01 -100 16384 0 33"
    std::string CheckpointAction() const;
};
