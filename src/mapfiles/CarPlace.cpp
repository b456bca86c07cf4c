/*
 * Reads a car's location, rotation and boost in one go and writes them as map-file text. Of turns
 * away a location that is not finite, so the text methods can print coordinates as they are. They
 * do not check the range themselves: FitsAMapFile is a separate question for the caller.
 */
#include "CarPlace.h"

#include <cmath>
#include <cstdio>

#include "host/BoostWrapper.h"
#include "host/CarWrapper.h"
#include "mapfiles/MapFileParser.h"

namespace {

// Two decimals, no trailing zeros, never "-0": as a person would type it into a map file.
std::string Number(float value) {
    // snprintf, not to_chars: the Windows runtime's floating to_chars brings in its assert.
    char text[48];
    // The longest finite float has 39 digits; with sign, point, two decimals and the terminator
    // that is 44 characters, within the buffer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string written(text);
    // Zeros are cut only behind a decimal point: "17.10" becomes "17.1", and "17.00" becomes "17."
    // and then "17".
    if (written.find('.') != std::string::npos) {
        written.erase(written.find_last_not_of('0') + 1);
        if (written.back() == '.') {
            written.pop_back();
        }
    }
    // A small negative such as -0.001 prints as "-0.00" and arrives here as "-0".
    return written == "-0" ? "0" : written;
}

// The same turn within -32768..32767, the range map files are written in.
int32_t Turn(int32_t units) {
    // 64 bits keep the addition from overflowing, and the second remainder is needed because %
    // keeps a negative sign: -40000 gives -7232, then 58304, and ends as 25536.
    const int64_t wrapped = ((static_cast<int64_t>(units) + 32768) % 65536 + 65536) % 65536;
    return static_cast<int32_t>(wrapped - 32768);
}

std::string Coordinates(const Vector& at) {
    return Number(at.X) + " " + Number(at.Y) + " " + Number(at.Z);
}

std::string Turns(const Rotator& rotation) {
    return std::to_string(Turn(rotation.Pitch)) + " " + std::to_string(Turn(rotation.Yaw)) + " " +
           std::to_string(Turn(rotation.Roll));
}

std::string BoostPercent(float boost) {
    // NaN and infinity count as 0, and the clamp comes before the cast, which is undefined for
    // values an int cannot hold.
    const float percent = std::isfinite(boost) ? std::round(boost * 100.0f) : 0.0f;
    return std::to_string(static_cast<int>(std::fmin(std::fmax(percent, 0.0f), 100.0f)));
}

}  // namespace

std::optional<CarPlace> CarPlace::Of(const CarWrapper& car) {
    if (car.IsNull()) {
        return std::nullopt;
    }
    CarPlace place;
    place.location = car.GetLocation();
    if (!std::isfinite(place.location.X) || !std::isfinite(place.location.Y) ||
        !std::isfinite(place.location.Z)) {
        return std::nullopt;
    }
    place.rotation = car.GetRotation();
    BoostWrapper boost = car.GetBoostComponent();
    place.boost = boost.IsNull() ? 0.0f : boost.GetCurrentBoostAmount();
    return place;
}

bool CarPlace::FitsAMapFile() const {
    constexpr float kMaxCoordinate = mapfile::MapFileParser::kMaxCoordinate;
    return std::fabs(location.X) <= kMaxCoordinate && std::fabs(location.Y) <= kMaxCoordinate &&
           std::fabs(location.Z) <= kMaxCoordinate;
}

std::string CarPlace::Text() const {
    return "location " + Coordinates(location) + ", rotation " + Turns(rotation) +
           " (pitch yaw roll), boost " + BoostPercent(boost);
}

// The box follows yaw alone; pitch and roll are left out of the condition.
std::string CarPlace::BoxCondition() const {
    return "local_car_in " + Coordinates(location) + " " + Coordinates(kBoxSize) + " " +
           std::to_string(Turn(rotation.Yaw));
}

std::string CarPlace::CheckpointAction() const {
    return "car " + Coordinates(location) + " " + Turns(rotation) + " " + BoostPercent(boost);
}
