// A library that sends on a socket through the system's send function, as a plugin does.
#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#define SOCKET_SENDER_EXPORT extern "C" __declspec(dllexport)
#else
#include <sys/socket.h>
#define SOCKET_SENDER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

SOCKET_SENDER_EXPORT long long sendBytes(std::uint64_t socket, const char* data, int size) {
#ifdef _WIN32
    return ::send(static_cast<SOCKET>(socket), data, size, 0);
#else
    return ::send(static_cast<int>(socket), data, static_cast<size_t>(size), 0);
#endif
}
