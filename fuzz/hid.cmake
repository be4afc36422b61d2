tarvix_fuzz(fuzz_hid_descriptor SOURCES ${CMAKE_CURRENT_LIST_DIR}/hid_descriptor_fuzz.cpp LIBS tarvix_hid)
tarvix_fuzz(fuzz_vhid_sidecar SOURCES ${CMAKE_CURRENT_LIST_DIR}/vhid_sidecar_fuzz.cpp LIBS tarvix_hid)
