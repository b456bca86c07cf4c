//! A physical object of the game world (car, ball, ...).
#pragma once

#include "ObjectWrapper.h"
#include "Rotator.h"
#include "Vector.h"

class KORDANE_API ActorWrapper : public ObjectWrapper {
  public:
    using ObjectWrapper::ObjectWrapper;

    Vector GetLocation() const;
    void SetLocation(const Vector& location);
    Rotator GetRotation() const;
    void SetRotation(const Rotator& rotation);
    Vector GetVelocity() const;
    void SetVelocity(const Vector& velocity);
    Vector GetAngularVelocity() const;
    void SetAngularVelocity(const Vector& angularVelocity, bool addToCurrent);
    // Stops all linear and angular motion.
    void Stop();

  protected:
    bool namesLiveObject() const override;
};
