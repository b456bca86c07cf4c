#include "kordanehost/SocketSendCount.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <string>
#include <thread>

#include "BuiltLibrary.h"

namespace {

using SendBytes = long long (*)(std::uint64_t, const char*, int);

// Each send of a watched library is counted, on any thread, and still reaches its socket; a
// library's sends before it was watched are not, and watching it again counts nothing twice.
TEST(SocketSendCountTest, CountsEachSendOfAWatchedLibraryWhoseBytesStillArrive) {
    asio::io_context context;
    asio::ip::tcp::acceptor listener(context, {asio::ip::address_v4::loopback(), 0});
    asio::ip::tcp::socket sending(context);
    sending.connect(listener.local_endpoint());
    asio::ip::tcp::socket receiving = listener.accept();
    const auto handle = static_cast<std::uint64_t>(sending.native_handle());

    std::string error;
    auto library = emu::DynamicLibrary::open(testing_support::BuiltLibrary("socketsender"), &error);
    ASSERT_TRUE(library) << error;
    const auto sendBytes = reinterpret_cast<SendBytes>(library->symbol("sendBytes"));
    ASSERT_NE(sendBytes, nullptr);

    const auto before = emu::SocketSendCount::sends();
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(sendBytes(handle, "ab", 2), 2);
    EXPECT_EQ(emu::SocketSendCount::sends(), before) << "not watched yet";

    ASSERT_TRUE(emu::SocketSendCount::watch(*library, &error)) << error;
    ASSERT_TRUE(emu::SocketSendCount::watch(*library, &error)) << error;
    ASSERT_EQ(sendBytes(handle, "cd", 2), 2);
    std::thread([&] { EXPECT_EQ(sendBytes(handle, "ef", 2), 2); }).join();
    EXPECT_EQ(emu::SocketSendCount::sends(), *before + 2);

    std::string received(6, '\0');
    asio::read(receiving, asio::buffer(received));
    EXPECT_EQ(received, "abcdef");
}

}  // namespace
