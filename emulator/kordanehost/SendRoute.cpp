/*
 * Adds one atomically to the total that all routes share.
 */
#include "SendRoute.h"

#include "SocketSendCount.h"

namespace emu {

void SendRoute::countOne() {
    SocketSendCount::count_.fetch_add(1);
}

}  // namespace emu
