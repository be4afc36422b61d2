# Skin text is read from files: its parsers must survive anything.
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Svg)
tarvix_fuzz(fuzz_ui_skin SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/skin_fuzz.cpp LIBS tarvix_ui tarvix_sys)
