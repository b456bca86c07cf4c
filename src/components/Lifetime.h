//! Callbacks that outlive their owner safely: they do nothing once it is gone.
#pragma once

#include <memory>
#include <utility>

// A component hands guarded callbacks to the host (console commands, deferred actions) when
// the host may keep them after the component is destroyed (onUnload leaves commands
// registered). Make it the last member, so it dies first. Game thread only: the check and
// the call happen on the thread that destroys the owner.
class Lifetime {
  public:
    template <typename Fn>
    auto guard(Fn fn) const {
        return [alive = std::weak_ptr<const int>(token_), fn = std::move(fn)](auto&&... args) {
            if (alive.lock()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};
