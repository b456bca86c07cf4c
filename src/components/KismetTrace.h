//! A log of the level script's variables as they change, for map authors who look for the
//! variable that marks each section of a map.
#pragma once

#include <string>
#include <vector>

#include "components/KismetVariable.h"

// Game thread. Compares each reading of the store with the one before, by name; both lists
// are in the store's name order.
class KismetTrace {
  public:
    // Takes the current values as the starting point: they are not logged.
    void Start(std::vector<KismetVariable> now);
    void Stop();
    bool IsOn() const { return isOn; }

    // One line for each variable that differs from the last reading ("Level: 3 -> 4", and the
    // kinds when the kind changed), then keeps this reading. A map's variables appearing all at
    // once (a match begins) make a line that says so before theirs; going all at once (it
    // ends), one line instead.
    std::vector<std::string> Changes(const std::vector<KismetVariable>& now);

  private:
    bool isOn = false;
    std::vector<KismetVariable> last;
};
