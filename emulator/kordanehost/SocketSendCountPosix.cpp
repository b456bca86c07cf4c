/*
 * Points a library's bound entries for send, sendto and sendmsg at counting functions by rewriting
 * them in memory. watch() gets the library's link map, reads the relocation tables through it,
 * finds the range made read-only, then routes each entry whose symbol name matches a row of
 * routes. From then on a call through such an entry adds one to the count and passes the same
 * arguments to the function kept in the route. A step that fails ends in uncounted(), which
 * withdraws the count for the whole process.
 */
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

static_assert(sizeof(void*) == 8, "the relocations read here are those of 64-bit libraries");

#include <cstring>
#include <utility>

#include "SendRoute.h"
#include "SocketSendCount.h"

namespace emu {
namespace {

// Declared ahead because routes takes their addresses while their bodies index routes.
ssize_t countedSend(int socket, const void* data, size_t size, int flags);
ssize_t countedSendTo(int socket, const void* data, size_t size, int flags, const sockaddr* to,
                      socklen_t toSize);
ssize_t countedSendMsg(int socket, const msghdr* message, int flags);

// Each library's entries are bound to the first definition in the process (a sanitizer's,
// when there is one): what the first library routed was bound to is what the count calls.
SendRoute routes[] = {
    {"send", reinterpret_cast<void*>(&countedSend)},
    {"sendto", reinterpret_cast<void*>(&countedSendTo)},
    {"sendmsg", reinterpret_cast<void*>(&countedSendMsg)},
};

ssize_t countedSend(int socket, const void* data, size_t size, int flags) {
    // The index must match this function's row in routes; after a reordering the arguments would
    // go to a function of another signature.
    return routes[0].counted<decltype(&countedSend)>()(socket, data, size, flags);
}

ssize_t countedSendTo(int socket, const void* data, size_t size, int flags, const sockaddr* to,
                      socklen_t toSize) {
    return routes[1].counted<decltype(&countedSendTo)>()(socket, data, size, flags, to, toSize);
}

ssize_t countedSendMsg(int socket, const msghdr* message, int flags) {
    return routes[2].counted<decltype(&countedSendMsg)>()(socket, message, flags);
}

// The tables of a library's dynamic section. glibc has already relocated the addresses in it;
// another loader may not have, and those are then offsets from the load address.
struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela) * plt = nullptr;
    std::size_t pltCount = 0;
    const ElfW(Rela) * data = nullptr;
    std::size_t dataCount = 0;
    bool relaOnly = true;
};

DynamicTables readDynamic(const link_map& map) {
    // With a load address of 0x7f0000000000, 0x3000 is below it and becomes 0x7f0000003000, while
    // 0x7f0000003000 is taken as already relocated.
    const auto at = [&map](ElfW(Addr) value) {
        return value < map.l_addr ? value + map.l_addr : value;
    };
    DynamicTables tables;
    for (const ElfW(Dyn)* entry = map.l_ld; entry->d_tag != DT_NULL; ++entry) {
        const auto value = entry->d_un.d_val;
        switch (entry->d_tag) {
            case DT_SYMTAB:
                tables.symbols = reinterpret_cast<const ElfW(Sym)*>(at(value));
                break;
            case DT_STRTAB:
                tables.names = reinterpret_cast<const char*>(at(value));
                break;
            case DT_JMPREL:
                tables.plt = reinterpret_cast<const ElfW(Rela)*>(at(value));
                break;
            case DT_PLTRELSZ:
                // The section gives sizes in bytes: at 24 bytes a record, 72 means 3 relocations.
                tables.pltCount = value / sizeof(ElfW(Rela));
                break;
            case DT_RELA:
                tables.data = reinterpret_cast<const ElfW(Rela)*>(at(value));
                break;
            case DT_RELASZ:
                tables.dataCount = value / sizeof(ElfW(Rela));
                break;
            case DT_PLTREL:
                // Relocations without addends have smaller records, so walking them as Rela would
                // misread them; watch() refuses such a library.
                tables.relaOnly = tables.relaOnly && value == DT_RELA;
                break;
            case DT_REL:
                tables.relaOnly = false;
                break;
            default:
                break;
        }
    }
    return tables;
}

// The part of a library made read-only once it was bound (RELRO), where its entries usually are.
struct ReadOnlyAfterBinding {
    ElfW(Addr) loadAddress;
    ElfW(Addr) begin = 0;
    ElfW(Addr) end = 0;
};

// Finds the library among the loaded objects by its load address. Without a RELRO header begin and
// end stay 0, and writeEntry() then leaves the page writable.
ReadOnlyAfterBinding readOnlyPart(const link_map& map) {
    ReadOnlyAfterBinding part{map.l_addr};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            auto& part = *static_cast<ReadOnlyAfterBinding*>(found);
            if (info->dlpi_addr != part.loadAddress) {
                // Zero goes on to the next object; the 1 below ends the search.
                return 0;
            }
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type == PT_GNU_RELRO) {
                    part.begin = info->dlpi_addr + header.p_vaddr;
                    part.end = part.begin + header.p_memsz;
                }
            }
            return 1;
        },
        &part);
    return part;
}

bool writeEntry(void** entry, void* value, const ReadOnlyAfterBinding& readOnly) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<std::uintptr_t>(entry);
    // mprotect needs a page boundary: with 4096-byte pages, an entry at 0x3fd8 lies in the page at
    // 0x3000.
    void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    if (mprotect(page, pageSize, PROT_READ | PROT_WRITE) != 0) {
        return false;
    }
    // Atomic, so a thread calling through the entry meanwhile reads either the old pointer or the
    // new one, never a mixture.
    __atomic_store_n(entry, value, __ATOMIC_SEQ_CST);
    // The loader made read-only only the whole pages of that part; any other page was writable
    // already, and stays so for the loader's own use.
    const auto pageBegin = reinterpret_cast<std::uintptr_t>(page);
    // Both bounds round down: for a part from 0x3d90 to 0x5010, pages 0x3000 and 0x4000 are
    // protected again, but 0x5000 stays writable.
    if (pageBegin >= (readOnly.begin & ~(pageSize - 1)) &&
        pageBegin + pageSize <= (readOnly.end & ~(pageSize - 1))) {
        mprotect(page, pageSize, PROT_READ);
    }
    return true;
}

}  // namespace

bool SocketSendCount::watch(const DynamicLibrary& library, std::string* error) {
    link_map* map = nullptr;
    if (dlinfo(library.nativeHandle(), RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return uncounted("its link map is not known", error);
    }
    const DynamicTables tables = readDynamic(*map);
    if (!tables.relaOnly || tables.symbols == nullptr || tables.names == nullptr) {
        return uncounted("its relocations are of a kind not read here", error);
    }
    const ReadOnlyAfterBinding readOnly = readOnlyPart(*map);
    // A function can have an entry in both tables, one for calls through the PLT and one for its
    // address, so both are walked in full.
    for (const auto& [relocations, count] :
         {std::pair{tables.plt, tables.pltCount}, std::pair{tables.data, tables.dataCount}}) {
        for (std::size_t i = 0; relocations != nullptr && i < count; ++i) {
            const auto symbol = ELF64_R_SYM(relocations[i].r_info);
            // Symbol 0 means the relocation names no symbol, so there is no name to compare.
            if (symbol == 0) {
                continue;
            }
            const char* name = tables.names + tables.symbols[symbol].st_name;
            for (SendRoute& route : routes) {
                if (std::strcmp(name, route.name()) != 0) {
                    continue;
                }
                auto** entry = reinterpret_cast<void**>(map->l_addr + relocations[i].r_offset);
                void* bound = __atomic_load_n(entry, __ATOMIC_SEQ_CST);
                std::string why;
                // The current binding also serves as the system's function, so the first library
                // routed settles it, and a later one bound elsewhere is refused.
                if (!route.route(
                        bound, bound,
                        [&](void* counted) { return writeEntry(entry, counted, readOnly); },
                        &why)) {
                    // Entries already routed keep counting and forwarding; only the total stops
                    // being reported.
                    return uncounted(why, error);
                }
            }
        }
    }
    return true;
}

}  // namespace emu
