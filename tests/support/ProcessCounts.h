//! What a test can count of its own process, to show that nothing was left behind.
#pragma once

#include <cstddef>

namespace testing_support {

// The threads this process has now.
std::size_t ThreadCount();
// The files, sockets and other kernel objects it holds open now.
std::size_t OpenHandleCount();

}  // namespace testing_support
