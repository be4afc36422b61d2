#pragma once
// Sending the fire-key image to the mouse: begin (0x01), the image in 56-byte chunks (0x17,
// the same size over the cable and through the receiver), end (0x02).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/CReportChannel.h"
#include "mouse/shoot/ShootFiles.h"

// The image built fresh from the four files as they are now. A gun whose file cannot be read
// counts as no events.
std::vector<uint8_t> BuildShootImageFromFiles(const CShootFiles& files);

// Returns a report result code (device/ReportResult.h): 1 when the mouse took the whole
// image; 0 without an open channel (nothing sent); -101 when the receiver's mouse is out of
// reach (nothing sent); otherwise the first failing step's code. The device info record is
// read again first, as every upload does, and copied to `deviceInfo` when given and read.
// A refused begin sends no data; a refused chunk still closes the transfer with the end
// command, and the chunk's result is returned.
int SendShootImage(CReportChannel& channel, std::span<const uint8_t> image,
                   std::array<uint8_t, 34>* deviceInfo = nullptr);
