//! One kismet (level-script) variable of a sequence.
#pragma once

#include <string>

#include "ObjectWrapper.h"
#include "Vector.h"

class KORDANE_API SequenceVariableWrapper : public ObjectWrapper {
  public:
    using ObjectWrapper::ObjectWrapper;

    std::string GetVarName() const;

    bool IsBool() const;
    bool IsInt() const;
    bool IsFloat() const;
    bool IsVector() const;
    bool IsString() const;
    bool IsObjectList() const;
    bool IsActor() const;

    // Each getter reads its own field whatever the variable's kind; each setter writes only
    // when the variable is of that kind.
    bool GetBool() const;
    int GetInt() const;
    float GetFloat() const;
    Vector GetVector() const;
    std::string GetString() const;
    void SetBool(bool value);
    void SetInt(int value);
    void SetFloat(float value);
    void SetVector(const Vector& value);
    void SetString(const std::string& value);

  protected:
    bool namesLiveObject() const override;
};
