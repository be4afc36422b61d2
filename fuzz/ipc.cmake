# Inbound window-bus records: calls decoded from arbitrary arguments, copy-data records of any
# size against a window's table, and tool query records.
find_package(Qt6 REQUIRED COMPONENTS Core)
tarvix_fuzz(fuzz_ipc_inbound
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ipc/InboundFuzz.cpp
  LIBS tarvix_ipc tarvix_device Qt6::Core)
