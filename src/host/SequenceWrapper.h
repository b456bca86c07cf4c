//! A kismet sequence, for example the map's main sequence.
#pragma once

#include <map>
#include <string>

#include "ObjectWrapper.h"
#include "SequenceVariableWrapper.h"

class KORDANE_API SequenceWrapper : public ObjectWrapper {
  public:
    using ObjectWrapper::ObjectWrapper;

    // Every variable of the sequence keyed by name (byte-wise order). The flag's meaning is
    // the host's; plugins pass false.
    std::map<std::string, SequenceVariableWrapper> GetAllSequenceVariables(bool recurse) const;

  protected:
    bool namesLiveObject() const override;
};
