#pragma once
// A report channel wired in-process to an emulated product's firmware.
#include "device/CReportChannel.h"
#include "vdev/firmware/CommandSetFirmware.h"
#include "vdev/firmware/LoopbackPort.h"

struct ChannelRig {
    // mode: 1 direct, 2 receiver (as SetMode takes it).
    explicit ChannelRig(ProductModel model, int mode = 1)
        : firmware(std::move(model)), port(firmware, 0x04) {
        channel.AttachPort(ChannelSide::Direct, &port);
        channel.AttachPort(ChannelSide::Receiver, &port);
        channel.SetMode(mode);
        channel.SetOpen(true);
    }
    ~ChannelRig() {
        channel.AttachPort(ChannelSide::Direct, nullptr);
        channel.AttachPort(ChannelSide::Receiver, nullptr);
    }
    std::vector<std::vector<uint8_t>> Sent() const { return firmware.Log().Received(0x04); }

    CommandSetFirmware firmware;
    LoopbackPort port;
    CReportChannel channel;
};
