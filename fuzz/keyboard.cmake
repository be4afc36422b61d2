# Arbitrary key and LED tables, settings blocks and key codes through the keyboard's tables,
# maps, upload builder and key-set panel model.
tarvix_fuzz(keyboard_tables_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keyboard/KeyboardTablesFuzz.cpp
  LIBS tarvix_keyboard)
