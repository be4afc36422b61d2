#include "mouse/shoot/ShootUpload.h"

#include "device/ReportBuilders.h"
#include "device/ReportResult.h"
#include "mouse/shoot/ShootImage.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/Trace.h"

std::vector<uint8_t> BuildShootImageFromFiles(const CShootFiles& files) {
    ShootGunEvents guns;
    for (int gun = 0; gun < kShootGunCount; ++gun) {
        // Read as it is rather than through the pattern check: the image itself keeps every
        // gun within its bounds, and a file edited by hand still sends what it can.
        guns[static_cast<size_t>(gun)] = ShootDeviceEvents(ReadJsonFile(files.UserPath(gun)));
    }
    return BuildShootImage(guns);
}

int SendShootImage(CReportChannel& channel, std::span<const uint8_t> image,
                   std::array<uint8_t, 34>* deviceInfo) {
    if (!channel.IsOpen()) return report::kNoReply;
    if (channel.InReceiverMode() && !channel.IsOnline()) return report::kReceiverUnreachable;
    std::array<uint8_t, 34> info{};
    if (report::ReadDeviceInfo(channel, info.data(), info.size()) == report::kOk && deviceInfo)
        *deviceInfo = info;

    const int begun = report::SendBegin(channel);
    if (begun != report::kOk) {
        Trace("射击数据: 开始命令失败");
        return begun;
    }
    const int written = report::WriteFixedChunks(channel, image.data(), image.size());
    const int ended = report::SendEnd(channel);
    if (written != report::kOk) {
        Trace("射击数据: 写入失败");
        return written;
    }
    return ended;
}
