# Arbitrary device replies fed to the report builders.
tarvix_fuzz(channel_reply_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/channel/ReplyFuzz.cpp
  LIBS tarvix_device)
# Arbitrary output reports fed to the emulated firmware.
tarvix_fuzz(firmware_frame_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/channel/FirmwareFrameFuzz.cpp
  LIBS tarvix_vdev)
