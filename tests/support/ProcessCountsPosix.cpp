/*
 * Counts threads and open descriptors as directory entries under /proc/self, giving 0 when the
 * folder cannot be opened.
 */
#include <dirent.h>

#include "ProcessCounts.h"

namespace testing_support {
namespace {

std::size_t EntriesIn(const char* folder) {
    std::size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        // The entries . and .. are counted too, so compare two counts rather than reading one as a
        // total.
        while (readdir(dir) != nullptr) {
            ++count;
        }
        closedir(dir);
    }
    return count;
}

}  // namespace

std::size_t ThreadCount() {
    return EntriesIn("/proc/self/task");
}

std::size_t OpenHandleCount() {
    return EntriesIn("/proc/self/fd");
}

}  // namespace testing_support
