/*
 * Redirects a loaded library's imports of four Winsock send functions to wrappers by overwriting
 * the addresses in its import table. The watch method walks the image's PE headers to the imports
 * from ws2_32.dll and matches each imported name against a table of routes. A match gives the
 * route the address bound now, Winsock's own address and a callback that patches the entry. From
 * then on the library's calls land in a wrapper, which forwards its arguments through its table
 * entry. That one table serves the whole process, whichever library is watched.
 */
#include <windows.h>
#include <winsock2.h>

#include <cstring>

#include "SendRoute.h"
#include "SocketSendCount.h"

namespace emu {
namespace {

// Declared ahead of the table because the table takes these addresses while the bodies index the
// table. Signature and WSAAPI convention must match Winsock's exactly, since callers compiled
// against the real functions jump straight here.
int WSAAPI countedSend(SOCKET socket, const char* data, int size, int flags);
int WSAAPI countedSendTo(SOCKET socket, const char* data, int size, int flags, const sockaddr* to,
                         int toSize);
int WSAAPI countedWsaSend(SOCKET socket, LPWSABUF buffers, DWORD bufferCount, LPDWORD sent,
                          DWORD flags, LPWSAOVERLAPPED overlapped,
                          LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);
int WSAAPI countedWsaSendTo(SOCKET socket, LPWSABUF buffers, DWORD bufferCount, LPDWORD sent,
                            DWORD flags, const sockaddr* to, int toSize, LPWSAOVERLAPPED overlapped,
                            LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);

// The order is fixed: each wrapper picks its route by a literal index. Swapping the first two rows
// would make countedSend pass four arguments through the route for sendto, which takes six.
SendRoute routes[] = {
    {"send", reinterpret_cast<void*>(&countedSend)},
    {"sendto", reinterpret_cast<void*>(&countedSendTo)},
    {"WSASend", reinterpret_cast<void*>(&countedWsaSend)},
    {"WSASendTo", reinterpret_cast<void*>(&countedWsaSendTo)},
};

int WSAAPI countedSend(SOCKET socket, const char* data, int size, int flags) {
    return routes[0].counted<decltype(&countedSend)>()(socket, data, size, flags);
}

int WSAAPI countedSendTo(SOCKET socket, const char* data, int size, int flags, const sockaddr* to,
                         int toSize) {
    return routes[1].counted<decltype(&countedSendTo)>()(socket, data, size, flags, to, toSize);
}

int WSAAPI countedWsaSend(SOCKET socket, LPWSABUF buffers, DWORD bufferCount, LPDWORD sent,
                          DWORD flags, LPWSAOVERLAPPED overlapped,
                          LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
    return routes[2].counted<decltype(&countedWsaSend)>()(socket, buffers, bufferCount, sent, flags,
                                                          overlapped, completion);
}

int WSAAPI countedWsaSendTo(SOCKET socket, LPWSABUF buffers, DWORD bufferCount, LPDWORD sent,
                            DWORD flags, const sockaddr* to, int toSize, LPWSAOVERLAPPED overlapped,
                            LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
    return routes[3].counted<decltype(&countedWsaSendTo)>()(
        socket, buffers, bufferCount, sent, flags, to, toSize, overlapped, completion);
}

bool writeEntry(ULONG_PTR* entry, void* value) {
    DWORD previous = 0;
    // Import table pages are normally read-only once the loader is done, so a plain write would
    // fault.
    if (!VirtualProtect(entry, sizeof(*entry), PAGE_READWRITE, &previous)) {
        return false;
    }
    // The swap is atomic, so a thread sending at this moment reads either the old address or the
    // new one, never a mix.
    InterlockedExchangePointer(reinterpret_cast<void**>(entry), value);
    // VirtualProtect fails without a place to store the old protection, hence previous is passed
    // again as the output.
    VirtualProtect(entry, sizeof(*entry), previous, &previous);
    return true;
}

}  // namespace

bool SocketSendCount::watch(const DynamicLibrary& library, std::string* error) {
    auto* base = static_cast<BYTE*>(library.nativeHandle());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || headers->Signature != IMAGE_NT_SIGNATURE) {
        return uncounted("it is not a loaded image", error);
    }
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A library without imports has nothing to redirect, which counts as success.
    if (imports.VirtualAddress == 0) {
        return true;
    }
    const HMODULE winsock = GetModuleHandleW(L"ws2_32.dll");
    // Offsets in the image are relative to its base, and a descriptor with a zero Name ends the
    // array.
    for (const auto* module =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        // DLL names are case-insensitive on Windows, so an import recorded as WS2_32.dll must
        // match too.
        if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "ws2_32.dll") != 0) {
            continue;
        }
        // The names are in the first list, the bound addresses in the second.
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
            base +
            (module->OriginalFirstThunk != 0 ? module->OriginalFirstThunk : module->FirstThunk));
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        // Both lists advance together because the third name, say, belongs to the third address.
        for (; names->u1.AddressOfData != 0; ++names, ++entries) {
            // An import by ordinal carries no name to compare, so it could be one of the send
            // functions; the library is refused rather than counted incompletely.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                return uncounted("it imports a Winsock function by number", error);
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            const char* name = reinterpret_cast<const char*>(byName->Name);
            for (SendRoute& route : routes) {
                if (std::strcmp(name, route.name()) != 0) {
                    continue;
                }
                void* own = reinterpret_cast<void*>(GetProcAddress(winsock, route.name()));
                std::string why;
                if (!route.route(
                        reinterpret_cast<void*>(entries->u1.Function), own,
                        [&](void* counted) { return writeEntry(&entries->u1.Function, counted); },
                        &why)) {
                    return uncounted(why, error);
                }
            }
        }
    }
    return true;
}

}  // namespace emu
