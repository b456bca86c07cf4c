//! The game canvas of the frame being drawn; valid only inside a drawable callback.
#pragma once

#include "ObjectWrapper.h"

struct Vector2 {
    int X = 0;
    int Y = 0;
};

class KORDANE_API CanvasWrapper : public ObjectWrapper {
  public:
    using ObjectWrapper::ObjectWrapper;

    // The size of the game's screen in pixels.
    Vector2 GetSize() const;

  protected:
    bool namesLiveObject() const override;
};
