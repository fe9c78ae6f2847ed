/*
 * Queries the kernel's Bluetooth management channel. ManagementSocket sends a command and waits
 * for the event that completes it. blueZReport asks first for the controller index list and then
 * for the first controller's information; parseControllerInformation decodes that reply and
 * bluetoothReportText formats it. A failure at any step, from a missing socket to a short reply,
 * ends in an empty report.
 */
#include "BlueZReport.h"

#include <array>
#include <cstdio>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvanto::machine {

namespace {
constexpr int kBluetoothFamily = 31; // AF_BLUETOOTH
constexpr int kProtocolHci = 1;      // BTPROTO_HCI
constexpr unsigned short kNoDevice = 0xFFFF;
constexpr unsigned short kControlChannel = 3;
constexpr std::uint16_t kReadIndexList = 0x0003;
constexpr std::uint16_t kReadInfo = 0x0004;
constexpr std::uint16_t kCommandComplete = 0x0001;
constexpr std::uint16_t kCommandStatus = 0x0002;
constexpr std::uint32_t kSettingLowEnergy = 1u << 9;
// Fixed size of the information reply: 6+1+2+4+4+3+249+11 = 280 bytes. The parser reads the
// version at offset 6, the settings at 9 and a 249-byte name at 20.
constexpr std::size_t kInfoSize = 6 + 1 + 2 + 4 + 4 + 3 + 249 + 11;
constexpr int kReplyTimeoutMs = 1000;

struct SocketAddressHci {
    sa_family_t family;
    unsigned short device;
    unsigned short channel;
};

// Little-endian read: bytes 0x04, 0x00 give 4. Callers must keep at+1 inside the span.
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(le16(b, at)) | (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

class ManagementSocket {
public:
    ManagementSocket()
    {
        fd_ = socket(kBluetoothFamily, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, kProtocolHci);
        if (fd_ < 0) return;
        // The socket is bound to no device and to the control channel. A failed bind leaves fd_ at
        // -1, so every later ask answers nullopt.
        SocketAddressHci address{static_cast<sa_family_t>(kBluetoothFamily), kNoDevice, kControlChannel};
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~ManagementSocket()
    {
        if (fd_ >= 0) close(fd_);
    }
    ManagementSocket(const ManagementSocket&) = delete;
    ManagementSocket& operator=(const ManagementSocket&) = delete;

    // The return parameters of a successful command; events for other commands are skipped.
    std::optional<std::vector<std::uint8_t>> ask(std::uint16_t opcode, std::uint16_t index)
    {
        if (fd_ < 0) return std::nullopt;
        // The request is a header only: the opcode and the controller index, each little-endian,
        // then a parameter length of zero.
        const std::array<std::uint8_t, 6> request{static_cast<std::uint8_t>(opcode),
                                                  static_cast<std::uint8_t>(opcode >> 8),
                                                  static_cast<std::uint8_t>(index),
                                                  static_cast<std::uint8_t>(index >> 8),
                                                  0,
                                                  0};
        if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return std::nullopt;
        std::vector<std::uint8_t> buffer(1024);
        // Up to 16 reads, each after waiting at most a second. Unrelated or malformed events use
        // up attempts, and a second with nothing to read ends the wait.
        for (int attempt = 0; attempt < 16; ++attempt) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, kReplyTimeoutMs) <= 0) return std::nullopt;
            const ssize_t got = read(fd_, buffer.data(), buffer.size());
            // An event needs its 6-byte header plus the echoed opcode and the status byte.
            if (got < 6 + 3) continue;
            const std::span<const std::uint8_t> event(buffer.data(), static_cast<std::size_t>(got));
            const std::uint16_t code = le16(event, 0);
            const std::size_t length = le16(event, 4);
            // Drops events whose declared length overruns what was read or cannot hold opcode and
            // status, and events that answer another command.
            if (length + 6 > event.size() || length < 3 || le16(event, 6) != opcode) continue;
            if (code == kCommandStatus || (code == kCommandComplete && event[8] != 0)) return std::nullopt;
            // The parameters run from offset 9 to the declared end, so a length of 3 gives an
            // empty vector.
            if (code == kCommandComplete)
                return std::vector<std::uint8_t>(event.begin() + 9,
                                                 event.begin() + 6 + static_cast<std::ptrdiff_t>(length));
        }
        return std::nullopt;
    }

private:
    int fd_ = -1;
};
} // namespace

std::optional<BluetoothController> parseControllerInformation(std::span<const std::uint8_t> reply)
{
    if (reply.size() < kInfoSize) return std::nullopt;
    BluetoothController controller;
    char address[18];
    // The address arrives least significant byte first, so bytes 13 71 DA 7D 1A 00 print as
    // 00:1A:7D:DA:71:13.
    std::snprintf(address, sizeof address, "%02X:%02X:%02X:%02X:%02X:%02X", reply[5], reply[4], reply[3], reply[2],
                  reply[1], reply[0]);
    controller.address = address;
    controller.version = reply[6];
    controller.lowEnergy = (le32(reply, 9) & kSettingLowEnergy) != 0;
    const auto name = reply.subspan(20, 249);
    for (std::uint8_t c : name) {
        // The name stops at its first NUL byte, or after all 249 bytes.
        if (c == 0) break;
        controller.name += static_cast<char>(c);
    }
    return controller;
}

std::string bluetoothReportText(const BluetoothController& controller)
{
    char version[8];
    std::snprintf(version, sizeof version, "0x%X", static_cast<unsigned>(controller.version));
    std::string text = "Bluetooth:\n\n      Hardware, Features, and Settings:\n";
    text += "          Name: " + controller.name + "\n";
    text += "          Address: " + controller.address + "\n";
    text += std::string("          Bluetooth Low Energy Supported: ") + (controller.lowEnergy ? "Yes" : "No") + "\n";
    text += std::string("          LMP Version: ") + version + "\n";
    return text;
}

std::string blueZReport()
{
    ManagementSocket socket;
    const auto list = socket.ask(kReadIndexList, kNoDevice);
    // The list reply starts with a count and then the indices. A count of zero, or a reply too
    // short for one index, gives no report.
    if (!list || list->size() < 4 || le16(*list, 0) == 0) return {};
    const auto info = socket.ask(kReadInfo, le16(*list, 2));
    if (!info) return {};
    const auto controller = parseControllerInformation(*info);
    return controller ? bluetoothReportText(*controller) : std::string{};
}

} // namespace zelvanto::machine
